/*
 * Copies the application's database into a new folder below a folder the operator names. It checks
 * the destination before making anything and removes the new folder again if the copy fails. The
 * copy is read through a connection opened just for it.
 */
#include "DatabaseBackup.h"

#include "AppDb.h"

#include <QDir>
#include <QFileInfo>

namespace backup {

Outcome backupDatabase(const QString &destination)
{
    Outcome outcome;
    // The path box's own prompt and any relative text name no folder.
    if (destination.isEmpty() || !QDir::isAbsolutePath(destination))
        return outcome;
    outcome.folder = QDir(destination).filePath(kBackupFolder);
    if (QFileInfo::exists(outcome.folder)) {
        outcome.kind = Outcome::Kind::FolderExists;
        return outcome;
    }
    // From here on, every early return reports Failed.
    outcome.kind = Outcome::Kind::Failed;
    if (!QFileInfo(destination).isDir()) {
        outcome.error = QStringLiteral("The folder '%1' does not exist.").arg(destination);
        return outcome;
    }
    // mkdir makes one level only, so the destination had to be checked first; for "D:/Backups" it
    // makes "D:/Backups/ZUD Back up".
    if (!QDir().mkdir(outcome.folder)) {
        outcome.error = QStringLiteral("The folder '%1' could not be made.").arg(outcome.folder);
        return outcome;
    }
    try {
        db::Connection source;
        source.open(app::databasePath(), app::databasePassword());
        source.backupTo(QDir(outcome.folder).filePath(app::kDatabaseFile), app::databasePassword());
    } catch (const db::DbError &error) {
        QDir(outcome.folder).removeRecursively();
        outcome.error = error.description();
        return outcome;
    }
    outcome.kind = Outcome::Kind::Done;
    return outcome;
}

} // namespace backup
