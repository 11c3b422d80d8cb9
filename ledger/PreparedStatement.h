// A statement prepared once and run many times, for the long passes over
// the voucher tables (a load, a flush's register keys).
#pragma once

#include "Database.h"

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace ledger {

// Values are bound by position (from 1); a binding that is not bound anew
// keeps its value between runs.
class PreparedStatement {
public:
    // Throws db::DbError.
    PreparedStatement(db::Connection &connection, const QString &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    void bind(int index, const QString &text);
    void bind(int index, qint64 number);
    void bindBlob(int index, const QByteArray &blob);
    // Binds UTF-8 bytes without copying them: they must stay unchanged
    // until the statement is bound anew or finalized.
    void bindBorrowed(int index, const QByteArray &utf8);
    // Runs the statement once and makes it ready for the next run; returns
    // the number of rows changed. Throws db::DbError.
    int run();
    // Runs a query once: true when it yields a row. Throws db::DbError.
    bool hasRow();

private:
    // Steps once and resets; the step's result code. Throws db::DbError.
    int step();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace ledger
