#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Which words of a page line a spell checker should see. Tag heads (tag words,
// addresses, IDs, colours, widths, the running line's values) are markup, so
// they are passed over; link texts, image titles, running-line texts and the
// plain text around the tags are the member's own words and are checked.
namespace Words {

struct Word
{
    qsizetype start;
    qsizetype length;

    friend bool operator==(const Word &a, const Word &b)
    {
        return a.start == b.start && a.length == b.length;
    }
};

// The stretches of the line that are text rather than markup, in order.
QList<Word> textStretches(QStringView line);

// The words of the line worth checking, in order: runs of letters (an
// apostrophe or hyphen between letters stays inside the word) in the text
// stretches, without numbers, colour codes, words with digits and addresses.
QList<Word> checkableWords(QStringView line);

// The words that reach into [from, to) of the line.
QList<Word> wordsBetween(const QList<Word> &words, qsizetype from, qsizetype to);

enum class Script { None, Cyrillic, Latin, Mixed };

// The alphabet of a word's letters; letters of both alphabets give Mixed.
Script scriptOf(QStringView word);

} // namespace Words
