#include "longstep.h"

#include "catalogue.h"
#include "inputbox.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QScreen>
#include <QTextCursor>
#include <QThread>

#include <QTimer>
#include <algorithm>
#include <memory>

#include <algorithm>

namespace LongStep {

namespace {

int shownAfter = 500;

// The session's dialog, while one lives (on the interface thread only).
struct Shared
{
    QProgressDialog *dialog = nullptr;
    QElapsedTimer clock;
};
Shared *session = nullptr;

QProgressDialog *makeDialog(QWidget *parent, const QString &label, int count)
{
    auto dialog = new QProgressDialog(label, Catalogue::text("StepCancel"), 0, count, parent);
    dialog->setObjectName(QStringLiteral("LongStep"));
    if (parent) {
        const QString title = parent->window()->windowTitle();
        dialog->setWindowTitle(title);
        // Wide enough that the window manager shows the whole title, the page's name first.
        int width = titleWidth(title);
        if (const QScreen *screen = parent->screen())
            width = std::min(width, screen->availableGeometry().width() * 9 / 10);
        dialog->setMinimumWidth(std::max(width, dialog->sizeHint().width()));
    }
    dialog->setWindowModality(Qt::WindowModal);
    // Shown here, when the step has taken long enough, not by its own guess.
    dialog->setMinimumDuration(24 * 3600 * 1000);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    return dialog;
}

// Input waits while no dialog shows: a key must not go into a page half put in.
QEventLoop::ProcessEventsFlags flags(const QProgressDialog *dialog)
{
    return dialog->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}

// The session's dialog with the step's label and count, or one of the step's own.
QProgressDialog *dialogFor(QWidget *parent, const QString &label, int count)
{
    if (!session)
        return makeDialog(parent, label, count);
    session->dialog->setLabelText(label);
    session->dialog->setRange(0, count);
    session->dialog->setValue(0);
    return session->dialog;
}

// How long until the dialog shows: a session's counts from its start.
int untilShown()
{
    return session ? std::max<int>(0, shownAfter - int(session->clock.elapsed())) : shownAfter;
}

} // namespace

int shownAfterMs()
{
    return shownAfter;
}

void setShownAfterMs(int ms)
{
    shownAfter = ms;
}

Session::Session(QWidget *parent) : m_outer(session == nullptr)
{
    // A task started from within another's steps joins its session.
    if (!m_outer)
        return;
    session = new Shared{ makeDialog(parent, QString(), 0), {} };
    session->clock.start();
}

Session::~Session()
{
    if (!m_outer)
        return;
    delete session->dialog;
    delete session;
    session = nullptr;
}

bool Session::cancelled() const
{
    return session->dialog->wasCanceled();
}

bool inBackground(QWidget *parent, const QString &label, std::function<void()> work)
{
    QProgressDialog *dialog = dialogFor(parent, label, 0); // no count: the bar only moves
    const bool own = dialog != (session ? session->dialog : nullptr);
    if (dialog->wasCanceled())
        return false;
    QThread *thread = QThread::create(std::move(work));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    auto finished = std::make_shared<bool>(false);
    QObject::connect(thread, &QThread::finished, dialog, [finished] { *finished = true; });
    if (!dialog->isVisible())
        QTimer::singleShot(untilShown(), dialog, [dialog] { dialog->show(); });
    thread->start();
    while (!*finished && !dialog->wasCanceled())
        QCoreApplication::processEvents(flags(dialog) | QEventLoop::WaitForMoreEvents);
    if (own)
        delete dialog;
    return *finished;
}

bool run(QWidget *parent, const QString &label, qint64 size, std::function<void()> work)
{
    if (size > Big)
        return inBackground(parent, label, std::move(work));
    work();
    return true;
}

bool stoppable(QWidget *parent, const QString &label, qint64 size,
               const std::function<void(const std::atomic<bool> &stop)> &work)
{
    std::atomic<bool> stop = false;
    if (size <= Big) {
        work(stop);
        return true;
    }
    // The loop below outlives the thread, so work may hold on to what is here.
    QThread *thread = QThread::create([&work, &stop] { work(stop); });
    QProgressDialog *dialog = makeDialog(parent, label, 0);
    bool finished = false;
    QObject::connect(thread, &QThread::finished, dialog, [&finished] { finished = true; });
    QTimer::singleShot(shownAfter, dialog, [dialog] { dialog->show(); });
    thread->start();
    while (!finished) {
        if (dialog->wasCanceled())
            stop = true;
        QCoreApplication::processEvents(flags(dialog) | QEventLoop::WaitForMoreEvents);
    }
    thread->wait();
    delete thread;
    delete dialog;
    return !stop;
}

Pieces::Pieces(QWidget *parent, const QString &label, int count)
    : m_dialog(dialogFor(parent, label, count)), m_own(!session)
{
    m_clock.start();
}

Pieces::~Pieces()
{
    if (m_own)
        delete m_dialog;
}

bool Pieces::done(int piece)
{
    const qint64 elapsed = m_own ? m_clock.elapsed() : session->clock.elapsed();
    if (!m_dialog->isVisible() && elapsed >= shownAfter)
        m_dialog->show();
    m_dialog->setValue(piece);
    QCoreApplication::processEvents(flags(m_dialog));
    return !m_dialog->wasCanceled();
}

namespace {

// About a tenth of a second each on a loaded machine.
constexpr qsizetype TextPiece = 1024 * 1024;
constexpr int TextPieceSteps = 100;

// Where the piece from `at` ends: at a line's end, since a line cut across
// pieces would be laid out once for each.
qsizetype pieceEnd(const QString &text, qsizetype at)
{
    const qsizetype to = qMin(text.size(), at + TextPiece);
    if (to == text.size())
        return to;
    const qsizetype lineEnd = text.indexOf(u'\n', to);
    return lineEnd < 0 ? text.size() : lineEnd + 1;
}

} // namespace

bool insertText(QWidget *parent, const QString &label, QTextCursor &cursor, const QString &text)
{
    Pieces progress(parent, label, TextPieceSteps);
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype to = pieceEnd(text, at);
        // Each piece is laid out as it goes in, yet all are one step to undo.
        if (at == 0)
            cursor.beginEditBlock();
        else
            cursor.joinPreviousEditBlock();
        cursor.insertText(text.sliced(at, to - at));
        cursor.endEditBlock();
        at = to;
        if (!progress.done(int(at * TextPieceSteps / text.size())))
            return false;
    }
    return true;
}

} // namespace LongStep
