#pragma once

#include <QString>

#include <memory>

// Waits on the X server for a top-level window whose title holds a given text
// to be mapped. Kept apart from Qt headers: Xlib's macros clash with them.
class MapWatch
{
public:
    MapWatch();
    ~MapWatch();

    bool connected() const;
    // Starts listening; call before the program that maps the window starts.
    void arm();
    // True once such a window is mapped, false after `timeoutMs`; an empty
    // part takes the first window mapped (a titled one in it, if any).
    bool waitForMap(const QString &titlePart, int timeoutMs);
    // The X window that holds the title, after waitForMap() found it.
    unsigned long window() const;

private:
    struct Display;
    std::unique_ptr<Display> d;
};
