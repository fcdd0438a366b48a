/*
 * Converts page text between the editor's form (Unicode with '\n' breaks) and the file's form
 * (code page 1251 with CR LF), and reads and writes whole files, giving a message for the user on
 * failure. load refuses folders and oversized files before reading anything. save first checks
 * that every character can be encoded, so nothing partial is written, then writes through
 * QSaveFile, which replaces the target only on commit.
 */
#include "pagefile.h"

#include "cp1251.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString cannotOpen(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

QString cannotCreate(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

} // namespace

namespace PageFile {

QString untitledName()
{
    return QStringLiteral("Без имени.vx");
}

QString filter()
{
    return QStringLiteral("Текстовый файл Vextori (*.vx);;Все файлы (*.*)");
}

QString defaultSuffix()
{
    return QStringLiteral("vx");
}

QString fromBytes(const QByteArray &bytes)
{
    QString text = Cp1251::decode(bytes);
    // Without any CR the decoded text already has only '\n' breaks.
    if (!text.contains(u'\r'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // "a\r\nb\rc" becomes "a\nb\nc": the LF after a CR is skipped, so CR LF gives one break,
        // and a lone CR becomes '\n'.
        if (c == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray toBytes(const QString &text)
{
    QByteArray bytes = Cp1251::encode(text);
    // Code page 1251 is one byte per character, so a '\n' byte can only be a line feed and the
    // byte-level replace is sound.
    return bytes.replace('\n', "\r\n");
}

std::optional<QString> unstorable(const QString &path, const QString &text)
{
    const auto bad = Cp1251::firstUnencodable(text);
    if (!bad)
        return std::nullopt;
    const qsizetype line = QStringView(text).left(bad->position).count(u'\n') + 1;
    // Printed as at least four lowercase hex digits, e.g. 0x3b1 gives "U+03b1".
    const char32_t code = bad->character.toUcs4().value(0);
    return cannotCreate(path,
                        QStringLiteral("The character \"%1\" (U+%2) on line %3 cannot be stored "
                                       "in a page file; nothing was written.")
                                .arg(bad->character)
                                .arg(uint(code), 4, 16, QLatin1Char('0'))
                                .arg(line));
}

std::optional<QString> load(const QString &path, QString &text)
{
    const QFileInfo info(path);
    if (info.isDir())
        return cannotOpen(path, QStringLiteral("It is a folder."));
    // A missing file skips this and fails at open with the system's reason. Sizes are rounded
    // down, so a 64.5 MB file is refused as "64 MB".
    if (info.exists() && info.size() > MaxFileSize)
        return cannotOpen(path,
                          QStringLiteral("The file is %1 MB; pages of up to %2 MB can be opened.")
                                  .arg(info.size() / (1024 * 1024))
                                  .arg(MaxFileSize / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotOpen(path, file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll can stop short on a read error; checking it keeps partial text out of the editor.
    if (file.error() != QFile::NoError)
        return cannotOpen(path, file.errorString());
    text = fromBytes(bytes);
    return std::nullopt;
}

std::optional<QString> save(const QString &path, const QString &text)
{
    // Checked before opening, so the existing file stays untouched.
    if (auto problem = unstorable(path, text))
        return problem;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotCreate(path, file.errorString());
    const QByteArray bytes = toBytes(text);
    // On a short write or failed commit QSaveFile leaves the original file in place.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Stream write error: \"%1\". %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace PageFile
