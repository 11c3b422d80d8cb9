/*
 * Drives the PIN extraction window. The constructor wires the network, mode, list and button
 * controls, and Form_Load sets the defaults. The handlers gather the window's entries into
 * requests for the conversion and extraction functions and show the notices those functions
 * return. The chosen network, the extract mode and the picked bulk file live in one PinsVariables
 * reached through variables(); the option toggles and pickBulkFile write it, and the buttons read
 * it. The work file is deleted when the window closes, when it is destroyed, and before the close
 * button ends the program.
 */
#include "FrmPins.h"
#include "ui_FrmPins.h"

#include "AppDb.h"
#include "BulkConversion.h"
#include "ExtractionPass.h"
#include "FileOps.h"
#include "PinsPictures.h"
#include "Services.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>

using namespace extract;

namespace {

// Grey given to the text of the path box and the start box.
const QColor kWorkspaceGrey(171, 171, 171);
// Grey that applyTextColourRule gives a box holding its placeholder text.
const QColor kButtonShadowGrey(160, 160, 160);

// Only the Text role changes; the box's other palette colours stay as they were.
void setTextColour(QLineEdit *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

// The hourglass over the application while a conversion runs.
class BusyCursor {
public:
    // Each restoreOverrideCursor undoes the most recent setOverrideCursor, so each BusyCursor
    // removes only the cursor it set.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

// A function-local static: a single PinsVariables for the whole program, made on the first call
// and shared by every FrmPins.
PinsVariables &FrmPins::variables()
{
    static PinsVariables variables;
    return variables;
}

FrmPins::FrmPins() : ui(std::make_unique<Ui::FrmPins>())
{
    ui->setupUi(this);
    // The window has no caption text of its own. The platform shows the
    // application's name in place of an empty title, so the title is a
    // single blank.
    setWindowTitle(QStringLiteral(" "));
    // The window keeps the size the form gives it.
    setFixedSize(size());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    ui->Image4->setPixmap(bannerPicture(ui->Image4->width(), ui->Image4->height()));
    ui->Image7->setPixmap(iconPicture());
    setWindowIcon(QIcon(iconPicture()));
    setTextColour(ui->Text1, kWorkspaceGrey);
    setTextColour(ui->Text3, kWorkspaceGrey);
    // These six are the options that extractRecords checks for a chosen network; their captions
    // become SelectedNetwork.
    m_networkOptions = {ui->OptAir, ui->OptEti, ui->OptGlo, ui->OptMtn, ui->OptStar, ui->OptVisa};

    for (QRadioButton *option : std::as_const(m_networkOptions)) {
        // Only the option that is turned on writes its caption, so the option being switched off
        // never overwrites it.
        connect(option, &QRadioButton::toggled, this, [option](bool on) {
            if (on)
                variables().SelectedNetwork = option->text();
        });
    }
    // "Fresh" stands for Direct mode, because extractRecords treats every mode other than "EC" as
    // Direct.
    connect(ui->Option1, &QRadioButton::toggled, this, [](bool on) {
        if (on)
            variables().ExtractMode = QStringLiteral("Fresh");
    });
    connect(ui->Option2, &QRadioButton::toggled, this, [](bool on) {
        if (on)
            variables().ExtractMode = QStringLiteral("EC");
    });
    // The lists are refilled each time they take focus, which also clears the choice; the start
    // box is emptied when it takes focus.
    win::onGotFocus(ui->Combo1, [this] { FillDenominations(); });
    win::onGotFocus(ui->Combo2, [this] { FillQuantities(); });
    win::onGotFocus(ui->Text3, [this] { ui->Text3->clear(); });
    // textChanged also fires for setText, so the "0" that Form_Load puts in Text3 already goes
    // through the rule.
    connect(ui->Text1, &QLineEdit::textChanged, this, [this] { applyTextColourRule(ui->Text1); });
    connect(ui->Text3, &QLineEdit::textChanged, this, [this] { applyTextColourRule(ui->Text3); });
    connect(ui->gxbutton2, &gxbutton::Click, this, [this] { pickBulkFile(QStringLiteral("Text file (*.csv)")); });
    connect(ui->gxbutton10, &gxbutton::Click, this, [this] { pickBulkFile(QStringLiteral("Text file (*.txt)")); });
    connect(ui->gxbutton4, &gxbutton::Click, this, &FrmPins::ConvertBulkCsv);
    connect(ui->gxbutton9, &gxbutton::Click, this, &FrmPins::ConvertBulkTxt);
    connect(ui->gxbutton1, &gxbutton::Click, this, &FrmPins::ExtractMtnRecords);
    connect(ui->gxbutton5, &gxbutton::Click, this, &FrmPins::ExtractAirtelRecords);
    connect(ui->gxbutton6, &gxbutton::Click, this, &FrmPins::ExtractGloRecords);
    connect(ui->gxbutton7, &gxbutton::Click, this, &FrmPins::Extract9MobileRecords);
    connect(ui->gxbutton3, &gxbutton::Click, this, &FrmPins::CloseExtractor);
    // Runs after the toggles are connected; its values are written into variables directly.
    Form_Load();
}

FrmPins::~FrmPins()
{
    // The work file goes with the window even when it is destroyed without being closed.
    DeleteWorkFile();
}

void FrmPins::Form_Load()
{
    ui->Text3->setText(QStringLiteral("0"));
    variables().SelectedNetwork = ui->OptMtn->text();
    // "EC" is work-file mode; the mode changes only when Option1 or Option2 is toggled.
    variables().ExtractMode = QStringLiteral("EC");
}

void FrmPins::FillDenominations()
{
    ui->Combo1->clear();
    ui->Combo1->addItems({QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("400"), QStringLiteral("500"),
                          QStringLiteral("750"), QStringLiteral("1000"), QStringLiteral("1500")});
    // Index -1 leaves the list's text empty, which checkPassEntries refuses until a value is
    // chosen.
    ui->Combo1->setCurrentIndex(-1);
}

void FrmPins::FillQuantities()
{
    ui->Combo2->clear();
    for (const char *quantity :
         {"10", "20", "30", "40", "50", "100", "150", "200", "250", "300", "400", "500", "600", "700", "1000"})
        ui->Combo2->addItem(QString::fromLatin1(quantity));
    ui->Combo2->setCurrentIndex(-1);
}

void FrmPins::pickBulkFile(const QString &filter)
{
    const QString picked = svc::fileDialogs().openFile(this, QString(), filter);
    // A cancelled dialog hands over the file it held before.
    if (!picked.isEmpty())
        m_lastPicked = picked;
    // Before any file has been picked m_lastPicked is empty, so cancelling the first dialog
    // empties the path box.
    ui->Text1->setText(m_lastPicked);
    // Both variables take the path. BulkFilePath is cleared after a conversion or a Direct
    // extraction; BulkFilePathCopy keeps the path and becomes the request's movedFile.
    variables().BulkFilePath = ui->Text1->text();
    variables().BulkFilePathCopy = ui->Text1->text();
}

void FrmPins::applyTextColourRule(QLineEdit *box)
{
    // The placeholder "Enter destination path name..." is shown grey; any other text is black.
    setTextColour(box, box->text() == QStringLiteral("Enter destination path name...") ? kButtonShadowGrey
                                                                                        : QColor(Qt::black));
}

ConversionRequest FrmPins::conversionRequest(Separator separator) const
{
    ConversionRequest request;
    request.separator = separator;
    request.bulkFile = variables().BulkFilePath;
    request.movedFile = variables().BulkFilePathCopy;
    request.businessName = ui->Text2->text();
    request.workFile = app::appPath(kWorkFile);
    // The archive folder is the process's current folder, not the application folder.
    request.archiveFolder = QDir::currentPath();
    request.when = svc::clock().now();
    return request;
}

void FrmPins::showNotice(const Notice &notice)
{
    svc::MsgBox(notice.text, notice.icon, svc::Buttons::Ok, notice.title);
    // Once the box is closed, the focus goes to the control the notice names, or the path box is
    // cleared.
    switch (notice.after) {
    case AfterNotice::Nothing: break;
    case AfterNotice::ClearPath: ui->Text1->clear(); break;
    case AfterNotice::FocusCsvPicker: ui->gxbutton2->setFocus(); break;
    case AfterNotice::FocusDenomination: ui->Combo1->setFocus(); break;
    case AfterNotice::FocusQuantity: ui->Combo2->setFocus(); break;
    case AfterNotice::FocusBusinessName: ui->Text2->setFocus(); break;
    case AfterNotice::FocusStart: ui->Text3->setFocus(); break;
    case AfterNotice::FocusMtnOption: ui->OptMtn->setFocus(); break;
    }
}

bool FrmPins::convert(Separator separator)
{
    ConversionResult result;
    {
        const ConversionRequest request = conversionRequest(separator);
        if (request.bulkFile.isEmpty() || request.businessName.isEmpty()) {
            result = convertBulkFile(request); // refused at once, without the hourglass
        } else {
            BusyCursor busy;
            result = convertBulkFile(request);
        }
    }
    // The BusyCursor's scope has ended by now, so the message box is shown with the normal cursor.
    if (!result) {
        showNotice(*result.refusal);
        return false;
    }
    // After success the path is cleared, so converting again needs a new pick; BulkFilePathCopy
    // keeps the old path.
    variables().BulkFilePath.clear();
    ui->Text1->clear();
    return true;
}

void FrmPins::ConvertBulkCsv()
{
    convert(Separator::Comma);
}

void FrmPins::ConvertBulkTxt()
{
    convert(Separator::Tab);
}

void FrmPins::extractRecords(Format format)
{
    PassEntries entries;
    entries.fresh = variables().ExtractMode != QStringLiteral("EC");
    entries.pathText = ui->Text1->text();
    entries.networkChosen = false;
    // True when any of the six options is checked.
    for (const QRadioButton *option : std::as_const(m_networkOptions))
        entries.networkChosen = entries.networkChosen || option->isChecked();
    entries.selectedNetwork = variables().SelectedNetwork;
    entries.denomination = ui->Combo1->currentText();
    entries.quantity = ui->Combo2->currentText();
    entries.businessName = ui->Text2->text();
    entries.startText = ui->Text3->text();
    if (auto refusal = checkPassEntries(format, entries)) {
        showNotice(*refusal);
        return;
    }

    PassRequest request;
    request.format = format;
    request.denomination = entries.denomination;
    request.quantity = entries.quantity;
    request.businessName = entries.businessName;
    request.startText = entries.startText;
    request.driveRoot = driveRoot();
    request.today = svc::clock().now().date();
    const QString recordFile = app::appPath(kRecordFile);

    PassResult result;
    if (entries.fresh) {
        const ConversionRequest conversion = conversionRequest(Separator::Comma);
        // An empty path goes through extractFresh without the hourglass and is refused there at
        // once.
        if (conversion.bulkFile.isEmpty()) {
            result = extractFresh(conversion, request, recordFile); // refused at once
        } else {
            BusyCursor busy;
            result = extractFresh(conversion, request, recordFile);
        }
        // Cleared only after a delivered Direct pass; a refused one keeps the path for another
        // try.
        if (result)
            variables().BulkFilePath.clear();
    } else {
        result = extractFromWorkFile(request, app::appPath(kWorkFile), recordFile);
    }
    if (!result) {
        showNotice(*result.refusal);
        return;
    }
    // The success message comes first; a work file that could not be deleted is reported after it.
    svc::MsgBox(successMessage(result), svc::Icon::Information, svc::Buttons::Ok, svc::kProductTitle);
    // The path box and the business name are emptied, but the start value stays, to be set from
    // the line the message names.
    ui->Text1->clear();
    ui->Text2->clear();
    if (result.cleanupError)
        showNotice(*result.cleanupError);
}

void FrmPins::ExtractMtnRecords()
{
    extractRecords(Format::Mtn);
}

void FrmPins::ExtractAirtelRecords()
{
    extractRecords(Format::Airtel);
}

void FrmPins::ExtractGloRecords()
{
    extractRecords(Format::Glo);
}

void FrmPins::Extract9MobileRecords()
{
    extractRecords(Format::NineMobile);
}

void FrmPins::CloseExtractor()
{
    const QString workFile = app::appPath(kWorkFile);
    // A work file that cannot be deleted stops the close: its error is shown and endNow is not
    // reached.
    if (QFileInfo::exists(workFile)) {
        const fsops::Result removed = fsops::deleteFile(workFile);
        if (!removed) {
            svc::MsgBox(removed.error, svc::Icon::None, svc::Buttons::Ok, svc::kProductTitle);
            return;
        }
    }
    svc::process().endNow(0);
}

void FrmPins::DeleteWorkFile()
{
    // A work file that cannot be deleted (read-only, say) stays; the window
    // closes all the same.
    const QString workFile = app::appPath(kWorkFile);
    if (QFileInfo::exists(workFile))
        fsops::deleteFile(workFile);
}

void FrmPins::done(int result)
{
    // The work file is deleted before QDialog::done runs, whatever result the dialog ends with.
    DeleteWorkFile();
    QDialog::done(result);
    win::unload(this);
}

void FrmPins::closeEvent(QCloseEvent *event)
{
    // Deletes the work file, the same way done and the destructor do, before the event is handled
    // as usual.
    DeleteWorkFile();
    QDialog::closeEvent(event);
}

void FrmPins::keyPressEvent(QKeyEvent *event)
{
    // The window has no cancel button: Escape closes nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
