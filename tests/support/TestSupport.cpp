/*
 * Helpers shared by the tests: a forked child that holds a write lock on part of the database
 * file, file and widget input helpers, fakes that record message boxes and file dialogs and hand
 * back queued answers, a temporary application folder with its own database, direct insertion of
 * voucher rows, and a wait for due timers. FakeServices installs its fakes through the svc setters
 * while it lives. Writes made behind the ledger, through exec and insertVoucherBatch, are followed
 * by a tally recount.
 */
#include "TestSupport.h"

#include "VoucherLedger.h"
#include "Provision.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// fcntl record locks belong to a process and never conflict with that process's own locks, so the
// lock is taken in a forked child to look foreign to this test's connections. The ready pipe
// reports whether the lock was got; the release pipe keeps the child holding it.
ForeignLock::ForeignLock(const QString &databaseFile, int milliseconds)
{
    const QByteArray path = QFile::encodeName(databaseFile);
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0)
        return;
    if (::pipe(release) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        // The child does only what is safe after a fork.
        ::close(release[1]);
        char held = '0';
        const int fd = ::open(path.constData(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000; // the pending and reserved bytes, then the shared range
        lock.l_len = 2 + 510;
        // F_SETLK does not wait: a conflicting lock, or a file that fails to open, leaves held as
        // '0'.
        if (fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0)
            held = '1';
        (void)!::write(ready[1], &held, 1);
        // Until the time is up or the parent closes its end.
        struct pollfd wait = {release[0], POLLIN, 0};
        // poll returns when the parent closes its end (end of file on release[0]) or after
        // milliseconds; _exit then ends the child, dropping the lock, without running the parent's
        // exit handlers.
        if (held == '1')
            while (::poll(&wait, 1, milliseconds) < 0 && errno == EINTR) {
            }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_release = release[1];
    char held = '0';
    // The parent closed its copy of ready[1] above, so a child that dies before writing makes read
    // return 0 instead of blocking; the constructor returns only once the lock is taken or
    // refused.
    if (m_pid > 0 && ::read(ready[0], &held, 1) == 1)
        m_held = held == '1';
    ::close(ready[0]);
}

ForeignLock::~ForeignLock()
{
    // Closing the write end wakes the child's poll and waitpid waits for it to exit, so the lock
    // is gone when the destructor returns.
    if (m_release >= 0)
        ::close(m_release);
    if (m_pid > 0)
        ::waitpid(m_pid, nullptr, 0);
}

void writeBytes(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void pasteText(QWidget *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void dropText(QWidget *box, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(box->width() - 2, box->height() / 2);
    // Enter, move and drop go in the order a real drag sends them; sendEvent delivers
    // synchronously, so the stack-held data outlives all three.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
}

svc::Answer FakeMessages::show(const QString &text, svc::Icon icon, svc::Buttons buttons, const QString &title)
{
    // The message is recorded and onShow sees it before the answer is chosen: a queued answer
    // first, then defaultAnswer, then one per button set, e.g. Yes for an unanswered Yes/No
    // question.
    shown.append({text, icon, buttons, title});
    if (onShow)
        onShow(shown.last());
    if (!answers.isEmpty())
        return answers.dequeue();
    if (defaultAnswer)
        return *defaultAnswer;
    switch (buttons) {
    case svc::Buttons::YesNo:
    case svc::Buttons::YesNoCancel: return svc::Answer::Yes;
    case svc::Buttons::RetryCancel: return svc::Answer::Cancel;
    case svc::Buttons::AbortRetryIgnore: return svc::Answer::Abort;
    default: return svc::Answer::Ok;
    }
}

QStringList FakeMessages::texts() const
{
    QStringList list;
    for (const auto &m : shown)
        list << m.text;
    return list;
}

QString FakeFileDialogs::openFile(QWidget *, const QString &, const QString &filter)
{
    // The filter is recorded even when no file is queued and an empty path comes back.
    filters << filter;
    return files.isEmpty() ? QString() : files.dequeue();
}

QString FakeFileDialogs::pickFolder(QWidget *, const QString &)
{
    return folders.isEmpty() ? QString() : folders.dequeue();
}

FakeServices::FakeServices()
{
    svc::setMessages(&messages);
    svc::setFileDialogs(&dialogs);
    svc::setShell(&shell);
    svc::setProcess(&process);
    svc::setClock(&clock);
    svc::setRegistry(&registry);
}

FakeServices::~FakeServices()
{
    svc::setMessages(nullptr);
    svc::setFileDialogs(nullptr);
    svc::setShell(nullptr);
    svc::setProcess(nullptr);
    svc::setClock(nullptr);
    svc::setRegistry(nullptr);
}

TempAppFolder::TempAppFolder(bool deliveredRows)
{
    QString error;
    const bool made = provision::createDatabase(m_dir.filePath(app::kDatabaseFile), app::databasePassword(),
                                                deliveredRows, &error);
    EXPECT_TRUE(made) << error.toStdString();
    app::setAppFolder(m_dir.path());
    app::AppConnection().reset();
}

TempAppFolder::~TempAppFolder()
{
    // This runs before the members are destroyed, so the shared connection is reset before m_dir
    // goes.
    app::AppConnection().reset();
    app::setAppFolder(QString());
}

db::ConnectionPtr TempAppFolder::connect() const
{
    auto connection = std::make_shared<db::Connection>();
    connection->open(m_dir.filePath(app::kDatabaseFile), app::databasePassword());
    return connection;
}

void TempAppFolder::exec(const QString &sql, const db::Params &params) const
{
    // Tests write voucher rows behind the ledger's back; the tally is then
    // counted afresh, as the ledger would have kept it.
    auto connection = connect();
    connection->execute(sql, params);
    ledger::recountTally(*connection);
}

QVariant TempAppFolder::scalar(const QString &sql, const db::Params &params) const
{
    return connect()->scalar(sql, params);
}

void insertVoucherBatch(const TempAppFolder &folder, const QString &network, const QString &batch, int first,
                        int last, const QString &lstatus)
{
    auto connection = folder.connect();
    db::Transaction transaction(*connection);
    insertVoucherRows(*connection, network, batch, first, last, lstatus);
    ledger::recountTally(*connection);
    transaction.commit();
}

void insertVoucherRows(db::Connection &connection, const QString &network, const QString &batch, int first, int last,
                       const QString &lstatus)
{
    // LoadedPin holds 2 vouchers per row, LoadedPin_Suppl 3 and LoadedPin_Suppl_2 4; vouchers 1..5
    // give LoadedPin rows (1,2), (3,4), (5, empty) and LoadedPin_Suppl_2 rows (1..4), (5, three
    // empty).
    const struct {
        const char *table;
        int perRow;
    } tables[] = {{"LoadedPin", 2}, {"LoadedPin_Suppl", 3}, {"LoadedPin_Suppl_2", 4}};
    for (const auto &t : tables) {
        for (int start = first; start <= last; start += t.perRow) {
            QStringList columns = {QStringLiteral("tnetwork"), QStringLiteral("indexrt"), QStringLiteral("lstatus"),
                                   QStringLiteral("printedby"), QStringLiteral("RPrintedby")};
            db::Params values = {network, batch, lstatus, QStringLiteral("Nil"), QStringLiteral("Nil")};
            for (int slot = 0; slot < t.perRow; ++slot) {
                const QString s = slot == 0 ? QString() : QString::number(slot);
                const int n = start + slot;
                if (n <= last) {
                    for (const char *column : {"indexno", "RPin", "serial", "denom", "counta", "pstatus"})
                        columns << QLatin1String(column) + s;
                    values << QStringLiteral("%1-%2").arg(batch).arg(n) << QStringLiteral("PIN-%1-%2").arg(batch).arg(n)
                           << QStringLiteral("S%1").arg(n) << QStringLiteral("100") << n << QStringLiteral("Unused");
                } else {
                    for (const char *column : {"RPin", "serial", "counta"})
                        columns << QLatin1String(column) + s;
                    // A slot past last gets blank RPin and serial and counta 0, which marks it
                    // empty.
                    values << QStringLiteral(" ") << QStringLiteral(" ") << 0;
                }
            }
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(QLatin1String(t.table), columns.join(QLatin1Char(',')),
                                        marks.join(QLatin1Char(','))),
                               values);
        }
    }
}

bool runTimersDueWithin(int interval)
{
    bool reached = false;
    // Timers due within interval fire while qWaitFor processes events; the sentinel fires after
    // them and ends the wait.
    QTimer sentinel;
    sentinel.setSingleShot(true);
    sentinel.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sentinel, &QTimer::timeout, [&reached] { reached = true; });
    // The precise sentinel is set at interval plus 10% plus 1 ms, e.g. 551 ms for 500, past the
    // up-to-5% drift Qt allows default coarse timers; a negative interval counts as 0.
    sentinel.start(std::max(interval, 0) + std::max(interval, 0) / 10 + 1);
    return QTest::qWaitFor([&reached] { return reached; }, kPatience + interval);
}

} // namespace testing_support
