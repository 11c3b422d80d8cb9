// The start procedure's order: single instance, connection, skin, start-up
// screen.
#include "Module1.h"
#include "ShellFixture.h"
#include "SingleInstance.h"
#include "VoucherLedger.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

using namespace testing_support;

namespace {

void writeSkin(const QString &folder)
{
    QFile skin(folder + QStringLiteral("/Os7.cjstyles"));
    ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
    skin.write("QMenuBar { background: #202830; }\n");
}

} // namespace

TEST_F(ShellTest, MainShowsTheStartUpScreenWhenAllIsInPlace)
{
    FakeServices services;
    TempAppFolder folder;
    writeSkin(folder.path());
    ASSERT_TRUE(shell::Main());
    EXPECT_TRUE(services.messages.shown.isEmpty());
    ASSERT_TRUE(splashh::isLoaded());
    EXPECT_TRUE(splashh::instance().isVisible());
    EXPECT_TRUE(app::AppConnection()->isOpen());
}

// A second copy meets the instance lock before it opens the database: it
// says so and touches nothing of the database, present or missing.
TEST_F(ShellTest, MainRefusesASecondInstanceBeforeTouchingTheDatabase)
{
    for (const bool databaseThere : {true, false}) {
        SCOPED_TRACE(databaseThere ? "database there" : "database missing");
        FakeServices services;
        TempAppFolder folder;
        writeSkin(folder.path());
        app::SingleInstance first(folder.path());
        ASSERT_FALSE(first.anotherIsRunning());
        app::AppConnection().reset();
        if (!databaseThere) {
            ASSERT_TRUE(QFile::remove(app::databasePath()));
        }

        EXPECT_FALSE(shell::Main());
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_EQ(services.messages.last().text, QStringLiteral("Pelno Cardmill Application is already running"));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
        EXPECT_EQ(services.messages.last().title, QStringLiteral("Pelno Software"));
        EXPECT_FALSE(splashh::isLoaded());
        EXPECT_FALSE(app::AppConnection()->isOpen());
        EXPECT_EQ(QFile::exists(app::databasePath()), databaseThere);
    }
}

TEST_F(ShellTest, MainWithoutTheDatabaseShowsTheConnectionMessage)
{
    FakeServices services;
    TempAppFolder folder;
    writeSkin(folder.path());
    app::AppConnection().reset();
    ASSERT_TRUE(QFile::remove(app::databasePath()));

    EXPECT_FALSE(shell::Main());
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_TRUE(services.messages.last().text.startsWith(QStringLiteral("Startup exception!\r\n")));
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Connection"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    EXPECT_FALSE(QFile::exists(app::databasePath()));
    EXPECT_FALSE(splashh::isLoaded());
}

TEST_F(ShellTest, MainEndsWithTheConnectionMessageWhenTheSkinCannotBeLoaded)
{
    FakeServices services;
    TempAppFolder folder; // no skin file
    EXPECT_FALSE(shell::Main());
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_TRUE(services.messages.last().text.startsWith(QStringLiteral("Startup exception!\r\n")));
    EXPECT_TRUE(services.messages.last().text.contains(QStringLiteral("Os7.cjstyles")));
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Connection"));
    EXPECT_FALSE(splashh::isLoaded());
}

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// Starts the child program in the given mode; waits for its first line.
struct Child {
    QProcess process;
    QByteArray output;
    void start(const QStringList &arguments, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(SHELL_STARTUP_CHILD), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }
    QByteArray firstLine()
    {
        (void)QTest::qWaitFor(
            [&] {
                process.waitForReadyRead(20);
                output += process.readAllStandardOutput();
                return output.contains('\n') || process.state() == QProcess::NotRunning;
            },
            10000);
        return output.left(output.indexOf('\n'));
    }
    QByteArray all()
    {
        process.closeWriteChannel();
        process.waitForFinished(20000);
        return output + process.readAllStandardOutput();
    }
};

} // namespace

TEST_F(ShellTest, ASecondCopyWithAnotherTemporaryFolderIsRefusedAndACrashBlocksNothing)
{
    FakeServices services;
    TempAppFolder folder;
    writeSkin(folder.path());
    QTemporaryDir otherTemp;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), otherTemp.path());

    Child first;
    first.start({S("lock"), folder.path()}, environment);
    ASSERT_EQ(first.firstLine(), QByteArray("held"));
    EXPECT_TRUE(QFile::exists(folder.file(app::kInstanceLockFile)));

    // This process has a temporary folder of its own: the lock is still met.
    EXPECT_FALSE(shell::Main());
    EXPECT_EQ(services.messages.texts(), QStringList{S("Pelno Cardmill Application is already running")});
    Child second;
    second.start({S("lock"), folder.path()});
    EXPECT_EQ(second.firstLine(), QByteArray("refused"));
    second.all();

    // The first copy dies without closing anything: the system frees its lock.
    first.process.kill();
    ASSERT_TRUE(first.process.waitForFinished());
    Child next;
    next.start({S("lock"), folder.path()}, environment);
    EXPECT_EQ(next.firstLine(), QByteArray("held"));
    next.all();
}

// Start-up as another user would run it, with the database file or its
// folder read-only: refused with the connection message and the reason; a
// writable one starts and is left unchanged.
TEST_F(ShellTest, MainRefusesADatabaseThatCannotBeWritten)
{
    const bool root = ::geteuid() == 0;
    const uid_t nobody = 65534;
    const struct {
        const char *name;
        QFileDevice::Permissions file;
        QFileDevice::Permissions dir;
        const char *reason; // "" when it starts
    } cases[] = {
        {"readOnlyFile", QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
             | QFileDevice::ExeOther,
         "is read-only: it cannot be opened for writing."},
        {"readOnlyFolder", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther,
         QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther,
         "does not allow the database to be written"},
        {"writable", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther,
         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
             | QFileDevice::ExeOther,
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempAppFolder folder;
        writeSkin(folder.path());
        const QString database = folder.file(app::kDatabaseFile);
        if (root) {
            // Permissions do not bind the superuser: the child runs as nobody.
            for (const QString &path : {folder.path(), database, folder.file(S("Os7.cjstyles"))})
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
        }
        ASSERT_TRUE(QFile::setPermissions(database, c.file));
        ASSERT_TRUE(QFile::setPermissions(folder.path(), c.dir));
        Child child;
        QStringList arguments{S("main"), folder.path()};
        if (root)
            arguments << QString::number(nobody);
        child.start(arguments);
        const QString output = QString::fromLocal8Bit(child.all());
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (*c.reason) {
            EXPECT_TRUE(output.contains(S("MSG Connection|Startup exception!\\n"))) << output.toStdString();
            EXPECT_TRUE(output.contains(S(c.reason))) << output.toStdString();
            EXPECT_TRUE(output.contains(S("MAIN 0"))) << output.toStdString();
        } else {
            EXPECT_FALSE(output.contains(S("MSG "))) << output.toStdString();
            EXPECT_TRUE(output.contains(S("MAIN 1"))) << output.toStdString();
        }
        // The write check leaves nothing behind.
        EXPECT_EQ(folder.scalar(S("SELECT count(*) FROM sqlite_master WHERE name LIKE 'cardmill%'")).toInt(), 0);
        EXPECT_EQ(folder.scalar(S("SELECT count(*) FROM tblusers")).toInt(), 2);
    }
}

// While the program runs with two connections, another process opens the
// database, reads and closes it: the sqlcipher shell, a second start of the
// program, the provisioning tool. The program's log stays in place, none of
// its statements fails, and a mark committed afterwards survives the
// program's death by SIGKILL.
TEST_F(ShellTest, AnotherProcessOpeningTheDatabaseLeavesTheRunningProgramsLogAndMarks)
{
    const struct {
        const char *name;
        QString program;
        QStringList arguments;
        QByteArray input;
        const char *expected; // in its output
    } others[] = {
        {"sqlcipher shell", S("sqlcipher"), {}, QByteArray(), "2\n"},
        {"second start", S(SHELL_STARTUP_CHILD), {S("start")}, QByteArray(),
         "MSG Pelno Software|Pelno Cardmill Application is already running"},
        {"provisioning", S(CARDMILL_PROVISION_TOOL), {}, QByteArray(), "already exists"},
    };
    for (const auto &other : others) {
        SCOPED_TRACE(other.name);
        TempAppFolder folder;
        writeSkin(folder.path());
        insertVoucherBatch(folder, S("MTN"), S("B1"), 1, 10);
        app::AppConnection().reset(); // this process holds no connection
        const QString log = app::databasePath() + S("-wal");

        Child holder;
        holder.start({S("hold"), folder.path()});
        ASSERT_EQ(holder.firstLine(), QByteArray("ready"));
        ASSERT_TRUE(QFile::exists(log));

        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments = other.arguments;
        QByteArray input = other.input;
        if (other.program == S("sqlcipher")) {
            arguments << app::databasePath();
            input = "PRAGMA key = '" + app::databasePassword().toUtf8()
                    + "';\nPRAGMA cipher_page_size = 16384;\nSELECT count(*) FROM tblusers;\n";
        } else if (other.program == S(SHELL_STARTUP_CHILD)) {
            arguments << folder.path();
        } else {
            arguments << app::databasePath();
        }
        process.start(other.program, arguments);
        ASSERT_TRUE(process.waitForStarted()) << other.program.toStdString();
        process.write(input);
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(30000));
        const QByteArray output = process.readAll();
        EXPECT_TRUE(output.contains(other.expected)) << output.toStdString();

        EXPECT_TRUE(QFile::exists(log));
        holder.process.write("mark 3\n");
        holder.output.clear();
        EXPECT_EQ(holder.firstLine(), QByteArray("marked"));
        holder.process.kill();
        ASSERT_TRUE(holder.process.waitForFinished());

        auto connection = folder.connect();
        EXPECT_EQ(ledger::batchFigures(*connection, S("MTN"), S("B1")).printed, 1);
        EXPECT_EQ(connection->scalar(S("SELECT pstatus FROM LoadedPin WHERE counta = 3")).toString(), S("Printed"));
    }
}

// Another process holds the database's lock as the program starts and as the
// provisioning tool runs: for a second, both wait and go on; held past the
// wait, both say that the database is busy.
TEST_F(ShellTest, TheStartAndTheProvisioningToolWaitForALockAnotherProcessHolds)
{
    TempAppFolder folder;
    writeSkin(folder.path());
    app::AppConnection().reset(); // this process holds no connection
    const struct {
        int milliseconds; // the longer one lasts until both have ended
        const char *started;
        const char *provisioned;
    } cases[] = {
        {1000, "MAIN 1", "already exists"},
        {60000, "is busy", "is busy"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.milliseconds);
        ForeignLock lock(app::databasePath(), c.milliseconds);
        ASSERT_TRUE(lock.held());
        Child start;
        start.start({S("start"), folder.path()});
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(S(CARDMILL_PROVISION_TOOL), {app::databasePath()});
        ASSERT_TRUE(tool.waitForFinished(30000));
        const QByteArray provisioned = tool.readAll();
        const QByteArray started = start.all();
        EXPECT_TRUE(started.contains(c.started)) << started.toStdString();
        EXPECT_TRUE(provisioned.contains(c.provisioned)) << provisioned.toStdString();
        EXPECT_FALSE(started.contains("password")) << started.toStdString();
        EXPECT_FALSE(provisioned.contains("password")) << provisioned.toStdString();
    }
}
