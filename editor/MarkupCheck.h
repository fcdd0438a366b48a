#pragma once

#include "grammar.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QTextDocument;

// The page's markup problems, kept as the page changes: the check follows
// the document itself, and the editor only paints what it holds. A page of ordinary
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
        int tagStart; // the tag the problem belongs to
        int tagEnd;
    };

    // At most this many problems are kept: a page dense with them still
    // costs a key no more than this many.
    static constexpr int Kept = 10000;
    // A problem of the tag being typed shows once typing pauses this long.
    static constexpr int HoldMs = 1000;

    explicit MarkupCheck(QTextDocument *document, QObject *parent = nullptr);
    ~MarkupCheck() override;

    // The problems shown: all found but those of the tag being typed.
    const QList<Mark> &marks() const { return m_marks; }
    // More problems than the marks kept were found.
    bool more() const { return m_more; }

    // Off, the check holds no marks and reads nothing; switched on, it reads
    // the page as it is then.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // Where the caret stands: a problem of its own tag waits while it is typed.
    void setCaret(int position);
    // How long typing must pause before the problem of the tag being typed shows.
    void setHoldInterval(int ms) { m_holdTimer.setInterval(ms); }

    // The marks that reach into [from, to).
    QList<Mark> marksBetween(int from, int to) const;
    // The mark that holds position, or none.
    const Mark *markAt(int position) const;
    // The first mark after position, or before it going back, wrapping round.
    const Mark *nextMark(int position) const;
    const Mark *previousMark(int position) const;

    // Reads the page now, on this thread, whatever its size, and shows every
    // problem, those of the tag being typed too.
    void checkNow();

    // Pages up to this many characters are read at once on each change, as
    // long as the last reading's pace says the reading takes at most AtOnceMs;
    // others on another thread once typing pauses.
    static constexpr int ReadAtOnce = 64 * 1024;
    static constexpr int AtOnceMs = 8;
    // The next reading is made at once, on this thread.
    bool readsAtOnce() const;

    // Keeps the text and tags of each reading of a page whose ready text is
    // at most upTo characters long (none with 0), for the preview to render
    // from instead of reading the page again.
    void setKeepsReading(qsizetype upTo);
    // The last reading kept, when it is of the page as it is now; else none.
    std::shared_ptr<const Grammar::Reading> reading() const;
    // A reading of the page as it is now, which will be kept, is on its way.
    bool readingPending() const;

signals:
    // The marks changed: paint them again and show their count.
    void marksChanged();
    // A reading was kept, or the one kept went: reading() tells which.
    void readingChanged();

private:
    void check();
    void readNow();
    void contentsChanged(int position, int removed, int added);
    void notePace(qint64 nanoseconds, qsizetype characters);
    void takeResult(quint64 generation, QList<Mark> marks,
                    std::shared_ptr<const Grammar::Reading> reading);
    void showMarks(bool changed = false);
    bool held(const Mark &m) const;

    QPointer<QTextDocument> m_document;
    QList<Mark> m_found; // up to Kept, in order of their starts
    QList<Mark> m_marks; // of them, those shown
    bool m_more = false;
    bool m_enabled = true;
    // A small change holds the problems of the tag around the caret.
    bool m_holding = false;
    int m_caret = 0;
    QTimer m_holdTimer;
    QTimer m_timer;
    quint64 m_generation = 0; // counts the changes; a late result is dropped
    bool m_running = false;
    int m_revision = 0; // the document's, when its text last changed
    double m_nsPerCharacter = 0; // the last reading's pace
    qsizetype m_keepUpTo = 0;
    std::shared_ptr<const Grammar::Reading> m_reading;
    quint64 m_readingGeneration = 0;
};
