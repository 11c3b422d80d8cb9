// The design fonts: loads the free look-alike fonts and maps the design
// font names onto installed ones, in one place.
#pragma once

namespace app {
void loadFonts();
}
