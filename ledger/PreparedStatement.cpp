/*
 * Wraps one SQLite statement prepared on the connection's handle. The bind methods set positional
 * values, and step() runs the statement once and resets it straight away, so run() and hasRow()
 * can be called again and again with the bindings left in place. Every SQLite failure becomes a
 * db::DbError carrying the connection's message.
 */
#include "PreparedStatement.h"

#include "VectorState.h"

#include <sqlite3.h>

namespace ledger {

PreparedStatement::PreparedStatement(db::Connection &connection, const QString &sql)
    : m_db(connection.handle())
{
    if (!m_db)
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    const QByteArray text = sql.toUtf8();
    // The message is read before sqlite3_finalize, which does nothing on the null statement a
    // failed prepare leaves.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw db::DbError(message);
    }
}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(m_stmt);
}

void PreparedStatement::bind(int index, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since bytes is destroyed when bind returns.
    if (sqlite3_bind_text(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void PreparedStatement::bindBorrowed(int index, const QByteArray &utf8)
{
    if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void PreparedStatement::bind(int index, qint64 number)
{
    if (sqlite3_bind_int64(m_stmt, index, number) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void PreparedStatement::bindBlob(int index, const QByteArray &blob)
{
    if (sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

int PreparedStatement::step()
{
    db::clearVectorState();
    // The statement is reset whether the step succeeds or fails, so it can run again, and its
    // bindings survive the reset. Because of this, a query's columns are never readable here, only
    // its result code.
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        throw db::DbError(message);
    }
    sqlite3_reset(m_stmt);
    return rc;
}

int PreparedStatement::run()
{
    step();
    // sqlite3_changes counts the rows of the connection's most recent INSERT, UPDATE or DELETE, so
    // run() on a query reports an earlier statement's count.
    return sqlite3_changes(m_db);
}

bool PreparedStatement::hasRow()
{
    // Only the first step counts: one row is enough, and the reset drops the rest.
    return step() == SQLITE_ROW;
}

} // namespace ledger
