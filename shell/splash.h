// The about box: version, maker and legal notice, and a button that starts
// the System Information tool.
#pragma once

#include "WindowInstance.h"

#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class splash;
}

class splash : public QDialog, public win::DefaultInstance<splash> {
    Q_OBJECT

public:
    splash();
    ~splash() override;

    // Starts the System Information tool found through the registry, or
    // says that it is unavailable.
    void StartSysInfo();
    // Reads a registry value into KeyVal: text as it is, a double word as
    // "&h" and hexadecimal digits, most significant byte first; any other
    // type (expandable text among them) counts as found and leaves KeyVal as
    // it was. False, with KeyVal emptied, when the key or value cannot be
    // read or the value is longer than 1024 bytes.
    static bool GetKeyValue(const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);
    // The hidden credit line's click: opens the maker's two web sites.
    void Label9_Click();

    QTimer *Timer1 = nullptr;

public slots:
    void reject() override {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::splash> ui;
};
