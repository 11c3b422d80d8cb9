// Links the legacy windows to the windows of the shell and of PIN loading
// that they open.
#pragma once

namespace shell {

void linkLegacyWindows();

} // namespace shell
