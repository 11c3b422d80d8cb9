/*
 * Tests the company-details window, frmfieldutilities, against the institution table. The
 * CompanySettings fixture reads the stored first row through stored(). It saves through save(),
 * which fills the name box Text7 and the location box Text1 and clicks gxbutton1. The tests check
 * the location character filter on its own, filtered typing and pasting, saving as typed, refusal
 * of an empty name, a quote in the name, and an empty table.
 */
#include "ShellFixture.h"

class CompanySettings : public ShellTest {
protected:
    QStringList stored() const
    {
        // A NULL location becomes <null>, so an empty location saved below must come back as an
        // empty string to match.
        const auto row = folder.connect()->query(QStringLiteral("select cname, clocation from institution")).rows.value(0);
        return {row.value(0).toString(), row.value(1).isNull() ? QStringLiteral("<null>") : row.value(1).toString()};
    }
    void save(const QString &name, const QString &location)
    {
        // instance() builds and loads the window again after it has been unloaded, as the end of
        // the save test relies on.
        frmfieldutilities &window = frmfieldutilities::instance();
        child<QLineEdit>(&window, "Text7")->setText(name);
        child<QLineEdit>(&window, "Text1")->setText(location);
        click(&window, "gxbutton1");
    }
};

TEST(CompanyRules, LocationTakesLettersBlanksFullStopsAndBackspace)
{
    // Printable ASCII 32 to 126; stopping below 127 keeps the signed char from passing its largest
    // value.
    for (char c = 32; c < 127; ++c) {
        const bool expected = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '.';
        EXPECT_EQ(company::locationAccepts(QLatin1Char(c)), expected) << c;
    }
    // Backspace is let through although it is a control code, so deleting still works in the box.
    EXPECT_TRUE(company::locationAccepts(QChar(8)));
    for (int code : {9, 10, 13, 22, 27, 0xE9})
        EXPECT_FALSE(company::locationAccepts(QChar(code))) << code;
}

TEST_F(CompanySettings, OpensWithTheStoredRowAndFiltersTheLocation)
{
    folder.exec(QStringLiteral("UPDATE institution SET cname='Acme Airtime', clocation='Ikeja'"));
    frmfieldutilities &window = frmfieldutilities::instance();
    auto *name = child<QLineEdit>(&window, "Text7");
    auto *location = child<QLineEdit>(&window, "Text1");
    EXPECT_EQ(name->text(), QStringLiteral("Acme Airtime"));
    EXPECT_EQ(location->text(), QStringLiteral("Ikeja"));

    location->clear();
    // Digits, the comma and the hyphen drop while both blanks stay, leaving two blanks between
    // Lagos and Ikeja.
    QTest::keyClicks(location, QStringLiteral("Lagos 12, Ikeja-St.x"));
    EXPECT_EQ(location->text(), QStringLiteral("Lagos  IkejaSt.x"));
    QTest::keyClick(location, Qt::Key_Backspace);
    EXPECT_EQ(location->text(), QStringLiteral("Lagos  IkejaSt."));
    name->clear();
    QTest::keyClicks(name, QStringLiteral("No. 1, Acme-Ltd"));
    EXPECT_EQ(name->text(), QStringLiteral("No. 1, Acme-Ltd"));

    // Pasted text holds to the same filter: refused whole when any of it
    // would be refused typed.
    const struct {
        const char *pasted;
        const char *after;
    } pastes[] = {{" Victoria Island.", "Lagos  IkejaSt. Victoria Island."},
                  {"12 Marina", "Lagos  IkejaSt. Victoria Island."},
                  {"O'Neil Street", "Lagos  IkejaSt. Victoria Island."}};
    // Each paste adds to the text left by the one before; the second holds digits and the third an
    // apostrophe, so both leave the text unchanged.
    for (const auto &p : pastes) {
        location->setFocus();
        location->end(false);
        testing_support::pasteText(location, QString::fromLatin1(p.pasted));
        EXPECT_EQ(location->text(), QString::fromLatin1(p.after)) << p.pasted;
    }
}

TEST_F(CompanySettings, SavesAsTypedAndRefusesAnEmptyName)
{
    const QStringList before = stored();
    save(QString(), QStringLiteral("Ikeja"));
    EXPECT_EQ(services.messages.texts(), QStringList{QStringLiteral("Enter the name of Company to be added.")});
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Add/Edit Details"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation);
    EXPECT_EQ(stored(), before);

    const struct {
        const char *name;
        const char *location;
    } saves[] = {{"  ", "Ikeja"}, {"Acme Airtime Ltd", ""}, {"Acme, Lagos & Sons", "Victoria Island."}};
    for (const auto &s : saves) {
        services.messages.clear();
        save(QString::fromLatin1(s.name), QString::fromLatin1(s.location));
        EXPECT_EQ(services.messages.texts(), QStringList{QStringLiteral("Updated Successfully.")});
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
        EXPECT_EQ(stored(), (QStringList{QString::fromLatin1(s.name), QString::fromLatin1(s.location)}));
    }
    // The boxes keep their text; a fresh opening reads the saved row.
    frmfieldutilities &window = frmfieldutilities::instance();
    EXPECT_EQ(child<QLineEdit>(&window, "Text7")->text(), QStringLiteral("Acme, Lagos & Sons"));
    // Unloading with gxbutton2 makes the next instance() build a new window that reads the saved
    // row.
    click(&window, "gxbutton2");
    EXPECT_FALSE(frmfieldutilities::isLoaded());
    EXPECT_EQ(child<QLineEdit>(&frmfieldutilities::instance(), "Text1")->text(), QStringLiteral("Victoria Island."));
}

TEST_F(CompanySettings, AQuoteEndsInTheErrorPath)
{
    const QStringList before = stored();
    // The apostrophe leads to one critical message instead of the success message, with the row
    // unchanged and the window still loaded.
    save(QStringLiteral("Ade's Airtime"), QStringLiteral("Ikeja"));
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_EQ(services.messages.last().title, QStringLiteral("Pelno Cardmill"));
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(frmfieldutilities::isLoaded());
}

TEST_F(CompanySettings, NoRowLeavesTheBoxesEmpty)
{
    folder.exec(QStringLiteral("DELETE FROM institution"));
    frmfieldutilities &window = frmfieldutilities::instance();
    EXPECT_TRUE(child<QLineEdit>(&window, "Text7")->text().isEmpty());
    EXPECT_TRUE(services.messages.shown.isEmpty());
}
