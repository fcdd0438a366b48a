#include "termination.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QSessionManager>

#include <windows.h>

namespace {

std::function<void()> *requested = nullptr;
// Set once the application object goes: everything the program saves at its
// end is saved by then.
HANDLE finished = nullptr;

void applicationGone()
{
    ::SetEvent(finished);
}

// Runs on a thread of the system's own.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: break;
    default: return FALSE;
    }
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
                app, [] { (*requested)(); }, Qt::QueuedConnection);
    // After the console closes or the session ends the system stops the
    // process as soon as this returns: the program is given its time to end,
    // up to the system's own bound.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        ::WaitForSingleObject(finished, 20000);
    return TRUE;
}

} // namespace

namespace Termination {

void install(std::function<void()> request)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || requested)
        return;
    requested = new std::function<void()>(request);
    finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    qAddPostRoutine(applicationGone);
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#ifndef QT_NO_SESSIONMANAGER
    // The session ends (the window's end-of-session message): the program
    // ends now, the way its close box ends it, while the session still waits.
    QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                     [request](QSessionManager &) { request(); });
#endif
}

void keepHandlers() { }

} // namespace Termination
