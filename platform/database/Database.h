// The database layer: a connection to an encrypted database file and the
// recordsets read from it. Every value reaches SQL as a bound parameter.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <QStringList>

#include <memory>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A failed open, statement or field access. description() is the text shown
// to the operator (for example under "Startup exception!").
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &description);
    QString description() const { return m_description; }

private:
    QString m_description;
};

using Params = QVariantList;

// One connection to the database file. Made unopened; open() keys it and
// checks that the key fits before returning. Shared through shared_ptr so a
// recordset keeps the connection it was opened on alive.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens an existing file read-write (never creates one) and keys it with
    // the passphrase. Throws DbError with a description on any failure; the
    // connection is then unopened.
    void open(const QString &path, const QString &passphrase);
    // Creates a new, empty encrypted database file (never over an existing
    // one) and opens it. Throws DbError.
    void create(const QString &path, const QString &passphrase);
    bool isOpen() const { return m_db != nullptr; }
    void close();
    QString path() const { return m_path; }
    // Throws DbError with the reason when the opened database cannot be
    // written: a read-only file, or a folder in which the database cannot
    // keep its journal. Tries a write that it rolls back; nothing changes.
    void checkWritable();

    // Runs one statement with bound values; returns the number of rows it
    // changed. Throws DbError (also when the connection is not open).
    int execute(const QString &sql, const Params &params = {});
    // Runs a script of several statements without parameters (schema files).
    void executeScript(const QString &sql);
    // Row id of the last row this connection inserted.
    qint64 lastInsertId() const;

    // Rows of a query, read at once. Throws DbError.
    struct Result {
        QStringList columns;
        QVector<QVariantList> rows;
    };
    Result query(const QString &sql, const Params &params = {});
    // First column of the first row, or a null QVariant when there is none.
    QVariant scalar(const QString &sql, const Params &params = {});

    // Copies the whole database, as one consistent snapshot of what is
    // committed, into a new file at target encrypted with passphrase. Never
    // writes over an existing file. Throws DbError; a target it began is
    // removed again.
    void backupTo(const QString &target, const QString &passphrase);

    // Keeps the database's changes in a write-ahead log beside its file (a
    // setting the file keeps): a commit writes each changed page once, and
    // readers on other connections never hold up a writer. False when the
    // database keeps its rollback journal (another connection had it open).
    // Throws DbError.
    bool useWriteAheadLog();
    // Copies what the log holds into the database file, as far as no reader
    // still needs it. Throws DbError.
    void checkpoint();

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    sqlite3 *handle() const { return m_db; }
    // How long a statement waits for another process's lock before it
    // fails with "database is locked" (5 s after open).
    void setBusyTimeout(int milliseconds);

    // Number of Connection objects currently opened in this process (tests).
    static int openCount();

private:
    void createFile(const QString &path, const QString &passphrase, int pageSize);

    sqlite3 *m_db = nullptr;
    QString m_path;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// A query read row by row, for results too large to hold at once. The
// statement is prepared and bound when the cursor is made; next() steps to
// the following row. Values are read by column position.
class Cursor {
public:
    // Throws DbError (also when the connection is not open).
    Cursor(Connection &connection, const QString &sql, const Params &params = {});
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    // Steps to the next row; false after the last. Throws DbError.
    bool next();
    qint64 integer(int column) const; // null reads as 0
    QString text(int column) const;   // null reads as an empty text
    bool isNull(int column) const;
    QVariant value(int column) const;
    int columnCount() const;
    QString columnName(int column) const;

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

// While it lives, a commit on the connection leaves the log as it is rather
// than copying it into the database file at once: a large commit is done
// sooner, and checkpoint() copies it when there is time.
class CheckpointLater {
public:
    explicit CheckpointLater(Connection &connection);
    ~CheckpointLater();
    CheckpointLater(const CheckpointLater &) = delete;
    CheckpointLater &operator=(const CheckpointLater &) = delete;

private:
    Connection &m_connection;
    int m_pages = 1000;
};

// Rolls back unless commit() is called; one guard per group of writes that
// belong together.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection &m_connection;
    bool m_done = false;
};

// A read-only, client-side recordset: all rows are read when it opens, so no
// statement stays pending; it holds its connection alive until closed.
class Recordset {
public:
    Recordset() = default;

    // Throws DbError; on failure the recordset stays closed.
    void open(const QString &sql, const ConnectionPtr &connection, const Params &params = {});
    bool isOpen() const { return m_open; }
    void close();

    bool bof() const;  // true when the recordset holds no row (or before the first)
    bool eof() const;  // past the last row
    void moveNext();
    void moveFirst();
    int recordCount() const { return int(m_result.rows.size()); }

    // Field of the current row by name in any letter case. Throws DbError
    // for an unknown name or when there is no current row.
    QVariant field(const QString &name) const;
    // The field as text; a null field gives an empty text.
    QString text(const QString &name) const;
    // The field as a whole number; null or non-numeric gives 0.
    qint64 number(const QString &name) const;
    bool isNull(const QString &name) const;

    ConnectionPtr connection() const { return m_connection; }

private:
    int columnIndex(const QString &name) const;

    bool m_open = false;
    int m_pos = 0;
    Connection::Result m_result;
    ConnectionPtr m_connection;
};

} // namespace db
