// Shared helpers of the stock tests: batches loaded from PIN files made
// here, vouchers marked printed through the ledger, and the vouchers of each
// voucher table read back slot by slot.
#pragma once

#include "LoadJob.h"
#include "PinFiles.h"
#include "TestSupport.h"
#include "VoucherLedger.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace stocktest {

inline QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// Loads records first..first + count - 1 of the network's layout as one
// batch; returns the vouchers stored.
inline qint64 loadBatch(const testing_support::TempAppFolder &folder, const QString &network, const QString &batch,
                        qint64 count, const QByteArray &amount = "100", qint64 first = 1)
{
    const QString path = folder.file(QStringLiteral("pins-%1.txt").arg(batch));
    pinfiles::writeFile(path, pinfiles::records(network, count, amount, first));
    auto connection = folder.connect();
    loading::PinFileReader reader;
    QString error;
    EXPECT_TRUE(reader.open(path, &error)) << error.toStdString();
    loading::PassRequest request;
    request.network = network;
    request.batch = batch;
    request.loader = S("Loader");
    request.started = QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9));
    const loading::PassResult result = loading::runLoadPass(*connection, reader, request);
    EXPECT_NE(result.status, loading::PassResult::Status::Failed) << result.error.toStdString();
    return result.stored;
}

// Marks vouchers first..last of a batch printed by user, in all three tables.
inline void printRange(const testing_support::TempAppFolder &folder, const QString &network, const QString &batch,
                       qint64 first, qint64 last, const QString &user = S("Printer"))
{
    QVector<qint64> numbers;
    for (qint64 n = first; n <= last; ++n)
        numbers << n;
    ledger::VoucherSet set;
    set.add(network, batch, numbers);
    auto connection = folder.connect();
    ledger::markPrinted(*connection, set, user);
}

// Every voucher of a table as "network|batch|number|status|PIN", sorted; a
// slot numbered 0 holds none.
inline QStringList vouchersOf(const testing_support::TempAppFolder &folder, ledger::Table table)
{
    QStringList out;
    auto connection = folder.connect();
    QString columns = S("tnetwork, indexrt");
    for (int slot = 0; slot < ledger::slotsOf(table); ++slot)
        columns += QStringLiteral(", counta%1, pstatus%1, RPin%1").arg(ledger::slotSuffix(slot));
    db::Cursor rows(*connection, QStringLiteral("SELECT %1 FROM %2").arg(columns, ledger::tableName(table)));
    while (rows.next()) {
        for (int slot = 0; slot < ledger::slotsOf(table); ++slot) {
            const qint64 number = rows.integer(2 + slot * 3);
            if (number <= 0)
                continue;
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(rows.text(0), rows.text(1))
                       .arg(number, 6, 10, QLatin1Char('0'))
                       .arg(rows.text(3 + slot * 3), rows.text(4 + slot * 3));
        }
    }
    out.sort();
    return out;
}

// The vouchers of LoadedPin, after checking that the two wider tables hold
// exactly the same vouchers in the same states.
inline QStringList vouchers(const testing_support::TempAppFolder &folder)
{
    const QStringList loaded = vouchersOf(folder, ledger::Table::LoadedPin);
    EXPECT_EQ(vouchersOf(folder, ledger::Table::Suppl), loaded);
    EXPECT_EQ(vouchersOf(folder, ledger::Table::Suppl2), loaded);
    return loaded;
}

// The tally as it stands, and as a count of LoadedPin's vouchers gives it:
// per batch and load state, the unprinted and printed vouchers and, where
// the tally says it knows it, the highest printed number.
inline void expectTallyRight(const testing_support::TempAppFolder &folder)
{
    auto connection = folder.connect();
    QStringList kept;
    db::Cursor tally(*connection, S("SELECT tnetwork, indexrt, lstatus, unused, printed, hiprinted, hiknown"
                                    " FROM VoucherTally ORDER BY 1, 2, 3"));
    while (tally.next())
        kept << QStringLiteral("%1/%2/%3/%4/%5/%6")
                    .arg(tally.text(0), tally.text(1), tally.text(2))
                    .arg(tally.integer(3))
                    .arg(tally.integer(4))
                    .arg(tally.integer(6) ? QString::number(tally.integer(5)) : S("?"));
    QStringList counted;
    db::Cursor count(*connection,
                     S("SELECT net, batch, ls, sum(st = 'Unused'), sum(st = 'Printed'),"
                       " max(CASE WHEN st = 'Printed' THEN n ELSE 0 END) FROM ("
                       " SELECT IFNULL(tnetwork, '') AS net, IFNULL(indexrt, '') AS batch, IFNULL(lstatus, '') AS ls,"
                       " pstatus AS st, counta AS n FROM LoadedPin WHERE counta > 0"
                       " UNION ALL SELECT IFNULL(tnetwork, ''), IFNULL(indexrt, ''), IFNULL(lstatus, ''), pstatus1,"
                       " counta1 FROM LoadedPin WHERE counta1 > 0)"
                       " GROUP BY net, batch, ls HAVING sum(st = 'Unused') + sum(st = 'Printed') > 0 ORDER BY 1, 2, 3"));
    while (count.next()) {
        const QString line = QStringLiteral("%1/%2/%3/%4/%5/")
                                 .arg(count.text(0), count.text(1), count.text(2))
                                 .arg(count.integer(3))
                                 .arg(count.integer(4));
        // A highest printed number the tally does not claim to know is not
        // compared.
        const int at = int(counted.size());
        const bool unknown = at < kept.size() && kept.at(at).endsWith(S("/?")) && kept.at(at).startsWith(line);
        counted << line + (unknown ? S("?") : QString::number(count.integer(5)));
    }
    EXPECT_EQ(kept, counted);
}

// The vouchers of a list that do not match network, batch or status (an
// empty criterion matches everything).
inline QStringList without(const QStringList &list, const QString &network, const QString &batch,
                           const QString &status)
{
    QStringList out;
    for (const QString &v : list) {
        const QStringList f = v.split(QLatin1Char('|'));
        const bool hit = (network.isEmpty() || f.at(0) == network) && (batch.isEmpty() || f.at(1) == batch)
                         && f.at(3) == status;
        if (!hit)
            out << v;
    }
    return out;
}

} // namespace stocktest
