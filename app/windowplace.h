#pragma once

#include "settings.h"

class QWidget;

// The main window's place and size in the settings, against the screens there are now.
namespace WindowPlace {

// The settings file's values, the place fitted to the screens the window may show on.
Settings::Values readFitted(const QWidget *window);

// Moves and resizes the window as the values say; a first start leaves the
// place to the window manager.
void apply(QWidget *window, const Settings::Values &values);

// The window's place and size, as the values keep them.
void keep(const QWidget *window, Settings::Values &values);

} // namespace WindowPlace
