#include "Database.h"
#include "VectorState.h"

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlite3.h>

#include <openssl/evp.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <atomic>
#include <memory>

namespace db {

namespace {

std::atomic<int> g_openCount{0};

// The file's key is derived from the passphrase and the salt stored in the
// file's first 16 bytes (PBKDF2-HMAC-SHA1, the cipher's default of 64000
// rounds). Deriving costs tens of milliseconds, so each (passphrase, salt)
// pair is derived once per process and later opens use the raw key.
constexpr int kSaltSize = 16;
constexpr int kKeySize = 32;
constexpr int kKdfIterations = 64000;
// Pages of 16384 bytes: a print's marks touch each page of the voucher tables
// once, and the cipher works a page at a time, so fewer, larger pages make
// the marks and flushes faster. Databases made earlier keep their pages of
// 4096 bytes, or the cipher's old default of 1024, and open all the same.
constexpr int kPageSize = 16384;
constexpr int kEarlierPageSizes[] = {4096, 1024};
// How long a statement, and the open itself, waits for a lock that another
// process holds (a reader such as the sqlcipher shell, the last connection
// of another process folding the log into the file) before it gives up.
constexpr int kBusyTimeoutMs = 5000;

QMutex g_keyMutex;
QHash<QByteArray, QByteArray> g_rawKeys; // passphrase + salt -> "x'hex'"

// The salt is read through the file that SQLite itself has open for the
// connection. Opening the file a second time would not do: closing any other
// descriptor of the database file drops every POSIX lock this process holds on
// it, and another process would then take our connections for gone and fold
// away the write-ahead log they still write into.
QByteArray readSalt(sqlite3 *handle)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return {};
    QByteArray salt(kSaltSize, '\0');
    if (file->pMethods->xRead(file, salt.data(), kSaltSize, 0) != SQLITE_OK)
        return {};
    return salt;
}

QByteArray rawKeyFor(const QByteArray &passphrase, const QByteArray &salt)
{
    const QByteArray cacheKey = passphrase + '\0' + salt;
    QMutexLocker lock(&g_keyMutex);
    auto it = g_rawKeys.constFind(cacheKey);
    if (it != g_rawKeys.constEnd())
        return *it;
    unsigned char key[kKeySize];
    if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.constData(), int(passphrase.size()),
                               reinterpret_cast<const unsigned char *>(salt.constData()),
                               int(salt.size()), kKdfIterations, kKeySize, key) != 1)
        return {};
    QByteArray raw = "x'" + QByteArray(reinterpret_cast<const char *>(key), kKeySize).toHex() + "'";
    g_rawKeys.insert(cacheKey, raw);
    return raw;
}

// A lock that another process held longer than the wait: never a wrong key.
QString busyMessage(const QString &path)
{
    return QStringLiteral("The database file '%1' is busy: another program has kept it locked for %2 seconds. "
                          "Close that program, or wait until it has finished, and try again.")
        .arg(QDir::toNativeSeparators(path))
        .arg(kBusyTimeoutMs / 1000);
}

QString errorText(sqlite3 *handle)
{
    return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
}

void bindAll(sqlite3_stmt *stmt, const Params &params, sqlite3 *handle)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        throw DbError(QStringLiteral("Statement expects %1 values but was given %2.")
                          .arg(expected).arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params.at(i);
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt, i + 1, qint64(v.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw DbError(errorText(handle));
    }
}

QVariant columnValue(sqlite3_stmt *stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, col));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                                          sqlite3_column_bytes(stmt, col)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)),
                                   sqlite3_column_bytes(stmt, col)));
    default:
        return QVariant();
    }
}

// One step of a statement, from a clean vector state (see VectorState.h).
int step(sqlite3_stmt *stmt)
{
    clearVectorState();
    return sqlite3_step(stmt);
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3 *handle, const QString &sql)
    {
        if (!handle)
            throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_stmt, &tail) != SQLITE_OK) {
            const QString message = errorText(handle);
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw DbError(message);
        }
        if (!m_stmt)
            throw DbError(QStringLiteral("The statement is empty."));
        if (tail && *tail) {
            // Only one statement per call: a value can never smuggle a second one in.
            for (const char *p = tail; *p; ++p) {
                if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
                    sqlite3_finalize(m_stmt);
                    m_stmt = nullptr;
                    throw DbError(QStringLiteral("Only one statement may be run at a time."));
                }
            }
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }
    // Hands the prepared statement over to the caller, who finalizes it.
    sqlite3_stmt *release()
    {
        sqlite3_stmt *stmt = m_stmt;
        m_stmt = nullptr;
        return stmt;
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace

DbError::DbError(const QString &description)
    : std::runtime_error(description.toStdString()), m_description(description)
{
}

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

void Connection::open(const QString &path, const QString &passphrase)
{
    close();
    sqlite3 *handle = nullptr;
    const QByteArray nativePath = QFile::encodeName(path);
    int rc = sqlite3_open_v2(nativePath.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        QString message = errorText(handle);
        sqlite3_close(handle);
        if (!QFile::exists(path))
            message = QStringLiteral("Could not find file '%1'.").arg(path);
        throw DbError(message);
    }

    // An empty file would open as a new, empty database: it is not ours.
    if (QFileInfo(path).size() == 0) {
        sqlite3_close(handle);
        throw DbError(QStringLiteral("The file '%1' is empty: it is not a database.").arg(path));
    }

    // A fresh handle per attempt, so that no half-applied key stays on it.
    // Databases are made with 16384-byte pages; those of earlier versions
    // have 4096 or 1024.
    auto attempt = [&](const QByteArray &key, int pageSize) -> bool {
        sqlite3_close(handle);
        handle = nullptr;
        rc = sqlite3_open_v2(nativePath.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (rc != SQLITE_OK)
            return false;
        // The key is tried on the first page read, which waits for a lock
        // that another process holds, as every later statement does.
        sqlite3_busy_timeout(handle, kBusyTimeoutMs);
        if (sqlite3_key(handle, key.constData(), int(key.size())) != SQLITE_OK)
            return false;
        const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(pageSize) + ";";
        sqlite3_exec(handle, pragma.constData(), nullptr, nullptr, nullptr);
        return sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) == SQLITE_OK;
    };

    const QByteArray pass = passphrase.toUtf8();
    const QByteArray salt = readSalt(handle);
    const QByteArray raw = salt.isEmpty() ? QByteArray() : rawKeyFor(pass, salt);
    bool ok = false;
    // A failure other than a wrong key (the log beside the file cannot be
    // made, for one) ends the attempts: another key would not mend it.
    auto wrongKey = [&] { return handle && (sqlite3_errcode(handle) & 0xff) == SQLITE_NOTADB; };
    bool stopped = false;
    const int pageSizes[] = {kPageSize, kEarlierPageSizes[0], kEarlierPageSizes[1]};
    for (const int pageSize : pageSizes)
        if (!ok && !stopped && !raw.isEmpty())
            stopped = !(ok = attempt(raw, pageSize)) && !wrongKey();
    for (const int pageSize : pageSizes)
        if (!ok && !stopped)
            stopped = !(ok = attempt(pass, pageSize)) && !wrongKey();
    if (!ok) {
        QString message = errorText(handle);
        const QString folder = QFileInfo(path).absolutePath();
        const int failure = handle ? sqlite3_errcode(handle) & 0xff : SQLITE_OK;
        if (wrongKey())
            message = QStringLiteral("Not a valid password, or the file '%1' is not a database.").arg(path);
        else if (failure == SQLITE_BUSY || failure == SQLITE_LOCKED)
            message = busyMessage(path);
        else if (failure == SQLITE_CANTOPEN && !QFileInfo(folder).isWritable())
            message = QStringLiteral("The folder '%1' does not allow the database to be written: %2")
                          .arg(QDir::toNativeSeparators(folder), message);
        sqlite3_close(handle);
        throw DbError(message);
    }
    sqlite3_exec(handle, "PRAGMA cache_size=-65536;", nullptr, nullptr, nullptr);
    sqlite3_exec(handle, "PRAGMA temp_store=MEMORY;", nullptr, nullptr, nullptr);
    // After a large commit the log is cut back to this size once it was
    // copied into the database file.
    sqlite3_exec(handle, "PRAGMA journal_size_limit=67108864;", nullptr, nullptr, nullptr);
    m_db = handle;
    m_path = path;
    ++g_openCount;
}

void Connection::create(const QString &path, const QString &passphrase)
{
    createFile(path, passphrase, kPageSize);
}

void Connection::createFile(const QString &path, const QString &passphrase, int pageSize)
{
    close();
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("'%1' already exists.").arg(path));
    sqlite3 *handle = nullptr;
    const QByteArray nativePath = QFile::encodeName(path);
    if (sqlite3_open_v2(nativePath.constData(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        const QString message = errorText(handle);
        sqlite3_close(handle);
        throw DbError(message);
    }
    const QByteArray pass = passphrase.toUtf8();
    const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(pageSize) + ";";
    if (sqlite3_key(handle, pass.constData(), int(pass.size())) != SQLITE_OK
        || sqlite3_exec(handle, pragma.constData(), nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString message = errorText(handle);
        sqlite3_close(handle);
        throw DbError(message);
    }
    m_db = handle;
    m_path = path;
    ++g_openCount;
}

void Connection::checkWritable()
{
    if (!m_db)
        throw DbError(QStringLiteral("The connection is not open."));
    const QString file = QDir::toNativeSeparators(m_path);
    if (sqlite3_db_readonly(m_db, "main") == 1)
        throw DbError(QStringLiteral("The database file '%1' is read-only: it cannot be opened for writing.").arg(file));
    // A write that reaches the file: it needs the file and, for its journal,
    // the folder to be writable. Rolled back, it leaves the file as it was.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if ((sqlite3_errcode(m_db) & 0xff) == SQLITE_BUSY)
            throw DbError(busyMessage(m_path));
        throw DbError(QStringLiteral("The database file '%1' cannot be opened for writing: %2")
                          .arg(file, errorText(m_db)));
    }
    const int rc = sqlite3_exec(m_db, "CREATE TABLE cardmill_write_check (x);", nullptr, nullptr, nullptr);
    const QString reason = errorText(m_db);
    const int extended = sqlite3_extended_errcode(m_db);
    sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return;
    if ((extended & 0xff) == SQLITE_READONLY)
        throw DbError(QStringLiteral("The database file '%1' is read-only: it cannot be opened for writing.").arg(file));
    if ((extended & 0xff) == SQLITE_CANTOPEN || (extended & 0xff) == SQLITE_IOERR)
        throw DbError(QStringLiteral("The folder '%1' does not allow the database to be written: %2")
                          .arg(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath()), reason));
    throw DbError(QStringLiteral("The database file '%1' cannot be opened for writing: %2").arg(file, reason));
}

void Connection::backupTo(const QString &target, const QString &passphrase)
{
    if (!m_db)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    // The copy takes the pages as they are, so it has the page size of the
    // original (a database of an earlier version has smaller pages).
    const int pageSize = scalar(QStringLiteral("PRAGMA cipher_page_size")).toInt();
    Connection copy;
    copy.createFile(target, passphrase, pageSize > 0 ? pageSize : kPageSize);
    // From here on a failure removes the half-made copy.
    auto fail = [&](const QString &message) {
        copy.close();
        QFile::remove(target);
        throw DbError(message);
    };
    sqlite3_backup *backup = sqlite3_backup_init(copy.m_db, "main", m_db, "main");
    if (!backup)
        fail(errorText(copy.m_db));
    // One step copies every page under one read lock: a snapshot of the
    // last commit, whatever other connections write meanwhile.
    const int stepRc = sqlite3_backup_step(backup, -1);
    const int finishRc = sqlite3_backup_finish(backup);
    if (stepRc != SQLITE_DONE || finishRc != SQLITE_OK)
        fail(errorText(copy.m_db));
    copy.close();
}

bool Connection::useWriteAheadLog()
{
    return scalar(QStringLiteral("PRAGMA journal_mode=WAL")).toString().compare(QLatin1String("wal"),
                                                                                 Qt::CaseInsensitive)
           == 0;
}

void Connection::checkpoint()
{
    scalar(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
}

CheckpointLater::CheckpointLater(Connection &connection)
    : m_connection(connection)
{
    m_pages = m_connection.scalar(QStringLiteral("PRAGMA wal_autocheckpoint")).toInt();
    m_connection.scalar(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
}

CheckpointLater::~CheckpointLater()
{
    try {
        m_connection.scalar(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(m_pages));
    } catch (const DbError &) {
    }
}

void Connection::close()
{
    if (!m_db)
        return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    --g_openCount;
}

void Connection::setBusyTimeout(int milliseconds)
{
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

int Connection::openCount()
{
    return g_openCount.load();
}

int Connection::execute(const QString &sql, const Params &params)
{
    Statement stmt(m_db, sql);
    bindAll(stmt.get(), params, m_db);
    int rc;
    while ((rc = step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw DbError(errorText(m_db));
    return sqlite3_changes(m_db);
}

void Connection::executeScript(const QString &sql)
{
    if (!m_db)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    char *err = nullptr;
    const QByteArray script = sql.toUtf8();
    clearVectorState();
    if (sqlite3_exec(m_db, script.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : errorText(m_db);
        sqlite3_free(err);
        throw DbError(message);
    }
}

qint64 Connection::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

Connection::Result Connection::query(const QString &sql, const Params &params)
{
    Statement stmt(m_db, sql);
    bindAll(stmt.get(), params, m_db);
    Result result;
    const int columns = sqlite3_column_count(stmt.get());
    for (int c = 0; c < columns; ++c)
        result.columns << QString::fromUtf8(sqlite3_column_name(stmt.get(), c));
    int rc;
    while ((rc = step(stmt.get())) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << columnValue(stmt.get(), c);
        result.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        throw DbError(errorText(m_db));
    return result;
}

QVariant Connection::scalar(const QString &sql, const Params &params)
{
    Statement stmt(m_db, sql);
    bindAll(stmt.get(), params, m_db);
    const int rc = step(stmt.get());
    if (rc == SQLITE_ROW)
        return columnValue(stmt.get(), 0);
    if (rc != SQLITE_DONE)
        throw DbError(errorText(m_db));
    return QVariant();
}

void Connection::begin()
{
    execute(QStringLiteral("BEGIN IMMEDIATE"));
}

void Connection::commit()
{
    execute(QStringLiteral("COMMIT"));
}

void Connection::rollback()
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
}

bool Connection::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    m_connection.begin();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_connection.rollback();
}

void Transaction::commit()
{
    m_connection.commit();
    m_done = true;
}

Cursor::Cursor(Connection &connection, const QString &sql, const Params &params) : m_db(connection.handle())
{
    auto statement = std::make_unique<Statement>(m_db, sql);
    bindAll(statement->get(), params, m_db);
    m_stmt = statement->release();
}

Cursor::~Cursor()
{
    sqlite3_finalize(m_stmt);
}

bool Cursor::next()
{
    const int rc = step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        throw DbError(errorText(m_db));
    return false;
}

qint64 Cursor::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString Cursor::text(int column) const
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                             sqlite3_column_bytes(m_stmt, column));
}

bool Cursor::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant Cursor::value(int column) const
{
    return columnValue(m_stmt, column);
}

int Cursor::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Cursor::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

void Recordset::open(const QString &sql, const ConnectionPtr &connection, const Params &params)
{
    close();
    if (!connection)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    m_result = connection->query(sql, params);
    m_connection = connection;
    m_pos = 0;
    m_open = true;
}

void Recordset::close()
{
    m_open = false;
    m_result = {};
    m_pos = 0;
    m_connection.reset();
}

bool Recordset::bof() const
{
    return !m_open || m_result.rows.isEmpty();
}

bool Recordset::eof() const
{
    return !m_open || m_pos >= m_result.rows.size();
}

void Recordset::moveNext()
{
    if (eof())
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    ++m_pos;
}

void Recordset::moveFirst()
{
    m_pos = 0;
}

int Recordset::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_result.columns.size(); ++i)
        if (m_result.columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::field(const QString &name) const
{
    if (!m_open)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    const int col = columnIndex(name);
    if (col < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    if (eof())
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    return m_result.rows.at(m_pos).at(col);
}

QString Recordset::text(const QString &name) const
{
    const QVariant v = field(name);
    return v.isNull() ? QString() : v.toString();
}

qint64 Recordset::number(const QString &name) const
{
    const QVariant v = field(name);
    return v.isNull() ? 0 : v.toLongLong();
}

bool Recordset::isNull(const QString &name) const
{
    return field(name).isNull();
}

} // namespace db
