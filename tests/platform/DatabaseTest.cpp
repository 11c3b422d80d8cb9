/*
 * Checks the database layer against encrypted databases created in temporary folders: the file is
 * unreadable without its key, a wrong key or damaged file is refused at open, and values are bound
 * to statements as data. The OpenConnection tests go through the program's global connection and
 * app folder, with FakeServices recording each message shown; each of these tests clears the
 * folder and resets the connection at its end so the next test starts without them. Other tests
 * cover the write-ahead log, transactions, password changes, older page sizes, waiting for a lock
 * held by another process, and clearing the vector register state.
 */
#include "AppDb.h"
#include "Database.h"
#include "Provision.h"
#include "TestSupport.h"
#include "VectorState.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QByteArray firstBytes(const QString &path, int n)
{
    QFile f(path);
    // A failed open is recorded as a test failure and the read then returns an empty array.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.read(n);
}

} // namespace

TEST(Database, ProvisionedFileIsEncryptedAndOpensOnlyWithTheKey)
{
    TempAppFolder folder;
    const QString path = app::databasePath();
    // Unencrypted SQLite files begin with the 15-character header "SQLite format 3"; an encrypted
    // file must not.
    EXPECT_NE(firstBytes(path, 15), QByteArray("SQLite format 3"));

    db::Connection good;
    good.open(path, app::databasePassword());
    // The provisioned database holds two user accounts.
    EXPECT_EQ(good.scalar(QStringLiteral("select count(*) from tblusers")).toInt(), 2);

    db::Connection bad;
    try {
        // The key is checked at open, which throws DbError; the connection is left closed.
        bad.open(path, QStringLiteral("wrong"));
        FAIL() << "a wrong key must fail at open";
    } catch (const db::DbError &e) {
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_FALSE(bad.isOpen());
}

TEST(Database, ProvisioningNeverReplacesAnExistingFile)
{
    TempAppFolder folder;
    // The value changed here is checked afterwards to show that the second provisioning call left
    // the file untouched.
    folder.exec(QStringLiteral("update institution set cname='Kept'"));
    QString error;
    EXPECT_FALSE(provision::createDatabase(app::databasePath(), app::databasePassword(), true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(folder.scalar(QStringLiteral("select cname from institution")).toString(), QStringLiteral("Kept"));
}

TEST(OpenConnection, MissingFileShowsStartupExceptionAndCreatesNothing)
{
    FakeServices services;
    QTemporaryDir dir;
    // The folder is empty, so there is no database file to open.
    app::setAppFolder(dir.path());
    EXPECT_FALSE(app::OpenConnection());
    ASSERT_EQ(services.messages.shown.size(), 1);
    const auto shown = services.messages.last();
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Startup exception!\r\n")));
    // The text must go on past the heading, with the reason for the failure.
    EXPECT_GT(shown.text.size(), QStringLiteral("Startup exception!\r\n").size());
    EXPECT_EQ(shown.icon, svc::Icon::Information);
    EXPECT_EQ(shown.title, QStringLiteral("Connection"));
    EXPECT_FALSE(QFile::exists(dir.filePath(app::kDatabaseFile)));
    // The caller goes on with an unopened connection.
    ASSERT_TRUE(app::AppConnection());
    EXPECT_FALSE(app::AppConnection()->isOpen());
    EXPECT_THROW(app::AppConnection()->execute(QStringLiteral("select 1")), db::DbError);
    // Clearing the folder and the connection keeps them from reaching later tests.
    app::setAppFolder(QString());
    app::AppConnection().reset();
}

TEST(OpenConnection, BadFilesFailWithADescription)
{
    struct Case {
        const char *name;
        QByteArray content;
    };
    QByteArray random(8192, '\0');
    // A fixed byte pattern rather than random bytes, so each run sees the same file.
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    const Case cases[] = {
        {"random bytes", random},
        {"empty file", QByteArray()},
        {"plain text", QByteArray("hello, this is not a database\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices services;
        QTemporaryDir dir;
        // The bad content is written under the database's file name so OpenConnection finds and
        // tries it.
        QFile f(dir.filePath(app::kDatabaseFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        app::setAppFolder(dir.path());
        EXPECT_FALSE(app::OpenConnection());
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_TRUE(services.messages.last().text.startsWith(QStringLiteral("Startup exception!\r\n")));
        EXPECT_FALSE(app::AppConnection()->isOpen());
        app::setAppFolder(QString());
        app::AppConnection().reset();
    }
}

// A new database keeps its changes in a write-ahead log; one made with a
// rollback journal gets the log when the program starts with it.
TEST(Database, ANewDatabaseKeepsAWriteAheadLog)
{
    TempAppFolder folder;
    auto connection = folder.connect();
    EXPECT_EQ(connection->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // The journal mode is stored in the file, so the next connection sees delete mode until
    // useWriteAheadLog switches it back.
    connection->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    connection->close();
    connection = folder.connect();
    EXPECT_EQ(connection->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_TRUE(connection->useWriteAheadLog());
    connection->close();
    EXPECT_EQ(folder.connect()->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

TEST(OpenConnection, WrongKeyShowsTheMessage)
{
    FakeServices services;
    QTemporaryDir dir;
    // The file is created with a different key, so opening it with the program's key must fail
    // with one message.
    ASSERT_TRUE(provision::createDatabase(dir.filePath(app::kDatabaseFile), QStringLiteral("another key"), true));
    app::setAppFolder(dir.path());
    EXPECT_FALSE(app::OpenConnection());
    EXPECT_EQ(services.messages.shown.size(), 1);
    app::setAppFolder(QString());
    app::AppConnection().reset();
}

TEST(OpenConnection, ANewObjectEachCallAndTheOldOneLivesWhileARecordsetHoldsIt)
{
    FakeServices services;
    TempAppFolder folder;
    // openCount counts open connections in the whole process; the test compares against this
    // starting value.
    const int before = db::Connection::openCount();
    ASSERT_TRUE(app::OpenConnection());
    db::ConnectionPtr first = app::AppConnection();
    db::Recordset rs;
    rs.open(QStringLiteral("select username from tblusers order by id"), first);
    std::weak_ptr<db::Connection> weakFirst = first;
    // After this reset only the recordset holds the first connection.
    first.reset();

    ASSERT_TRUE(app::OpenConnection());
    EXPECT_NE(app::AppConnection().get(), weakFirst.lock().get());
    // The recordset keeps the first connection alive and still reads.
    EXPECT_FALSE(weakFirst.expired());
    // Both the first connection, kept by the recordset, and the new one are open.
    EXPECT_EQ(db::Connection::openCount(), before + 2);
    ASSERT_FALSE(rs.bof());
    EXPECT_EQ(rs.text(QStringLiteral("USERNAME")), QStringLiteral("Ve-Rusk"));
    rs.moveNext();
    EXPECT_EQ(rs.text(QStringLiteral("username")), QStringLiteral("PELNO"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.close();
    // Dropped by the program and released by the recordset: closed.
    EXPECT_TRUE(weakFirst.expired());
    // Closing the recordset drops the last hold on the first connection, which closes it.
    EXPECT_EQ(db::Connection::openCount(), before + 1);

    // Two calls in a row leave exactly one open connection.
    ASSERT_TRUE(app::OpenConnection());
    // The third call replaces the second connection, so the count is unchanged.
    EXPECT_EQ(db::Connection::openCount(), before + 1);
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

TEST(Database, ValuesReachSqlAsDataOnly)
{
    TempAppFolder folder;
    auto connection = folder.connect();
    // Values with quotes, comments and semicolons that would change a statement if spliced into
    // its text.
    const QString values[] = {
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("x'; DROP TABLE tblusers; --"),
        QStringLiteral("O'Brien \"quoted\""),
        QStringLiteral("; DROP TABLE tblusers"),
    };
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        db::Recordset rs;
        rs.open(QStringLiteral("select * from tblusers where username=? and pasword=?"), connection,
                {value, value});
        // No row matches, because each value is compared as a whole string.
        EXPECT_TRUE(rs.bof());
        connection->execute(QStringLiteral("insert into discipline (name) values (?)"), {value});
        // Each value is stored exactly once and found again by binding, so the stored text equals
        // the value.
        EXPECT_EQ(connection->scalar(QStringLiteral("select count(*) from discipline where name=?"), {value}).toInt(),
                  1);
    }
    EXPECT_EQ(connection->scalar(QStringLiteral("select count(*) from tblusers")).toInt(), 2);
    // A second statement can never ride along in one call.
    EXPECT_THROW(connection->execute(QStringLiteral("select 1; drop table tblusers")), db::DbError);
    EXPECT_EQ(connection->scalar(QStringLiteral("select count(*) from tblusers")).toInt(), 2);
}

TEST(Database, TextComparesWithoutLetterCaseAndFieldsByAnyCase)
{
    TempAppFolder folder;
    auto connection = folder.connect();
    db::Recordset rs;
    // Lower-case user name and upper-case password still find the row, so the comparison ignores
    // letter case.
    rs.open(QStringLiteral("select * from tblusers where username=? and pasword=?"), connection,
            {QStringLiteral("ve-rusk"), QStringLiteral("VERUSK2026")});
    ASSERT_FALSE(rs.bof());
    EXPECT_EQ(rs.text(QStringLiteral("UserName")), QStringLiteral("Ve-Rusk"));
    EXPECT_EQ(rs.text(QStringLiteral("DESIG")), QStringLiteral("Admin"));
    // The empty field reads as empty text, with no error.
    EXPECT_TRUE(rs.text(QStringLiteral("surname")).isEmpty());
    // An unknown field name throws rather than giving an empty value.
    EXPECT_THROW(rs.field(QStringLiteral("nosuchfield")), db::DbError);
}

TEST(Database, TransactionRollsBackUnlessCommitted)
{
    TempAppFolder folder;
    auto connection = folder.connect();
    try {
        db::Transaction tx(*connection);
        connection->execute(QStringLiteral("insert into discipline (name) values (?)"), {QStringLiteral("a")});
        // This statement throws, so commit() is never reached and the Transaction is destroyed
        // uncommitted, rolling back the first insert.
        connection->execute(QStringLiteral("insert into nosuchtable values (1)"));
        tx.commit();
    } catch (const db::DbError &) {
    }
    EXPECT_EQ(connection->scalar(QStringLiteral("select count(*) from discipline")).toInt(), 0);
    {
        // The same steps with commit() keep the row.
        db::Transaction tx(*connection);
        connection->execute(QStringLiteral("insert into discipline (name) values (?)"), {QStringLiteral("b")});
        tx.commit();
    }
    EXPECT_EQ(connection->scalar(QStringLiteral("select count(*) from discipline")).toInt(), 1);
}

TEST(Database, SetPasswordChangesOnlyTheNamedAccount)
{
    TempAppFolder folder;
    QString error;
    // A double quote is allowed in a password and is stored as given.
    EXPECT_TRUE(provision::setPassword(app::databasePath(), app::databasePassword(), QStringLiteral("pelno"),
                                       QStringLiteral("n3w\"pass"), &error))
        << error.toStdString();
    EXPECT_EQ(folder.scalar(QStringLiteral("select pasword from tblusers where username='PELNO'")).toString(),
              QStringLiteral("n3w\"pass"));
    // Sign-in refuses a password with a single quote: none is ever set.
    EXPECT_FALSE(provision::setPassword(app::databasePath(), app::databasePassword(), QStringLiteral("pelno"),
                                        QStringLiteral("n3w'pass"), &error));
    // A password with a single quote is refused with this exact message, and the stored password
    // is unchanged.
    EXPECT_EQ(error, QStringLiteral("A user name or password may not contain a single quote (')."));
    EXPECT_EQ(folder.scalar(QStringLiteral("select pasword from tblusers where username='PELNO'")).toString(),
              QStringLiteral("n3w\"pass"));
    // The other account keeps its password.
    EXPECT_EQ(folder.scalar(QStringLiteral("select pasword from tblusers where username='Ve-Rusk'")).toString(),
              QStringLiteral("verusk2026"));
    // A user name built to match every row is refused, and no password becomes "x".
    EXPECT_FALSE(provision::setPassword(app::databasePath(), app::databasePassword(), QStringLiteral("' OR '1'='1"),
                                        QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(folder.scalar(QStringLiteral("select count(*) from tblusers where pasword='x'")).toInt(), 0);
}

TEST(Database, DatabasesOfEarlierPageSizesStillOpen)
{
    // Databases are made with pages of 16384 bytes; those made earlier with
    // 4096, or with the cipher's old default of 1024, open all the same and
    // keep their page size.
    QTemporaryDir dir;
    for (const int pageSize : {1024, 4096}) {
        SCOPED_TRACE(pageSize);
        const QString path = dir.filePath(QStringLiteral("old%1.kemb").arg(pageSize));
        QProcess shell;
        // The sqlcipher shell must be on the PATH; its script sets the key and page size before
        // creating the table.
        shell.start(QStringLiteral("sqlcipher"), {path});
        ASSERT_TRUE(shell.waitForStarted());
        shell.write("PRAGMA key = '" + app::databasePassword().toUtf8() + "';\nPRAGMA cipher_page_size = "
                    + QByteArray::number(pageSize) + ";\nCREATE TABLE t (a INTEGER);\nINSERT INTO t VALUES (42);\n");
        shell.closeWriteChannel();
        ASSERT_TRUE(shell.waitForFinished());
        ASSERT_TRUE(QFile::exists(path));

        db::Connection connection;
        connection.open(path, app::databasePassword());
        EXPECT_EQ(connection.scalar(QStringLiteral("SELECT a FROM t")).toInt(), 42);
        // The page size the file was made with is read back unchanged after opening.
        EXPECT_EQ(connection.scalar(QStringLiteral("PRAGMA cipher_page_size")).toInt(), pageSize);
        connection.execute(QStringLiteral("INSERT INTO t VALUES (43)"));
        connection.close();
        connection.open(path, app::databasePassword());
        // A row written after reopening stays, so writing works at the old page size.
        EXPECT_EQ(connection.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
    }

    db::Connection fresh;
    fresh.create(dir.filePath(QStringLiteral("new.kemb")), app::databasePassword());
    // A database made by create() uses 16384-byte pages.
    EXPECT_EQ(fresh.scalar(QStringLiteral("PRAGMA cipher_page_size")).toInt(), 16384);
}

// Another process holds the database's lock while a connection opens (the
// last connection of another program folding the log into the file, the
// sqlcipher shell): the open waits for it as every statement does, and a
// lock held past the wait is reported as a busy database, never as a wrong
// password, whatever key was given.
TEST(Database, OpenWaitsForALockAnotherProcessHoldsAndSaysWhenItStaysBusy)
{
    TempAppFolder folder;
    const QString path = app::databasePath();
    {
        // The lock is held for a limited time, so the open below can succeed once it is released.
        ForeignLock lock(path, 1000);
        ASSERT_TRUE(lock.held());
        QElapsedTimer timer;
        timer.start();
        db::Connection connection;
        EXPECT_NO_THROW(connection.open(path, app::databasePassword()));
        // The open took at least half a second, showing it waited for the lock instead of failing
        // at once.
        EXPECT_GE(timer.elapsed(), 500);
        EXPECT_EQ(connection.scalar(QStringLiteral("SELECT count(*) FROM tblusers")).toInt(), 2);
    }

    // Held long enough that both opens below give up while it is still held.
    ForeignLock lock(path, 60000); // until both opens have given up
    ASSERT_TRUE(lock.held());
    QString messages[2];
    const QString keys[2] = {app::databasePassword(), QStringLiteral("wrong")};
    // Each thread writes only its own slot of messages, so the two threads share no written state.
    auto open = [&](int i) {
        db::Connection connection;
        try {
            connection.open(path, keys[i]);
        } catch (const db::DbError &error) {
            messages[i] = error.description();
        }
    };
    std::thread right(open, 0);
    std::thread wrong(open, 1);
    right.join();
    wrong.join();
    for (const QString &message : messages) {
        // Both the right and the wrong key report a busy database, and neither message mentions a
        // password.
        EXPECT_TRUE(message.contains(QStringLiteral("is busy"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("password"))) << message.toStdString();
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The state in use of the upper halves of the 256-bit registers, as the CPU
// tells it (XGETBV with ECX=1), or -1 where it cannot tell.
static int upperHalvesInUse()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Returns -1 unless the CPU has AVX and CPUID reports that XGETBV with ECX = 1 is supported.
    if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0xd, 1, &a, &b, &c, &d) || !(a & 4))
        return -1;
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    // Bit 2 of the result is the in-use state of the upper register halves.
    return (low & 4) ? 1 : 0;
}

// Qt's hashing leaves the upper halves in use on some CPUs; the clear the
// database layer runs before each step leaves them unused.
TEST(Database, StepsStartFromACleanVectorState)
{
    // Skipped when the CPU cannot report this state.
    if (upperHalvesInUse() < 0)
        GTEST_SKIP() << "this CPU does not tell the state of its vector registers";
    QHash<QByteArray, int> hash;
    // Inserting 64 keys of 40 to 103 bytes runs Qt's hashing, which can leave the upper halves in
    // use.
    for (int i = 0; i < 64; ++i)
        hash.insert(QByteArray(40 + i, 'k'), i);
    db::clearVectorState();
    EXPECT_EQ(upperHalvesInUse(), 0);
}
#endif
