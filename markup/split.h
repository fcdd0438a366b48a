#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// A page that comes back from the site as one line, broken into lines again.
namespace Split {

// The lines with a further break after every ^br^ tag of their ready text
// (the tag stays at the end of its line); the lines' own breaks stay where
// they are. Joined with nothing between them the result is exactly the ready
// text of the lines given. Where "^br^" stands, the grammar says whether it is
// a tag.
QStringList atLineBreaks(const QStringList &lines);

// Whether a pasted text is worth the offer to break it: one line, longer than
// a row of the editor holds, with a ^br^ tag in it. A line break at its very
// end still makes it one line.
bool worthOffering(QStringView pasted, qsizetype charactersPerRow);

// A line longer than this makes every key on it wait: a page or a paste
// holding one is offered to be broken before it goes into the editor.
constexpr qsizetype LongLine = 100 * 1024;
// Where such a line is broken when it has no ^br^ to break at.
constexpr qsizetype BreakWidth = 1000;

// The length of the longest line of text (lines end at '\n').
qsizetype longestLine(QStringView text);

// The lines with every line longer than width broken after its last blank
// before width, or at width where it has none. Joined with nothing between
// them the result is exactly the ready text of the lines given.
QStringList atBlanks(const QStringList &lines, qsizetype width);

} // namespace Split
