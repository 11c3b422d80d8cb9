// Fixtures and service doubles for the tests.
#pragma once

#include "AppDb.h"
#include "Database.h"
#include "Services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;

#include <functional>
#include <memory>
#include <optional>

#include <QHash>

namespace testing_support {

// Unloads the default instance of window W and destroys it at once (with
// whatever else waits to be destroyed), so that nothing of it outlives the
// test and the next touch of W makes a fresh window.
template <class W>
void unloadNow()
{
    W::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// How long a test waits for something it expects before it gives up. Waits
// end as soon as what they wait for holds, so only a failing test waits this
// long, and a busy machine does not make a good test fail.
constexpr int kPatience = 30000;

// Runs the event loop until every timer of this thread that falls due within
// interval milliseconds from now has fired: a precise single-shot timer due
// after them (the default kind of timer may fire up to 5 % late) has fired,
// and Qt fires due timers in the order of their deadlines. What such timers
// do, or would wrongly do, has then happened, however slow the machine. For
// checks that something does not happen. False when the loop did not get
// there within kPatience.
bool runTimersDueWithin(int interval);

// Writes a file whole, making its folder; the test fails when it cannot.
void writeBytes(const QString &path, const QByteArray &content);
// A file's bytes, or nothing when it cannot be read.
QByteArray readBytes(const QString &path);

// Pastes text into a box with Ctrl+V, as the operator would.
void pasteText(QWidget *box, const QString &text);
// Drags text over a box and drops it at its right end, as from another
// program.
void dropText(QWidget *box, const QString &text);

// One message that the code under test showed.
struct ShownMessage {
    QString text;
    svc::Icon icon;
    svc::Buttons buttons;
    QString title;
};

// Records every message and answers from a queue (default: Ok for Ok boxes,
// Yes for Yes/No boxes, unless defaultAnswer is set).
class FakeMessages : public svc::MessageService {
public:
    svc::Answer show(const QString &text, svc::Icon icon, svc::Buttons buttons, const QString &title) override;
    void answerNext(svc::Answer answer) { answers.enqueue(answer); }
    QStringList texts() const;
    ShownMessage last() const { return shown.isEmpty() ? ShownMessage{} : shown.last(); }
    void clear() { shown.clear(); answers.clear(); }
    // Runs for each message after it is recorded (for example to close a window).
    std::function<void(const ShownMessage &)> onShow;

    QList<ShownMessage> shown;
    QQueue<svc::Answer> answers;
    std::optional<svc::Answer> defaultAnswer;
};

class FakeFileDialogs : public svc::FileDialogService {
public:
    QString openFile(QWidget *, const QString &title, const QString &filter) override;
    QString pickFolder(QWidget *, const QString &title) override;
    QQueue<QString> files;   // answers of openFile; empty queue = cancelled
    QQueue<QString> folders; // answers of pickFolder
    QStringList filters;     // the filters asked with
};

class FakeShell : public svc::ShellService {
public:
    void openMaximized(const QString &target) override { opened << target; }
    void openNormal(const QString &target) override
    {
        opened << target;
        openedNormal << target;
    }
    bool startProgram(const QString &program) override
    {
        started << program;
        return startResult && !program.isEmpty(); // nothing starts without a name
    }
    QStringList opened;       // every target, in order
    QStringList openedNormal; // those asked for in a normal window
    QStringList started;
    bool startResult = true;
};

// Records that the process would have ended; the caller must return
// straight after endNow().
class FakeProcess : public svc::ProcessService {
public:
    void endNow(int code) override
    {
        ended = true;
        exitCode = code;
    }
    bool ended = false;
    int exitCode = -1;
};

class FakeClock : public svc::ClockService {
public:
    QDateTime now() const override { return current; }
    QDateTime current = QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9));
};

// Values by "key/name"; a missing one cannot be read.
class FakeRegistry : public svc::RegistryService {
public:
    std::optional<svc::RegistryValue> read(const QString &key, const QString &name) const override
    {
        const auto found = values.constFind(key + QLatin1Char('/') + name);
        if (found == values.constEnd())
            return std::nullopt;
        return *found;
    }
    // Text as the registry keeps it: with its terminating zero.
    static svc::RegistryValue text(const QString &value, int type = svc::RegistryValue::Text)
    {
        return svc::RegistryValue{type, value.toLocal8Bit() + QByteArray(1, '\0')};
    }
    QHash<QString, svc::RegistryValue> values;
};

// Installs every double for the test's lifetime and restores the real
// services afterwards.
class FakeServices {
public:
    FakeServices();
    ~FakeServices();
    FakeMessages messages;
    FakeFileDialogs dialogs;
    FakeShell shell;
    FakeProcess process;
    FakeClock clock;
    FakeRegistry registry;
};

// A temporary application folder holding a fresh database built from the
// schema (with the delivered rows unless told otherwise); the application
// folder points at it while the object lives.
class TempAppFolder;

// Stores vouchers first..last of a batch in LoadedPin, LoadedPin_Suppl and
// LoadedPin_Suppl_2 as a load leaves them: two, three and four to a row,
// unprinted, the free slots of the last rows blank with number 0. PIN n is
// "PIN-<batch>-<n>".
void insertVoucherBatch(const TempAppFolder &folder, const QString &network, const QString &batch, int first,
                        int last, const QString &lstatus = QStringLiteral("Latest"));
// The same rows written on connection, without bringing the tally in step
// (a database of an earlier version may have none).
void insertVoucherRows(db::Connection &connection, const QString &network, const QString &batch, int first, int last,
                       const QString &lstatus = QStringLiteral("Latest"));

// Another process holding an exclusive lock on a database file, as SQLite
// holds one while it folds the log into the file: the lock bytes at 1 GiB
// that every reader and writer must take first. It holds the lock for the
// given time or until the object goes, whichever comes first. The
// constructor returns once the lock is held (or could not be taken); the
// destructor ends the process and waits for it.
class ForeignLock {
public:
    ForeignLock(const QString &databaseFile, int milliseconds);
    ~ForeignLock();
    ForeignLock(const ForeignLock &) = delete;
    ForeignLock &operator=(const ForeignLock &) = delete;
    bool held() const { return m_held; }

private:
    int m_pid = -1;
    int m_release = -1; // closed to end the hold
    bool m_held = false;
};

class TempAppFolder {
public:
    explicit TempAppFolder(bool deliveredRows = true);
    ~TempAppFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // A connection of its own on the database (not AppConnection).
    db::ConnectionPtr connect() const;
    // Runs one statement on a connection of its own.
    void exec(const QString &sql, const db::Params &params = {}) const;
    QVariant scalar(const QString &sql, const db::Params &params = {}) const;

private:
    QTemporaryDir m_dir;
};

} // namespace testing_support
