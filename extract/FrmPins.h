// The bulk PIN extraction window: a bulk file converted into the work file,
// and voucher files of MTN, AIRTEL, GLO or 9MOBILE extracted from it into
// the day's extract folder. It uses no database.
#pragma once

#include "ExtractRules.h"
#include "WindowInstance.h"

#include <QDialog>

#include <memory>

namespace Ui {
class FrmPins;
}

class QComboBox;
class QLineEdit;
class QRadioButton;
class gxbutton;

namespace extract {
struct ConversionRequest;
struct Notice;
} // namespace extract

// The window variables: they keep their values while the window is closed.
struct PinsVariables {
    QString SelectedNetwork;  // the caption of the chosen network option
    QString ExtractMode;      // "EC" (EnC) or "Fresh" (Direct)
    QString BulkFilePath;     // the bulk file a conversion reads; "" once converted
    QString BulkFilePathCopy; // the bulk file a conversion moves
};

class FrmPins : public QDialog, public win::DefaultInstance<FrmPins> {
    Q_OBJECT
public:
    static PinsVariables &variables();

    ~FrmPins() override;

    // The button handlers.
    void ConvertBulkCsv();
    void ConvertBulkTxt();
    void ExtractMtnRecords();
    void ExtractAirtelRecords();
    void ExtractGloRecords();
    void Extract9MobileRecords();
    void CloseExtractor();

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class win::DefaultInstance<FrmPins>;
    FrmPins();
    void Form_Load();
    void FillDenominations();
    void FillQuantities();
    void pickBulkFile(const QString &filter);
    void applyTextColourRule(QLineEdit *box);
    bool convert(extract::Separator separator);
    void extractRecords(extract::Format format);
    extract::ConversionRequest conversionRequest(extract::Separator separator) const;
    void showNotice(const extract::Notice &notice);
    void DeleteWorkFile();

    std::unique_ptr<Ui::FrmPins> ui;
    QString m_lastPicked; // the file the dialog holds since the window was loaded
    QList<QRadioButton *> m_networkOptions;
};
