#include "search.h"

#include <QTextDocument>

namespace {

// Searching the document's raw text keeps a search through a large page fast;
// its positions are the document's, a block break counting as one character.
QString rawText(QTextDocument *document)
{
    return document->toRawText();
}

// Outside the text, a neighbour is a null character, which is no letter either.
bool isWholeWord(QChar before, QChar after)
{
    return !before.isLetterOrNumber() && !after.isLetterOrNumber();
}

bool isWholeWord(const QString &text, qsizetype start, qsizetype length)
{
    const qsizetype end = start + length;
    return isWholeWord(start > 0 ? text.at(start - 1) : QChar(), end < text.size() ? text.at(end) : QChar());
}

qsizetype find(const QString &haystack, const QString &needle, qsizetype pos, Search::Options o)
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
    if (text.isEmpty())
        return {};
    const qsizetype at = find(rawText(document), text,
                              options.backward ? from.selectionStart() : from.selectionEnd(), options);
    return at < 0 ? QTextCursor() : selection(document, at, text.size());
}

bool selectionMatches(const QTextCursor &cursor, const QString &text, Options options)
{
    if (!cursor.hasSelection() || text.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (cursor.selectedText().compare(text, cs) != 0)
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
    if (text.isEmpty())
        return 0;
    options.backward = false;
    const QString raw = rawText(document);
    QList<qsizetype> hits;
    for (qsizetype at = find(raw, text, 0, options); at >= 0; at = find(raw, text, at + text.size(), options))
        hits.append(at);
    QTextCursor edit(document);
    edit.beginEditBlock();
    // From the end back, so the positions still to come stay where they were.
    for (auto it = hits.crbegin(); it != hits.crend(); ++it) {
        QTextCursor c = selection(document, *it, text.size());
        c.insertText(replacement);
    }
    edit.endEditBlock();
    return int(hits.size());
}

} // namespace Search
