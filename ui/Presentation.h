#ifndef PRESENTATION_H
#define PRESENTATION_H

#include <QElapsedTimer>
#include <QWidget>

#include "PaceMeter.h"

namespace Ui {
class Presentation;
}

// The demonstration page: the gas in its view beside the control column, the speed
// statistics below. Owns the program's one model (a child object); every change of the
// model's controls copies the model's record, changes its own field(s) and rebuilds the
// model from time 0. The pace, the single step and the followed electron leave the model's
// record alone. Keys: Space starts and stops (or presses the button that has the focus, as
// Return does), Right makes a step while stopped, + and - change the pace, F follows the
// fastest electron, Escape stops following, Backspace or Alt+Left goes back, F5 switches the
// plots to the hall's size and back.
class Presentation : public QWidget
{
    Q_OBJECT

public:
    explicit Presentation(QWidget *parent = nullptr);
    ~Presentation() override;

signals:
    void backClicked();

private slots:
    void setElectronCountValue(int val);
    void setIonCountValue(int val);
    void setIonDistanceValue(int val);
    void setPaceValue(int val);
    void followFastest();
    void showReadOuts();
    void setHallMode(bool hall);
    void restartPaceMeter();

private:
    void setUpChoices();
    void setUpPace();
    void setUpFollowing();
    void addKeys();
    void changePace(int by);

    // The read-outs' size and the control column's row spacing, on the desk and in the hall.
    static constexpr int DeskReadOutPoints = 16;
    static constexpr int DeskSpacing = 16;
    static constexpr int HallSpacing = 6;

    Ui::Presentation *ui;
    QElapsedTimer clock;
    PaceMeter paceMeter;
};

#endif // PRESENTATION_H
