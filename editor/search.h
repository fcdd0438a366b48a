#pragma once

#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace Search {

struct Options
{
    bool matchCase = false;
    bool wholeWord = false;
    bool backward = false;
};

// The next occurrence after the selection (before it, searching backward),
// selected in the returned cursor; a null cursor when there is none.
QTextCursor findNext(QTextDocument *document, const QTextCursor &from, const QString &text,
                     Options options);

// Whether the selection is an occurrence, so that "Replace" may replace it.
bool selectionMatches(const QTextCursor &cursor, const QString &text, Options options);

// Replaces every occurrence in one undo step; returns how many.
int replaceAll(QTextDocument *document, const QString &text, const QString &replacement,
               Options options);

} // namespace Search
