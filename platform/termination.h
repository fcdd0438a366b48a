#pragma once

#include <functional>

// The ways a run is ended from outside: SIGTERM (a logout, `kill`), SIGHUP
// (the terminal or session went away), SIGINT (Ctrl+C in a terminal) and the
// session manager's end-of-session request. Each calls `request` on the
// user-interface thread, from the event loop, so the program ends the way
// its close box ends it and nothing is lost. Call once the application
// object exists. On Windows the console's Ctrl+C, its closing and the end of
// the session do the same; the process is held until the program is done.
namespace Termination {

void install(std::function<void()> request);

// The web engine, when it starts, puts every signal back to its default
// action: whoever starts it calls this afterwards. Does nothing before install(),
// nor on Windows.
void keepHandlers();

} // namespace Termination
