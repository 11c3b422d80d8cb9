/*
 * Turns a record count, band height, margins and sheet height into a PagePlan, then answers every
 * per-sheet question from the five numbers it keeps.
 */
#include "PagePlan.h"
#include "ReportDesign.h"

#include <QPageSize>

#include <algorithm>

namespace report {

PagePlan PagePlan::compute(int rows, int sectionHeight, const QMargins &margins, int pageHeight)
{
    PagePlan plan;
    if (rows <= 0 || sectionHeight <= 0)
        return plan;
    plan.m_rows = rows;
    plan.m_height = sectionHeight;
    plan.m_top = margins.top();
    // The first band of a sheet goes on it whether it fits or not.
    const qint64 space = qint64(pageHeight) - margins.bottom() - margins.top();
    // Example: a sheet of 16838 twips with top and bottom margins of 720 leaves 15398; bands of
    // 1440 give 10 per sheet, while a band taller than the space gives 0, raised to 1.
    plan.m_perPage = int(std::max<qint64>(1, std::min<qint64>(rows, space / sectionHeight)));
    // Ceiling division: 25 rows at 10 per sheet give 2 full sheets plus one for the last 5, so 3.
    plan.m_pages = rows / plan.m_perPage + (rows % plan.m_perPage ? 1 : 0);
    return plan;
}

PagePlan PagePlan::compute(int rows, const Design &design, const QSizeF &pageTwips)
{
    return compute(rows, design.sectionHeight, design.margins, int(pageTwips.height()));
}

int PagePlan::firstRow(int page) const
{
    // Outside the plan the answer is one past the last row, and bandsOn gives 0 there, so a loop
    // over that sheet does nothing.
    if (page < 0 || page >= m_pages)
        return m_rows;
    return page * m_perPage;
}

int PagePlan::bandsOn(int page) const
{
    if (page < 0 || page >= m_pages)
        return 0;
    return std::min(m_perPage, m_rows - page * m_perPage);
}

int PagePlan::pageOf(int row) const
{
    if (m_pages == 0)
        return 0;
    // Rows out of range are clamped, so they report the first or the last sheet.
    return std::clamp(row, 0, m_rows - 1) / m_perPage;
}

PagePlan::Page PagePlan::page(int page) const
{
    Page result;
    const int first = firstRow(page);
    const int count = bandsOn(page);
    result.bands.reserve(count);
    for (int slot = 0; slot < count; ++slot)
        result.bands.append(Band{first + slot, bandTop(slot)});
    return result;
}

QSizeF a4Twips()
{
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    // 25.4 mm to the inch; A4 comes to about 11906 by 16838 twips.
    return mm * (kTwipsPerInch / 25.4);
}

} // namespace report
