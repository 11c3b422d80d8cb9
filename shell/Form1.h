// The sign-in window: checks a user name and password against tblusers and
// records the signed-in operator.
#pragma once

#include "WindowInstance.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Form1;
}

class Form1 : public QDialog, public win::DefaultInstance<Form1> {
    Q_OBJECT

public:
    Form1();
    ~Form1() override;

    // Shows the sign-in window modally over owner (the main window), out of
    // the taskbar; returns when it has closed.
    static void showOver(QWidget *owner);

    // Signs in with the typed user name and password; on success sets the
    // signed-in operator and unloads the window.
    void Command1_Click();

public slots:
    // The window ends only by a sign-in or its Close picture or label.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void endProgram();

    std::unique_ptr<Ui::Form1> ui;
};
