#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

SingleInstance::SingleInstance(const QString &appFolder)
    : m_path(appFolder + QLatin1Char('/') + kInstanceLockFile)
{
}

SingleInstance::~SingleInstance()
{
    // Closing the file releases the lock; the file itself stays, so that the
    // next start locks the same file.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SingleInstance::anotherIsRunning()
{
    if (m_tried)
        return !m_held && m_error.isEmpty();
    m_tried = true;
    // Not inherited by programs this one starts: they would hold the lock on.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        const QString folder = QFileInfo(m_path).absolutePath();
        // A folder that cannot be written holds no lock file and could not
        // keep the database's log either: that is what the operator must mend.
        if (!QFileInfo(folder).isWritable() && !QFileInfo::exists(m_path))
            m_error = QStringLiteral("The folder '%1' does not allow the database to be written: the lock file \"%2\" "
                                     "cannot be made (%3).")
                          .arg(QDir::toNativeSeparators(folder), kInstanceLockFile, reason);
        else
            m_error = QStringLiteral("The lock file \"%1\" cannot be opened: %2")
                          .arg(QDir::toNativeSeparators(m_path), reason);
        return false;
    }
    // flock() locks belong to the open file: a second open of the same file,
    // in this process or another, is refused while this one holds it.
    int rc;
    do {
        rc = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    m_held = rc == 0;
    return !m_held;
}

} // namespace app
