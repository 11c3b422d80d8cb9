// Shared fixture of the shell's window tests: a fresh application folder and
// database, the service doubles, and every window dropped afterwards.
#pragma once

#include "Form1.h"
#include "Form2.h"
#include "FrmUser.h"
#include "Session.h"
#include "TestSupport.h"
#include "frmcopy1.h"
#include "frmfieldutilities.h"
#include "frminit.h"
#include "splash.h"
#include "splashh.h"

#include "gxbutton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable texts in test failure output.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Each test gets new services and folder members, built before the test and destroyed after
// TearDown, so windows and shared state are cleared while the database still exists.
class ShellTest : public ::testing::Test {
protected:
    // The shell's windows are unloaded first, then the static state they leave behind is reset, so
    // a later instance() call builds a fresh window.
    void TearDown() override
    {
        testing_support::unloadNow<splashh>();
        testing_support::unloadNow<frminit>();
        testing_support::unloadNow<Form1>();
        testing_support::unloadNow<frmcopy1>();
        testing_support::unloadNow<FrmUser>();
        testing_support::unloadNow<frmfieldutilities>();
        testing_support::unloadNow<splash>();
        testing_support::unloadNow<Form2>();
        Form2::state() = {};
        // Any reopen request a test left pending is taken and dropped.
        FrmUser::takeReopenRequest();
        app::CurrentUserName().clear();
        app::CurrentUserDesig().clear();
        // The shared recordset is closed here, before the folder member is destroyed.
        app::AppRecordset().close();
    }

    template <typename T = QWidget>
    static T *child(QWidget *window, const char *name)
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        // A missing child is reported with its object name.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QWidget *window, const char *name)
    {
        QTest::mouseClick(child(window, name), Qt::LeftButton);
    }
    static void type(QWidget *window, const char *name, const QString &text)
    {
        auto *box = child<QLineEdit>(window, name);
        box->clear();
        QTest::keyClicks(box, text);
    }
    static QString text(QWidget *window, const char *name) { return child<QLabel>(window, name)->text(); }

    // Runs action once the next modal window is up (queued before the call
    // that opens it).
    static void whenModal(std::function<void(QWidget *)> action)
    {
        // A zero timer fires once an event loop runs, which happens inside the modal window's own
        // loop after the opening call has started.
        QTimer::singleShot(0, [action] {
            // Waits up to kPatience for the window; if none appears, the test fails and action is
            // never run.
            if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, testing_support::kPatience)) {
                ADD_FAILURE() << "no modal window opened";
                return;
            }
            action(QApplication::activeModalWidget());
        });
    }

    // Rows of tblusers as "name/password/desig", in id order.
    QStringList users() const
    {
        QStringList list;
        // Reads on a new connection in id order, so the seeded rows come first and list
        // comparisons are stable.
        const auto result = folder.connect()->query(QStringLiteral("select username,pasword,desig from tblusers order by id"));
        for (const auto &row : result.rows)
            list << row.at(0).toString() + QLatin1Char('/') + row.at(1).toString() + QLatin1Char('/')
                        + row.at(2).toString();
        return list;
    }

    // Service doubles; tests read shown messages through them and script the answers.
    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
};
