#pragma once

#include "icons.h"

#include <vector>

namespace WindowIcons {

// The main window's pictures: its menus, toolbars and tab pages.
const std::vector<Icons::Entry> &table();

} // namespace WindowIcons
