#include "splash.h"
#include "ui_splash.h"

#include "FileOps.h"
#include "Pictures.h"
#include "Services.h"

namespace {
const QString kMsInfoKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kMsInfoLocationKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location");
} // namespace

splash::splash()
    : ui(std::make_unique<Ui::splash>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(size());
    ui->Picture1->setPixmap(shell::pictures::aboutLogo());
    ui->Picture1->setAlignment(Qt::AlignCenter);
    ui->Picture2->setPixmap(shell::pictures::aboutStrip(ui->Picture2->width(), ui->Picture2->height()));
    ui->Picture3->setPixmap(shell::pictures::aboutBanner());
    ui->Picture3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(ui->gxbutton1, &gxbutton::Click, this, &splash::StartSysInfo);
    connect(ui->gxbutton2, &gxbutton::Click, this, [] { unload(); });
}

splash::~splash() = default;

bool splash::GetKeyValue(const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    KeyVal = svc::registry().readString(KeyName, SubKeyRef);
    return !KeyVal.isEmpty();
}

void splash::StartSysInfo()
{
    QString path;
    bool found = GetKeyValue(kMsInfoKey, QStringLiteral("PATH"), path);
    if (!found && GetKeyValue(kMsInfoLocationKey, QStringLiteral("MSINFO"), path)) {
        path += QStringLiteral("/MSINFO32.EXE");
        found = fsops::fileExists(path);
    }
    if (found && svc::shell().startProgram(path))
        return;
    svc::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), svc::Icon::None, svc::Buttons::Ok,
                svc::kProductTitle);
}
