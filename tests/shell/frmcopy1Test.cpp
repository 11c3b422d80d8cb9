/*
 * Drives the staff account window, frmcopy1, through its save and close buttons against the
 * fixture's database, which starts with two rows: Ve-Rusk as Admin and PELNO as User. The tests
 * cover the input checks and the focus each refusal leaves, and the designation rule and row limit
 * for new accounts. They also cover reserved names, the update path for a name already registered,
 * single-quote refusal with other text stored as typed, and the password mask switch. Messages are
 * read from the service double.
 */
#include "ShellFixture.h"

#include <QCheckBox>

class StaffAccounts : public ShellTest {
protected:
    // Types only into an enabled name box, leaving a disabled one as it was set, then clicks the
    // save button.
    void save(const QString &name, const QString &password, const QString &confirmation)
    {
        frmcopy1 &window = frmcopy1::instance();
        if (window.Text1()->isEnabled())
            type(&window, "Text1", name);
        type(&window, "t4", password);
        type(&window, "t5", confirmation);
        click(&window, "gxbutton1");
    }
    // Adds a row straight to tblusers with password secret99, bypassing the window's checks.
    void addUser(const char *name, const char *desig = "User")
    {
        folder.exec(QStringLiteral("INSERT INTO tblusers (username, pasword, desig) VALUES (?, 'secret99', ?)"),
                    {QString::fromLatin1(name), QString::fromLatin1(desig)});
    }
};

TEST_F(StaffAccounts, InputRefusals)
{
    // Each case fails one check and expects one message, with focus left on the box at fault.
    const struct {
        const char *name;
        const char *password;
        const char *confirmation;
        const char *message;
        const char *focus;
    } cases[] = {
        {"", "secret", "secret", "Enter Username.", "Text1"},
        {"Tunde", "", "secret", "Enter Staff's Password.", "t4"},
        {"Tunde", "abcde", "abcde", "Password length too short. Minimum of 6 characters is allowed.", "t4"},
        {"Tunde", "abcdef", "", "Confirm Staff's Password.", "t5"},
        {"Tunde", "abcdef", "abcdeg", "Character mis-match! Access Key does not match.", "t5"},
        // The confirmation takes 11 characters, so a longer password never matches.
        {"Tunde", "abcdefghijkl", "abcdefghijkl", "Character mis-match! Access Key does not match.", "t5"},
    };
    frmcopy1 &window = frmcopy1::instance();
    // Shown and made active so that hasFocus can report the focused box.
    window.show();
    QApplication::setActiveWindow(&window);
    for (const auto &c : cases) {
        services.messages.clear();
        save(QString::fromLatin1(c.name), QString::fromLatin1(c.password), QString::fromLatin1(c.confirmation));
        ASSERT_EQ(services.messages.shown.size(), 1) << c.message;
        EXPECT_EQ(services.messages.last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(services.messages.last().title, QStringLiteral("Staff Data Entry"));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation);
        EXPECT_TRUE(child(&window, c.focus)->hasFocus()) << c.message;
    }
    // Only the two seeded rows remain: no refusal wrote anything.
    EXPECT_EQ(users().size(), 2);
}

TEST_F(StaffAccounts, RegistersWithTheDesignationRuleAndTheRowLimit)
{
    // "pelno" upper-cases to PELNO and only Ve-Rusk is Admin, so Tunde becomes Admin; the password
    // is stored as typed, not as its differently-cased confirmation.
    app::CurrentUserName() = QStringLiteral("pelno");
    save(QStringLiteral("Tunde"), QStringLiteral("Secret1"), QStringLiteral("sECRET1"));
    EXPECT_EQ(services.messages.last().text, QStringLiteral("Staff Tunde registered successfully."));
    EXPECT_EQ(services.messages.last().title, QStringLiteral("New Staff Setup"));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    // Ve-Rusk and Tunde are two "Admin" rows now: the next account is a "User".
    save(QStringLiteral("Bola"), QStringLiteral("another1"), QStringLiteral("another1"));
    EXPECT_EQ(users(), (QStringList{QStringLiteral("Ve-Rusk/verusk2026/Admin"), QStringLiteral("PELNO/pelno2026/User"),
                                    QStringLiteral("Tunde/Secret1/Admin"), QStringLiteral("Bola/another1/User")}));

    // Four rows: the limit refuses a fifth and writes nothing.
    services.messages.clear();
    // Four rows now stand, so the row limit refuses this account and nothing is written.
    save(QStringLiteral("Chidi"), QStringLiteral("another1"), QStringLiteral("another1"));
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().text, QStringLiteral("Application only allows maximum of THREE NEW USERS.\r\n\r\n"
                                                           "Delete one User to register another."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    EXPECT_EQ(services.messages.last().title, QStringLiteral("New Staff Setup"));
    EXPECT_EQ(users().size(), 4);
}

TEST_F(StaffAccounts, OtherOperatorsCreateUsers)
{
    // A signed-in name other than PELNO, or PELNO with a trailing space, gives User rows.
    app::CurrentUserName() = QStringLiteral("Tunde");
    save(QStringLiteral("Bola"), QStringLiteral("another1"), QStringLiteral("another1"));
    app::CurrentUserName() = QStringLiteral("PELNO ");
    save(QStringLiteral("Chidi"), QStringLiteral("another1"), QStringLiteral("another1"));
    EXPECT_EQ(users().mid(2), (QStringList{QStringLiteral("Bola/another1/User"), QStringLiteral("Chidi/another1/User")}));
}

TEST_F(StaffAccounts, ReservedNewNamesAreRefused)
{
    app::CurrentUserName() = QStringLiteral("PELNO");
    // Full-list names, matched ignoring case and spaces; the message upper-cases the name as
    // typed, spaces included, such as " ADMIN ".
    for (const char *name : {"admin", " Admin ", "Administrator.", "god", "Unused"}) {
        services.messages.clear();
        save(QString::fromLatin1(name), QStringLiteral("secret1"), QStringLiteral("secret1"));
        ASSERT_EQ(services.messages.shown.size(), 1) << name;
        EXPECT_EQ(services.messages.last().text, QStringLiteral("You are not allowed to use username: ")
                                                     + QString::fromLatin1(name).toUpper()
                                                     + QStringLiteral(" it's a reserved name."));
        EXPECT_EQ(services.messages.last().title, QStringLiteral("Pelno Software"));
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    }
    EXPECT_EQ(users().size(), 2);
}

TEST_F(StaffAccounts, ExistingAccountsGetANewPassword)
{
    // ADMIN. is only on the Full list; the existing-account path lets it through but refuses pelno
    // and VE-RUSK, which both lists hold.
    addUser("ADMIN.");
    const struct {
        const char *typed;
        bool allowed;
    } cases[] = {{"admin.", true}, {"pelno", false}, {"VE-RUSK", false}};
    for (const auto &c : cases) {
        services.messages.clear();
        // The typed name is found ignoring case, so each save first asks whether to update, then
        // reports the outcome.
        save(QString::fromLatin1(c.typed), QStringLiteral("Changed1"), QStringLiteral("changed1"));
        ASSERT_GE(services.messages.shown.size(), 2) << c.typed;
        EXPECT_EQ(services.messages.shown.at(0).text,
                  QStringLiteral("Username already registered. Do you want to update details for staff ")
                      + QString::fromLatin1(c.typed).toUpper() + QStringLiteral(" ?"));
        EXPECT_EQ(services.messages.shown.at(0).icon, svc::Icon::Question);
        EXPECT_EQ(services.messages.shown.at(1).text,
                  c.allowed ? QStringLiteral("User's details updated.")
                            : QStringLiteral("You are not allowed to use username: ")
                                  + QString::fromLatin1(c.typed).toUpper() + QStringLiteral(" it's a reserved name."));
    }
    // Only ADMIN. changed: it keeps its stored spelling and takes the password as typed.
    EXPECT_EQ(users(), (QStringList{QStringLiteral("Ve-Rusk/verusk2026/Admin"), QStringLiteral("PELNO/pelno2026/User"),
                                    QStringLiteral("ADMIN./Changed1/User")}));

    // No to the question writes nothing.
    services.messages.answerNext(svc::Answer::No);
    // A No answer to the question leaves the row as it was.
    save(QStringLiteral("Admin."), QStringLiteral("third-one"), QStringLiteral("third-one"));
    EXPECT_EQ(users().last(), QStringLiteral("ADMIN./Changed1/User"));
}

TEST_F(StaffAccounts, PasswordChangeOfADeletedOperatorRegistersAnew)
{
    // Tunde is signed in but has no row, and a disabled, preset name box stands in for the
    // password-change window.
    app::CurrentUserName() = QStringLiteral("Tunde");
    frmcopy1 &window = frmcopy1::instance();
    window.Text1()->setText(QStringLiteral("Tunde"));
    window.Text1()->setEnabled(false);
    save(QString(), QStringLiteral("mine-now"), QStringLiteral("mine-now"));
    // With no row to update, the save registers Tunde, as a User.
    EXPECT_EQ(services.messages.last().text, QStringLiteral("Staff Tunde registered successfully."));
    EXPECT_EQ(users().last(), QStringLiteral("Tunde/mine-now/User"));
    // Saving again takes the existing-account path; the signed-in values stay.
    save(QString(), QStringLiteral("mine-again"), QStringLiteral("mine-again"));
    EXPECT_EQ(services.messages.last().text, QStringLiteral("User's details updated."));
    EXPECT_EQ(users().last(), QStringLiteral("Tunde/mine-again/User"));
    EXPECT_EQ(app::CurrentUserName(), QStringLiteral("Tunde"));
}

TEST_F(StaffAccounts, SingleQuotesAreRefusedOtherTextIsStoredAsTyped)
{
    // An account with a single quote could never sign in: none is made.
    save(QStringLiteral("O'Brien"), QStringLiteral("it's-me'"), QStringLiteral("it's-me'"));
    EXPECT_EQ(services.messages.last().text, QStringLiteral("A user name or password may not contain a single quote (')."));
    EXPECT_EQ(users().size(), 2);
    // Other text reaches the table as typed, and a name built to widen the
    // statements touches only its own row.
    save(QStringLiteral("x\" OR \"1\"=\"1"), QStringLiteral("hijacked"), QStringLiteral("hijacked"));
    EXPECT_EQ(users(), (QStringList{QStringLiteral("Ve-Rusk/verusk2026/Admin"), QStringLiteral("PELNO/pelno2026/User"),
                                    QStringLiteral("x\" OR \"1\"=\"1/hijacked/User")}));
    // The percent sign is taken literally: the first three rows, PELNO's included, stay untouched.
    save(QStringLiteral("PELNO%"), QStringLiteral("percent1"), QStringLiteral("percent1"));
    EXPECT_EQ(users().mid(0, 3), (QStringList{QStringLiteral("Ve-Rusk/verusk2026/Admin"),
                                              QStringLiteral("PELNO/pelno2026/User"),
                                              QStringLiteral("x\" OR \"1\"=\"1/hijacked/User")}));
}

TEST_F(StaffAccounts, ShowPasswordSwitchesTheMask)
{
    frmcopy1 &window = frmcopy1::instance();
    auto *t4 = child<QLineEdit>(&window, "t4");
    auto *t5 = child<QLineEdit>(&window, "t5");
    // The masked state starts in Webdings 6.75; masking again later uses 7, not 6.75.
    EXPECT_EQ(t4->echoMode(), QLineEdit::Password);
    EXPECT_EQ(t4->font().family(), QStringLiteral("Webdings"));
    EXPECT_DOUBLE_EQ(t4->font().pointSizeF(), 6.75);
    // t5 holds at most 11 characters, which is why a 12-character password can never be confirmed.
    EXPECT_EQ(t5->maxLength(), 11);
    auto *check = child<QCheckBox>(&window, "Check1");
    check->setChecked(true); // the program's change runs the handler too
    for (QLineEdit *box : {t4, t5}) {
        // Checking the box shows both password boxes plainly, in Tahoma 9.
        EXPECT_EQ(box->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(box->font().family(), QStringLiteral("Tahoma"));
        EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 9);
    }
    // A real click unchecks the box and masks both boxes again.
    QTest::mouseClick(check, Qt::LeftButton);
    for (QLineEdit *box : {t4, t5}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->font().family(), QStringLiteral("Webdings"));
        EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 7);
    }
}

TEST_F(StaffAccounts, CloseUnloadsAndTheNextOpeningStartsAfresh)
{
    frmcopy1 &window = frmcopy1::instance();
    type(&window, "Text1", QStringLiteral("Tunde"));
    child<QCheckBox>(&window, "Check1")->setChecked(true);
    // Closing with gxbutton2 unloads the window.
    click(&window, "gxbutton2");
    EXPECT_FALSE(frmcopy1::isLoaded());
    frmcopy1 &again = frmcopy1::instance();
    // The new instance starts empty, enabled and unchecked, so nothing carries over from the
    // closed one.
    EXPECT_TRUE(again.Text1()->text().isEmpty());
    EXPECT_TRUE(again.Text1()->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(&again, "Check1")->isChecked());
}
