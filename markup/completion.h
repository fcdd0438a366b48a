#pragma once

#include <QString>
#include <QStringView>

// What the tag list offered after a typed caret writes, and when it is offered.
namespace Completion {

struct Insertion
{
    QString text; // the whole tag with its carets
    qsizetype caret = 0; // where the member types next, from the tag's start
};

// The tag a tag word completes to, as its menu command or dialog writes it,
// with the caret where its first value goes (the address, the ID, the running
// line's text), or after it when it takes none. Empty for a word the program
// does not know.
Insertion tagFor(QStringView word);

// Whether the caret at `at` in the line opens a tag head rather than closing
// a head or a value of the tag before it; only the text before it counts.
bool opensHead(QStringView line, qsizetype at);

// Whether the text typed after the opening caret can still begin a tag word:
// letters and hyphens only, so a blank, a colon or a caret ends the list.
bool canBeginWord(QStringView typed);

} // namespace Completion
