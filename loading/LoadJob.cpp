#include "LoadJob.h"

#include "LoadWriter.h"
#include "PinRegister.h"
#include "VoucherLedger.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace loading {

namespace {

// The PIN keys of the records a LOAD RANGE pass counts but does not store
// (those outside From..To): a later copy of one of them is rejected as it
// would be in a LOAD ALL pass, where the first copy is stored and
// registered, so that both passes number a file's vouchers alike.
class PassKeys {
public:
    void insert(const QByteArray &key) { m_keys.insert(toKey(key)); }
    bool contains(const QByteArray &key) const { return m_keys.count(toKey(key)) > 0; }

private:
    using Key = std::array<char, 16>;
    struct Hash {
        size_t operator()(const Key &key) const
        {
            // The keys are keyed hashes already: their first bytes serve.
            size_t h = 0;
            std::memcpy(&h, key.data(), sizeof h);
            return h;
        }
    };
    static Key toKey(const QByteArray &key)
    {
        Key k{};
        std::memcpy(k.data(), key.constData(), size_t(std::min<qsizetype>(key.size(), qsizetype(k.size()))));
        return k;
    }
    std::unordered_set<Key, Hash> m_keys;
};

} // namespace

std::optional<Refusal> checkEntries(const LoadEntries &e, const QString &windowCaption)
{
    if (!e.ready)
        return Refusal{QStringLiteral("You need to Refresh to load new PINs."), kCardmillTitle,
                       AfterRefusal::FocusRefresh};
    const QString path = trimSpaces(e.path);
    if (path.isEmpty() || path == kPathPlaceholder)
        return Refusal{QStringLiteral("Select Decrypted PIN file."), kCardmillTitle, AfterRefusal::FocusBrowse};
    if (!e.networkChosen)
        return Refusal{QStringLiteral("Select Network for which PIN is to be Loaded."), kCardmillTitle,
                       AfterRefusal::Nothing};
    if (trimSpaces(e.batch).isEmpty())
        return Refusal{QStringLiteral("Enter Index No. for PIN"), kCardmillTitle, AfterRefusal::FocusIndex};
    if (e.loadRange && e.from > e.to)
        return Refusal{QStringLiteral("Invalid input! Increase value."), windowCaption, AfterRefusal::SelectTo};
    if (e.path.right(4).toUpper() != QLatin1String(".TXT"))
        return Refusal{QStringLiteral("Invalid file format selected."), kCardmillTitle, AfterRefusal::FocusBrowse};
    if (!e.loadAll && !e.loadRange)
        return Refusal{QStringLiteral("Select Quantity to Load [LOAD ALL/LOAD RANGE]."), windowCaption,
                       AfterRefusal::TickLoadAll};
    return std::nullopt;
}

bool batchInUse(db::Connection &connection, const QString &batch)
{
    return ledger::batchInUse(connection, batch);
}

bool hasUnprintedStock(db::Connection &connection, const QString &network)
{
    return ledger::hasUnused(connection, network);
}

QString batchInUseMessage(const QString &typedBatch)
{
    return QStringLiteral("Index Number: ") + typedBatch.toUpper()
           + QStringLiteral(" is already in use! Try another Index No.");
}

QString unprintedStockMessage(const QString &network)
{
    return QStringLiteral("You are not allowed to load more ") + network
           + QStringLiteral(" Vouchers! You need to print remaining unprinted ") + network
           + QStringLiteral(" vouchers.");
}

PassResult runLoadPass(db::Connection &connection, PinFileReader &reader, const PassRequest &request)
{
    PassResult result;
    try {
        db::Transaction transaction(connection);
        // Rows already "Older" stay as they are; only the latest batch moves.
        ledger::markOlder(connection, request.network);
        const ledger::PassValues values{request.network, request.batch,
                                        ledger::loadDateText(request.started.date()),
                                        ledger::loadTimeText(request.started.time()), request.loader};
        ledger::LoadWriter writer(connection,
                                     request.variant == Variant::Mtn17 ? ledger::PassTables::LoadedPinOnly
                                                                       : ledger::PassTables::All,
                                     values);
        const bool items = readsItems(request.network);
        PassKeys unstored;
        while (!reader.atEnd()) {
            const QString raw = items ? reader.readItem() : reader.readLine();
            if (reader.lastOversize())
                continue; // far longer than any record of any network
            const std::optional<PinRecord> record = parsePinRecord(request.variant, request.network, request.pass, raw);
            if (!record)
                continue;
            // A PIN the network has stored before, in any batch, is never
            // stored again: loading one file twice would let each PIN be
            // sold twice.
            // Within one file the same holds: a second copy of a PIN is
            // rejected whether or not its first copy lies in the range.
            const QByteArray key = ledger::pinKey(record->pin);
            if (writer.isRegistered(key) || unstored.contains(key)) {
                ++result.duplicates; // rejected: takes no voucher number
                continue;
            }
            const qint64 number = ++result.accepted;
            result.lastDenom = record->denom;
            if (request.pass == Pass::Range && (number < request.from || number > request.to)) {
                unstored.insert(key);
                continue;
            }
            writer.store(number, {record->pin, record->serial, record->denom}, key);
            ++result.stored;
            if (request.progress)
                request.progress(result.stored);
        }
        writer.finish();
        if (result.stored == 0) {
            // Nothing to keep: the "Older" marking goes back with the rest.
            result.status = PassResult::Status::NothingStored;
            return result;
        }
        transaction.commit();
        result.status = PassResult::Status::Stored;
    } catch (const db::DbError &error) {
        result.status = PassResult::Status::Failed;
        result.error = error.description();
        result.stored = 0;
    } catch (const FileReadError &error) {
        result.status = PassResult::Status::Failed;
        result.error = error.description();
        result.stored = 0;
    }
    return result;
}

} // namespace loading
