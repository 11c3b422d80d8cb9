// cardmill-provision DATABASE_FILE
//   Creates the application database with its company row and the delivered
//   accounts when the file is missing; leaves an existing file untouched.
// cardmill-provision DATABASE_FILE --password USER NEW_PASSWORD
//   Sets the password of an existing account.
#include "AppDb.h"
#include "Provision.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = application.arguments();
    if (args.size() == 5 && args.at(2) == QLatin1String("--password")) {
        QString error;
        if (!provision::setPassword(args.at(1), app::databasePassword(), args.at(3), args.at(4), &error)) {
            err << "Could not change the password: " << error << "\n";
            return 1;
        }
        out << "Password of " << args.at(3) << " changed.\n";
        return 0;
    }
    if (args.size() != 2) {
        err << "usage: cardmill-provision DATABASE_FILE\n"
               "       cardmill-provision DATABASE_FILE --password USER NEW_PASSWORD\n";
        return 2;
    }
    const QString path = args.at(1);
    if (QFileInfo::exists(path)) {
        QString error;
        if (!provision::upgradeDatabase(path, app::databasePassword(), &error)) {
            err << "Could not bring " << path << " up to date: " << error << "\n";
            return 1;
        }
        out << "Database " << path << " already exists; its data is left as it is.\n";
        return 0;
    }
    QString error;
    if (!provision::createDatabase(path, app::databasePassword(), true, &error)) {
        err << "Could not create " << path << ": " << error << "\n";
        return 1;
    }
    out << "Created " << path << "\n";
    return 0;
}
