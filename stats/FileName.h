#ifndef FILENAME_H
#define FILENAME_H

#include <QByteArray>
#include <QString>

// File names as the system has them, bytes, in the text of the programs' options and
// messages: UTF-8 where the bytes are UTF-8, and each other byte b as the lone code unit
// U+DC00 + b, which no valid text holds; so every name goes back to the system with its bytes.
class FileName
{
public:
    static QString fromBytes(const QByteArray &bytes);
    static QByteArray toBytes(const QString &name);
};

#endif // FILENAME_H
