/*
 * Turns one load pass into rows of the voucher tables and into tally counts, and supplies the date
 * and time texts a pass stores. A LoadWriter prepares its statements in its constructor, inside
 * the caller's transaction. The caller then asks isRegistered() and calls store() for each
 * voucher, and calls finish() once before committing. store() keeps each table's unfinished row in
 * memory and writes it with one insert once it is full. finish() writes the rows left short and
 * adds the stored count to the batch's kLatest tally row.
 */
#include "LoadWriter.h"

#include "PreparedStatement.h"
#include "VoucherLedger.h"

#include <QLocale>

namespace ledger {

QString loadDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // A two-digit year would leave readers guessing the century.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString loadDateText(const QDate &date)
{
    return QLocale().toString(date, loadDateFormat());
}

QString loadTimeText(const QTime &time)
{
    const QLocale locale;
    // Hour 0 becomes 12, 13 becomes 1 and 12 stays 12. For example, 13:05:09 gives "01:05:09" and
    // then the locale's PM text.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? locale.amText() : locale.pmText());
}

void markOlder(db::Connection &connection, const QString &network)
{
    // The tally rows that move: every load state of the network but "Older"
    // (the tally keeps a missing load state as '').
    struct Moving {
        QString batch, lstatus;
        qint64 unused, printed;
        QVariant highest;
        qint64 known;
    };
    QVector<Moving> moving;
    // All moving rows are collected before the tally changes, so the loop below works from their
    // values as they were.
    db::Cursor rows(connection,
                    QStringLiteral("SELECT indexrt, lstatus, unused, printed, hiprinted, hiknown FROM VoucherTally"
                                   " WHERE tnetwork = ?1 AND lstatus <> ?2"),
                    {network, kOlder});
    while (rows.next())
        moving.append({rows.text(0), rows.text(1), rows.integer(2), rows.integer(3), rows.value(4), rows.integer(5)});

    // A NULL lstatus fails a <> test in SQL, so it is named on its own. This way every LoadedPin
    // row of the network ends as kOlder.
    connection.execute(
        QStringLiteral("UPDATE LoadedPin SET lstatus = ?1 WHERE tnetwork = ?2 AND (lstatus IS NULL OR lstatus <> ?1)"),
        {kOlder, network});
    for (const Moving &m : std::as_const(moving)) {
        // Each moving row is merged into the batch's kOlder row, which the UPDATE reads as it was
        // before the update. If that row had no printed vouchers, the moving row's hiprinted and
        // hiknown are taken. If the moving row has none, they stay. Otherwise the higher hiprinted
        // (NULL as 0) and the lower hiknown are kept. Example: printed 3 with hiprinted 40, plus
        // printed 2 with 55, gives printed 5 and hiprinted 55.
        connection.execute(QStringLiteral("INSERT OR IGNORE INTO VoucherTally (tnetwork, indexrt, lstatus)"
                                          " VALUES (?1, ?2, ?3)"),
                           {network, m.batch, kOlder});
        // Merged with what an "Older" row of the batch may hold already.
        connection.execute(
            QStringLiteral("UPDATE VoucherTally SET"
                           " hiprinted = CASE WHEN printed = 0 THEN ?5 WHEN ?4 = 0 THEN hiprinted"
                           "  ELSE max(IFNULL(hiprinted, 0), IFNULL(?5, 0)) END,"
                           " hiknown = CASE WHEN printed = 0 THEN ?6 WHEN ?4 = 0 THEN hiknown ELSE min(hiknown, ?6) END,"
                           " unused = unused + ?3, printed = printed + ?4"
                           " WHERE tnetwork = ?1 AND indexrt = ?2 AND lstatus = ?7"),
            {network, m.batch, m.unused, m.printed, m.highest, m.known, kOlder});
        connection.execute(QStringLiteral("DELETE FROM VoucherTally WHERE tnetwork = ?1 AND indexrt = ?2 AND lstatus = ?3"),
                           {network, m.batch, m.lstatus});
    }
}

// One written table: an insert for each fill count, and the vouchers of the row not yet written,
// never more than perRow.
struct LoadWriter::Table {
    ledger::Table table;
    int perRow;
    // inserts[k - 1] writes a row whose first k slots are filled and whose
    // further slots are empty.
    std::vector<std::unique_ptr<PreparedStatement>> inserts;
    struct Slot {
        QByteArray indexNo, pin, serial, denom;
        qint64 number = 0;
    };
    std::vector<Slot> pending; // the vouchers of the row in hand
};

// Parameters of the inserts: ?1 network, ?2 batch, ?3 load date, ?4 load
// time, ?5 loader, ?6 the printer of an unprinted voucher, ?7 the load state,
// ?8 the print state; each filled slot's own values from ?9 on.
LoadWriter::LoadWriter(db::Connection &connection, PassTables tables, const PassValues &values)
    : m_connection(connection), m_values(values)
{
    const QVector<ledger::Table> targets = tables == PassTables::LoadedPinOnly
                                               ? QVector<ledger::Table>{ledger::Table::LoadedPin}
                                               : QVector<ledger::Table>(std::begin(kTables), std::end(kTables));
    constexpr int kFirstSlotParameter = 9;
    for (const ledger::Table written : targets) {
        auto table = std::make_unique<Table>();
        table->table = written;
        table->perRow = slotsOf(written);
        // There is one insert for each fill count from 1 to perRow, so writeRow() has a ready
        // statement for a full row and for any short last row.
        for (int filled = 1; filled <= table->perRow; ++filled) {
            QStringList columns{QStringLiteral("tnetwork"), QStringLiteral("indexrt"), column("printedby", 0),
                                column("RPrintedby", 0), QStringLiteral("lstatus")};
            QStringList placeholders{QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("?6"),
                                     QStringLiteral("?6"), QStringLiteral("?7")};
            // kVoucherColumns must name, in this order, as many columns as the nine placeholders
            // pushed for a filled slot. Five of those placeholders are the slot's own. Example:
            // with two filled slots, slot 0 takes ?9 to ?13 and slot 1 takes ?14 to ?18.
            int next = kFirstSlotParameter;
            for (int slot = 0; slot < table->perRow; ++slot) {
                if (slot < filled) {
                    for (const char *name : kVoucherColumns)
                        columns << column(name, slot);
                    // indexno, RPin, serial, then the pass's date and time,
                    // denom, the loader, counta and the print state.
                    placeholders << QStringLiteral("?%1").arg(next) << QStringLiteral("?%1").arg(next + 1)
                                 << QStringLiteral("?%1").arg(next + 2) << QStringLiteral("?3") << QStringLiteral("?4")
                                 << QStringLiteral("?%1").arg(next + 3) << QStringLiteral("?5")
                                 << QStringLiteral("?%1").arg(next + 4) << QStringLiteral("?8");
                    next += 5;
                } else {
                    columns << column("RPin", slot) << column("serial", slot) << column("counta", slot);
                    // Empty slots get literal values, so they take no parameter numbers.
                    placeholders << QStringLiteral("' '") << QStringLiteral("' '") << QStringLiteral("0");
                }
            }
            auto insert = std::make_unique<PreparedStatement>(
                connection, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tableName(written), columns.join(QLatin1Char(',')),
                                     placeholders.join(QLatin1Char(','))));
            // The pass's shared values, ?1 to ?8, are bound once here. writeRow() binds only from
            // ?9 on.
            insert->bind(1, values.network);
            insert->bind(2, values.batch);
            insert->bind(3, values.loadDate);
            insert->bind(4, values.loadTime);
            insert->bind(5, values.loader);
            insert->bind(6, kNil);
            insert->bind(7, kLatest);
            insert->bind(8, kUnused);
            table->inserts.push_back(std::move(insert));
        }
        table->pending.reserve(size_t(table->perRow));
        m_tables.push_back(std::move(table));
    }

    // A key counts as registered while PinRegister has it and PinReleased does not.
    m_registered = std::make_unique<PreparedStatement>(
        connection, QStringLiteral("SELECT 1 FROM PinRegister r WHERE r.tnetwork=?1 AND r.pinkey=?2 AND NOT EXISTS"
                                   " (SELECT 1 FROM PinReleased x WHERE x.tnetwork=?1 AND x.pinkey=?2)"));
    m_enrol = std::make_unique<PreparedStatement>(
        connection, QStringLiteral("INSERT OR IGNORE INTO PinRegister (tnetwork, pinkey) VALUES (?, ?)"));
    m_registered->bind(1, values.network);
    m_enrol->bind(1, values.network);
    // m_reclaim stays null when the network has no released key at this point, which spares
    // store() a delete for each voucher.
    if (!connection.scalar(QStringLiteral("SELECT 1 FROM PinReleased WHERE tnetwork=? LIMIT 1"), {values.network})
             .isNull()) {
        m_reclaim = std::make_unique<PreparedStatement>(
            connection, QStringLiteral("DELETE FROM PinReleased WHERE tnetwork=? AND pinkey=?"));
        m_reclaim->bind(1, values.network);
    }
}

LoadWriter::~LoadWriter() = default;

bool LoadWriter::isRegistered(const QByteArray &key)
{
    m_registered->bindBlob(2, key);
    return m_registered->hasRow();
}

void LoadWriter::store(qint64 number, const VoucherText &voucher, const QByteArray &key)
{
    // Example: batch "B7" and number 12 give the index "B7-12".
    const QByteArray indexNo = (m_values.batch + QLatin1Char('-') + QString::number(number)).toUtf8();
    const QByteArray pin = voucher.pin.toUtf8();
    const QByteArray serial = voucher.serial.toUtf8();
    const QByteArray denom = voucher.denom.toUtf8();
    for (auto &table : m_tables) {
        // A row is written once, when its last slot is filled (or when the
        // pass ends): the same row as inserting it with its first voucher
        // and filling its further slots, in a fraction of the statements.
        table->pending.push_back({indexNo, pin, serial, denom, number});
        // Tables close rows at different counts. With two slots a row is written after vouchers 2,
        // 4 and 6; with three, after 3 and 6.
        if (int(table->pending.size()) == table->perRow)
            writeRow(*table);
    }
    // The key is enrolled for each stored voucher. If the key had been released, deleting it from
    // PinReleased makes isRegistered() true for it again.
    m_enrol->bindBlob(2, key);
    m_enrol->run();
    if (m_reclaim) {
        m_reclaim->bindBlob(2, key);
        m_reclaim->run();
    }
    ++m_stored;
}

void LoadWriter::finish()
{
    for (auto &table : m_tables)
        if (!table->pending.empty())
            writeRow(*table);
    if (m_stored == 0)
        return;
    // The pass's vouchers, all unprinted, in the batch's tally.
    const db::Params batch{m_values.network, m_values.batch, kLatest, m_stored};
    // batch.mid(0, 3) hands the INSERT its three parameters, and the UPDATE takes all four, ?4
    // being m_stored. A second finish() call would add m_stored again.
    m_connection.execute(QStringLiteral("INSERT OR IGNORE INTO VoucherTally (tnetwork, indexrt, lstatus)"
                                        " VALUES (?1, ?2, ?3)"),
                         batch.mid(0, 3));
    m_connection.execute(QStringLiteral("UPDATE VoucherTally SET unused = unused + ?4"
                                        " WHERE tnetwork = ?1 AND indexrt = ?2 AND lstatus = ?3"),
                         batch);
}

void LoadWriter::writeRow(Table &table)
{
    // The statement is chosen by how many slots are filled: three vouchers in a four-slot table
    // use inserts[2], which leaves the fourth slot empty. Slot parameters start at 9, as
    // kFirstSlotParameter does in the constructor.
    PreparedStatement &insert = *table.inserts.at(table.pending.size() - 1);
    int index = 9;
    for (const Table::Slot &slot : table.pending) {
        insert.bindBorrowed(index, slot.indexNo);
        insert.bindBorrowed(index + 1, slot.pin);
        insert.bindBorrowed(index + 2, slot.serial);
        insert.bindBorrowed(index + 3, slot.denom);
        insert.bind(index + 4, slot.number);
        index += 5;
    }
    insert.run();
    // The slots are cleared only after run(), so the values bound from them outlive the
    // statement's run.
    table.pending.clear();
}

} // namespace ledger
