#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

class QProgressDialog;
class QTextCursor;
class QWidget;

// A step that may hold the window for seconds (a huge page broken or put in
// the editor) waits under a progress dialog with Cancel, shown once the step
// has taken half a second. Until then the window takes no input.
namespace LongStep {

// Runs work on a thread of its own while the window waits; false when the
// member cancels. A cancelled step runs on to its end unseen and its result
// is thrown away, so work must own everything it touches.
bool inBackground(QWidget *parent, const QString &label, std::function<void()> work);

// For a step that must not run on unseen once cancelled (a save): Cancel sets
// the flag work is given, which it heeds, and the window waits for work to end.
// Small steps run at once. False when the member cancelled; what work did then
// is for work to say.
bool stoppable(QWidget *parent, const QString &label, qint64 size,
               const std::function<void(const std::atomic<bool> &stop)> &work);

// Steps over this many bytes or characters take long enough for the dialog;
// smaller ones run at once, with no event handled in between.
constexpr qint64 Big = 4 * 1024 * 1024;

// inBackground for a big step, otherwise work at once (and true).
bool run(QWidget *parent, const QString &label, qint64 size, std::function<void()> work);

// A step done piece by piece on the interface thread.
class Pieces
{
public:
    Pieces(QWidget *parent, const QString &label, int count);
    ~Pieces();
    Pieces(const Pieces &) = delete;
    Pieces &operator=(const Pieces &) = delete;

    // Lets the window breathe after piece done; false once the member cancelled.
    bool done(int piece);

private:
    QProgressDialog *m_dialog;
    bool m_own;
    QElapsedTimer m_clock;
};

// Several steps of one task (a page read, then put in the editor) under one
// dialog for as long as the session lives: once shown it stays between the
// steps, and a Cancel at any moment ends every step after it.
class Session
{
public:
    explicit Session(QWidget *parent);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    bool cancelled() const;

private:
    bool m_outer;
};

// How long a step runs before its dialog shows (tests show it at once).
int shownAfterMs();
void setShownAfterMs(int ms);

// A text longer than this holds the window while it goes into an editor; it
// goes in by pieces.
constexpr qsizetype TextInPiecesOver = 2 * 1024 * 1024;

// Puts text in at cursor (over its selection) a piece at a time under the
// dialog, all of it one step to undo, the cursor after it. False when the
// member cancels, with what went in so far left for the caller to take back.
bool insertText(QWidget *parent, const QString &label, QTextCursor &cursor, const QString &text);

} // namespace LongStep
