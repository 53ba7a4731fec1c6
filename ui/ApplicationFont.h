#ifndef APPLICATIONFONT_H
#define APPLICATIONFONT_H

#include <QFont>

// The font two points larger than the given one: the whole point size it reports plus two.
// A font sized in pixels (no point size) grows by the pixels that two points cover at
// logicalDpi, at least one, so it never shrinks.
QFont enlargedFont(const QFont &font, qreal logicalDpi);

// Installs the enlarged application font for every widget class; call it after the
// application object exists and before the first widget.
void enlargeApplicationFont();

#endif // APPLICATIONFONT_H
