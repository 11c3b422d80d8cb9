// The main window: menus, toolbar, stock counts, lock and shut-down.
#pragma once

#include "WindowInstance.h"

#include <QMainWindow>

#include <memory>

class QMenu;
class QLabel;

namespace Ui {
class Form2;
}

class Form2 : public QMainWindow, public win::DefaultInstance<Form2> {
    Q_OBJECT

public:
    Form2();
    ~Form2() override;

    // The counts panel's two computations (see StockCounts.h).
    int GetUnVouchers(const QString &netwk, const QString &psta);
    int GetVouchers(const QString &netwk, const QString &psta);

    // Runs when the window becomes active: recounts the twelve counts.
    void Form_Activate();
    // A click on toolbar button index (1 to 14).
    void toolbarClick(int index);

    // The menu items' actions.
    void changePassword();
    void lockApplication();
    void shutdownApplication();

    // The window's own state; it lasts the run.
    struct State {
        bool admEnabled = true; // "&Admin Options" until the first lock
    };
    static State &state();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void connectMenus();
    void popup(QMenu *menu, int xTwips, int yTwips);
    void openUserList();
    void showMessages(const QStringList &texts, const QString &title);

    // Working windows of the other parts of the program.
    void openImport();
    void openPrint(const QString &network);
    void openReprint(const QString &network);
    void openFlush(const QString &mode, const QString &heading);
    void openReferenceList();

    std::unique_ptr<Ui::Form2> ui;
};
