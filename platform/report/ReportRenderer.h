// Paints a design with its records bound, page by page from the page plan.
// The same painting serves the preview, the printer and PDF export.
#pragma once

#include "Database.h"
#include "PagePlan.h"
#include "ReportDesign.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace report {

// The records bound to a design: one band per row; fields are found by
// column name in any letter case, and a null field prints empty.
using DataSource = db::Connection::Result;

class Renderer {
public:
    // Binds the design's visible controls to the data's columns. Throws
    // ReportError when a visible text box names a field the data lacks.
    Renderer(const Design &design, const DataSource &data);

    const Design &design() const { return m_design; }
    int rowCount() const { return int(m_data.rows.size()); }
    PagePlan plan(const QSizeF &pageTwips) const;

    // Paints one sheet; the painter works in twips from the sheet's corner.
    void paintPage(QPainter &painter, const PagePlan::Page &page) const;

    // Paints every sheet on a printer or PDF writer whose origin is the
    // sheet's corner (full page). Throws ReportError when the device cannot
    // be painted. A report without records prints one empty sheet.
    void render(QPagedPaintDevice &device) const;

private:
    struct Op {
        ControlKind kind;
        QRectF rect;   // twips within the band, left margin included
        int font = -1; // index into m_fonts
        int flags = 0; // text flags
        int column = -1;
        bool shrink = false;
        QString text;  // label captions
        const QImage *image = nullptr;
    };

    const Design &m_design;
    const DataSource &m_data;
    // Draws a field's text, smaller when it is wider than its box.
    void drawField(QPainter &painter, const Op &op, const QRectF &rect, const QString &text, int &currentFont) const;

    std::vector<QFont> m_fonts;
    // Advance of each Latin-1 character per font: a quick, slightly high
    // estimate of a text's width that spares measuring texts that fit.
    std::vector<std::array<double, 256>> m_advances;
    std::vector<Op> m_ops;
};

// The font of a design control at twip scale (pixel size in twips).
QFont twipFont(const FontSpec &spec);

// Writes the report as a PDF of A4 sheets to fileName, through a temporary
// file that replaces fileName only when complete. Returns false with a
// description in *error.
bool exportPdf(const Design &design, const DataSource &data, const QString &fileName, QString *error);

} // namespace report
