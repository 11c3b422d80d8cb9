// cardmill-provision DATABASE_FILE
// Creates the application database with its company row and the delivered
// accounts when the file is missing; leaves an existing file untouched.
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
    if (args.size() != 2) {
        err << "usage: cardmill-provision DATABASE_FILE\n";
        return 2;
    }
    const QString path = args.at(1);
    if (QFileInfo::exists(path)) {
        out << "Database " << path << " already exists; left as it is.\n";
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
