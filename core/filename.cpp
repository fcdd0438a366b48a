/*
 * Maps file names between bytes and QString without losing a byte, and checks and fixes single
 * Windows name components. decode walks the bytes, keeping each sequence validSequence accepts as
 * UTF-8 and turning every other byte into one escape unit. encode reverses this: it writes each
 * escape unit as its raw byte and the runs between as UTF-8. isPlain compares encode with plain
 * toUtf8. isWindowsDevice and windowsSafe work on one component, with windowsSafe calling
 * isWindowsDevice last.
 */
#include "filename.h"

#include <QStringList>

namespace {

constexpr char16_t escapeBase = 0xDC00;

bool isEscape(QChar c)
{
    // Only U+DC80 to U+DCFF count, because decode escapes only bytes 0x80 and up: every byte below
    // 0x80 is valid UTF-8 on its own.
    return c.unicode() >= escapeBase + 0x80 && c.unicode() <= escapeBase + 0xFF;
}

// Length of the valid UTF-8 sequence at i, or 0.
int validSequence(const QByteArray &b, qsizetype i)
{
    // Past the end at gives 0, which fails the continuation test, so a sequence cut short by the
    // end of the name is escaped byte by byte.
    const auto at = [&](qsizetype k) { return k < b.size() ? uchar(b[k]) : 0u; };
    const uint c = at(i);
    const auto cont = [&](qsizetype k) { return (at(k) & 0xC0) == 0x80; };
    if (c < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, so lead bytes begin at 0xC2.
    if (c >= 0xC2 && c <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const uint c1 = at(i + 1);
        if (!cont(i + 1) || !cont(i + 2))
            return 0;
        // ED A0..BF would decode to a surrogate, and U+DC80..U+DCFF would then be read back by
        // encode as an escaped byte, so rejecting them keeps the round trip exact.
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) // overlong, surrogate
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const uint c1 = at(i + 1);
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3))
            return 0;
        if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) // overlong, past U+10FFFF
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

namespace FileName {

QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int n = validSequence(bytes, i);
        if (n == 0) {
            // Example: byte 0xFF becomes U+DCFF, and encode subtracts 0xDC00 to write 0xFF again.
            out += QChar(char16_t(escapeBase + uchar(bytes[i])));
            ++i;
        } else {
            // A four-byte sequence gives two UTF-16 units, a surrogate pair, whose low half encode
            // must not take for an escape.
            out += QString::fromUtf8(bytes.constData() + i, n);
            i += n;
        }
    }
    return out;
}

QByteArray encode(const QString &name)
{
    QByteArray out;
    out.reserve(name.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscape(name[i]))
            continue;
        // A low surrogate right after a high one is half of a real character.
        if (i > 0 && name[i - 1].isHighSurrogate())
            continue;
        out += QStringView(name).mid(start, i - start).toUtf8();
        out += char(name[i].unicode() - escapeBase);
        start = i + 1;
    }
    out += QStringView(name).mid(start).toUtf8();
    return out;
}

bool isPlain(const QString &name)
{
    // An escape unit makes encode write a raw byte where toUtf8 cannot keep the lone surrogate, so
    // the two differ.
    return encode(name) == name.toUtf8();
}

} // namespace FileName

namespace FileName {

bool isWindowsDevice(const QString &name)
{
    // The device is named by what comes before the first dot, trailing blanks
    // and dots aside ("con .txt" too).
    QString stem = name.section(u'.', 0, 0);
    // Dots are already gone with the section, and only blanks remain to chop: "con .txt" gives
    // "con ", then "con".
    while (stem.endsWith(u' '))
        stem.chop(1);
    static const QStringList plain = { QStringLiteral("CON"),    QStringLiteral("PRN"),
                                       QStringLiteral("AUX"),    QStringLiteral("NUL"),
                                       QStringLiteral("CONIN$"), QStringLiteral("CONOUT$") };
    if (plain.contains(stem, Qt::CaseInsensitive))
        return true;
    // COM1..COM9 and LPT1..LPT9, the superscript digits included.
    if (stem.size() != 4)
        return false;
    const QString kind = stem.left(3).toUpper();
    const QChar digit = stem[3];
    return (kind == QLatin1String("COM") || kind == QLatin1String("LPT"))
            && ((digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2'
                || digit == u'\u00B3');
}

QString windowsSafe(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        // Control characters and the nine reserved ones become '_': "a:b?" gives "a_b_".
        if (c.unicode() < 0x20 || QStringView(u"<>:\"/\\|?*").contains(c))
            c = u'_';
    }
    while (out.endsWith(u'.') || out.endsWith(u' '))
        out.chop(1);
    // A name of only dots or blanks, such as "...", would otherwise end up empty.
    if (out.isEmpty() && !name.isEmpty())
        out = QStringLiteral("_");
    // "nul.txt" becomes "_nul.txt", whose stem "_nul" names no device.
    if (isWindowsDevice(out))
        out.insert(0, u'_');
    return out;
}

} // namespace FileName
