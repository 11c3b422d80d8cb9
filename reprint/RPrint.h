// The re-print window: the printed vouchers of one batch of a network, all
// of them or a range, printed again through the output dialog, which
// records the re-printing operator.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QLineEdit;

namespace Ui {
class RPrint;
}

namespace printing {
class RangeControls;
}

class RPrint : public QDialog {
    Q_OBJECT

public:
    // The window's one instance, made on first touch and made anew after the
    // window has been closed (closing discards what the controls held).
    static RPrint &instance();
    // Discards the instance now (tests).
    static void dropInstance();

    // Writes the network code ("MTN", "AIRTEL", "ETISALAT", ...) into Label9,
    // then shows the window modally over owner; when it closes, owner's
    // activation runs (its stock recount).
    static int openFor(const QString &network, QWidget *owner);

    // The network code the window works on (Label9).
    void setNetwork(const QString &code);

    explicit RPrint(QWidget *parent = nullptr);
    ~RPrint() override;

    // Closes the window; the next instance() call makes a new one.
    void unload();

    // The re-print job of the "&Print" button.
    void ReprintVouchers();

public slots:
    // Escape and the window's close button close it as "&Close" does.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Activate();
    bool closeWithoutPrintedVouchers(const QStringList &printedBatches);
    void showBatch(const QString &batch);
    void countBatch();
    void fillBatchList();
    void onBatchPicked(int index);
    void onCombo2Chosen(int index);
    double number(const QLineEdit *box) const;

    std::unique_ptr<Ui::RPrint> ui;
    printing::RangeControls *m_range = nullptr;
    // The batch in Combo1: proposed by the activation or picked from the
    // list, never typed.
    QString m_batch;
    // Printed vouchers of the batch last counted: RE-PRINT ALL's quantity.
    qint64 m_printed = 0;
    bool m_unloaded = false;
};
