// The self-updater: the run of its bar, the installation of the update file
// as the new program, the refusal of a file that is not a program, and a
// failure reported once.
#include "TestSupport.h"
#include "UpdateInstall.h"
#include "Updater.h"
#include "gxbutton.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include <elf.h>
#include <link.h>

#include <unistd.h>

namespace {

// Turns a UTF-8 literal into a QString for paths and expected messages.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A program this computer runs, made different from the others by what
// follows its last part (which no header names).
QByteArray program(const char *version)
{
    // Read once and reused. Appending bytes after the file's end makes program("old") and
    // program("new") differ while both stay runnable.
    static const QByteArray runnable = testing_support::readBytes(S("/bin/true"));
    // An EXPECT rather than an ASSERT, because this helper returns a value.
    EXPECT_FALSE(runnable.isEmpty());
    return runnable + QByteArray(version);
}

// The same program with a 16-bit header field (at offset) changed.
QByteArray withHalfWord(QByteArray bytes, int offset, quint16 value)
{
    // Copies the two bytes in host byte order. For a program built for this computer, that is also
    // the order its header uses.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

// Read, write and run for the owner, read and run for the group, nothing for others. This is the
// mode an installed program must keep.
constexpr QFile::Permissions kProgramBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                            | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup;

class UpdaterWindow : public ::testing::Test {
protected:
    // Each test works on the shown updater window, which the destructor unloads.
    UpdaterWindow()
    {
        window = &Updater::instance();
        window->show();
    }
    ~UpdaterWindow() override { testing_support::unloadNow<Updater>(); }
    // Writes the current program and gives it the program permissions that later checks expect to
    // survive.
    void writeProgram(const QByteArray &bytes)
    {
        testing_support::writeBytes(updater::targetPath(), bytes);
        QFile::setPermissions(updater::targetPath(), kProgramBits);
    }
    // Calls the tick handler directly, so a test steps the bar exactly without waiting on the
    // 100-tick timer.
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
    writeProgram(program("old"));
    testing_support::writeBytes(updater::sourcePath(), program("new"));
    EXPECT_EQ(window->windowTitle(), S("Software Updater"));
    EXPECT_FALSE(timer()->isActive());
    // The click starts the timer and disables the button until the run ends.
    QTest::mouseClick(process(), Qt::LeftButton);
    EXPECT_TRUE(timer()->isActive());
    EXPECT_FALSE(process()->Enabled());
    // After 99 ticks the bar is at 99 and the old program is untouched. The hundredth tick
    // installs the update.
    ticks(99);
    EXPECT_EQ(bar()->value(), 99);
    EXPECT_EQ(testing_support::readBytes(updater::targetPath()), program("old"));
    ticks(1);
    EXPECT_EQ(testing_support::readBytes(updater::targetPath()), program("new"));
    EXPECT_EQ(testing_support::readBytes(updater::targetPath() + S(".bak")), program("old"));
    EXPECT_EQ(QFile::permissions(updater::targetPath()), kProgramBits);
    // The update file is used up.
    EXPECT_FALSE(QFile::exists(updater::sourcePath()));
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().text, S("Update Successful"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    EXPECT_EQ(services.messages.last().title, S("Pelno"));
    EXPECT_FALSE(timer()->isActive());
    EXPECT_TRUE(process()->Enabled());
    // A finished run resets the bar to 0, stops the timer and enables the button again.
    EXPECT_EQ(bar()->value(), 0);

    // A second run finds no update and keeps the back-up of the program that
    // ran before it.
    window->Process();
    ticks(100);
    ASSERT_EQ(services.messages.shown.size(), 2);
    EXPECT_EQ(services.messages.last().title, S("System Error"));
    EXPECT_EQ(services.messages.last().text,
              S("The update file '%1' was not found.").arg(updater::sourcePath()));
    EXPECT_EQ(testing_support::readBytes(updater::targetPath()), program("new"));
    // A run that finds no update leaves both the program and its back-up alone.
    EXPECT_EQ(testing_support::readBytes(updater::targetPath() + S(".bak")), program("old"));

    // A newer update goes through the whole cycle again.
    testing_support::writeBytes(updater::sourcePath(), program("newer"));
    window->Process();
    ticks(100);
    EXPECT_EQ(services.messages.last().text, S("Update Successful"));
    EXPECT_EQ(testing_support::readBytes(updater::targetPath()), program("newer"));
    // Each installation replaces the back-up with the program it just replaced, so the back-up now
    // holds "new" and no longer "old".
    EXPECT_EQ(testing_support::readBytes(updater::targetPath() + S(".bak")), program("new"));
    EXPECT_FALSE(QFile::exists(updater::sourcePath()));
}

TEST_F(UpdaterWindow, UpdateThatIsNotAProgramChangesNothing)
{
    const QByteArray runnable = program("");
    // The copy must be longer than an ELF header so every header field offset used below lies
    // inside it.
    ASSERT_GT(runnable.size(), qsizetype(sizeof(ElfW(Ehdr))));
    quint16 machine = 0;
    // Reads this computer's machine field, so the "another processor" case can pick one that
    // differs: x86-64 on AArch64, and AArch64 otherwise.
    std::memcpy(&machine, runnable.constData() + offsetof(ElfW(Ehdr), e_machine), sizeof machine);
    QByteArray otherWordSize = runnable;
    // Flips the class byte between 32-bit and 64-bit and leaves the rest of the file unchanged.
    otherWordSize[EI_CLASS] = char(runnable.at(EI_CLASS) == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64);
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *why;
    };
    const char *notAProgram = "is not a program for this computer.";
    const char *cutShort = "is not a whole program: it ends before the parts its headers name.";
    const Case cases[] = {
        {"empty", QByteArray(), "is empty."},
        {"text", QByteArray("new program\n"), notAProgram},
        {"script", QByteArray("#!/bin/sh\nexit 0\n"), notAProgram},
        {"another processor",
         withHalfWord(runnable, offsetof(ElfW(Ehdr), e_machine), machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64),
         notAProgram},
        {"another word size", otherWordSize, notAProgram},
        {"object file", withHalfWord(runnable, offsetof(ElfW(Ehdr), e_type), ET_REL), notAProgram},
        {"no program headers", withHalfWord(runnable, offsetof(ElfW(Ehdr), e_phnum), 0), notAProgram},
        {"header only", runnable.left(sizeof(ElfW(Ehdr))), cutShort},
        {"cut in half", runnable.left(runnable.size() / 2), cutShort},
        {"cut in the header", runnable.left(40), cutShort},
    };
    // A back-up holding "older" lets each case check that a refused update does not touch it.
    writeProgram(program("old"));
    testing_support::writeBytes(updater::targetPath() + S(".bak"), program("older"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        // Each case writes its bytes as the update file, then runs a full cycle of 100 ticks.
        testing_support::writeBytes(updater::sourcePath(), c.bytes);
        window->Process();
        ticks(100);
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_EQ(services.messages.last().title, S("System Error"));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
        EXPECT_EQ(services.messages.last().text,
                  S("The update file '%1' %2").arg(updater::sourcePath(), S(c.why)));
        EXPECT_EQ(testing_support::readBytes(updater::targetPath()), program("old"));
        EXPECT_EQ(QFile::permissions(updater::targetPath()), kProgramBits);
        EXPECT_EQ(testing_support::readBytes(updater::targetPath() + S(".bak")), program("older"));
        EXPECT_TRUE(QFile::exists(updater::sourcePath()));
        EXPECT_EQ(testing_support::readBytes(updater::sourcePath()), c.bytes);
        // No staged ".new" copy is left behind after a refusal.
        EXPECT_FALSE(QFile::exists(updater::targetPath() + S(".new")));
        EXPECT_TRUE(process()->Enabled());
    }
}

TEST_F(UpdaterWindow, FailedRunStopsRestoresAndReportsOnce)
{
    // No update file is written, so the run must fail on the missing file.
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
    testing_support::writeBytes(target, program("old"));
    QFile::setPermissions(target, kProgramBits);

    // A missing update file gives an error that names the file.
    fsops::Result missing = updater::installUpdate(source, target);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(source));

    testing_support::writeBytes(source, program("new"));
    // A target whose folder does not exist is refused.
    const fsops::Result noFolder = updater::installUpdate(source, folder.file(S("gone/PelnoCardmill")));
    EXPECT_FALSE(noFolder.ok);

    // A folder where the program should be is not replaced.
    QDir().mkpath(folder.file(S("dir/PelnoCardmill")));
    // A folder standing where the program should be is refused, and the real program and staging
    // name stay untouched.
    EXPECT_FALSE(updater::installUpdate(source, folder.file(S("dir/PelnoCardmill"))).ok);
    EXPECT_EQ(testing_support::readBytes(target), program("old"));
    EXPECT_FALSE(QFile::exists(target + S(".new")));

    // A back-up that cannot be replaced stops the update after the update
    // file was taken: it is put back as it was.
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner);
    // Records the update file's permissions after narrowing them, so the check below can tell
    // whether they were put back exactly.
    const QFile::Permissions sourceBits = QFile::permissions(source);
    // A non-empty folder at the back-up path cannot be replaced by a file, so the install fails
    // after taking the update file.
    QDir().mkpath(target + S(".bak/kept"));
    const fsops::Result stuckBackup = updater::installUpdate(source, target);
    EXPECT_FALSE(stuckBackup.ok);
    EXPECT_TRUE(stuckBackup.error.contains(target + S(".bak")));
    EXPECT_EQ(testing_support::readBytes(target), program("old"));
    EXPECT_EQ(testing_support::readBytes(source), program("new"));
    EXPECT_EQ(QFile::permissions(source), sourceBits);
    EXPECT_FALSE(QFile::exists(target + S(".new")));
    // Removes the folder so the next step starts with no back-up in the way.
    QDir(target + S(".bak")).removeRecursively();

    // A first installation gets a program's permissions.
    const QString fresh = folder.file(S("fresh/PelnoCardmill"));
    QDir().mkpath(folder.file(S("fresh")));
    // With no earlier program there is nothing to back up. The update is moved in, and the update
    // file is used up.
    ASSERT_TRUE(updater::installUpdate(source, fresh).ok);
    EXPECT_TRUE(QFile::permissions(fresh) & QFile::ExeOwner);
    EXPECT_FALSE(QFile::exists(fresh + S(".bak")));
    EXPECT_FALSE(QFile::exists(source));
}

// notAProgram returns an empty string when it accepts a file.
TEST(InstallUpdate, ProgramsOfThisComputerAreAccepted)
{
    // A system program, and a program built as this one is.
    for (const QString &path : {S("/bin/true"), QCoreApplication::applicationFilePath()})
        EXPECT_EQ(updater::notAProgram(path), QString()) << path.toStdString();
}

TEST(InstallUpdate, TargetFolderThatCannotBeWrittenLeavesTheProgram)
{
    // The superuser can write into folders without write permission, so the refusal could not be
    // seen.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    testing_support::TempAppFolder folder(false);
    QDir().mkpath(folder.file(S("ro")));
    const QString target = folder.file(S("ro/PelnoCardmill"));
    testing_support::writeBytes(target, program("old"));
    testing_support::writeBytes(folder.file(S("update.pelno")), program("new"));
    // Read and run only, so no file can be created or renamed inside the folder.
    QFile::setPermissions(folder.file(S("ro")), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(updater::installUpdate(folder.file(S("update.pelno")), target).ok);
    // Write permission is given back, so the target can be checked and the test folder can be
    // removed.
    QFile::setPermissions(folder.file(S("ro")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(testing_support::readBytes(target), program("old"));
}

} // namespace
