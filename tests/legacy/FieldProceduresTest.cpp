// The company settings window's leftover procedures: the institution and
// discipline lists, adding and removing a discipline, and the inactive
// accounts.
#include "FieldProcedures.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

class FieldProceduresTest : public ::testing::Test {
protected:
    FieldProceduresTest()
    {
        // The group box title is what the procedures use as the title of their messages, as the
        // checks on "Field Utilities" show.
        container.setTitle(S("Field Utilities"));
        // The four controls are handed over in the order list, count box, container, text box, and
        // the connection is opened after the procedures object is made.
        procedures = std::make_unique<legacy::FieldProcedures>(
            legacy::FieldProcedures::Controls{&list, &count, &container, &text1});
        app::OpenConnection();
    }
    // Resetting the random source to nullptr keeps a fake source set by one test from reaching the
    // next one.
    ~FieldProceduresTest() override { legacy::FieldProcedures::setRandomSource(nullptr); }
    QStringList items() const
    {
        QStringList names;
        for (int i = 0; i < list.count(); ++i)
            names << list.itemText(i);
        return names;
    }
    // Reads a single scalar through the test folder's own connection, so the checks do not depend
    // on the procedures' connection.
    qint64 count_(const QString &sql) const { return folder.scalar(sql).toLongLong(); }

    testing_support::FakeServices services;
    testing_support::TempAppFolder folder{false};
    QComboBox list;
    QLineEdit count;
    QGroupBox container;
    QLineEdit text1;
    std::unique_ptr<legacy::FieldProcedures> procedures;
};

TEST_F(FieldProceduresTest, ListsShowDistinctNamesInOrder)
{
    // "Physics" is inserted twice and "chemistry" in lower case, so the list has to drop the
    // duplicate, and its expected order Botany, chemistry, Physics ignores letter case.
    for (const char *name : {"Physics", "chemistry", "Physics", "Botany"})
        folder.exec(S("INSERT INTO discipline (name) VALUES (?)"), {S(name)});
    // The NULL institution must not appear in the list.
    folder.exec(S("INSERT INTO institution (name) VALUES ('Zaria'), ('Abuja'), (NULL)"));
    // A stale entry is put in first to show that loading replaces the list's contents rather than
    // adding to them.
    list.addItem(S("stale"));
    procedures->LoadDisciplineList();
    EXPECT_EQ(items(), (QStringList{S("Botany"), S("chemistry"), S("Physics")}));
    procedures->LoadInstitutionList();
    EXPECT_EQ(items(), (QStringList{S("Abuja"), S("Zaria")}));
    // Once the table is emptied, reloading leaves an empty list and raises no message.
    folder.exec(S("DELETE FROM discipline"));
    procedures->LoadDisciplineList();
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

TEST_F(FieldProceduresTest, AddDiscipline)
{
    procedures->AddDiscipline();
    EXPECT_EQ(services.messages.last().text, S("Enter the Discipline to be added."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation);
    EXPECT_EQ(services.messages.last().title, S("Field Utilities"));
    EXPECT_EQ(count_(S("SELECT count(*) FROM discipline")), 0);

    // The apostrophe checks that the name is stored exactly as typed; after a successful add the
    // text box is cleared.
    text1.setText(S("Women's Studies"));
    procedures->AddDiscipline();
    EXPECT_EQ(services.messages.last().text, S("Added Successfully."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    EXPECT_TRUE(text1.text().isEmpty());
    EXPECT_EQ(folder.scalar(S("SELECT name FROM discipline")).toString(), S("Women's Studies"));
}

TEST_F(FieldProceduresTest, RemoveDiscipline)
{
    // "Physics" and "PHYSICS" differ only in letter case; the expected count of 1 after removal
    // shows both go together.
    folder.exec(S("INSERT INTO discipline (name) VALUES ('Physics'), ('PHYSICS'), ('Botany')"));
    procedures->RemoveDiscipline();
    EXPECT_EQ(services.messages.last().text, S("Select Discipline from list."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation);

    list.addItem(S("Physics"));
    // The first confirmation is answered No, which must leave all three rows and the list entry
    // untouched.
    services.messages.answerNext(svc::Answer::No);
    procedures->RemoveDiscipline();
    EXPECT_EQ(services.messages.last().text,
              S("Are you sure you want to permanently Remove \"Physics\" from the Institution list?"));
    EXPECT_EQ(services.messages.last().buttons, svc::Buttons::YesNo);
    EXPECT_EQ(count_(S("SELECT count(*) FROM discipline")), 3);
    EXPECT_EQ(list.currentText(), S("Physics"));

    // This second call takes the fake's next answer, and the removal happens: both spellings are
    // deleted and the entry leaves the list.
    procedures->RemoveDiscipline();
    EXPECT_EQ(services.messages.last().text, S("\"Physics\" removed permanently."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    EXPECT_EQ(count_(S("SELECT count(*) FROM discipline")), 1);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(FieldProceduresTest, CharactersFromRandomNumbers)
{
    struct Case {
        double r;
        char digit;
        char letter;
    };
    // Halves go to the even neighbour: 0.5 * 9 = 4.5 gives 4, 0.5 * 25 =
    // 12.5 gives 12 (M), 0.06 * 25 = 1.5 gives 2 (C).
    const Case cases[] = {{0.0, '0', 'A'}, {0.5, '4', 'M'}, {0.9999, '9', 'Z'}, {0.06, '1', 'C'}, {0.02, '0', 'A'}};
    for (const Case &c : cases) {
        EXPECT_EQ(legacy::randomDigit(c.r), QLatin1Char(c.digit)) << c.r;
        EXPECT_EQ(legacy::randomLetter(c.r), QLatin1Char(c.letter)) << c.r;
    }
}

TEST_F(FieldProceduresTest, CreatesTheInactiveAccountsAsked)
{
    const qint64 before = count_(S("SELECT count(*) FROM tblusers"));
    count.setText(S("3"));
    procedures->CreateInactiveUsers();
    EXPECT_EQ(services.messages.last().text,
              S("3 INACTIVE USERS CREATED SUCCESSFULLY!\r\n\r\nAccounts need to be activated by users."));
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Information);
    EXPECT_EQ(services.messages.last().title, S("Field Utilities"));
    EXPECT_TRUE(count.text().isEmpty());
    EXPECT_EQ(count_(S("SELECT count(*) FROM tblusers")), before + 3);
    const auto rows = folder.connect()->query(
        S("SELECT surname,othernames,designation,\"mobile no\",sex,state_of_duty,username,pasword FROM tblusers"
          " WHERE status='Inactive'"));
    ASSERT_EQ(rows.rows.size(), 3);
    // Expected formats: a user name of eight capital letters, and a password of one digit, three
    // letters, two digits, then two letters.
    const QRegularExpression name(S("^[A-Z]{8}$"));
    const QRegularExpression password(S("^[0-9][A-Z]{3}[0-9]{2}[A-Z]{2}$"));
    QStringList names;
    for (const auto &row : rows.rows) {
        // The first six columns, the personal details, hold "-" for every inactive account.
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(row.at(c).toString(), S("-"));
        EXPECT_TRUE(name.match(row.at(6).toString()).hasMatch()) << row.at(6).toString().toStdString();
        EXPECT_TRUE(password.match(row.at(7).toString()).hasMatch()) << row.at(7).toString().toStdString();
        names << row.at(6).toString();
    }
    // The three drawn user names must all differ.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 3);
}

TEST_F(FieldProceduresTest, TakesOnlyAPositiveWholeCount)
{
    const qint64 before = count_(S("SELECT count(*) FROM tblusers"));
    procedures->CreateInactiveUsers();
    EXPECT_EQ(services.messages.last().text, S("Supply the number of Users to be created."));
    // Zero, letters, a fraction, a negative number, trailing words and a lone space are each
    // refused with exactly one warning, the box keeps its text, and no account is added.
    for (const char *text : {"0", "abc", "2.5", "-1", "3 users", " "}) {
        services.messages.clear();
        count.setText(S(text));
        procedures->CreateInactiveUsers();
        ASSERT_EQ(services.messages.shown.size(), 1) << text;
        EXPECT_EQ(services.messages.last().icon, svc::Icon::Exclamation) << text;
        EXPECT_FALSE(services.messages.last().text.contains(S("SUCCESSFULLY"))) << text;
        EXPECT_EQ(count.text(), S(text));
    }
    EXPECT_EQ(count_(S("SELECT count(*) FROM tblusers")), before);
}

TEST_F(FieldProceduresTest, NeverMakesAUserNameThatExists)
{
    // The same draws over and over: the second account must draw again
    // until its name is new.
    int drawn = 0;
    legacy::FieldProcedures::setRandomSource([&] {
        ++drawn;
        // Password (8), name (8) of the first account; then the same again
        // for the second, whose name is taken, then a different name.
        return drawn <= 32 ? 0.0 : 0.5;
    });
    // The existing name is in lower case, so the clash with "AAAAAAAA" only shows up if the check
    // ignores letter case.
    folder.exec(S("INSERT INTO tblusers (username) VALUES ('aaaaaaaa')"));
    count.setText(S("1"));
    procedures->CreateInactiveUsers();
    // "AAAAAAAA" exists (letter case aside): the names are drawn anew.
    EXPECT_EQ(folder.scalar(S("SELECT username FROM tblusers WHERE status='Inactive'")).toString(), S("MMMMMMMM"));
    // The expected password comes from the zero draws while the name comes from the later 0.5
    // draws.
    EXPECT_EQ(folder.scalar(S("SELECT pasword FROM tblusers WHERE status='Inactive'")).toString(), S("0AAA00AA"));
}

TEST_F(FieldProceduresTest, NoFreeNameMakesNoAccount)
{
    // A constant source of 0 always gives the same name, so the second account can never find a
    // free one.
    legacy::FieldProcedures::setRandomSource([] { return 0.0; });
    count.setText(S("2"));
    procedures->CreateInactiveUsers();
    // The first account takes AAAAAAAA; the second finds no other name, and
    // the request makes none at all.
    EXPECT_EQ(services.messages.last().icon, svc::Icon::Critical);
    // Not even the first account survives: the failure of the second undoes the whole request.
    EXPECT_EQ(count_(S("SELECT count(*) FROM tblusers WHERE status='Inactive'")), 0);
}

} // namespace
