// The first-time set-up: copies "fc.avi" and the "tools" folder into the
// application folder from a folder the operator names, then removes what it
// copied from there.
#pragma once

#include "WindowInstance.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class frminit;
}

namespace setup {

// Whether a source folder may be copied from and deleted: not the
// application folder, not a folder that holds it, not its "tools" folder or
// a folder inside that, and not a folder whose "fc.avi" or "tools" are the
// application's own (or hold them). Paths are compared in canonical form,
// links resolved.
bool isAllowedSource(const QString &source, const QString &appFolder);

// Copies source/fc.avi and source/tools into appFolder, replacing what is
// there, then deletes from source what it copied, the folders of "tools"
// left empty, and source itself when that leaves it empty; anything else in
// source stays. Stops at the first failure; what was done before it stays
// done. False on a failure.
bool copyVitalFiles(const QString &source, const QString &appFolder);

} // namespace setup

class frminit : public QDialog, public win::DefaultInstance<frminit> {
    Q_OBJECT

public:
    frminit();
    ~frminit() override;

    // Loads the window: centred on the screen, kept on top and shown.
    static void load();

    void BrowseForFolder();
    void CopyVitalFiles();
    void Cancel();

public slots:
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::frminit> ui;
};
