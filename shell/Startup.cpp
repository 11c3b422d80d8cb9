// Shows the start-up screen once start-up has passed its checks.
#include "Module1.h"

namespace shell {

bool showStartupScreen()
{
    // The start-up screen is not built yet: start-up ends after the skin.
    return false;
}

} // namespace shell
