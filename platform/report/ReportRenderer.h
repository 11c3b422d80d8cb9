// Paints a design with its records bound, sheet by sheet from the page
// plan, reading the records from a row source a range at a time. The same
// painting serves the preview, the printer and PDF export.
#pragma once

#include "PagePlan.h"
#include "ReportDesign.h"
#include "RowSource.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace report {

// Called after each sheet that went out with the sheets done and the
// sheet count; returning false stops the output (cancelled).
using Progress = std::function<bool(int done, int total)>;

class Renderer {
public:
    // Binds the design's visible controls to the source's columns and reads
    // its row count once. Throws ReportError when a visible text box names
    // a field the source lacks, or when the source cannot be read.
    Renderer(const Design &design, const RowSource &source);

    const Design &design() const { return m_design; }
    const RowSource &source() const { return m_source; }
    int rowCount() const { return m_rowCount; }
    PagePlan plan(const QSizeF &pageTwips) const;

    // Reads the rows of sheet page (0-based) from the source, in one call.
    // Throws ReportError, with the source's own description, when they
    // cannot be read or fewer come back than the plan expects.
    QVector<QVariantList> pageRows(const PagePlan &plan, int page) const;

    // Paints sheet page of plan; rows holds the sheet's rows from index
    // offset on. The painter works in twips from the sheet's corner.
    void paintPage(QPainter &painter, const PagePlan &plan, int page, const QVector<QVariantList> &rows,
                   int offset = 0) const;

    // Paints the sheets firstPage .. lastPage (0-based, clamped; -1: the
    // last) on a printer or PDF writer whose origin is the sheet's corner
    // (full page), reading the rows in chunks of many sheets. A report
    // without records prints one empty sheet. *begun is set once the
    // painter has begun on the device. Returns false when progress stopped
    // it; throws ReportError when the device cannot be painted or the rows
    // cannot be read.
    bool render(QPagedPaintDevice &device, const Progress &progress = {}, bool *begun = nullptr, int firstPage = 0,
                int lastPage = -1) const;

private:
    struct Op {
        ControlKind kind;
        QRectF rect;   // twips within the band, left margin included
        int font = -1; // index into m_fonts
        int flags = 0; // text flags
        int column = -1;
        int slot = -1; // the voucher column the control belongs to, if any
        bool shrink = false;
        QString text;  // label captions
        const QImage *image = nullptr;
    };

    // Draws a field's text, smaller when it is wider than its box.
    void drawField(QPainter &painter, const Op &op, const QRectF &rect, const QString &text, int &currentFont) const;
    void readRows(int first, int count, QVector<QVariantList> &into) const;

    const Design &m_design;
    const RowSource &m_source;
    int m_rowCount = 0;
    std::vector<QFont> m_fonts;
    // The data column of each voucher column's number.
    std::vector<int> m_slotColumns;
    // Advance of each Latin-1 character per font: a quick, slightly high
    // estimate of a text's width that spares measuring texts that fit.
    std::vector<std::array<double, 256>> m_advances;
    std::vector<Op> m_ops;
};

// The font of a design control at twip scale (pixel size in twips).
QFont twipFont(const FontSpec &spec);

// What an output did.
struct OutputStatus {
    bool ok = false;           // every sheet went out
    bool cancelled = false;    // progress stopped it before the end
    bool anythingLeft = false; // something may have left the program: a
                               // print job may be spooled, or the PDF file
                               // is in place
    QString error;             // why not, when it failed
};

// Prints on a printer already set up the sheets of its page range, or all
// of them (painted from the paper's corner). Anything may have left once
// painting on the printer has begun; a failure or cancel after that aborts
// the job, and what was spooled is the printer's. Once painted, the job is
// done only when the print system took it (printSystem()); a refusal fails
// with its answer.
OutputStatus printReport(const Renderer &renderer, QPrinter &printer, const Progress &progress = {});
OutputStatus printReport(const Design &design, const RowSource &rows, QPrinter &printer,
                         const Progress &progress = {});

// Writes the report as a PDF of A4 sheets to fileName, through a temporary
// file that replaces fileName only when complete: anything has left only
// once it is in place.
OutputStatus exportPdf(const Renderer &renderer, const QString &fileName, const Progress &progress = {});
OutputStatus exportPdf(const Design &design, const RowSource &rows, const QString &fileName,
                       const Progress &progress = {});

} // namespace report
