#pragma once

#include <QString>

class VXApplication;

namespace Startup {

// The whole run: splash screen, forms, message loop, orderly end. A page file
// given on the command line opens once the main window is shown.
int run(VXApplication &app, const QString &file = QString());

} // namespace Startup
