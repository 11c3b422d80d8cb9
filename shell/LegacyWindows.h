// Links the windows that open windows of other parts of the program: the
// legacy windows to those of the shell and of PIN loading, and the print
// window's offer to import to the loading window.
#pragma once

namespace shell {

void linkLegacyWindows();

} // namespace shell
