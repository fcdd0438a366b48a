#pragma once

#include <QString>
#include <QStringList>

#include <thread>

// Reads the desktop's font configuration on a second thread while the
// application connects to the display, so the first window's text does not
// wait for it, and works out there which installed family draws each of
// `families`. Joined when it goes out of scope.
class FontSetup
{
public:
    explicit FontSetup(const QStringList &families = {});
    ~FontSetup();

    FontSetup(const FontSetup &) = delete;
    FontSetup &operator=(const FontSetup &) = delete;

    // The installed family the desktop draws `family` in: `family` itself where
    // it is installed, else the font configuration's stand-in. Asked for a
    // family that is not installed, the toolkit searches every font, once for
    // each script it draws; asked for the stand-in, it does not. Worked out
    // once for each family, by whichever thread asks first.
    static QString installedFamily(const QString &family);

    // Once the application object exists: a desktop font named by an alias
    // ("Sans Serif") is named by its installed family instead, before any
    // window lays out text in it.
    static void nameTheDesktopFont();

private:
    std::thread m_thread;
};
