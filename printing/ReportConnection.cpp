/*
 * Keeps one report connection, built on first use, whose text is the application database path;
 * opening only checks that a non-empty file is there.
 */
#include "ReportConnection.h"
#include "AppDb.h"

#include <QFileInfo>

namespace printing {

ReportConnection::ReportConnection()
{
    m_connectionString = app::databasePath();
    ++m_initializeCount;
}

ReportConnection &ReportConnection::pelno()
{
    static ReportConnection instance;
    return instance;
}

bool ReportConnection::open()
{
    const QFileInfo file(m_connectionString);
    // A missing, non-regular or empty file leaves the state Closed.
    m_state = file.isFile() && file.size() > 0 ? Open : Closed;
    if (m_state == Open)
        ++m_openCount;
    return m_state == Open;
}

void ReportConnection::reopenForJob()
{
    ReportConnection &connection = pelno();
    if (connection.state() != Closed)
        connection.close();
    connection.open();
}

} // namespace printing
