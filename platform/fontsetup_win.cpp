#include "fontsetup.h"

// The system's own font database needs no reading ahead, names its desktop
// font by an installed family and draws a missing one by its own fallback:
// nothing is worked out here.
FontSetup::FontSetup(const QStringList &) { }

FontSetup::~FontSetup()
{
    if (m_thread.joinable())
        m_thread.join();
}

void FontSetup::nameTheDesktopFont() { }

QString FontSetup::installedFamily(const QString &family)
{
    return family;
}
