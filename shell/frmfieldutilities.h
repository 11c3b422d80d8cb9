// The company settings window: the company name and location printed on
// every voucher, kept in the one row of the table institution.
#pragma once

#include "WindowInstance.h"

#include <QDialog>

#include <memory>

namespace Ui {
class frmfieldutilities;
}

namespace company {
// Whether a character of the location box goes in, typed, pasted or
// dropped: letters A-Z and a-z, a blank, a full stop or Backspace.
bool locationAccepts(QChar c);
} // namespace company

class frmfieldutilities : public QDialog, public win::DefaultInstance<frmfieldutilities> {
    Q_OBJECT

public:
    frmfieldutilities();
    ~frmfieldutilities() override;

    void SaveCompanySettings();

public slots:
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();

    std::unique_ptr<Ui::frmfieldutilities> ui;
};
