#pragma once

class TSplashF;
class VXApplication;

namespace Startup {

// Creates the main window and every dialog in their fixed order, moving the
// splash screen's progress bar as it goes.
void createForms(TSplashF *splash);

// Destroys the forms, the last created first; the main window writes its settings.
void destroyForms();

// The whole run: splash screen, forms, message loop, orderly end.
int run(VXApplication &app);

} // namespace Startup
