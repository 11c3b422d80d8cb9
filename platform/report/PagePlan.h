// Where each band of a report goes: computed apart from painting, so that
// the layout can be checked without drawing anything.
#pragma once

#include <QMargins>
#include <QSizeF>
#include <QVector>

namespace report {

class Design;

struct PagePlan {
    struct Band {
        int row; // index of the record printed in this band
        int top; // twips from the sheet's top edge
    };
    struct Page {
        QVector<Band> bands;
    };
    QVector<Page> pages;

    // Bands of sectionHeight, one per record, from the top margin down; a
    // band that does not fit above the bottom margin begins the next sheet,
    // and no band is split. A band taller than the space between the
    // margins still gets a sheet of its own. No records, no pages.
    static PagePlan compute(int rows, int sectionHeight, const QMargins &margins, int pageHeight);
    static PagePlan compute(int rows, const Design &design, const QSizeF &pageTwips);

    int bandsOn(int page) const { return pages.at(page).bands.size(); }
};

// An A4 sheet in twips (210 x 297 mm).
QSizeF a4Twips();

} // namespace report
