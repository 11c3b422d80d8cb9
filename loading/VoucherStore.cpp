/*
 * Writes the vouchers of a load through SQLite prepared statements. PreparedStatement wraps one
 * statement and turns every failing call into db::DbError. It resets after each step, so the same
 * statement runs again with the bindings it kept. VoucherWriter prepares one INSERT per count of
 * filled slots for each table of the window and binds the pass's shared values to ?1-?5 once. It
 * collects each table's vouchers in pending until the row is full or finish() is called; flush
 * then binds them from ?6 on and runs the matching INSERT.
 */
#include "VoucherStore.h"

#include <sqlite3.h>

namespace loading {

PreparedStatement::PreparedStatement(db::Connection &connection, const QString &sql)
    : m_db(connection.handle())
{
    // A connection without a handle is treated as closed.
    if (!m_db)
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
        // The message is copied before the statement is freed. m_stmt may be null here, which
        // sqlite3_finalize accepts.
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw db::DbError(message);
    }
}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(m_stmt);
}

void PreparedStatement::bind(int index, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the local array may go when bind returns.
    if (sqlite3_bind_text(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void PreparedStatement::bindBorrowed(int index, const QByteArray &utf8)
{
    // SQLITE_STATIC makes SQLite keep only the pointer, not a copy.
    if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void PreparedStatement::bind(int index, qint64 number)
{
    if (sqlite3_bind_int64(m_stmt, index, number) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

int PreparedStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        // The statement is reset on failure too, so it can run again after a caught error; a reset
        // keeps the bindings.
        sqlite3_reset(m_stmt);
        throw db::DbError(message);
    }
    sqlite3_reset(m_stmt);
    return rc;
}

int PreparedStatement::run()
{
    step();
    // sqlite3_changes counts the rows changed by the latest statement completed on the connection,
    // which is this one.
    return sqlite3_changes(m_db);
}

bool PreparedStatement::hasRow()
{
    // Because step resets at once, this only tells whether a first row exists.
    return step() == SQLITE_ROW;
}

void PreparedStatement::bindBlob(int index, const QByteArray &blob)
{
    if (sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

std::vector<TableLayout> tablesFor(Variant variant)
{
    if (variant == Variant::Mtn17)
        return {{QStringLiteral("LoadedPin"), 2}};
    return {{QStringLiteral("LoadedPin"), 2},
            {QStringLiteral("LoadedPin_Suppl"), 3},
            {QStringLiteral("LoadedPin_Suppl_2"), 4}};
}

struct VoucherWriter::Table {
    QString name;
    int perRow;
    // inserts[k - 1] writes a row whose first k slots are filled and whose
    // further slots are empty.
    std::vector<std::unique_ptr<PreparedStatement>> inserts;
    struct Slot {
        // Kept as UTF-8 because flush binds them with bindBorrowed, which needs the bytes to stay
        // in pending while the INSERT runs.
        QByteArray indexNo, pin, serial, denom;
        qint64 number = 0;
    };
    std::vector<Slot> pending; // the vouchers of the row in hand

    explicit Table(const TableLayout &layout) : name(layout.name), perRow(layout.perRow) {}
};

VoucherWriter::VoucherWriter(db::Connection &connection, Variant variant, const PassValues &values)
    : m_batch(values.batch)
{
    const QString common = QStringLiteral("tnetwork,indexrt,printedby,rprintedby,lstatus");
    for (const TableLayout &layout : tablesFor(variant)) {
        auto table = std::make_unique<Table>(layout);
        for (int filled = 1; filled <= layout.perRow; ++filled) {
            QString columns = common;
            // ?1 and ?2 are the network and the batch; printedby, rprintedby and lstatus get fixed
            // text.
            QString placeholders = QStringLiteral("?1,?2,'Nil','Nil','Latest'");
            int next = 6; // ?3 .. ?5 carry the pass's date, time and loader
            for (int slot = 0; slot < layout.perRow; ++slot) {
                // The first slot's columns have no suffix; the later slots use 1, 2 and 3.
                const QString s = slot == 0 ? QString() : QString::number(slot);
                if (slot < filled) {
                    columns += QStringLiteral(",indexno%1,RPin%1,serial%1,ldate%1,ltime%1,denom%1,loadby%1,counta%1,"
                                              "pstatus%1")
                                   .arg(s);
                    // Each filled slot takes five new parameters (indexno, RPin, serial, denom,
                    // counta) and shares ?3-?5. For LoadedPin with one slot filled this gives
                    // ?6,?7,?8,?3,?4,?9,?5,?10, followed by ' ',' ',0 for the empty second slot.
                    placeholders += QStringLiteral(",?%1,?%2,?%3,?3,?4,?%4,?5,?%5,'Unused'")
                                        .arg(next)
                                        .arg(next + 1)
                                        .arg(next + 2)
                                        .arg(next + 3)
                                        .arg(next + 4);
                    next += 5;
                } else {
                    columns += QStringLiteral(",RPin%1,serial%1,counta%1").arg(s);
                    placeholders += QStringLiteral(",' ',' ',0");
                }
            }
            auto insert = std::make_unique<PreparedStatement>(
                connection, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(layout.name, columns, placeholders));
            // The shared values are bound once here. Since step only resets, they stay bound for
            // every row of the pass.
            insert->bind(1, values.network);
            insert->bind(2, values.batch);
            insert->bind(3, values.loadDate);
            insert->bind(4, values.loadTime);
            insert->bind(5, values.loader);
            table->inserts.push_back(std::move(insert));
        }
        table->pending.reserve(size_t(layout.perRow));
        m_tables.push_back(std::move(table));
    }
}

VoucherWriter::~VoucherWriter() = default;

void VoucherWriter::store(qint64 number, const PinRecord &record)
{
    // Example: batch B7 and voucher 12 give the index number B7-12.
    const QByteArray indexNo = (m_batch + QLatin1Char('-') + QString::number(number)).toUtf8();
    const QByteArray pin = record.pin.toUtf8();
    const QByteArray serial = record.serial.toUtf8();
    const QByteArray denom = record.denom.toUtf8();
    for (auto &table : m_tables) {
        // A row is written once, when its last slot is filled (or when the
        // pass ends): the same row as inserting it with its first voucher
        // and filling its further slots, in a fraction of the statements.
        table->pending.push_back({indexNo, pin, serial, denom, number});
        // The tables fill at different rates. After vouchers 1 to 5, LoadedPin has written rows
        // 1-2 and 3-4, LoadedPin_Suppl row 1-3 and LoadedPin_Suppl_2 row 1-4. finish() then writes
        // the short rows 5, 4-5 and 5.
        if (int(table->pending.size()) == table->perRow)
            flush(*table);
    }
}

void VoucherWriter::finish()
{
    for (auto &table : m_tables)
        if (!table->pending.empty())
            flush(*table);
}

void VoucherWriter::flush(Table &table)
{
    // pending is never empty here. With k vouchers in hand, inserts[k - 1] names exactly k slots,
    // whose parameters start at ?6 as in the constructor.
    PreparedStatement &insert = *table.inserts.at(table.pending.size() - 1);
    int index = 6;
    for (const Table::Slot &slot : table.pending) {
        insert.bindBorrowed(index, slot.indexNo);
        insert.bindBorrowed(index + 1, slot.pin);
        insert.bindBorrowed(index + 2, slot.serial);
        insert.bindBorrowed(index + 3, slot.denom);
        insert.bind(index + 4, slot.number);
        index += 5;
    }
    insert.run();
    table.pending.clear();
}

} // namespace loading
