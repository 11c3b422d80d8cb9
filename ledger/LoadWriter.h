// The voucher tables as a load writes them: LoadedPin holds two vouchers a
// row, LoadedPin_Suppl three and LoadedPin_Suppl_2 four. Each voucher of a
// pass goes into the next slot of every table: a row holds consecutive
// vouchers of one pass, and a row that the pass leaves short keeps its
// further slots empty (" " in RPin and serial, 0 in counta).
#pragma once

#include "Database.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <memory>
#include <vector>

namespace ledger {

class PreparedStatement;

// What every voucher of one pass shares.
struct PassValues {
    QString network;  // code, as stored
    QString batch;    // batch reference, trimmed
    QString loadDate; // short-date text (loadDateText)
    QString loadTime; // "HH:MM:SS AMPM" (loadTimeText)
    QString loader;   // the signed-in operator
};

// The tables a pass writes: all three, or LoadedPin alone (the 17-digit
// MTN window).
enum class PassTables { All, LoadedPinOnly };

// One voucher of a pass as its record gave it.
struct VoucherText {
    QString pin;    // in the network's dash groups
    QString serial;
    QString denom;  // the denomination as text
};

// The date and time texts a load stores: the locale's short date with a
// four-digit year, and "HH:MM:SS AMPM".
QString loadDateFormat();
QString loadDateText(const QDate &date);
QString loadTimeText(const QTime &time);

// Marks the network's rows that are not "Older" yet "Older", and moves their
// counts in the tally with them. The caller holds the transaction. Throws
// db::DbError.
void markOlder(db::Connection &connection, const QString &network);

// Writes the vouchers of one pass and registers their PINs. Every statement
// is prepared once; the caller holds the transaction.
class LoadWriter {
public:
    // Throws db::DbError.
    LoadWriter(db::Connection &connection, PassTables tables, const PassValues &values);
    ~LoadWriter();
    LoadWriter(const LoadWriter &) = delete;
    LoadWriter &operator=(const LoadWriter &) = delete;

    // True when the network has the PIN of key (pinKey) stored, or
    // kept after a flush of printed stock: such a PIN is never stored again.
    // Throws db::DbError.
    bool isRegistered(const QByteArray &key);
    // Stores voucher number n in every table and registers its PIN's key. A
    // row is written when it is full; finish() writes the rows left short.
    // Throws db::DbError.
    void store(qint64 number, const VoucherText &voucher, const QByteArray &key);
    // Writes the rows still in hand and counts the pass's vouchers into the
    // tally; call once, at the end of the pass, before committing. Throws
    // db::DbError.
    void finish();

private:
    struct Table;
    void writeRow(Table &table);

    db::Connection &m_connection;
    PassValues m_values;
    qint64 m_stored = 0;
    std::vector<std::unique_ptr<Table>> m_tables;
    std::unique_ptr<PreparedStatement> m_registered;
    std::unique_ptr<PreparedStatement> m_enrol;
    // Keys that a flush of loaded stock released: a PIN stored again is
    // registered again. Only when the network has any.
    std::unique_ptr<PreparedStatement> m_reclaim;
};

} // namespace ledger
