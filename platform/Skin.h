// The program's skin: a Qt style sheet kept in the application folder.
#pragma once

#include <QString>

namespace app {

// Loads the skin file and the named variant and applies it to every window.
// Returns false with a description when the file is missing or unreadable.
bool applySkin(const QString &skinFile, const QString &variant, QString *error);

} // namespace app
