#include "LoadJob.h"

#include "VoucherLedger.h"
#include "VoucherSchema.h"
#include "VoucherStore.h"

#include <QLocale>

namespace loading {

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
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? locale.amText() : locale.pmText());
}

PassResult runLoadPass(db::Connection &connection, PinFileReader &reader, const PassRequest &request)
{
    PassResult result;
    try {
        db::Transaction transaction(connection);
        // Rows already "Older" stay as they are; only the latest batch moves.
        connection.execute(
            QStringLiteral("UPDATE LoadedPin SET lstatus=?1 WHERE tnetwork=?2 AND (lstatus IS NULL OR lstatus<>?1)"),
            {QStringLiteral("Older"), request.network});
        const PassValues values{request.network, request.batch, loadDateText(request.started.date()),
                                loadTimeText(request.started.time()), request.loader};
        VoucherWriter writer(connection, request.variant, values);
        // A PIN the network has stored before, in any batch, is never stored
        // again: loading one file twice would let each PIN be sold twice.
        PreparedStatement registered(connection, QStringLiteral("SELECT 1 FROM PinRegister r WHERE r.tnetwork=?1"
                                                                " AND r.pinkey=?2 AND NOT EXISTS (SELECT 1 FROM"
                                                                " PinReleased x WHERE x.tnetwork=?1 AND x.pinkey=?2)"));
        PreparedStatement enrol(connection,
                                QStringLiteral("INSERT OR IGNORE INTO PinRegister (tnetwork, pinkey) VALUES (?, ?)"));
        // A PIN that a flush of loaded stock released is registered again.
        PreparedStatement reclaim(connection, QStringLiteral("DELETE FROM PinReleased WHERE tnetwork=? AND pinkey=?"));
        const bool released =
            !connection.scalar(QStringLiteral("SELECT 1 FROM PinReleased WHERE tnetwork=? LIMIT 1"), {request.network})
                 .isNull();
        registered.bind(1, request.network);
        enrol.bind(1, request.network);
        reclaim.bind(1, request.network);
        const bool items = readsItems(request.network);
        while (!reader.atEnd()) {
            const QString raw = items ? reader.readItem() : reader.readLine();
            if (reader.lastOversize())
                continue; // far longer than any record of any network
            const std::optional<PinRecord> record = parsePinRecord(request.variant, request.network, request.pass, raw);
            if (!record)
                continue;
            const QByteArray key = schema::pinKey(record->pin);
            registered.bindBlob(2, key);
            if (registered.hasRow()) {
                ++result.duplicates; // rejected: takes no voucher number
                continue;
            }
            const qint64 number = ++result.accepted;
            result.lastDenom = record->denom;
            if (request.pass == Pass::Range && (number < request.from || number > request.to))
                continue;
            writer.store(number, *record);
            enrol.bindBlob(2, key);
            enrol.run();
            if (released) {
                reclaim.bindBlob(2, key);
                reclaim.run();
            }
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
