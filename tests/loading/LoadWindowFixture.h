// Drives a loading window offscreen: a fresh database, the services
// replaced, the window shown and active, and helpers that click and type
// the way the operator does.
#pragma once

#include "Animation.h"
#include "PinFiles.h"
#include "Session.h"
#include "TestSupport.h"
#include "UpDown.h"
#include "frmmenu.h"
#include "gxbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

// Each test builds one fixture; its constructor runs only after the fake services and the
// temporary folder below exist, so the window opens against them.
template <typename Window>
class LoadWindowFixture {
public:
    LoadWindowFixture()
    {
        // Variables of the window are reset before the window exists, so nothing from an earlier
        // test carries over.
        Window::variables() = {};
        app::CurrentUserName() = QStringLiteral("Admin");
        open();
    }
    ~LoadWindowFixture()
    {
        testing_support::unloadNow<Window>();
        app::CurrentUserName().clear();
    }

    // Window::instance() makes or returns the window; a window that never becomes active is
    // recorded as a failed expectation, and the test goes on.
    void open()
    {
        window = &Window::instance();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        // The report follows at once instead of 2.5 s later.
        timer()->setInterval(1);
    }

    template <typename T = QWidget>
    T *find(const char *name) const
    {
        // The search goes through all descendants by object name; a missing child is recorded with
        // its name and nullptr is returned.
        T *found = window->template findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    gxbutton *button(const char *name) const { return find<gxbutton>(name); }
    QLineEdit *edit(const char *name) const { return find<QLineEdit>(name); }
    QCheckBox *check(const char *name) const { return find<QCheckBox>(name); }
    QTimer *timer() const { return find<QTimer>("Timer1"); }
    QString net() const { return find<QLabel>("net")->text(); }
    app::Animation *fl() const { return find<app::Animation>("fl"); }

    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void click(const char *name) { click(find(name)); }
    // An option button is clicked on its round mark.
    void chooseNetwork(const char *option)
    {
        QWidget *radio = find(option);
        // For a button 20 pixels high the click lands at (7, 10).
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(7, radio->height() / 2));
    }
    void spin(const char *upDown, bool up)
    {
        UpDown *spinner = find<UpDown>(upDown);
        click(up ? spinner->upButton() : spinner->downButton());
    }
    void pickFile(const QString &path)
    {
        // The path is queued in the fake services before gxbutton2 is clicked, so the file dialog
        // opened by that click can take it.
        services.dialogs.files.enqueue(path);
        click("gxbutton2");
    }
    void typeIndex(const QString &text)
    {
        QLineEdit *box = edit("Text2");
        // Focus comes first so the keystrokes go to this box, as they would for the operator.
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    // Enters a file, network and batch reference and clicks "&Load PINs".
    void load(const QString &path, const char *option, const QString &batch)
    {
        // The steps run in the operator's order, and the load button comes last, after every field
        // is filled.
        pickFile(path);
        chooseNetwork(option);
        typeIndex(batch);
        click("gxbutton1");
    }
    bool waitForMessage(const QString &part)
    {
        // Polls the shown messages for up to 5000 ms and returns false if none contains part by
        // then.
        return QTest::qWaitFor(
            [&] {
                for (const QString &text : services.messages.texts())
                    if (text.contains(part))
                        return true;
                return false;
            },
            5000);
    }
    qint64 count(const QString &sql, const db::Params &params = {}) const
    {
        return folder.scalar(sql, params).toLongLong();
    }
    qint64 rowsOfAllTables() const
    {
        // A single number covers the three tables, so one check shows that nothing at all was
        // stored.
        return count(QStringLiteral("SELECT (SELECT count(*) FROM LoadedPin) + (SELECT count(*) FROM LoadedPin_Suppl)"
                                    " + (SELECT count(*) FROM LoadedPin_Suppl_2)"));
    }
    QString writePins(const QString &code, qint64 count, const QString &name = QStringLiteral("pins.txt"))
    {
        // The file lies in the temporary folder and holds records 1 to count of the network.
        const QString path = folder.file(name);
        pinfiles::writeFile(path, pinfiles::records(code, count));
        return path;
    }

    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
    Window *window = nullptr;
};
