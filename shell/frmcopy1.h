// The staff window: registers operator accounts and changes passwords.
#pragma once

#include "WindowInstance.h"

#include <QDialog>

#include <memory>

class QLineEdit;

namespace Ui {
class frmcopy1;
}

class frmcopy1 : public QDialog, public win::DefaultInstance<frmcopy1> {
    Q_OBJECT

public:
    frmcopy1();
    ~frmcopy1() override;

    // The user-name box; the main window fills and disables it for a
    // password change.
    QLineEdit *Text1() const;

    // Saves: registers a new account or replaces an existing one's password.
    void RegisterStaff();

public slots:
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Check1_Click(bool checked);

    std::unique_ptr<Ui::frmcopy1> ui;
};
