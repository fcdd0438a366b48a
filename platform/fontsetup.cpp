#include "fontsetup.h"

#include <fontconfig/fontconfig.h>

// The font library is thread-safe: when the toolkit asks before this thread is
// done, one of the two loads is thrown away and nothing else changes.
FontSetup::FontSetup() : m_thread([] { FcInit(); }) { }

FontSetup::~FontSetup()
{
    m_thread.join();
}
