/*
 * The PIN loading dialog: Form_Load binds every control by object name and wires its signals, so
 * it must run before any other member. "&Load PINs" goes through LoadPinFile, which gathers the
 * entries, runs the entry checks and the two database refusals, asks for confirmation, then hands
 * one pass to runPass. runPass drives loading::runLoadPass over a PinFileReader, writes the counts
 * into the shared LoadVariables and starts Timer1 with the animation. Timer1_Timer then ends the
 * animation and, when m_reportLoad is set, reports the load. The range boxes and the two check
 * boxes keep each other consistent through their change and focus handlers.
 */
#include "PinLoadWindow.h"

#include "Animation.h"
#include "AppDb.h"
#include "LoadJob.h"
#include "Services.h"
#include "Session.h"
#include "UpDown.h"
#include "WindowHelpers.h"
#include "WindowInstance.h"
#include "frmmenu.h"
#include "gxbutton.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace {

const QColor kWorkspaceGrey(171, 171, 171);
const QColor kButtonShadowGrey(160, 160, 160);

// Digits as win::isDigitChar takes them, ASCII letters, underscore, dot and space are the only
// characters the index box accepts.
bool isIndexChar(QChar c)
{
    return win::isDigitChar(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char(' ');
}

// Writing the text a box already holds changes nothing and runs nothing.
void setText(QLineEdit *box, const QString &text)
{
    // This stops the change handlers from feeding themselves. A From box reading 0 is set to "1",
    // textChanged runs TextF_Change again, and "1" already stands, so nothing more happens.
    if (box->text() != text)
        box->setText(text);
}

void setTextColour(QLineEdit *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

template <typename T>
T *control(QWidget *window, const char *name)
{
    // Q_ASSERT checks only in debug builds; elsewhere a missing name yields a null pointer.
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

} // namespace

// Results of each pass are written through m_vars into the caller's LoadVariables.
PinLoadWindow::PinLoadWindow(loading::Variant variant, LoadVariables &variables)
    : m_variant(variant), m_vars(variables)
{
}

PinLoadWindow::~PinLoadWindow() = default;

void PinLoadWindow::Form_Load()
{
    m_done = control<gxbutton>(this, "gxbutton");
    m_load = control<gxbutton>(this, "gxbutton1");
    m_browse = control<gxbutton>(this, "gxbutton2");
    m_refresh = control<gxbutton>(this, "gxbutton3");
    m_text1 = control<QLineEdit>(this, "Text1");
    m_text2 = control<QLineEdit>(this, "Text2");
    m_textF = control<QLineEdit>(this, "TextF");
    m_textT = control<QLineEdit>(this, "TextT");
    m_upDownF = control<UpDown>(this, "UpDownF");
    m_upDownT = control<UpDown>(this, "UpDownT");
    m_check1 = control<QCheckBox>(this, "Check1");
    m_check2 = control<QCheckBox>(this, "Check2");
    m_net = control<QLabel>(this, "net");
    m_fl = control<app::Animation>(this, "fl");
    // m_options keeps this order; LoadPinFile reads it to see whether any network is chosen.
    for (const char *name : {"OptAir", "OptEti", "OptGlo", "OptMtn", "OptStar", "OptVisa"})
        m_options << control<QRadioButton>(this, name);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // How long the animation plays before Timer1_Timer ends it; that handler stops the timer, so
    // each start fires once.
    m_timer1->setInterval(2500);

    // The window keeps the size it was designed at.
    setFixedSize(size());
    setTextColour(m_text1, kWorkspaceGrey);

    connect(m_done, &gxbutton::Click, this, [this] { done(QDialog::Rejected); });
    connect(m_load, &gxbutton::Click, this, &PinLoadWindow::LoadPinFile);
    connect(m_browse, &gxbutton::Click, this, &PinLoadWindow::browse);
    connect(m_refresh, &gxbutton::Click, this, &PinLoadWindow::refresh);
    for (QRadioButton *option : std::as_const(m_options)) {
        // The label shows the chosen option's caption; LoadPinFile turns it into the network code
        // and Timer1_Timer turns it back.
        connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            if (on)
                m_net->setText(option->text());
        });
    }
    connect(m_check1, &QCheckBox::toggled, this, &PinLoadWindow::Check1_Click);
    connect(m_check2, &QCheckBox::toggled, this, &PinLoadWindow::Check2_Click);
    connect(m_text1, &QLineEdit::textChanged, this, &PinLoadWindow::Text1_Change);
    win::onGotFocus(m_text1, [this] { Text1_GotFocus(); });
    win::restrictInput(m_text2, isIndexChar);
    win::restrictInput(m_textF, win::isDigitChar);
    win::restrictInput(m_textT, win::isDigitChar);
    win::onGotFocus(m_textF, [this] { rangeBoxGotFocus(); });
    win::onGotFocus(m_textT, [this] { rangeBoxGotFocus(); });
    connect(m_textF, &QLineEdit::textChanged, this, &PinLoadWindow::TextF_Change);
    connect(m_textT, &QLineEdit::textChanged, this, &PinLoadWindow::TextT_Change);
    connect(m_upDownF, &UpDown::UpClick, this, [this] { spin(m_textF, true); });
    connect(m_upDownF, &UpDown::DownClick, this, [this] { spin(m_textF, false); });
    connect(m_upDownT, &UpDown::UpClick, this, [this] { spin(m_textT, true); });
    connect(m_upDownT, &UpDown::DownClick, this, [this] { spin(m_textT, false); });
    connect(m_timer1, &QTimer::timeout, this, &PinLoadWindow::Timer1_Timer);

    // Centred on an area of the hidden menu window's client size whose top
    // left corner is the screen's.
    move(frmmenu::instance().centredPosition(frameGeometry().size()));

    // The connection opens again only when a load is tried, through app::OpenConnection in
    // LoadPinFile and runPass.
    app::AppConnection()->close();
    m_timer1->stop();
}

LoadWindowEvents &PinLoadWindow::events()
{
    // A function-local static: every PinLoadWindow, of either variant, shares this one object.
    static LoadWindowEvents events;
    return events;
}

void PinLoadWindow::done(int result)
{
    // A modal window returns to the caller that waits on it; a modeless one
    // (shown again by "&Refresh") has nobody waiting, so it says it closed.
    const bool modeless = isVisible() && !isModal();
    QDialog::done(result);
    win::unload(this);
    if (modeless)
        emit events().modelessClosed();
}

void PinLoadWindow::keyPressEvent(QKeyEvent *event)
{
    // The window has no cancel button: Escape closes nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PinLoadWindow::refresh()
{
    // The window is closed first and only then shown again.
    done(QDialog::Rejected);
    showAgain();
}

void PinLoadWindow::Check1_Click()
{
    // Unticking LOAD RANGE here runs Check2_Click, which enables the range boxes; the loop after
    // it disables them again, so they end up disabled. They stay disabled when LOAD ALL is
    // unticked too.
    if (m_check1->isChecked())
        m_check2->setChecked(false);
    for (QWidget *w : {static_cast<QWidget *>(m_textF), static_cast<QWidget *>(m_upDownF),
                       static_cast<QWidget *>(m_textT), static_cast<QWidget *>(m_upDownT)})
        w->setEnabled(false);
}

void PinLoadWindow::Check2_Click()
{
    // The mirror of Check1_Click: its disabling runs first, and this loop enables the range boxes,
    // even when LOAD RANGE is unticked.
    if (m_check2->isChecked())
        m_check1->setChecked(false);
    for (QWidget *w : {static_cast<QWidget *>(m_textF), static_cast<QWidget *>(m_upDownF),
                       static_cast<QWidget *>(m_textT), static_cast<QWidget *>(m_upDownT)})
        w->setEnabled(true);
}

void PinLoadWindow::Text1_Change()
{
    // Grey only while the box holds the placeholder text.
    setTextColour(m_text1, m_text1->text() == loading::kPathPlaceholder ? kButtonShadowGrey : QColor(Qt::black));
}

void PinLoadWindow::Text1_GotFocus()
{
    // The placeholder gives way to an empty black box the moment the user enters it.
    if (m_text1->text() == loading::kPathPlaceholder)
        m_text1->clear();
    setTextColour(m_text1, Qt::black);
}

void PinLoadWindow::TextF_Change()
{
    // From never stays below 1.
    if (loading::leadingNumber(m_textF->text()) <= 1)
        setText(m_textF, QStringLiteral("1"));
}

void PinLoadWindow::TextT_Change()
{
    // To falls back to From + 1: with From 5, a To that reads as 0 becomes 6.
    if (loading::leadingNumber(m_textT->text()) <= 1)
        setText(m_textT, QString::number(loading::leadingNumber(m_textF->text()) + 1));
}

void PinLoadWindow::rangeBoxGotFocus()
{
    if (!m_check1->isChecked())
        m_check2->setChecked(true);
}

void PinLoadWindow::tickRangeUnlessAll()
{
    if (!m_check1->isChecked())
        m_check2->setChecked(true);
}

void PinLoadWindow::spin(QLineEdit *box, bool up)
{
    const bool from = box == m_textF;
    // From moves by 1 and To by 10: To at 25 goes up to 35 or down to 15.
    const qint64 step = from ? 1 : 10;
    const qint64 value = loading::leadingNumber(box->text());
    if (up) {
        setText(box, QString::number(value + step));
    } else if (value <= 1) {
        setText(box, from ? QStringLiteral("1") : QString::number(loading::leadingNumber(m_textF->text()) + 1));
        return;
    } else {
        setText(box, QString::number(value - step));
    }
    // Spinning a range box counts as choosing LOAD RANGE, unless LOAD ALL is ticked.
    tickRangeUnlessAll();
}

void PinLoadWindow::browse()
{
    const QString picked = svc::fileDialogs().openFile(this, QString(), QStringLiteral("Text file (*.txt)"));
    // A cancelled dialog still hands over the name it holds.
    if (!picked.isEmpty())
        m_lastPicked = picked;
    // With nothing picked, the last picked name is written back over whatever the box holds; it
    // stays empty until a file has been picked once.
    m_text1->setText(m_lastPicked);
}

void PinLoadWindow::LoadPinFile()
{
    loading::LoadEntries entries;
    // Timer1_Timer hides the animation, so after any load or back-up has finished this reads
    // false.
    entries.ready = !m_fl->isHidden();
    entries.path = m_text1->text();
    for (const QRadioButton *option : std::as_const(m_options))
        entries.networkChosen = entries.networkChosen || option->isChecked();
    entries.batch = m_text2->text();
    entries.loadAll = m_check1->isChecked();
    entries.loadRange = m_check2->isChecked();
    entries.from = loading::leadingNumber(m_textF->text());
    entries.to = loading::leadingNumber(m_textT->text());

    // The refusal's message is shown, then its follow-up: a focus move, a selection, or ticking
    // LOAD ALL.
    if (const auto refusal = loading::checkEntries(entries, windowTitle())) {
        svc::MsgBox(refusal->message, svc::Icon::Exclamation, svc::Buttons::Ok, refusal->title);
        switch (refusal->after) {
        case loading::AfterRefusal::Nothing: break;
        case loading::AfterRefusal::FocusRefresh: m_refresh->setFocus(); break;
        case loading::AfterRefusal::FocusBrowse: m_browse->setFocus(); break;
        case loading::AfterRefusal::FocusIndex: m_text2->setFocus(); break;
        case loading::AfterRefusal::SelectTo:
            m_textT->selectAll();
            m_textT->setFocus();
            break;
        case loading::AfterRefusal::TickLoadAll: m_check1->setChecked(true); break;
        }
        return;
    }

    // From here on the label holds the network code, which both database checks and the pass use.
    m_net->setText(loading::networkCode(m_net->text()));
    const QString network = m_net->text();
    // The database check uses the trimmed batch, while its message shows the text as typed.
    const QString batch = loading::trimSpaces(m_text2->text());
    // Cleared before the checks, so a refused load leaves no count behind.
    m_vars.PinCount = 0;
    try {
        app::OpenConnection();
        db::Connection &connection = *app::AppConnection();
        if (loading::batchInUse(connection, batch)) {
            svc::MsgBox(loading::batchInUseMessage(m_text2->text()), svc::Icon::Exclamation, svc::Buttons::Ok,
                        windowTitle());
            m_text2->selectAll();
            m_text2->setFocus();
            return;
        }
        if (loading::hasUnprintedStock(connection, network)) {
            svc::MsgBox(loading::unprintedStockMessage(network), svc::Icon::Exclamation, svc::Buttons::Ok,
                        windowTitle());
            return;
        }
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, svc::kProductTitle);
        return;
    }
    if (svc::MsgBox(QStringLiteral("Are you sure you want to Load PINs from selected file?"), svc::Icon::Question,
                    svc::Buttons::YesNo, windowTitle())
        != svc::Answer::Yes)
        return;

    // The two boxes are kept exclusive, so one click runs one pass.
    if (m_check1->isChecked())
        runPass(loading::Pass::All, network, batch);
    else if (m_check2->isChecked())
        runPass(loading::Pass::Range, network, batch);
}

void PinLoadWindow::runPass(loading::Pass pass, const QString &network, const QString &batch)
{
    loading::PinFileReader reader;
    QString openError;
    // The file is opened only after confirmation; a failure shows the system's description.
    if (!reader.open(m_text1->text(), &openError)) {
        svc::MsgBox(openError, svc::Icon::Critical, svc::Buttons::Ok, svc::kProductTitle);
        return;
    }
    app::OpenConnection();

    loading::PassRequest request;
    request.variant = m_variant;
    request.pass = pass;
    request.network = network;
    request.batch = batch;
    request.from = loading::leadingNumber(m_textF->text());
    request.to = loading::leadingNumber(m_textT->text());
    request.loader = app::CurrentUserName();
    request.started = svc::clock().now();
    const loading::PassResult result = loading::runLoadPass(*app::AppConnection(), reader, request);
    // The reader is closed as soon as the pass returns, whatever its outcome.
    reader.close();

    // PinCount takes the accepted count for every outcome, failures included, while PinDenom
    // changes only when a record was accepted.
    m_vars.PinCount = result.accepted;
    if (result.accepted > 0)
        m_vars.PinDenom = result.lastDenom;

    switch (result.status) {
    case loading::PassResult::Status::Failed:
        svc::MsgBox(result.error, svc::Icon::Critical, svc::Buttons::Ok, svc::kProductTitle);
        return;
    case loading::PassResult::Status::NothingStored: {
        const QString caption = loading::networkCaption(network);
        // Three cases. No accepted record but 12 duplicates says all 12 are already loaded. No
        // accepted record and no duplicate says none was found. Accepted records with nothing
        // stored mean the range missed them, as 40 records against a range of 50 to 60.
        const QString text =
            result.accepted == 0 && result.duplicates > 0
                ? QStringLiteral("All %1 %2 PINs of the selected file are already loaded. No voucher was loaded.")
                      .arg(result.duplicates)
                      .arg(caption)
            : result.accepted == 0
                ? QStringLiteral("No %1 PIN was found in the selected file. No voucher was loaded.").arg(caption)
                : QStringLiteral("The selected file holds %1 %2 PINs; none of them lies in the range %3 to %4. "
                                 "No voucher was loaded.")
                      .arg(result.accepted)
                      .arg(caption)
                      .arg(request.from)
                      .arg(request.to);
        svc::MsgBox(text, svc::Icon::Exclamation, svc::Buttons::Ok, loading::kCardmillTitle);
        return;
    }
    case loading::PassResult::Status::Stored: break;
    }

    // These counts feed Timer1_Timer's report.
    m_vars.UnitsLoaded = result.stored;
    m_vars.AlreadyLoaded = result.duplicates;
    if (m_variant == loading::Variant::AllDigits) {
        // The remainders of the stored count: 10 stored gives slots 1 and 2.
        m_vars.SupplSlot = int(result.stored % 3);
        m_vars.Suppl2Slot = int(result.stored % 4);
    }
    // Timer1_Timer gives the success report once the animation has run its 2500 ms.
    m_reportLoad = true;
    m_timer1->start();
    if (m_fl->open(app::appPath(QStringLiteral("fc.avi"))))
        fitAnimation();
    m_fl->play();
}

void PinLoadWindow::fitAnimation()
{
    // The clip plays beside "&Load PINs", inside the box around the button,
    // scaled down to fit that space without distortion.
    auto *box = findChild<QWidget *>(QStringLiteral("Shape3"));
    auto *button = findChild<QWidget *>(QStringLiteral("gxbutton1"));
    if (!box || !button)
        return;
    // The space runs from 12 pixels right of the button to 4 pixels inside the box's right edge,
    // and 3 pixels inside its top and bottom.
    const QRect area(QPoint(button->geometry().right() + 12, box->geometry().top() + 3),
                     QPoint(box->geometry().right() - 4, box->geometry().bottom() - 3));
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QSize size = m_fl->frameSize();
    // Only a clip larger than the space is shrunk: a 160 x 120 frame in a 100 x 40 space becomes
    // 53 x 40. A smaller clip keeps its size, and either way it is centred vertically.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    m_fl->setScaledContents(true);
    m_fl->setGeometry(QRect(QPoint(area.left(), area.center().y() - size.height() / 2), size));
    m_fl->raise();
}

void PinLoadWindow::Timer1_Timer()
{
    // Stopping here makes each start of the timer fire once.
    m_timer1->stop();
    m_fl->stop();
    m_fl->hide();
    // After a back-up only the animation ends: no load took place.
    if (!m_reportLoad)
        return;
    // The label's network code is turned back into its caption for the report.
    m_net->setText(loading::networkCaption(m_net->text()));
    svc::MsgBox(m_net->text() + QStringLiteral(" PINs loaded successfully.\n\nUnits Loaded: ")
                    + QString::number(m_vars.UnitsLoaded) + QStringLiteral("\nDenomination: N")
                    + QString::number(loading::leadingNumber(m_vars.PinDenom))
                    + (m_vars.AlreadyLoaded > 0 ? QStringLiteral("\n\nPINs already loaded, not loaded again: ")
                                                      + QString::number(m_vars.AlreadyLoaded)
                                                : QString()),
                svc::Icon::Information, svc::Buttons::Ok, loading::kCardmillTitle);
}

// The whole file is read at once as Latin-1 text; an empty string comes back when it cannot be
// opened.
QString PinLoadWindow::LoadFile(const QString &path)
{
    QFile file(path);
    // Opened for reading and writing so that a missing file is created empty.
    if (!file.open(QIODevice::ReadWrite))
        return QString();
    return QString::fromLatin1(file.readAll());
}
