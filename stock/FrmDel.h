// The flushing window: loaded (unprinted) or printed vouchers of one batch,
// or all of them, are deleted from the voucher tables. The caller writes the
// mode word into Label4 and the heading into Label1, then shows it modally.
#pragma once

#include "WindowInstance.h"

#include <QDialog>

#include <memory>

class QLabel;

namespace Ui {
class FrmDel;
}

class FrmDel : public QDialog, public win::DefaultInstance<FrmDel> {
    Q_OBJECT

public:
    FrmDel();
    ~FrmDel() override;

    // Writes the mode word ("Loaded" or "Printed") into Label4 and the
    // heading into Label1, then shows the window modally over owner; owner's
    // activation (its stock recount) runs when it closes.
    static int openFor(const QString &mode, const QString &heading, QWidget *owner);

    // The mode word and the heading, written by the caller.
    QLabel *Label4() const;
    QLabel *Label1() const;

    // Runs on activation: sets the "All" caption and closes the window when
    // nothing of its mode is there to flush.
    void CheckFlushable();
    // Refills the network list (Combo1 got the focus).
    void FillFlushNetworks();
    // A network entry was chosen.
    void SelectFlushNetwork(int index);
    // Fills the statistics of the network and denomination chosen.
    void ShowFlushStatistics();
    // Refills the batch list (Combo2 got the focus).
    void FillFlushIndexes();
    // The "&Flush" button.
    void FlushVouchers();

public slots:
    // Escape and the title bar's close button unload the window as "&Close".
    void reject() override;

private:
    bool loadedMode() const;
    QString status() const;
    void refuse(const QString &message, QWidget *focus);

    std::unique_ptr<Ui::FrmDel> ui;
    bool m_refilling = false;
};
