// The print window: one network's latest batch, a paper type, all vouchers
// or a range, and the print job that hands the sheets to the output dialog.
#pragma once

#include "JobWindow.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QLineEdit;

namespace Ui {
class Form3;
}

// Its one instance: instance(), unload() and openFor() of JobWindow.
class Form3 : public printing::JobWindow<Form3> {
    Q_OBJECT

public:
    // What "Yes" to the offer to import a network without vouchers opens:
    // the loading window, modally over the given owner. Nothing by default.
    static void setImportOpener(std::function<void(QWidget *owner)> opener);

    // The network code the window works on (Label9).
    void setNetwork(const QString &code);

    explicit Form3(QWidget *parent = nullptr);
    ~Form3() override;

    // The print job of the "Print" button.
    void PrintVouchers();

private:
    void Form_Activate();
    double number(const QLineEdit *box) const;
    void onCombo2Chosen(int index);
    void refuseAt(QWidget *box, const QString &message);

    std::unique_ptr<Ui::Form3> ui;
    printing::RangeControls *m_range = nullptr;
};
