// The back-up of the application's database into a new folder "ZUD Back
// up" below a folder the operator names.
#pragma once

#include <QString>

namespace backup {

inline const QString kBackupFolder = QStringLiteral("ZUD Back up");

struct Outcome {
    enum class Kind {
        NoDestination, // empty, or not an absolute folder name
        FolderExists,  // the back-up folder is there already
        Failed,        // nothing is left behind; error says why
        Done,
    };
    Kind kind = Kind::NoDestination;
    QString folder; // the back-up folder
    QString error;
};

// Makes the folder kBackupFolder in destination (which must exist) and
// writes into it a consistent copy of the application's database, encrypted
// under the same password. A folder it made is removed again when the copy
// fails.
Outcome backupDatabase(const QString &destination);

} // namespace backup
