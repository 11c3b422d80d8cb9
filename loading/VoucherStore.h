// The voucher tables as a load writes them: LoadedPin holds two vouchers a
// row, LoadedPin_Suppl three and LoadedPin_Suppl_2 four. Each voucher of a
// pass goes into the next slot of every table: a row holds consecutive
// vouchers of one pass, and a row that the pass leaves short keeps its
// further slots empty (" " in RPin and serial, 0 in counta).
#pragma once

#include "Database.h"
#include "PinRecords.h"

#include <QString>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace loading {

// One prepared statement kept for the whole pass; values are bound by
// position, and bindings that are not rebound keep their value.
class PreparedStatement {
public:
    PreparedStatement(db::Connection &connection, const QString &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    void bind(int index, const QString &text); // index from 1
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

// What every voucher of one pass shares.
struct PassValues {
    QString network;  // code, as stored
    QString batch;    // batch reference, trimmed
    QString loadDate; // short-date text
    QString loadTime; // "HH:MM:SS AMPM"
    QString loader;   // the signed-in operator
};

// The tables a window writes, in writing order.
struct TableLayout {
    QString name;
    int perRow;
};
std::vector<TableLayout> tablesFor(Variant variant);

// Writes the vouchers of one pass. Every statement is prepared once; the
// caller holds the transaction.
class VoucherWriter {
public:
    VoucherWriter(db::Connection &connection, Variant variant, const PassValues &values);
    ~VoucherWriter();
    // Stores voucher number n in every table. A row is written when it is
    // full; finish() writes the rows left short. Throws db::DbError.
    void store(qint64 number, const PinRecord &record);
    // Writes the rows still in hand; call once, at the end of the pass,
    // before committing. Throws db::DbError.
    void finish();

private:
    struct Table;
    void flush(Table &table);

    QString m_batch;
    std::vector<std::unique_ptr<Table>> m_tables;
};

} // namespace loading
