// The self-updater: the run of its bar, the installation of the update file
// as the new program, and a failure reported once.
#include "TestSupport.h"
#include "UpdateInstall.h"
#include "Updater.h"
#include "gxbutton.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

constexpr QFile::Permissions kProgramBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                            | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup;

class UpdaterWindow : public ::testing::Test {
protected:
    UpdaterWindow()
    {
        window = &Updater::instance();
        window->show();
    }
    ~UpdaterWindow() override { Updater::destroyInstance(); }
    void writeProgram(const QByteArray &bytes)
    {
        testing_support::writeBytes(updater::targetPath(), bytes);
        QFile::setPermissions(updater::targetPath(), kProgramBits);
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            window->Timer1_Timer();
    }
    QProgressBar *bar() { return window->findChild<QProgressBar *>(S("P")); }
    gxbutton *process() { return window->findChild<gxbutton *>(S("gxbutton4")); }
    QTimer *timer() { return window->findChild<QTimer *>(S("Timer1")); }

    testing_support::FakeServices services;
    testing_support::TempAppFolder folder{false};
    Updater *window = nullptr;
};

TEST_F(UpdaterWindow, HundredthTickInstallsTheUpdate)
{
    writeProgram("old program");
    testing_support::writeBytes(updater::sourcePath(), "new program");
    EXPECT_EQ(window->windowTitle(), S("Software Updater"));
    EXPECT_FALSE(timer()->isActive());
    QTest::mouseClick(process(), Qt::LeftButton);
    EXPECT_TRUE(timer()->isActive());
    EXPECT_FALSE(process()->Enabled());
    ticks(99);
    EXPECT_EQ(bar()->value(), 99);
    EXPECT_EQ(testing_support::readBytes(updater::targetPath()), QByteArray("old program"));
    ticks(1);
    EXPECT_EQ(testing_support::readBytes(updater::targetPath()), QByteArray("new program"));
    EXPECT_EQ(testing_support::readBytes(updater::targetPath() + S(".bak")), QByteArray("old program"));
    EXPECT_EQ(QFile::permissions(updater::targetPath()), kProgramBits);
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().text, S("Update Successful"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    EXPECT_EQ(services.messages.last().title, S("Pelno"));
    EXPECT_FALSE(timer()->isActive());
    EXPECT_TRUE(process()->Enabled());
    EXPECT_EQ(bar()->value(), 0);

    // A second run goes through the whole cycle again.
    testing_support::writeBytes(updater::sourcePath(), "newer program");
    window->Process();
    ticks(100);
    EXPECT_EQ(testing_support::readBytes(updater::targetPath()), QByteArray("newer program"));
    EXPECT_EQ(testing_support::readBytes(updater::targetPath() + S(".bak")), QByteArray("new program"));
}

TEST_F(UpdaterWindow, FailedRunStopsRestoresAndReportsOnce)
{
    writeProgram("old program");
    window->Process();
    ticks(100);
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().title, S("System Error"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_TRUE(services.messages.last().text.contains(updater::kUpdateFile));
    EXPECT_FALSE(timer()->isActive());
    EXPECT_TRUE(process()->Enabled());
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_EQ(testing_support::readBytes(updater::targetPath()), QByteArray("old program"));
    // Waiting on changes nothing more: past the timer's next tick, had it
    // gone on.
    ASSERT_TRUE(testing_support::runTimersDueWithin(timer()->interval()));
    EXPECT_EQ(services.messages.shown.size(), 1);
}

TEST(InstallUpdate, RefusalsLeaveTheProgramAsItWas)
{
    testing_support::TempAppFolder folder(false);
    const QString target = folder.file(S("PelnoCardmill"));
    const QString source = folder.file(S("update.pelno"));
    testing_support::writeBytes(target, "old");
    QFile::setPermissions(target, kProgramBits);

    fsops::Result missing = updater::installUpdate(source, target);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(source));

    testing_support::writeBytes(source, "new");
    const fsops::Result noFolder = updater::installUpdate(source, folder.file(S("gone/PelnoCardmill")));
    EXPECT_FALSE(noFolder.ok);

    // A folder where the program should be is not replaced.
    QDir().mkpath(folder.file(S("dir/PelnoCardmill")));
    EXPECT_FALSE(updater::installUpdate(source, folder.file(S("dir/PelnoCardmill"))).ok);
    EXPECT_EQ(testing_support::readBytes(target), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(target + S(".new")));

    // A first installation gets a program's permissions.
    const QString fresh = folder.file(S("fresh/PelnoCardmill"));
    QDir().mkpath(folder.file(S("fresh")));
    ASSERT_TRUE(updater::installUpdate(source, fresh).ok);
    EXPECT_TRUE(QFile::permissions(fresh) & QFile::ExeOwner);
    EXPECT_FALSE(QFile::exists(fresh + S(".bak")));
}

TEST(InstallUpdate, TargetFolderThatCannotBeWrittenLeavesTheProgram)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    testing_support::TempAppFolder folder(false);
    QDir().mkpath(folder.file(S("ro")));
    const QString target = folder.file(S("ro/PelnoCardmill"));
    testing_support::writeBytes(target, "old");
    testing_support::writeBytes(folder.file(S("update.pelno")), "new");
    QFile::setPermissions(folder.file(S("ro")), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(updater::installUpdate(folder.file(S("update.pelno")), target).ok);
    QFile::setPermissions(folder.file(S("ro")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(testing_support::readBytes(target), QByteArray("old"));
}

} // namespace
