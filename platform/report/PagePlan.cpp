#include "PagePlan.h"
#include "ReportDesign.h"

#include <QPageSize>

namespace report {

PagePlan PagePlan::compute(int rows, int sectionHeight, const QMargins &margins, int pageHeight)
{
    PagePlan plan;
    if (rows <= 0 || sectionHeight <= 0)
        return plan;
    const int bottom = pageHeight - margins.bottom();
    int y = margins.top();
    Page page;
    for (int row = 0; row < rows; ++row) {
        if (y + sectionHeight > bottom && !page.bands.isEmpty()) {
            plan.pages.append(std::move(page));
            page = Page();
            y = margins.top();
        }
        page.bands.append(Band{row, y});
        y += sectionHeight;
    }
    plan.pages.append(std::move(page));
    return plan;
}

PagePlan PagePlan::compute(int rows, const Design &design, const QSizeF &pageTwips)
{
    return compute(rows, design.sectionHeight, design.margins, int(pageTwips.height()));
}

QSizeF a4Twips()
{
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return mm * (kTwipsPerInch / 25.4);
}

} // namespace report
