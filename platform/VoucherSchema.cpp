#include "VoucherSchema.h"

#include "AppDb.h"

#include <openssl/evp.h>
#include <openssl/core_names.h>
#include <openssl/params.h>

#include <QFile>

static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace schema {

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
const char *const kTallyTriggers[] = {"LoadedPin_tally_insert", "LoadedPin_tally_delete", "LoadedPin_tally_update",
                                      "LoadedPin_tally_move"};

// Earlier versions marked only the first two slots of a row in the wider
// tables; a voucher printed in LoadedPin is printed in every table.
void bringSlotsInStep(db::Connection &connection)
{
    const struct {
        const char *table;
        int slotCount;
    } tables[] = {{"LoadedPin_Suppl", 3}, {"LoadedPin_Suppl_2", 4}};
    for (const auto &t : tables) {
        const QString table = QLatin1String(t.table);
        for (int slot = 0; slot < t.slotCount; ++slot) {
            const QString s = slot == 0 ? QString() : QString::number(slot);
            // A row holds consecutive numbers, so the LoadedPin row of
            // voucher n starts at n (its first slot) or at n - 1 (its second).
            const QString printedRow =
                QStringLiteral("FROM LoadedPin p WHERE p.tnetwork = %1.tnetwork AND p.indexrt = %1.indexrt"
                               " AND ((p.counta = %1.counta%2 AND p.pstatus = 'Printed')"
                               " OR (p.counta = %1.counta%2 - 1 AND p.counta1 = %1.counta%2 AND p.pstatus1 = 'Printed'))")
                    .arg(table, s);
            // Only the first two slots have a printer column of their own.
            const QString printer =
                slot < 2 ? QStringLiteral(", printedby%1 = (SELECT CASE WHEN p.counta = %2.counta%1 THEN p.printedby"
                                          " ELSE p.printedby1 END %3 LIMIT 1)")
                               .arg(s, table, printedRow)
                         : QString();
            connection.execute(QStringLiteral("UPDATE %1 SET pstatus%2 = 'Printed'%3"
                                              " WHERE counta%2 > 0 AND pstatus%2 = 'Unused' AND EXISTS (SELECT 1 %4)")
                                   .arg(table, s, printer, printedRow));
        }
    }
}

void fillTally(db::Connection &connection)
{
    connection.execute(QStringLiteral("DELETE FROM VoucherTally"));
    connection.execute(QStringLiteral(
        "INSERT INTO VoucherTally (tnetwork, indexrt, lstatus, unused, printed, hiprinted) "
        "SELECT net, batch, ls, sum(st = 'Unused'), sum(st = 'Printed'), max(CASE WHEN st = 'Printed' THEN n END) FROM ("
        " SELECT IFNULL(tnetwork, '') AS net, IFNULL(indexrt, '') AS batch, IFNULL(lstatus, '') AS ls,"
        "  IFNULL(pstatus, '') COLLATE NOCASE AS st, counta AS n FROM LoadedPin WHERE counta > 0"
        " UNION ALL"
        " SELECT IFNULL(tnetwork, ''), IFNULL(indexrt, ''), IFNULL(lstatus, ''),"
        "  IFNULL(pstatus1, '') COLLATE NOCASE, counta1 FROM LoadedPin WHERE counta1 > 0)"
        " GROUP BY net, batch, ls HAVING sum(st = 'Unused') + sum(st = 'Printed') > 0"));
}

void fillRegister(db::Connection &connection)
{
    db::Cursor pins(connection, QStringLiteral("SELECT tnetwork, RPin, counta, RPin1, counta1 FROM LoadedPin"));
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

QString tablesSql()
{
    return resourceText(QStringLiteral(":/schema.sql"));
}

QString ledgerSql()
{
    return resourceText(QStringLiteral(":/schema-ledger.sql"));
}

int version(db::Connection &connection)
{
    return int(connection.scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
}

void upgrade(db::Connection &connection)
{
    if (version(connection) >= kVersion)
        return;
    const QString ledger = ledgerSql();
    if (ledger.isEmpty())
        throw db::DbError(QStringLiteral("The voucher schema is missing from the program."));
    db::Transaction transaction(connection);
    for (const char *index : kOldIndexes)
        connection.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index)));
    // The tally is made anew from the vouchers; the register keeps what it
    // holds (PINs of flushed printed stock are only there).
    for (const char *trigger : kTallyTriggers)
        connection.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(trigger)));
    connection.execute(QStringLiteral("DROP TABLE IF EXISTS VoucherTally"));
    connection.executeScript(ledger);
    bringSlotsInStep(connection);
    fillTally(connection);
    fillRegister(connection);
    transaction.commit();
}

namespace {

// The register's HMAC-SHA256 with its key set once: a load or a flush keys
// many thousands of PINs, and setting the key up for each costs more than
// the hash itself.
class PinKeyer {
public:
    PinKeyer()
    {
        const QByteArray secret = QByteArrayLiteral("cardmill pin register\n") + app::databasePassword().toUtf8();
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_Digest(secret.constData(), size_t(secret.size()), digest, &size, EVP_sha256(), nullptr);
        m_mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        m_ctx = m_mac ? EVP_MAC_CTX_new(m_mac) : nullptr;
        char sha256[] = "SHA256";
        const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", sha256, 0), OSSL_PARAM_construct_end()};
        m_ready = m_ctx && EVP_MAC_init(m_ctx, digest, size, params) == 1;
    }
    ~PinKeyer()
    {
        EVP_MAC_CTX_free(m_ctx);
        EVP_MAC_free(m_mac);
    }
    PinKeyer(const PinKeyer &) = delete;
    PinKeyer &operator=(const PinKeyer &) = delete;

    QByteArray key(const QByteArray &text)
    {
        unsigned char mac[EVP_MAX_MD_SIZE];
        size_t size = 0;
        // A null key starts a new hash with the key already set.
        if (!m_ready || EVP_MAC_init(m_ctx, nullptr, 0, nullptr) != 1
            || EVP_MAC_update(m_ctx, reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size())) != 1
            || EVP_MAC_final(m_ctx, mac, &size, sizeof mac) != 1 || size < 16)
            throw db::DbError(QStringLiteral("The PIN register's hash is not available."));
        return QByteArray(reinterpret_cast<const char *>(mac), 16);
    }

private:
    EVP_MAC *m_mac = nullptr;
    EVP_MAC_CTX *m_ctx = nullptr;
    bool m_ready = false;
};

} // namespace

QByteArray pinKey(const QString &pin)
{
    thread_local PinKeyer keyer;
    return keyer.key(pin.trimmed().toUpper().toUtf8());
}

} // namespace schema
