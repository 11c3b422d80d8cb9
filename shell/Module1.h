// Start-up of the program.
#pragma once

namespace shell {

// The start procedure: opens the shared connection, refuses a second
// instance, applies the skin and shows the start-up screen. Returns true
// when a window is up and the event loop should run.
bool Main();

// Shows the start-up screen; true when it is up.
bool showStartupScreen();

} // namespace shell
