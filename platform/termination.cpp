#include "termination.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the signal handler, [1] read by the event loop.
int pipeEnds[2] = { -1, -1 };

// Only async-signal-safe calls: one byte down the socket, errno kept as it was.
void onSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
    errno = saved;
}

void setHandlers()
{
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : { SIGTERM, SIGHUP, SIGINT })
        ::sigaction(signal, &action, nullptr);
}

} // namespace

namespace Termination {

void install(std::function<void()> request)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || pipeEnds[0] >= 0)
        return;
    // Non-blocking both ways: a handler never waits on a full socket, and
    // the loop never waits on an empty one.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0)
        return;
    auto *notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [request] {
        char bytes[64];
        while (::read(pipeEnds[1], bytes, sizeof bytes) > 0) { }
        request();
    });
    setHandlers();
#ifndef QT_NO_SESSIONMANAGER
    // The session ends: the program ends now, the way its close box ends it,
    // while the session still waits for it.
    QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                     [request](QSessionManager &) { request(); });
#endif
}

void keepHandlers()
{
    if (pipeEnds[0] >= 0)
        setHandlers();
}

} // namespace Termination
