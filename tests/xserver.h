#pragma once

#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestEnv {

// Starts a private Xvfb and points Qt at it through the real xcb platform
// plugin, for what the offscreen platform cannot show: keyboard focus, popups
// and their grabs. Call from initMain(), before the application object
// exists. Without an X server the test fails and says why.
inline void startXServer()
{
    int fds[2];
    if (::pipe(fds) != 0)
        qFatal("pipe: %s", std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlives the test
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp", static_cast<char *>(nullptr));
        _exit(127);
    }
    ::close(fds[1]);
    std::string display;
    pollfd p{ fds[0], POLLIN, 0 };
    char c = 0;
    while (::poll(&p, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        display += c;
    ::close(fds[0]);
    if (display.empty())
        qFatal("Xvfb did not start (is the xvfb package installed? scripts/vx installs it)");
    static pid_t server = pid;
    std::atexit([] {
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
    });
    qputenv("DISPLAY", QByteArray(":") + display.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace TestEnv
