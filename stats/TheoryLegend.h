#ifndef THEORYLEGEND_H
#define THEORYLEGEND_H

#include <QString>
#include <QStringList>
#include <QVector>

#include <qwt_plot_legenditem.h>

// A small legend in two columns in the canvas's top left corner, over the region a run's
// speeds leave empty. It lists only the items given a name, and only while they are visible,
// in the order they were named, each under its name instead of its title.
class TheoryLegend : public QwtPlotLegendItem
{
public:
    TheoryLegend();

    void name(const QwtPlotItem *item, const QString &text);
    // Lists the named items that are visible now; call after showing or hiding one.
    void refresh();
    // The names it lists now, in their order.
    QStringList shownNames() const;

    void updateLegend(const QwtPlotItem *item, const QList<QwtLegendData> &data) override;

private:
    struct Name
    {
        const QwtPlotItem *item;
        QString text;
    };
    QVector<Name> m_names;
};

#endif // THEORYLEGEND_H
