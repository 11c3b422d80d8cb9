#include "splash.h"
#include "ui_splash.h"

#include "FileOps.h"
#include "Pictures.h"
#include "Services.h"

#include <QMouseEvent>
#include <QTimer>

namespace {
constexpr int kValueBuffer = 1024;
// The maker's web sites, opened by the hidden credit line.
const QString kMakerSite = QStringLiteral("https://www.pelno.example/");
const QString kMakerShop = QStringLiteral("https://shop.pelno.example/");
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
    // The credit line stays hidden, so its click is never reached; it is
    // wired all the same.
    ui->Label9->installEventFilter(this);
    // Ticks every two seconds while the box exists, and does nothing.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    Timer1->start();
}

splash::~splash() = default;

bool splash::GetKeyValue(const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    // The value as the registry hands it over into a buffer of 1024 bytes: a
    // missing key or value, or a longer value, reads as nothing.
    const std::optional<svc::RegistryValue> value = svc::registry().read(KeyName, SubKeyRef);
    if (!value || value->data.size() > kValueBuffer) {
        KeyVal.clear();
        return false;
    }
    QByteArray data = value->data;
    if (!data.isEmpty() && data.endsWith('\0'))
        data.chop(1);
    switch (value->type) {
    case svc::RegistryValue::Text: KeyVal = QString::fromLocal8Bit(data); break;
    case svc::RegistryValue::DoubleWord: {
        // "&h" and the bytes from the last to the first: the number's most
        // significant byte first.
        QString hex = QStringLiteral("&h");
        for (qsizetype i = data.size() - 1; i >= 0; --i)
            hex += QStringLiteral("%1").arg(uchar(data.at(i)), 2, 16, QLatin1Char('0')).toUpper();
        KeyVal = hex;
        break;
    }
    default:
        // Expandable text and every other type: found, KeyVal as it was.
        break;
    }
    return true;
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

void splash::Label9_Click()
{
    svc::shell().openMaximized(kMakerSite);
    svc::shell().openMaximized(kMakerShop);
}

bool splash::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Label9 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label9_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
