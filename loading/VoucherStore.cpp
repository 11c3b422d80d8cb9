#include "VoucherStore.h"

#include <sqlite3.h>

namespace loading {

PreparedStatement::PreparedStatement(db::Connection &connection, const QString &sql)
    : m_db(connection.handle())
{
    if (!m_db)
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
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
    if (sqlite3_bind_text(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void PreparedStatement::bindBorrowed(int index, const QByteArray &utf8)
{
    if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void PreparedStatement::bind(int index, qint64 number)
{
    if (sqlite3_bind_int64(m_stmt, index, number) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

int PreparedStatement::run()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        throw db::DbError(message);
    }
    sqlite3_reset(m_stmt);
    return sqlite3_changes(m_db);
}

qint64 PreparedStatement::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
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
    SlotRotation rotation;
    std::unique_ptr<PreparedStatement> insert;
    std::vector<std::unique_ptr<PreparedStatement>> fills; // slots 1 ..
    qint64 rowId = 0;

    Table(const TableLayout &layout) : name(layout.name), rotation(layout.perRow) {}
};

VoucherWriter::VoucherWriter(db::Connection &connection, Variant variant, const PassValues &values)
    : m_batch(values.batch)
{
    for (const TableLayout &layout : tablesFor(variant)) {
        auto table = std::make_unique<Table>(layout);

        QString columns = QStringLiteral("tnetwork,indexrt,indexno,RPin,serial,ldate,ltime,denom,loadby,counta,"
                                         "pstatus,RPin1,serial1,printedby,rprintedby,lstatus,counta1");
        QString placeholders = QStringLiteral("?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,'Unused',' ',' ','Nil','Nil','Latest',0");
        for (int slot = 2; slot < layout.perRow; ++slot) {
            columns += QStringLiteral(",RPin%1,serial%1,counta%1").arg(slot);
            placeholders += QStringLiteral(",' ',' ',0");
        }
        table->insert = std::make_unique<PreparedStatement>(
            connection, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(layout.name, columns, placeholders));
        table->insert->bind(1, values.network);
        table->insert->bind(2, values.batch);
        table->insert->bind(6, values.loadDate);
        table->insert->bind(7, values.loadTime);
        table->insert->bind(9, values.loader);

        for (int slot = 1; slot < layout.perRow; ++slot) {
            auto fill = std::make_unique<PreparedStatement>(
                connection, QStringLiteral("UPDATE %1 SET indexno%2=?1, RPin%2=?2, serial%2=?3, ldate%2=?4, "
                                           "ltime%2=?5, denom%2=?6, loadby%2=?7, counta%2=?8, pstatus%2='Unused' "
                                           "WHERE rowid=?9")
                                .arg(layout.name)
                                .arg(slot));
            fill->bind(4, values.loadDate);
            fill->bind(5, values.loadTime);
            fill->bind(7, values.loader);
            table->fills.push_back(std::move(fill));
        }
        m_tables.push_back(std::move(table));
    }
}

VoucherWriter::~VoucherWriter() = default;

void VoucherWriter::store(qint64 number, const PinRecord &record)
{
    const QString indexNo = m_batch + QLatin1Char('-') + QString::number(number);
    m_indexNo = indexNo.toUtf8();
    m_pin = record.pin.toUtf8();
    m_serial = record.serial.toUtf8();
    m_denom = record.denom.toUtf8();
    for (auto &table : m_tables) {
        const int slot = table->rotation.next();
        if (slot == 0) {
            PreparedStatement &insert = *table->insert;
            insert.bindBorrowed(3, m_indexNo);
            insert.bindBorrowed(4, m_pin);
            insert.bindBorrowed(5, m_serial);
            insert.bindBorrowed(8, m_denom);
            insert.bind(10, number);
            insert.run();
            // The row this pass inserted; its further slots are filled by id.
            table->rowId = insert.lastInsertId();
        } else {
            PreparedStatement &fill = *table->fills.at(size_t(slot - 1));
            fill.bindBorrowed(1, m_indexNo);
            fill.bindBorrowed(2, m_pin);
            fill.bindBorrowed(3, m_serial);
            fill.bindBorrowed(6, m_denom);
            fill.bind(8, number);
            fill.bind(9, table->rowId);
            if (fill.run() != 1)
                throw db::DbError(QStringLiteral("The row of voucher %1 could not be found in %2.")
                                      .arg(indexNo, table->name));
        }
    }
}

} // namespace loading
