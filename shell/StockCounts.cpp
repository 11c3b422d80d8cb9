/*
 * Counts each network's vouchers through the ledger for the main window. Every call reopens the
 * shared connection and turns a database error into 0, so one failed count shows as an empty stock
 * and the recount goes on.
 */
#include "StockCounts.h"

#include "AppDb.h"
#include "VoucherLedger.h"

namespace stock_counts {

int GetUnVouchers(const QString &netwk, const QString &psta)
{
    app::OpenConnection();
    if (psta != QLatin1String("Unused"))
        return 0;
    try {
        return int(ledger::unprintedCount(*app::AppConnection(), netwk));
    } catch (const db::DbError &) {
        return 0;
    }
}

int GetVouchers(const QString &netwk, const QString &psta)
{
    app::OpenConnection();
    try {
        db::Connection &connection = *app::AppConnection();
        if (psta == QLatin1String("Printed"))
            return int(ledger::printedCount(connection, netwk));
        // Any status other than "Printed" counts the unprinted vouchers of all loads.
        return int(ledger::unprintedCountOfAllLoads(connection, netwk));
    } catch (const db::DbError &) {
        return 0;
    }
}

Counts recount()
{
    Counts counts;
    for (size_t i = 0; i < kNetworks.size(); ++i) {
        counts.unprinted[i] = GetUnVouchers(kNetworks[i], QStringLiteral("Unused"));
        counts.printed[i] = GetVouchers(kNetworks[i], ledger::kPrinted);
    }
    return counts;
}

} // namespace stock_counts
