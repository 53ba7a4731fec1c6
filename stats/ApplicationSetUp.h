#ifndef APPLICATIONSETUP_H
#define APPLICATIONSETUP_H

#include <QFont>

// What both programs set up once the application object exists and before the first widget:
// the Russian locale for numbers ("2 500", "0,5") whatever the machine's, and the application
// font two points larger for every widget class.
void setUpApplication();

// The font two points larger than the given one: the whole point size it reports plus two.
// A font sized in pixels (no point size) grows by the pixels that two points cover at
// logicalDpi, at least one, so it never shrinks.
QFont enlargedFont(const QFont &font, qreal logicalDpi);

// Installs the enlarged application font for every widget class.
void enlargeApplicationFont();

#endif // APPLICATIONSETUP_H
