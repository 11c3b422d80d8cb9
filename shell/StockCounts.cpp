#include "StockCounts.h"

#include "AppDb.h"

namespace stock_counts {

namespace {

const QString kLatest = QStringLiteral("Latest");
const QString kOlder = QStringLiteral("Older");
const QString kPrinted = QStringLiteral("Printed");

// The maximum of one voucher-number column over the rows of a network in a
// load state and print state. A null result means no matching row, or a
// statement that failed (skipped like every failing statement here).
QVariant maxNumber(const QString &column, const QString &netwk, const QString &lstatus, const QString &pstatus)
{
    try {
        return app::AppConnection()->scalar(
            QStringLiteral("SELECT max(%1) FROM loadedpin WHERE tnetwork=? AND pstatus=? AND lstatus=?").arg(column),
            {netwk, pstatus, lstatus});
    } catch (const db::DbError &) {
        return {};
    }
}

// The same maximum over every print state. The covering indexes lead with
// (tnetwork, pstatus, lstatus): the query walks the few distinct print states
// of the network through the index and takes each state's maximum from it,
// so no row of the network is scanned. Rows without a print state are taken
// separately, since no range test reaches a null.
QVariant maxNumberAnyStatus(const QString &column, const QString &netwk, const QString &lstatus)
{
    try {
        return app::AppConnection()->scalar(
            QStringLiteral(
                "WITH RECURSIVE ps(p) AS ("
                " SELECT (SELECT min(pstatus) FROM loadedpin WHERE tnetwork=?1)"
                " UNION ALL"
                " SELECT (SELECT min(pstatus) FROM loadedpin WHERE tnetwork=?1 AND pstatus>ps.p)"
                " FROM ps WHERE ps.p IS NOT NULL)"
                " SELECT max(m) FROM ("
                " SELECT (SELECT max(%1) FROM loadedpin WHERE tnetwork=?1 AND pstatus=ps.p AND lstatus=?2) AS m"
                " FROM ps WHERE ps.p IS NOT NULL"
                " UNION ALL"
                " SELECT max(%1) FROM loadedpin WHERE tnetwork=?1 AND pstatus IS NULL AND lstatus=?2)")
                .arg(column),
            {netwk, lstatus});
    } catch (const db::DbError &) {
        return {};
    }
}

// The larger of the counta and counta1 maxima: the first when it is greater,
// else the second. A missing second maximum yields 0, as does a pair where
// both are missing.
int larger(const QVariant &first, const QVariant &second)
{
    if (second.isNull())
        return 0;
    if (!first.isNull() && first.toLongLong() > second.toLongLong())
        return int(first.toLongLong());
    return int(second.toLongLong());
}

} // namespace

int GetUnVouchers(const QString &netwk, const QString &psta)
{
    app::OpenConnection();
    const int printed = larger(maxNumber(QStringLiteral("counta"), netwk, kLatest, kPrinted),
                               maxNumber(QStringLiteral("counta1"), netwk, kLatest, kPrinted));
    int loaded = 0;
    if (psta == QLatin1String("Unused"))
        loaded = larger(maxNumberAnyStatus(QStringLiteral("counta"), netwk, kLatest),
                        maxNumberAnyStatus(QStringLiteral("counta1"), netwk, kLatest));
    return loaded - printed;
}

int GetVouchers(const QString &netwk, const QString &psta)
{
    app::OpenConnection();
    const int latest = larger(maxNumber(QStringLiteral("counta"), netwk, kLatest, psta),
                              maxNumber(QStringLiteral("counta1"), netwk, kLatest, psta));
    const int older = larger(maxNumber(QStringLiteral("counta"), netwk, kOlder, psta),
                             maxNumber(QStringLiteral("counta1"), netwk, kOlder, psta));
    return older + latest;
}

Counts recount()
{
    Counts counts;
    for (size_t i = 0; i < kNetworks.size(); ++i) {
        counts.unprinted[i] = GetUnVouchers(kNetworks[i], QStringLiteral("Unused"));
        counts.printed[i] = GetVouchers(kNetworks[i], kPrinted);
    }
    return counts;
}

} // namespace stock_counts
