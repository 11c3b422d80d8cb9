// The report layer on its own: designs read from data, lookups, the page
// plan, binding and painting to PDF.
#include "Fonts.h"
#include "PagePlan.h"
#include "ReportDesign.h"
#include "ReportRenderer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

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

QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(q("pdftotext"), {q("-layout"), pdf, q("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

report::DataSource rows(int count)
{
    report::DataSource data;
    data.columns = {q("CODE"), q("Note")};
    for (int i = 1; i <= count; ++i)
        data.rows.append({QStringLiteral("C-%1").arg(i), i == 2 ? QVariant() : QVariant(QStringLiteral("note-%1-end").arg(i))});
    return data;
}

} // namespace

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

    EXPECT_THROW(design->item(q("Nothing")), report::ReportError);
    EXPECT_FALSE(design->setCaption(q("Nothing"), q("x")));
    EXPECT_FALSE(design->setCaption(q("txtCode"), q("x"))); // not a label
    EXPECT_TRUE(design->setCaption(q("CAPTION1"), q("New")));
    EXPECT_EQ(design->item(q("Caption1")).caption, q("New"));
    EXPECT_FALSE(design->setPicture(q("Caption1"), QImage(2, 2, QImage::Format_RGB32)));
    EXPECT_TRUE(design->setVisible(q("image1"), false));

    // A second instance knows nothing of the first one's changes.
    auto fresh = report::Design::fromJson(QByteArray(kDesign));
    EXPECT_EQ(fresh->item(q("Caption1")).caption, q("Voucher"));
    EXPECT_TRUE(fresh->item(q("Image1")).visible);
}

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

TEST(PagePlan, BandsFillSheetsWithoutSplitting)
{
    const struct {
        int rows, height, top, bottom, page;
        QVector<int> bands;
    } cases[] = {
        {0, 1000, 0, 0, 5000, {}},
        {1, 1000, 0, 0, 5000, {1}},
        {5, 1000, 0, 0, 5000, {5}},          // exactly full
        {6, 1000, 0, 0, 5000, {5, 1}},
        {6, 1000, 10, 0, 5000, {4, 2}},      // the margin leaves room for four
        {9, 1000, 500, 500, 5000, {4, 4, 1}},
        {3, 6000, 0, 0, 5000, {1, 1, 1}},    // taller than the sheet: one each
    };
    for (const auto &c : cases) {
        const auto plan = report::PagePlan::compute(c.rows, c.height, QMargins(0, c.top, 0, c.bottom), c.page);
        QVector<int> bands;
        int next = 0;
        for (const auto &page : plan.pages) {
            bands << page.bands.size();
            int y = c.top;
            for (const auto &band : page.bands) {
                EXPECT_EQ(band.row, next++);
                EXPECT_EQ(band.top, y);
                y += c.height;
            }
        }
        EXPECT_EQ(bands, c.bands) << c.rows << " rows of " << c.height;
    }
}

TEST(ReportRenderer, PdfShowsBoundFieldsAndNothingForNulls)
{
    app::loadFonts();
    QTemporaryDir dir;
    auto design = report::Design::fromJson(QByteArray(kDesign));
    design->item(q("Image1")).picture = QImage(20, 10, QImage::Format_RGB32);
    const QString pdf = dir.filePath(q("out.pdf"));
    QString error;
    // Sixteen bands fit on an A4 sheet between these margins: 40 rows make
    // three sheets.
    ASSERT_TRUE(report::exportPdf(*design, rows(40), pdf, &error)) << error.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3);
    EXPECT_EQ(text.count(q("Voucher")), 40);
    EXPECT_FALSE(text.contains(q("Secret")));
    EXPECT_TRUE(text.contains(q("C-40")));
    EXPECT_TRUE(text.contains(q("note-1-end")));
    EXPECT_FALSE(text.contains(q("note-2-end")));
    EXPECT_FALSE(text.contains(q("NULL"), Qt::CaseInsensitive));

    // A text wider than its box is drawn whole, smaller.
    report::DataSource wide = rows(1);
    wide.rows[0][1] = q("a-very-long-note-that-is-wider-than-its-box");
    ASSERT_TRUE(report::exportPdf(*design, wide, pdf, &error));
    EXPECT_TRUE(pdfText(pdf).contains(q("a-very-long-note-that-is-wider-than-its-box")));

    // No records: one empty sheet.
    ASSERT_TRUE(report::exportPdf(*design, rows(0), pdf, &error));
    EXPECT_EQ(pdfText(pdf).count(QLatin1Char('\f')), 1);
}

TEST(ReportRenderer, MissingFieldOrUnwritableFileFailsWithoutAFile)
{
    QTemporaryDir dir;
    auto design = report::Design::fromJson(QByteArray(kDesign));
    report::DataSource data;
    data.columns = {q("Code")};
    QString error;
    EXPECT_FALSE(report::exportPdf(*design, data, dir.filePath(q("a.pdf")), &error));
    EXPECT_TRUE(error.contains(q("note")));
    EXPECT_FALSE(QFile::exists(dir.filePath(q("a.pdf"))));
    // A hidden text box needs no field.
    design->setVisible(q("txtNote"), false);
    EXPECT_TRUE(report::exportPdf(*design, data, dir.filePath(q("a.pdf")), &error));

    // An existing file is replaced only by a complete one.
    QFile keep(dir.filePath(q("b.pdf")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("old");
    keep.close();
    EXPECT_FALSE(report::exportPdf(*design, rows(1), dir.filePath(q("missing/b.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(report::exportPdf(*design, rows(1), dir.filePath(q("b.pdf")), &error));
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_TRUE(keep.readAll().startsWith("%PDF"));
}
