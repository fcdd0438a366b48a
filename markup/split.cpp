/*
 * Breaks a page's lines into more lines without changing their joined text. atLineBreaks reads the
 * ready text with the grammar, so tags may cross lines, and cuts each line after every ^br^ that
 * ends inside it. worthOffering decides whether a pasted single line gets that offer. longestLine
 * and atBlanks handle lines too long for the editor by cutting them after blanks.
 */
#include "split.h"

#include "grammar.h"
#include "readytext.h"

namespace Split {

QStringList atLineBreaks(const QStringList &lines)
{
    const QString ready = readyText(lines);
    QList<qsizetype> breaks;
    // A break at the very end of the ready text is left out, because nothing follows it.
    for (const Grammar::Tag &tag : Grammar::read(ready))
        if (tag.kind == Grammar::Kind::LineBreak && tag.whole.end() < ready.size())
            breaks.append(tag.whole.end());

    QStringList out;
    out.reserve(lines.size() + breaks.size());
    qsizetype lineStart = 0;
    auto next = breaks.cbegin();
    for (const QString &line : lines) {
        const qsizetype lineEnd = lineStart + line.size();
        qsizetype from = lineStart;
        // A tag that ends where the line ends already has its break.
        for (; next != breaks.cend() && *next <= lineEnd; ++next) {
            // Skipping a break at from or at lineEnd means no empty piece is made.
            if (*next > from && *next < lineEnd) {
                out.append(ready.sliced(from, *next - from));
                from = *next;
            }
        }
        out.append(ready.sliced(from, lineEnd - from));
        lineStart = lineEnd;
    }
    return out;
}

bool worthOffering(QStringView pasted, qsizetype charactersPerRow)
{
    // One trailing "\n" and then one "\r" are dropped, so a paste ending in "\r\n" still counts as
    // one line.
    if (pasted.endsWith(u'\n'))
        pasted.chop(1);
    if (pasted.endsWith(u'\r'))
        pasted.chop(1);
    if (pasted.size() <= charactersPerRow || pasted.contains(u'\n') || pasted.contains(u'\r')
        || pasted.contains(QChar::ParagraphSeparator))
        return false;
    Grammar::Reader reader(pasted);
    Grammar::Tag tag;
    while (reader.next(tag))
        if (tag.kind == Grammar::Kind::LineBreak)
            return true;
    return false;
}

qsizetype longestLine(QStringView text)
{
    qsizetype longest = 0;
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype end = text.indexOf(u'\n', from);
        if (end < 0)
            end = text.size();
        longest = qMax(longest, end - from);
        from = end + 1;
    }
    return longest;
}

QStringList atBlanks(const QStringList &lines, qsizetype width)
{
    QStringList out;
    for (const QString &line : lines) {
        qsizetype from = 0;
        while (line.size() - from > width) {
            qsizetype cut = from + width;
            // After the last blank in reach, so no word is cut in two.
            for (qsizetype i = cut - 1; i > from; --i) {
                if (line[i].isSpace()) {
                    cut = i + 1;
                    break;
                }
            }
            out.append(line.sliced(from, cut - from));
            from = cut;
        }
        // The rest is kept even when empty, so an empty line stays a line.
        out.append(line.sliced(from));
    }
    return out;
}

} // namespace Split
