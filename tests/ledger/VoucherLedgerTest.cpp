// The voucher ledger's marks and their taking back, its refusals, and the
// upgrade of a database made by an earlier version.
#include "PinRegister.h"
#include "Provision.h"
#include "TestSupport.h"
#include "VoucherLedger.h"
#include "VoucherSchema.h"
#include "VoucherSheets.h"

#include <QFile>
#include <QSet>

#include <optional>

#include <gtest/gtest.h>

using testing_support::TempAppFolder;

namespace {

// Latin-1 only, so it is used for plain ASCII literals; texts with other letters are built with
// QString::fromUtf16 instead.
QString S(const char *text)
{
    return QString::fromLatin1(text);
}

void insertBatch(const TempAppFolder &folder, const QString &network, const QString &batch, int first, int last)
{
    testing_support::insertVoucherBatch(folder, network, batch, first, last);
}

// Every value of the three voucher tables and the tally.
QString snapshot(const TempAppFolder &folder)
{
    // Concatenates every row of the three voucher tables and the tally into one text, so two
    // snapshots compare equal only when no stored value has changed.
    QString all;
    auto connection = folder.connect();
    for (const QString &table : {S("LoadedPin"), S("LoadedPin_Suppl"), S("LoadedPin_Suppl_2"), S("VoucherTally")}) {
        // Ordering by the first three columns makes the text independent of row order, so that
        // only a change of values can make two snapshots differ.
        const auto result = connection->query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(table));
        for (const auto &row : result.rows) {
            for (const auto &value : row)
                all += (value.isNull() ? S("<null>") : value.toString()) + QLatin1Char('|');
            all += QLatin1Char('\n');
        }
    }
    return all;
}

// A set naming the given numbers of a single batch of one network.
ledger::VoucherSet setOf(const QString &network, const QString &batch, const QVector<qint64> &numbers)
{
    ledger::VoucherSet set;
    set.add(network, batch, numbers);
    return set;
}

} // namespace

TEST(VoucherSet, RunsAndMembership)
{
    ledger::VoucherSet set;
    // Numbers arrive unsorted and with 2 twice; together with the 4 added under the lower-case
    // names they merge into runs 1 to 4 and 7 to 9, seven vouchers in all.
    set.add(S("MTN"), S("B1"), {9, 1, 2, 3, 7, 2, 8});
    // Network and batch differ from the first add only in the case of A to Z, so these numbers
    // join the same batch rather than making a second one.
    set.add(S("mtn"), S("b1"), {4});
    ASSERT_EQ(set.batches().size(), 1);
    EXPECT_EQ(set.batches().first().runs, (QVector<ledger::Run>{{1, 4}, {7, 9}}));
    EXPECT_EQ(set.count(), 7);
    for (qint64 n : {1, 4, 7, 9})
        EXPECT_TRUE(set.contains(S("MTN"), S("B1"), n)) << n;
    for (qint64 n : {0, 5, 6, 10})
        EXPECT_FALSE(set.contains(S("MTN"), S("B1"), n)) << n;
    // A batch of the same name under another network is a separate batch.
    EXPECT_FALSE(set.contains(S("GLO"), S("B1"), 1));
}

// The ledger tells network names, batch references and statuses apart as
// the database does: only the letters A to Z fold.
TEST(VoucherSet, TextsCompareAsTheDatabaseComparesThem)
{
    TempAppFolder folder;
    auto connection = folder.connect();
    // Each pair tests one folding rule: ASCII letters fold, while accented letters, the long s,
    // the Kelvin sign, sharp s, dotted and dotless i, a trailing blank, and "[" against "{" or "@"
    // against "`" (which also lie 0x20 apart in ASCII) do not.
    const char16_t *const pairs[][2] = {
        {u"B1", u"b1"},       {u"MTN", u"mtn"},     {u"\u00c91", u"\u00e91"}, // É1, é1
        {u"\u00c91", u"\u00c91"},                                           // É1 itself
        {u"Unu\u017fed", u"Unused"},                                       // long s
        {u"\u212a1", u"k1"},                                                // Kelvin sign
        {u"STRA\u00dfE", u"STRASSE"}, {u"\u0130", u"i"},  {u"\u0131", u"I"},
        {u"B1", u"B1 "},      {u"", u""},           {u"[", u"{"},       {u"@", u"`"},
    };
    ledger::VoucherSet set;
    for (const auto &pair : pairs) {
        const QString a = QString::fromUtf16(pair[0]);
        const QString b = QString::fromUtf16(pair[1]);
        SCOPED_TRACE((a + S(" / ") + b).toStdString());
        // The database's own NOCASE comparison is the reference each ledger answer is held to.
        const bool database = connection->scalar(S("SELECT ? = ? COLLATE NOCASE"), {a, b}).toBool();
        EXPECT_EQ(ledger::sameText(a, b), database);
        // holdsText must find b in the list {X, a} exactly when the database calls a and b equal.
        EXPECT_EQ(ledger::holdsText({S("X"), a}, b), database);
        ledger::VoucherSet pairSet;
        pairSet.add(S("MTN"), a, {1, 2});
        pairSet.add(S("MTN"), b, {1, 3});
        // Texts the database calls equal must merge into one batch holding 1, 2 and 3 (three
        // vouchers); otherwise two batches of two each give four.
        EXPECT_EQ(pairSet.batches().size(), database ? 1 : 2);
        EXPECT_EQ(pairSet.count(), database ? 3 : 4);
    }
}

TEST(VoucherLedger, MarksChangeExactlyTheirVouchersAndTakeBackRestoresAll)
{
    TempAppFolder folder;
    insertBatch(folder, S("MTN"), S("B1"), 1, 11);
    insertBatch(folder, S("MTN"), S("B2"), 1, 4);
    auto connection = folder.connect();
    // A few printed before, by someone else, so that the marks meet them.
    ledger::markPrinted(*connection, setOf(S("MTN"), S("B1"), {1, 2}), S("Old"));
    const QString before = snapshot(folder);

    const auto set = setOf(S("MTN"), S("B1"), {3, 5, 6, 7, 11});
    const auto receipt = ledger::markPrinted(*connection, set, S("Ada"));
    // 15 loaded (11 in B1, 4 in B2), minus the 2 printed earlier and the 5 just marked, leaves 8.
    EXPECT_EQ(ledger::unprintedCount(*connection, S("MTN")), 11 + 4 - 2 - 5);
    // Every slot of every voucher table is checked, so a mark that changed any voucher outside its
    // set, or missed one in any table, fails here.
    for (ledger::Table table : ledger::kTables) {
        const int width = ledger::slotsOf(table);
        for (int slot = 0; slot < width; ++slot) {
            // slotSuffix gives the column ending of a slot; the query reads only slots whose
            // number is above zero, so emptied slots are skipped.
            const QString s = ledger::slotSuffix(slot);
            const auto rows = connection->query(QStringLiteral("SELECT indexrt, counta%1, pstatus%1 FROM %2 WHERE counta%1 > 0")
                                                    .arg(s, ledger::tableName(table)));
            for (const auto &row : rows.rows) {
                const qint64 n = row.at(1).toLongLong();
                // Expected printed: B1 1 and 2 from before, plus 3, 5, 6, 7 and 11 from this mark;
                // every other voucher, and all of B2, stays Unused.
                const bool printed = row.at(0).toString() == S("B1") && (n <= 3 || (n >= 5 && n <= 7) || n == 11);
                EXPECT_EQ(row.at(2).toString(), printed ? S("Printed") : S("Unused"))
                    << ledger::tableName(table).toStdString() << " " << row.at(0).toString().toStdString() << " " << n;
            }
        }
    }
    // In LoadedPin the row whose first voucher is 5 holds 6 in its second slot, so printedby1
    // there is the printer of voucher 6.
    EXPECT_EQ(folder.scalar(S("SELECT printedby1 FROM LoadedPin WHERE indexrt='B1' AND counta=5")).toString(), S("Ada"));
    // Voucher 1 was not in this mark's set, so its earlier printer is left as it was.
    EXPECT_EQ(folder.scalar(S("SELECT printedby FROM LoadedPin WHERE indexrt='B1' AND counta=1")).toString(), S("Old"));

    // The receipt holds what the mark replaced; taking it back must restore the snapshot exactly,
    // earlier marks by Old included.
    ledger::takeBack(*connection, receipt);
    EXPECT_EQ(snapshot(folder), before);
}

TEST(VoucherLedger, ReprintTakeBackRestoresEarlierReprinters)
{
    TempAppFolder folder;
    insertBatch(folder, S("GLO"), S("G1"), 1, 8);
    auto connection = folder.connect();
    // All eight are printed first, since a re-print is refused for vouchers not yet printed.
    ledger::markPrinted(*connection, setOf(S("GLO"), S("G1"), {1, 2, 3, 4, 5, 6, 7, 8}), S("Ada"));
    folder.exec(S("UPDATE LoadedPin SET RPrintedby='Bola', RPrintedby1='Chidi' WHERE counta=3"));
    // Row 5 gets a NULL second re-printer, so the take-back must bring NULL back and not an empty
    // text.
    folder.exec(S("UPDATE LoadedPin SET RPrintedby1=NULL WHERE counta=5"));
    const QString before = snapshot(folder);

    // Re-printing 2 to 5 touches the second slot of row 1, both slots of row 3 and the first of
    // row 5; the other slots keep what they held.
    const auto receipt = ledger::markReprinted(*connection, setOf(S("GLO"), S("G1"), {2, 3, 4, 5}), S("Dayo"));
    const auto rows = connection->query(S("SELECT counta, RPrintedby, RPrintedby1 FROM LoadedPin ORDER BY counta"));
    // Row 5 shows an empty third field because the NULL set above in RPrintedby1 (voucher 6, not
    // re-printed) is kept and reads as empty text.
    const QStringList expected = {S("1|Nil|Dayo"), S("3|Dayo|Dayo"), S("5|Dayo|"), S("7|Nil|")};
    QStringList seen;
    for (const auto &row : rows.rows)
        seen << row.at(0).toString() + QLatin1Char('|') + row.at(1).toString() + QLatin1Char('|') + row.at(2).toString();
    EXPECT_EQ(seen, expected);
    // No status changes with a re-print.
    EXPECT_EQ(ledger::printedCount(*connection, S("GLO")), 8);

    // Take-back restores Bola, Chidi and the NULL of row 5 alongside every other value.
    ledger::takeBack(*connection, receipt);
    EXPECT_EQ(snapshot(folder), before);
}

TEST(VoucherLedger, MarksRefuseVouchersNoLongerInTheirStateAndChangeNothing)
{
    TempAppFolder folder;
    insertBatch(folder, S("MTN"), S("B1"), 1, 6);
    auto connection = folder.connect();
    ledger::markPrinted(*connection, setOf(S("MTN"), S("B1"), {4}), S("Ada"));
    const QString before = snapshot(folder);
    // Voucher 4 is already printed, so the whole job is refused and 3 and 5 stay Unused.
    EXPECT_THROW(ledger::markPrinted(*connection, setOf(S("MTN"), S("B1"), {3, 4, 5}), S("Bola")), db::DbError);
    // Voucher 5 is not printed, so the re-print of 4 and 5 is refused whole.
    EXPECT_THROW(ledger::markReprinted(*connection, setOf(S("MTN"), S("B1"), {4, 5}), S("Bola")), db::DbError);
    // The batch holds 1 to 6 only, so a set naming 7 is refused.
    EXPECT_THROW(ledger::markPrinted(*connection, setOf(S("MTN"), S("B1"), {7}), S("Bola")), db::DbError);
    // None of the three refusals left any change behind.
    EXPECT_EQ(snapshot(folder), before);
}

// The marks bring the tally in step themselves, with its triggers off; after
// them, committed or refused, the triggers count every other write again.
TEST(VoucherLedger, TheTallyFollowsMarksCommittedRefusedAndTakenBack)
{
    TempAppFolder folder;
    insertBatch(folder, S("MTN"), S("B1"), 1, 6);
    auto connection = folder.connect();
    // Reads the whole tally in a fixed order so two readings can be compared row for row.
    const auto tally = [&] {
        return connection->query(S("SELECT tnetwork, indexrt, lstatus, unused, printed, hiprinted, hiknown"
                                   " FROM VoucherTally ORDER BY 1, 2, 3"))
            .rows;
    };
    // A mark, a refused mark, a take-back and a second mark: afterwards only 5 and 6 are printed,
    // and the tally must show that with nothing counted twice or left over from the refusal.
    const auto receipt = ledger::markPrinted(*connection, setOf(S("MTN"), S("B1"), {2, 3, 4}), S("Ada"));
    EXPECT_THROW(ledger::markPrinted(*connection, setOf(S("MTN"), S("B1"), {4, 5}), S("Ada")), db::DbError);
    ledger::takeBack(*connection, receipt);
    ledger::markPrinted(*connection, setOf(S("MTN"), S("B1"), {5, 6}), S("Ada"));
    const ledger::Figures figures = ledger::batchFigures(*connection, S("MTN"), S("B1"));
    // Counts straight from LoadedPin's two slots; the second slot counts only when its number is
    // above zero, as an empty slot holds no voucher.
    const auto counted = connection->query(S("SELECT sum((pstatus = 'Unused') + (counta1 > 0 AND pstatus1 = 'Unused')),"
                                             " sum((pstatus = 'Printed') + (counta1 > 0 AND pstatus1 = 'Printed'))"
                                             " FROM LoadedPin WHERE indexrt = 'B1'"));
    EXPECT_EQ(figures.unused, counted.rows.at(0).at(0).toLongLong());
    EXPECT_EQ(figures.printed, counted.rows.at(0).at(1).toLongLong());
    EXPECT_EQ(figures.printed, 2); // 5 and 6
    EXPECT_EQ(figures.unused, 4);  // 1 to 4
    EXPECT_EQ(figures.highestPrinted.toLongLong(), 6);
    // What the marks kept is what a count of the vouchers gives.
    const auto kept = tally();
    // The recount rebuilds the tally from the vouchers themselves; equality shows that the marks
    // kept it exact.
    ledger::recountTally(*connection);
    EXPECT_EQ(kept, tally());
}

TEST(VoucherLedger, ALockedDatabaseRefusesTheMarks)
{
    TempAppFolder folder;
    insertBatch(folder, S("MTN"), S("B1"), 1, 6);
    auto holder = folder.connect();
    // The other connection takes the write lock and holds it until its rollback.
    holder->execute(S("BEGIN IMMEDIATE"));
    auto connection = folder.connect();
    // A short busy timeout lets the mark give up on the lock quickly instead of waiting.
    connection->setBusyTimeout(50);
    EXPECT_THROW(ledger::markPrinted(*connection, setOf(S("MTN"), S("B1"), {1, 2}), S("Ada")), db::DbError);
    holder->execute(S("ROLLBACK"));
    // With the lock released, nothing was printed: the refused mark left no partial write.
    EXPECT_EQ(ledger::printedCount(*connection, S("MTN")), 0);
}

TEST(VoucherSchema, AnEarlierDatabaseIsBroughtInStep)
{
    TempAppFolder folder;
    auto connection = folder.connect();
    // The database as the earlier version left it: no tally, no register,
    // status-led indexes, and only the first two slots of the wider tables
    // marked.
    insertBatch(folder, S("MTN"), S("B1"), 1, 7);
    // Drops the tally, the register and the current indexes, and sets the version number to 0, as
    // the earlier version had none of them.
    for (const char *drop : {"DROP TABLE VoucherTally", "DROP TABLE PinRegister", "DROP INDEX ix_loadedpin_rows",
                             "DROP INDEX ix_suppl_rows", "DROP INDEX ix_suppl2_rows", "DROP INDEX ix_loadedpin_batch",
                             "PRAGMA user_version = 0"})
        connection->execute(S(drop));
    connection->execute(S("CREATE INDEX ix_loadedpin_stock0 ON LoadedPin (tnetwork, pstatus, lstatus, counta)"));
    connection->execute(S("CREATE INDEX ix_loadedpin_batch ON LoadedPin (indexrt, pstatus)"));
    // Rows with a first voucher up to 3 hold 1 to 4 in LoadedPin's pairs, so vouchers 1 to 4 are
    // printed there.
    connection->execute(S("UPDATE LoadedPin SET pstatus='Printed', printedby='Ada', pstatus1='Printed', "
                          "printedby1='Ada' WHERE counta <= 3"));
    // LoadedPin_Suppl holds three vouchers a row, and only the first two slots of its row 1 to 3
    // are marked, leaving voucher 3 out of step with LoadedPin.
    connection->execute(S("UPDATE LoadedPin_Suppl SET pstatus='Printed', printedby='Ada', pstatus1='Printed', "
                          "printedby1='Ada' WHERE counta = 1"));
    ASSERT_EQ(provision::schemaVersion(*connection), 0);

    provision::upgrade(*connection);
    EXPECT_EQ(provision::schemaVersion(*connection), provision::kSchemaVersion);
    // After the upgrade the counts follow LoadedPin: vouchers 1 to 4 printed and 5 to 7 unused.
    EXPECT_EQ(ledger::printedCount(*connection, S("MTN")), 4);
    EXPECT_EQ(ledger::unprintedCount(*connection, S("MTN")), 3);
    // Voucher 3 of the row (1,2,3) and vouchers 3 and 4 of (1,2,3,4).
    EXPECT_EQ(folder.scalar(S("SELECT pstatus2 FROM LoadedPin_Suppl WHERE counta=1")).toString(), S("Printed"));
    // The row starting at 4 holds 4, 5 and 6; only 4 is printed in LoadedPin, so only its first
    // slot becomes Printed, and the next check shows 5 left Unused.
    EXPECT_EQ(folder.scalar(S("SELECT pstatus FROM LoadedPin_Suppl WHERE counta=4")).toString(), S("Printed"));
    EXPECT_EQ(folder.scalar(S("SELECT printedby FROM LoadedPin_Suppl WHERE counta=4")).toString(), S("Ada"));
    EXPECT_EQ(folder.scalar(S("SELECT pstatus1 FROM LoadedPin_Suppl WHERE counta=4")).toString(), S("Unused"));
    // LoadedPin_Suppl_2 holds four a row, so its slot 3 of the row starting at 1 is voucher 4, now
    // Printed.
    EXPECT_EQ(folder.scalar(S("SELECT pstatus3 FROM LoadedPin_Suppl_2 WHERE counta=1")).toString(), S("Printed"));
    EXPECT_EQ(folder.scalar(S("SELECT pstatus FROM LoadedPin_Suppl_2 WHERE counta=5")).toString(), S("Unused"));
    EXPECT_EQ(ledger::batchFigures(*connection, S("MTN"), S("B1")).highestPrinted.toInt(), 4);
    // Every stored PIN is registered.
    EXPECT_EQ(folder.scalar(S("SELECT count(*) FROM PinRegister")).toInt(), 7);
    EXPECT_TRUE(ledger::pinRegistered(*connection, S("MTN"), ledger::pinKey(S("PIN-B1-5"))));
    // Registration is per network: the same PIN key under GLO is not registered.
    EXPECT_FALSE(ledger::pinRegistered(*connection, S("GLO"), ledger::pinKey(S("PIN-B1-5"))));

    // A current database is left alone.
    const QString before = snapshot(folder);
    // A second upgrade of a current database must change no value.
    provision::upgrade(*connection);
    EXPECT_EQ(snapshot(folder), before);
}

TEST(VoucherLedger, FiguresFollowMarksTakingBackAndDeletes)
{
    TempAppFolder folder;
    insertBatch(folder, S("MTN"), S("B1"), 3, 20); // numbers from 3, as a range load
    auto connection = folder.connect();
    auto figures = [&] { return ledger::batchFigures(*connection, S("MTN"), S("B1")); };
    // The batch runs 3 to 20, 18 vouchers, so the lowest number is 3, not 1.
    EXPECT_EQ(figures().lowest.toInt(), 3);
    EXPECT_EQ(figures().highest.toInt(), 20);
    EXPECT_TRUE(figures().highestPrinted.isNull());

    ledger::markPrinted(*connection, setOf(S("MTN"), S("B1"), {5, 6}), S("Ada"));
    const auto receipt = ledger::markPrinted(*connection, setOf(S("MTN"), S("B1"), {12, 13}), S("Ada"));
    // With 5, 6, 12 and 13 printed, the highest printed is 13 and four are printed; 3, still
    // unused, is the lowest unused.
    EXPECT_EQ(figures().highestPrinted.toInt(), 13);
    EXPECT_EQ(figures().printed, 4);
    EXPECT_EQ(ledger::lowestUnused(*connection, S("MTN")).toInt(), 3);
    // Taking the marks back lowers the highest printed number again.
    ledger::takeBack(*connection, receipt);
    EXPECT_EQ(figures().highestPrinted.toInt(), 6);
    // Emptying slots as a flush does: the first voucher of (19,20) and the
    // printed ones.
    folder.exec(S("UPDATE LoadedPin SET RPin=' ', serial=' ', counta=0, pstatus=NULL, indexno=NULL WHERE counta=19"));
    EXPECT_EQ(figures().highest.toInt(), 20);
    // Deleting the row that starts at 5 removes the only printed vouchers, 5 and 6.
    folder.exec(S("DELETE FROM LoadedPin WHERE counta=5"));
    EXPECT_TRUE(figures().highestPrinted.isNull());
    EXPECT_EQ(figures().printed, 0);
    // 18 loaded, minus 5 and 6 deleted, minus 19 emptied, leaves 15 unused.
    EXPECT_EQ(figures().unused, 18 - 2 - 1);
    // Emptying voucher 3's slot makes 4 both the lowest number and the lowest unused.
    folder.exec(S("UPDATE LoadedPin SET counta=0, pstatus=NULL WHERE counta=3"));
    EXPECT_EQ(figures().lowest.toInt(), 4);
    EXPECT_EQ(ledger::lowestUnused(*connection, S("MTN")).toInt(), 4);
}

TEST(VoucherSchema, ASecondVersionDatabaseGetsTheNewTallyAndKeepsItsRegister)
{
    TempAppFolder folder;
    auto connection = folder.connect();
    insertBatch(folder, S("AIRTEL"), S("A1"), 1, 40);
    ledger::markPrinted(*connection, setOf(S("AIRTEL"), S("A1"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), S("Ada"));
    // A key that only the register holds, as a flush of printed stock leaves it.
    connection->execute(S("INSERT INTO PinRegister (tnetwork, pinkey) VALUES ('AIRTEL', x'00112233')"));
    // Version 2: a tally without the highest printed number, and status-led
    // slot indexes.
    for (const char *step :
         {"DROP TABLE VoucherTally",
          "CREATE TABLE VoucherTally (tnetwork TEXT COLLATE NOCASE NOT NULL, indexrt TEXT COLLATE NOCASE NOT NULL,"
          " lstatus TEXT COLLATE NOCASE NOT NULL, unused INTEGER NOT NULL DEFAULT 0,"
          " printed INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (tnetwork, indexrt, lstatus)) WITHOUT ROWID",
          // Its tally was kept by triggers; one left behind would count
          // every mark a second time.
          "CREATE TRIGGER LoadedPin_tally_update AFTER UPDATE ON LoadedPin BEGIN"
          " UPDATE VoucherTally SET printed = printed + 1000; END",
          "INSERT INTO VoucherTally VALUES ('AIRTEL', 'A1', 'Latest', 30, 10)",
          "CREATE INDEX ix_loadedpin_slot0 ON LoadedPin (tnetwork, indexrt, pstatus, counta)",
          "PRAGMA user_version = 2"})
        connection->execute(S(step));

    provision::upgrade(*connection);
    EXPECT_EQ(provision::schemaVersion(*connection), provision::kSchemaVersion);
    // Unused and printed come from the kept tally row, and the highest printed and highest numbers
    // come from the vouchers.
    const ledger::Figures figures = ledger::latestFigures(*connection, S("AIRTEL"));
    EXPECT_EQ(figures.unused, 30);
    EXPECT_EQ(figures.highestPrinted.toInt(), 10);
    EXPECT_EQ(figures.highest.toInt(), 40);
    EXPECT_TRUE(ledger::pinRegistered(*connection, S("AIRTEL"), QByteArray::fromHex("00112233")));
    EXPECT_TRUE(ledger::pinRegistered(*connection, S("AIRTEL"), ledger::pinKey(S("PIN-A1-40"))));
    EXPECT_TRUE(folder.scalar(S("SELECT 1 FROM sqlite_master WHERE name='ix_loadedpin_slot0'")).isNull());
    // No trigger is left; had the one added above stayed, each later mark would add 1000 to the
    // printed count.
    EXPECT_TRUE(folder.scalar(S("SELECT 1 FROM sqlite_master WHERE type='trigger'")).isNull());
    // The ledger keeps the tally from there.
    ledger::markPrinted(*connection, setOf(S("AIRTEL"), S("A1"), {11, 12}), S("Ada"));
    EXPECT_EQ(ledger::latestFigures(*connection, S("AIRTEL")).highestPrinted.toInt(), 12);
    // Two more marks raise the printed count from 10 to 12 and the highest printed to 12.
    EXPECT_EQ(ledger::latestFigures(*connection, S("AIRTEL")).printed, 12);
}

TEST(VoucherSchema, AFifthVersionDatabaseKeepsItsTallyAndLosesItsTriggers)
{
    TempAppFolder folder;
    auto connection = folder.connect();
    insertBatch(folder, S("GLO"), S("G1"), 1, 8);
    ledger::markPrinted(*connection, setOf(S("GLO"), S("G1"), {1, 2, 3}), S("Ada"));
    connection->execute(S("CREATE TRIGGER LoadedPin_tally_update AFTER UPDATE ON LoadedPin BEGIN"
                          " UPDATE VoucherTally SET printed = printed + 1000; END"));
    // A version 5 database with the trigger still in place.
    connection->execute(S("PRAGMA user_version = 5"));
    provision::upgrade(*connection);
    EXPECT_EQ(provision::schemaVersion(*connection), provision::kSchemaVersion);
    EXPECT_TRUE(folder.scalar(S("SELECT 1 FROM sqlite_master WHERE type='trigger'")).isNull());
    ledger::markPrinted(*connection, setOf(S("GLO"), S("G1"), {4}), S("Ada"));
    const ledger::Figures figures = ledger::latestFigures(*connection, S("GLO"));
    // Vouchers 1 to 4 printed and 5 to 8 unused; a surviving trigger would have inflated the
    // printed figure.
    EXPECT_EQ(figures.printed, 4);
    EXPECT_EQ(figures.unused, 4);
}

TEST(VoucherLedger, StatusWordsCountInAnyLetterCase)
{
    TempAppFolder folder;
    // Status words and the load state are written in lower or mixed case straight into the table,
    // bypassing the ledger.
    folder.exec(S("INSERT INTO LoadedPin (tnetwork, indexrt, lstatus, counta, pstatus, counta1, pstatus1)"
                  " VALUES ('MTN', 'B1', 'latest', 1, 'unused', 2, 'PRINTED')"));
    auto connection = folder.connect();
    // The network is asked for in lower case too; voucher 1 still counts as unused and voucher 2
    // as printed.
    EXPECT_EQ(ledger::unprintedCount(*connection, S("mtn")), 1);
    EXPECT_EQ(ledger::printedCount(*connection, S("MTN")), 1);
    EXPECT_EQ(ledger::latestFigures(*connection, S("MTN")).highestPrinted.toInt(), 2);
}

namespace {

// The schema of a database as sqlite_master holds it: every table, index
// and trigger with its statement, blanks folded, a line each.
std::string schemaOf(db::Connection &connection)
{
    QStringList schema;
    // Ordering by type and name makes the text independent of the order the objects were created
    // in.
    const auto rows = connection.query(S("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"));
    for (const auto &row : rows.rows)
        schema << QStringLiteral("%1 %2 on %3: %4")
                      .arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
                           row.at(3).toString().simplified());
    return schema.join(QLatin1Char('\n')).toStdString();
}

// A file that cannot be opened fails the test but yields empty text, so the caller carries on.
QString fileText(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Databases as each earlier version of the program made them (their schema
// scripts are kept beside this test), with vouchers loaded, some printed,
// brought up to date: the same tables, columns, indexes and nothing more as
// a new database, and the ledger works on them.
TEST(VoucherSchema, EveryEarlierVersionUpgradesToTheSchemaOfANewDatabase)
{
    TempAppFolder folder;
    const std::string expected = schemaOf(*folder.connect());
    // The folder of earlier schema scripts comes from a compile-time macro; tables.sql holds the
    // tables every version shares.
    const QString earlier = QStringLiteral(EARLIER_SCHEMAS);
    const QString tables = fileText(earlier + S("/tables.sql"));
    for (const char *name : {"version-0", "version-2-first", "version-2-second", "version-2-last", "version-3",
                             "version-4", "version-5"}) {
        SCOPED_TRACE(name);
        const QString path = folder.file(QLatin1String(name) + S(".kemb"));
        {
            db::Connection old;
            old.create(path, app::databasePassword());
            // Each version's database is the shared tables followed by that version's own script.
            old.executeScript(tables + QLatin1Char('\n') + fileText(earlier + QLatin1Char('/') + QLatin1String(name) + S(".sql")));
            db::Transaction transaction(old);
            testing_support::insertVoucherRows(old, S("MTN"), S("B1"), 1, 9, S("Older"));
            testing_support::insertVoucherRows(old, S("MTN"), S("B2"), 1, 7);
            // Voucher 1 of B2 is marked printed in all three tables alike, so the upgraded
            // database starts with one printed voucher.
            for (const char *table : {"LoadedPin", "LoadedPin_Suppl", "LoadedPin_Suppl_2"})
                old.execute(QStringLiteral("UPDATE %1 SET pstatus='Printed', printedby='Ada' WHERE indexrt='B2' AND counta=1")
                                .arg(QLatin1String(table)));
            // Versions with a register registered each PIN they loaded.
            if (!old.scalar(S("SELECT 1 FROM sqlite_master WHERE name = 'PinRegister'")).isNull())
                for (const auto &[batch, last] : {std::pair{"B1", 9}, std::pair{"B2", 7}})
                    for (int n = 1; n <= last; ++n)
                        old.execute(S("INSERT INTO PinRegister (tnetwork, pinkey) VALUES ('MTN', ?)"),
                                    {ledger::pinKey(QStringLiteral("PIN-%1-%2").arg(QLatin1String(batch)).arg(n))});
            transaction.commit();
            // Each database must be older than current, so the upgrade has real work to do.
            ASSERT_LT(provision::schemaVersion(old), provision::kSchemaVersion);
        }
        db::Connection connection;
        connection.open(path, app::databasePassword());
        provision::upgrade(connection);
        EXPECT_EQ(provision::schemaVersion(connection), provision::kSchemaVersion);
        // After the upgrade the schema text must match that of a fresh database exactly, with
        // nothing extra left behind.
        EXPECT_EQ(schemaOf(connection), expected);

        // The ledger on the upgraded database: counts, a load's register,
        // marks and a flush.
        EXPECT_EQ(ledger::unprintedCount(connection, S("MTN")), 6);
        EXPECT_EQ(ledger::printedCount(connection, S("MTN")), 1);
        EXPECT_TRUE(ledger::pinRegistered(connection, S("MTN"), ledger::pinKey(S("PIN-B2-7"))));
        const ledger::Selection selection = ledger::selectUnused(connection, ledger::Table::Suppl2, S("MTN"));
        // The selection takes B1's nine and B2's six unprinted vouchers together.
        EXPECT_EQ(selection.vouchers.count(), 9 + 6);
        ledger::markPrinted(connection, setOf(S("MTN"), S("B2"), {2, 3}), S("Ada"));
        EXPECT_EQ(ledger::batchFigures(connection, S("MTN"), S("B2")).highestPrinted.toInt(), 3);
        // The flush removes B1's nine and B2's remaining 4 to 7; B2's printed 1 to 3 stay.
        EXPECT_EQ(ledger::flush(connection, ledger::kUnused, ledger::FlushScope::everything()), 9 + 4);
        EXPECT_EQ(ledger::unprintedCount(connection, S("MTN")), 0);
        EXPECT_EQ(ledger::printedCount(connection, S("MTN")), 3);
    }
}

// Rows of one batch in two load states (written by hand or by an older
// program), and a voucher number that two rows hold: the selection names
// every row and every voucher once, and marks that would meet a voucher
// twice are refused.
TEST(VoucherLedger, SelectionsNameEachVoucherOnceWhateverTheRowsHold)
{
    TempAppFolder folder;
    insertBatch(folder, S("MTN"), S("B1"), 1, 12);
    // Rows are picked by their first voucher, so the vouchers set to a NULL load state depend on
    // each table's row width: in LoadedPin's pairs the rows starting at 5, 7 and 9 also take 6, 8
    // and 10.
    for (const char *table : {"LoadedPin", "LoadedPin_Suppl", "LoadedPin_Suppl_2"})
        folder.exec(QStringLiteral("UPDATE %1 SET lstatus = NULL WHERE counta IN (5, 6, 7, 9)").arg(QLatin1String(table)));
    auto connection = folder.connect();
    // One tally row for each of the batch's two load states.
    ASSERT_EQ(folder.scalar(S("SELECT count(*) FROM VoucherTally WHERE indexrt = 'B1'")).toInt(), 2);

    for (const ledger::Table table : ledger::kTables) {
        for (const std::optional<ledger::NumberRange> &range :
             {std::optional<ledger::NumberRange>(), std::optional<ledger::NumberRange>({2, 11})}) {
            SCOPED_TRACE((ledger::tableName(table) + (range ? S(" 2-11") : S(" all"))).toStdString());
            const ledger::Selection selection = ledger::selectUnused(*connection, table, S("MTN"), range);
            // The range 2 to 11 covers ten of the twelve vouchers.
            const qint64 wanted = range ? 10 : 12;
            EXPECT_EQ(selection.vouchers.count(), wanted);
            QSet<qint64> rows;
            qint64 shownSlots = 0;
            for (const ledger::SheetRow &row : selection.rows) {
                // No row may appear twice in a selection, even when its vouchers fall under two
                // load states.
                EXPECT_FALSE(rows.contains(row.rowid)) << row.rowid;
                rows.insert(row.rowid);
                for (int slot = 0; slot < ledger::slotsOf(table); ++slot)
                    shownSlots += (row.shown >> slot) & 1;
            }
            EXPECT_EQ(shownSlots, wanted);
        }
    }
    const ledger::Selection all = ledger::selectUnused(*connection, ledger::Table::LoadedPin, S("MTN"));
    ledger::markPrinted(*connection, all.vouchers, S("Ada"));
    // The printed counts of the two tally rows together make the 12.
    EXPECT_EQ(folder.scalar(S("SELECT sum(printed) FROM VoucherTally WHERE tnetwork = 'MTN'")).toInt(), 12);
    EXPECT_FALSE(ledger::hasUnused(*connection, S("MTN")));

    // A second row that holds vouchers 3 and 4 again.
    insertBatch(folder, S("GLO"), S("G1"), 1, 6);
    // A hand-written LoadedPin row holding GLO vouchers 3 and 4 again, alongside the rows
    // insertBatch wrote.
    folder.exec(S("INSERT INTO LoadedPin (tnetwork, indexrt, lstatus, counta, pstatus, RPin, counta1, pstatus1, RPin1)"
                  " VALUES ('GLO', 'G1', 'Latest', 3, 'Unused', 'X3', 4, 'Unused', 'X4')"));
    const ledger::Selection twice = ledger::selectUnused(*connection, ledger::Table::LoadedPin, S("GLO"));
    // The selection still names six vouchers and shows six slots, each voucher once.
    EXPECT_EQ(twice.vouchers.count(), 6);
    qint64 shown = 0;
    for (const ledger::SheetRow &row : twice.rows)
        shown += (row.shown & 1) + ((row.shown >> 1) & 1);
    EXPECT_EQ(shown, 6);
    const QString before = snapshot(folder);
    // Printing the selection would meet 3 and 4 twice, so the mark is refused whole and nothing
    // changes.
    EXPECT_THROW(ledger::markPrinted(*connection, twice.vouchers, S("Ada")), db::DbError);
    EXPECT_EQ(snapshot(folder), before);
}

TEST(VoucherLedger, TheRecountTakesATransactionOfItsOwnOrTheCallers)
{
    TempAppFolder folder;
    insertBatch(folder, S("MTN"), S("B1"), 1, 5);
    auto connection = folder.connect();
    // A recount that fails half-way leaves the tally as it was.
    connection->execute(S("CREATE TRIGGER refuse BEFORE INSERT ON VoucherTally"
                          " BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(ledger::recountTally(*connection), db::DbError);
    // The failed recount leaves no transaction open, and the count below shows the tally
    // unchanged.
    EXPECT_FALSE(connection->inTransaction());
    EXPECT_EQ(ledger::unprintedCount(*connection, S("MTN")), 5);
    connection->execute(S("DROP TRIGGER refuse"));
    // Inside the caller's transaction it is part of it.
    {
        // A caller's transaction: the recount runs inside it, and it is still open afterwards.
        db::Transaction transaction(*connection);
        connection->execute(S("UPDATE LoadedPin SET pstatus = 'Printed' WHERE counta = 1"));
        ledger::recountTally(*connection);
        EXPECT_TRUE(connection->inTransaction());
    }
    // The block ends without a commit; the count of 5 shows that neither the update nor the
    // recount remained.
    EXPECT_EQ(ledger::unprintedCount(*connection, S("MTN")), 5);
}

// Two batches whose references differ only in a letter outside A to Z: the
// database keeps them apart (two tally rows), and so do the selection, the
// sheets, the marks and the counts.
TEST(VoucherLedger, BatchesTheDatabaseTellsApartArePrintedEachOnce)
{
    TempAppFolder folder;
    const QString upper = QString::fromUtf16(u"\u00c91"); // É1
    const QString lower = QString::fromUtf16(u"\u00e91"); // é1
    insertBatch(folder, S("MTN"), upper, 1, 4);
    insertBatch(folder, S("MTN"), lower, 1, 4);
    auto connection = folder.connect();
    // The database keeps the two batch references apart, giving one tally row each.
    ASSERT_EQ(folder.scalar(S("SELECT count(*) FROM VoucherTally WHERE tnetwork = 'MTN'")).toInt(), 2);
    ASSERT_EQ(ledger::unprintedCount(*connection, S("MTN")), 8);

    QStringList expected;
    for (const QString &batch : {upper, lower})
        for (int n = 1; n <= 4; ++n)
            expected << QStringLiteral("PIN-%1-%2").arg(batch).arg(n);
    expected.sort();
    for (const ledger::Table table : ledger::kTables) {
        SCOPED_TRACE(ledger::tableName(table).toStdString());
        const ledger::Selection selection = ledger::selectUnused(*connection, table, S("MTN"));
        EXPECT_EQ(selection.vouchers.count(), 8);
        EXPECT_EQ(selection.vouchers.batches().size(), 2);
        // Reads every row of the selection from the first, so the sheet must hold each of the
        // eight PINs once.
        const auto sheet = ledger::readSheetRows(*connection, selection, 0, int(selection.rows.size()));
        QStringList pins;
        for (const auto &row : sheet.rows)
            for (int c = 0; c < sheet.columns.size(); ++c)
                if (sheet.columns.at(c).startsWith(S("RPin"), Qt::CaseInsensitive)
                    && row.at(c).toString().startsWith(S("PIN-")))
                    pins << row.at(c).toString();
        pins.sort();
        EXPECT_EQ(pins.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    }

    const ledger::Selection all = ledger::selectUnused(*connection, ledger::Table::Suppl2, S("MTN"));
    ledger::markPrinted(*connection, all.vouchers, S("Ada"));
    EXPECT_EQ(ledger::unprintedCount(*connection, S("MTN")), 0);
    EXPECT_EQ(ledger::printedCount(*connection, S("MTN")), 8);
    EXPECT_FALSE(ledger::hasUnused(*connection, S("MTN")));
    // Both references are reported as separate printed batches.
    EXPECT_EQ(ledger::printedBatches(*connection, S("MTN")), (QStringList{upper, lower}));
    for (const QString &batch : {upper, lower})
        EXPECT_EQ(ledger::selectPrinted(*connection, ledger::Table::LoadedPin, S("MTN"), batch).vouchers.count(), 4);
    // A direct count from LoadedPin, independent of the tally the ledger reads.
    const QString counted = S("SELECT sum((pstatus = 'Printed') + (counta1 > 0 AND pstatus1 = 'Printed'))"
                              " FROM LoadedPin WHERE tnetwork = 'MTN'");
    EXPECT_EQ(folder.scalar(counted).toInt(), 8);
}

// A database that carries the current version but lacks part of the voucher
// schema (the previous program upgraded version 5 without the batch index)
// gets what it lacks and keeps its data; a complete one is not written.
TEST(VoucherSchema, ACurrentDatabaseGetsWhatItsVoucherSchemaLacks)
{
    TempAppFolder folder;
    insertBatch(folder, S("MTN"), S("B1"), 1, 9);
    auto connection = folder.connect();
    const std::string expected = schemaOf(*connection);
    // A complete schema reports nothing missing.
    EXPECT_TRUE(ledger::missingVoucherSchema(*connection).isEmpty());

    // One index or table at a time is dropped; each time the version number stays current.
    const char *const dropped[][2] = {{"DROP INDEX ix_loadedpin_batch", "ix_loadedpin_batch"},
                                      {"DROP INDEX ix_suppl2_rows", "ix_suppl2_rows"},
                                      {"DROP TABLE PinReleased", "PinReleased"}};
    for (const auto &drop : dropped) {
        SCOPED_TRACE(drop[1]);
        connection->execute(S(drop[0]));
        ASSERT_EQ(provision::schemaVersion(*connection), provision::kSchemaVersion);
        // Only the dropped object is reported, by its name.
        EXPECT_EQ(ledger::missingVoucherSchema(*connection).join(QLatin1Char(' ')).toStdString(), drop[1]);
        const QString before = snapshot(folder);
        provision::upgrade(*connection);
        // The upgrade restores the fresh schema and leaves every stored value as it was.
        EXPECT_EQ(schemaOf(*connection), expected);
        EXPECT_EQ(snapshot(folder), before);
    }

    // Nothing is missing: the upgrade takes no write lock.
    auto writer = folder.connect();
    // Another connection holds the write lock; the upgrade must still succeed, so with nothing
    // missing it writes nothing.
    writer->execute(S("BEGIN IMMEDIATE"));
    connection->setBusyTimeout(50);
    EXPECT_NO_THROW(provision::upgrade(*connection));
    writer->execute(S("ROLLBACK"));
}

// LoadedPin's count of moved slots proves the state of every voucher of a
// job; the wider tables then take that state for each voucher of the job,
// also where a hand-changed slot had left them out of step, and a mark that
// LoadedPin refuses changes none of them.
TEST(VoucherLedger, TheWiderTablesTakeTheStateThatLoadedPinProves)
{
    TempAppFolder folder;
    insertBatch(folder, S("MTN"), S("B1"), 1, 8);
    // Hand changes put the wider tables out of step with LoadedPin: voucher 1 printed in
    // LoadedPin_Suppl, and voucher 3 in slot 2 of LoadedPin_Suppl_2's first row, spelled in lower
    // case.
    folder.exec(S("UPDATE LoadedPin_Suppl SET pstatus = 'Printed' WHERE counta = 1"));      // voucher 1
    folder.exec(S("UPDATE LoadedPin_Suppl_2 SET pstatus2 = 'printed' WHERE counta = 1"));   // voucher 3
    auto connection = folder.connect();
    // The status of voucher n in table, whichever slot holds it.
    auto statusOf = [&](ledger::Table table, int n) {
        QStringList cases;
        QStringList numbers;
        for (int slot = 0; slot < ledger::slotsOf(table); ++slot) {
            // ?1 is reused in every CASE branch and in the IN list, so a single bound number finds
            // whichever slot holds it.
            cases << QStringLiteral("WHEN %1 = ?1 THEN %2").arg(ledger::column("counta", slot), ledger::column("pstatus", slot));
            numbers << ledger::column("counta", slot);
        }
        return connection
            ->scalar(QStringLiteral("SELECT CASE %1 END FROM %2 WHERE ?1 IN (%3)")
                         .arg(cases.join(QLatin1Char(' ')), ledger::tableName(table), numbers.join(QStringLiteral(", "))),
                     {n})
            .toString();
    };
    auto states = [&] {
        std::string all;
        for (const ledger::Table table : ledger::kTables) {
            for (int n = 1; n <= 8; ++n)
                all += statusOf(table, n).left(1).toStdString();
            all += ' ';
        }
        return all;
    };
    ASSERT_EQ(states(), "UUUUUUUU PUUUUUUU UUpUUUUU ");

    const auto receipt = ledger::markPrinted(*connection, setOf(S("MTN"), S("B1"), {1, 2, 3, 4, 5, 6}), S("Ada"));
    // After the mark, vouchers 1 to 6 are printed in all three tables, including those the hand
    // changes had already marked.
    EXPECT_EQ(states(), "PPPPPPUU PPPPPPUU PPPPPPUU ");
    // The printer is written anew even where the slot already read Printed.
    EXPECT_EQ(folder.scalar(S("SELECT printedby FROM LoadedPin_Suppl WHERE counta = 1")).toString(), S("Ada"));
    ledger::takeBack(*connection, receipt);
    // Take-back leaves every voucher Unused in all three tables, including the two whose hand-made
    // printed states had preceded the mark.
    EXPECT_EQ(states(), "UUUUUUUU UUUUUUUU UUUUUUUU ");

    // Voucher 2 printed in LoadedPin alone: the job is refused whole.
    folder.exec(S("UPDATE LoadedPin SET pstatus1 = 'Printed' WHERE counta = 1"));
    const QString before = snapshot(folder);
    // LoadedPin refuses voucher 2, so the job is refused whole and the wider tables change
    // nowhere.
    EXPECT_THROW(ledger::markPrinted(*connection, setOf(S("MTN"), S("B1"), {1, 2, 3}), S("Ada")), db::DbError);
    EXPECT_EQ(snapshot(folder), before);
}
