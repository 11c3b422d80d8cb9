#include "frminit.h"
#include "ui_frminit.h"

#include "AppDb.h"
#include "FileOps.h"
#include "Services.h"
#include "splashh.h"

#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace setup {

bool isAllowedSource(const QString &source, const QString &appFolder)
{
    const QString tools = appFolder + QStringLiteral("/tools");
    const QString animation = appFolder + QStringLiteral("/fc.avi");
    // Paths resolve through links: a source whose animation or pictures are the
    // application's own, or that holds them, would copy them onto themselves
    // and then delete them.
    return !fsops::isSameOrInside(appFolder, source) && !fsops::isSameOrInside(source, tools)
           && !fsops::isSameOrInside(tools, source) && !fsops::isSameOrInside(animation, source)
           && !fsops::isSameOrInside(source + QStringLiteral("/tools"), tools)
           && !fsops::isSameOrInside(source + QStringLiteral("/fc.avi"), animation);
}

bool copyVitalFiles(const QString &source, const QString &appFolder)
{
    const QString animation = source + QStringLiteral("/fc.avi");
    const QString tools = source + QStringLiteral("/tools");
    QStringList copied;
    if (!fsops::copyFile(animation, appFolder + QStringLiteral("/fc.avi"), true)
        || !fsops::copyFolder(tools, appFolder + QStringLiteral("/tools"), true, &copied))
        return false;

    // Only what was copied leaves the source: the animation and the files of
    // "tools". Whatever else the folder holds is the user's and stays.
    copied.prepend(animation);
    for (const QString &file : std::as_const(copied)) {
        if (!fsops::deleteFile(file))
            return false;
    }
    // The folders of "tools", deepest first, and then the source folder
    // itself, each only when nothing is left in it.
    QStringList folders{tools};
    QDirIterator it(tools, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << it.next();
    std::sort(folders.begin(), folders.end(),
              [](const QString &a, const QString &b) { return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/')); });
    for (const QString &folder : std::as_const(folders)) {
        if (!QFileInfo(folder).isSymLink())
            QDir().rmdir(folder);
    }
    QDir().rmdir(source);
    return true;
}

} // namespace setup

frminit::frminit()
    : ui(std::make_unique<Ui::frminit>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    connect(ui->cmdLoadPicture, &gxbutton::Click, this, &frminit::BrowseForFolder);
    connect(ui->gxbutton, &gxbutton::Click, this, &frminit::CopyVitalFiles);
    connect(ui->gxbutton1, &gxbutton::Click, this, &frminit::Cancel);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frminit::~frminit() = default;

void frminit::load()
{
    svc::StayOnTop(&instance(), true);
}

void frminit::closeEvent(QCloseEvent *event)
{
    // A close from the title bar asks as "&Cancel" does.
    event->ignore();
    Cancel();
}

void frminit::BrowseForFolder()
{
    const QString folder = svc::fileDialogs().pickFolder(this, QStringLiteral("Look in:-"));
    if (folder.isEmpty())
        return;
    // A picked item that is no folder of the file system has no path to copy
    // from.
    if (!QFileInfo(folder).isDir()) {
        svc::MsgBox(QStringLiteral("Invalid selection"), svc::Icon::Exclamation, svc::Buttons::Ok,
                    QStringLiteral("Folder Selection"));
        return;
    }
    ui->Text1->clear();
    ui->Text1->setText(folder);
}

void frminit::CopyVitalFiles()
{
    const QString source = ui->Text1->text();
    if (source.isEmpty()) {
        svc::MsgBox(QStringLiteral("Directory field can not be empty."), svc::Icon::Information, svc::Buttons::Ok,
                    QStringLiteral("DodavIrez Package"));
        ui->Text1->setFocus();
        return;
    }
    // The source folder is deleted after the copy: never the application
    // folder, a folder holding it, or its pictures, however the path is written.
    if (!setup::isAllowedSource(source, app::appFolder())) {
        svc::MsgBox(QStringLiteral("Application cannot copy from root directory. Select another directory"),
                    svc::Icon::Information, svc::Buttons::Ok, QStringLiteral("DodavIrez Package"));
        ui->Text1->setFocus();
        return;
    }
    if (!setup::copyVitalFiles(source, app::appFolder())) {
        svc::MsgBox(QStringLiteral("Invalid directory specified. Some files may not be copied."), svc::Icon::Critical,
                    svc::Buttons::Ok, QStringLiteral("Pelno Software"));
        ui->Text1->setFocus();
        return;
    }
    unload();
    splashh::resumeCount();
}

void frminit::Cancel()
{
    if (svc::MsgBox(QStringLiteral("This will terminate System Initialization Process. Proceed anyway?"),
                    svc::Icon::Question, svc::Buttons::YesNo, windowTitle())
        == svc::Answer::Yes)
        svc::process().endNow(0);
}
