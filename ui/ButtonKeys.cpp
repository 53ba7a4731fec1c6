/*
 * Turns a first press of Return or Enter on a watched button into an animated click, through one
 * shared event filter.
 */
#include "ButtonKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

void ButtonKeys::install(QWidget *root)
{
    ButtonKeys *keys = new ButtonKeys(root);
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        button->installEventFilter(keys);
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the keypad carries KeypadModifier, which must not count as a held modifier.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || modifiers != Qt::NoModifier
        || key->isAutoRepeat())
        return false;
    auto *button = static_cast<QAbstractButton *>(watched);
    // A disabled button is not clicked, but its key press is still consumed.
    if (button->isEnabled())
        button->animateClick();
    return true;
}
