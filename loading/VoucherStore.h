// The voucher tables as a load writes them: LoadedPin holds two vouchers a
// row, LoadedPin_Suppl three and LoadedPin_Suppl_2 four. Each voucher of a
// pass goes into the next slot of every table; slot 0 inserts a new row with
// the further slots empty (" " in RPin and serial, 0 in counta), the other
// slots fill the row that this pass inserted last, found by its row id.
#pragma once

#include "Database.h"
#include "PinRecords.h"

#include <QString>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace loading {

// The slot rotation of one table: next() gives the slot of the next stored
// voucher, 0 to perRow - 1, and wraps back to 0.
class SlotRotation {
public:
    explicit SlotRotation(int perRow) : m_perRow(perRow) {}
    int next()
    {
        const int slot = m_position;
        m_position = (m_position + 1) % m_perRow;
        return slot;
    }
    int position() const { return m_position; }
    void reset() { m_position = 0; }

private:
    int m_perRow;
    int m_position = 0;
};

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
    // Binds UTF-8 bytes without copying them: they must stay unchanged
    // until the statement is bound anew or finalized.
    void bindBorrowed(int index, const QByteArray &utf8);
    // Runs the statement once and makes it ready for the next run; returns
    // the number of rows changed. Throws db::DbError.
    int run();
    // Row id of the last row inserted on the statement's connection.
    qint64 lastInsertId() const;

private:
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
    // Stores voucher number n in every table. Throws db::DbError.
    void store(qint64 number, const PinRecord &record);

private:
    struct Table;
    QString m_batch;
    // The varying values of the voucher in hand, bound to every table's
    // statements without copies; declared before the tables so that they
    // outlive the statements.
    QByteArray m_indexNo, m_pin, m_serial, m_denom;
    std::vector<std::unique_ptr<Table>> m_tables;
};

} // namespace loading
