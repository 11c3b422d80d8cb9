// The voucher ledger: what every window that reads or writes vouchers goes
// through, so that each PIN leaves the program exactly once on a first print.
//
// The three voucher tables hold the same vouchers grouped by two
// (LoadedPin), three (LoadedPin_Suppl) and four (LoadedPin_Suppl_2) to a
// row. A voucher's print state is the status of its own slot, and every
// write changes each voucher's slot in all three tables, so that they agree
// voucher by voucher. A row holds consecutive numbers of one load pass; a
// slot emptied by a flush holds the number 0 and is passed over by every
// reader. Counts are counts of vouchers, kept per batch in VoucherTally by
// the ledger's own writes: the ledger is the only code that writes the
// voucher tables, and each of its writes brings the tally in step in the
// same transaction.
#pragma once

#include "Database.h"
#include "VoucherColumns.h"

#include <QString>
#include <QVector>

#include <optional>

namespace ledger {

inline const QString kUnused = QStringLiteral("Unused");
inline const QString kPrinted = QStringLiteral("Printed");
inline const QString kLatest = QStringLiteral("Latest");
inline const QString kOlder = QStringLiteral("Older");
// The printer and re-printer of a voucher that nobody printed yet.
inline const QString kNil = QStringLiteral("Nil");

// The three voucher tables.
enum class Table { LoadedPin, Suppl, Suppl2 };
inline constexpr Table kTables[] = {Table::LoadedPin, Table::Suppl, Table::Suppl2};
QString tableName(Table table);
int slotsOf(Table table); // vouchers per row: 2, 3 or 4
// The table of a name in any letter case (LoadedPin for an unknown name).
Table tableNamed(const QString &name);

// Consecutive voucher numbers first..last.
struct Run {
    qint64 first = 0;
    qint64 last = 0;
    qint64 size() const { return last - first + 1; }
    bool operator==(const Run &o) const { return first == o.first && last == o.last; }
};

// Vouchers of one batch as sorted, disjoint runs.
struct BatchVouchers {
    QString network;
    QString batch;
    QVector<Run> runs;
    qint64 count() const;
    bool contains(qint64 number) const;
};

// Vouchers of one or more batches, batch by batch in the order they print.
class VoucherSet {
public:
    // Adds numbers of a batch (any order, repeats ignored).
    void add(const QString &network, const QString &batch, QVector<qint64> numbers);
    const QVector<BatchVouchers> &batches() const { return m_batches; }
    qint64 count() const;
    bool isEmpty() const { return count() == 0; }
    // The batch's entry, or nullptr; batch references compare without
    // regard to letter case, as the database compares them.
    const BatchVouchers *find(const QString &network, const QString &batch) const;
    bool contains(const QString &network, const QString &batch, qint64 number) const;

private:
    QVector<BatchVouchers> m_batches;
};

// ---- Counts and figures -------------------------------------------------

// Unprinted vouchers of the network's latest batch(es).
qint64 unprintedCount(db::Connection &connection, const QString &network);
// Unprinted vouchers of the network, latest and older batches.
qint64 unprintedCountOfAllLoads(db::Connection &connection, const QString &network);
// Printed vouchers of the network, latest and older batches.
qint64 printedCount(db::Connection &connection, const QString &network);
// True when any voucher of the network, in any batch, is unprinted.
bool hasUnused(db::Connection &connection, const QString &network);
// True when any voucher with the status exists (of the network, or of any
// network when network is empty).
bool hasStatus(db::Connection &connection, const QString &status, const QString &network = {});
// True when a LoadedPin row carries the batch reference in any letter case.
bool batchInUse(db::Connection &connection, const QString &batch);
// True when the network has any voucher row at all.
bool networkHasVouchers(db::Connection &connection, const QString &network);
// The load date of the batch's lowest-numbered voucher as it is stored; empty
// when the batch has none.
QString batchLoadDate(db::Connection &connection, const QString &network, const QString &batch);
// The batches of the network whose rows are "Latest".
QStringList latestBatches(db::Connection &connection, const QString &network);
// The batches of the network that hold a printed voucher, in load order
// (the newest last).
QStringList printedBatches(db::Connection &connection, const QString &network);

// Voucher numbers and counts of one batch, or of the network's latest
// batch(es). A number that no voucher has is a null QVariant.
struct Figures {
    QVariant highest;        // highest voucher number
    QVariant lowest;         // lowest voucher number
    QVariant highestPrinted; // highest number of a printed voucher
    qint64 unused = 0;       // unprinted vouchers
    qint64 printed = 0;      // printed vouchers
};
Figures latestFigures(db::Connection &connection, const QString &network);
Figures batchFigures(db::Connection &connection, const QString &network, const QString &batch);

// The lowest number of an unprinted voucher of the network's latest
// batch(es); null when none is left. Reads the batch in number order up to
// that voucher.
QVariant lowestUnused(db::Connection &connection, const QString &network);

// True when a voucher numbered from..to of the network's latest batch(es)
// is printed.
bool printedInRange(db::Connection &connection, const QString &network, qint64 from, qint64 to);

// ---- Selections -----------------------------------------------------------

// A row of a voucher table that a job's sheets show, with the slots whose
// voucher belongs to the job (bit k for slot k); the other slots print empty.
struct SheetRow {
    qint64 rowid = 0;
    quint8 shown = 0;
};

// The vouchers of a job and the rows of one table that show them, in print
// order (batch by batch, by voucher number).
struct Selection {
    Table table = Table::LoadedPin;
    VoucherSet vouchers;
    QVector<SheetRow> rows;
};

// Numbers from..to, both included; no range means every number.
struct NumberRange {
    qint64 from = 0;
    qint64 to = 0;
};

// The unprinted vouchers of the network (every batch), or those numbered
// within range, as the rows of table show them: each batch once, each row
// and each voucher once. Throws db::DbError.
Selection selectUnused(db::Connection &connection, Table table, const QString &network,
                       std::optional<NumberRange> range = std::nullopt);
// The printed vouchers of one batch of the network, or those numbered within
// range. Throws db::DbError.
Selection selectPrinted(db::Connection &connection, Table table, const QString &network, const QString &batch,
                        std::optional<NumberRange> range = std::nullopt);

// ---- Marks ----------------------------------------------------------------

// What a committed set of marks changed, so that it can be taken back.
struct MarkReceipt {
    enum class Kind { None, Printed, Reprinted };
    Kind kind = Kind::None;
    VoucherSet vouchers;
    QString user;
    // Re-print: the re-printer columns of LoadedPin as they were, for runs of
    // consecutive row ids that held the same values.
    struct Previous {
        qint64 firstRow = 0;
        qint64 lastRow = 0;
        QVariant reprinter;  // RPrintedby
        QVariant reprinter1; // RPrintedby1
    };
    QVector<Previous> previous;
};

// Marks the vouchers "Printed" with user as printer, slot by slot in all
// three tables, in one transaction. Every voucher must still be unprinted:
// otherwise nothing is marked and DbError says why. The slot's printer column
// is printedby for the first slot and printedby1 for the second (the third
// and fourth slots of the wider tables have none).
MarkReceipt markPrinted(db::Connection &connection, const VoucherSet &vouchers, const QString &user);
// Records user as re-printer of the vouchers in LoadedPin (RPrintedby for a
// row's first voucher, RPrintedby1 for its second), in one transaction;
// every voucher must be printed. No status changes.
MarkReceipt markReprinted(db::Connection &connection, const VoucherSet &vouchers, const QString &user);
// Takes committed marks back in one transaction: printed vouchers return to
// unprinted with the printer columns a load leaves on an unprinted voucher
// ("Nil" for the first slot, empty for the second), and re-printer columns
// get back the values they held. Throws db::DbError (nothing changes then).
void takeBack(db::Connection &connection, const MarkReceipt &receipt);

// ---- Flush ----------------------------------------------------------------

// The vouchers a flush removes besides their print state: those of every
// network, or those of one batch of one network (of one denomination, when
// one is named).
struct FlushScope {
    QString network; // empty: every network and batch
    QString batch;
    QString denomination; // empty: any denomination
    static FlushScope everything() { return {}; }
    static FlushScope batchOf(const QString &network, const QString &batch, const QString &denomination = {})
    {
        return {network, batch, denomination};
    }
    bool isEverything() const { return network.isEmpty(); }
};

// Removes every voucher of the print state (kUnused or kPrinted) within
// scope from all three tables, voucher by voucher, in one transaction: a row
// whose vouchers all go is deleted; in a row that keeps a voucher, each
// flushed slot is emptied as a load leaves an empty slot. The PINs of
// flushed unprinted vouchers are released from the register (PinReleased),
// so that they can be loaded again; those of flushed printed vouchers stay
// registered, so that they are never loaded (and sold) again. Returns the number of vouchers removed.
// Throws db::DbError; nothing changes then. A scope that names a network
// must name a batch.
qint64 flush(db::Connection &connection, const QString &status, const FlushScope &scope);

// ---- Tally ----------------------------------------------------------------

// Counts every voucher of LoadedPin anew into the tally: what a database of
// an earlier version gets when it is brought up to date, and what brings the
// tally in step after rows were written by other means than the ledger (the
// tests' fixtures). Runs in the caller's transaction when one is open, in
// one of its own otherwise. Throws db::DbError; the tally is as it was then.
void recountTally(db::Connection &connection);

} // namespace ledger
