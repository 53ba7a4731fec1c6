/*
 * Converts file names between bytes and text. Decoding takes one valid UTF-8 sequence at a time
 * and escapes a byte that starts none; encoding reverses both cases, so the two must agree on the
 * escape range.
 */
#include "FileName.h"

namespace {

constexpr ushort EscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at bytes[i], 0 where none starts there.
int sequenceLength(const QByteArray &bytes, int i)
{
    const auto byte = [&](int k) { return uchar(bytes[k]); };
    const uchar lead = byte(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    uint lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    // The mask keeps the lead byte's payload: for D0 96 it is 0x1F, giving 0x10, then 0x416.
    uint code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Overlong forms are refused, as are encoded surrogates: ED B2 80 would decode to U+DC80, the
    // escape of the single byte 80.
    return code >= lowest && code <= 0x10FFFF && !surrogate ? length : 0;
}

}

QString FileName::fromBytes(const QByteArray &bytes)
{
    QString name;
    for (int i = 0; i < bytes.size();) {
        const int length = sequenceLength(bytes, i);
        if (length == 0) {
            // Bytes below 0x80 are sequences of their own, so escapes start at U+DC80.
            name.append(QChar(ushort(EscapeBase + uchar(bytes[i]))));
            ++i;
        } else {
            name.append(QString::fromUtf8(bytes.constData() + i, length));
            i += length;
        }
    }
    return name;
}

QByteArray FileName::toBytes(const QString &name)
{
    QByteArray bytes;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // Pairs go first, since their low half may lie in the escape range.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            bytes.append(name.mid(i, 2).toUtf8());
            ++i;
        } else if (c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF) {
            bytes.append(char(c.unicode() - EscapeBase));
        } else {
            bytes.append(QString(c).toUtf8());
        }
    }
    return bytes;
}
