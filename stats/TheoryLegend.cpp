/*
 * Filters and renames what the plot reports about its items before Qwt's legend item stores it.
 * name() fills m_names, whose order rules the listing; refresh() asks the plot to report again,
 * and those reports come back through updateLegend().
 */
#include "TheoryLegend.h"

#include <QVariant>

#include <qwt_plot.h>
#include <qwt_text.h>

TheoryLegend::TheoryLegend()
{
    setRenderHint(QwtPlotItem::RenderAntialiased);
    setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setMaxColumns(2);
    setMargin(2);
    setSpacing(10);
    setItemMargin(0);
    setBorderRadius(3);
    setBorderPen(QPen(QColor(180, 180, 200)));
    setBackgroundBrush(QColor(255, 255, 255, 220));
    setTextPen(QPen(Qt::black));
    // Above the grid and the curves, whose z values are lower.
    setZ(100.0);
}

void TheoryLegend::name(const QwtPlotItem *item, const QString &text)
{
    // Only the pointer is kept, so the item must outlive later calls of refresh().
    m_names.append(Name{item, text});
}

void TheoryLegend::refresh()
{
    // Emptied first, so that the entries come back in the order of their names.
    for (const Name &name : qAsConst(m_names))
        QwtPlotLegendItem::updateLegend(name.item, QList<QwtLegendData>());
    for (const Name &name : qAsConst(m_names)) {
        // Without a plot the entries are only emptied.
        if (name.item->isVisible() && plot())
            plot()->updateLegend(name.item);
    }
}

QStringList TheoryLegend::shownNames() const
{
    const QList<const QwtPlotItem *> listed = plotItems();
    QStringList shown;
    // Walks the names, not the listed items, to return them in naming order.
    for (const Name &name : m_names) {
        if (listed.contains(name.item))
            shown.append(name.text);
    }
    return shown;
}

void TheoryLegend::updateLegend(const QwtPlotItem *item, const QList<QwtLegendData> &data)
{
    for (const Name &name : qAsConst(m_names)) {
        if (name.item != item)
            continue;
        QList<QwtLegendData> named;
        if (item->isVisible()) {
            for (QwtLegendData entry : data) {
                QwtText title(name.text);
                title.setRenderFlags(Qt::AlignLeft | Qt::AlignVCenter);
                entry.setValue(QwtLegendData::TitleRole, QVariant::fromValue(title));
                named.append(entry);
            }
        }
        // A hidden item passes an empty list, which removes its entry.
        QwtPlotLegendItem::updateLegend(item, named);
        return;
    }
    QwtPlotLegendItem::updateLegend(item, QList<QwtLegendData>());
}
