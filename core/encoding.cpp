#include "encoding.h"

#include "cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace {

// Every chunk stands alone, and a mark inside the text is text.
constexpr auto Strict =
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// Valid UTF-8 or nothing, stopping at the first fault: a page in code page
// 1251 is given up on within a chunk of its first Cyrillic letter.
std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    constexpr qsizetype Chunk = 64 * 1024;
    QStringDecoder decoder(QStringConverter::Utf8, Strict);
    QString text;
    text.reserve(bytes.size());
    for (qsizetype pos = 0; pos < bytes.size();) {
        // Chunks end before a lead byte, so no valid sequence is split.
        qsizetype end = qMin(bytes.size(), pos + Chunk);
        while (end < bytes.size() && (uchar(bytes[end]) & 0xC0) == 0x80)
            ++end;
        text += decoder.decode(QByteArrayView(bytes).sliced(pos, end - pos));
        if (decoder.hasError())
            return std::nullopt;
        pos = end;
    }
    return text;
}

QString decodeAfterMark(QStringConverter::Encoding encoding, QByteArrayView body)
{
    // A broken sequence becomes U+FFFD.
    QStringDecoder decoder(encoding, Strict);
    return decoder.decode(body);
}

} // namespace

namespace Encoding {

Decoded decode(const QByteArray &bytes)
{
    // A mark decides alone.
    const struct
    {
        const char *mark;
        Kind kind;
        QStringConverter::Encoding encoding;
    } marks[] = {
        { "\xEF\xBB\xBF", Kind::Utf8Bom, QStringConverter::Utf8 },
        { "\xFF\xFE", Kind::Utf16LE, QStringConverter::Utf16LE },
        { "\xFE\xFF", Kind::Utf16BE, QStringConverter::Utf16BE },
    };
    for (const auto &m : marks) {
        if (bytes.startsWith(m.mark)) {
            const QByteArrayView body = QByteArrayView(bytes).sliced(qstrlen(m.mark));
            return { decodeAfterMark(m.encoding, body), m.kind };
        }
    }
    if (!isAscii(bytes)) {
        if (auto text = strictUtf8(bytes))
            return { std::move(*text), Kind::Utf8 };
    }
    return { Cp1251::decode(bytes), Kind::Cp1251 };
}

QByteArray encode(const QString &text, Kind kind)
{
    switch (kind) {
    case Kind::Cp1251: return Cp1251::encode(text);
    case Kind::Utf8: return text.toUtf8();
    case Kind::Utf8Bom: return "\xEF\xBB\xBF" + text.toUtf8();
    case Kind::Utf16LE:
    case Kind::Utf16BE: {
        const bool le = kind == Kind::Utf16LE;
        QStringEncoder encoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return QByteArray(le ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(encoder.encode(text));
    }
    }
    return Cp1251::encode(text);
}

} // namespace Encoding
