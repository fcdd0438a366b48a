#include "search.h"

#include <QTextDocument>

#include <vector>

namespace {

// Searching the document's raw text keeps a search through a large page fast;
// its positions are the document's, a block break counting as one character.
QString rawText(QTextDocument *document)
{
    return document->toRawText();
}

// A search text holds its line breaks as '\n'; the raw text as block breaks.
QString asRaw(QString text)
{
    text.replace(u'\n', QChar::ParagraphSeparator);
    return text;
}

// Outside the text, a neighbour is a null character, which is no letter either.
bool isWholeWord(QChar before, QChar after)
{
    return !before.isLetterOrNumber() && !after.isLetterOrNumber();
}

bool isWholeWord(const QString &text, qsizetype start, qsizetype length)
{
    const qsizetype end = start + length;
    return isWholeWord(start > 0 ? text.at(start - 1) : QChar(),
                       end < text.size() ? text.at(end) : QChar());
}

// Up to this length Qt's own search, restarted after each turned-down word, costs
// at most this many times the text; a longer search text takes the linear matcher.
constexpr qsizetype ShortNeedle = 32;

qsizetype findShort(const QString &haystack, const QString &needle, qsizetype pos,
                    Search::Options o)
{
    const Qt::CaseSensitivity cs = o.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (;;) {
        qsizetype at;
        if (o.backward) {
            const qsizetype from = pos - needle.size();
            at = from < 0 ? -1 : haystack.lastIndexOf(needle, from, cs);
        } else {
            at = haystack.indexOf(needle, pos, cs);
        }
        if (at < 0 || !o.wholeWord || isWholeWord(haystack, at, needle.size()))
            return at;
        pos = o.backward ? at + needle.size() - 1 : at + 1;
    }
}

// Knuth-Morris-Pratt: every occurrence, overlapping ones too, in one pass over
// the text, however many of them are turned down as no whole word. Backward,
// it walks the text and the needle from their ends.
qsizetype findLong(const QString &haystack, const QString &needle, qsizetype pos, Search::Options o)
{
    const qsizetype n = needle.size();
    const auto norm = [&o](QChar c) { return o.matchCase ? c : c.toCaseFolded(); };
    QString p(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        p[i] = norm(needle[o.backward ? n - 1 - i : i]);
    // border[k]: the longest proper border of the first k characters of p.
    std::vector<qsizetype> border(size_t(n) + 1, 0);
    for (qsizetype i = 1, k = 0; i < n; ++i) {
        while (k > 0 && p[i] != p[k])
            k = border[size_t(k)];
        if (p[i] == p[k])
            ++k;
        border[size_t(i) + 1] = k;
    }
    const qsizetype steps = o.backward ? pos : haystack.size() - pos;
    qsizetype k = 0;
    for (qsizetype s = 0; s < steps; ++s) {
        const qsizetype at = o.backward ? pos - 1 - s : pos + s;
        const QChar c = norm(haystack[at]);
        while (k > 0 && p[k] != c)
            k = border[size_t(k)];
        if (p[k] == c)
            ++k;
        if (k == n) {
            const qsizetype start = o.backward ? at : at - n + 1;
            if (!o.wholeWord || isWholeWord(haystack, start, n))
                return start;
            k = border[size_t(k)];
        }
    }
    return -1;
}

qsizetype find(const QString &haystack, const QString &needle, qsizetype pos, Search::Options o)
{
    return needle.size() <= ShortNeedle ? findShort(haystack, needle, pos, o)
                                        : findLong(haystack, needle, pos, o);
}

QTextCursor selection(QTextDocument *document, qsizetype start, qsizetype length)
{
    QTextCursor c(document);
    c.setPosition(int(start));
    c.setPosition(int(start + length), QTextCursor::KeepAnchor);
    return c;
}

} // namespace

namespace Search {

QTextCursor findNext(QTextDocument *document, const QTextCursor &from, const QString &text,
                     Options options)
{
    const QString needle = asRaw(text);
    if (needle.isEmpty())
        return {};
    const qsizetype at =
            find(rawText(document), needle,
                 options.backward ? from.selectionStart() : from.selectionEnd(), options);
    return at < 0 ? QTextCursor() : selection(document, at, needle.size());
}

bool selectionMatches(const QTextCursor &cursor, const QString &text, Options options)
{
    if (!cursor.hasSelection() || text.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (cursor.selectedText().compare(asRaw(text), cs) != 0)
        return false;
    const QTextDocument *doc = cursor.document();
    const int start = cursor.selectionStart();
    return !options.wholeWord
            || isWholeWord(start > 0 ? doc->characterAt(start - 1) : QChar(),
                           doc->characterAt(cursor.selectionEnd()));
}

int replaceAll(QTextDocument *document, const QString &text, const QString &replacement,
               Options options)
{
    const QString needle = asRaw(text);
    const qsizetype n = needle.size();
    if (n == 0)
        return 0;
    options.backward = false;
    const QString raw = rawText(document);
    QList<qsizetype> hits;
    for (qsizetype at = find(raw, needle, 0, options); at >= 0;
         at = find(raw, needle, at + n, options))
        hits.append(at);
    QTextCursor edit(document);
    edit.beginEditBlock();
    // The hits of one line go in as one edit: an edit costs the length of its
    // line, so one per hit on a long line would cost its square. From the end
    // back, so the positions still to come stay where they were.
    for (qsizetype last = hits.size() - 1; last >= 0;) {
        qsizetype first = last;
        while (first > 0) {
            const qsizetype gap = hits[first - 1] + n;
            if (QStringView(raw).sliced(gap, hits[first] - gap).contains(QChar::ParagraphSeparator))
                break;
            --first;
        }
        QString joined;
        for (qsizetype i = first; i <= last; ++i) {
            joined += replacement;
            if (i < last)
                joined += QStringView(raw).sliced(hits[i] + n, hits[i + 1] - hits[i] - n);
        }
        selection(document, hits[first], hits[last] + n - hits[first]).insertText(joined);
        last = first - 1;
    }
    edit.endEditBlock();
    return int(hits.size());
}

} // namespace Search
