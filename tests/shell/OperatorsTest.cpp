/*
 * Checks the account rules that need no window: reserved names in the Full and Short lists, the
 * designation a new account gets, the row limit, and the password and Admin checks.
 */
#include "Operators.h"

#include <gtest/gtest.h>

using operators::ReservedList;

TEST(Operators, ReservedNamesOfBothLists)
{
    // Each name with its expected answer per list: matching ignores case and outer spaces, and
    // "ADMIN." and "unused" are on the Full list only.
    const struct {
        const char *name;
        bool full;
        bool shortList;
    } cases[] = {
        {"Ve-Rusk", true, true},   {" ve-rusk ", true, true}, {"PELNO", true, true},   {"pelno", true, true},
        {"God", true, true},       {"jesus", true, true},     {"admin", true, false},  {" Admin ", true, false},
        {"ADMIN.", true, false},   {"Administrator", true, false}, {"Administrator.", true, false},
        {"unused", true, false},   {"Admins", false, false},  {"PELNO1", false, false}, {"Ve Rusk", false, false},
        {"", false, false},        {"Tunde", false, false},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(operators::isReservedName(name, ReservedList::Full), c.full) << c.name;
        EXPECT_EQ(operators::isReservedName(name, ReservedList::Short), c.shortList) << c.name;
    }
}

TEST(Operators, DesignationOfANewAccount)
{
    // "Admin" only when the signed-in name, upper-cased but not trimmed, is PELNO and fewer than
    // two Admin rows exist: "pelno" with 1 row gives Admin, "Pelno" with 2 gives User.
    const struct {
        const char *signedIn;
        int adminRows;
        const char *desig;
    } cases[] = {
        {"PELNO", 0, "Admin"}, {"pelno", 1, "Admin"}, {"Pelno", 2, "User"}, {"PELNO", 5, "User"},
        {"PELNO ", 0, "User"}, // upper-cased, not trimmed
        {"Tunde", 0, "User"},  {"Ve-Rusk", 1, "User"}, {"", 0, "User"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(operators::newAccountDesignation(QString::fromLatin1(c.signedIn), c.adminRows),
                  QString::fromLatin1(c.desig))
            << c.signedIn << " " << c.adminRows;
}

TEST(Operators, RowLimitAndPasswordRules)
{
    // Three existing rows still allow an account; four or more refuse it.
    EXPECT_TRUE(operators::canAddAccount(0));
    EXPECT_TRUE(operators::canAddAccount(3));
    EXPECT_FALSE(operators::canAddAccount(4));
    EXPECT_FALSE(operators::canAddAccount(7));

    // Six characters is the minimum, and the match check ignores case.
    EXPECT_FALSE(operators::passwordLongEnough(QStringLiteral("abcde")));
    EXPECT_TRUE(operators::passwordLongEnough(QStringLiteral("abcdef")));
    EXPECT_TRUE(operators::passwordsMatch(QStringLiteral("Secret1"), QStringLiteral("sECRET1")));
    EXPECT_FALSE(operators::passwordsMatch(QStringLiteral("Secret1"), QStringLiteral("Secret2")));

    // Admin is recognised in any case, but only as the exact word with no spaces.
    for (const char *desig : {"Admin", "ADMIN", "admin", "aDmIn"})
        EXPECT_TRUE(operators::isAdminDesignation(QString::fromLatin1(desig))) << desig;
    for (const char *desig : {"Admin ", " Admin", "User", "", "Administrator"})
        EXPECT_FALSE(operators::isAdminDesignation(QString::fromLatin1(desig))) << desig;
}
