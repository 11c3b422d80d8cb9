#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>

namespace app {

SingleInstance::SingleInstance(const QString &name)
{
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    m_lock = std::make_unique<QLockFile>(QDir::tempPath() + QStringLiteral("/pelno-cardmill-")
                                         + QString::fromLatin1(hash) + QStringLiteral(".lock"));
    // A lock left by a crashed process is taken over (QLockFile checks its pid).
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_held)
        m_lock->unlock();
}

bool SingleInstance::anotherIsRunning()
{
    if (!m_tried) {
        m_tried = true;
        m_held = m_lock->tryLock(0);
    }
    return !m_held;
}

} // namespace app
