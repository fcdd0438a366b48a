#pragma once

#include <QByteArray>
#include <QString>

// Files from editors of this platform: a byte order mark, or valid UTF-8 that
// holds non-ASCII text, names the encoding; anything else is code page 1251
// (whose Russian text is practically never valid UTF-8).
namespace Encoding {

enum class Kind { Cp1251, Utf8, Utf8Bom, Utf16LE, Utf16BE };

struct Decoded
{
    QString text; // without the byte order mark
    Kind kind;
};

Decoded decode(const QByteArray &bytes);

// The text in that encoding, with its byte order mark where it had one.
QByteArray encode(const QString &text, Kind kind);

} // namespace Encoding
