// The report layer on its own: designs read from data, lookups, the page
// plan, row sources, binding, painting to PDF and the printer, and the
// preview.
#include "Fonts.h"
#include "PagePlan.h"
#include "PrintSystem.h"
#include "ReportDesign.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "SheetView.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <climits>

namespace {

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// The sample design has one section 1000 units high in twips, the units PagePlan and a4Twips use,
// and six controls. The text boxes name the fields "Code" and "note", while the rows() columns are
// "CODE" and "Note". Exports still succeed, so binding a field to a column ignores letter case.
// Hidden1 is invisible, and only txtNote carries its own bold font.
const char *kDesign = R"({
  "name": "Sample", "reportWidth": 6000, "textFit": "shrink",
  "margins": {"left": 100, "top": 200, "right": 100, "bottom": 300},
  "font": {"family": "Arial", "size": 10},
  "section": {"name": "Section1", "height": 1000, "controls": [
    {"kind": "label", "name": "Caption1", "rect": [0, 0, 1500, 300], "caption": "Voucher"},
    {"kind": "label", "name": "Hidden1", "rect": [0, 300, 1500, 300], "caption": "Secret", "visible": false},
    {"kind": "textbox", "name": "txtCode", "rect": [1500, 0, 3000, 300], "field": "Code"},
    {"kind": "textbox", "name": "txtNote", "rect": [1500, 300, 600, 300], "field": "note",
     "font": {"family": "Arial", "size": 10, "bold": true}},
    {"kind": "line", "name": "Line1", "rect": [0, 900, 6000, 0]},
    {"kind": "image", "name": "Image1", "rect": [4500, 0, 600, 600]}
  ]}
})";

// Runs the external pdftotext with -layout and sends the text to standard output. pdftotext ends
// each page with a form feed, so counting '\f' gives the sheet count. If the tool cannot run, the
// result is empty.
QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(q("pdftotext"), {q("-layout"), pdf, q("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Builds an in-memory result whose rows are numbered from 1, giving C-1, note-1-end and so on. Row
// 2 has a null note, so tests can check that a null prints nothing.
db::Connection::Result rows(int count)
{
    db::Connection::Result data;
    data.columns = {q("CODE"), q("Note")};
    for (int i = 1; i <= count; ++i)
        data.rows.append({QStringLiteral("C-%1").arg(i), i == 2 ? QVariant() : QVariant(QStringLiteral("note-%1-end").arg(i))});
    return data;
}

// Rows made when asked for, as a source over a database reads them: it
// records every read, and can fail from a row on or return too few.
class CountingRows : public report::RowSource {
public:
    // Row indexes passed to rows() start at 0, but the texts start at 1. Row 0 gives C-1 and
    // note-1-end, so note-17-end is row 16, the first row of the second sheet.
    explicit CountingRows(int count) : m_count(count) {}
    QStringList columns() const override { return {q("CODE"), q("Note")}; }
    // With failCount set, counting throws, which is what the binding-failure tests rely on.
    int rowCount() const override
    {
        if (failCount)
            throw db::DbError(q("the voucher count cannot be read"));
        return m_count;
    }
    // Each call is recorded before it can fail. A call throws when its range ends past failFrom:
    // with failFrom 2100, the read {2048, 952} ends at 3000 and throws, while {0, 2048} passes.
    // shortBy leaves that many rows off the end of every answer.
    QVector<QVariantList> rows(int first, int count) const override
    {
        reads.append({first, count});
        if (first + count > failFrom)
            throw db::DbError(q("disk I/O error"));
        QVector<QVariantList> result;
        for (int i = first; i < first + count - shortBy; ++i)
            result.append({QStringLiteral("C-%1").arg(i + 1), QStringLiteral("note-%1-end").arg(i + 1)});
        return result;
    }
    // Sums the counts that were asked for, not the rows returned, so it measures how much the
    // renderer requested.
    int rowsRead() const
    {
        int n = 0;
        for (const auto &read : reads)
            n += read.second;
        return n;
    }

    // Mutable so that the const rows() can record each call.
    mutable QVector<QPair<int, int>> reads; // first, count
    // INT_MAX means no read ever reaches the failure point.
    int failFrom = INT_MAX;
    int shortBy = 0;
    bool failCount = false;

private:
    int m_count;
};

// A print system that answers as told, noting what it was asked about.
class FakePrintSystem : public report::PrintSystem {
public:
    // An empty answer means the job was taken: the tests expect the real system to return an empty
    // string for file output, and a print to succeed once answer is cleared. onAsk lets a test
    // inspect the state at the moment the question is asked.
    QString refusal(const QPrinter &printer) override
    {
        asked.append(printer.outputFileName());
        if (onAsk)
            onAsk();
        return answer;
    }

    QString answer;
    QStringList asked; // the output file of each printer asked about
    std::function<void()> onAsk;
};

// Parses the design again on every call, so a change made by one test never reaches another.
std::unique_ptr<report::Design> sampleDesign()
{
    return report::Design::fromJson(QByteArray(kDesign));
}

// Sixteen bands of the sample fit on an A4 sheet between its margins.
constexpr int kPerSheet = 16;

} // namespace

// Lookups by name ignore letter case. A control without its own font takes the report's font, and
// the report-level "textFit" becomes each control's fit.
TEST(ReportDesign, ReadsControlsAndFindsThemWhateverTheLetterCase)
{
    auto design = report::Design::fromJson(QByteArray(kDesign));
    EXPECT_EQ(design->name, q("Sample"));
    EXPECT_EQ(design->sectionHeight, 1000);
    EXPECT_EQ(design->margins, QMargins(100, 200, 100, 300));
    ASSERT_EQ(design->controls.size(), 6u);
    EXPECT_EQ(design->item(q("caption1")).caption, q("Voucher"));
    EXPECT_EQ(design->item(q("TXTCODE")).field, q("Code"));
    EXPECT_EQ(design->item(q("txtcode")).font.family, q("Arial")); // the report font
    EXPECT_TRUE(design->item(q("txtNote")).font.bold);
    EXPECT_EQ(design->item(q("Line1")).rect, QRect(0, 900, 6000, 0));
    EXPECT_FALSE(design->item(q("hidden1")).visible);
    EXPECT_EQ(design->item(q("Caption1")).fit, report::TextFit::Shrink);

    // An unknown name throws from item(), while the setters return false instead. setCaption only
    // works on labels, and setPicture refuses a label.
    EXPECT_THROW(design->item(q("Nothing")), report::ReportError);
    EXPECT_FALSE(design->setCaption(q("Nothing"), q("x")));
    EXPECT_FALSE(design->setCaption(q("txtCode"), q("x"))); // not a label
    EXPECT_TRUE(design->setCaption(q("CAPTION1"), q("New")));
    EXPECT_EQ(design->item(q("Caption1")).caption, q("New"));
    EXPECT_FALSE(design->setPicture(q("Caption1"), QImage(2, 2, QImage::Format_RGB32)));
    EXPECT_TRUE(design->setVisible(q("image1"), false));

    // A second instance knows nothing of the first one's changes.
    auto fresh = report::Design::fromJson(QByteArray(kDesign));
    // Changes live in one Design object: parsing the same JSON again gives the original caption
    // and visibility.
    EXPECT_EQ(fresh->item(q("Caption1")).caption, q("Voucher"));
    EXPECT_TRUE(fresh->item(q("Image1")).visible);
}

// The cases, in order: text that is not JSON, a section of height 0, a control without a name, an
// unknown kind, a rect of two numbers, a text box without a field, and two names that differ only
// in case. The last is refused because lookups ignore case. Each must throw ReportError with a
// non-empty description.
TEST(ReportDesign, BrokenDesignsAreRefusedWithAReason)
{
    const char *broken[] = {
        "not json",
        R"({"name": "X", "section": {"height": 0, "controls": []}})",
        R"({"name": "X", "section": {"height": 10, "controls": [{"kind": "label", "rect": [0,0,1,1]}]}})",
        R"({"name": "X", "section": {"height": 10, "controls": [{"kind": "blob", "name": "A", "rect": [0,0,1,1]}]}})",
        R"({"name": "X", "section": {"height": 10, "controls": [{"kind": "label", "name": "A", "rect": [0,0]}]}})",
        R"({"name": "X", "section": {"height": 10, "controls": [{"kind": "textbox", "name": "A", "rect": [0,0,1,1]}]}})",
        R"({"name": "X", "section": {"height": 10, "controls": [{"kind": "label", "name": "A", "rect": [0,0,1,1]},
                                                               {"kind": "label", "name": "a", "rect": [0,0,1,1]}]}})",
    };
    for (const char *json : broken) {
        try {
            report::Design::fromJson(QByteArray(json));
            ADD_FAILURE() << json;
        } catch (const report::ReportError &e) {
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    EXPECT_THROW(report::Design::load(q(":/no/such/design.json")), report::ReportError);
}

// The fields are rows, band height, top and bottom margin, and sheet height. The room is the sheet
// minus both margins, and each sheet holds room divided by height, but at least one band. For
// example, 4999 / 1000 gives 4 per sheet, so 11 rows split as 4, 4, 3. With a margin of 10, 4990 /
// 1000 gives 4, so 6 rows split as 4, 2. No rows or a zero height gives no sheets.
TEST(PagePlan, BandsFillSheetsWithoutSplitting)
{
    const struct {
        int rows, height, top, bottom, page;
        QVector<int> bands;
    } cases[] = {
        {0, 1000, 0, 0, 5000, {}},
        {-3, 1000, 0, 0, 5000, {}},          // no rows, no pages
        {7, 0, 0, 0, 5000, {}},              // a band of no height
        {1, 1000, 0, 0, 5000, {1}},
        {5, 1000, 0, 0, 5000, {5}},          // exactly full
        {6, 1000, 0, 0, 5000, {5, 1}},
        {10, 1000, 0, 0, 5000, {5, 5}},
        {11, 1000, 0, 0, 4999, {4, 4, 3}},   // one twip short of five
        {6, 1000, 10, 0, 5000, {4, 2}},      // the margin leaves room for four
        {9, 1000, 500, 500, 5000, {4, 4, 1}},
        {3, 6000, 0, 0, 5000, {1, 1, 1}},    // taller than the sheet: one each
        {4, 1000, 3000, 3000, 5000, {1, 1, 1, 1}}, // margins overlap: one each
    };
    for (const auto &c : cases) {
        const auto plan = report::PagePlan::compute(c.rows, c.height, QMargins(0, c.top, 0, c.bottom), c.page);
        QVector<int> bands;
        int next = 0;
        // Walking every sheet checks that bands hold consecutive rows from 0, that firstRow and
        // pageOf agree with the bands, and that band tops start at the top margin and step by the
        // band height.
        for (int k = 0; k < plan.pageCount(); ++k) {
            const auto page = plan.page(k);
            bands << page.bands.size();
            EXPECT_EQ(plan.bandsOn(k), page.bands.size());
            EXPECT_EQ(plan.firstRow(k), next);
            int y = c.top;
            for (const auto &band : page.bands) {
                EXPECT_EQ(plan.pageOf(next), k);
                EXPECT_EQ(band.row, next++);
                EXPECT_EQ(band.top, y);
                y += c.height;
            }
        }
        EXPECT_EQ(bands, c.bands) << c.rows << " rows of " << c.height;
        // Asking about a sheet outside the plan, past the end or below 0, gives 0 bands instead of
        // failing.
        EXPECT_EQ(plan.bandsOn(plan.pageCount()), 0);
        EXPECT_EQ(plan.bandsOn(-1), 0);
    }
}

// Only the row count is needed to plan. 1,000,000 rows at 16 per sheet give exactly 62500 sheets,
// and the last sheet starts at 62499 × 16 = 999984.
TEST(PagePlan, AMillionRowsArePlannedWithoutReadingOne)
{
    auto design = sampleDesign();
    CountingRows source(1000000);
    const report::Renderer renderer(*design, source);
    const auto plan = renderer.plan(report::a4Twips());
    EXPECT_EQ(plan.bandsPerPage(), kPerSheet);
    EXPECT_EQ(plan.pageCount(), 62500);
    EXPECT_EQ(plan.firstRow(62499), 999984);
    EXPECT_EQ(plan.page(62499).bands.last().row, 999999);
    EXPECT_EQ(plan.pageOf(999999), 62499);
    EXPECT_TRUE(source.reads.isEmpty());

    // Painting the last sheet reads its own sixteen rows, in one call.
    QImage sheet(600, 850, QImage::Format_RGB32);
    QPainter painter(&sheet);
    // pageRows fetches only the rows of the sheet being painted, in a single read of {999984, 16}.
    renderer.paintPage(painter, plan, 62499, renderer.pageRows(plan, 62499));
    EXPECT_EQ(source.reads, (QVector<QPair<int, int>>{{999984, 16}}));
}

// The fonts are loaded before anything is painted. 40 rows at 16 per sheet give sheets of 16, 16
// and 8, so 3 form feeds. The caption is drawn once per band, which gives 40 "Voucher". The hidden
// label and the null note of row 2 leave no text, and a null is not written as "NULL".
TEST(ReportRenderer, PdfShowsBoundFieldsAndNothingForNulls)
{
    app::loadFonts();
    QTemporaryDir dir;
    auto design = sampleDesign();
    // A picture is given so that the image control has something to paint.
    design->item(q("Image1")).picture = QImage(20, 10, QImage::Format_RGB32);
    const QString pdf = dir.filePath(q("out.pdf"));
    // Sixteen bands fit on an A4 sheet between these margins: 40 rows make
    // three sheets.
    auto status = report::exportPdf(*design, report::ResultRows(rows(40)), pdf);
    ASSERT_TRUE(status.ok) << status.error.toStdString();
    EXPECT_TRUE(status.anythingLeft);
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3);
    EXPECT_EQ(text.count(q("Voucher")), 40);
    EXPECT_FALSE(text.contains(q("Secret")));
    EXPECT_TRUE(text.contains(q("C-40")));
    EXPECT_TRUE(text.contains(q("note-1-end")));
    EXPECT_FALSE(text.contains(q("note-2-end")));
    EXPECT_FALSE(text.contains(q("NULL"), Qt::CaseInsensitive));

    // A text wider than its box is drawn whole, smaller.
    auto wide = rows(1);
    // The note box is only 600 wide. With the "shrink" fit, the long text still appears whole in
    // the PDF.
    wide.rows[0][1] = q("a-very-long-note-that-is-wider-than-its-box");
    ASSERT_TRUE(report::exportPdf(*design, report::ResultRows(wide), pdf).ok);
    EXPECT_TRUE(pdfText(pdf).contains(q("a-very-long-note-that-is-wider-than-its-box")));

    // No records: one empty sheet.
    ASSERT_TRUE(report::exportPdf(*design, report::ResultRows(rows(0)), pdf).ok);
    EXPECT_EQ(pdfText(pdf).count(QLatin1Char('\f')), 1);
}

// The rows have only a "Code" column, so the visible txtNote cannot bind "note". The error names
// the field and no file is created. Once txtNote is hidden, the same rows export, which shows that
// only visible text boxes need a field.
TEST(ReportRenderer, MissingFieldOrUnwritableFileFailsWithoutAFile)
{
    QTemporaryDir dir;
    auto design = sampleDesign();
    db::Connection::Result data;
    data.columns = {q("Code")};
    auto status = report::exportPdf(*design, report::ResultRows(data), dir.filePath(q("a.pdf")));
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.anythingLeft);
    EXPECT_TRUE(status.error.contains(q("note")));
    EXPECT_FALSE(QFile::exists(dir.filePath(q("a.pdf"))));
    // A hidden text box needs no field.
    design->setVisible(q("txtNote"), false);
    EXPECT_TRUE(report::exportPdf(*design, report::ResultRows(data), dir.filePath(q("a.pdf"))).ok);

    // An existing file is replaced only by a complete one.
    testing_support::writeBytes(dir.filePath(q("b.pdf")), "old");
    // A target in a folder that does not exist fails before anything reaches it. The later export
    // then replaces the "old" b.pdf with a real PDF.
    status = report::exportPdf(*design, report::ResultRows(rows(1)), dir.filePath(q("missing/b.pdf")));
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.anythingLeft);
    EXPECT_FALSE(status.error.isEmpty());
    EXPECT_TRUE(report::exportPdf(*design, report::ResultRows(rows(1)), dir.filePath(q("b.pdf"))).ok);
    EXPECT_TRUE(testing_support::readBytes(dir.filePath(q("b.pdf"))).startsWith("%PDF"));
}

// 5000 rows need 313 sheets: 312 full sheets and 8 rows on the last. The progress callback must
// count sheets one by one, with the total as its second argument; returning true lets the export
// go on.
TEST(ReportRenderer, ExportReadsTheRowsInFewLargeChunks)
{
    app::loadFonts();
    QTemporaryDir dir;
    auto design = sampleDesign();
    CountingRows source(5000);
    const QString pdf = dir.filePath(q("many.pdf"));
    int lastDone = 0;
    int total = 0;
    const auto status = report::exportPdf(*design, source, pdf, [&](int done, int sheets) {
        EXPECT_EQ(done, lastDone + 1);
        lastDone = done;
        total = sheets;
        return true;
    });
    ASSERT_TRUE(status.ok) << status.error.toStdString();
    // 313 sheets; every row read once, in three calls of whole sheets.
    EXPECT_EQ(total, 313);
    EXPECT_EQ(lastDone, 313);
    // Rows are read in chunks of 2048, which is 128 whole sheets, and the last chunk takes the
    // remaining 904. The three reads together cover all 5000 rows once each.
    EXPECT_EQ(source.reads, (QVector<QPair<int, int>>{{0, 2048}, {2048, 2048}, {4096, 904}}));
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(QLatin1Char('\f')), 313);
    EXPECT_TRUE(text.contains(q("note-5000-end")));
}

TEST(ReportRenderer, ExportSaysWhetherTheFileReachedItsPlace)
{
    QTemporaryDir dir;
    auto design = sampleDesign();
    CountingRows source(100);
    const QString pdf = dir.filePath(q("sheets.pdf"));
    testing_support::writeBytes(pdf, "old");

    // Stopped by the operator: the old file stays, nothing left.
    auto status = report::exportPdf(*design, source, pdf, [](int, int) { return false; });
    EXPECT_FALSE(status.ok);
    EXPECT_TRUE(status.cancelled);
    EXPECT_FALSE(status.anythingLeft);
    EXPECT_EQ(testing_support::readBytes(pdf), QByteArray("old"));

    // The rows fail half-way: the same.
    source.failFrom = 50;
    status = report::exportPdf(*design, source, pdf);
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.cancelled);
    EXPECT_FALSE(status.anythingLeft);
    EXPECT_TRUE(status.error.contains(q("disk I/O error")));
    EXPECT_EQ(testing_support::readBytes(pdf), QByteArray("old"));

    // The finished file cannot be renamed into place (a folder took its
    // name meanwhile): nothing left, and no file is there.
    source.failFrom = INT_MAX;
    const QString blocked = dir.filePath(q("blocked.pdf"));
    // The callback creates a folder at the target path while the export runs, so the finished file
    // cannot take that name. Only files are listed, so the folder is not counted. sheets.pdf being
    // the only file shows that no temporary file was left behind.
    status = report::exportPdf(*design, source, blocked, [&](int, int) {
        QDir().mkpath(blocked + q("/inside"));
        return true;
    });
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.anythingLeft);
    EXPECT_FALSE(status.error.isEmpty());
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{q("sheets.pdf")});

    // Renamed into place: it has left.
    status = report::exportPdf(*design, source, pdf);
    EXPECT_TRUE(status.ok);
    EXPECT_TRUE(status.anythingLeft);
    EXPECT_TRUE(testing_support::readBytes(pdf).startsWith("%PDF"));
}

TEST(ReportRenderer, PrintSaysWhetherAJobMayHaveLeft)
{
    app::loadFonts();
    QTemporaryDir dir;
    auto design = sampleDesign();
    CountingRows source(3000);
    // Sends the print job to a PDF file instead of a device, so the test can read it back with
    // pdftotext.
    auto pdfPrinter = [&](QPrinter &printer, const QString &file) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
    };

    // The printer cannot begin: nothing left.
    {
        QPrinter printer(QPrinter::HighResolution);
        pdfPrinter(printer, dir.filePath(q("missing/x.pdf")));
        // A printer that cannot begin stops the job before any row is read, so nothing can have
        // left.
        const auto status = report::printReport(*design, source, printer);
        EXPECT_FALSE(status.ok);
        EXPECT_FALSE(status.anythingLeft);
        EXPECT_FALSE(status.error.isEmpty());
        EXPECT_TRUE(source.reads.isEmpty());
    }
    // It began, and the rows of the second chunk cannot be read: a job may
    // be on its way.
    {
        // 3000 rows are read as {0, 2048} and then {2048, 952}. The second read ends at 3000, past
        // 2100, and throws after the first chunk's sheets were painted, so a job may already have
        // left.
        source.failFrom = 2100;
        QPrinter printer(QPrinter::HighResolution);
        pdfPrinter(printer, dir.filePath(q("half.pdf")));
        const auto status = report::printReport(*design, source, printer);
        EXPECT_FALSE(status.ok);
        EXPECT_TRUE(status.anythingLeft);
        EXPECT_TRUE(status.error.contains(q("disk I/O error")));
    }
    // A page range prints those sheets only, reading only their rows.
    {
        source.failFrom = INT_MAX;
        source.reads.clear();
        QPrinter printer(QPrinter::HighResolution);
        const QString file = dir.filePath(q("range.pdf"));
        pdfPrinter(printer, file);
        // Sheets 2 and 3 are plan sheets 1 and 2, which hold rows 16 to 47. They are fetched in
        // one read of {16, 32}, and the PDF holds note-17-end up to note-48-end but not
        // note-16-end.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        const auto status = report::printReport(*design, source, printer);
        EXPECT_TRUE(status.ok) << status.error.toStdString();
        EXPECT_TRUE(status.anythingLeft);
        EXPECT_EQ(source.reads, (QVector<QPair<int, int>>{{kPerSheet, 2 * kPerSheet}}));
        const QString text = pdfText(file);
        EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
        EXPECT_TRUE(text.contains(q("note-17-end")));
        EXPECT_TRUE(text.contains(q("note-48-end")));
        EXPECT_FALSE(text.contains(q("note-16-end")));
    }
}

TEST(ReportRenderer, APrintIsDoneOnlyWhenThePrintSystemTookTheJob)
{
    app::loadFonts();
    QTemporaryDir dir;
    auto design = sampleDesign();
    CountingRows source(40);
    auto filePrinter = [&](QPrinter &printer, const QString &file) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(file));
    };

    // Sheets printed into a file reach no queue: the real print system
    // takes them.
    {
        QPrinter printer(QPrinter::HighResolution);
        filePrinter(printer, q("file.pdf"));
        EXPECT_TRUE(report::printReport(*design, source, printer).ok);
        // The real print system has no refusal for a job printed into a file.
        EXPECT_EQ(report::printSystem().refusal(printer), QString());
    }

    FakePrintSystem system;
    // This replaces the process-wide print system and must be undone at the end, as the last line
    // does, or later tests would keep the fake.
    report::setPrintSystem(&system);
    // It is asked once the painter has ended (the whole job is painted),
    // and its refusal is the failure, with its answer as the reason.
    {
        system.answer = q("The printer 'refuse' did not accept the job: server-error-not-accepting-jobs");
        bool painted = false;
        // When the fake is asked, the PDF already holds all 3 sheets of the 40 rows. This proves
        // the question comes only after the whole job was painted.
        system.onAsk = [&] { painted = pdfText(dir.filePath(q("refused.pdf"))).count(QLatin1Char('\f')) == 3; };
        QPrinter printer(QPrinter::HighResolution);
        filePrinter(printer, q("refused.pdf"));
        const auto status = report::printReport(*design, source, printer);
        EXPECT_FALSE(status.ok);
        EXPECT_FALSE(status.cancelled);
        // The refusal text becomes the error exactly as given.
        EXPECT_EQ(status.error, system.answer);
        EXPECT_EQ(system.asked, QStringList{dir.filePath(q("refused.pdf"))});
        EXPECT_TRUE(painted);
        // The sheets were handed over: what became of them is the print
        // system's, so something may have left.
        EXPECT_TRUE(status.anythingLeft);
    }
    // A job stopped or failed before its end is not asked about.
    {
        system.asked.clear();
        system.onAsk = nullptr;
        QPrinter printer(QPrinter::HighResolution);
        filePrinter(printer, q("stopped.pdf"));
        // The same printer is reused: it is first cancelled by the callback, then pointed at a
        // folder that does not exist. Neither run reaches the end, so the print system is never
        // asked.
        EXPECT_TRUE(report::printReport(*design, source, printer, [](int, int) { return false; }).cancelled);
        filePrinter(printer, q("missing/x.pdf"));
        EXPECT_FALSE(report::printReport(*design, source, printer).error.isEmpty());
        EXPECT_TRUE(system.asked.isEmpty());
    }
    // Taken: printed.
    system.answer.clear();
    {
        QPrinter printer(QPrinter::HighResolution);
        filePrinter(printer, q("taken.pdf"));
        EXPECT_TRUE(report::printReport(*design, source, printer).ok);
    }
    report::setPrintSystem(nullptr);
}

// A source that cannot count already fails when the Renderer is built. The ReportError carries the
// DbError's text.
TEST(ReportRenderer, ASourceThatFailsOrFallsShortIsAnErrorNotACrash)
{
    auto design = sampleDesign();
    CountingRows failing(40);
    failing.failCount = true;
    try {
        const report::Renderer renderer(*design, failing);
        ADD_FAILURE() << "bound a source that cannot count";
    } catch (const report::ReportError &e) {
        EXPECT_TRUE(e.description().contains(q("voucher count")));
    }

    CountingRows shortRows(40);
    // Each answer comes back one row short. The renderer treats 15 rows for a 16-band sheet as an
    // error rather than painting past the end, and the export then leaves no file.
    shortRows.shortBy = 1;
    const report::Renderer renderer(*design, shortRows);
    const auto plan = renderer.plan(report::a4Twips());
    EXPECT_THROW(renderer.pageRows(plan, 1), report::ReportError);
    QTemporaryDir dir;
    const auto status = report::exportPdf(renderer, dir.filePath(q("short.pdf")));
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.anythingLeft);
    EXPECT_FALSE(QFile::exists(dir.filePath(q("short.pdf"))));
}

namespace {

class Preview : public ::testing::Test {
protected:
    void SetUp() override { app::loadFonts(); }
    // The hooks and the print system are process-wide, so they are reset after each test. A fake
    // dialog, file name or print system would otherwise reach the next test.
    void TearDown() override
    {
        report::setSaveFileNameHook(nullptr);
        report::setPrintDialogHook(nullptr);
        report::setPrintSystem(nullptr);
    }

    // Shows the preview and waits for its first sheet on screen.
    static void showAndWait(report::PreviewDialog &preview)
    {
        // The 900 × 700 size is what the position checks below assume, such as the sheet top lying
        // within 40 pixels of the view's top.
        preview.resize(900, 700);
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview.sheetShown(); }));
    }

    // Every read is the rows of one sheet that was in view when it was read.
    static void expectReadsOfSheets(const CountingRows &source, const QSet<int> &sheets)
    {
        for (const auto &read : source.reads) {
            EXPECT_EQ(read.first % kPerSheet, 0);
            EXPECT_LE(read.second, kPerSheet);
            EXPECT_TRUE(sheets.contains(read.first / kPerSheet)) << read.first;
        }
    }

    testing_support::FakeServices services;
};

// The pages are zero-based, like sheetRect and read.first / kPerSheet, while currentPage counts
// from 1.
QSet<int> seen(const report::SheetView *view)
{
    const auto pages = view->visiblePages();
    return QSet<int>(pages.begin(), pages.end());
}

} // namespace

// Building the dialog already counts 62500 sheets but reads nothing. After it is shown, it reads
// at most two sheets, only ones in view, and opens at width-fitting zoom with the first sheet at
// the top.
TEST_F(Preview, OpensAtTheTopOfTheFirstSheetReadingOnlyWhatItShows)
{
    auto design = sampleDesign();
    CountingRows source(1000000);
    report::PreviewDialog preview(*design, source);
    EXPECT_EQ(preview.pageCount(), 62500);
    EXPECT_FALSE(preview.sheetShown());
    EXPECT_TRUE(source.reads.isEmpty());
    showAndWait(preview);

    report::SheetView *view = preview.sheetView();
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_EQ(view->zoomMode(), report::SheetView::ZoomMode::FitWidth);
    // The sheet's top edge is just below the view's, across its width.
    const QRect first = view->sheetRect(0);
    EXPECT_GT(first.top(), 0);
    EXPECT_LT(first.top(), 40);
    EXPECT_GT(first.width(), view->viewport()->width() - 40);
    EXPECT_EQ(preview.findChild<QSpinBox *>(q("PageBox"))->value(), 1);
    EXPECT_EQ(preview.findChild<QLabel *>(q("PageCountLabel"))->text().trimmed(), q("of 62500"));
    expectReadsOfSheets(source, seen(view));
    EXPECT_LE(source.reads.size(), 2);

    // A quarter of the size shows several sheets, each read once.
    QSet<int> shown = seen(view);
    // At 25% several sheets are in view. The test waits for a third read, then joins what was
    // visible before and after. Rows read equal to 16 times the number of sheets shown means no
    // sheet was read twice.
    view->setZoomPercent(25);
    EXPECT_TRUE(QTest::qWaitFor([&] { return source.reads.size() >= 3; }));
    QApplication::processEvents();
    shown += seen(view);
    EXPECT_GE(view->visiblePages().size(), 3);
    expectReadsOfSheets(source, shown);
    EXPECT_EQ(source.rowsRead(), shown.size() * kPerSheet);
}

TEST_F(Preview, PagesToAnySheetAndKeepsTheLastOnesPainted)
{
    auto design = sampleDesign();
    CountingRows source(1000000);
    report::PreviewDialog preview(*design, source);
    showAndWait(preview);
    report::SheetView *view = preview.sheetView();

    QTest::mouseClick(preview.findChild<QToolButton *>(q("LastButton")), Qt::LeftButton);
    EXPECT_EQ(preview.currentPage(), 62500);
    // Reaching the last sheet reads its 16 rows from 999984. At the last sheet, Next is disabled
    // and First enabled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return source.reads.last() == qMakePair(999984, 16); }));
    EXPECT_EQ(preview.findChild<QSpinBox *>(q("PageBox"))->value(), 62500);
    EXPECT_FALSE(preview.findChild<QToolButton *>(q("NextButton"))->isEnabled());
    EXPECT_TRUE(preview.findChild<QToolButton *>(q("FirstButton"))->isEnabled());
    const int top = view->sheetRect(62499).top();
    EXPECT_GT(top, 0);
    EXPECT_LT(top, 40);

    // The page box takes a sheet number; Previous goes one back.
    auto *box = preview.findChild<QSpinBox *>(q("PageBox"));
    box->setValue(31000);
    EXPECT_EQ(preview.currentPage(), 31000);
    // Repainting at once forces the sheet now in view to be read before the next step.
    view->viewport()->repaint();
    QTest::mouseClick(preview.findChild<QToolButton *>(q("PreviousButton")), Qt::LeftButton);
    EXPECT_EQ(preview.currentPage(), 30999);
    view->viewport()->repaint();

    // Back to a sheet painted a moment ago: it is not read again.
    const int reads = source.reads.size();
    // Going back to sheets painted a moment ago adds no reads. The set allowed is sheets 0 and 1
    // from the opening view, 30998 and 30999 from the pages visited, and 62499, the last sheet.
    preview.showPage(31000);
    view->viewport()->repaint();
    preview.showPage(62500);
    view->viewport()->repaint();
    EXPECT_EQ(source.reads.size(), reads);
    expectReadsOfSheets(source, {0, 1, 30998, 30999, 62499});

    // Out of range goes to the nearest end.
    preview.showPage(70000);
    EXPECT_EQ(preview.currentPage(), 62500);
    preview.showPage(-5);
    EXPECT_EQ(preview.currentPage(), 1);
}

TEST_F(Preview, ZoomKeepsTheSheetInView)
{
    auto design = sampleDesign();
    CountingRows source(500);
    report::PreviewDialog preview(*design, source);
    showAndWait(preview);
    report::SheetView *view = preview.sheetView();
    // 500 rows make 32 sheets, and page 7 is sheet 6 in sheetRect.
    preview.showPage(7);

    // Fitting the page makes the whole sheet fit inside the viewport without changing the current
    // page.
    view->setZoomMode(report::SheetView::ZoomMode::FitPage);
    EXPECT_EQ(preview.currentPage(), 7);
    EXPECT_LE(view->sheetRect(6).height(), view->viewport()->height());
    EXPECT_TRUE(view->viewport()->rect().contains(view->sheetRect(6)));

    const double fit = view->zoomPercent();
    view->zoomIn();
    EXPECT_GT(view->zoomPercent(), fit);
    EXPECT_EQ(preview.currentPage(), 7);
    // Zoom is capped at 400%, so 1000 becomes 400 and a further zoomIn changes nothing. One
    // zoomOut step from 400 gives 300, and the label follows.
    view->setZoomPercent(1000);
    EXPECT_DOUBLE_EQ(view->zoomPercent(), 400);
    view->zoomIn();
    EXPECT_DOUBLE_EQ(view->zoomPercent(), 400);
    view->zoomOut();
    EXPECT_DOUBLE_EQ(view->zoomPercent(), 300);
    EXPECT_EQ(preview.currentPage(), 7);
    EXPECT_EQ(preview.findChild<QLabel *>(q("ZoomLabel"))->text(), q("300%"));
    // A sheet at this size is painted too.
    const int drawn = view->sheetsDrawn();
    view->viewport()->repaint();
    EXPECT_GT(view->sheetsDrawn(), drawn);
}

TEST_F(Preview, ASheetThatCannotBeReadShowsWhyOnceAndCountsAsNotShown)
{
    // Both settings are run: with showErrors the failure is told once, and without it nothing is
    // shown. In both, the sheet counts as not shown and nothing has left.
    for (bool showErrors : {true, false}) {
        SCOPED_TRACE(showErrors);
        services.messages.clear();
        auto design = sampleDesign();
        design->showErrors = showErrors;
        CountingRows source(100);
        // Every read ends past 0, so every sheet fails to read.
        source.failFrom = 0;
        report::PreviewDialog preview(*design, source);
        preview.resize(900, 700);
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !source.reads.isEmpty(); }));
        preview.showPage(3);
        QSignalSpy failed(preview.sheetView(), &report::SheetView::sheetFailed);
        preview.sheetView()->viewport()->repaint();
        EXPECT_GE(failed.count(), 1) << "the paint failed";
        // The message is told after the paint, by a queued call.
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(preview.sheetShown());
        EXPECT_FALSE(preview.anythingLeft());
        EXPECT_EQ(services.messages.shown.size(), showErrors ? 1 : 0);
        if (showErrors) {
            EXPECT_TRUE(services.messages.last().text.contains(q("disk I/O error")));
            EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
        }
        // Readable again: the next sheet shows.
        source.failFrom = INT_MAX;
        preview.showPage(5);
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.sheetShown(); }));
    }
}

TEST_F(Preview, RowsThatCannotBeBoundOpenNoPreview)
{
    auto design = sampleDesign();
    CountingRows source(10);
    source.failCount = true;
    bool left = true;
    // Binding fails on the row count, so showPreview reports Failed, sets the left flag to false
    // and tells the reason in one message.
    EXPECT_EQ(report::showPreview(*design, source, nullptr, &left), report::OutputResult::Failed);
    EXPECT_FALSE(left);
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_TRUE(services.messages.last().text.contains(q("voucher count")));

    QTemporaryDir dir;
    // A dialog built directly over the same source still opens with 0 sheets and printing
    // disabled. Its export fails without creating a file.
    report::PreviewDialog preview(*design, source);
    EXPECT_EQ(preview.pageCount(), 0);
    EXPECT_FALSE(preview.findChild<QToolButton *>(q("PrintButton"))->isEnabled());
    EXPECT_FALSE(preview.exportTo(dir.filePath(q("never.pdf"))).ok);
    EXPECT_FALSE(QFile::exists(dir.filePath(q("never.pdf"))));
}

TEST_F(Preview, PrintAndExportTellWhatLeft)
{
    QTemporaryDir dir;
    auto design = sampleDesign();
    CountingRows source(40);
    report::PreviewDialog preview(*design, source);
    ASSERT_TRUE(preview.findChild<QToolButton *>(q("PrintButton")));
    ASSERT_TRUE(preview.findChild<QToolButton *>(q("ExportButton")));
    EXPECT_FALSE(preview.anythingLeft());

    // A printer that cannot begin: failed, nothing left.
    report::setPrintDialogHook([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(q("missing/p.pdf")));
        return true;
    });
    preview.findChild<QToolButton *>(q("PrintButton"))->click();
    EXPECT_EQ(preview.outcome(), report::OutputResult::Failed);
    EXPECT_FALSE(preview.anythingLeft());
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_TRUE(services.messages.last().text.startsWith(q("The sheets could not be printed.")));

    // An export that cannot be written: failed, nothing left.
    report::setSaveFileNameHook([&](QWidget *, const QString &) { return dir.filePath(q("missing/e")); });
    preview.findChild<QToolButton *>(q("ExportButton"))->click();
    EXPECT_EQ(preview.outcome(), report::OutputResult::Failed);
    EXPECT_FALSE(preview.anythingLeft());

    // Written: exported, and it has left.
    report::setSaveFileNameHook([&](QWidget *, const QString &) { return dir.filePath(q("e")); });
    // 40 rows give 3 sheets. The dialog was never shown, so no sheet counts as shown even though
    // the export succeeded.
    preview.exportSheets();
    EXPECT_EQ(preview.outcome(), report::OutputResult::Exported);
    EXPECT_TRUE(preview.anythingLeft());
    EXPECT_EQ(pdfText(dir.filePath(q("e.pdf"))).count(QLatin1Char('\f')), 3);
    EXPECT_FALSE(preview.sheetShown());
}

TEST_F(Preview, AFailedOutputIsToldOverThePreviewAfterItsProgressBoxClosed)
{
    QTemporaryDir dir;
    // "plain" is a file, so the export to plain/e.pdf cannot create its file.
    testing_support::writeBytes(dir.filePath(q("plain")), "a file, not a folder");
    auto design = sampleDesign();
    design->caption = q("MTN - N100");
    CountingRows source(40);
    FakePrintSystem system;
    system.answer = q("The printer 'refuse' did not accept the job: server-error-not-accepting-jobs");
    report::setPrintSystem(&system);

    enum class Output { Print, Export };
    struct Case {
        const char *name;
        Output output;
        const char *file;  // the printer's file or the export's name
        const char *said;  // the message's first line
        const char *reason; // what its second line holds
        bool refused;       // the print system refuses the painted job
    };
    const Case cases[] = {
        {"print refused by the print system", Output::Print, "p.pdf", "The sheets could not be printed.",
         "server-error-not-accepting-jobs", true},
        {"print to a printer that cannot begin", Output::Print, "missing/p.pdf", "The sheets could not be printed.",
         "cannot be drawn", false},
        {"export to a folder that does not exist", Output::Export, "missing/e", "The sheets could not be exported.",
         "missing/e.pdf", false},
        {"export into a file taken for a folder", Output::Export, "plain/e", "The sheets could not be exported.",
         "plain/e.pdf", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        report::PreviewDialog preview(*design, source);
        // The preview is made application-modal so that the check on the message's parent shows it
        // lands on the preview itself.
        preview.setWindowModality(Qt::ApplicationModal);
        showAndWait(preview);
        ASSERT_EQ(QApplication::activeModalWidget(), &preview);

        // A printed job is refused only once its progress box has shown,
        // as a long job's does.
        bool progressShown = false;
        // Only the refused print reaches the print system. While it is being asked, the fake waits
        // for the progress box to be visible, so progressShown is true just for that case.
        system.onAsk = [&] {
            progressShown = QTest::qWaitFor([&] {
                auto *box = preview.findChild<QProgressDialog *>();
                return box && box->isVisible();
            });
        };
        report::setPrintDialogHook([&](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(q(c.file)));
            return true;
        });
        report::setSaveFileNameHook([&](QWidget *, const QString &) { return dir.filePath(q(c.file)); });

        // What is there when the message shows.
        int progressBoxes = -1;
        QWidget *parent = nullptr;
        // At the moment the message shows, this records how many progress boxes remain and which
        // widget the message is parented to.
        services.messages.onShow = [&](const testing_support::ShownMessage &) {
            progressBoxes = preview.findChildren<QProgressDialog *>().size();
            parent = svc::messageParent();
        };
        const char *button = c.output == Output::Print ? "PrintButton" : "ExportButton";
        QTest::mouseClick(preview.findChild<QToolButton *>(q(button)), Qt::LeftButton);

        EXPECT_EQ(progressShown, c.refused);
        ASSERT_EQ(services.messages.shown.size(), 1);
        const auto message = services.messages.last();
        // The message is two lines joined by "\r\n": first the general sentence, then the reason.
        // Its title is the design's caption.
        const QStringList lines = message.text.split(q("\r\n"));
        ASSERT_EQ(lines.size(), 2) << message.text.toStdString();
        EXPECT_EQ(lines[0], q(c.said));
        EXPECT_TRUE(lines[1].contains(q(c.reason))) << lines[1].toStdString();
        EXPECT_EQ(message.icon, svc::Icon::Critical);
        EXPECT_EQ(message.title, q("MTN - N100"));
        EXPECT_EQ(preview.outcome(), report::OutputResult::Failed);
        // The progress box is gone, and the message stands over the preview.
        EXPECT_EQ(progressBoxes, 0);
        EXPECT_EQ(parent, &preview);
        services.messages.onShow = nullptr;
    }
}
