// The provisioning tool's command line: help and version change nothing, a
// path that is an option is refused, and the two real uses work.
#include "AppDb.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Latin-1 is enough here because every argument and expected text in this file is plain ASCII.
QString S(const char *text)
{
    return QString::fromLatin1(text);
}

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool built at CARDMILL_PROVISION_TOOL with the given folder as its working directory
// and waits up to 30 seconds for it. A timeout is recorded as a test failure, but the run still
// returns what was captured.
ToolRun provision(const QString &workingFolder, const QStringList &arguments)
{
    QProcess tool;
    tool.setWorkingDirectory(workingFolder);
    tool.start(QStringLiteral(CARDMILL_PROVISION_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(30000));
    // A crash is reported as exit code -1, so it can never match the expected 0, 1 or 2 and pass
    // by accident.
    return ToolRun{tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
               QString::fromLocal8Bit(tool.readAllStandardOutput()),
               QString::fromLocal8Bit(tool.readAllStandardError())};
}

// Hidden entries are listed too, and . and .. are left out. An empty list therefore shows that the
// tool left nothing in the folder, not even a hidden file.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Every case runs in the same empty folder, which must still be empty afterwards. The table shows
// exit code 0 for help and version, 1 for an unknown option, and 2 for usage errors. A usage error
// is a second path, a missing path, or an option given after "--" where a path is expected.
TEST(ProvisionTool, OptionsChangeNothingAndAreNeverPaths)
{
    QTemporaryDir dir;
    const struct {
        QStringList arguments;
        int exitCode;
        const char *says; // part of standard output or error
    } cases[] = {
        {{S("--help")}, 0, "DATABASE_FILE"},
        {{S("-h")}, 0, "DATABASE_FILE"},
        {{S("--version")}, 0, "3.2"},
        {{S("-v")}, 0, "3.2"},
        {{S("--frobnicate")}, 1, "Unknown option"},
        {{S("-x.kemb")}, 1, "Unknown option"},
        {{S("--"), S("--help")}, 2, "is an option, not a database file"},
        {{S("--"), S("-db.kemb")}, 2, "is an option, not a database file"},
        {{}, 2, "usage:"},
        {{S("a.kemb"), S("b.kemb")}, 2, "usage:"},
        {{S("--password"), S("PELNO")}, 2, "usage:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ToolRun run = provision(dir.path(), c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // The output and error streams are joined because the table does not say which stream
        // carries each text.
        EXPECT_TRUE((run.out + run.err).contains(S(c.says))) << (run.out + run.err).toStdString();
        EXPECT_EQ(filesIn(dir.path()), QStringList());
    }
}

// The first run creates the file. A second run on an existing file must report "left as it is" and
// keep its bytes unchanged, which the byte comparison with made checks.
TEST(ProvisionTool, CreatesOnceAndSetsPasswordsSignInCanUse)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("ZavIvi.kemb"));
    ToolRun run = provision(dir.path(), {database});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(filesIn(dir.path()), QStringList{S("ZavIvi.kemb")});
    const QByteArray made = testing_support::readBytes(database);
    run = provision(dir.path(), {database});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(S("left as it is")));
    EXPECT_EQ(testing_support::readBytes(database), made);

    // Both argument orders are used: the path before --password with its user and password, and
    // --password first. The password with a single quote is refused with exit code 1.
    run = provision(dir.path(), {database, S("--password"), S("PELNO"), S("n3w-pass")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    run = provision(dir.path(), {S("--password"), S("pelno"), database, S("o'clock1")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(S("single quote"))) << run.err.toStdString();
    // The stored value is read back through the application's own connection and password. It must
    // still be n3w-pass, so the refused call with the lower-case user changed nothing.
    db::Connection connection;
    connection.open(database, app::databasePassword());
    EXPECT_EQ(connection.scalar(S("SELECT pasword FROM tblusers WHERE username='PELNO'")).toString(), S("n3w-pass"));
}

} // namespace
