// The print window: one network's latest batch, a paper type, all vouchers
// or a range, and the print job that hands the sheets to the output dialog.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QLineEdit;

namespace Ui {
class Form3;
}

namespace printing {
class RangeControls;
}

class Form3 : public QDialog {
    Q_OBJECT

public:
    // The window's one instance, made on first touch and made anew after the
    // window has been closed (closing discards what the controls held).
    static Form3 &instance();
    // Discards the instance now (tests).
    static void dropInstance();

    // Writes the network code ("MTN", "AIRTEL", "ETISALAT", ...) into Label9,
    // then shows the window modally over owner; when it closes, owner's
    // activation runs (its stock recount).
    static int openFor(const QString &network, QWidget *owner);

    // What "Yes" to the offer to import a network without vouchers opens:
    // the loading window, modally over the given owner. Nothing by default.
    static void setImportOpener(std::function<void(QWidget *owner)> opener);

    // The network code the window works on (Label9).
    void setNetwork(const QString &code);

    explicit Form3(QWidget *parent = nullptr);
    ~Form3() override;

    // Closes the window; the next instance() call makes a new one.
    void unload();

    // The print job of the "Print" button.
    void PrintVouchers();

public slots:
    // Escape and the window's close button close it as "Close" does.
    void reject() override;

private:
    void Form_Activate();
    double number(const QLineEdit *box) const;
    void onCombo2Chosen(int index);
    void refuseAt(QWidget *box, const QString &message);

    std::unique_ptr<Ui::Form3> ui;
    printing::RangeControls *m_range = nullptr;
    bool m_unloaded = false;
};
