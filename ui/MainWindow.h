#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QList>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace Ui {
class MainWindow;
}

// The program's one window: a stack of the title page, the authors page and the
// demonstration page. Switching pages only changes the page shown. The authors page's
// portraits shrink where the window is too short for both rows of them.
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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addKeys();
    // Portraits as tall as fit both rows of cards under the heading in the window's height,
    // at most as tall as drawn.
    void fitPortraits(int height);
    // A warning that names the document, for the user to open it by hand.
    void sayTheoryNotShown(const QString &theory, bool viewerFound);

    Ui::MainWindow *ui;
    QList<QLabel *> portraitLabels() const;

    QList<QPixmap> portraits;  // as drawn, in the cards' order
    int authorsHeight = 0;     // the authors page's least height with them
};

#endif // MAINWINDOW_H
