#include "VoucherFlush.h"

#include "LedgerRows.h"
#include "PinRegister.h"
#include "PreparedStatement.h"
#include "VoucherColumns.h"

#include <QPair>
#include <QRegularExpression>

#include <algorithm>

namespace ledger {

namespace {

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

} // namespace ledger
