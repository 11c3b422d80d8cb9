#include "frmmenu.h"
#include "ui_frmmenu.h"

#include "Services.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimer>

namespace {
constexpr int kTwipsPerPixel = 15;

// The locale's long time form without its time-zone name.
QString timeText(const QTime &time)
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return QLocale().toString(time, format.trimmed());
}
} // namespace

QPointer<frmmenu> frmmenu::s_instance;

frmmenu &frmmenu::instance()
{
    if (!s_instance)
        s_instance = new frmmenu;
    return *s_instance;
}

bool frmmenu::isLoaded()
{
    return !s_instance.isNull();
}

void frmmenu::dropInstance()
{
    delete s_instance.data();
}

frmmenu::State &frmmenu::state()
{
    static State variables;
    return variables;
}

frmmenu::frmmenu()
    : ui(std::make_unique<Ui::frmmenu>())
{
    ui->setupUi(this);
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &frmmenu::Timer1_Timer);
    Form_Load();
    m_timer1->start();
}

frmmenu::~frmmenu() = default;

int frmmenu::ScaleWidth() const
{
    return width() * kTwipsPerPixel;
}

int frmmenu::ScaleHeight() const
{
    return height() * kTwipsPerPixel;
}

void frmmenu::Form_Load()
{
    state().LoggedOut = false;
    ui->Label7->setText(QLocale().toString(svc::clock().now().date(), QLocale::LongFormat));
}

void frmmenu::Timer1_Timer()
{
    ui->Label5->setText(timeText(svc::clock().now().time()));
}
