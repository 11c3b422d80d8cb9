#include "VoucherSchema.h"

#include "PinRegister.h"
#include "VoucherLedger.h"

#include <QFile>
#include <QRegularExpression>

static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace ledger {

namespace {

QString resourceText(const QString &name)
{
    initSchemaResource();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Indexes of earlier versions, led by the first slot's status: a voucher's
// state is its own slot's now, and the counts come from the tally.
// Version 2 led two indexes with the slots' statuses, and its tally had no
// highest printed number.
const char *const kOldIndexes[] = {"ix_loadedpin_stock0", "ix_loadedpin_stock1", "ix_loadedpin_batch",
                                   "ix_loadedpin_net_batch", "ix_loadedpin_print", "ix_suppl_print",
                                   "ix_suppl_batch", "ix_suppl2_print", "ix_suppl2_batch",
                                   "ix_loadedpin_slot0", "ix_loadedpin_slot1"};
// From version 5 on the tally is in step with the vouchers: a database of
// version 5 only loses the triggers that kept it.
constexpr int kTallyKeptByLedgerFrom = 5;
const char *const kTallyTriggers[] = {"LoadedPin_tally_insert", "LoadedPin_tally_delete", "LoadedPin_tally_update",
                                      "LoadedPin_tally_move"};

// Earlier versions marked only the first two slots of a row in the wider
// tables; a voucher printed in LoadedPin is printed in every table.
void bringSlotsInStep(db::Connection &connection)
{
    for (const Table table : {Table::Suppl, Table::Suppl2}) {
        const QString name = tableName(table);
        for (int slot = 0; slot < slotsOf(table); ++slot) {
            const QString number = name + QLatin1Char('.') + column("counta", slot);
            // A row holds consecutive numbers, so the LoadedPin row of
            // voucher n starts at n (its first slot) or at n - 1 (its second).
            const QString printedRow =
                QStringLiteral("FROM LoadedPin p WHERE p.tnetwork = %1.tnetwork AND p.indexrt = %1.indexrt"
                               " AND ((p.counta = %2 AND p.pstatus = ?1)"
                               " OR (p.counta = %2 - 1 AND p.counta1 = %2 AND p.pstatus1 = ?1))")
                    .arg(name, number);
            // Only the first two slots have a printer column of their own.
            const QString printer =
                slot < kSlotsWithPrinter
                    ? QStringLiteral(", %1 = (SELECT CASE WHEN p.counta = %2 THEN p.printedby ELSE p.printedby1 END"
                                     " %3 LIMIT 1)")
                          .arg(column("printedby", slot), number, printedRow)
                    : QString();
            connection.execute(QStringLiteral("UPDATE %1 SET %2 = ?1%3 WHERE %4 > 0 AND %2 = ?2 AND EXISTS (SELECT 1 %5)")
                                   .arg(name, column("pstatus", slot), printer, column("counta", slot), printedRow),
                               {kPrinted, kUnused});
        }
    }
}

void fillRegister(db::Connection &connection)
{
    db::Cursor pins(connection, QStringLiteral("SELECT tnetwork, %1, %2, %3, %4 FROM LoadedPin")
                                    .arg(column("RPin", 0), column("counta", 0),
                                         column("RPin", 1), column("counta", 1)));
    while (pins.next()) {
        for (int slot = 0; slot < 2; ++slot) {
            const QString pin = pins.text(1 + slot * 2);
            if (pins.integer(2 + slot * 2) <= 0 || pin.trimmed().isEmpty())
                continue;
            connection.execute(QStringLiteral("INSERT OR IGNORE INTO PinRegister (tnetwork, pinkey) VALUES (?, ?)"),
                               {pins.text(0), pinKey(pin)});
        }
    }
}

} // namespace

QString voucherSchemaSql()
{
    return resourceText(QStringLiteral(":/schema-ledger.sql"));
}

namespace {

QString checkedScript()
{
    const QString script = voucherSchemaSql();
    if (script.isEmpty())
        throw db::DbError(QStringLiteral("The voucher schema is missing from the program."));
    return script;
}

void requireTransaction(db::Connection &connection)
{
    if (!connection.inTransaction())
        throw db::DbError(QStringLiteral("The voucher schema is brought up to date only within a transaction."));
}

} // namespace

QStringList missingVoucherSchema(db::Connection &connection)
{
    const QString script = checkedScript();
    // Every statement of the script makes one table or index if it is not
    // there yet.
    static const QRegularExpression made(
        QStringLiteral("CREATE\\s+(?:UNIQUE\\s+)?(TABLE|INDEX)\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList missing;
    for (auto it = made.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QVariant found = connection.scalar(
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"),
            {match.captured(1).toLower(), match.captured(2)});
        if (found.isNull())
            missing << match.captured(2);
    }
    return missing;
}

void completeVoucherSchema(db::Connection &connection)
{
    requireTransaction(connection);
    connection.executeScript(checkedScript());
}

void upgradeVoucherSchema(db::Connection &connection, int fromVersion)
{
    requireTransaction(connection);
    for (const char *index : kOldIndexes)
        connection.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index)));
    // The ledger keeps the tally itself now: the triggers of earlier
    // versions would count every write a second time.
    for (const char *trigger : kTallyTriggers)
        connection.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(trigger)));
    // The tally of an earlier version is made anew from the vouchers; the
    // register keeps what it holds (PINs of flushed printed stock are only
    // there).
    if (fromVersion < kTallyKeptByLedgerFrom)
        connection.execute(QStringLiteral("DROP TABLE IF EXISTS VoucherTally"));
    // Every version gets the current tables, indexes and register: an old
    // index dropped above may carry the name of a current one.
    completeVoucherSchema(connection);
    if (fromVersion < kTallyKeptByLedgerFrom) {
        bringSlotsInStep(connection);
        recountTally(connection);
        fillRegister(connection);
    }
}

} // namespace ledger
