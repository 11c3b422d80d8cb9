// The company settings window's list, discipline and inactive-account
// procedures. No control or event of the program calls them; they work on
// the controls they are given: a list, a count box, a captioned container
// whose caption titles their messages, and the window's location box Text1.
#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace legacy {

// The characters of the generated accounts, from random numbers in [0, 1):
// the number times 9 (a digit) or times 25 (a letter from A), taken in
// single precision and rounded to the nearest whole number, a half to the
// even neighbour.
QChar randomDigit(double r);
QChar randomLetter(double r);

class FieldProcedures {
public:
    struct Controls {
        QComboBox *list = nullptr;
        QLineEdit *countBox = nullptr;
        QGroupBox *container = nullptr;
        QLineEdit *Text1 = nullptr;
    };
    explicit FieldProcedures(const Controls &controls);

    // Fills the list with the distinct institution names.
    void LoadInstitutionList();
    // Fills the list with the distinct discipline names.
    void LoadDisciplineList();
    // Stores the text of Text1 as a new discipline.
    void AddDiscipline();
    // Deletes the discipline chosen in the list, after a confirmation.
    void RemoveDiscipline();
    // Creates as many accounts as the count box says (a positive whole
    // number), with new random user names and passwords, status "Inactive".
    void CreateInactiveUsers();

    // The random numbers in [0, 1) behind the generated accounts. The
    // default comes from a generator seeded once per run; tests supply their
    // own. nullptr restores the default.
    using RandomSource = std::function<double()>;
    static void setRandomSource(RandomSource source);

private:
    QString title() const;
    void fillList(const QString &sql, const QString &field);

    Controls m_c;
};

} // namespace legacy
