#include "Form3.h"
#include "ui_Form3.h"

#include "AppDb.h"
#include "JobWindow.h"
#include "PrintPictures.h"
#include "PrintVouchers.h"
#include "Services.h"
#include "VoucherJob.h"
#include "VoucherLedger.h"
#include "WindowHelpers.h"


using printing::boxNumber;
using printing::numberText;

namespace {

// Yes to the offer to import opens the loading window over the print
// window's owner (set by the shell).
std::function<void(QWidget *)> g_importOpener;

} // namespace

void Form3::setImportOpener(std::function<void(QWidget *)> opener)
{
    g_importOpener = std::move(opener);
}

void Form3::setNetwork(const QString &code)
{
    ui->Label9->setText(code);
}

Form3::Form3(QWidget *parent)
    : printing::JobWindow<Form3>(parent), ui(std::make_unique<Ui::Form3>())
{
    ui->setupUi(this);
    setFixedSize(size());
    ui->Picture1->setPixmap(printing::printerPicture(ui->Picture1->width(), ui->Picture1->height()));
    ui->Picture2->setPixmap(printing::voucherStripPicture(ui->Picture2->width(), ui->Picture2->height()));
    ui->Option1->setFocus();

    win::onActivate(this, [this] { Form_Activate(); });

    connect(ui->gxbutton1, &gxbutton::Click, this, &Form3::PrintVouchers);
    connect(ui->gxbutton2, &gxbutton::Click, this, &Form3::unload);

    // Voucher numbers only, typed, pasted or dropped.
    win::restrictInput(ui->TextF, win::isDigitChar);
    win::restrictInput(ui->TextT, win::isDigitChar);
    // The range controls: From's down arrow stops at the first unprinted
    // number, To's down arrow two above the last printed one, and To's up
    // arrow at the highest number; a change of either box ticks PRINT RANGE.
    printing::RangeControls::Bounds bounds;
    bounds.highest = [this] { return number(ui->Text2); };
    bounds.fromFloor = [this] { return number(ui->Text1) + 1; };
    bounds.toFloor = [this] {
        const double floor = number(ui->Text1) + 2;
        return std::make_pair(floor, floor);
    };
    bounds.toCeiling = bounds.highest;
    bounds.allQuantity = [this] { return ui->Text2->text(); };
    bounds.changeTicksRange = true;
    m_range = new printing::RangeControls(
        {ui->Check1, ui->Check2, ui->TextF, ui->TextT, ui->UpDownF, ui->UpDownT, ui->Label10}, std::move(bounds),
        this);

    connect(ui->Combo2, &QComboBox::currentIndexChanged, this, &Form3::onCombo2Chosen);
    win::onGotFocus(ui->Combo2, [this] { printing::refillPaperTypes(ui->Combo2, *m_range); });
}

Form3::~Form3() = default;

double Form3::number(const QLineEdit *box) const
{
    return boxNumber(box->text());
}

// Counts the network's latest batch and proposes the next range. Each step
// that fails (no connection, a maximum over no row) leaves its box as it was.
void Form3::Form_Activate()
{
    const QString code = ui->Label9->text();
    ui->Label8->setText(QStringLiteral(" Voucher To Print: ") + printing::shownNetwork(code));

    app::OpenConnection();
    const db::ConnectionPtr connection = app::AppConnection();

    bool empty = false;
    try {
        empty = !ledger::networkHasVouchers(*connection, code);
    } catch (const db::DbError &) {
    }
    if (empty) {
        const svc::Answer answer =
            svc::MsgBox(QStringLiteral("No ") + code + QStringLiteral(" PINs available for printing!\r\n\r\nWould you import ")
                            + code + QStringLiteral(" PINs now?"),
                        svc::Icon::Exclamation, svc::Buttons::YesNo, windowTitle());
        QWidget *owner = parentWidget();
        unload();
        if (answer == svc::Answer::Yes && g_importOpener)
            g_importOpener(owner);
        return;
    }

    // The latest batch, counted voucher by voucher: Text2 and Text1 hold its
    // highest number and its highest printed number, Text3 the vouchers
    // left. A figure that cannot be read leaves its box as it was.
    std::optional<ledger::Figures> figures;
    try {
        figures = ledger::latestFigures(*connection, code);
    } catch (const db::DbError &) {
    }
    if (figures) {
        if (!figures->highest.isNull())
            ui->Text2->setText(figures->highest.toString());
        if (!figures->highestPrinted.isNull())
            ui->Text1->setText(figures->highestPrinted.toString());
        // Nothing printed yet: the batch starts where its lowest number does.
        if (number(ui->Text1) == 0 && !figures->lowest.isNull())
            ui->Text1->setText(numberText(figures->lowest.toDouble() - 1));
    }
    const qint64 left = figures ? figures->unused : qint64(number(ui->Text3));

    // The lowest unprinted number, read once and only when a rule asks.
    std::optional<QVariant> lowest;
    const auto lowestUnused = [&] {
        if (!lowest) {
            try {
                lowest = ledger::lowestUnused(*connection, code);
            } catch (const db::DbError &) {
                lowest = QVariant();
            }
        }
        return *lowest;
    };
    ui->TextF->setText(numberText(printing::proposedFrom(number(ui->Text1), number(ui->Text2), left, lowestUnused)));
    ui->Check1->setEnabled(printing::printAllOffered(number(ui->Text1), lowestUnused));
    if (number(ui->TextF) > 1)
        ui->TextT->setText(numberText(number(ui->TextF) + 1));
    if (figures)
        ui->Text3->setText(QString::number(left));

    if (number(ui->Text3) < 1) {
        ui->TextF->setText(ui->Text1->text());
        ui->Label10->hide();
        svc::MsgBox(printing::kAllPrinted, svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
    }
}

void Form3::onCombo2Chosen(int index)
{
    if (index < 0)
        return;
    m_range->untickBoth();
    ui->Check2->setEnabled(true);
    const QString choice = ui->Combo2->currentText();
    if (choice == printing::kPlain33 || choice == printing::kPlain52) {
        ui->Check2->setChecked(false);
        ui->Check1->setChecked(true);
    }
}

void Form3::refuseAt(QWidget *box, const QString &message)
{
    svc::MsgBox(message, svc::Icon::Exclamation, svc::Buttons::Ok, windowTitle());
    box->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->selectAll();
}

// The print job: checks the choices, reads the company row and the vouchers
// to print and hands them to the output dialog. The range boxes are read
// once, as whole numbers, and reach every statement as bound values; PRINT
// ALL reads neither.
void Form3::PrintVouchers()
{
    const QString title = windowTitle();
    const QString network = ui->Label9->text();
    const QString paperType = ui->Combo2->currentText();
    // The mode is decided here, once: one click prints at most one job.
    printing::PrintChoices choices;
    choices.paperType = paperType;
    choices.layoutChosen = ui->Option1->isChecked() || ui->Option2->isChecked();
    choices.all = ui->Check1->isChecked();
    choices.range = ui->Check2->isChecked();
    choices.fromText = ui->TextF->text();
    choices.toText = ui->TextT->text();
    choices.left = number(ui->Text3);

    printing::PrintVerdict verdict;
    try {
        verdict = printing::checkPrintChoices(choices, [&](qint64 from, qint64 to) {
            return ledger::printedInRange(*app::AppConnection(), network, from, to);
        });
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, title);
        return;
    }
    using Refusal = printing::PrintVerdict::Refusal;
    switch (verdict.refusal) {
    case Refusal::None:
        break;
    case Refusal::PaperType:
        svc::MsgBox(verdict.message, svc::Icon::Exclamation, svc::Buttons::Ok, title);
        ui->Combo2->setFocus(Qt::OtherFocusReason);
        return;
    case Refusal::Layout:
    case Refusal::NoQuantity:
        svc::MsgBox(verdict.message, svc::Icon::Exclamation, svc::Buttons::Ok, title);
        return;
    case Refusal::From:
        refuseAt(ui->TextF, verdict.message);
        return;
    case Refusal::To:
        refuseAt(ui->TextT, verdict.message);
        return;
    case Refusal::AllPrinted:
    case Refusal::PrintedInRange:
        svc::MsgBox(verdict.message, svc::Icon::Critical, svc::Buttons::Ok, title);
        return;
    }

    printing::VoucherJob job;
    job.paperType = paperType;
    job.network = network;
    job.printMode = verdict.scope ? printing::kModeRange : printing::kModeAll;
    if (verdict.scope) {
        job.from = verdict.scope->from;
        job.to = verdict.scope->to;
    }
    job.messageTitle = title;

    // Exactly the unprinted vouchers of the scope, whatever paper printed
    // their neighbours: every row holding one is read, and its other slots
    // print empty.
    const std::optional<ledger::NumberRange> scope = verdict.scope;
    printing::handOff(
        job,
        [&](db::Connection &connection) {
            return ledger::selectUnused(connection, printing::voucherTable(paperType), network, scope);
        },
        QStringLiteral("No unprinted vouchers lie within this range."), this);
}
