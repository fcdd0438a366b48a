#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The run scanner behind the colouring: a line is an alternation of delimiter
// runs and word runs.
namespace Markup {

// The 30 delimiter characters, taken as code page 1251 characters: the
// capital IO is one, the small io is not.
bool IsDelimiter(QChar c);

// Moves the leading delimiters of rest to delims and the word after them to
// word; rest loses both.
void SplitRun(QStringView &rest, QStringView &delims, QStringView &word);

// A whole-word, case-insensitive match against the keyword list.
bool IsKeyword(QStringView word);

// Digits 0 to 9 only; an empty word counts too.
bool IsNumber(QStringView word);

enum class RunKind { Delimiters, Keyword, Number, Word };

struct Run
{
    qsizetype start;
    qsizetype length;
    RunKind kind;

    friend bool operator==(const Run &a, const Run &b)
    {
        return a.start == b.start && a.length == b.length && a.kind == b.kind;
    }
};

QList<Run> runs(QStringView line);

// The runs of the line that reach into [from, to), each whole and of the same
// kind as in runs(line); the scan starts at the run that holds from.
QList<Run> runs(QStringView line, qsizetype from, qsizetype to);

} // namespace Markup
