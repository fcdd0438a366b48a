#include "longstep.h"

#include "catalogue.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

namespace LongStep {

namespace {

int shownAfter = 500;

QProgressDialog *makeDialog(QWidget *parent, const QString &label, int count)
{
    auto dialog = new QProgressDialog(label, Catalogue::text("StepCancel"), 0, count, parent);
    dialog->setObjectName(QStringLiteral("LongStep"));
    if (parent)
        dialog->setWindowTitle(parent->window()->windowTitle());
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

} // namespace

int shownAfterMs()
{
    return shownAfter;
}

void setShownAfterMs(int ms)
{
    shownAfter = ms;
}

bool inBackground(QWidget *parent, const QString &label, std::function<void()> work)
{
    QThread *thread = QThread::create(std::move(work));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QProgressDialog *dialog = makeDialog(parent, label, 0); // no count: the bar only moves
    bool finished = false;
    QObject::connect(thread, &QThread::finished, dialog, [&finished] { finished = true; });
    QTimer::singleShot(shownAfter, dialog, [dialog] { dialog->show(); });
    thread->start();
    while (!finished && !dialog->wasCanceled())
        QCoreApplication::processEvents(flags(dialog) | QEventLoop::WaitForMoreEvents);
    delete dialog;
    return finished;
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
    : m_dialog(makeDialog(parent, label, count))
{
    m_clock.start();
}

Pieces::~Pieces()
{
    delete m_dialog;
}

bool Pieces::done(int piece)
{
    if (!m_dialog->isVisible() && m_clock.elapsed() >= shownAfter)
        m_dialog->show();
    m_dialog->setValue(piece);
    QCoreApplication::processEvents(flags(m_dialog));
    return !m_dialog->wasCanceled();
}

} // namespace LongStep
