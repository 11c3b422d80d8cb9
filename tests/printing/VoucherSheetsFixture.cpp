/*
 * Builds the data the sheet and output tests start from. loadBatch writes a batch's vouchers into
 * LoadedPin, LoadedPin_Suppl and LoadedPin_Suppl_2, which have two, three and four slots to a row.
 * pinOf and serialOf give the texts it stores, so tests can predict them. makeJob selects the
 * network's unprinted vouchers from the table of a paper type, writeLogos leaves a JPEG per
 * network under the folder's tools/, and pdfText reads a written PDF back as text. Each helper
 * opens its own connection from the folder, so a batch must be loaded before makeJob selects from
 * it.
 */
#include "VoucherSheetsFixture.h"
#include "PrintVouchers.h"
#include "VoucherReports.h"
#include "VoucherLedger.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>

using testing_support::TempAppFolder;

namespace sheets_fixture {

QString pinOf(const QString &batch, int n)
{
    // Worked example: batch "F1" (two characters) and n = 7 give 3111-0007-7777-9007. The first
    // group depends only on the batch's length, and the voucher number is padded to four digits.
    return QStringLiteral("%1-%2-7777-%3").arg(batch.size() * 1000 + 1111).arg(n, 4, 10, QLatin1Char('0'))
        .arg(9000 + n);
}

QString serialOf(const QString &, int n)
{
    // The batch is ignored, so voucher n has the same serial in every batch; n = 7 gives SN500007.
    return QStringLiteral("SN%1").arg(500000 + n);
}

void loadBatch(const TempAppFolder &folder, const QString &network, const QString &batch, int from, int to,
               const QString &denom)
{
    auto connection = folder.connect();
    db::Transaction transaction(*connection);
    const QString date = QStringLiteral("12/12/2026");
    const QString time = QStringLiteral("02:05:09 PM");
    const QString loader = QStringLiteral("Loader");
    // Slot count of each table. Slot 0 uses the unnumbered columns, and slots 1 and up use the
    // columns suffixed 1, 2 and 3.
    const struct {
        const char *table;
        int slotCount;
    } tables[] = {{"LoadedPin", 2}, {"LoadedPin_Suppl", 3}, {"LoadedPin_Suppl_2", 4}};
    // Each table receives the whole range on its own, so every voucher is stored once per table,
    // laid out by that table's width.
    for (const auto &t : tables) {
        const QString table = QString::fromLatin1(t.table);
        // The slot the next voucher takes in the current row; it wraps to 0 after the last slot.
        // With 3 slots and vouchers 1 to 7, the rows hold 1-2-3, 4-5-6, and 7 followed by two
        // blank slots.
        int position = 0;
        for (int n = from; n <= to; ++n) {
            const QString indexno = batch + QLatin1Char('-') + QString::number(n);
            // Slot 0 starts a new row and fills its other slots with a blank PIN, a blank serial
            // and counta 0. The UPDATE below looks for those blanks.
            if (position == 0) {
                QString columns = QStringLiteral("tnetwork,indexrt,indexno,RPin,serial,ldate,ltime,denom,loadby,"
                                                 "counta,pstatus,printedby,rprintedby,lstatus");
                db::Params values = {network, batch, indexno, pinOf(batch, n), serialOf(batch, n), date, time, denom,
                                     loader, n, QStringLiteral("Unused"), QStringLiteral("Nil"),
                                     QStringLiteral("Nil"), QStringLiteral("Latest")};
                // Adds RPin1, serial1 and counta1 up to the last slot, each with its blank value,
                // so the column list and the value list stay the same length.
                for (int s = 1; s < t.slotCount; ++s) {
                    columns += QStringLiteral(",RPin%1,serial%1,counta%1").arg(s);
                    values << QStringLiteral(" ") << QStringLiteral(" ") << 0;
                }
                // One ? placeholder per value, so every value is bound rather than written into
                // the SQL text.
                QStringList marks;
                for (int i = 0; i < values.size(); ++i)
                    marks << QStringLiteral("?");
                connection->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table, columns, marks.join(QLatin1Char(','))),
                                    values);
            } else {
                // Later slots fill the row whose slot k still has a blank PIN and serial for this
                // network and batch. Within this call only the newest row can match, because every
                // earlier row was filled through its last slot before the position wrapped.
                const QString k = QString::number(position);
                connection->execute(
                    QStringLiteral("UPDATE %1 SET indexno%2=?, RPin%2=?, serial%2=?, ldate%2=?, ltime%2=?, denom%2=?, "
                                   "loadby%2=?, counta%2=?, pstatus%2='Unused' WHERE tnetwork=? AND RPin%2=' ' "
                                   "AND serial%2=' ' AND indexrt=?")
                        .arg(table, k),
                    {indexno, pinOf(batch, n), serialOf(batch, n), date, time, denom, loader, n, network, batch});
            }
            position = (position + 1) % t.slotCount;
        }
    }
    // The tally is recounted inside the same transaction, after all three tables hold the batch.
    ledger::recountTally(*connection);
    transaction.commit();
}

printing::VoucherJob makeJob(const TempAppFolder &folder, const QString &paperType, const QString &network,
                             qint64 from, qint64 to)
{
    printing::VoucherJob job;
    job.paperType = paperType;
    job.network = network;
    // A positive From makes a range job in RPrint mode. From 0, the default, makes a Print job
    // over all unprinted vouchers.
    job.printMode = from > 0 ? QStringLiteral("RPrint") : QStringLiteral("Print");
    job.companyName = QStringLiteral("Pelno Ventures");
    job.companyLocation = QStringLiteral("Ikeja");
    job.from = from;
    job.to = to;
    // The caption always says 10 units, whatever the selection holds.
    job.caption = network + QStringLiteral(" Vouchers @ N100.00 - 10 units.");
    job.messageTitle = QStringLiteral("Recharge Cards Printing Window");
    auto connection = folder.connect();
    std::optional<ledger::NumberRange> range;
    // Only a positive From sets a range; otherwise selectUnused gets no range at all.
    if (from > 0)
        range = ledger::NumberRange{from, to};
    job.selection = ledger::selectUnused(*connection, printing::voucherTable(paperType), network, range);
    return job;
}

void writeLogos(const TempAppFolder &folder)
{
    QDir(folder.path()).mkpath(QStringLiteral("tools"));
    const QStringList networks = {QStringLiteral("MTN"),      QStringLiteral("AIRTEL"),   QStringLiteral("ETISALAT"),
                                  QStringLiteral("GLO"),      QStringLiteral("VISAFONE"), QStringLiteral("STARCOMMS")};
    // Each network gets its own fill hue, 50 apart (0 to 250), with its first three letters
    // centred on it.
    int hue = 0;
    for (const QString &network : networks) {
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(hue, 200, 230));
        hue += 50;
        QPainter painter(&image);
        painter.drawText(image.rect(), Qt::AlignCenter, network.left(3));
        // The painter is ended before saving, so the drawn text is on the image when it is
        // written.
        painter.end();
        image.save(folder.file(QStringLiteral("tools/") + printing::logoFileName(network)), "JPG");
    }
}

QString pdfText(const QString &pdf)
{
    QProcess process;
    // -layout keeps the page layout, and - sends the text to standard output rather than a file.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A pdftotext that cannot start, or that runs past 60 seconds, gives an empty text.
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace sheets_fixture
