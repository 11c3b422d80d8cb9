// Installing a new program file from the update file in the program's
// folder.
#pragma once

#include "FileOps.h"

#include <QString>

namespace updater {

inline const QString kUpdateFile = QStringLiteral("PelnoPinUpdate.pelno");
inline const QString kProgramFile = QStringLiteral("PelnoCardmill");
// The old program is kept beside the new one under its name and this suffix.
inline const QString kBackupSuffix = QStringLiteral(".bak");

// The update file and the installed program, both in the program's folder.
QString sourcePath();
QString targetPath();

// Replaces target by a copy of source. The source is checked first; the
// copy is written to a temporary file beside the target and given the old
// program's permissions (a new target gets rwxr-xr-x); the old program is
// kept as target + kBackupSuffix and the copy renamed into place. On any
// failure the target is left as it was and the result says why.
fsops::Result installUpdate(const QString &source, const QString &target);

} // namespace updater
