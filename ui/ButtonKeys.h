#ifndef BUTTONKEYS_H
#define BUTTONKEYS_H

#include <QObject>

class QWidget;

// Return and Enter press a focused button, as Space does: Qt gives buttons outside dialogs
// Space only. One filter serves every button under a widget.
class ButtonKeys : public QObject
{
    Q_OBJECT

public:
    // Filters the keys of every button under root (now there); the filter is root's child.
    static void install(QWidget *root);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

#endif // BUTTONKEYS_H
