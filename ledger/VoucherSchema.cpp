#include "VoucherSchema.h"

#include "AppDb.h"
#include "VoucherLedger.h"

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
// From version 5 on the tally is in step with the vouchers: a database of
// version 5 only loses the triggers that kept it.
constexpr int kTallyKeptByLedgerFrom = 5;
const char *const kTallyTriggers[] = {"LoadedPin_tally_insert", "LoadedPin_tally_delete", "LoadedPin_tally_update",
                                      "LoadedPin_tally_move"};

// Earlier versions marked only the first two slots of a row in the wider
// tables; a voucher printed in LoadedPin is printed in every table.
void bringSlotsInStep(db::Connection &connection)
{
    using ledger::column;
    for (const ledger::Table table : {ledger::Table::Suppl, ledger::Table::Suppl2}) {
        const QString name = ledger::tableName(table);
        for (int slot = 0; slot < ledger::slotsOf(table); ++slot) {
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
                slot < ledger::kSlotsWithPrinter
                    ? QStringLiteral(", %1 = (SELECT CASE WHEN p.counta = %2 THEN p.printedby ELSE p.printedby1 END"
                                     " %3 LIMIT 1)")
                          .arg(column("printedby", slot), number, printedRow)
                    : QString();
            connection.execute(QStringLiteral("UPDATE %1 SET %2 = ?1%3 WHERE %4 > 0 AND %2 = ?2 AND EXISTS (SELECT 1 %5)")
                                   .arg(name, column("pstatus", slot), printer, column("counta", slot), printedRow),
                               {ledger::kPrinted, ledger::kUnused});
        }
    }
}

void fillRegister(db::Connection &connection)
{
    db::Cursor pins(connection, QStringLiteral("SELECT tnetwork, %1, %2, %3, %4 FROM LoadedPin")
                                    .arg(ledger::column("RPin", 0), ledger::column("counta", 0),
                                         ledger::column("RPin", 1), ledger::column("counta", 1)));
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
    const int from = version(connection);
    if (from >= kVersion)
        return;
    const QString ledger = ledgerSql();
    if (ledger.isEmpty())
        throw db::DbError(QStringLiteral("The voucher schema is missing from the program."));
    db::Transaction transaction(connection);
    for (const char *index : kOldIndexes)
        connection.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index)));
    // The ledger keeps the tally itself now: the triggers of earlier
    // versions would count every write a second time.
    for (const char *trigger : kTallyTriggers)
        connection.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(trigger)));
    // The tally of an earlier version is made anew from the vouchers; the
    // register keeps what it holds (PINs of flushed printed stock are only
    // there).
    if (from < kTallyKeptByLedgerFrom)
        connection.execute(QStringLiteral("DROP TABLE IF EXISTS VoucherTally"));
    // Every version gets the current indexes, tables and register: an old
    // index dropped above may carry the name of a current one.
    connection.executeScript(ledger);
    if (from < kTallyKeptByLedgerFrom) {
        bringSlotsInStep(connection);
        ledger::recountTally(connection);
        fillRegister(connection);
    }
    connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(kVersion));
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
