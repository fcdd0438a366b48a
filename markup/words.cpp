/*
 * Picks the spell-checkable words out of a page line: Grammar supplies the text stretches between
 * tags, each stretch is cut at spaces into chunks, chunks that look like addresses are dropped
 * whole, and the rest are split into words of word characters, with joiners kept only between
 * letters. wordsBetween then picks from that ordered list by position, and scriptOf sorts a word
 * by alphabet.
 */
#include "words.h"

#include "grammar.h"

#include <QRegularExpression>

#include <algorithm>

namespace Words {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'_';
}

// Keeps a word together when it stands between two letters: "м'ясо", "кто-нибудь", "don't".
bool isJoiner(QChar c)
{
    return c == u'\'' || c == u'-' || c == QChar(0x2019) || c == QChar(0x02BC);
}

bool looksLikeAddress(QStringView chunk)
{
    while (!chunk.isEmpty() && !chunk.front().isLetterOrNumber())
        chunk = chunk.sliced(1);
    while (!chunk.isEmpty() && !chunk.back().isLetterOrNumber() && chunk.back() != u'/')
        chunk.chop(1);
    if (chunk.contains(u"://") || chunk.startsWith(u"www.", Qt::CaseInsensitive))
        return true;
    const qsizetype at = chunk.indexOf(u'@');
    if (at > 0 && chunk.indexOf(u'.', at) > at)
        return true;
    // A bare host name, perhaps with a path: "vextori.example/rub?rid=4".
    static const QRegularExpression host(
            QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}(/.*)?$"));
    // A bare host needs a dot and a final label of at least two letters, so "site.org" counts but
    // a lone "example" does not.
    return host.match(chunk.toString()).hasMatch();
}

void wordsOfStretch(QStringView line, qsizetype from, qsizetype to, QList<Word> &out)
{
    qsizetype i = from;
    while (i < to) {
        while (i < to && line[i].isSpace())
            ++i;
        qsizetype end = i;
        while (end < to && !line[end].isSpace())
            ++end;
        if (looksLikeAddress(line.sliced(i, end - i))) {
            i = end;
            continue;
        }
        while (i < end) {
            if (!isWordChar(line[i])) {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            // A joiner joins only with a letter on each side inside the chunk, so "don't" stays
            // one word while a trailing "don'" ends at the n; j + 1 < end keeps the look-ahead
            // inside the chunk.
            while (j < end
                   && (isWordChar(line[j])
                       || (isJoiner(line[j]) && j + 1 < end && line[j - 1].isLetter()
                           && line[j + 1].isLetter())))
                ++j;
            const QStringView word = line.sliced(i, j - i);
            // An underscore counts as a digit here, so "x_y" is skipped like "abc2".
            const bool hasDigit = std::any_of(word.begin(), word.end(),
                                              [](QChar c) { return c.isNumber() || c == u'_'; });
            // One letter is a preposition, a conjunction or an initial.
            if (!hasDigit && word.size() > 1 && !Grammar::isHtmlColor(word))
                out.append({ i, j - i });
            i = j;
        }
    }
}

} // namespace

QList<Word> textStretches(QStringView line)
{
    QList<Word> out;
    for (const Grammar::Span &s : Grammar::textStretches(line))
        out.append({ s.start, s.length });
    return out;
}

QList<Word> checkableWords(QStringView line)
{
    QList<Word> out;
    for (const Word &s : textStretches(line))
        wordsOfStretch(line, s.start, s.start + s.length, out);
    return out;
}

QList<Word> wordsBetween(const QList<Word> &words, qsizetype from, qsizetype to)
{
    // Needs words sorted and non-overlapping, as checkableWords gives them; it finds the first
    // word ending after from, so with words [0,3) and [4,6), from = 2 and to = 5 yields both.
    auto it = std::partition_point(words.begin(), words.end(),
                                   [from](const Word &w) { return w.start + w.length <= from; });
    QList<Word> out;
    for (; it != words.end() && it->start < to; ++it)
        out.append(*it);
    return out;
}

Script scriptOf(QStringView word)
{
    bool cyrillic = false, latin = false;
    for (QChar c : word) {
        if (!c.isLetter())
            continue;
        switch (c.script()) {
        case QChar::Script_Cyrillic: cyrillic = true; break;
        case QChar::Script_Latin: latin = true; break;
        // Any letter of a third alphabet, Greek say, makes the whole word None, even when Cyrillic
        // or Latin letters stand beside it.
        default: return Script::None;
        }
    }
    if (cyrillic && latin)
        return Script::Mixed;
    return cyrillic ? Script::Cyrillic : latin ? Script::Latin : Script::None;
}

} // namespace Words
