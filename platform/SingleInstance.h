// The test for another running instance of the program.
#pragma once

#include <QString>

namespace app {

// The lock file beside the database in the application folder.
inline const QString kInstanceLockFile = QStringLiteral("ZavIvi.kemb.lock");

// Holds a lock on a file in the application folder while the program runs.
// The system releases the lock when the process ends in any way, a crash
// included, so a dead instance never blocks the next start; and every copy
// of the program started from the folder meets the same lock, whatever its
// environment (its temporary folder, for one).
class SingleInstance {
public:
    explicit SingleInstance(const QString &appFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when another live process, or another SingleInstance of this
    // one, already holds the lock. False when this object holds it, and also
    // when the lock file cannot be opened at all (see error()).
    bool anotherIsRunning();
    // Why the lock file could not be opened; empty when it could.
    QString error() const { return m_error; }
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
    bool m_tried = false;
    bool m_held = false;
};

} // namespace app
