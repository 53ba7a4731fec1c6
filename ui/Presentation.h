#ifndef PRESENTATION_H
#define PRESENTATION_H

#include <QWidget>

namespace Ui {
class Presentation;
}

// The demonstration page: the gas in its view beside the control column, the speed
// statistics below. Owns the program's one model (a child object); every change of the
// model's controls copies the model's record, changes its own field(s) and rebuilds the
// model from time 0. The pace, the single step and the followed electron leave the model's
// record alone. Keys: Space starts and stops, Right makes a step while stopped, + and -
// change the pace, Escape stops following.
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

private:
    void setUpChoices();
    void setUpPace();
    void setUpFollowing();
    void addKeys();
    void changePace(int by);

    Ui::Presentation *ui;
};

#endif // PRESENTATION_H
