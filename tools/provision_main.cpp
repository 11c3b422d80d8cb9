// cardmill-provision DATABASE_FILE
//   Creates the application database with its company row and the delivered
//   accounts when the file is missing; leaves an existing file untouched.
// cardmill-provision DATABASE_FILE --password USER NEW_PASSWORD
//   Sets the password of an existing account.
// --help and --version print and change nothing.
#include "AccountText.h"
#include "AppFolder.h"
#include "Provision.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cardmill-provision"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CARDMILL_VERSION));
    QTextStream err(stderr);
    QTextStream out(stdout);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates the application database when it is missing, or sets an account's password."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("Sets the password of the account <user> to NEW_PASSWORD."),
                                            QStringLiteral("user"));
    parser.addOption(passwordOption);
    parser.addPositionalArgument(QStringLiteral("DATABASE_FILE"), QStringLiteral("The database file."));
    parser.addPositionalArgument(QStringLiteral("NEW_PASSWORD"), QStringLiteral("With --password: the new password."),
                                 QStringLiteral("[NEW_PASSWORD]"));
    // Prints the help or the version and ends, or ends on an unknown option.
    parser.process(application);

    const QStringList args = parser.positionalArguments();
    const bool setPassword = parser.isSet(passwordOption);
    if (args.size() != (setPassword ? 2 : 1)) {
        err << "usage: cardmill-provision DATABASE_FILE\n"
               "       cardmill-provision DATABASE_FILE --password USER NEW_PASSWORD\n"
               "       cardmill-provision --help | --version\n";
        return 2;
    }
    const QString path = args.at(0);
    // A path that reads as an option is a mistyped option, never a file to make.
    if (path.startsWith(QLatin1Char('-'))) {
        err << "Refused: \"" << path << "\" is an option, not a database file.\n";
        return 2;
    }

    if (setPassword) {
        const QString user = parser.value(passwordOption);
        QString error;
        if (!provision::setPassword(path, app::databasePassword(), user, args.at(1), &error)) {
            err << "Could not change the password: " << error << "\n";
            return 1;
        }
        out << "Password of " << user << " changed.\n";
        return 0;
    }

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
