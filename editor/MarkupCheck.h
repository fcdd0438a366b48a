#pragma once

#include "grammar.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTextDocument;

// The page's markup problems, kept as the page changes. A page of ordinary
// size is read again at once after each change; a large one on another
// thread once typing pauses, its problems moving with the text meanwhile, so
// a key never waits for the whole page to be read.
class MarkupCheck : public QObject
{
    Q_OBJECT
public:
    // A problem at its place in the document: positions count the line
    // breaks, as the editor's cursor does.
    struct Mark
    {
        int start;
        int end;
        Grammar::Finding finding;
    };

    explicit MarkupCheck(QTextDocument *document, QObject *parent = nullptr);
    ~MarkupCheck() override;

    const QList<Mark> &marks() const { return m_marks; }

    // The marks that reach into [from, to).
    QList<Mark> marksBetween(int from, int to) const;
    // The mark that holds position, or none.
    const Mark *markAt(int position) const;
    // The first mark after position, or before it going back, wrapping round.
    const Mark *nextMark(int position) const;
    const Mark *previousMark(int position) const;

    // Reads the page now, on this thread, whatever its size.
    void checkNow();

    // The page's text changed (not merely its colours): the editor reports it.
    void textChanged(int position, int removed, int added);

    // Pages up to this many characters are read at once on each change.
    // Reading 64 K characters takes a few milliseconds even when dense with carets.
    static constexpr int ReadAtOnce = 64 * 1024;

signals:
    // The marks changed: paint them again and show their count.
    void marksChanged();

private:
    void check();
    void takeResult(quint64 generation, QList<Mark> marks);

    QPointer<QTextDocument> m_document;
    QList<Mark> m_marks;
    QTimer m_timer;
    quint64 m_generation = 0; // counts the changes; a late result is dropped
    bool m_running = false;
};
