/*
 * Converts page text to and from file bytes and wraps loading and saving in messages for the user.
 * load reads through FileIO::readRegular up to MaxFileSize, then fromBytes decodes the bytes and
 * turns every line end into LF. save first checks that each character fits code page 1251. It then
 * writes the CR LF bytes from toBytes through writeAtomic as a user-chosen place, and turns a
 * failure into a message by its step.
 */
#include "pagefile.h"

#include "catalogue.h"
#include "cp1251.h"
#include "encoding.h"
#include "fileio.h"

#include <QList>

namespace {

QString cannotOpen(const QString &path, const QString &reason)
{
    return Catalogue::text("FileNotOpened").arg(path, reason);
}

QString cannotCreate(const QString &path, const QString &reason)
{
    return Catalogue::text("FileNotCreated").arg(path, reason);
}

} // namespace

namespace PageFile {

QString untitledName()
{
    return Catalogue::text("UntitledPage");
}

QString filter()
{
    return Catalogue::text("PageFilter");
}

QString defaultSuffix()
{
    return QStringLiteral("vx");
}

QString fromBytes(const QByteArray &bytes)
{
    QString text = Encoding::decode(bytes).text;
    // Text with no CR is already in the form the editor uses and is returned as it is.
    if (!text.contains(u'\r'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // CR LF and a lone CR both become one LF: "a\r\nb\rc" gives "a\nb\nc".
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
    // Each LF becomes CR LF, so a loaded page is saved with CR LF throughout.
    return bytes.replace('\n', "\r\n");
}

std::optional<QString> unstorable(const QString &path, const QString &text)
{
    const auto bad = Cp1251::firstUnencodable(text);
    if (!bad)
        return std::nullopt;
    const qsizetype line = QStringView(text).left(bad->position).count(u'\n') + 1;
    const char32_t code = bad->character.toUcs4().value(0);
    return cannotCreate(path,
                        Catalogue::text("CharacterNotStorable")
                                .arg(bad->character)
                                .arg(uint(code), 4, 16, QLatin1Char('0'))
                                .arg(line));
}

std::optional<QString> load(const QString &path, QString &text)
{
    QByteArray bytes;
    if (auto reason = FileIO::readRegular(path, MaxFileSize, bytes))
        return cannotOpen(path, *reason);
    text = fromBytes(bytes);
    return std::nullopt;
}

std::optional<QString> save(const QString &path, const QString &text, const std::atomic<bool> *stop)
{
    if (auto problem = unstorable(path, text))
        return problem;
    const auto failure = FileIO::writeAtomic(path, toBytes(text), FileIO::Place::User, stop);
    if (!failure)
        return std::nullopt;
    // A failure at the create step is reported as a file not created. A failure at any other step
    // is reported as not written, followed by the text saying the file was left as it was.
    if (failure->step == FileIO::Failure::Step::Create)
        return cannotCreate(path, failure->reason);
    return Catalogue::text("FileNotWritten").arg(path, failure->reason) + u' '
            + Catalogue::text("FileLeftAsItWas");
}

} // namespace PageFile
