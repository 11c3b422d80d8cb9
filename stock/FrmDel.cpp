/*
 * Drives the flushing window through its events. Activation checks that there is anything to
 * flush. Focusing Combo1 or Combo2 refills the network or batch list, and choosing a network entry
 * writes it into Label2 (network) and Label10 (denomination). Those two labels are the shared
 * state that the statistics, the batch list and the flush itself read. m_refilling is raised while
 * a list is refilled so the index changes this causes are not taken as choices. Every database
 * step opens the connection first and reports a db::DbError in a message box.
 */
#include "FrmDel.h"
#include "ui_FrmDel.h"

#include "AppDb.h"
#include "LoadWriter.h"
#include "Services.h"
#include "Session.h"
#include "StockPictures.h"
#include "StockRecords.h"
#include "VoucherLedger.h"
#include "WindowHelpers.h"

#include <QLocale>

namespace {

// Compared without regard to case, so any other mode word counts as printed.
const QString kLoaded = QStringLiteral("Loaded");
// Each network entry keeps its network and denomination apart in these item roles, so its display
// text never has to be taken apart.
constexpr int kNetworkRole = Qt::UserRole;
constexpr int kDenominationRole = Qt::UserRole + 1;

} // namespace

int FrmDel::openFor(const QString &mode, const QString &heading, QWidget *owner)
{
    FrmDel &window = instance();
    window.Label4()->setText(mode);
    window.Label1()->setText(heading);
    // Passing the current flags keeps the window a separate dialog; setParent with only a parent
    // would reset them and embed it in owner.
    if (owner && window.parentWidget() != owner)
        window.setParent(owner, window.windowFlags());
    return win::runModal(&window, owner);
}

FrmDel::FrmDel()
    : ui(std::make_unique<Ui::FrmDel>())
{
    ui->setupUi(this);
    setFixedSize(size());
    ui->Image2->setPixmap(stock::pictures::flushPicture(ui->Image2->width()));

    // When the window was loaded: the long date and the time.
    const QDateTime now = svc::clock().now();
    ui->Label8->setText(QLocale().toString(now.date(), QLocale::LongFormat) + QStringLiteral(" - ")
                        + ledger::loadTimeText(now.time()));

    win::onActivate(this, [this] { CheckFlushable(); });
    win::onGotFocus(ui->Combo1, [this] { FillFlushNetworks(); });
    win::onGotFocus(ui->Combo2, [this] { FillFlushIndexes(); });
    connect(ui->Combo1, &QComboBox::currentIndexChanged, this, &FrmDel::SelectFlushNetwork);
    // "All" needs no batch, so choosing it locks the batch list and choosing the batch option
    // unlocks it.
    connect(ui->Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ui->Combo2->setEnabled(false);
    });
    connect(ui->Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ui->Combo2->setEnabled(true);
    });
    connect(ui->gxbutton1, &gxbutton::Click, this, &FrmDel::FlushVouchers);
    connect(ui->gxbutton2, &gxbutton::Click, this, [] { unload(); });
    ui->gxbutton2->setFocus();
}

FrmDel::~FrmDel() = default;

QLabel *FrmDel::Label4() const
{
    return ui->Label4;
}

QLabel *FrmDel::Label1() const
{
    return ui->Label1;
}

void FrmDel::reject()
{
    unload();
}

bool FrmDel::loadedMode() const
{
    return ui->Label4->text().compare(kLoaded, Qt::CaseInsensitive) == 0;
}

QString FrmDel::status() const
{
    // "Loaded" (any case) maps to the unused voucher state and every other word to the printed
    // state.
    return stock::statusOfMode(ui->Label4->text());
}

void FrmDel::CheckFlushable()
{
    ui->Option1->setText(QString());
    ui->Option1->setText(loadedMode() ? QStringLiteral("All Loaded PINs") : QStringLiteral("All Printed Vouchers"));
    app::OpenConnection();
    // A query error and an empty result both close the window, so it never stays open with nothing
    // to flush.
    bool any = false;
    try {
        any = ledger::hasStatus(*app::AppConnection(), status());
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
        unload();
        return;
    }
    if (!any) {
        svc::MsgBox(loadedMode() ? QStringLiteral("No loaded PINs available for flushing.")
                                 : QStringLiteral("No printed PINs available for flushing."),
                    svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
        unload();
    }
}

void FrmDel::FillFlushNetworks()
{
    app::OpenConnection();
    m_refilling = true;
    ui->Combo1->clear();
    try {
        for (const stock::NetworkEntry &entry : stock::flushNetworks(*app::AppConnection(), status())) {
            // The entry reads as network, " - N" and denomination; for example "X" and "100" give
            // "X - N100".
            ui->Combo1->addItem(entry.network + QStringLiteral(" - N") + entry.denomination);
            const int index = ui->Combo1->count() - 1;
            ui->Combo1->setItemData(index, entry.network, kNetworkRole);
            ui->Combo1->setItemData(index, entry.denomination, kDenominationRole);
        }
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
    }
    // No entry is left chosen after a refill, so the operator has to pick one afresh.
    ui->Combo1->setCurrentIndex(-1);
    m_refilling = false;
}

void FrmDel::SelectFlushNetwork(int index)
{
    // Ignores the index changes that clear() and addItem() cause during a refill, and the -1 of an
    // empty choice.
    if (m_refilling || index < 0)
        return;
    // An entry stands for its network and its denomination.
    const QString network = ui->Combo1->itemData(index, kNetworkRole).toString();
    const QString denomination = ui->Combo1->itemData(index, kDenominationRole).toString();
    ui->Label6->setText(loadedMode() ? QStringLiteral("Loaded By:") : QStringLiteral("Printed By:"));
    // Worked out before the labels are overwritten, so statistics are queried only when a
    // different network or denomination is chosen.
    const bool changed = ui->Label2->text() != network || ui->Label10->text() != denomination;
    ui->Label10->setText(denomination);
    ui->Label2->setText(network);
    if (changed)
        ShowFlushStatistics();
    // The batch list belonged to the entry chosen before, so it is emptied and is refilled on its
    // next focus.
    ui->Combo2->clear();
    ui->Combo2->setCurrentIndex(-1);
}

void FrmDel::ShowFlushStatistics()
{
    app::OpenConnection();
    stock::FlushStatistics stats;
    try {
        stats = stock::flushStatistics(*app::AppConnection(), status(),
                                       {ui->Label2->text(), ui->Label10->text()});
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
        // On an error the labels keep the statistics of the entry shown before.
        return;
    }
    ui->Label15->setText(stats.loaded);
    // Loaded mode shows the loader and the count of vouchers in this state. Printed mode shows the
    // printer, the printed count and the total. Label13 is written only in printed mode.
    if (loadedMode()) {
        ui->Label14->setText(stats.loadedBy);
        ui->Label17->setText(QString::number(stats.ofStatus));
    } else {
        ui->Label14->setText(stats.printedBy);
        ui->Label13->setText(QString::number(stats.printed));
        ui->Label17->setText(QString::number(stats.total));
    }
}

void FrmDel::FillFlushIndexes()
{
    app::OpenConnection();
    m_refilling = true;
    ui->Combo2->clear();
    try {
        QStringList batches;
        // With no network entry shown in Combo1, batches of every network in this state are
        // listed. Otherwise only the batches of the shown network that hold the shown denomination
        // are listed.
        if (ui->Combo1->currentText().isEmpty()) {
            batches = stock::flushBatches(*app::AppConnection(), status());
        } else {
            const stock::NetworkEntry entry{ui->Label2->text(), ui->Label10->text()};
            batches = stock::flushBatches(*app::AppConnection(), status(), &entry);
        }
        ui->Combo2->addItems(batches);
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
    }
    ui->Combo2->setCurrentIndex(-1);
    m_refilling = false;
}

void FrmDel::refuse(const QString &message, QWidget *focus)
{
    svc::MsgBox(message, svc::Icon::Exclamation, svc::Buttons::Ok, windowTitle());
    if (focus)
        focus->setFocus();
}

void FrmDel::FlushVouchers()
{
    const QString entry = ui->Combo1->currentText();
    const bool all = ui->Option1->isChecked();
    const bool byBatch = ui->Option2->isChecked();
    // The checks run in this order, and the first that fails shows its message and stops the
    // flush. They are: a network entry (unless "All"), a criterion, a batch when flushing by
    // batch, and a shown network that matches the chosen entry's network.
    if (entry.isEmpty() && !all)
        return refuse(QStringLiteral("Select network."), ui->Combo1);
    if (!all && !byBatch)
        return refuse(QStringLiteral("Select Flush criterion."), nullptr);
    const QString batch = ui->Combo2->currentText();
    if (byBatch && batch.isEmpty())
        return refuse(QStringLiteral("Select Index No."), ui->Combo2);
    // One batch is flushed only within the network whose entry is shown.
    const QString network = ui->Label2->text();
    if (byBatch
        && (network.isEmpty()
            || ui->Combo1->currentData(kNetworkRole).toString().compare(network, Qt::CaseInsensitive) != 0))
        return refuse(QStringLiteral("Select network."), ui->Combo1);

    app::OpenConnection();
    // The shared recordset is closed before the flush, if it is open.
    if (app::AppRecordset().isOpen())
        app::AppRecordset().close();

    // "All" flushes the vouchers of every network, and the question says so.
    const QString what = all ? ui->Option1->text() + QStringLiteral(" of all networks") : entry;
    if (svc::MsgBox(QStringLiteral("Are you sure you want to permanently FLUSH ") + what
                        + QStringLiteral(" from list of loaded vouchers? If you choose YES, these PINs will not be "
                                         "available for ACCESS/PRINTING again UNLESS you Import PINs again!")
                        + QStringLiteral("\r\n\r\nProceed anyway?"),
                    svc::Icon::Question, svc::Buttons::YesNo, windowTitle())
        != svc::Answer::Yes)
        return;

    const ledger::FlushScope scope =
        all ? ledger::FlushScope::everything() : ledger::FlushScope::batchOf(network, batch, ui->Label10->text());
    try {
        ledger::flush(*app::AppConnection(), status(), scope);
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
        // A failed flush keeps the window open with the choices as they were; only success unloads
        // it.
        return;
    }
    svc::MsgBox(QStringLiteral("PINs flushed successfully."), svc::Icon::Information, svc::Buttons::Ok,
                windowTitle());
    unload();
}
