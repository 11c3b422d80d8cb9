#include "PrintMarks.h"

#include <QHash>
#include <QSet>
#include <QMap>

#include <algorithm>

namespace printing {

namespace {

QString suffix(int slot)
{
    return slot == 0 ? QString() : QString::number(slot);
}

int column(const QStringList &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString textAt(const QVariantList &row, int index)
{
    return index >= 0 && index < row.size() ? row.at(index).toString() : QString();
}

// Consecutive voucher numbers as [first, last] runs, so that a job of a
// whole batch is marked with a few range statements.
QVector<QPair<qint64, qint64>> runs(QVector<qint64> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QVector<QPair<qint64, qint64>> out;
    for (qint64 n : numbers) {
        if (!out.isEmpty() && out.last().second + 1 == n)
            out.last().second = n;
        else
            out.append({n, n});
    }
    return out;
}

} // namespace

int slotsPerRow(const QString &table)
{
    if (table.compare(QLatin1String("LoadedPin_Suppl"), Qt::CaseInsensitive) == 0)
        return 3;
    if (table.compare(QLatin1String("LoadedPin_Suppl_2"), Qt::CaseInsensitive) == 0)
        return 4;
    return 2;
}

QVector<VoucherId> shownVouchers(const VoucherJob &job)
{
    QVector<VoucherId> out;
    const QStringList &columns = job.rows.columns;
    const int network = column(columns, QStringLiteral("tnetwork"));
    const int batch = column(columns, QStringLiteral("indexrt"));
    const int slotCount = slotsPerRow(job.table);
    struct SlotColumns {
        int number, pin, serial;
    };
    QVector<SlotColumns> slotColumns;
    for (int s = 0; s < slotCount; ++s)
        slotColumns.append({column(columns, QStringLiteral("counta") + suffix(s)),
                            column(columns, QStringLiteral("RPin") + suffix(s)),
                            column(columns, QStringLiteral("serial") + suffix(s))});
    for (const QVariantList &row : job.rows.rows) {
        for (const SlotColumns &c : slotColumns) {
            if (c.number < 0 || c.number >= row.size())
                continue;
            const qint64 number = row.at(c.number).toLongLong();
            const bool blank = textAt(row, c.pin).trimmed().isEmpty() && textAt(row, c.serial).trimmed().isEmpty();
            if (number <= 0 || blank)
                continue;
            out.append({textAt(row, network), textAt(row, batch), number});
        }
    }
    return out;
}

void dropPrintedVouchers(db::Connection &connection, VoucherJob &job)
{
    if (job.reprint || job.rows.rows.isEmpty())
        return;

    // The printed vouchers of the batches on the job's rows, by batch (in
    // lower case: references compare without letter case) and number.
    QSet<QPair<QString, QString>> batches;
    for (const VoucherId &id : shownVouchers(job))
        batches.insert({id.network, id.batch});
    QSet<QPair<QString, qint64>> printed;
    for (const auto &batch : std::as_const(batches)) {
        const auto result = connection.query(
            QStringLiteral("SELECT counta, pstatus, counta1, pstatus1 FROM LoadedPin WHERE tnetwork=? AND indexrt=?"),
            {batch.first, batch.second});
        const QString key = batch.first.toLower() + QLatin1Char('\n') + batch.second.toLower();
        for (const QVariantList &row : result.rows) {
            for (int slot = 0; slot < 2; ++slot) {
                const qint64 number = row.at(slot * 2).toLongLong();
                if (number > 0 && row.at(slot * 2 + 1).toString().compare(QLatin1String("Printed"), Qt::CaseInsensitive) == 0)
                    printed.insert({key, number});
            }
        }
    }
    if (printed.isEmpty())
        return;

    const QStringList &columns = job.rows.columns;
    const int network = column(columns, QStringLiteral("tnetwork"));
    const int batch = column(columns, QStringLiteral("indexrt"));
    const int slotCount = slotsPerRow(job.table);
    static const char *const slotFields[] = {"indexno", "RPin", "serial", "ldate", "ltime",
                                             "denom",   "loadby", "counta", "pstatus"};
    QVector<QVariantList> rows;
    rows.reserve(job.rows.rows.size());
    for (QVariantList row : std::as_const(job.rows.rows)) {
        const QString key = textAt(row, network).toLower() + QLatin1Char('\n') + textAt(row, batch).toLower();
        bool anyShown = false;
        for (int slot = 0; slot < slotCount; ++slot) {
            const int numberColumn = column(columns, QStringLiteral("counta") + suffix(slot));
            if (numberColumn < 0 || numberColumn >= row.size())
                continue;
            const qint64 number = row.at(numberColumn).toLongLong();
            if (number <= 0)
                continue;
            if (!printed.contains({key, number})) {
                anyShown = true;
                continue;
            }
            // The slot as a load leaves a free slot: blanks in the PIN and
            // serial, 0 as the number, nothing else.
            for (const char *field : slotFields) {
                const int c = column(columns, QLatin1String(field) + suffix(slot));
                if (c >= 0 && c < row.size())
                    row[c] = QVariant();
            }
            for (const char *field : {"RPin", "serial"}) {
                const int c = column(columns, QLatin1String(field) + suffix(slot));
                if (c >= 0 && c < row.size())
                    row[c] = QStringLiteral(" ");
            }
            row[numberColumn] = qint64(0);
        }
        if (anyShown)
            rows.append(row);
    }
    job.rows.rows = rows;
}

void WritePrintedMarks(db::Connection &connection, const VoucherJob &job, const QString &user)
{
    db::Transaction transaction(connection);
    if (job.reprint) {
        if (job.printMode == QLatin1String("Print")) {
            connection.execute(QStringLiteral("UPDATE LoadedPin SET RPrintedby=?, RPrintedby1=? WHERE tnetwork=? "
                                              "AND pstatus='Printed' AND indexrt=?"),
                               {user, user, job.network, job.batch});
        } else if (job.printMode == QLatin1String("RPrint")) {
            connection.execute(QStringLiteral("UPDATE LoadedPin SET RPrintedby=?, RPrintedby1=? WHERE tnetwork=? "
                                              "AND pstatus='Printed' AND (counta BETWEEN ? AND ?) "
                                              "AND (counta1 BETWEEN ? AND ?) AND indexrt=?"),
                               {user, user, job.network, job.from, job.to, job.from, job.to, job.batch});
        }
        transaction.commit();
        return;
    }

    // The shown vouchers by network and batch, as runs of numbers.
    QMap<QPair<QString, QString>, QVector<qint64>> byBatch;
    for (const VoucherId &id : shownVouchers(job))
        byBatch[{id.network, id.batch}].append(id.number);

    static const char *const tables[] = {"LoadedPin", "LoadedPin_Suppl", "LoadedPin_Suppl_2"};
    // Only the first two slots of a row have a status of their own that the
    // print window and the stock counts read; pstatus2 and pstatus3 stay.
    for (const char *table : tables) {
        for (int slot = 0; slot < 2; ++slot) {
            const QString s = suffix(slot);
            const QString sql = QStringLiteral("UPDATE %1 SET pstatus%2='Printed', printedby%2=? WHERE tnetwork=? "
                                               "AND indexrt=? AND counta%2 BETWEEN ? AND ? AND pstatus%2='Unused'")
                                    .arg(QLatin1String(table), s);
            for (auto it = byBatch.cbegin(); it != byBatch.cend(); ++it)
                for (const auto &run : runs(it.value()))
                    connection.execute(sql, {user, it.key().first, it.key().second, run.first, run.second});
        }
    }
    transaction.commit();
}

} // namespace printing
