// Fixtures of the benchmarks: one batch of vouchers written straight into
// the three voucher tables as a load leaves them, the peak memory, and the
// median of timings.
#pragma once

#include "Database.h"
#include "VoucherLedger.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bench_vouchers {

// Vouchers 1..count of one batch of the network, unprinted, in LoadedPin,
// LoadedPin_Suppl and LoadedPin_Suppl_2 (two, three and four to a row).
inline void fillBatch(db::Connection &connection, const QString &network, const QString &batch, qint64 count)
{
    db::Transaction transaction(connection);
    const struct {
        const char *table;
        int width;
    } tables[] = {{"LoadedPin", 2}, {"LoadedPin_Suppl", 3}, {"LoadedPin_Suppl_2", 4}};
    for (const auto &t : tables) {
        QString columns = QStringLiteral("tnetwork, indexrt, lstatus, printedby, RPrintedby");
        QString values = QStringLiteral("?1, ?2, 'Latest', 'Nil', 'Nil'");
        for (int slot = 0; slot < t.width; ++slot) {
            const QString s = slot == 0 ? QString() : QString::number(slot);
            const QString n = QStringLiteral("(%1 * i + %2)").arg(t.width).arg(slot + 1);
            columns += QStringLiteral(", indexno%1, RPin%1, serial%1, ldate%1, ltime%1, denom%1, loadby%1, counta%1,"
                                      " pstatus%1")
                           .arg(s);
            // Slots past the last voucher stay empty, as a load leaves them.
            values += QStringLiteral(", CASE WHEN %1 <= ?3 THEN ?2 || '-' || %1 END,"
                                     " CASE WHEN %1 <= ?3 THEN printf('%04d-%04d-%04d-%05d', %1 % 10000,"
                                     " %1 / 10000 % 10000, (%1 * 7919) % 10000, %1 % 100000) ELSE ' ' END,"
                                     " CASE WHEN %1 <= ?3 THEN printf('SN%012d', %1) ELSE ' ' END,"
                                     " CASE WHEN %1 <= ?3 THEN '12/12/2026' END, CASE WHEN %1 <= ?3 THEN '02:05:09 PM' END,"
                                     " CASE WHEN %1 <= ?3 THEN '100' END, CASE WHEN %1 <= ?3 THEN 'PELNO' END,"
                                     " CASE WHEN %1 <= ?3 THEN %1 ELSE 0 END, CASE WHEN %1 <= ?3 THEN 'Unused' END")
                          .arg(n);
        }
        connection.execute(QStringLiteral("INSERT INTO %1 (%2) WITH RECURSIVE r(i) AS (SELECT 0 UNION ALL"
                                          " SELECT i + 1 FROM r WHERE (i + 1) * %3 < ?3) SELECT %4 FROM r")
                               .arg(QLatin1String(t.table), columns)
                               .arg(t.width)
                               .arg(values),
                           {network, batch, count});
    }
    ledger::recountTally(connection);
    transaction.commit();
}

// The process's peak resident memory in MB (VmHWM).
inline double peakMemoryMb()
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::atof(line + 6);
    std::fclose(status);
    return kb / 1024.0;
}

// The middle of a set of timings (the mean of the two middle ones for an
// even count); 0 for none.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace bench_vouchers
