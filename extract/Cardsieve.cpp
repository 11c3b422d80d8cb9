#include "Cardsieve.h"

#include "AppDb.h"
#include "ExtractRules.h"
#include "FrmPins.h"
#include "Services.h"
#include "Skin.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>

namespace extract {

namespace {
std::unique_ptr<WorkFileLock> g_lock;
}

WorkFileLock::WorkFileLock(const QString &folder)
    : m_lock(std::make_unique<QLockFile>(QDir(folder).filePath(kWorkFile + QStringLiteral(".lock"))))
{
    // A lock left by a copy that ended without letting it go is taken over:
    // QLockFile finds that its process is gone.
    m_lock->setStaleLockTime(0);
}

WorkFileLock::~WorkFileLock()
{
    if (m_lock->isLocked())
        m_lock->unlock();
}

bool WorkFileLock::tryLock()
{
    if (m_lock->isLocked())
        return true;
    if (m_lock->tryLock(0)) {
        m_error.clear();
        return true;
    }
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        m_error = QStringLiteral("Pelno Cardsieve is already running");
        break;
    default:
        m_error = QStringLiteral("The lock file \"%1\" cannot be made: the extraction needs to write in the "
                                 "application folder \"%2\".")
                      .arg(kWorkFile + QStringLiteral(".lock"), QDir::toNativeSeparators(app::appFolder()));
        break;
    }
    return false;
}

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Pelno Cardmill"));
}

bool startExtractor()
{
    // As a shortcut starts the program in its own folder: the current
    // folder, where converted bulk files are archived, is the application
    // folder.
    QDir::setCurrent(app::appFolder());
    g_lock = std::make_unique<WorkFileLock>(app::appFolder());
    if (!g_lock->tryLock()) {
        svc::MsgBox(g_lock->error(), svc::Icon::Critical, svc::Buttons::Ok, QStringLiteral("Pelno Software"));
        g_lock.reset();
        return false;
    }
    // The window needs nothing of the skin: without it, it keeps the plain look.
    QString skinError;
    app::applySkin(app::appPath(QStringLiteral("Os7.cjstyles")), QStringLiteral("Normalblack.ini"), &skinError);

    FrmPins &window = FrmPins::instance();
    QObject::connect(&window, &QDialog::finished, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    return true;
}

void stopExtractor()
{
    g_lock.reset();
}

} // namespace extract
