// The loading windows' back-up routine and folder picker, which no control
// of theirs calls.
#include "PinLoadWindow.h"

#include "Animation.h"
#include "AppDb.h"
#include "DatabaseBackup.h"
#include "Module4.h"
#include "Services.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

// The destination is the path box's text; each outcome but Done shows its message and leaves the
// window as it was.
void PinLoadWindow::BackupDatabase()
{
    const QString destination = m_text1->text();
    const backup::Outcome outcome = backup::backupDatabase(destination);
    switch (outcome.kind) {
    case backup::Outcome::Kind::NoDestination:
        svc::MsgBox(QStringLiteral("Enter Destination path name."), svc::Icon::Information, svc::Buttons::Ok,
                    windowTitle());
        return;
    case backup::Outcome::Kind::FolderExists:
        svc::MsgBox(QStringLiteral("Unable to create Folder. Folder already exist in ") + destination,
                    svc::Icon::Information);
        return;
    case backup::Outcome::Kind::Failed:
        svc::MsgBox(QStringLiteral("Invalid path name supplied or File in still use."), svc::Icon::Critical,
                    svc::Buttons::Ok, windowTitle());
        return;
    case backup::Outcome::Kind::Done: break;
    }
    // Label1 and the animation show that the copy is made. With m_reportLoad false, Timer1_Timer
    // only stops the animation after 2500 ms and reports no load. The timer starts even when the
    // clip cannot be opened.
    findChild<QLabel *>(QStringLiteral("Label1"))->setVisible(true);
    m_reportLoad = false;
    m_timer1->start();
    // The copy is made; without its animation the routine is simply quiet.
    if (m_fl->open(app::appPath(QStringLiteral("filecopy.avi")))) {
        fitAnimation();
        m_fl->play();
    }
}

void PinLoadWindow::BrowseForFolder()
{
    // An empty result, as from a cancelled picker, leaves the path box untouched.
    QString folder = svc::fileDialogs().pickFolder(this, QStringLiteral("Look in:-"));
    if (folder.isEmpty())
        return;
    legacy::CutAtNull(folder);
    m_text1->setText(QString());
    m_text1->setText(folder);
}
