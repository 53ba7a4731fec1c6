#include "PlotExportMenu.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <qwt_plot.h>
#include <utility>

#include "PlotPicture.h"

namespace {

const char *const ImageSuffixes[] = {"png", "svg", "pdf"};

}

PlotExportMenu::PlotExportMenu(QwtPlot *plot, HasData hasData, WriteData writeData)
    : QObject(plot)
    , m_plot(plot)
    , m_hasData(std::move(hasData))
    , m_writeData(std::move(writeData))
{
    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(plot, &QWidget::customContextMenuRequested, this, &PlotExportMenu::showAt);
}

void PlotExportMenu::showAt(const QPoint &position)
{
    QMenu menu(m_plot);
    QAction *data = menu.addAction(tr("Сохранить данные…"), this, &PlotExportMenu::saveData);
    data->setEnabled(m_hasData());
    menu.addAction(tr("Сохранить изображение…"), this, &PlotExportMenu::saveImage);
    if (!m_actions.isEmpty()) {
        menu.addSeparator();
        menu.addActions(m_actions);
    }
    menu.exec(m_plot->mapToGlobal(position));
}

void PlotExportMenu::saveData()
{
    QFileDialog dialog(m_plot, tr("Сохранить данные"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("Таблица CSV (*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.selectedFiles().value(0);
    QString error;
    if (!m_writeData(path, &error))
        reportFailure(path, error);
}

void PlotExportMenu::saveImage()
{
    QFileDialog dialog(m_plot, tr("Сохранить изображение"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters{tr("Рисунок PNG (*.png)"), tr("Рисунок SVG (*.svg)"), tr("Документ PDF (*.pdf)")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QLatin1String(ImageSuffixes[0]));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString &filter) {
        dialog.setDefaultSuffix(QLatin1String(ImageSuffixes[qMax(0, filters.indexOf(filter))]));
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.selectedFiles().value(0);
    PlotPicture picture;
    picture.setHeight(m_plot->height());
    picture.addPlot(m_plot, m_plot->width());
    QString error;
    if (!picture.save(path, &error))
        reportFailure(path, error);
}

void PlotExportMenu::reportFailure(const QString &path, const QString &error)
{
    QMessageBox::warning(m_plot, tr("Файл не сохранён"),
                         tr("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(path), error));
}
