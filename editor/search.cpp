#include "search.h"

#include <QTextDocument>

namespace {

QTextDocument::FindFlags flags(Search::Options o)
{
    QTextDocument::FindFlags f;
    if (o.matchCase)
        f |= QTextDocument::FindCaseSensitively;
    if (o.wholeWord)
        f |= QTextDocument::FindWholeWords;
    if (o.backward)
        f |= QTextDocument::FindBackward;
    return f;
}

} // namespace

namespace Search {

QTextCursor findNext(QTextDocument *document, const QTextCursor &from, const QString &text,
                     Options options)
{
    if (text.isEmpty())
        return {};
    QTextCursor start(document);
    start.setPosition(options.backward ? from.selectionStart() : from.selectionEnd());
    return document->find(text, start, flags(options));
}

bool selectionMatches(const QTextCursor &cursor, const QString &text, Options options)
{
    if (!cursor.hasSelection() || text.isEmpty())
        return false;
    QTextCursor start(cursor.document());
    start.setPosition(cursor.selectionStart());
    options.backward = false;
    const QTextCursor found = cursor.document()->find(text, start, flags(options));
    return !found.isNull() && found.selectionStart() == cursor.selectionStart()
            && found.selectionEnd() == cursor.selectionEnd();
}

int replaceAll(QTextDocument *document, const QString &text, const QString &replacement,
               Options options)
{
    if (text.isEmpty())
        return 0;
    options.backward = false;
    int count = 0;
    QTextCursor edit(document);
    edit.beginEditBlock();
    QTextCursor found = document->find(text, 0, flags(options));
    while (!found.isNull()) {
        found.insertText(replacement);
        ++count;
        found = document->find(text, found.position(), flags(options));
    }
    edit.endEditBlock();
    return count;
}

} // namespace Search
