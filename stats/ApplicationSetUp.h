#ifndef APPLICATIONSETUP_H
#define APPLICATIONSETUP_H

#include <QFont>
#include <QLocale>
#include <QStringList>

// What both programs set up once the application object exists and before the first widget:
// the Russian locale for numbers ("2 500", "0,5") whatever the machine's, and the application
// font (installApplicationFont).
void setUpApplication();

// The locale the programs speak and write their numbers in, whatever the machine's: Russian.
QLocale programLocale();

// The interface's faces in the order of choice: proportional sans faces with Cyrillic. The
// first one installed is taken, never fontconfig's default, which on a minimal machine may
// be a monospaced face.
QStringList interfaceFamilies();

// The given font in the first installed interface face, all else kept; where none is
// installed, the given font with a hint for a sans face.
QFont interfaceFont(const QFont &font);

// The font two points larger than the given one: the whole point size it reports plus two.
// A font sized in pixels (no point size) grows by the pixels that two points cover at
// logicalDpi, at least one, so it never shrinks.
QFont enlargedFont(const QFont &font, qreal logicalDpi);

// Installs the program's font for every widget class: the platform's default in the interface
// face, two points larger. The forms' texts in "Arial" keep their own face and size.
void installApplicationFont();

#endif // APPLICATIONSETUP_H
