#pragma once

#include <memory>

// Types keys into a window through XTest and times each one until the window's
// pixels change, as XDamage reports it. Kept apart from Qt headers: Xlib's
// macros clash with them.
class KeyProbe
{
public:
    KeyProbe();
    ~KeyProbe();

    // False without a display or without the XTest and DAMAGE extensions.
    bool usable() const;
    // Raises and focuses the window and watches its pixels; false when the
    // focus did not arrive within `timeoutMs`.
    bool attach(unsigned long window, int timeoutMs);
    // Returns once the window has not changed for `quietMs`; false after `timeoutMs`.
    bool settle(int quietMs, int timeoutMs);
    // Presses and releases the key of an ASCII letter, digit or blank; the
    // time in ms from sending the press to the first change of the window's
    // pixels, or a negative number when none came within `timeoutMs`.
    double type(char character, int timeoutMs);

private:
    struct Display;
    std::unique_ptr<Display> d;
};
