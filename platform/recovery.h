#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <optional>

// Keeps a copy of a page whose text differs from what was last opened or
// saved, so no text is lost to a replaced page, an exit or a crash. The copy
// is written atomically a few seconds after the changes stop, at least every
// few seconds while they go on, and at once
// before the page is replaced or the program ends; it goes once the text is
// saved. Copies of replaced pages stay, the newest few, within a size bound.
// Copies are UTF-8 with a byte order mark and CR LF line ends, so they open as
// pages with every character kept. The copy that follows typing is written on
// a thread of its own from a snapshot of the text: a key never waits for the disk.
class RecoveryCopies : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int delayMs = 3000; // after the last change
        int maxWaitMs = 10000; // after the first change not yet in a copy, however the typing goes
        int copies = 10; // kept in the folder, the newest first
        qint64 bytes = 128 * 1024 * 1024; // all copies together
        qint64 reserve = 16 * 1024 * 1024; // free space a copy never takes
    };

    RecoveryCopies(const QString &folder, std::function<QString()> currentText,
                   QObject *parent = nullptr);
    ~RecoveryCopies() override; // waits for the copy being written

    void setLimits(const Limits &limits);
    QString folder() const { return m_folder; }

    // The text changed; a copy follows once the changes stop, or once they
    // have gone on for the longest wait.
    void changed();
    // Writes the copy now if the text differs from the one last opened or
    // saved, after any copy still being written.
    void flush();
    // The program ends: flush, and the copy says it was left at the end.
    void end();
    // The page now holds a text opened from `name`, or a new page: a later
    // change starts a new copy, and the copy of the text it replaced stays,
    // saying it was left for another page.
    void begin(const QString &text, const QString &name);
    // The text is in a file now: its copy goes.
    void saved(const QString &text, const QString &name);
    // The page goes by another name (an untitled page in another language):
    // copies begun from now on carry it.
    void rename(const QString &name) { m_name = name; }

    QString currentCopy() const { return m_copy; } // empty while there is none, or being written
    bool isPending() const { return m_timer.isActive() || m_maxWait.isActive(); }

    // Beside each copy a hidden note says whose text it is: the page's full
    // name (the copy's own name may be cut short to fit), and how the copy
    // came to stay. Copies from before the notes get their page from their name.
    enum class State {
        Open, // the page was still open: the program stopped unexpectedly
        Ended, // the program ended with the text unsaved
        Left, // the member went on to another page without saving it
    };
    struct Note
    {
        QString page;
        State state = State::Open;
    };
    static QString notePath(const QString &copy);
    static Note note(const QString &copy);
    // Removes a copy and its note.
    static void remove(const QString &copy);

    // Tests stand for a slow disk here: called on the writing thread before each copy.
    void setBeforeWrite(std::function<void()> hook) { m_beforeWrite = std::move(hook); }

signals:
    // A copy could not be written; sent once until a copy succeeds again.
    void failed(const QString &message);

private:
    // A failure's message, or nothing; safe on any thread.
    static std::optional<QString> writeCopy(const QString &text, const QString &path,
                                            const QString &page, const QString &folder,
                                            const Limits &limits);
    static bool writeNote(const QString &copy, const Note &note);
    void markCurrent(State state);
    static void prune(const QString &folder, const QString &own, const Limits &limits);
    void writeLater();
    void stopTimers();
    void write(const QString &text);
    void written(const QString &path, const std::optional<QString> &failure);
    void removeCurrent();
    QString newCopyPath() const;
    void fail(const QString &message);

    QString m_folder;
    std::function<QString()> m_currentText;
    Limits m_limits;
    QTimer m_timer; // restarted by each change
    QTimer m_maxWait; // not restarted: steady typing still gets its copies
    QString m_baseline;
    QString m_name;
    QString m_copy; // written
    QString m_target; // where the copies of this text go
    bool m_failing = false;
    std::function<void()> m_beforeWrite;
    QThreadPool m_writer; // one thread: the copies are written in order
};
