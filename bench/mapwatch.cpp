/*
 * Detects when a top-level window with a given title is mapped by listening on the root window
 * over its own X connection. The constructor opens the connection and looks up the atoms for the
 * UTF-8 title. arm() must come before the watched program starts; waitForMap() then reads map
 * events and searches each mapped window and its descendants for the title.
 */
#include "mapwatch.h"

#include <QElapsedTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/select.h>

struct MapWatch::Display
{
    ::Display *x = nullptr;
    Atom netWmName = 0;
    Atom utf8 = 0;
};

MapWatch::MapWatch() : d(new Display)
{
    d->x = XOpenDisplay(nullptr);
    if (d->x) {
        d->netWmName = XInternAtom(d->x, "_NET_WM_NAME", False);
        d->utf8 = XInternAtom(d->x, "UTF8_STRING", False);
    }
}

MapWatch::~MapWatch()
{
    if (d->x)
        XCloseDisplay(d->x);
}

bool MapWatch::connected() const
{
    return d->x != nullptr;
}

void MapWatch::arm()
{
    // SubstructureNotify on the root reports maps of its direct children: the top-level windows,
    // or the frames a window manager puts them in.
    XSelectInput(d->x, DefaultRootWindow(d->x), SubstructureNotifyMask);
    XSync(d->x, True); // drop what came before
}

namespace {

QString title(::Display *x, Window w, Atom name, Atom type)
{
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    QString text;
    // Reads at most 1024 32-bit units, 4096 bytes, of the title; a longer title is cut.
    if (XGetWindowProperty(x, w, name, 0, 1024, False, type, &actual, &format, &items, &after,
                           &data)
                == Success
        && data) {
        text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(items));
        XFree(data);
    }
    return text;
}

// The window itself, or under a window manager the frame it was put in.
bool holdsTitle(::Display *x, Window w, Atom netWmName, Atom utf8, const QString &part, int depth)
{
    if (title(x, w, netWmName, utf8).contains(part)
        || title(x, w, XA_WM_NAME, AnyPropertyType).contains(part))
        return true;
    // Depth 2 from waitForMap covers the mapped window, its children and their children.
    if (depth == 0)
        return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, w, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = holdsTitle(x, children[i], netWmName, utf8, part, depth - 1);
    if (children)
        XFree(children);
    return found;
}

} // namespace

bool MapWatch::waitForMap(const QString &titlePart, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const int fd = ConnectionNumber(d->x);
    while (clock.elapsed() < timeoutMs) {
        while (XPending(d->x)) {
            XEvent e;
            XNextEvent(d->x, &e);
            if (e.type != MapNotify)
                continue;
            if (holdsTitle(d->x, e.xmap.window, d->netWmName, d->utf8, titlePart, 2))
                return true;
        }
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        // Waits at most 10 ms, so the timeout is checked even when no events come.
        timeval wait{ 0, 10000 };
        select(fd + 1, &read, nullptr, nullptr, &wait);
    }
    return false;
}
