#include "RPrint.h"
#include "ui_RPrint.h"

#include "AppDb.h"
#include "JobWindow.h"
#include "PrintPictures.h"
#include "PrintVouchers.h"
#include "ReprintVouchers.h"
#include "Services.h"
#include "VoucherJob.h"
#include "VoucherLedger.h"
#include "WindowHelpers.h"

#include <QKeyEvent>
#include <QLineEdit>

using printing::boxNumber;
using printing::numberText;

namespace {


const QString kVouchers = QStringLiteral(" vouchers");

} // namespace

void RPrint::setNetwork(const QString &code)
{
    ui->Label9->setText(code);
}

RPrint::RPrint(QWidget *parent)
    : printing::JobWindow<RPrint>(parent), ui(std::make_unique<Ui::RPrint>())
{
    ui->setupUi(this);
    // A fixed single border without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    ui->Picture1->setPixmap(printing::printerPicture(ui->Picture1->width(), ui->Picture1->height()));
    ui->gxbutton2->setFocus();

    win::onActivate(this, [this] { Form_Activate(); });

    connect(ui->gxbutton1, &gxbutton::Click, this, &RPrint::ReprintVouchers);
    connect(ui->gxbutton2, &gxbutton::Click, this, &RPrint::unload);

    // The batch box shows a batch proposed or picked from its list; typed
    // and pasted text never reaches it.
    ui->Combo1->lineEdit()->setReadOnly(true);
    ui->Combo1->lineEdit()->installEventFilter(this);
    win::onGotFocus(ui->Combo1, [this] { fillBatchList(); });
    connect(ui->Combo1, &QComboBox::activated, this, &RPrint::onBatchPicked);

    connect(ui->Combo2, &QComboBox::currentIndexChanged, this, &RPrint::onCombo2Chosen);
    win::onGotFocus(ui->Combo2, [this] { printing::refillPaperTypes(ui->Combo2, *m_range); });

    // The range controls: From's down arrow steps down to 1, To's down arrow
    // stops one above From, To's up arrow at the highest printed number.
    printing::RangeControls::Bounds bounds;
    bounds.highest = [this] { return number(ui->Text2); };
    bounds.fromFloor = [] { return 1.0; };
    bounds.toFloor = [this] {
        const double from = number(ui->TextF);
        return std::make_pair(from + 2, from + 1);
    };
    bounds.toCeiling = [this] { return number(ui->Text1); };
    bounds.allQuantity = [this] { return QString::number(m_printed); };
    m_range = new printing::RangeControls(
        {ui->Check1, ui->Check2, ui->TextF, ui->TextT, ui->UpDownF, ui->UpDownT, ui->Label10}, std::move(bounds),
        this);
}

RPrint::~RPrint() = default;

bool RPrint::eventFilter(QObject *watched, QEvent *event)
{
    // Every key that types into the batch box is dropped.
    if (watched == ui->Combo1->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((!key->text().isEmpty() && key->key() != Qt::Key_Escape) || key->key() == Qt::Key_Delete)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

double RPrint::number(const QLineEdit *box) const
{
    return boxNumber(box->text());
}

// Proposes a batch and counts it. The batch shown stays while it still holds
// printed vouchers, so that a second "&Print" re-prints the batch on screen;
// otherwise the newest batch with printed vouchers is proposed. Each step
// that fails leaves its boxes as they were.
void RPrint::Form_Activate()
{
    const QString code = ui->Label9->text();
    ui->Label8->setText(QStringLiteral(" Voucher To Print: ") + printing::shownNetwork(code));

    app::OpenConnection();
    const QStringList batches = printedBatches();
    if (closeWithoutPrintedVouchers(batches))
        return;
    showBatch(reprint::chooseBatch(batches, m_batch));
    countBatch();
}

QStringList RPrint::printedBatches() const
{
    try {
        return ledger::printedBatches(*app::AppConnection(), ui->Label9->text());
    } catch (const db::DbError &) {
        return {};
    }
}

bool RPrint::closeWithoutPrintedVouchers(const QStringList &printedBatches)
{
    if (!printedBatches.isEmpty())
        return false;
    svc::MsgBox(reprint::nothingPrintedMessage(ui->Label9->text()), svc::Icon::Exclamation, svc::Buttons::Ok,
                windowTitle());
    unload();
    return true;
}

// Puts a batch into the batch box with its load date.
void RPrint::showBatch(const QString &batch)
{
    m_batch = batch;
    ui->Combo1->setEditText(batch);
    QString date;
    if (!batch.isEmpty()) {
        try {
            date = reprint::batchLoadDate(*app::AppConnection(), ui->Label9->text(), batch);
        } catch (const db::DbError &) {
        }
    }
    ui->Label12->setText(date);
}

// Text2 and Text1 hold the batch's highest and highest printed voucher
// numbers, Text3 its unprinted vouchers; RE-PRINT ALL shows its printed
// vouchers.
void RPrint::countBatch()
{
    std::optional<ledger::Figures> figures;
    try {
        figures = ledger::batchFigures(*app::AppConnection(), ui->Label9->text(), m_batch);
    } catch (const db::DbError &) {
    }
    if (figures) {
        if (!figures->highest.isNull())
            ui->Text2->setText(figures->highest.toString());
        if (!figures->highestPrinted.isNull())
            ui->Text1->setText(figures->highestPrinted.toString());
        ui->Text3->setText(QString::number(figures->unused));
        m_printed = figures->printed;
    }
    ui->TextF->setText(QStringLiteral("1"));
    m_range->showCount();
    if (ui->Check1->isChecked())
        ui->Label10->setText(QString::number(m_printed) + kVouchers);
}

// Entering the batch box starts the choice afresh: the list is read anew
// and nothing is chosen until a batch is picked from it.
void RPrint::fillBatchList()
{
    app::OpenConnection();
    m_batch.clear();
    ui->Combo1->clear();
    ui->Label12->clear();
    try {
        ui->Combo1->addItems(ledger::printedBatches(*app::AppConnection(), ui->Label9->text()));
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
    }
    ui->Combo1->setCurrentIndex(-1);
    ui->Combo1->setEditText(QString());
}

void RPrint::onBatchPicked(int index)
{
    if (index < 0)
        return;
    const QString code = ui->Label9->text();
    ui->Label8->setText(QStringLiteral(" Voucher To Re-print: ") + code);
    app::OpenConnection();
    showBatch(ui->Combo1->itemText(index));
    if (closeWithoutPrintedVouchers(printedBatches()))
        return;
    countBatch();
}

void RPrint::onCombo2Chosen(int index)
{
    if (index < 0)
        return;
    m_range->untickBoth();
    ui->Check2->setEnabled(true);
    // Three vouchers to a row print whole batches only.
    if (ui->Combo2->currentText() == printing::kPlain33) {
        ui->Check2->setChecked(false);
        ui->Check1->setChecked(true);
        ui->Check2->setEnabled(false);
    }
}

// The re-print job: checks the choices, then hands exactly the printed
// vouchers of the batch in scope (all, or the range) to the output dialog,
// which records the re-printer on them. The range boxes are read once, as
// whole numbers, and reach every statement as bound values.
void RPrint::ReprintVouchers()
{
    const QString title = windowTitle();
    const QString network = ui->Label9->text();

    reprint::Choices choices;
    choices.paperType = ui->Combo2->currentText();
    // Only the batch proposed or picked from the list counts.
    choices.batch = ui->Combo1->currentText() == m_batch ? m_batch : QString();
    choices.layoutChosen = ui->Option1->isChecked() || ui->Option2->isChecked();
    // The mode is decided here, once: one click re-prints at most one job.
    choices.all = ui->Check1->isChecked();
    choices.range = !choices.all && ui->Check2->isChecked();
    choices.fromText = ui->TextF->text();
    choices.toText = ui->TextT->text();
    choices.measure = number(ui->Text1);

    ledger::NumberRange range;
    if (const auto refusal = reprint::checkChoices(choices, &range)) {
        svc::MsgBox(refusal->message, svc::Icon::Exclamation, svc::Buttons::Ok, title);
        QLineEdit *box = nullptr;
        switch (refusal->focus) {
        case reprint::FocusAfter::PaperType: ui->Combo2->setFocus(Qt::OtherFocusReason); break;
        case reprint::FocusAfter::Batch: ui->Combo1->setFocus(Qt::OtherFocusReason); break;
        case reprint::FocusAfter::From: box = ui->TextF; break;
        case reprint::FocusAfter::To: box = ui->TextT; break;
        case reprint::FocusAfter::None: break;
        }
        if (box) {
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
        }
        return;
    }

    printing::VoucherJob job;
    job.paperType = choices.paperType;
    job.network = network;
    job.printMode = choices.all ? printing::kModeAll : printing::kModeRange;
    job.reprint = true;
    job.batch = choices.batch;
    job.messageTitle = title;
    std::optional<ledger::NumberRange> scope;
    if (choices.range) {
        scope = range;
        job.from = range.from;
        job.to = range.to;
    }
    const QString nothing = choices.all
                                ? QStringLiteral("No printed vouchers are left in batch ") + job.batch
                                      + QStringLiteral(".")
                                : QStringLiteral("No printed vouchers of batch ") + job.batch
                                      + QStringLiteral(" lie within this range.");
    printing::handOff(
        job,
        [&](db::Connection &connection) {
            return ledger::selectPrinted(connection, printing::voucherTable(job.paperType), network, job.batch,
                                         scope);
        },
        nothing, this);
}
