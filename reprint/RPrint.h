// The re-print window: the printed vouchers of one batch of a network, all
// of them or a range, printed again through the output dialog, which
// records the re-printing operator.
#pragma once

#include "JobWindow.h"

#include <QDialog>
#include <QString>

#include <memory>

class QLineEdit;

namespace Ui {
class RPrint;
}

// Its one instance: instance(), unload() and openFor() of JobWindow.
class RPrint : public printing::JobWindow<RPrint> {
    Q_OBJECT

public:
    // The network code the window works on (Label9).
    void setNetwork(const QString &code);

    explicit RPrint(QWidget *parent = nullptr);
    ~RPrint() override;

    // The re-print job of the "&Print" button.
    void ReprintVouchers();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Activate();
    // The network's batches with printed vouchers; none when they cannot be
    // read.
    QStringList printedBatches() const;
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
};
