/*
 * Connects a job window's tick boxes, From and To boxes, spinners and quantity label to the
 * clamping and counting rules. The limits come from the Bounds callbacks, which are called each
 * time they are needed. Every handler reads the boxes through boxNumber and writes them through
 * numberText. The setText calls made by a handler raise textChanged again, so they re-enter the
 * change handlers before returning. handOff completes a job with the company row and its
 * selection, then prepares the sheets and passes them to the output dialog.
 */
#include "JobWindow.h"

#include "AppDb.h"
#include "PrintVouchers.h"
#include "Services.h"
#include "UpDown.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace printing {

namespace {
const QString kVouchers = QStringLiteral(" vouchers");
}

RangeControls::RangeControls(const Controls &controls, Bounds bounds, QObject *parent)
    : QObject(parent), c(controls), m_bounds(std::move(bounds))
{
    connect(c.all, &QCheckBox::toggled, this, &RangeControls::onAllToggled);
    connect(c.range, &QCheckBox::toggled, this, &RangeControls::onRangeToggled);
    // These fire both for typing and for the setText calls below, so each clamp re-enters these
    // handlers.
    connect(c.from, &QLineEdit::textChanged, this, &RangeControls::onFromChanged);
    connect(c.to, &QLineEdit::textChanged, this, &RangeControls::onToChanged);
    win::onGotFocus(c.from, [this] { tickRangeUnlessAll(); });
    win::onGotFocus(c.to, [this] { tickRangeUnlessAll(); });
    connect(c.fromSpinner, &UpDown::DownClick, this, &RangeControls::onFromDown);
    connect(c.fromSpinner, &UpDown::UpClick, this, &RangeControls::onFromUp);
    connect(c.toSpinner, &UpDown::DownClick, this, &RangeControls::onToDown);
    connect(c.toSpinner, &UpDown::UpClick, this, &RangeControls::onToUp);
}

double RangeControls::from() const
{
    return boxNumber(c.from->text());
}

double RangeControls::to() const
{
    return boxNumber(c.to->text());
}

void RangeControls::showCount()
{
    // From 11 and To 20 give "10 vouchers".
    c.count->setText(numberText(to() - from() + 1) + kVouchers);
}

void RangeControls::setRangeEnabled(bool enabled)
{
    c.from->setEnabled(enabled);
    c.fromSpinner->setEnabled(enabled);
    c.to->setEnabled(enabled);
    c.toSpinner->setEnabled(enabled);
}

void RangeControls::tickRangeUnlessAll()
{
    if (!c.all->isChecked())
        c.range->setChecked(true);
}

void RangeControls::untickBoth()
{
    c.range->setChecked(false);
    c.all->setChecked(false);
}

void RangeControls::onAllToggled(bool ticked)
{
    setRangeEnabled(false);
    // Ticking all shows the all quantity, and unticking it falls back to the To - From + 1 count.
    if (ticked) {
        c.range->setChecked(false);
        c.count->setText(m_bounds.allQuantity() + kVouchers);
    } else {
        showCount();
    }
}

void RangeControls::onRangeToggled(bool ticked)
{
    if (ticked) {
        c.all->setChecked(false);
        showCount();
    }
    // Comes after the unticking of all, whose handler disables the four controls, so enabling last
    // leaves them usable.
    setRangeEnabled(true);
}

void RangeControls::onFromChanged()
{
    // Ticking the range here raises onRangeToggled, which unticks all.
    if (m_bounds.changeTicksRange)
        c.range->setChecked(true);
    if (from() <= 1)
        c.from->setText(QStringLiteral("1"));
    else
        showCount();
}

void RangeControls::onToChanged()
{
    // Only the outermost call resets the clamp flags. Nested calls raised by the setText below
    // keep them, so each clamp fires at most once per outside change.
    if (m_toDepth == 0)
        m_lowerClampDone = m_upperClampDone = false;
    ++m_toDepth;

    if (m_bounds.changeTicksRange)
        c.range->setChecked(true);
    const double value = to();
    // With highest 1 and From 1, typing "0" sets To to "2". The nested change clamps that to "1",
    // and the next nested change finds both clamps done and stops.
    if (value <= 1) {
        if (!m_lowerClampDone) {
            m_lowerClampDone = true;
            c.to->setText(numberText(from() + 1));
        }
    } else if (value >= m_bounds.highest()) {
        if (!m_upperClampDone) {
            m_upperClampDone = true;
            c.to->setText(numberText(m_bounds.highest()));
        }
    }
    // Runs at every nesting level, so the outermost call's count reads the final To.
    showCount();

    --m_toDepth;
}

void RangeControls::onFromDown()
{
    const double value = from();
    if (value <= 1) {
        c.from->setText(QStringLiteral("1"));
    } else if (value > m_bounds.fromFloor()) {
        c.from->setText(numberText(value - 1));
        showCount();
        tickRangeUnlessAll();
    }
}

void RangeControls::onFromUp()
{
    const double value = from();
    if (m_bounds.highest() > value) {
        c.from->setText(numberText(value + 1));
        tickRangeUnlessAll();
        showCount();
    } else {
        // A From at or above highest is set to highest, which also pulls back a larger typed
        // value.
        c.from->setText(numberText(m_bounds.highest()));
    }
}

void RangeControls::onToDown()
{
    const double value = to();
    const auto floor = m_bounds.toFloor();
    if (value <= 1) {
        c.to->setText(numberText(from() + 1));
    } else if (value <= floor.first) {
        c.to->setText(numberText(floor.second));
    } else {
        c.to->setText(numberText(value - 1));
        showCount();
        tickRangeUnlessAll();
    }
}

void RangeControls::onToUp()
{
    const double value = to();
    const double ceiling = m_bounds.toCeiling();
    if (ceiling > value) {
        c.to->setText(numberText(value + 1));
        tickRangeUnlessAll();
        showCount();
    } else {
        c.to->setText(numberText(ceiling));
    }
}

void refillPaperTypes(QComboBox *box, RangeControls &range)
{
    // Unticking first lets the toggle handlers settle the range controls and label before the box
    // is refilled.
    range.untickBoth();
    // Blocks the box's signals until the function returns, so clear, addItems and the -1 index
    // raise no currentIndexChanged.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(paperTypes());
    box->setCurrentIndex(-1);
}

bool handOff(VoucherJob job, const std::function<ledger::Selection(db::Connection &)> &select,
             const QString &nothingSelected, QWidget *owner)
{
    const auto refuse = [&](const QString &message) {
        svc::MsgBox(message, svc::Icon::Critical, svc::Buttons::Ok, job.messageTitle);
        return false;
    };
    const db::ConnectionPtr connection = app::AppConnection();
    // The company read and select can both throw db::DbError. Either error is shown as a critical
    // message and ends the job.
    try {
        db::Recordset company;
        company.open(QStringLiteral("select cname,clocation from institution"), connection);
        job.companyName = company.text(QStringLiteral("cname"));
        job.companyLocation = company.text(QStringLiteral("clocation"));
        job.selection = select(*connection);
    } catch (const db::DbError &error) {
        return refuse(error.description());
    }
    if (job.selection.vouchers.isEmpty())
        return refuse(nothingSelected);
    // The caption counts the vouchers actually selected, not the range typed.
    job.caption = reportCaption(job.network, QString::number(job.selection.vouchers.count()));

    QString error;
    // A null report means preparation failed, and error then holds the text shown.
    auto report = PrepareJob(job, &error);
    if (!report)
        return refuse(error);
    ShowOutput(std::move(report), owner);
    return true;
}

} // namespace printing
