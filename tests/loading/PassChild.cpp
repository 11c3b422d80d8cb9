// Child process of the killed-load test: loads a PIN file into the database
// of an application folder and says on standard output how far it got.
//   loading_pass_child <application folder> <file> <network> <batch>
#include "AppFolder.h"
#include "LoadJob.h"
#include "PinRegister.h"

#include <QDateTime>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    app::setAppFolder(QString::fromLocal8Bit(argv[1]));
    ledger::setRegisterKey(app::databasePassword());
    db::Connection connection;
    connection.open(app::databasePath(), app::databasePassword());
    loading::PinFileReader reader;
    if (!reader.open(QString::fromLocal8Bit(argv[2]), nullptr))
        return 3;
    loading::PassRequest request;
    request.network = QString::fromLocal8Bit(argv[3]);
    request.batch = QString::fromLocal8Bit(argv[4]);
    request.loader = QStringLiteral("child");
    request.started = QDateTime::currentDateTime();
    request.progress = [](qint64 stored) {
        if (stored % 1000 == 0) {
            std::printf("stored %lld\n", static_cast<long long>(stored));
            std::fflush(stdout);
        }
    };
    const loading::PassResult result = loading::runLoadPass(connection, reader, request);
    std::printf("done %lld\n", static_cast<long long>(result.stored));
    return 0;
}
