/*
 * Keeps one OtherWindows for the whole run, made on first use.
 */
#include "LegacyLinks.h"

namespace legacy {

OtherWindows &otherWindows()
{
    static OtherWindows links;
    return links;
}

} // namespace legacy
