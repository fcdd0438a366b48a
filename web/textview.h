#pragma once

#include "webengine.h"

// A page area with no web engine, for a build that has none: the program's own
// documents shown as rich text. It runs no script and fetches nothing but
// pictures from the image store (and, loaded by address, one picture or page
// of the program's asking). A view that follows links hands the site's pages
// to the user's browser and says so in its place.
namespace WebEngine {

// Lives as long as the program.
Module *textModule();

// Makes module() give the text view rather than load the engine, from its
// first call on (as the build without an engine always does).
void useTextModule();

} // namespace WebEngine
