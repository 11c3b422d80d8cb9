// The hidden skin holder: loads the skin once and stays loaded.
#pragma once

#include <QString>

namespace shell::frmLd {

// Loads the skin file "Os7.cjstyles" with its variant "Normalblack.ini" from
// the application folder and applies it to every window.
bool load(QString *error);

} // namespace shell::frmLd
