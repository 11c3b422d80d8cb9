/*
 * Lists batches read only: each activation clears the tree and appends one line per record that
 * stock::batchLines returns. A batch with both printed and unprinted vouchers can therefore appear
 * twice. openFor shows the window modally over its owner.
 */
#include "LIndex.h"
#include "ui_LIndex.h"

#include "AppDb.h"
#include "Services.h"
#include "StockPictures.h"
#include "StockRecords.h"
#include "VoucherLedger.h"
#include "WindowHelpers.h"

#include <QHeaderView>

namespace {

// The column widths below are given in twips and divided by this to get pixels.
constexpr int kTwipsPerPixel = 15;

} // namespace

int LIndex::openFor(QWidget *owner)
{
    LIndex &window = instance();
    if (owner && window.parentWidget() != owner)
        window.setParent(owner, window.windowFlags());
    return win::runModal(&window, owner);
}

LIndex::LIndex()
    : ui(std::make_unique<Ui::LIndex>())
{
    ui->setupUi(this);
    setFixedSize(size());
    m_icon = QIcon(stock::pictures::batchIcon());

    QTreeWidget *lv = ui->lv;
    lv->setColumnCount(7);
    lv->setHeaderLabels({QString(), QStringLiteral("Reference"), QStringLiteral("Network"),
                         QStringLiteral("Denomination"), QStringLiteral("Date Loaded"), QStringLiteral("Printed By"),
                         QStringLiteral("Re-printed By")});
    lv->header()->setStretchLastSection(false);
    lv->setColumnHidden(0, true);
    // For example, 2540 / 15 gives 169 px and 4303 / 15 gives 286 px, with integer division.
    // Column 0 is hidden, so the loop starts at 1.
    const int widths[] = {0, 2540, 2540, 2540, 4303, 2893, 2893};
    for (int column = 1; column < 7; ++column)
        lv->setColumnWidth(column, widths[column] / kTwipsPerPixel);

    win::onActivate(this, [this] { Form_Activate(); });
    connect(ui->gxbutton2, &gxbutton::Click, this, [] { unload(); });
}

LIndex::~LIndex() = default;

void LIndex::reject()
{
    unload();
}

void LIndex::Form_Activate()
{
    // Each activation shows the batches as they are now, once.
    ui->lv->clear();
    app::OpenConnection();
    QVector<stock::BatchLine> lines;
    try {
        lines = stock::batchLines(*app::AppConnection());
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
        return;
    }
    for (const stock::BatchLine &line : std::as_const(lines))
        user(line);
}

void LIndex::user(const stock::BatchLine &line)
{
    auto *item = new QTreeWidgetItem(ui->lv);
    // The hidden first column keeps the row id of the batch's first voucher.
    item->setText(0, QString::number(line.id));
    item->setText(1, line.batch);
    item->setIcon(1, m_icon);
    item->setText(2, line.network);
    // For example, denomination "100" is shown as "N100".
    item->setText(3, QStringLiteral("N") + line.denomination);
    item->setText(4, line.loadDate + QStringLiteral(" - ") + line.loadTime);
    const bool printed = line.status.compare(ledger::kPrinted, Qt::CaseInsensitive) == 0;
    item->setText(5, printed ? line.printedBy : QStringLiteral("Not Printed"));
    const QString reprinter = line.reprintedBy.trimmed();
    // A blank re-printer or the word "Nil" (any case) both read as never reprinted. Otherwise the
    // name is shown as stored, untrimmed.
    const bool never = reprinter.isEmpty() || reprinter.compare(QStringLiteral("Nil"), Qt::CaseInsensitive) == 0;
    item->setText(6, never ? QStringLiteral("Not Reprinted") : line.reprintedBy);
}
