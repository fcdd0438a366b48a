/*
 * Drives an X window with synthetic key presses and times how soon its pixels change. A single
 * Xlib connection, held in the private Display, carries everything: the constructor opens it and
 * checks for XTest and DAMAGE, attach() creates a damage object on the window and focuses it, and
 * settle() and type() wait for damage reports through waitForDamage(). Calls go usable(), then
 * attach(), then any number of settle() and type(), which use the damage object attach() made.
 */
#include "keyprobe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <sys/select.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

struct KeyProbe::Display
{
    ::Display *x = nullptr;
    bool extensions = false;
    // Event code base of the DAMAGE extension; a damage report arrives as this plus XDamageNotify.
    int damageEvent = 0;
    Window window = 0;
    Damage damage = 0;

    // Waits for the next damage report until `deadline`; false when none came.
    bool waitForDamage(Clock::time_point deadline)
    {
        // Events other than damage reports are read and dropped. Between reads the loop sleeps in
        // select() on the connection's socket until data comes or the deadline passes.
        const int fd = ConnectionNumber(x);
        for (;;) {
            while (XPending(x)) {
                XEvent e;
                XNextEvent(x, &e);
                if (e.type == damageEvent + XDamageNotify) {
                    // Empties the region so that the next drawing reports again.
                    XDamageSubtract(x, damage, None, None);
                    return true;
                }
            }
            const auto left =
                    std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            fd_set read;
            FD_ZERO(&read);
            FD_SET(fd, &read);
            // Splits the remaining microseconds: 1,500,000 gives 1 s and 500,000 us.
            timeval wait{ long(left.count() / 1000000), long(left.count() % 1000000) };
            select(fd + 1, &read, nullptr, nullptr, &wait);
        }
    }
};

KeyProbe::KeyProbe() : d(new Display)
{
    d->x = XOpenDisplay(nullptr);
    if (!d->x)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    d->extensions = XTestQueryExtension(d->x, &event, &error, &major, &minor)
            && XDamageQueryExtension(d->x, &d->damageEvent, &error);
}

KeyProbe::~KeyProbe()
{
    // The damage object goes with its window or with the connection, whichever first.
    if (d->x)
        XCloseDisplay(d->x);
}

bool KeyProbe::usable() const
{
    return d->x && d->extensions;
}

bool KeyProbe::attach(unsigned long window, int timeoutMs)
{
    d->window = window;
    // XDamageReportNonEmpty reports once when the region goes from empty to non-empty, so each
    // wait empties the region again.
    d->damage = XDamageCreate(d->x, window, XDamageReportNonEmpty);

    // A window manager is asked to activate it; without one, the focus is set directly.
    XEvent active{};
    active.xclient.type = ClientMessage;
    active.xclient.window = window;
    active.xclient.message_type = XInternAtom(d->x, "_NET_ACTIVE_WINDOW", False);
    active.xclient.format = 32;
    active.xclient.data.l[0] = 2; // from a pager: not refused as focus stealing
    active.xclient.data.l[1] = CurrentTime;
    XSendEvent(d->x, DefaultRootWindow(d->x), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &active);
    XRaiseWindow(d->x, window);
    XSetInputFocus(d->x, window, RevertToParent, CurrentTime);
    // Waits until the server has handled the requests, so polling starts after them.
    XSync(d->x, False);

    const auto start = Clock::now();
    while (msSince(start) < timeoutMs) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(d->x, &focus, &revert);
        if (focus == window)
            return true;
        // Polls the focus every 10 ms; select() with no descriptors serves as a sleep.
        timeval wait{ 0, 10000 };
        select(0, nullptr, nullptr, nullptr, &wait);
    }
    return false;
}

bool KeyProbe::settle(int quietMs, int timeoutMs)
{
    XDamageSubtract(d->x, d->damage, None, None);
    XSync(d->x, False);
    const auto start = Clock::now();
    while (msSince(start) < timeoutMs) {
        // Any damage within quietMs starts a fresh quiet period, and one full quietMs without a
        // report ends the wait. With 200 and 2000, drawing every 100 ms keeps it going until the
        // 2000 ms run out.
        if (!d->waitForDamage(Clock::now() + std::chrono::milliseconds(quietMs)))
            return true;
    }
    return false;
}

double KeyProbe::type(char character, int timeoutMs)
{
    // Latin-1 keysyms equal their character codes, so a letter or digit converts directly; only
    // the blank needs its named keysym.
    const KeySym sym = character == ' ' ? XK_space : KeySym(static_cast<unsigned char>(character));
    const KeyCode code = XKeysymToKeycode(d->x, sym);
    if (!code)
        return -1;
    // A change that came before the key is not the key's.
    XDamageSubtract(d->x, d->damage, None, None);
    XSync(d->x, False);
    for (XEvent e; XPending(d->x);)
        XNextEvent(d->x, &e);
    const auto start = Clock::now();
    XTestFakeKeyEvent(d->x, code, True, CurrentTime);
    XFlush(d->x);
    const bool changed = d->waitForDamage(start + std::chrono::milliseconds(timeoutMs));
    const double ms = msSince(start);
    // The release is sent after the time is taken, so it never counts toward it.
    XTestFakeKeyEvent(d->x, code, False, CurrentTime);
    XFlush(d->x);
    return changed ? ms : -1;
}
