/*
 * Converts between windows-1251 bytes and QString through two lookup tables built once from Qt's
 * decoder. decode maps each byte to one UTF-16 unit. encode maps each UTF-16 unit to one byte,
 * writing '?' where there is none. canEncode and firstUnencodable read the same reverse table, so
 * they agree with encode on which characters survive.
 */
#include "cp1251.h"

#include <QStringDecoder>

#include <array>

namespace {

struct Tables
{
    std::array<char16_t, 256> toUnicode{};
    // Indexed directly by the UTF-16 code unit, so every QChar has a slot.
    std::array<qint16, 65536> fromUnicode{}; // -1: no byte for it
};

const Tables &tables()
{
    static const Tables t = [] {
        Tables t;
        t.fromUnicode.fill(-1);
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QStringDecoder decoder("windows-1251");
        // When the codec is unavailable, decoded stays empty and the loop below falls back to byte
        // i meaning U+00i.
        const QString decoded = decoder.isValid() ? decoder.decode(all) : QString();
        for (int i = 0; i < 256; ++i) {
            char16_t u = decoded.size() == 256 ? decoded.at(i).unicode() : char16_t(i);
            // The one unassigned byte (0x98) maps to its C1 control, as Windows
            // does, so every byte survives a round trip.
            if (u == 0xFFFD)
                u = char16_t(i);
            t.toUnicode[i] = u;
            // If two bytes ever decoded to the same unit, the later byte would be the one encode
            // writes.
            t.fromUnicode[u] = qint16(i);
        }
        return t;
    }();
    return t;
}

} // namespace

namespace Cp1251 {

QString decode(const QByteArray &bytes)
{
    const auto &table = tables().toUnicode;
    // The output has exactly one character per input byte.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(table[uchar(bytes[i])]);
    return out;
}

bool canEncode(QChar c)
{
    return tables().fromUnicode[c.unicode()] >= 0;
}

QByteArray encode(const QString &text)
{
    const auto &map = tables().fromUnicode;
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        const qint16 b = map[u];
        // Each unit is handled on its own, so one surrogate pair becomes two '?' bytes.
        dst[i] = b >= 0 ? char(b) : '?';
    }
    return out;
}

std::optional<Unencodable> firstUnencodable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (canEncode(c))
            continue;
        // A surrogate pair is reported whole at the index of its first unit. Example: "a" followed
        // by an emoji gives index 1 and the two-unit emoji.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        return Unencodable { i, text.mid(i, pair ? 2 : 1) };
    }
    return std::nullopt;
}

} // namespace Cp1251
