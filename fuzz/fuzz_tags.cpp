// The tag texts: every value goes in exactly as typed, between the literal
// pieces, and the result scans as a line like any other.
#include "fuzzinput.h"
#include "markup.h"
#include "tags.h"

#include <QUrl>

namespace {

// Checks that text is the pieces joined with nothing between them.
void checkJoined(const QString &text, std::initializer_list<QString> pieces)
{
    // Walks the pieces in order, and each must stand exactly at pos. For "^u:ab^" with pieces
    // "^u:", "ab" and "^" they match at 0, 3 and 5, and pos ends at 6.
    qsizetype pos = 0;
    for (const QString &p : pieces) {
        FUZZ_CHECK(QStringView(text).mid(pos, p.size()) == p);
        pos += p.size();
    }
    // Equal length means nothing trails the last piece, so nothing was added between or after the
    // values.
    FUZZ_CHECK(pos == text.size());
    // The result must scan like any line: a non-empty text gives at least one run, and the last
    // run ends at the text's end.
    const auto runs = Markup::runs(text);
    FUZZ_CHECK(text.isEmpty()
               || (!runs.isEmpty() && runs.last().start + runs.last().length == text.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const QString a = in.next(), b = in.next(), c = in.next(), d = in.next(), e = in.next(),
                  f = in.next();
    // The low bit of the first byte chooses the original flag, which puts "o" right after the
    // picture's format.
    const bool original = size > 0 && (data[0] & 1);
    const QString o = original ? QStringLiteral("o") : QString();
    const QString caret = QStringLiteral("^");

    // The values a to f are arbitrary texts and may themselves hold carets, colons or blanks; the
    // builders must still place them verbatim.
    checkJoined(Tags::userLink(a), { "^u:", a, caret });
    checkJoined(Tags::rubricLink(a), { "^r", a, caret });
    checkJoined(Tags::fileLink(a), { "^f", a, caret });
    checkJoined(Tags::articleLink(a), { "^text", a, caret });
    checkJoined(Tags::link(a, b), { "^url^", a, caret, b, caret });
    checkJoined(Tags::image(a, original, b, c), { caret, a, o, b, caret, c, caret });
    checkJoined(Tags::imageWithWidth(a, original, b, c, d),
                { caret, a, o, b, ":", c, caret, d, caret });
    checkJoined(Tags::imageLink(a, b, original, c, d),
                { "^url^", a, caret, b, o, c, caret, d, caret });
    checkJoined(Tags::runningLine(a, b, c, d, e, f),
                { "^run:", a, ":", b, ":", c, ":", d, ":", e, caret, f, caret });
    checkJoined(Tags::lineFormat(a, b, c, d), { caret, a, ":#", b, ":#", c, caret, d });

    // The first four bytes, read little-endian as a signed int, let any index reach alignment,
    // negatives and large values included; shorter input gives -1.
    const int index = size >= 4 ? int(uint32_t(data[0]) | uint32_t(data[1]) << 8
                                      | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24)
                                : -1;
    const QString word = Tags::alignment(index);
    // Indices 0 to 3 name the four alignments; every other index falls back to "center".
    FUZZ_CHECK(word
               == (index >= 0 && index < 4
                           ? QStringList{ "left", "center", "right", "justify" }.at(index)
                           : QStringLiteral("center")));

    const QString preview = Tags::imagePreviewAddress(a, b);
    // An ID of fewer than four or more than ten characters gives no address at all.
    if (b.size() < 4 || b.size() > 10) {
        FUZZ_CHECK(preview.isEmpty());
    } else {
        // The ID, padded, is one part of the path: nothing in it leads elsewhere.
        const QString part = QString(10 - b.size(), u'0') + b;
        // Percent encoding leaves only letters, digits and "-._~" as they are, so a slash,
        // question mark or hash in the ID comes out escaped.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(part));
        FUZZ_CHECK(!encoded.contains(u'/') && !encoded.contains(u'?') && !encoded.contains(u'#'));
        // The image store base a, then the fixed path pieces around the encoded ID.
        checkJoined(preview, { a, "/origin/", encoded, "/origin.jpg" });
    }
    return 0;
}
