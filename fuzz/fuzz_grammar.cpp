// The grammar on any text: its tags come in order, never overlap and stay in
// the text; their parts and problems lie inside it; the text stretches it
// leaves to spelling are in order and touch no head or value; and reading is
// the same whether the text comes alone or after a page that closes its tags.
#include "fuzzinput.h"
#include "grammar.h"

namespace {

void checkText(const QString &text)
{
    const qsizetype n = text.size();
    const auto inside = [n](Grammar::Span s) {
        return s.start >= 0 && s.length >= 0 && s.end() <= n;
    };
    QList<Grammar::Span> markup;
    qsizetype end = 0;
    for (const Grammar::Tag &t : Grammar::read(text)) {
        FUZZ_CHECK(inside(t.whole) && t.whole.length > 0 && t.whole.start >= end);
        end = t.whole.end();
        FUZZ_CHECK(inside(t.head) && inside(t.picture));
        for (const Grammar::Span &v : t.values) {
            FUZZ_CHECK(inside(v) && v.start >= t.whole.start && v.end() <= t.whole.end());
            markup.append(v);
        }
        for (const Grammar::Span &c : t.content)
            FUZZ_CHECK(inside(c) && c.start >= t.whole.start && c.end() <= t.whole.end());
        for (const Grammar::Finding &f : t.findings)
            FUZZ_CHECK(inside(f.span));
        if (t.kind != Grammar::Kind::ColorCode)
            markup.append(t.head);
    }
    qsizetype last = 0;
    for (const Grammar::Span &s : Grammar::textStretches(text)) {
        FUZZ_CHECK(inside(s) && s.length > 0 && s.start >= last);
        last = s.end();
        for (const Grammar::Span &m : markup)
            FUZZ_CHECK(m.length == 0 || s.start >= m.end() || s.end() <= m.start);
    }
    // A clean page before it changes nothing of what follows.
    const QString before = QStringLiteral("^br^text ");
    const QList<Grammar::Finding> alone = Grammar::problems(text);
    const QList<Grammar::Finding> after = Grammar::problems(before + text);
    FUZZ_CHECK(alone.size() == after.size());
    for (qsizetype i = 0; i < alone.size(); ++i)
        FUZZ_CHECK(alone[i].problem == after[i].problem
                   && alone[i].span.start + before.size() == after[i].span.start);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkText(Cp1251::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));
    return 0;
}
