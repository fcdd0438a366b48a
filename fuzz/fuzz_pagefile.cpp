// The page file decoder and encoder: a page read then written gives the same
// bytes, line ends made CR LF; what is written reads back as the same text.
#include "encoding.h"
#include "fuzzinput.h"
#include "pagefile.h"

namespace {

// Every CR LF, lone CR and lone LF becomes CR LF; nothing else changes.
QByteArray crlf(const QByteArray &bytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            out += "\r\n";
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (bytes[i] == '\n') {
            out += "\r\n";
        } else {
            out += bytes[i];
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput in(data, size);
    const QByteArray &bytes = in.bytes();

    const QString text = PageFile::fromBytes(bytes);
    FUZZ_CHECK(!text.contains(u'\r'));
    const QByteArray written = PageFile::toBytes(text);
    // Code page 1251 files round-trip byte for byte; UTF-8 ones are written as 1251.
    if (Encoding::decode(bytes).kind == Encoding::Kind::Cp1251)
        FUZZ_CHECK(written == crlf(bytes));
    // What is written reads back as the same text, unless its 1251 bytes happen
    // to form UTF-8 text, which the reader must take as UTF-8.
    // (A text with characters 1251 cannot hold is refused by the save, not written.)
    if (!PageFile::unstorable(QStringLiteral("p.vx"), text)
        && Encoding::decode(written).kind == Encoding::Kind::Cp1251)
        FUZZ_CHECK(PageFile::fromBytes(written) == text);
    return 0;
}
