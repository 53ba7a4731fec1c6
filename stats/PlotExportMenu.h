#ifndef PLOTEXPORTMENU_H
#define PLOTEXPORTMENU_H

#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QFileDialog;
class QPoint;
class QwtPlot;

// The context menu of a statistics plot: "Сохранить данные…" asks for a CSV file and hands
// its path to the plot's data writer, "Сохранить изображение…" asks for a PNG, SVG or PDF file
// and draws the plot into it; both suggest the plot's file name. Nothing is written unless the user chooses a file; a failure is
// shown in a message box. The file dialogs open in the folder of the last file chosen in any
// of them, at first in the user's documents folder (the home folder where there is none). A
// child of the plot, which it serves for its whole life.
class PlotExportMenu : public QObject
{
    Q_OBJECT

public:
    // Whether there are data to save yet; the data item of the menu is off until there are.
    using HasData = std::function<bool()>;
    // Writes the data to the file whole or not at all; false with the reason on failure.
    using WriteData = std::function<bool(const QString &path, QString *error)>;

    // The name the file dialogs suggest, without its suffix.
    using FileName = std::function<QString()>;

    PlotExportMenu(QwtPlot *plot, HasData hasData, WriteData writeData, FileName fileName);
    // An item of the plot's own (not owned) shown below the two, after a separator.
    void addAction(QAction *action) { m_actions.append(action); }

    // Where the next file dialog opens.
    static QString startFolder();

private slots:
    void showAt(const QPoint &position);
    void saveData();
    void saveImage();

private:
    void reportFailure(const QString &path, const QString &error);
    // Runs the dialog from startFolder(); the chosen file, empty where none was chosen.
    static QString chooseFile(QFileDialog &dialog);

    QwtPlot *m_plot;
    HasData m_hasData;
    WriteData m_writeData;
    FileName m_fileName;
    QList<QAction *> m_actions;
};

#endif // PLOTEXPORTMENU_H
