// The shell's windows use the shared default-instance helper.
#pragma once

#include "WindowInstance.h"

namespace shell {
using win::DefaultInstance;
} // namespace shell
