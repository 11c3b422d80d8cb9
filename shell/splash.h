// The about box: version, maker and legal notice, and a button that starts
// the System Information tool.
#pragma once

#include "DefaultInstance.h"

#include <QDialog>

#include <memory>

namespace Ui {
class splash;
}

class splash : public QDialog, public shell::DefaultInstance<splash> {
    Q_OBJECT

public:
    splash();
    ~splash() override;

    // Starts the System Information tool found through the registry, or
    // says that it is unavailable.
    void StartSysInfo();
    // Reads a text value; false (and an empty KeyVal) when the key or value
    // is missing.
    static bool GetKeyValue(const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

public slots:
    void reject() override {}

private:
    std::unique_ptr<Ui::splash> ui;
};
