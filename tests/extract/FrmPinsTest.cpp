// The extraction window driven as the operator drives it: its state when it
// opens, the lists, the start box and the pickers, closing, the checks of
// the buttons, whole conversions and extractions of all four networks, and
// bad input that leaves every file as it was; and the start of the program
// that opens it.
#include "BulkFiles.h"
#include "Cardsieve.h"
#include "ExtractFolders.h"
#include "FrmPins.h"
#include "Fonts.h"
#include "gxbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>

#include <ostream>

using namespace extract;
using testing_support::readBytes;
using testing_support::writeBytes;

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

class PinsWindow : public ::testing::Test {
public:
    PinsWindow()
    {
        app::loadFonts(); // as the program does before it shows the window
        // The window's variables outlive the window itself: a bulk file chosen before a close is
        // still there after the window opens again. Resetting them here keeps one test's choices
        // from leaking into the next.
        FrmPins::variables() = {};
        // Sets the same current folder that startExtractor sets when the program starts, so that
        // file work relative to the current folder lands in the test's application folder.
        QDir::setCurrent(folders.app);
        open();
    }
    ~PinsWindow() override
    {
        // Teardown unloads the window first, then stops the extractor, and only then restores the
        // folder that was current before the fixture ran.
        testing_support::unloadNow<FrmPins>();
        stopExtractor();
        QDir::setCurrent(m_savedCurrent);
    }

    void open()
    {
        // instance() gives the one window, creating it again after an unload or close. Waiting for
        // it to become active matters because the lists refill and the start box empties only when
        // they take the focus.
        window = &FrmPins::instance();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }

    template <typename T = QWidget>
    T *find(const char *name) const
    {
        // A missing child records a failure that names it but still returns null, so the calling
        // line decides how far the test gets.
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit *edit(const char *name) const { return find<QLineEdit>(name); }
    QComboBox *combo(const char *name) const { return find<QComboBox>(name); }
    QRadioButton *option(const char *name) const { return find<QRadioButton>(name); }
    // The window marks hint text through the Text role of the palette: grey for hint text and
    // black for real text, as the colour tests below check.
    QColor textColour(const char *name) const { return edit(name)->palette().color(QPalette::Text); }

    void click(const char *name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    void choose(const char *name)
    {
        QWidget *radio = find(name);
        // Clicks near the left edge at half height, where the round indicator sits, rather than at
        // the widget's centre.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(7, radio->height() / 2));
    }
    // The file dialog answers with path (empty: cancelled).
    void pick(const char *picker, const QString &path)
    {
        // Nothing is queued for an empty path, so the fake dialog has no answer and reports a
        // cancel.
        if (!path.isEmpty())
            services.dialogs.files.enqueue(path);
        click(picker);
    }
    void choose(const char *list, const QString &value)
    {
        QComboBox *box = combo(list);
        // Focus comes first because a list fills itself on taking the focus. Without it the list
        // could still be empty, findText would return -1 and nothing would be selected.
        box->setFocus();
        box->setCurrentIndex(box->findText(value));
    }
    void type(const char *box, const QString &text)
    {
        QLineEdit *line = edit(box);
        // The focus is taken before typing because the start box clears itself on focus. selectAll
        // makes the typed text replace whatever is left, for example the "0" in Text3 or a
        // business name from an earlier pass.
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
    }
    // Fills the window for an extraction.
    void fill(const QString &denomination, const QString &quantity, const QString &business, const QString &start)
    {
        // The start value is typed last: focusing Text3 empties it, and typing there last keeps
        // the value set here.
        choose("Combo1", denomination);
        choose("Combo2", quantity);
        type("Text2", business);
        type("Text3", start);
    }
    // Archive names are built from the fake clock's current time. Moving the clock on keeps
    // successive archives from taking the same name.
    void later(int seconds) { services.clock.current = services.clock.current.addSecs(seconds); }
    // Valid only after at least one message has been shown.
    QString lastMessage() const { return services.messages.last().text; }

    // Fakes for the file dialog, clock, message boxes and process end, which the tests fill and
    // read in place of the real ones.
    testing_support::FakeServices services;
    ExtractFolders folders;
    FrmPins *window = nullptr;

private:
    // Member initialisers run before the constructor body, so this holds the folder that was
    // current before the constructor calls QDir::setCurrent.
    QString m_savedCurrent = QDir::currentPath();
};

// The window as first loaded: its size, empty lists, the default network and mode, the captions of
// the buttons, and the grouping of the network options.
TEST_F(PinsWindow, OpensAsDesigned)
{
    EXPECT_EQ(window->size(), QSize(529, 368)); // 7935 x 5520 twips
    // The title is blank but not empty; TheProgramAddsNothingToTheTitles explains why.
    EXPECT_TRUE(window->windowTitle().trimmed().isEmpty());
    EXPECT_EQ(edit("Text3")->text(), S("0"));
    EXPECT_EQ(textColour("Text3"), QColor(Qt::black));
    EXPECT_EQ(edit("Text1")->text(), S("Select destination path name..."));
    EXPECT_EQ(textColour("Text1"), QColor(171, 171, 171));
    EXPECT_TRUE(edit("Text2")->text().isEmpty());
    EXPECT_TRUE(option("OptMtn")->isChecked());
    EXPECT_TRUE(option("Option2")->isChecked());
    EXPECT_FALSE(option("Option1")->isChecked());
    // The lists stay empty until they first take the focus.
    for (const char *list : {"Combo1", "Combo2"}) {
        EXPECT_EQ(combo(list)->count(), 0) << list;
        EXPECT_EQ(combo(list)->currentIndex(), -1) << list;
        EXPECT_FALSE(combo(list)->isEditable()) << list;
    }
    EXPECT_EQ(FrmPins::variables().SelectedNetwork, S("MTN"));
    EXPECT_EQ(FrmPins::variables().ExtractMode, S("EC"));
    const struct {
        const char *name;
        const char *caption;
    } buttons[] = {
        {"gxbutton2", "CSV"},          {"gxbutton10", "TXT"},           {"gxbutton1", "&Extract MTN"},
        {"gxbutton5", "&Extract AIRTEL"}, {"gxbutton6", "&Extract GLO"}, {"gxbutton7", "&Extract 9MOBILE"},
        {"gxbutton4", " Convert (.CSV)"}, {"gxbutton9", "Convert (.TXT)"}, {"gxbutton3", "&Close"},
    };
    for (const auto &b : buttons) {
        const gxbutton *button = find<gxbutton>(b.name);
        EXPECT_EQ(button->Caption(), S(b.caption)) << b.name;
    }
    // Radio buttons are exclusive within their parent, so sharing Frame2 keeps the six network
    // choices apart from the Option1/Option2 mode pair.
    for (const char *name : {"OptAir", "OptEti", "OptGlo", "OptMtn", "OptStar", "OptVisa"})
        EXPECT_EQ(option(name)->parentWidget(), find("Frame2")) << name;
}

TEST_F(PinsWindow, TheProgramAddsNothingToTheTitles)
{
    nameApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), S("Pelno Cardmill"));
    // No display name of its own, which the platform would add to every
    // title ("Cardmill" would show as "Cardmill - <display name>"): the
    // display name is the application name, whatever that is.
    QCoreApplication::setApplicationName(S("another name"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), S("another name"));
    // The expected application name is put back so later checks see it again.
    QCoreApplication::setApplicationName(S("Pelno Cardmill"));
    // The window shows no caption text; an empty title would make the
    // platform show the application name instead.
    EXPECT_TRUE(window->windowTitle().trimmed().isEmpty());
    // Together with the check above: the title holds only whitespace, which keeps the platform
    // from putting the application name there.
    EXPECT_FALSE(window->windowTitle().isEmpty());
}

// The darkness of a button's face, summed over its pixels.
qint64 ink(QWidget *button)
{
    const QImage face = button->grab().toImage();
    qint64 sum = 0;
    // Each pixel adds 255 minus its grey level: white adds 0 and black adds 255, so a 10 x 10
    // black face would give 25500.
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            sum += 255 - qGray(face.pixel(x, y));
    return sum;
}

TEST_F(PinsWindow, TheStyleTwoButtonsDrawTheirCaptionsBold)
{
    for (const char *name : {"gxbutton2", "gxbutton10", "gxbutton1", "gxbutton5", "gxbutton6", "gxbutton7",
                             "gxbutton3"}) {
        SCOPED_TRACE(name);
        gxbutton *button = find<gxbutton>(name);
        EXPECT_EQ(button->ButtonStyle(), 2);
        const QFont bold = button->font();
        EXPECT_EQ(bold.family(), S("Tahoma"));
        EXPECT_TRUE(bold.bold());
        // The caption's own ink: the face with it less the face without it.
        const qint64 withBold = ink(button);
        QFont regular = bold;
        regular.setBold(false);
        button->setFont(regular);
        const qint64 withRegular = ink(button);
        const QString caption = button->Caption();
        button->setCaption(QString());
        const qint64 blank = ink(button);
        // The caption and bold font are put back so the window stays as it opened.
        button->setCaption(caption);
        button->setFont(bold);
        // Bold letters have thicker strokes: clearly more ink than regular ones.
        EXPECT_GT(double(withBold - blank), 1.3 * double(withRegular - blank))
            << withBold - blank << " against " << withRegular - blank;
    }
}

TEST_F(PinsWindow, OptionsSetTheWindowVariables)
{
    // MTN comes last so the loop ends on the default network.
    const std::pair<const char *, const char *> networks[] = {{"OptAir", "AIRTEL"}, {"OptEti", "ETISALAT"},
                                                              {"OptGlo", "GLO"},    {"OptStar", "STARCOMMS"},
                                                              {"OptVisa", "VISAFONE"}, {"OptMtn", "MTN"}};
    for (const auto &[name, caption] : networks) {
        choose(name);
        EXPECT_EQ(FrmPins::variables().SelectedNetwork, S(caption));
    }
    choose("Option1");
    EXPECT_EQ(FrmPins::variables().ExtractMode, S("Fresh"));
    choose("Option2");
    EXPECT_EQ(FrmPins::variables().ExtractMode, S("EC"));
    // A new load chooses MTN and EnC again.
    choose("OptGlo");
    choose("Option1");
    window->close();
    QApplication::processEvents();
    open();
    EXPECT_EQ(FrmPins::variables().SelectedNetwork, S("MTN"));
    EXPECT_EQ(FrmPins::variables().ExtractMode, S("EC"));
}

TEST_F(PinsWindow, ListsAreFilledAgainWheneverTheyTakeTheFocus)
{
    choose("Combo1", S("500"));
    EXPECT_EQ(combo("Combo1")->currentText(), S("500"));
    QStringList items;
    for (int i = 0; i < combo("Combo1")->count(); ++i)
        items << combo("Combo1")->itemText(i);
    // Denominations in ascending order; Combo2 below holds the quantities.
    EXPECT_EQ(items, S("100 200 400 500 750 1000 1500").split(QLatin1Char(' ')));
    // Moving the focus away and back refills Combo1. The selection is lost, and the count stays at
    // 7, so the items are replaced rather than appended.
    edit("Text2")->setFocus();
    combo("Combo1")->setFocus();
    EXPECT_EQ(combo("Combo1")->currentIndex(), -1);
    EXPECT_EQ(combo("Combo1")->count(), 7);

    combo("Combo2")->setFocus();
    items.clear();
    for (int i = 0; i < combo("Combo2")->count(); ++i)
        items << combo("Combo2")->itemText(i);
    EXPECT_EQ(items, S("10 20 30 40 50 100 150 200 250 300 400 500 600 700 1000").split(QLatin1Char(' ')));
    EXPECT_EQ(combo("Combo2")->currentIndex(), -1);
}

TEST_F(PinsWindow, TheStartBoxEmptiesWhenItTakesTheFocusAndTheColourRule)
{
    // The typed value survives losing the focus and is cleared only when the box takes the focus
    // again.
    type("Text3", S("51"));
    edit("Text2")->setFocus();
    EXPECT_EQ(edit("Text3")->text(), S("51"));
    edit("Text3")->setFocus();
    EXPECT_TRUE(edit("Text3")->text().isEmpty());
    // The colour rule goes by the text, whichever box it is in: this hint turns grey (160, 160,
    // 160) in Text3 as in Text1. The grey of the hint Text1 opens with is a different one, (171,
    // 171, 171).
    edit("Text3")->setText(S("Enter destination path name..."));
    EXPECT_EQ(textColour("Text3"), QColor(160, 160, 160));
    edit("Text1")->setText(S("Enter destination path name..."));
    EXPECT_EQ(textColour("Text1"), QColor(160, 160, 160));
    edit("Text1")->setText(S("/some/file.csv"));
    EXPECT_EQ(textColour("Text1"), QColor(Qt::black));
}

TEST_F(PinsWindow, PickersAndTheCancelledDialog)
{
    // One file for each picker: gxbutton2 asks for .csv files and gxbutton10 for .txt files.
    const QString a = folders.bulkFile(S("a.csv"), "x");
    const QString b = folders.bulkFile(S("b.txt"), "y");
    pick("gxbutton2", a);
    EXPECT_EQ(services.dialogs.filters.last(), S("Text file (*.csv)"));
    EXPECT_EQ(edit("Text1")->text(), a);
    EXPECT_EQ(FrmPins::variables().BulkFilePath, a);
    EXPECT_EQ(FrmPins::variables().BulkFilePathCopy, a);

    // Closed and opened again: the variables keep the file, the box does not.
    window->close();
    QApplication::processEvents();
    open();
    EXPECT_EQ(edit("Text1")->text(), S("Select destination path name..."));
    EXPECT_EQ(FrmPins::variables().BulkFilePath, a);
    // Cancelled before any choice since this load: nothing is chosen.
    pick("gxbutton10", QString());
    EXPECT_EQ(services.dialogs.filters.last(), S("Text file (*.txt)"));
    EXPECT_TRUE(edit("Text1")->text().isEmpty());
    EXPECT_TRUE(FrmPins::variables().BulkFilePath.isEmpty());
    EXPECT_TRUE(FrmPins::variables().BulkFilePathCopy.isEmpty());
    // Cancelled after a choice: the earlier choice again, whichever picker.
    pick("gxbutton10", b);
    pick("gxbutton2", QString());
    EXPECT_EQ(edit("Text1")->text(), b);
    EXPECT_EQ(FrmPins::variables().BulkFilePath, b);
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

// Closing the window deletes the work file but leaves the program running. The Close button ends
// the program, whether or not a work file exists.
TEST_F(PinsWindow, ClosingTheWindowDeletesTheWorkFileAndCloseEndsTheProgram)
{
    writeBytes(folders.work(), "lines\r\n");
    window->close();
    QApplication::processEvents();
    EXPECT_FALSE(QFile::exists(folders.work()));
    EXPECT_FALSE(FrmPins::isLoaded());
    EXPECT_FALSE(services.process.ended);

    open();
    click("gxbutton3"); // no work file: no message
    EXPECT_TRUE(services.process.ended);
    EXPECT_TRUE(services.messages.shown.isEmpty());

    // The fake's flag is reset so the second press of Close is checked on its own.
    services.process.ended = false;
    writeBytes(folders.work(), "lines\r\n");
    click("gxbutton3");
    EXPECT_TRUE(services.process.ended);
    EXPECT_FALSE(QFile::exists(folders.work()));
}

// If the work file cannot be deleted, the Close button shows a message without an icon and the
// program keeps running. Closing the window another way neither complains nor deletes the file.
TEST_F(PinsWindow, CloseWithAWorkFileThatCannotBeDeletedStaysOpen)
{
    writeBytes(folders.work(), "lines\r\n");
    QFile::setPermissions(folders.work(), QFileDevice::ReadOwner);
    click("gxbutton3");
    EXPECT_FALSE(services.process.ended);
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().icon, svc::Icon::None);
    EXPECT_EQ(services.messages.last().title, S("Pelno Cardmill"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QFile::exists(folders.work()));
    // Closing the window another way ignores the read-only file.
    window->close();
    QApplication::processEvents();
    EXPECT_FALSE(FrmPins::isLoaded());
    EXPECT_TRUE(QFile::exists(folders.work()));
    // Write permission is restored so the fixture's folders can be removed afterwards.
    QFile::setPermissions(folders.work(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A conversion is refused without a business name, leaves no work file and moves the focus to
// Text2. Once a conversion succeeds, its file is cleared from the window, and a second conversion,
// even with the other button, is refused and leaves the work file as it was.
TEST_F(PinsWindow, ConvertingTwiceWithoutChoosingAgainIsRefused)
{
    const auto vouchers = bulkfiles::vouchers(5, 17);
    pick("gxbutton2", folders.bulkFile(S("mtn.csv"), bulkfiles::csvFile("MTN", "100.00", vouchers)));
    click("gxbutton4");
    EXPECT_EQ(lastMessage(), S("Enter recipiect's business name."));
    EXPECT_EQ(window->focusWidget(), edit("Text2"));
    EXPECT_FALSE(QFile::exists(folders.work()));

    type("Text2", S("Mama Put"));
    click("gxbutton4");
    // The one message counted is the earlier refusal.
    EXPECT_EQ(services.messages.shown.size(), 1); // no message on success
    EXPECT_TRUE(edit("Text1")->text().isEmpty());
    EXPECT_TRUE(FrmPins::variables().BulkFilePath.isEmpty());
    const QByteArray work = readBytes(folders.work());
    EXPECT_FALSE(work.isEmpty());

    // The clock moves on so the refusal cannot come from a clash of archive names.
    later(5);
    click("gxbutton9");
    EXPECT_EQ(lastMessage(), S("Selected file has been loaded! Select another."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation);
    EXPECT_EQ(services.messages.last().title, S("Pelno Cardmill"));
    EXPECT_EQ(readBytes(folders.work()), work);
}

TEST_F(PinsWindow, TheChecksOfTheExtractButtonsMoveTheFocus)
{
    // Each case sets up the window, presses an extract button and expects one message whose start
    // matches and the focus on the named widget.
    struct Case {
        const char *what;
        std::function<void(PinsWindow &)> set;
        const char *button;
        const char *message;
        const char *focus;
    } cases[] = {
        {"no denomination", [](PinsWindow &) {}, "gxbutton5", "Select PIN denomination", "Combo1"},
        {"no quantity", [](PinsWindow &w) { w.choose("Combo1", S("100")); }, "gxbutton6", "Select quantity of PIN",
         "Combo2"},
        {"no business name",
         [](PinsWindow &w) {
             w.choose("Combo1", S("100"));
             w.choose("Combo2", S("50"));
         },
         "gxbutton7", "Enter Index No. for PIN", "Text2"},
        {"start left empty",
         [](PinsWindow &w) {
             w.fill(S("100"), S("50"), S("Shop"), S("1"));
             // Moving the focus off and back onto Text3 empties it, so the start value is missing
             // at the time of the click.
             w.edit("Text2")->setFocus();
             w.edit("Text3")->setFocus();
         },
         "gxbutton5", "Enter Start value for PIN Extraction", "Text3"},
        {"direct without a file",
         [](PinsWindow &w) {
             w.choose("Option1");
             w.edit("Text1")->clear();
         },
         "gxbutton6", "Select Bulk PIN file.", "gxbutton2"},
        {"MTN with GLO chosen",
         [](PinsWindow &w) {
             w.fill(S("100"), S("50"), S("Shop"), S("1"));
             w.choose("OptGlo");
         },
         "gxbutton1", "Select MTN", "OptMtn"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly loaded window, so nothing set by an earlier case
        // remains.
        testing_support::unloadNow<FrmPins>();
        open();
        c.set(*this);
        services.messages.clear();
        click(c.button);
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_TRUE(lastMessage().startsWith(S(c.message))) << lastMessage().toStdString();
        // These checks use a different title from the conversion messages and the Close button.
        EXPECT_EQ(services.messages.last().title, S("Cardmill"));
        EXPECT_EQ(window->focusWidget(), find(c.focus));
    }
}

TEST_F(PinsWindow, FromBulkFilesToFourVoucherFiles)
{
    // Each case runs one network through the whole path: pick a bulk file, convert it, then
    // extract 50 vouchers of 100 and check the file written.
    struct Case {
        const char *file;
        QByteArray network;
        bool comma;
        int pinLength;
        const char *convert;
        const char *extract;
        const char *option;
    } cases[] = {
        {"mtn.csv", "MTN", true, 17, "gxbutton4", "gxbutton1", "OptMtn"},
        {"airtel.txt", "AIRTEL", false, 16, "gxbutton9", "gxbutton5", "OptAir"},
        {"glo.csv", "GLO", true, 15, "gxbutton4", "gxbutton6", "OptGlo"},
        {"9mobile.txt", "9MOBILE", false, 15, "gxbutton9", "gxbutton7", "OptEti"},
    };
    const QDate today = services.clock.current.date();
    QStringList archived;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The PINs made here are one character longer than the network's length. The expected
        // records take left() of each PIN, so they also check that the extraction cuts the PIN to
        // that length.
        const auto vouchers = bulkfiles::vouchers(120, c.pinLength + 1, 1, c.network.at(0));
        const QByteArray content = c.comma ? bulkfiles::csvFile(c.network, "100.00", vouchers)
                                           : bulkfiles::txtFile(c.network, "100.00", vouchers);
        const QString bulk = folders.bulkFile(S(c.file), content);
        pick(c.comma ? "gxbutton2" : "gxbutton10", bulk);
        type("Text2", S("corner SHOP"));
        services.messages.clear();
        click(c.convert);
        // A successful conversion shows no message.
        ASSERT_TRUE(services.messages.shown.isEmpty()) << lastMessage().toStdString();
        const QString archive = archiveName(S("corner SHOP"), services.clock.current,
                                            c.comma ? Separator::Comma : Separator::Tab);
        // The bulk file is moved: it is gone from the bulk folder, and a byte-for-byte copy sits
        // in the application folder under the archive name.
        EXPECT_FALSE(QFile::exists(bulk));
        EXPECT_EQ(readBytes(folders.inApp(archive)), content);
        archived << archive;

        choose(c.option);
        fill(S("100"), S("50"), S("corner SHOP"), S("0"));
        click(c.extract);
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_TRUE(lastMessage().startsWith(S("50 Pins extracted successfully.\n\nThe last line written is line ")))
            << lastMessage().toStdString();
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
        EXPECT_TRUE(edit("Text1")->text().isEmpty());
        EXPECT_TRUE(edit("Text2")->text().isEmpty());
        EXPECT_FALSE(QFile::exists(folders.work()));

        // The business name is written in title case, so "corner SHOP" becomes "Corner
        // Shop_MTN100_50PCS.txt" for MTN.
        const QString name = S("Corner Shop_") + QString::fromLatin1(c.network) + S("100_50PCS.txt");
        const QByteArray out = readBytes(folders.extractFolder(today) + QLatin1Char('/') + name);
        const QList<QByteArray> records = out.split('\n');
        // 50 records end in "\r\n". Splitting on '\n' gives 51 pieces, the last of them empty, and
        // leaves a '\r' on each record.
        ASSERT_EQ(records.size(), 51) << name.toStdString(); // the last line end leaves an empty piece
        const auto &v = vouchers[0];
        const QByteArray end = "12/12/2029";
        QByteArray first;
        // Each network has its own record layout. The amount is zero-padded to a different width
        // for each network, and AIRTEL, GLO and 9MOBILE share the fixed end date.
        if (c.network == "MTN")
            first = v.serial + v.pin.left(17) + "000000100DP";
        else if (c.network == "AIRTEL")
            first = v.pin.left(16) + ',' + v.serial + ",0000100,00000," + end;
        else if (c.network == "GLO")
            first = "PELNOS2.scratch1.create,end_date=\"" + end + "\",pin=\"" + v.pin.mid(10, 5) + "\",scnum=\""
                    + v.pin.left(10) + "\",senum=\"" + v.serial + "\",SCRPREF=\"100\",SUSP_F=\"0\";";
        else
            first = v.pin.left(15) + ',' + v.serial + ",0000000100,00000," + end;
        EXPECT_EQ(records[0], first + '\r');
        EXPECT_TRUE(records[49].contains(vouchers[49].serial));
        // A minute later for each case, so the next conversion's archive name differs from the
        // last one.
        later(60);
    }
    // The listing is sorted by name, which puts 9MOBILE first. All four extractions share the
    // folder of the starting date.
    EXPECT_EQ(QDir(folders.extractFolder(today)).entryList(QDir::Files),
              (QStringList{S("Corner Shop_9MOBILE100_50PCS.txt"), S("Corner Shop_AIRTEL100_50PCS.txt"),
                           S("Corner Shop_GLO100_50PCS.txt"), S("Corner Shop_MTN100_50PCS.txt")}));
    for (const QString &archive : std::as_const(archived))
        EXPECT_TRUE(QFile::exists(folders.inApp(archive))) << archive.toStdString();
    // All four bulk files were moved out, so the bulk folder is left empty.
    EXPECT_TRUE(QDir(folders.bulk).entryList(QDir::Files).isEmpty());
}

// Start 0 with quantity 50 writes vouchers[0] to vouchers[49] and reports 51 as the next start.
// Start 51 then writes vouchers[50] to vouchers[99] and reports 101.
TEST_F(PinsWindow, TheNextStartValueCarriesOnWhereTheLastPassStopped)
{
    const auto vouchers = bulkfiles::vouchers(100, 17);
    pick("gxbutton2", folders.bulkFile(S("mtn.csv"), bulkfiles::csvFile("MTN", "100.00", vouchers)));
    type("Text2", S("First Shop"));
    click("gxbutton4");
    fill(S("100"), S("50"), S("First Shop"), S("0"));
    click("gxbutton1");
    EXPECT_TRUE(lastMessage().endsWith(S("the next start value is 51."))) << lastMessage().toStdString();

    // The archived file, converted again, gives the next fifty from 51.
    later(1);
    // The first pass's archive is found by pattern, since its name holds the time of the
    // conversion.
    const QString archive = QDir(folders.app).entryList({S("First Shop_*.csv")}).value(0);
    pick("gxbutton2", folders.inApp(archive));
    type("Text2", S("Second Shop"));
    click("gxbutton4");
    fill(S("100"), S("50"), S("Second Shop"), S("51"));
    click("gxbutton1");
    EXPECT_TRUE(lastMessage().endsWith(S("the next start value is 101."))) << lastMessage().toStdString();
    const QByteArray second =
        readBytes(folders.extractFolder(services.clock.current.date()) + S("/Second Shop_MTN100_50PCS.txt"));
    EXPECT_TRUE(second.startsWith(vouchers[50].serial));
    EXPECT_TRUE(second.contains(vouchers[99].serial));
}

// In Direct mode the extract button converts and extracts in one click. It replaces the earlier
// work file, archives the bulk file, clears the chosen file and deletes the work file afterwards.
TEST_F(PinsWindow, DirectModeConvertsAndExtractsInOneClick)
{
    writeBytes(folders.work(), "an earlier conversion\r\n");
    const auto vouchers = bulkfiles::vouchers(30, 17);
    const QString bulk = folders.bulkFile(S("mtn.csv"), bulkfiles::csvFile("MTN", "1500.00", vouchers));
    choose("Option1");
    pick("gxbutton2", bulk);
    fill(S("1500"), S("20"), S("Kiosk"), S("0"));
    click("gxbutton1");
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_TRUE(lastMessage().startsWith(S("20 Pins extracted successfully."))) << lastMessage().toStdString();
    EXPECT_FALSE(QFile::exists(bulk));
    EXPECT_TRUE(QFile::exists(folders.inApp(archiveName(S("Kiosk"), services.clock.current, Separator::Comma))));
    EXPECT_FALSE(QFile::exists(folders.work()));
    EXPECT_TRUE(FrmPins::variables().BulkFilePath.isEmpty());
    const QByteArray out =
        readBytes(folders.extractFolder(services.clock.current.date()) + S("/Kiosk_MTN1500_20PCS.txt"));
    // The amount is zero-padded to nine digits: 1500 gives 000001500, as 100 gave 000000100 in the
    // test of the four networks.
    EXPECT_TRUE(out.startsWith(vouchers[0].serial + vouchers[0].pin + "000001500DP\r\n"));
}

TEST_F(PinsWindow, BadInputGivesAMessageAndLeavesEveryFileAsItWas)
{
    // A fixed seed gives the same 4096 bytes on every run.
    QByteArray random(4096, '\0');
    QRandomGenerator generator(7);
    for (char &c : random)
        c = char(generator.bounded(256));
    const auto vouchers = bulkfiles::vouchers(20, 17);
    struct Case {
        const char *what;
        QByteArray bulk;
        const char *convert;
        const char *business;
        // The last case alone converts successfully. Its extraction then asks for a start past the
        // 20 vouchers and should fail without touching any file.
        const char *start; // nullptr: stop after the conversion
        const char *message;
    } cases[] = {
        {"an empty file", QByteArray(), "gxbutton4", "Shop", nullptr, "holds four commas"},
        {"random bytes", random, "gxbutton9", "Shop", nullptr, "NUL"},
        {"a 10 MB line", QByteArray(10 * 1024 * 1024, 'x'), "gxbutton4", "Shop", nullptr, "holds four commas"},
        {"a name with /", bulkfiles::csvFile("MTN", "100.00", vouchers), "gxbutton4", "Shop/1", nullptr,
         "The business name"},
        // Files that give the work file no voucher record.
        {"plain words", "hello,world,this,is,not,a,pin,file\r\nsecond,line,of,plain,words,here\r\n", "gxbutton4",
         "Shop", nullptr, "gives no voucher record that an extraction can read: no line it would add"},
        {"the header line alone", "Batch No.,Network,Denomination,Serial No.,PIN,\r\n", "gxbutton4", "Shop", nullptr,
         "gives no voucher record that an extraction can read: no line it would add"},
        {"a tab file of short words", "a\tb\tc\td\te", "gxbutton9", "Shop", nullptr,
         "gives no voucher record that an extraction can read: no line it would add"},
        // Last: it converts, and its archive name is taken from then on.
        {"a start number past the data", bulkfiles::csvFile("MTN", "100.00", vouchers), "gxbutton4", "Shop", "21",
         " Incomplete Pin file! "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten on each pass, so the snapshot always holds a records file that a failed run
        // might overwrite.
        writeBytes(folders.records(), "records of an earlier pass\r\n");
        pick("gxbutton2", folders.bulkFile(S("bulk.csv"), c.bulk));
        type("Text2", S(c.business));
        auto before = folders.snapshot();
        services.messages.clear();
        if (c.start) {
            click(c.convert);
            ASSERT_TRUE(services.messages.shown.isEmpty());
            // The snapshot is taken again after the conversion has changed the files, so only the
            // failed extraction is checked.
            before = folders.snapshot();
            fill(S("100"), S("50"), S(c.business), S(c.start));
            click("gxbutton1");
        } else {
            click(c.convert);
        }
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_TRUE(lastMessage().contains(S(c.message))) << lastMessage().toStdString();
        // On a mismatch, snapshotDifference names what changed.
        EXPECT_EQ(folders.snapshot(), before) << snapshotDifference(before, folders.snapshot());
        // The same input in "Direct" mode, which converts with the comma rule.
        if (c.start || std::string(c.what) == "a name with /" || std::string(c.what) == "random bytes"
            || std::string(c.convert) == "gxbutton9")
            continue;
        // Removed so that any work file present afterwards would show up in the comparison as
        // written by the failed Direct run.
        QFile::remove(folders.work());
        choose("Option1");
        pick("gxbutton2", folders.bulkFile(S("bulk.csv"), c.bulk));
        fill(S("100"), S("10"), S("Shop"), S("0"));
        before = folders.snapshot();
        services.messages.clear();
        click("gxbutton1");
        ASSERT_EQ(services.messages.shown.size(), 1);
        EXPECT_TRUE(lastMessage().contains(S(c.message))) << lastMessage().toStdString();
        EXPECT_EQ(folders.snapshot(), before) << snapshotDifference(before, folders.snapshot());
        // Back to EC mode, so the next case converts with its own button.
        choose("Option2");
    }
}

// startExtractor moves into the application folder, whatever folder is current, and opens the
// window without any message. It takes a lock beside the work file. When another holder has that
// lock, it shows a critical message and opens no window.
TEST_F(PinsWindow, TheProgramStartsInItsFolderAndRunsOnce)
{
    testing_support::unloadNow<FrmPins>();
    QDir::setCurrent(folders.bulk);
    ASSERT_TRUE(startExtractor());
    // canonicalPath resolves links, so the two paths compare as the same folder.
    EXPECT_EQ(QDir::currentPath(), QDir(folders.app).canonicalPath());
    ASSERT_TRUE(FrmPins::isLoaded());
    EXPECT_TRUE(FrmPins::instance().isVisible());
    EXPECT_TRUE(services.messages.shown.isEmpty());

    // While it runs, another copy cannot take the lock beside the work file.
    WorkFileLock second(folders.app);
    EXPECT_FALSE(second.tryLock());
    EXPECT_EQ(second.error(), S("Pelno Cardsieve is already running"));
    EXPECT_TRUE(QFile::exists(folders.inApp(S("aPins.txt.lock"))));

    // Another copy holds it: this one shows why and opens no window.
    testing_support::unloadNow<FrmPins>();
    stopExtractor();
    WorkFileLock other(folders.app);
    ASSERT_TRUE(other.tryLock());
    EXPECT_FALSE(startExtractor());
    EXPECT_EQ(lastMessage(), S("Pelno Cardsieve is already running"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_EQ(services.messages.last().title, S("Pelno Software"));
    EXPECT_FALSE(FrmPins::isLoaded());
}

} // namespace
