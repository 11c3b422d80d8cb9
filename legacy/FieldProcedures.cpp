/*
 * Carries out the settings window's list, discipline and account procedures on the controls given
 * to the constructor. Outcomes and database errors go to message boxes captioned with the
 * container's title. Both list loaders go through fillList, which empties the list and then adds
 * each non-null name from a query. CreateInactiveUsers builds accounts from numbers drawn through
 * draw(), which uses the source given to setRandomSource when one is set and the global generator
 * otherwise. All accounts of one request are inserted in one transaction.
 */
#include "FieldProcedures.h"

#include "AppDb.h"
#include "Services.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>

namespace legacy {

namespace {

// Empty until setRandomSource sets it; shared by every FieldProcedures.
FieldProcedures::RandomSource g_random;

double draw()
{
    // An empty function tests false, so setting nullptr falls back to the global generator.
    return g_random ? g_random() : QRandomGenerator::global()->generateDouble();
}

// How often a drawn user name may be taken before the run gives up.
constexpr int kNameAttempts = 1000;

QString drawPassword()
{
    // A digit, three letters, two digits, two letters.
    QString password;
    // Eight characters in the pattern digit, three letters, two digits, two letters, such as
    // "3KQB07RD".
    password += randomDigit(draw());
    for (int i = 0; i < 3; ++i)
        password += randomLetter(draw());
    for (int i = 0; i < 2; ++i)
        password += randomDigit(draw());
    for (int i = 0; i < 2; ++i)
        password += randomLetter(draw());
    return password;
}

QString drawUserName()
{
    QString name;
    // Eight capital letters, drawn the same way as the password's.
    for (int i = 0; i < 8; ++i)
        name += randomLetter(draw());
    return name;
}

} // namespace

QChar randomDigit(double r)
{
    // r = 0.5 gives 4.5, which rounds to the even 4, so '4'; r = 0.99 gives 8.91, so '9'.
    return QLatin1Char(char('0' + int(std::nearbyint(float(r) * 9.0f))));
}

QChar randomLetter(double r)
{
    // r = 0.5 gives 12.5, which rounds to the even 12, so 'M'; r close to 1 gives 25, so 'Z'.
    return QLatin1Char(char('A' + int(std::nearbyint(float(r) * 25.0f))));
}

void FieldProcedures::setRandomSource(RandomSource source)
{
    g_random = std::move(source);
}

FieldProcedures::FieldProcedures(const Controls &controls)
    : m_c(controls)
{
}

QString FieldProcedures::title() const
{
    return m_c.container->title();
}

void FieldProcedures::fillList(const QString &sql, const QString &field)
{
    // The list is emptied first, so a failed query leaves it empty rather than holding the old
    // names.
    m_c.list->clear();
    db::Recordset rows;
    rows.open(sql, app::AppConnection());
    for (; !rows.eof(); rows.moveNext()) {
        // A row without a name has nothing to show.
        if (!rows.isNull(field))
            m_c.list->addItem(rows.text(field));
    }
    rows.close();
}

void FieldProcedures::LoadInstitutionList()
{
    try {
        app::OpenConnection();
        fillList(QStringLiteral("select distinct name from institution order by name asc"), QStringLiteral("Name"));
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical);
    }
}

void FieldProcedures::LoadDisciplineList()
{
    try {
        fillList(QStringLiteral("select distinct name as myd from discipline order by name asc"), QStringLiteral("myd"));
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical);
    }
}

void FieldProcedures::AddDiscipline()
{
    try {
        app::OpenConnection();
        // An empty Text1 stores nothing, and the focus goes there.
        if (m_c.Text1->text().isEmpty()) {
            svc::MsgBox(QStringLiteral("Enter the Discipline to be added."), svc::Icon::Exclamation, svc::Buttons::Ok,
                        title());
            m_c.Text1->setFocus();
            return;
        }
        app::AppConnection()->execute(QStringLiteral("INSERT INTO discipline (name) values(?)"), {m_c.Text1->text()});
        svc::MsgBox(QStringLiteral("Added Successfully."), svc::Icon::Information, svc::Buttons::Ok, title());
        // Cleared only after the insert succeeds; a database error keeps the typed text.
        m_c.Text1->clear();
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical);
    }
}

void FieldProcedures::RemoveDiscipline()
{
    const QString name = m_c.list->currentText();
    try {
        if (name.isEmpty()) {
            svc::MsgBox(QStringLiteral("Select Discipline from list."), svc::Icon::Exclamation, svc::Buttons::Ok,
                        title());
            m_c.list->setFocus();
            return;
        }
        // The name in double quotes, used in both the question and the confirmation.
        const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
        if (svc::MsgBox(QStringLiteral("Are you sure you want to permanently Remove ") + quoted
                            + QStringLiteral(" from the Institution list?"),
                        svc::Icon::Question, svc::Buttons::YesNo, title())
            != svc::Answer::Yes)
            return;
        app::AppConnection()->execute(QStringLiteral("delete from discipline where name=?"), {name});
        svc::MsgBox(quoted + QStringLiteral(" removed permanently."), svc::Icon::Information, svc::Buttons::Ok, title());
        // After the delete the list is emptied, not reloaded.
        m_c.list->clear();
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical);
    }
}

void FieldProcedures::CreateInactiveUsers()
{
    const QString text = m_c.countBox->text();
    if (text.isEmpty()) {
        svc::MsgBox(QStringLiteral("Supply the number of Users to be created."), svc::Icon::Exclamation,
                    svc::Buttons::Ok, title());
        return;
    }
    // Only a whole number of one or more makes accounts.
    static const QRegularExpression whole(QStringLiteral("^\\s*[0-9]{1,6}\\s*$"));
    // One to six digits, with optional blanks around them: " 25 " gives 25, while "0", "-3", "2.5"
    // and "1234567" give 0 and are refused.
    const int count = whole.match(text).hasMatch() ? text.trimmed().toInt() : 0;
    if (count < 1) {
        svc::MsgBox(QStringLiteral("Supply the number of Users to be created as a whole number greater than 0."),
                    svc::Icon::Exclamation, svc::Buttons::Ok, title());
        m_c.countBox->setFocus();
        return;
    }
    try {
        app::OpenConnection();
        db::Connection &connection = *app::AppConnection();
        // The accounts of one request are made together or not at all.
        db::Transaction transaction(connection);
        for (int made = 0; made < count; ++made) {
            const QString password = drawPassword();
            QString name;
            // Draws names until one is not in tblusers. The count runs on the same connection
            // inside the transaction, so names inserted earlier in this request count as taken.
            // After kNameAttempts draws the whole request ends with a DbError.
            for (int attempt = 0;; ++attempt) {
                if (attempt == kNameAttempts)
                    throw db::DbError(QStringLiteral("No free user name was found for a new account."));
                name = drawUserName();
                if (connection.scalar(QStringLiteral("select count(*) from tblusers where username=?"), {name})
                        .toLongLong()
                    == 0)
                    break;
            }
            // Every column except the user name, password and status holds "-".
            connection.execute(QStringLiteral("INSERT INTO tblusers (surname,othernames,designation,[mobile no],sex,"
                                              "state_of_duty,username,pasword,status) values(?,?,?,?,?,?,?,?,?)"),
                               {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                                QStringLiteral("-"), QStringLiteral("-"), name, password, QStringLiteral("Inactive")});
        }
        // Reached only when every account was inserted; a throw from the loop, including the name
        // search, skips it.
        transaction.commit();
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical);
        return;
    }
    // The success message and the clearing of the count box come only after a commit; a database
    // error returns before them.
    svc::MsgBox(QString::number(count) + QStringLiteral(" INACTIVE USERS CREATED SUCCESSFULLY!\r\n\r\n"
                                                        "Accounts need to be activated by users."),
                svc::Icon::Information, svc::Buttons::Ok, title());
    m_c.countBox->clear();
}

} // namespace legacy
