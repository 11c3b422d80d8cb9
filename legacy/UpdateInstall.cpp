#include "UpdateInstall.h"

#include "AppDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace updater {

namespace {

fsops::Result failure(const QString &description)
{
    return {false, description};
}

} // namespace

QString sourcePath()
{
    return app::appPath(kUpdateFile);
}

QString targetPath()
{
    return app::appPath(kProgramFile);
}

fsops::Result installUpdate(const QString &source, const QString &target)
{
    const QFileInfo from(source);
    if (!from.isFile())
        return failure(QStringLiteral("The update file '%1' was not found.").arg(source));
    if (!from.isReadable())
        return failure(QStringLiteral("The update file '%1' cannot be read.").arg(source));
    const QFileInfo to(target);
    if (!to.dir().exists())
        return failure(QStringLiteral("The folder '%1' does not exist.").arg(to.absolutePath()));
    if (to.exists() && !to.isFile())
        return failure(QStringLiteral("'%1' is not a program file.").arg(target));

    const QString temporary = target + QStringLiteral(".new");
    QFile::remove(temporary);
    QFile copy(source);
    if (!copy.copy(temporary)) {
        QFile::remove(temporary);
        return failure(QStringLiteral("The update could not be copied to '%1': %2").arg(temporary, copy.errorString()));
    }
    const QFile::Permissions permissions =
        to.exists() ? QFile::permissions(target)
                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                          | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    if (QFileInfo(temporary).size() != from.size() || !QFile::setPermissions(temporary, permissions)) {
        QFile::remove(temporary);
        return failure(QStringLiteral("The update could not be prepared in '%1'.").arg(temporary));
    }

    const QString backup = target + kBackupSuffix;
    const bool hadTarget = to.exists();
    if (hadTarget) {
        if (QFile::exists(backup) && !QFile::remove(backup)) {
            QFile::remove(temporary);
            return failure(QStringLiteral("The old back-up '%1' cannot be replaced.").arg(backup));
        }
        if (!QFile::rename(target, backup)) {
            QFile::remove(temporary);
            return failure(QStringLiteral("The program '%1' cannot be replaced.").arg(target));
        }
    }
    if (!QFile::rename(temporary, target)) {
        if (hadTarget)
            QFile::rename(backup, target);
        QFile::remove(temporary);
        return failure(QStringLiteral("The new program could not be put in place of '%1'.").arg(target));
    }
    return {};
}

} // namespace updater
