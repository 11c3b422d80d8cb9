/*
 * Checks the platform services by the results they report. File copy, move and delete each report
 * success in an ok flag, and a refused copy or move leaves the target as it was. Folder copy and
 * the containment check are tested on nested and oddly written paths. The single-instance lock
 * belongs to the folder it is made for. A test helper must run every timer due within a wait,
 * coarse or precise. Each test works in its own temporary folder, and the one environment change
 * is put back.
 */
#include "FileOps.h"
#include "SingleInstance.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
using testing_support::readBytes;
using testing_support::writeBytes;
} // namespace

TEST(FileOps, CopyMoveAndDeleteKeepTheirRules)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    const QString b = dir.filePath(QStringLiteral("b.txt"));
    writeBytes(a, "A");
    writeBytes(b, "B");
    // Without the overwrite flag an existing target is refused and keeps its content. With the
    // flag, the target takes the source's bytes.
    EXPECT_FALSE(fsops::copyFile(a, b, false).ok);
    EXPECT_EQ(readBytes(b), QByteArray("B"));
    EXPECT_TRUE(fsops::copyFile(a, b, true).ok);
    EXPECT_EQ(readBytes(b), QByteArray("A"));

    writeBytes(b, "B");
    EXPECT_FALSE(fsops::moveFile(a, b).ok); // never replaces
    EXPECT_EQ(readBytes(b), QByteArray("B"));
    // A refused move also leaves the source where it was. Only the move to a free name removes it.
    EXPECT_TRUE(QFile::exists(a));
    const QString c = dir.filePath(QStringLiteral("c.txt"));
    EXPECT_TRUE(fsops::moveFile(a, c).ok);
    EXPECT_FALSE(QFile::exists(a));

    // Owner-read only gives deleteFile a read-only file to refuse. Write permission is given back
    // before the delete that must succeed.
    QFile::setPermissions(c, QFileDevice::ReadOwner);
    EXPECT_FALSE(fsops::deleteFile(c).ok); // refuses read-only files
    EXPECT_TRUE(QFile::exists(c));
    QFile::setPermissions(c, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(fsops::deleteFile(c).ok);
    // Deleting a file that is already gone counts as a failure, not as success.
    EXPECT_FALSE(fsops::deleteFile(c).ok);
}

TEST(FileOps, FolderCopyAndContainment)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    QDir().mkpath(src + QStringLiteral("/tools/sub"));
    writeBytes(src + QStringLiteral("/tools/sub/x.jpg"), "x");
    // The destination parent dst does not exist yet, so copyFolder has to create the whole chain
    // and copy the nested sub folder with its file.
    EXPECT_TRUE(fsops::copyFolder(src + QStringLiteral("/tools"), dir.filePath(QStringLiteral("dst/tools")), false).ok);
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("dst/tools/sub/x.jpg"))), QByteArray("x"));
    // A ".." segment is resolved before comparing, and a path counts as inside itself.
    EXPECT_TRUE(fsops::isSameOrInside(src + QStringLiteral("/tools/../tools/sub"), src));
    EXPECT_TRUE(fsops::isSameOrInside(src, src + QStringLiteral("/")));
    // A sibling whose name only starts with the parent's name is not inside it, so a plain text
    // prefix is not enough.
    EXPECT_FALSE(fsops::isSameOrInside(dir.filePath(QStringLiteral("srcother")), src));
    EXPECT_TRUE(fsops::deleteFolder(src).ok);
    EXPECT_FALSE(QDir(src).exists());
}

TEST(SingleInstance, SecondHolderIsRefused)
{
    QTemporaryDir dir;
    app::SingleInstance first(dir.path());
    EXPECT_FALSE(first.anotherIsRunning());
    EXPECT_TRUE(first.error().isEmpty());
    // The lock file lives in the folder passed in, under a fixed name.
    EXPECT_EQ(first.lockPath(), dir.filePath(QStringLiteral("ZavIvi.kemb.lock")));
    {
        // Another temporary folder changes nothing: the lock is the folder's.
        const QByteArray saved = qgetenv("TMPDIR");
        QTemporaryDir otherTemp;
        qputenv("TMPDIR", otherTemp.path().toLocal8Bit());
        app::SingleInstance second(dir.path());
        // The first holder is still alive here, so the second sees its lock, and asking twice does
        // not change the answer.
        EXPECT_TRUE(second.anotherIsRunning());
        EXPECT_TRUE(second.anotherIsRunning()); // asked again, the same answer
        // Restores the saved TMPDIR so later tests run with the environment they started with.
        qputenv("TMPDIR", saved);
    }
    QDir().mkpath(dir.filePath(QStringLiteral("other")));
    // A different folder has its own lock, so it is free even while the first lock is held.
    app::SingleInstance other(dir.path() + QStringLiteral("/other"));
    EXPECT_FALSE(other.anotherIsRunning());

    // A folder in which no lock file can be made: no lock, and the reason.
    app::SingleInstance nowhere(dir.path() + QStringLiteral("/missing"));
    EXPECT_FALSE(nowhere.anotherIsRunning());
    // The error names the lock file it could not make, and a failing check prints the whole text.
    EXPECT_TRUE(nowhere.error().contains(QStringLiteral("ZavIvi.kemb.lock"))) << nowhere.error().toStdString();
}

// The tests' wait for "nothing more happens": every timer due within the
// interval, of either kind, has fired when it returns, and one due later
// has not.
TEST(TestSupportWait, TimersDueWithinTheIntervalHaveFired)
{
    // Zero covers timers that are due at once. The larger values check that coarse timers still
    // count as due within the wait.
    for (int interval : {0, 1, 20, 150}) {
        int coarse = 0;
        int precise = 0;
        int later = 0;
        QTimer a;
        a.setSingleShot(true);
        QObject::connect(&a, &QTimer::timeout, [&] { ++coarse; });
        a.start(interval);
        QTimer b;
        b.setSingleShot(true);
        b.setTimerType(Qt::PreciseTimer);
        QObject::connect(&b, &QTimer::timeout, [&] { ++precise; });
        b.start(interval);
        QTimer c;
        c.setSingleShot(true);
        QObject::connect(&c, &QTimer::timeout, [&] { ++later; });
        // Due five seconds after the others, far beyond any wait here, so it must still be pending
        // when the helper returns.
        c.start(interval + 5000);
        // ASSERT ends the loop on a failed wait, because the counts read after it would mean
        // nothing.
        ASSERT_TRUE(testing_support::runTimersDueWithin(interval)) << interval;
        EXPECT_EQ(coarse, 1) << interval;
        EXPECT_EQ(precise, 1) << interval;
        EXPECT_EQ(later, 0) << interval;
    }
}
