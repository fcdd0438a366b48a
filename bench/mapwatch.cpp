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
    Window found = 0;
};

namespace {

// A window may go between its map and the look at its title (a splash
// screen, a tool tip): Xlib's default handler would end the whole run.
int ignoreError(::Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

MapWatch::MapWatch() : d(new Display)
{
    XSetErrorHandler(ignoreError);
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
    if (XGetWindowProperty(x, w, name, 0, 1024, False, type, &actual, &format, &items, &after,
                           &data)
                == Success
        && data) {
        text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(items));
        XFree(data);
    }
    return text;
}

// The window itself, or under a window manager the frame it was put in: the
// window that holds the title (an empty part: any title), or 0.
Window holdsTitle(::Display *x, Window w, Atom netWmName, Atom utf8, const QString &part, int depth)
{
    for (const QString &t :
         { title(x, w, netWmName, utf8), title(x, w, XA_WM_NAME, AnyPropertyType) })
        if (part.isEmpty() ? !t.isEmpty() : t.contains(part))
            return w;
    if (depth == 0)
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, w, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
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
            d->found = holdsTitle(d->x, e.xmap.window, d->netWmName, d->utf8, titlePart, 2);
            // A window may take its title only once mapped: without a title
            // to look for, the first window mapped, or the client in its frame.
            if (!d->found && titlePart.isEmpty())
                d->found = e.xmap.window;
            if (d->found)
                return true;
        }
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        timeval wait{ 0, 10000 };
        select(fd + 1, &read, nullptr, nullptr, &wait);
    }
    return false;
}

unsigned long MapWatch::window() const
{
    return d->found;
}
