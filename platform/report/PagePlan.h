// Where each band of a report goes: computed apart from painting, so that
// the layout can be checked without drawing anything. Every band has the
// section's height, so the plan is arithmetic: sheet k holds rows
// k * bandsPerPage() onwards, and nothing is kept per row or per sheet.
#pragma once

#include <QMargins>
#include <QSizeF>
#include <QVector>

namespace report {

class Design;

class PagePlan {
public:
    struct Band {
        int row; // index of the record printed in this band
        int top; // twips from the sheet's top edge
    };
    struct Page {
        QVector<Band> bands;
    };

    // Bands of sectionHeight, one per record, from the top margin down; a
    // band that does not fit above the bottom margin begins the next sheet,
    // and no band is split. A band taller than the space between the
    // margins still gets a sheet of its own. No records, no pages.
    static PagePlan compute(int rows, int sectionHeight, const QMargins &margins, int pageHeight);
    static PagePlan compute(int rows, const Design &design, const QSizeF &pageTwips);

    int rowCount() const { return m_rows; }
    int pageCount() const { return m_pages; }
    // Bands on a full sheet (at least one when there are rows).
    int bandsPerPage() const { return m_perPage; }
    // The first row on sheet page (0-based) and how many rows it holds.
    int firstRow(int page) const;
    int bandsOn(int page) const;
    // The sheet (0-based) that holds row.
    int pageOf(int row) const;
    // Twips from the sheet's top edge to the top of its slot-th band.
    int bandTop(int slot) const { return m_top + slot * m_height; }
    // The bands of one sheet.
    Page page(int page) const;

private:
    int m_rows = 0;
    int m_height = 0;
    int m_top = 0;
    int m_perPage = 0;
    int m_pages = 0;
};

// An A4 sheet in twips (210 x 297 mm).
QSizeF a4Twips();

} // namespace report
