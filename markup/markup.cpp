/*
 * Splits a line into alternating delimiter runs and word runs, and sorts each word run as a
 * keyword, a number or a plain word. SplitRun takes one delimiter run and the word after it off
 * the front of a view. runs repeats that over a stretch widened to whole runs, tracking absolute
 * positions. The keyword set is built once, on first use, from the tag keyword list.
 */
#include "markup.h"

#include "tags.h"

#include <QSet>

namespace Markup {

bool IsDelimiter(QChar c)
{
    // The delimiters read best as a table.
    // clang-format off
    switch (c.unicode()) {
    case 32: case 33: case 34: case 37: case 39: case 40: case 41: case 42: case 43:
    case 44: case 45: case 46: case 47: case 58: case 59: case 61: case 63: case 91:
    case 92: case 93: case 94: case 96: case 123: case 125:
    case 0x040E: // Ў, byte 161
    case 0x0401: // Ё, byte 168
    case 0x0404: // Є, byte 170
    case 0x00B7: // ·, byte 183
    case 0x0454: // є, byte 186
    case 0x0457: // ї, byte 191
        return true;
    default:
        return false;
    }
    // clang-format on
}

// Either part can come out empty: delims when rest starts with a word, and word when rest holds
// only delimiters or nothing.
void SplitRun(QStringView &rest, QStringView &delims, QStringView &word)
{
    qsizetype i = 0;
    while (i < rest.size() && IsDelimiter(rest[i]))
        ++i;
    qsizetype j = i;
    while (j < rest.size() && !IsDelimiter(rest[j]))
        ++j;
    delims = rest.left(i);
    word = rest.mid(i, j - i);
    rest = rest.mid(j);
}

bool IsKeyword(QStringView word)
{
    if (word.isEmpty())
        return false;
    // Built on the first call and reused after; each keyword is lowered with toLower before it
    // goes in.
    static const QSet<QString> keywords = [] {
        QSet<QString> set;
        for (const QString &k : Tags::KeywordList())
            set.insert(k.toLower());
        return set;
    }();
    // Keywords are short Latin words; only A to Z are folded.
    if (word.size() > 16)
        return false;
    // Rejecting long words first keeps this copy short.
    QString lowered(word.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        lowered[i] = QChar(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return keywords.contains(lowered);
}

bool IsNumber(QStringView word)
{
    for (QChar c : word)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QList<Run> runs(QStringView line)
{
    return runs(line, 0, line.size());
}

QList<Run> runs(QStringView line, qsizetype from, qsizetype to)
{
    QList<Run> out;
    // Clamping keeps 0 <= from <= to <= size; an empty range gives no runs, even inside a word.
    from = qBound(qsizetype(0), from, line.size());
    to = qBound(from, to, line.size());
    if (from == to)
        return out;
    // A run ends where a delimiter meets a non-delimiter.
    const auto sameRun = [&line](qsizetype i) {
        return IsDelimiter(line[i - 1]) == IsDelimiter(line[i]);
    };
    // Widens the range to whole runs. For "ab,cd" with from 1 and to 2, from moves back to 0
    // because 'a' and 'b' share a run, while to stays at 2 because 'b' and ',' differ, so only the
    // word run "ab" comes back.
    while (from > 0 && sameRun(from))
        --from;
    while (to < line.size() && sameRun(to))
        ++to;
    QStringView rest = line.sliced(from, to - from), delims, word;
    qsizetype pos = from;
    // Each pass adds at most one delimiter run and one word run; the loop stops once a pass finds
    // no word.
    for (;;) {
        SplitRun(rest, delims, word);
        if (!delims.isEmpty())
            out.append({ pos, delims.size(), RunKind::Delimiters });
        pos += delims.size();
        if (word.isEmpty())
            break;
        // The keyword test comes first. The word is never empty here, so the empty case of
        // IsNumber never applies.
        const RunKind kind = IsKeyword(word) ? RunKind::Keyword
                : IsNumber(word)             ? RunKind::Number
                                             : RunKind::Word;
        out.append({ pos, word.size(), kind });
        pos += word.size();
    }
    return out;
}

} // namespace Markup
