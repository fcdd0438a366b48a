#include "longstep.h"

#include "catalogue.h"
#include "inputbox.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace LongStep {

namespace {

int shownAfter = 500;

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
