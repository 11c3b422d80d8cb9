// A fresh database and the services replaced for the legacy windows' tests,
// with helpers to add administrators' accounts and read the sign-in log.
#pragma once

#include "AdminAccounts.h"
#include "LegacyLinks.h"
#include "TestSupport.h"
#include "frmAdmin.h"
#include "frmlock.h"
#include "frmmenu.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

class LegacyFixture : public ::testing::Test {
protected:
    LegacyFixture()
    {
        frmAdmin::state() = {};
        frmmenu::state() = {};
        legacy::otherWindows() = {};
    }
    ~LegacyFixture() override
    {
        testing_support::unloadNow<frmAdmin>();
        testing_support::unloadNow<frmlock>();
        testing_support::unloadNow<frmmenu>();
        legacy::otherWindows() = {};
    }

    // Adds an account of tblusers; returns its id.
    qint64 addAccount(const QString &designation, const QString &username, const QString &password,
                      const QString &surname = QStringLiteral("Okafor"),
                      const QString &othernames = QStringLiteral("Ada Grace"))
    {
        auto connection = folder.connect();
        connection->execute(QStringLiteral("INSERT INTO tblusers (username,pasword,surname,othernames,designation)"
                                           " VALUES (?,?,?,?,?)"),
                            {username, password, surname, othernames, designation});
        return connection->lastInsertId();
    }
    QString passwordOf(qint64 id) const
    {
        return folder.scalar(QStringLiteral("SELECT pasword FROM tblusers WHERE id=?"), {id}).toString();
    }
    // One column of a usertrack row.
    QVariant track(qint64 id, const char *column) const
    {
        return folder.scalar(QStringLiteral("SELECT %1 FROM usertrack WHERE id=?").arg(QLatin1String(column)), {id});
    }
    qint64 trackRows() const
    {
        return folder.scalar(QStringLiteral("SELECT count(*) FROM usertrack")).toLongLong();
    }
    // Opens a sign-in row as the administrators' sign-in does and writes it
    // into the menu window.
    qint64 signInToMenu(const QString &designation, const QString &user, const QString &password)
    {
        app::OpenConnection();
        const qint64 id = admin::logSignIn(app::AppConnection(), user, designation, services.clock.now());
        frmmenu::instance().signIn({QStringLiteral("OKAFOR, Ada Grace"), designation, user, password, id});
        return id;
    }

    template <typename T = QWidget>
    static T *child(QWidget *window, const char *name)
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Runs action once the next modal window is up, then lets the caller
    // open it; fails when none comes.
    static void whenModal(std::function<void(QWidget *)> action)
    {
        QTimer::singleShot(0, [action] {
            QWidget *modal = nullptr;
            (void)QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; }, testing_support::kPatience);
            ASSERT_NE(modal, nullptr);
            action(modal);
        });
    }

    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
};
