// The print system behind a printer. Painting the sheets into a printer
// and ending its painter hands the job over; whether the system took it is
// asked here, after that. Tests replace it to play a refusing printer.
#pragma once

#include <QString>

class QPrinter;

namespace report {

class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    // Asked once the painter on printer has ended. Returns what the print
    // system answered when it did not take the job, or an empty text when
    // it took it or the sheets went to a file.
    virtual QString refusal(const QPrinter &printer) = 0;
};

// The print system in use: the real one unless a test installed another.
PrintSystem &printSystem();
// nullptr restores the real one.
void setPrintSystem(PrintSystem *system);

} // namespace report
