// A program that links the voucher ledger and nothing above it: it makes a
// database of the ledger's own schema, loads vouchers into it, selects,
// marks and flushes them. It builds, links and runs with Qt Core, SQLCipher
// and OpenSSL alone; the build checks that it needs no window library.
#include "LoadWriter.h"
#include "VoucherLedger.h"
#include "VoucherSchema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Count of failed expectations; the exit code at the end is 0 only while it stays zero.
int g_failures = 0;

// Reports a failed check on stderr and counts it without stopping, so every later check still runs
// and each failure is printed.
void expect(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "not so: %s\n", what);
        ++g_failures;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString passphrase = QStringLiteral("the ledger on its own");
    // The register key is set before the first ledger::pinKey call below, so the keys passed to
    // store and to pinRegistered are made after it is in place.
    ledger::setRegisterKey(passphrase);
    const QString network = QStringLiteral("MTN");
    try {
        db::Connection connection;
        // The database file lives in the temporary directory, which QTemporaryDir removes when it
        // goes out of scope at the end of main.
        connection.create(dir.filePath(QStringLiteral("alone.kemb")), passphrase);
        connection.executeScript(ledger::voucherSchemaSql());
        {
            // The load is committed only once every store and finish have returned; a DbError
            // thrown among them skips the commit and lands in the catch below.
            db::Transaction transaction(connection);
            ledger::LoadWriter writer(connection, ledger::PassTables::All,
                                      {network, QStringLiteral("B1"), QStringLiteral("13/12/2026"),
                                       QStringLiteral("10:00:00 AM"), QStringLiteral("Ada")});
            for (int n = 1; n <= 7; ++n) {
                // The PIN number is padded to five digits, so n = 3 gives "1234-5678-9012-00003",
                // the PIN checked for registration below.
                const QString pin = QStringLiteral("1234-5678-9012-%1").arg(n, 5, 10, QLatin1Char('0'));
                // Each voucher gets serial 1000 + n (1003 for n = 3), the value "100" and the key
                // of its own PIN.
                writer.store(n, {pin, QString::number(1000 + n), QStringLiteral("100")}, ledger::pinKey(pin));
            }
            writer.finish();
            transaction.commit();
        }
        expect(ledger::unprintedCount(connection, network) == 7, "seven vouchers loaded");
        expect(ledger::pinRegistered(connection, network, ledger::pinKey(QStringLiteral("1234-5678-9012-00003"))),
               "a loaded PIN is registered");

        // The range is inclusive: 2 to 6 selects five of the seven vouchers, which the next line
        // checks.
        const ledger::Selection job =
            ledger::selectUnused(connection, ledger::Table::Suppl2, network, ledger::NumberRange{2, 6});
        expect(job.vouchers.count() == 5, "vouchers 2 to 6 selected");
        ledger::markPrinted(connection, job.vouchers, QStringLiteral("Ada"));
        expect(ledger::printedCount(connection, network) == 5, "five vouchers printed");
        expect(ledger::unprintedCount(connection, network) == 2, "two vouchers left");
        // After five of seven are marked, the flush of unused stock over every scope returns the
        // two it removed, 1 and 7.
        expect(ledger::flush(connection, ledger::kUnused, ledger::FlushScope::everything()) == 2,
               "the two unprinted vouchers flushed");
        expect(!ledger::hasUnused(connection, network), "no unprinted voucher left");
    } catch (const db::DbError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    if (g_failures == 0)
        std::printf("the ledger on its own: loaded, selected, marked and flushed\n");
    return g_failures == 0 ? 0 : 1;
}
