#pragma once

#include <thread>

// Reads the desktop's font configuration on a second thread while the
// application connects to the display, so the first window's text does not
// wait for it. Joined when it goes out of scope.
class FontSetup
{
public:
    FontSetup();
    ~FontSetup();

    FontSetup(const FontSetup &) = delete;
    FontSetup &operator=(const FontSetup &) = delete;

private:
    std::thread m_thread;
};
