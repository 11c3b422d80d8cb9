#include "VoucherMarks.h"

#include "LedgerRows.h"
#include "VoucherColumns.h"
#include "VectorState.h"

#include <sqlite3.h>

#include <QHash>

#include <algorithm>
#include <cstring>

namespace ledger {

namespace {

// What the marks of one batch moved in LoadedPin, counted slot by slot as
// the statements run, per load state with the highest number moved. The
// tally is brought in step from these counts in one statement per load
// state, and the count proves that every voucher was in the expected state
// (LoadedPin holds each voucher once).
struct MoveCount {
    struct Load {
        qint64 count = 0;
        qint64 highest = 0;
    };
    qint64 moved = 0;
    QHash<QByteArray, Load> byLoad;
    // The entry of the load state seen last: a batch has one.
    QByteArray lastLoad;
    Load *last = nullptr;
};

// ledger_moved(status, load state, number): counts one moved slot of
// LoadedPin and gives back the status it moves to. A row without a load
// state counts under the empty one.
void movedFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    auto *count = static_cast<MoveCount *>(sqlite3_user_data(context));
    ++count->moved;
    const char *load = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const int size = sqlite3_value_bytes(argv[1]);
    if (!count->last || count->lastLoad.size() != size
        || (size > 0 && std::memcmp(count->lastLoad.constData(), load, size_t(size)) != 0)) {
        count->lastLoad = QByteArray(load, size);
        count->last = &count->byLoad[count->lastLoad];
        // The hash lookup can leave the vector state that slows SQLite's
        // step, which goes on when this returns (see VectorState.h).
        db::clearVectorState();
    }
    ++count->last->count;
    count->last->highest = std::max(count->last->highest, sqlite3_value_int64(argv[2]));
    sqlite3_result_value(context, argv[0]);
}

// While it lives, ledger_moved counts into count() on the connection.
class MoveCounter {
public:
    explicit MoveCounter(db::Connection &connection)
        : m_handle(connection.handle())
    {
        if (sqlite3_create_function_v2(m_handle, "ledger_moved", 3, SQLITE_UTF8, &m_count, movedFunction, nullptr,
                                       nullptr, nullptr)
            != SQLITE_OK)
            throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    }
    ~MoveCounter()
    {
        sqlite3_create_function_v2(m_handle, "ledger_moved", 3, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
    }
    MoveCounter(const MoveCounter &) = delete;
    MoveCounter &operator=(const MoveCounter &) = delete;

    MoveCount &count() { return m_count; }
    void reset() { m_count = MoveCount(); }

private:
    sqlite3 *m_handle;
    MoveCount m_count;
};

// The statements that mark the vouchers of one run in one table: in
// LoadedPin each slot whose number lies in the run and whose status is ?6
// becomes ?7, counted by ledger_moved. The count proves that every voucher
// of the run was in state ?6 (LoadedPin holds each voucher once), or the
// marks are refused whole; so in the two wider tables, which hold the same
// vouchers in the same states, each slot whose number lies in the run
// becomes ?7 without its status being tested a second time, and takes
// LoadedPin's state. The printer columns of the first two slots change with
// their slot, to ?5 and ?8. One statement for each of the two index ranges
// of rowsWithin.
QStringList markStatements(Table table)
{
    QStringList sets;
    for (int slot = 0; slot < slotsOf(table); ++slot) {
        const QString number = column("counta", slot);
        const QString status = column("pstatus", slot);
        const QString hit = table == Table::LoadedPin
                                ? QStringLiteral("(%1 BETWEEN ?3 AND ?4 AND %2 = ?6)").arg(number, status)
                                : QStringLiteral("(%1 BETWEEN ?3 AND ?4)").arg(number);
        const QString moved = table == Table::LoadedPin
                                  ? QStringLiteral("ledger_moved(?7, lstatus, %1)").arg(number)
                                  : QStringLiteral("?7");
        sets << QStringLiteral("%1 = CASE WHEN %2 THEN %3 ELSE %1 END").arg(status, hit, moved);
        if (slot < kSlotsWithPrinter) {
            const QString printer = column("printedby", slot);
            sets << QStringLiteral("%1 = CASE WHEN %2 THEN %3 ELSE %1 END")
                        .arg(printer, hit, slot == 0 ? QStringLiteral("?5") : QStringLiteral("?8"));
        }
    }
    QStringList statements;
    for (const QString &where : rowsWithin(table))
        statements << QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tableName(table), sets.join(QStringLiteral(", ")), where);
    return statements;
}

// Moves every voucher of the set from one print state to the other in all
// three tables, and the tally with them. LoadedPin
// holds every voucher once, so its count of moved slots proves that each
// voucher was in the expected state.
void moveStatus(db::Connection &connection, const VoucherSet &vouchers, const QString &fromStatus,
                const QString &toStatus, const QString &user)
{
    const bool toPrinted = toStatus == kPrinted;
    // The printed count's highest number is kept thus: a
    // batch that had none takes the highest moved; a known highest grows; a
    // voucher at or above it that stops being printed makes it unknown
    // until it is read again from the vouchers.
    const QString tally =
        toPrinted ? QStringLiteral("UPDATE VoucherTally SET unused = unused - ?1, printed = printed + ?1,"
                                   " hiprinted = CASE WHEN printed = 0 THEN ?2"
                                   "  WHEN hiknown = 1 AND ?2 > IFNULL(hiprinted, 0) THEN ?2 ELSE hiprinted END,"
                                   " hiknown = CASE WHEN printed = 0 THEN 1 ELSE hiknown END"
                                   " WHERE tnetwork = ?3 AND indexrt = ?4 AND lstatus = ?5")
                  : QStringLiteral("UPDATE VoucherTally SET printed = printed - ?1, unused = unused + ?1,"
                                   " hiknown = CASE WHEN ?2 >= IFNULL(hiprinted, 0) THEN 0 ELSE hiknown END"
                                   " WHERE tnetwork = ?3 AND indexrt = ?4 AND lstatus = ?5");
    // A printed voucher carries its printer; one taken back gets what a
    // load leaves on an unprinted voucher ("Nil" for the first slot,
    // nothing for the second).
    const QVariant printer0 = toPrinted ? QVariant(user) : QVariant(kNil);
    const QVariant printer1 = toPrinted ? QVariant(user) : QVariant();
    MoveCounter counter(connection);
    for (const BatchVouchers &batch : vouchers.batches()) {
        counter.reset();
        for (Table table : kTables) {
            const QStringList statements = markStatements(table);
            for (const Run &run : batch.runs) {
                const db::Params params{batch.network, batch.batch, run.first, run.last,
                                        printer0,      fromStatus,  toStatus,  printer1};
                for (const QString &sql : statements)
                    connection.execute(sql, params);
            }
        }
        const MoveCount &count = counter.count();
        if (count.moved != batch.count())
            throw db::DbError(
                QStringLiteral("Some vouchers of batch %1 are no longer %2; nothing was changed.")
                    .arg(batch.batch, fromStatus == kUnused ? QStringLiteral("unprinted") : QStringLiteral("printed")));
        for (auto load = count.byLoad.cbegin(); load != count.byLoad.cend(); ++load)
            if (connection.execute(tally, {load->count, load->highest, batch.network, batch.batch,
                                           QString::fromUtf8(load.key())})
                != 1)
                throw db::DbError(QStringLiteral("The counts of batch %1 could not be brought in step; nothing was "
                                                 "changed.")
                                      .arg(batch.batch));
    }
}

} // namespace

MarkReceipt markPrinted(db::Connection &connection, const VoucherSet &vouchers, const QString &user)
{
    MarkReceipt receipt;
    if (vouchers.isEmpty())
        return receipt;
    db::CheckpointLater later(connection);
    db::Transaction transaction(connection);
    moveStatus(connection, vouchers, kUnused, kPrinted, user);
    transaction.commit();
    receipt.kind = MarkReceipt::Kind::Printed;
    receipt.vouchers = vouchers;
    receipt.user = user;
    return receipt;
}

MarkReceipt markReprinted(db::Connection &connection, const VoucherSet &vouchers, const QString &user)
{
    MarkReceipt receipt;
    if (vouchers.isEmpty())
        return receipt;
    db::CheckpointLater later(connection);
    db::Transaction transaction(connection);
    for (const BatchVouchers &batch : vouchers.batches()) {
        for (const Run &run : batch.runs) {
            // What the re-printer columns held, for taking the marks back,
            // and a proof that every voucher of the run is printed.
            db::Cursor rows(connection,
                            selectWithin(Table::LoadedPin,
                                         QStringLiteral("rowid, %1, %2, %3, %4, %5, %6")
                                             .arg(column("counta", 0), column("pstatus", 0), column("counta", 1),
                                                  column("pstatus", 1), column("RPrintedby", 0),
                                                  column("RPrintedby", 1)))
                                + QStringLiteral(" ORDER BY 1"),
                            {batch.network, batch.batch, run.first, run.last});
            qint64 printed = 0;
            while (rows.next()) {
                bool hit = false;
                for (int slot = 0; slot < 2; ++slot) {
                    const qint64 number = rows.integer(1 + slot * 2);
                    if (number >= run.first && number <= run.last) {
                        hit = true;
                        if (isStatus(rows.text(2 + slot * 2), kPrinted))
                            ++printed;
                    }
                }
                if (!hit)
                    continue;
                const qint64 rowid = rows.integer(0);
                const QVariant r0 = rows.value(5);
                const QVariant r1 = rows.value(6);
                if (!receipt.previous.isEmpty()) {
                    MarkReceipt::Previous &last = receipt.previous.last();
                    if (last.lastRow + 1 == rowid && last.reprinter == r0 && last.reprinter1 == r1
                        && last.reprinter.isNull() == r0.isNull() && last.reprinter1.isNull() == r1.isNull()) {
                        last.lastRow = rowid;
                        continue;
                    }
                }
                receipt.previous.append({rowid, rowid, r0, r1});
            }
            if (printed != run.size())
                throw db::DbError(QStringLiteral("Some vouchers of batch %1 are not printed; nothing was changed.")
                                      .arg(batch.batch));
            QStringList sets;
            for (int slot = 0; slot < slotsOf(Table::LoadedPin); ++slot)
                sets << QStringLiteral("%1 = CASE WHEN %2 BETWEEN ?3 AND ?4 AND %3 = ?6 THEN ?5 ELSE %1 END")
                            .arg(column("RPrintedby", slot), column("counta", slot), column("pstatus", slot));
            for (const QString &where : rowsWithin(Table::LoadedPin))
                connection.execute(QStringLiteral("UPDATE LoadedPin SET %1 WHERE %2")
                                       .arg(sets.join(QStringLiteral(", ")), where),
                                   {batch.network, batch.batch, run.first, run.last, user, kPrinted});
        }
    }
    transaction.commit();
    receipt.kind = MarkReceipt::Kind::Reprinted;
    receipt.vouchers = vouchers;
    receipt.user = user;
    return receipt;
}

void takeBack(db::Connection &connection, const MarkReceipt &receipt)
{
    if (receipt.kind == MarkReceipt::Kind::None)
        return;
    db::Transaction transaction(connection);
    if (receipt.kind == MarkReceipt::Kind::Printed) {
        moveStatus(connection, receipt.vouchers, kPrinted, kUnused, receipt.user);
        // The tally lost its highest printed number with the marks: it is
        // read again from the batch's vouchers.
        for (const BatchVouchers &batch : receipt.vouchers.batches())
            connection.execute(
                QStringLiteral("UPDATE VoucherTally SET hiknown = 1, hiprinted = (SELECT NULLIF(max("
                               " max(IFNULL(CASE WHEN p.pstatus = ?3 THEN p.counta END, 0)),"
                               " max(IFNULL(CASE WHEN p.pstatus1 = ?3 THEN p.counta1 END, 0))), 0)"
                               " FROM LoadedPin p WHERE p.tnetwork = VoucherTally.tnetwork"
                               " AND p.indexrt = VoucherTally.indexrt AND p.lstatus = VoucherTally.lstatus)"
                               " WHERE tnetwork = ?1 AND indexrt = ?2 AND hiknown = 0"),
                {batch.network, batch.batch, kPrinted});
    } else {
        for (const MarkReceipt::Previous &p : receipt.previous)
            connection.execute(
                QStringLiteral("UPDATE LoadedPin SET RPrintedby=?, RPrintedby1=? WHERE rowid BETWEEN ? AND ?"),
                {p.reprinter, p.reprinter1, p.firstRow, p.lastRow});
    }
    transaction.commit();
}

} // namespace ledger
