/*
 * Puts a context menu on a plot and turns its choices into files. A right click reaches showAt(),
 * whose items lead to saveData() or saveImage(); both get a path from chooseFile(), stop quietly
 * if it is empty, and pass a failed write to reportFailure(). The folder chosen last is shared by
 * the menus of all plots and lasts as long as the process.
 */
#include "PlotExportMenu.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <qwt_plot.h>
#include <utility>

#include "PlotPicture.h"

namespace {

// In the order of the filters in saveImage(), which picks a suffix by the filter's index.
const char *const ImageSuffixes[] = {"png", "svg", "pdf"};

// The folder of the last file chosen in this run; empty before the first.
QString lastFolder;

}

QString PlotExportMenu::startFolder()
{
    if (!lastFolder.isEmpty())
        return lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

// The folder is remembered as soon as a file is chosen, so it stays even if the writing then
// fails. A cancelled dialog leaves it alone.
QString PlotExportMenu::chooseFile(QFileDialog &dialog)
{
    dialog.setDirectory(startFolder());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString path = dialog.selectedFiles().value(0);
    if (!path.isEmpty())
        lastFolder = QFileInfo(path).absolutePath();
    return path;
}

PlotExportMenu::PlotExportMenu(QwtPlot *plot, HasData hasData, WriteData writeData, FileName fileName)
    : QObject(plot)
    , m_plot(plot)
    , m_hasData(std::move(hasData))
    , m_writeData(std::move(writeData))
    , m_fileName(std::move(fileName))
{
    // Without this policy the plot would not emit the signal connected below.
    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(plot, &QWidget::customContextMenuRequested, this, &PlotExportMenu::showAt);
}

void PlotExportMenu::showAt(const QPoint &position)
{
    QMenu menu(m_plot);
    QAction *data = menu.addAction(tr("Сохранить данные…"), this, &PlotExportMenu::saveData);
    // Asked anew at each opening, since the menu is rebuilt every time.
    data->setEnabled(m_hasData());
    menu.addAction(tr("Сохранить изображение…"), this, &PlotExportMenu::saveImage);
    if (!m_actions.isEmpty()) {
        menu.addSeparator();
        // The menu does not take these actions over, so they outlive it and can be shown again.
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
    dialog.selectFile(m_fileName() + QStringLiteral(".csv"));
    const QString path = chooseFile(dialog);
    if (path.isEmpty())
        return;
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
    const QString name = m_fileName();
    // Sets both the suggested name and the suffix added to a name typed without one.
    const auto suggest = [&dialog, name](const char *suffix) {
        dialog.setDefaultSuffix(QLatin1String(suffix));
        dialog.selectFile(name + '.' + QLatin1String(suffix));
    };
    // The signal below comes only when the user changes the filter, so the first suggestion is
    // made here.
    suggest(ImageSuffixes[0]);
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [suggest, filters](const QString &filter) {
        // The SVG filter has index 1 and gives "svg"; an unknown filter gives -1, raised to 0,
        // hence "png".
        suggest(ImageSuffixes[qMax(0, filters.indexOf(filter))]);
    });
    const QString path = chooseFile(dialog);
    if (path.isEmpty())
        return;
    PlotPicture picture;
    // The widget's present size on screen sets the picture's size.
    picture.setHeight(m_plot->height());
    picture.addPlot(m_plot, m_plot->width());
    QString error;
    if (!picture.save(path, &error))
        reportFailure(path, error);
}

void PlotExportMenu::reportFailure(const QString &path, const QString &error)
{
    // Close rather than OK, which Qt's Russian translations leave in Latin letters.
    QMessageBox::warning(m_plot, tr("Файл не сохранён"),
                         tr("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(path), error),
                         QMessageBox::Close);
}
