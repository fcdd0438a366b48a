#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Page files, language files and the settings file are bytes in code page 1251.
namespace Cp1251 {

QString decode(const QByteArray &bytes);

// Characters the code page has no byte for become '?'; callers that must not
// lose text check firstUnencodable() first.
QByteArray encode(const QString &text);

struct Unencodable
{
    qsizetype position; // index into the text
    QString character; // one code point, a surrogate pair stays whole
};
std::optional<Unencodable> firstUnencodable(const QString &text);

bool canEncode(QChar c);

} // namespace Cp1251
