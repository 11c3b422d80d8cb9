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

// Why a file is not a program that this computer runs, or an empty text
// when it is one: an executable of the running program's own kind (class,
// byte order and machine), whole as far as its headers and the parts they
// point to. Scripts and libraries are not programs here.
QString notAProgram(const QString &path);

// Replaces target by a copy of source. The source is checked first; the
// copy is written to a temporary file beside the target, refused unless it
// is a program (notAProgram()), and given the old program's permissions (a
// new target gets rwxr-xr-x). The update file is then used up (removed), so
// that it is never installed twice; the old program is kept as target +
// kBackupSuffix and the copy renamed into place. On any failure the target,
// its back-up and the update file are left as they were and the result says
// why.
fsops::Result installUpdate(const QString &source, const QString &target);

} // namespace updater
