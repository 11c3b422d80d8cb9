#include "VoucherLedger.h"

#include "PreparedStatement.h"
#include "PinRegister.h"

#include <sqlite3.h>

#include <QHash>
#include <QPair>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace ledger {

namespace {

// Statuses are compared without regard to letter case, as the database
// compares them.
bool isStatus(const QString &value, const QString &status)
{
    return value.compare(status, Qt::CaseInsensitive) == 0;
}

qint64 runTotal(const QVector<Run> &runs)
{
    qint64 total = 0;
    for (const Run &run : runs)
        total += run.size();
    return total;
}

QVector<Run> toRuns(QVector<qint64> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QVector<Run> runs;
    for (qint64 n : std::as_const(numbers)) {
        if (!runs.isEmpty() && runs.last().last + 1 == n)
            runs.last().last = n;
        else
            runs.append({n, n});
    }
    return runs;
}

QVector<Run> mergeRuns(QVector<Run> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.first < b.first; });
    QVector<Run> merged;
    for (const Run &run : std::as_const(runs)) {
        if (!merged.isEmpty() && run.first <= merged.last().last + 1)
            merged.last().last = std::max(merged.last().last, run.last);
        else
            merged.append(run);
    }
    return merged;
}

QVariant maxOf(const QVariant &a, const QVariant &b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    return a.toLongLong() >= b.toLongLong() ? a : b;
}

QVariant minOf(const QVariant &a, const QVariant &b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    return a.toLongLong() <= b.toLongLong() ? a : b;
}

// The highest and lowest numbers of a batch's vouchers. A row holds
// consecutive numbers, so the rows with the highest and the lowest first
// numbers hold them; rows whose first slot a flush emptied are read apart.
void numberBounds(db::Connection &connection, const QString &network, const QString &batch, QVariant &lowest,
                  QVariant &highest)
{
    for (const char *order : {"ASC", "DESC"}) {
        db::Cursor row(connection,
                       QStringLiteral("SELECT counta, counta1 FROM LoadedPin WHERE tnetwork=? AND indexrt=? AND counta>0"
                                      " ORDER BY counta %1 LIMIT 1")
                           .arg(QLatin1String(order)),
                       {network, batch});
        if (row.next()) {
            lowest = minOf(lowest, row.integer(0));
            highest = maxOf(highest, row.integer(1) > 0 ? row.integer(1) : row.integer(0));
        }
    }
    db::Cursor emptied(connection,
                       QStringLiteral("SELECT min(counta1), max(counta1) FROM LoadedPin WHERE tnetwork=? AND indexrt=?"
                                      " AND counta=0 AND counta1>0"),
                       {network, batch});
    if (emptied.next() && !emptied.isNull(0)) {
        lowest = minOf(lowest, emptied.integer(0));
        highest = maxOf(highest, emptied.integer(1));
    }
}

// The highest number of a printed voucher of the batch: kept by the tally,
// read from the vouchers when the tally no longer knows it.
QVariant highestPrintedOf(db::Connection &connection, const QString &network, const QString &batch)
{
    QVariant known;
    bool stale = false;
    // A row without printed vouchers has no highest printed number,
    // whatever it last held.
    db::Cursor tally(connection,
                     QStringLiteral("SELECT hiprinted, hiknown FROM VoucherTally WHERE tnetwork=? AND indexrt=?"
                                    " AND printed>0"),
                     {network, batch});
    while (tally.next()) {
        if (tally.integer(1) == 0)
            stale = true;
        else if (!tally.isNull(0) && tally.integer(0) > 0)
            known = maxOf(known, tally.integer(0));
    }
    if (!stale)
        return known;
    const qint64 top = connection
                           .scalar(QStringLiteral("SELECT max(max(IFNULL(CASE WHEN pstatus=?3 THEN counta END, 0)),"
                                                  " max(IFNULL(CASE WHEN pstatus1=?3 THEN counta1 END, 0)))"
                                                  " FROM LoadedPin WHERE tnetwork=?1 AND indexrt=?2"),
                                   {network, batch, kPrinted})
                           .toLongLong();
    return top > 0 ? QVariant(top) : QVariant();
}

// The batches of the network that hold vouchers, in load order, with the
// tally's counts.
struct BatchTally {
    QString batch;
    QString lstatus;
    qint64 unused = 0;
    qint64 printed = 0;
};

QVector<BatchTally> tallies(db::Connection &connection, const QString &network)
{
    QVector<BatchTally> out;
    db::Cursor cursor(connection,
                      QStringLiteral("SELECT t.indexrt, t.lstatus, t.unused, t.printed FROM VoucherTally t"
                                     " WHERE t.tnetwork=? AND (t.unused > 0 OR t.printed > 0)"
                                     " ORDER BY (SELECT id FROM LoadedPin p WHERE p.tnetwork=t.tnetwork"
                                     " AND p.indexrt=t.indexrt ORDER BY counta LIMIT 1), t.indexrt"),
                      {network});
    while (cursor.next())
        out.append({cursor.text(0), cursor.text(1), cursor.integer(2), cursor.integer(3)});
    return out;
}

// The rows of a batch in table that can hold a voucher numbered ?3..?4
// (network ?1, batch ?2): a row holds consecutive numbers, so its first
// number lies between ?3 - (slots - 1) and ?4, or it is 0 where a flush
// emptied the first slot. Two index ranges that never meet: the first
// starts at 1 however low ?3 lies, so that no row is read twice.
QStringList rowsWithin(Table table)
{
    return {QStringLiteral("tnetwork = ?1 AND indexrt = ?2 AND counta BETWEEN max(?3 - %1, 1) AND ?4")
                .arg(slotsOf(table) - 1),
            QStringLiteral("tnetwork = ?1 AND indexrt = ?2 AND counta = 0")};
}

// A query of those rows: both ranges in one statement.
QString selectWithin(Table table, const QString &columns)
{
    const QStringList where = rowsWithin(table);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 UNION ALL SELECT %1 FROM %2 WHERE %4")
        .arg(columns, tableName(table), where.at(0), where.at(1));
}

// True when a voucher numbered from..to of the batch is printed.
bool printedWithin(db::Connection &connection, const QString &network, const QString &batch, qint64 from,
                   qint64 to)
{
    db::Cursor rows(connection,
                    selectWithin(Table::LoadedPin, QStringLiteral("%1, %2, %3, %4")
                                                       .arg(column("counta", 0), column("pstatus", 0),
                                                            column("counta", 1), column("pstatus", 1))),
                    {network, batch, from, to});
    while (rows.next())
        for (int slot = 0; slot < 2; ++slot) {
            const qint64 number = rows.integer(slot * 2);
            if (number > 0 && number >= from && number <= to && isStatus(rows.text(slot * 2 + 1), kPrinted))
                return true;
        }
    return false;
}

// Reads the rows of one batch in table that hold a voucher numbered within
// range (all when none) in the wanted print state, and adds them to the
// selection. Rows hold consecutive numbers, so a row with a voucher from..to
// starts between from - (slots - 1) and to; a row whose first slot a flush
// emptied starts at 0. Whatever the rows hold, the selection names each row
// and each voucher number of the batch once: a number that a second slot
// holds again (rows written by other means than a load) is not shown there.
void selectBatch(db::Connection &connection, Selection &selection, const QString &network, const QString &batch,
                 const QString &status, std::optional<NumberRange> range)
{
    const int slotCount = slotsOf(selection.table);
    QString columns = QStringLiteral("rowid");
    for (int slot = 0; slot < slotCount; ++slot)
        columns += QStringLiteral(", %1, %2").arg(column("counta", slot), column("pstatus", slot));
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE tnetwork = ?1 AND indexrt = ?2")
                      .arg(columns, tableName(selection.table));
    db::Params params{network, batch};
    if (range) {
        sql = selectWithin(selection.table, columns);
        params << range->from << range->to;
    }
    // A row with the numbers of its slots in the wanted state (0 elsewhere),
    // ordered by the lowest of them.
    struct Found {
        qint64 key = 0;
        qint64 rowid = 0;
        qint64 numbers[4] = {0, 0, 0, 0};
    };
    QVector<Found> found;
    db::Cursor cursor(connection, sql, params);
    while (cursor.next()) {
        Found row;
        row.rowid = cursor.integer(0);
        for (int slot = 0; slot < slotCount; ++slot) {
            const qint64 number = cursor.integer(1 + slot * 2);
            if (number <= 0 || !isStatus(cursor.text(2 + slot * 2), status))
                continue;
            if (range && (number < range->from || number > range->to))
                continue;
            row.numbers[slot] = number;
            if (row.key == 0 || number < row.key)
                row.key = number;
        }
        if (row.key > 0)
            found.append(row);
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.key != b.key ? a.key < b.key : a.rowid < b.rowid;
    });
    QSet<qint64> rows;
    QSet<qint64> shown;
    QVector<qint64> numbers;
    for (const Found &f : std::as_const(found)) {
        // A sheet shows a row a single time, and a voucher on one row only.
        if (rows.contains(f.rowid))
            continue;
        SheetRow row{f.rowid, 0};
        for (int slot = 0; slot < slotCount; ++slot) {
            const qint64 number = f.numbers[slot];
            if (number == 0 || shown.contains(number))
                continue;
            shown.insert(number);
            numbers.append(number);
            row.shown |= quint8(1u << slot);
        }
        if (!row.shown)
            continue;
        rows.insert(f.rowid);
        selection.rows.append(row);
    }
    if (!numbers.isEmpty())
        selection.vouchers.add(network, batch, numbers);
}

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
// LoadedPin and gives back the status it moves to.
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

// The statements that mark the vouchers of one run in one table: each slot
// whose number lies in the run and whose status is ?6 becomes ?7 (counted by
// ledger_moved in LoadedPin); the printer columns of the first two slots
// change with it, to ?5 and ?8. One statement for each of the two index
// ranges of rowsWithin.
QStringList markStatements(Table table)
{
    QStringList sets;
    for (int slot = 0; slot < slotsOf(table); ++slot) {
        const QString number = column("counta", slot);
        const QString status = column("pstatus", slot);
        const QString hit = QStringLiteral("(%1 BETWEEN ?3 AND ?4 AND %2 = ?6)").arg(number, status);
        const QString moved = table == Table::LoadedPin
                                  ? QStringLiteral("ledger_moved(?7, IFNULL(lstatus, ''), %1)").arg(number)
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

qint64 tallyOf(db::Connection &connection, const QString &network, const QString &batch, const char *column)
{
    return connection
        .scalar(QStringLiteral("SELECT IFNULL(sum(%1), 0) FROM VoucherTally WHERE tnetwork=? AND indexrt=?")
                    .arg(QLatin1String(column)),
                {network, batch})
        .toLongLong();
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

// ---- Flush ----------------------------------------------------------------
//
// Parameters of the flush statements: ?1 the print state, then for a flush
// of one batch ?2 the network, ?3 the batch and ?4 the denomination when one
// is named, ?5 the printer of an unprinted voucher. A statement is given the
// values up to the highest it names (boundFor).

db::Params boundFor(const QString &sql, const db::Params &all)
{
    static const QRegularExpression parameter(QStringLiteral("\\?(\\d+)"));
    int highest = 0;
    for (auto it = parameter.globalMatch(sql); it.hasNext();)
        highest = std::max(highest, it.next().captured(1).toInt());
    return all.mid(0, highest);
}

QString flushScopeCondition(const FlushScope &scope)
{
    return scope.isEverything() ? QStringLiteral("1") : QStringLiteral("tnetwork = ?2 AND indexrt = ?3");
}

// True for a slot that holds a voucher the flush removes. The "+" keeps the
// slot status indexes out of the plan: one range of the batch's rows index
// is cheaper than joining one list of row ids per slot.
QString flushHit(const FlushScope &scope, int slot)
{
    QString hit = QStringLiteral("(+%1 > 0 AND +%2 = ?1").arg(column("counta", slot), column("pstatus", slot));
    if (!scope.denomination.isEmpty())
        hit += QStringLiteral(" AND %1 = ?4").arg(column("denom", slot));
    return hit + QLatin1Char(')');
}

QString anyFlushHit(Table table, const FlushScope &scope)
{
    QStringList hits;
    for (int slot = 0; slot < slotsOf(table); ++slot)
        hits << flushHit(scope, slot);
    return QLatin1Char('(') + hits.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Deletes the rows of table whose every slot is flushed or empty.
QString flushDeleteStatement(Table table, const FlushScope &scope)
{
    QStringList gone;
    for (int slot = 0; slot < slotsOf(table); ++slot)
        gone << QStringLiteral("(%1 OR IFNULL(%2, 0) <= 0)").arg(flushHit(scope, slot), column("counta", slot));
    return QStringLiteral("DELETE FROM %1 WHERE %2 AND %3 AND %4")
        .arg(tableName(table), flushScopeCondition(scope), gone.join(QStringLiteral(" AND ")),
             anyFlushHit(table, scope));
}

// Empties the flushed slots of the rows that keep a voucher: " " in RPin and
// serial, 0 as number, nothing in the slot's other columns, and the printer
// and re-printer columns of the first two slots as a load leaves them.
QString flushEmptyStatement(Table table, const FlushScope &scope)
{
    QStringList sets;
    const auto set = [&sets](const QString &column, const QString &hit, const QString &empty) {
        sets << QStringLiteral("%1 = CASE WHEN %2 THEN %3 ELSE %1 END").arg(column, hit, empty);
    };
    for (int slot = 0; slot < slotsOf(table); ++slot) {
        const QString hit = flushHit(scope, slot);
        for (const char *name : {"indexno", "ldate", "ltime", "denom", "loadby", "pstatus"})
            set(column(name, slot), hit, QStringLiteral("NULL"));
        set(column("RPin", slot), hit, QStringLiteral("' '"));
        set(column("serial", slot), hit, QStringLiteral("' '"));
        set(column("counta", slot), hit, QStringLiteral("0"));
        if (slot < kSlotsWithPrinter) {
            const QString loaded = slot == 0 ? QStringLiteral("?5") : QStringLiteral("NULL");
            set(column("printedby", slot), hit, loaded);
            if (table == Table::LoadedPin)
                set(column("RPrintedby", slot), hit, loaded);
        }
    }
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4")
        .arg(tableName(table), sets.join(QStringLiteral(", ")), flushScopeCondition(scope),
             anyFlushHit(table, scope));
}

// Releases the PINs of the vouchers about to be flushed from the register
// (PinReleased), in key order, so that they can be loaded again.
void unregisterFlushed(db::Connection &connection, const FlushScope &scope, const db::Params &params)
{
    QString columns = QStringLiteral("tnetwork");
    for (int slot = 0; slot < slotsOf(Table::LoadedPin); ++slot)
        columns += QStringLiteral(", %1, %2").arg(flushHit(scope, slot), column("RPin", slot));
    QVector<QPair<QString, QByteArray>> keys;
    const QString sql = QStringLiteral("SELECT %1 FROM LoadedPin WHERE %2 AND %3")
                            .arg(columns, flushScopeCondition(scope), anyFlushHit(Table::LoadedPin, scope));
    db::Cursor rows(connection, sql, boundFor(sql, params));
    while (rows.next()) {
        for (int slot = 0; slot < 2; ++slot)
            if (rows.integer(1 + slot * 2) != 0)
                keys.append({rows.text(0), pinKey(rows.text(2 + slot * 2))});
    }
    std::sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) {
        const int byNetwork = a.first.compare(b.first, Qt::CaseInsensitive);
        return byNetwork != 0 ? byNetwork < 0 : a.second < b.second;
    });
    PreparedStatement forget(
        connection, QStringLiteral("INSERT OR IGNORE INTO PinReleased (tnetwork, pinkey) VALUES (?, ?)"));
    QString network;
    for (const auto &key : std::as_const(keys)) {
        if (network.isNull() || key.first != network) {
            network = key.first;
            forget.bind(1, network);
        }
        forget.bindBlob(2, key.second);
        forget.run();
    }
}

// The connection's settings while a flush runs, restored afterwards:
// - a large page cache, so that the pages it changes stay in memory until
//   the commit instead of being written (and the journal synced) part-way;
// - freed space wiped only where unprinted PINs lay: those are still money.
//   Printed PINs have left the program on paper already, and the register
//   holds keyed hashes only (the file stays encrypted as a whole).
class FlushSettings {
public:
    explicit FlushSettings(db::Connection &connection)
        : m_connection(connection),
          m_cacheSize(connection.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong()),
          m_secureDelete(connection.scalar(QStringLiteral("PRAGMA secure_delete")).toLongLong())
    {
        m_connection.execute(QStringLiteral("PRAGMA cache_size=-262144"));
    }
    ~FlushSettings()
    {
        try {
            m_connection.execute(QStringLiteral("PRAGMA secure_delete=%1").arg(m_secureDelete));
            m_connection.execute(QStringLiteral("PRAGMA cache_size=%1").arg(m_cacheSize));
        } catch (const db::DbError &) {
        }
    }
    FlushSettings(const FlushSettings &) = delete;
    FlushSettings &operator=(const FlushSettings &) = delete;

    // Whether the space of what is deleted next is overwritten.
    void wipeFreedSpace(bool wipe)
    {
        m_connection.execute(QStringLiteral("PRAGMA secure_delete=%1").arg(wipe ? 1 : 0));
    }

private:
    db::Connection &m_connection;
    qint64 m_cacheSize;
    qint64 m_secureDelete;
};

// What a flush takes out of the tally: the vouchers it removes from
// LoadedPin, per batch and load state, read before the rows change.
struct TallyChange {
    QString network, batch, lstatus;
    qint64 removed = 0;
};

QVector<TallyChange> flushTallyChanges(db::Connection &connection, const QString &column, const FlushScope &scope,
                                       const db::Params &params)
{
    QVector<TallyChange> changes;
    if (scope.denomination.isEmpty()) {
        // Every voucher of the print state within scope goes: the tally
        // already holds their counts.
        QString sql = QStringLiteral("SELECT tnetwork, indexrt, lstatus, %1 FROM VoucherTally WHERE %1 > 0").arg(column);
        db::Params where;
        if (!scope.isEverything()) {
            sql += QStringLiteral(" AND tnetwork=? AND indexrt=?");
            where << scope.network << scope.batch;
        }
        db::Cursor rows(connection, sql, where);
        while (rows.next())
            changes.append({rows.text(0), rows.text(1), rows.text(2), rows.integer(3)});
        return changes;
    }
    const QString sql = QStringLiteral("SELECT IFNULL(tnetwork, ''), IFNULL(indexrt, ''), IFNULL(lstatus, ''),"
                                       " sum((CASE WHEN %1 THEN 1 ELSE 0 END) + (CASE WHEN %2 THEN 1 ELSE 0 END))"
                                       " FROM LoadedPin WHERE %3 AND %4 GROUP BY 1, 2, 3")
                            .arg(flushHit(scope, 0), flushHit(scope, 1), flushScopeCondition(scope),
                                 anyFlushHit(Table::LoadedPin, scope));
    db::Cursor rows(connection, sql, boundFor(sql, params));
    while (rows.next())
        changes.append({rows.text(0), rows.text(1), rows.text(2), rows.integer(3)});
    return changes;
}

} // namespace

QString tableName(Table table)
{
    switch (table) {
    case Table::LoadedPin: return QStringLiteral("LoadedPin");
    case Table::Suppl: return QStringLiteral("LoadedPin_Suppl");
    case Table::Suppl2: return QStringLiteral("LoadedPin_Suppl_2");
    }
    return QStringLiteral("LoadedPin");
}

int slotsOf(Table table)
{
    switch (table) {
    case Table::LoadedPin: return 2;
    case Table::Suppl: return 3;
    case Table::Suppl2: return 4;
    }
    return 2;
}

Table tableNamed(const QString &name)
{
    for (Table table : kTables)
        if (tableName(table).compare(name, Qt::CaseInsensitive) == 0)
            return table;
    return Table::LoadedPin;
}

qint64 BatchVouchers::count() const
{
    return runTotal(runs);
}

bool BatchVouchers::contains(qint64 number) const
{
    auto it = std::upper_bound(runs.cbegin(), runs.cend(), number,
                               [](qint64 n, const Run &run) { return n < run.first; });
    if (it == runs.cbegin())
        return false;
    --it;
    return number <= it->last;
}

void VoucherSet::add(const QString &network, const QString &batch, QVector<qint64> numbers)
{
    const QVector<Run> runs = toRuns(std::move(numbers));
    if (runs.isEmpty())
        return;
    for (BatchVouchers &entry : m_batches) {
        if (entry.network.compare(network, Qt::CaseInsensitive) == 0
            && entry.batch.compare(batch, Qt::CaseInsensitive) == 0) {
            entry.runs = mergeRuns(entry.runs + runs);
            return;
        }
    }
    m_batches.append({network, batch, runs});
}

qint64 VoucherSet::count() const
{
    qint64 total = 0;
    for (const BatchVouchers &batch : m_batches)
        total += batch.count();
    return total;
}

const BatchVouchers *VoucherSet::find(const QString &network, const QString &batch) const
{
    for (const BatchVouchers &entry : m_batches)
        if (entry.network.compare(network, Qt::CaseInsensitive) == 0
            && entry.batch.compare(batch, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

bool VoucherSet::contains(const QString &network, const QString &batch, qint64 number) const
{
    const BatchVouchers *entry = find(network, batch);
    return entry && entry->contains(number);
}

qint64 unprintedCount(db::Connection &connection, const QString &network)
{
    return connection
        .scalar(QStringLiteral("SELECT IFNULL(sum(unused), 0) FROM VoucherTally WHERE tnetwork=? AND lstatus=?"),
                {network, kLatest})
        .toLongLong();
}

qint64 unprintedCountOfAllLoads(db::Connection &connection, const QString &network)
{
    return connection
        .scalar(QStringLiteral("SELECT IFNULL(sum(unused), 0) FROM VoucherTally WHERE tnetwork=? AND lstatus IN (?, ?)"),
                {network, kLatest, kOlder})
        .toLongLong();
}

qint64 printedCount(db::Connection &connection, const QString &network)
{
    return connection
        .scalar(QStringLiteral("SELECT IFNULL(sum(printed), 0) FROM VoucherTally WHERE tnetwork=?"
                               " AND lstatus IN (?, ?)"),
                {network, kLatest, kOlder})
        .toLongLong();
}

bool hasUnused(db::Connection &connection, const QString &network)
{
    return hasStatus(connection, kUnused, network);
}

bool hasStatus(db::Connection &connection, const QString &status, const QString &network)
{
    const QString column = isStatus(status, kPrinted) ? QStringLiteral("printed") : QStringLiteral("unused");
    if (network.isEmpty())
        return !connection.scalar(QStringLiteral("SELECT 1 FROM VoucherTally WHERE %1 > 0 LIMIT 1").arg(column))
                    .isNull();
    return !connection
                .scalar(QStringLiteral("SELECT 1 FROM VoucherTally WHERE tnetwork=? AND %1 > 0 LIMIT 1").arg(column),
                        {network})
                .isNull();
}

bool batchInUse(db::Connection &connection, const QString &batch)
{
    return !connection.scalar(QStringLiteral("SELECT 1 FROM LoadedPin WHERE indexrt=? LIMIT 1"), {batch}).isNull();
}

bool networkHasVouchers(db::Connection &connection, const QString &network)
{
    return !connection.scalar(QStringLiteral("SELECT 1 FROM LoadedPin WHERE tnetwork = ? LIMIT 1"), {network}).isNull();
}

QString batchLoadDate(db::Connection &connection, const QString &network, const QString &batch)
{
    return connection
        .scalar(QStringLiteral("SELECT ldate FROM LoadedPin WHERE tnetwork=? AND indexrt=? AND counta>0"
                               " ORDER BY counta LIMIT 1"),
                {network, batch})
        .toString();
}

QStringList latestBatches(db::Connection &connection, const QString &network)
{
    QStringList out;
    for (const BatchTally &t : tallies(connection, network))
        if (isStatus(t.lstatus, kLatest))
            out << t.batch;
    return out;
}

QStringList printedBatches(db::Connection &connection, const QString &network)
{
    QStringList out;
    for (const BatchTally &t : tallies(connection, network))
        if (t.printed > 0 && !out.contains(t.batch, Qt::CaseInsensitive))
            out << t.batch;
    return out;
}

Figures batchFigures(db::Connection &connection, const QString &network, const QString &batch)
{
    Figures f;
    numberBounds(connection, network, batch, f.lowest, f.highest);
    f.highestPrinted = highestPrintedOf(connection, network, batch);
    f.unused = tallyOf(connection, network, batch, "unused");
    f.printed = tallyOf(connection, network, batch, "printed");
    return f;
}

Figures latestFigures(db::Connection &connection, const QString &network)
{
    Figures all;
    for (const QString &batch : latestBatches(connection, network)) {
        const Figures f = batchFigures(connection, network, batch);
        all.highest = maxOf(all.highest, f.highest);
        all.lowest = minOf(all.lowest, f.lowest);
        all.highestPrinted = maxOf(all.highestPrinted, f.highestPrinted);
        all.unused += f.unused;
        all.printed += f.printed;
    }
    return all;
}

QVariant lowestUnused(db::Connection &connection, const QString &network)
{
    QVariant lowest;
    for (const QString &batch : latestBatches(connection, network)) {
        lowest = minOf(lowest, connection.scalar(QStringLiteral("SELECT min(counta1) FROM LoadedPin WHERE tnetwork=?"
                                                                " AND indexrt=? AND counta=0 AND counta1>0 AND pstatus1=?"),
                                                 {network, batch, kUnused}));
        // Rows in number order: the first with an unprinted voucher holds
        // the batch's lowest.
        db::Cursor rows(connection,
                        QStringLiteral("SELECT counta, pstatus, counta1, pstatus1 FROM LoadedPin WHERE tnetwork=?"
                                       " AND indexrt=? AND counta>0 ORDER BY counta"),
                        {network, batch});
        while (rows.next()) {
            if (isStatus(rows.text(1), kUnused)) {
                lowest = minOf(lowest, rows.integer(0));
                break;
            }
            if (rows.integer(2) > 0 && isStatus(rows.text(3), kUnused)) {
                lowest = minOf(lowest, rows.integer(2));
                break;
            }
        }
    }
    return lowest;
}

bool printedInRange(db::Connection &connection, const QString &network, qint64 from, qint64 to)
{
    for (const QString &batch : latestBatches(connection, network))
        if (printedWithin(connection, network, batch, from, to))
            return true;
    return false;
}

Selection selectUnused(db::Connection &connection, Table table, const QString &network,
                       std::optional<NumberRange> range)
{
    Selection selection;
    selection.table = table;
    // A batch can have tally rows of several load states (rows written by
    // hand or by an older program): each batch is selected once.
    QStringList batches;
    for (const BatchTally &t : tallies(connection, network))
        if (t.unused > 0 && !batches.contains(t.batch, Qt::CaseInsensitive))
            batches << t.batch;
    for (const QString &batch : std::as_const(batches))
        selectBatch(connection, selection, network, batch, kUnused, range);
    return selection;
}

Selection selectPrinted(db::Connection &connection, Table table, const QString &network, const QString &batch,
                        std::optional<NumberRange> range)
{
    Selection selection;
    selection.table = table;
    selectBatch(connection, selection, network, batch, kPrinted, range);
    return selection;
}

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

qint64 flush(db::Connection &connection, const QString &status, const FlushScope &scope)
{
    const bool unprinted = isStatus(status, kUnused);
    if (!unprinted && !isStatus(status, kPrinted))
        throw db::DbError(QStringLiteral("Only unprinted or printed vouchers can be flushed."));
    if (!scope.isEverything() && scope.batch.isEmpty())
        throw db::DbError(QStringLiteral("No batch was named for the flush."));
    const db::Params params{status, scope.network, scope.batch, scope.denomination, kNil};
    FlushSettings settings(connection);
    db::Transaction transaction(connection);
    const QString column = unprinted ? QStringLiteral("unused") : QStringLiteral("printed");
    const QVector<TallyChange> changes = flushTallyChanges(connection, column, scope, params);
    if (unprinted) {
        settings.wipeFreedSpace(false);
        unregisterFlushed(connection, scope, params);
    }
    settings.wipeFreedSpace(unprinted);
    for (Table table : kTables) {
        for (const QString &sql : {flushDeleteStatement(table, scope), flushEmptyStatement(table, scope)})
            connection.execute(sql, boundFor(sql, params));
    }
    qint64 removed = 0;
    // Without printed vouchers a batch has no highest printed number; where
    // some stay, the highest may have gone, and is read again when needed.
    const QString subtract =
        unprinted ? QStringLiteral("UPDATE VoucherTally SET unused = unused - ?1"
                                   " WHERE tnetwork = ?2 AND indexrt = ?3 AND lstatus = ?4")
                  : QStringLiteral("UPDATE VoucherTally SET printed = printed - ?1,"
                                   " hiprinted = CASE WHEN printed = ?1 THEN NULL ELSE hiprinted END,"
                                   " hiknown = CASE WHEN printed = ?1 THEN 1 ELSE 0 END"
                                   " WHERE tnetwork = ?2 AND indexrt = ?3 AND lstatus = ?4");
    for (const TallyChange &change : changes) {
        connection.execute(subtract, {change.removed, change.network, change.batch, change.lstatus});
        removed += change.removed;
    }
    connection.execute(QStringLiteral("DELETE FROM VoucherTally WHERE unused = 0 AND printed = 0"));
    transaction.commit();
    return removed;
}

void recountTally(db::Connection &connection)
{
    // The two statements belong together: the caller's transaction, or one
    // of its own.
    std::optional<db::Transaction> own;
    if (!connection.inTransaction())
        own.emplace(connection);
    connection.execute(QStringLiteral("DELETE FROM VoucherTally"));
    // Each slot of LoadedPin that holds a voucher, as (network, batch, load
    // state, status, number); statuses compare without letter case.
    QStringList slotParts;
    for (int slot = 0; slot < slotsOf(Table::LoadedPin); ++slot)
        slotParts << QStringLiteral("SELECT IFNULL(tnetwork, '') AS net, IFNULL(indexrt, '') AS batch,"
                                " IFNULL(lstatus, '') AS ls, IFNULL(%1, '') COLLATE NOCASE AS st, %2 AS n"
                                " FROM LoadedPin WHERE %2 > 0")
                     .arg(column("pstatus", slot), column("counta", slot));
    connection.execute(
        QStringLiteral("INSERT INTO VoucherTally (tnetwork, indexrt, lstatus, unused, printed, hiprinted, hiknown)"
                       " SELECT net, batch, ls, sum(st = ?1), sum(st = ?2), max(CASE WHEN st = ?2 THEN n END), 1"
                       " FROM (%1) GROUP BY net, batch, ls HAVING sum(st = ?1) + sum(st = ?2) > 0")
            .arg(slotParts.join(QStringLiteral(" UNION ALL "))),
        {kUnused, kPrinted});
    if (own)
        own->commit();
}

} // namespace ledger
