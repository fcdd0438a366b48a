#pragma once

#include <QString>

class TSplashF;
class VXApplication;

namespace Startup {

// Creates the main window and every dialog in their fixed order, moving the
// splash screen's progress bar as it goes.
void createForms(TSplashF *splash);

// Destroys the forms, the last created first; the main window writes its settings.
void destroyForms();

// The whole run: splash screen, forms, message loop, orderly end. A page file
// given on the command line opens once the main window is shown.
int run(VXApplication &app, const QString &file = QString());

} // namespace Startup
