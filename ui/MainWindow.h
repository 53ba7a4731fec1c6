#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QWidget>

namespace Ui {
class MainWindow;
}

// The program's one window: a stack of the title page, the authors page and the
// demonstration page. Switching pages only changes the page shown.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

private slots:
    void showPresentation();
    void showTitle();
    void showAuthors();
    // Opens Theory.pdf (see findTheoryDocument) in the desktop's viewer and says so when no
    // viewer shows it; without the document nothing happens.
    void showTheory();

private:
    // A warning that names the document, for the user to open it by hand.
    void sayTheoryNotShown(const QString &theory, bool viewerFound);

    Ui::MainWindow *ui;
};

#endif // MAINWINDOW_H
