#ifndef PRESENTATION_H
#define PRESENTATION_H

#include <QWidget>

namespace Ui {
class Presentation;
}

// The demonstration page: the gas in its view beside the control column, the speed
// statistics below. Owns the program's one model (a child object); every control change
// copies the model's record, changes its own field(s) and rebuilds the model from time 0.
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

private:
    Ui::Presentation *ui;
};

#endif // PRESENTATION_H
