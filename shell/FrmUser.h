// The user list: shows the operator accounts (the built-in one excepted) and
// deletes one at a time.
#pragma once

#include "WindowInstance.h"

#include <QDialog>

#include <memory>

class QTreeWidget;

namespace Ui {
class FrmUser;
}

class FrmUser : public QDialog, public win::DefaultInstance<FrmUser> {
    Q_OBJECT

public:
    FrmUser();
    ~FrmUser() override;

    // Fills the list from the rows of a statement and its values.
    void user(const QString &statement, const QVariantList &values = {});
    void lv_Click();
    void DeleteUser();

    // True once after a deletion closed the window: the caller opens a
    // fresh list.
    static bool takeReopenRequest();

public slots:
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct State {
        bool reopen = false;
    };
    static State &state();

    std::unique_ptr<Ui::FrmUser> ui;
};
