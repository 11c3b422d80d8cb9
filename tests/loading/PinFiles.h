// Builds PIN text files of the six networks for the loading tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace pinfiles {

// Digits of a number, left-padded with zeros to width.
inline QByteArray digits(qint64 value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0', true);
}

// A valid record of the network for voucher i (PINs and serials differ by i).
// MTN records have the 44-character layout unless mtnLength says 43 or 45.
inline QByteArray record(const QString &code, qint64 i, const QByteArray &amount = "100", int mtnLength = 44)
{
    if (code == QLatin1String("MTN")) {
        const int serialWidth = mtnLength == 45 ? 17 : 16;
        const int pinWidth = mtnLength == 43 ? 16 : 17;
        return digits(1000000 + i, serialWidth) + digits(5000000 + i, pinWidth) + amount.rightJustified(9, '0')
               + "ZZ";
    }
    if (code == QLatin1String("AIRTEL"))
        return digits(7000000 + i, 16) + ',' + digits(100 + i, 12) + ',' + amount.rightJustified(7, '0');
    if (code == QLatin1String("GLO")) {
        const QByteArray pin = digits(3000000 + i, 15);
        return "H,X,pin=\"" + pin.right(5) + "\",scnum=\"" + pin.left(10) + "\",senum=\"" + digits(900 + i, 15)
               + "\",SCRPREF=\"" + amount + "\",END";
    }
    const int pinWidth = code == QLatin1String("VISAFONE") ? 14 : 15;
    return digits(8000000 + i, pinWidth) + ',' + digits(200 + i, 12) + ',' + amount.rightJustified(10, '0');
}

// Writes lines joined and ended by lineEnd.
inline void writeFile(const QString &path, const QList<QByteArray> &lines, const QByteArray &lineEnd = "\r\n")
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QByteArray &line : lines)
        file.write(line + lineEnd);
}

// Records first..first + count - 1: files of other firsts hold other PINs.
inline QList<QByteArray> records(const QString &code, qint64 count, const QByteArray &amount = "100",
                                 qint64 first = 1)
{
    QList<QByteArray> list;
    for (qint64 i = first; i < first + count; ++i)
        list << record(code, i, amount);
    return list;
}

} // namespace pinfiles
