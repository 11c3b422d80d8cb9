// Bulk PIN files made for the tests: comma-separated files whose records
// follow one another on LF line ends after a header (a file the comma
// conversion reads as one line), and tab-separated files with a header and
// CR LF line ends. Each record has a serial and a PIN of the given lengths,
// made from the network's code and the record's number so that every
// record differs. PINs are digits only, as in the networks' files.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace bulkfiles {

struct Voucher {
    QByteArray serial;
    QByteArray pin;
};

// count vouchers numbered from first; pins of pinLength digits.
inline QList<Voucher> vouchers(int count, int pinLength, int first = 1, char seed = '7')
{
    QList<Voucher> list;
    for (int i = first; i < first + count; ++i) {
        const QByteArray number = QByteArray::number(i);
        Voucher v;
        v.serial = QByteArray(16 - number.size(), '0') + number;
        v.serial[0] = seed;
        const char pinSeed = seed >= '0' && seed <= '9' ? seed : char('0' + uchar(seed) % 10);
        v.pin = QByteArray::number(qint64(i) * 7919 % 1000003) + QByteArray(1, pinSeed);
        while (v.pin.size() < pinLength)
            v.pin += QByteArray::number((v.pin.size() * 3 + i) % 10);
        list << v;
    }
    return list;
}

// "Batch No.,Network,Denomination,Serial No.,PIN," then one record a line,
// each with a trailing comma, on LF line ends.
inline QByteArray csvFile(const QByteArray &network, const QByteArray &amount, const QList<Voucher> &list)
{
    QByteArray file = "Batch No.,Network,Denomination,Serial No.,PIN,\n";
    file.reserve(list.size() * 64);
    int batch = 1;
    for (const Voucher &v : list) {
        const QByteArray number = QByteArray::number(batch++);
        file += "BT" + QByteArray(10 - number.size(), '0') + number + ',' + network + ',' + amount + ',' + v.serial
                + ',' + v.pin + ",\n";
    }
    return file;
}

// A header line and one record a line, the first field the line's number,
// tab-separated, on CR LF line ends.
inline QByteArray txtFile(const QByteArray &network, const QByteArray &amount, const QList<Voucher> &list)
{
    QByteArray file = "SN\tBATCH NO\tNETWORK\tAMOUNT\tSERIAL\tPIN\r\n";
    file.reserve(list.size() * 64);
    int line = 2;
    for (const Voucher &v : list) {
        const QByteArray number = QByteArray::number(line - 1);
        file += QByteArray::number(line++) + "\tBT" + QByteArray(10 - number.size(), '0') + number + '\t' + network
                + '\t' + amount + '\t' + v.serial + '\t' + v.pin + "\r\n";
    }
    return file;
}

} // namespace bulkfiles
