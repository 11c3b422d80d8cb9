// The reports' own connection: made once at the first job of a run and
// closed and opened again before every job. No voucher data passes through
// it, so it opens no database connection of its own: opening checks that
// the application database it names is there.
#pragma once

#include <QString>

namespace printing {

class ReportConnection {
public:
    enum State { Closed = 0, Open = 1 };

    // The one instance; the first touch of a run sets the connection text.
    static ReportConnection &pelno();

    QString connectionString() const { return m_connectionString; }
    State state() const { return m_state; }
    // Opens on the database named by the connection text; false (and
    // closed) when that file is missing.
    bool open();
    void close() { m_state = Closed; }

    // Counters for tests.
    int initializeCount() const { return m_initializeCount; }
    int openCount() const { return m_openCount; }

    // Before each job: close when open, open again; errors are ignored.
    static void reopenForJob();

private:
    ReportConnection();
    QString m_connectionString;
    State m_state = Closed;
    int m_initializeCount = 0;
    int m_openCount = 0;
};

} // namespace printing
