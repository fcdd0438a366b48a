// The page file decoder and encoder: a page read then written gives the same
// bytes, line ends made CR LF; what is written reads back as the same text.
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
    FUZZ_CHECK(!PageFile::unstorable(QStringLiteral("p.vx"), text));
    const QByteArray written = PageFile::toBytes(text);
    FUZZ_CHECK(written == crlf(bytes));
    FUZZ_CHECK(PageFile::fromBytes(written) == text);
    return 0;
}
