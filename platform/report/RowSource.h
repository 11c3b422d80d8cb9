// The rows a report binds to its detail band, read a range at a time so
// that a job of any size never has to sit in memory whole.
#pragma once

#include "Database.h"

#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <exception>
#include <memory>

namespace report {

class RowSource {
public:
    virtual ~RowSource();
    // The column names; a design finds its fields in them in any letter case.
    virtual QStringList columns() const = 0;
    // The number of rows, one band each.
    virtual int rowCount() const = 0;
    // Rows first .. first + count - 1 (0-based, within rowCount()), each
    // with a value per column; a null value prints empty. May throw
    // ReportError or db::DbError.
    virtual QVector<QVariantList> rows(int first, int count) const = 0;
};

// Rows held in memory, as a query returns them; a report reads them
// through ResultRows.
using DataSource = db::Connection::Result;

// The rows of a query result held in memory. An lvalue result is read in
// place and must outlive the source; a temporary one is kept by the source.
class ResultRows : public RowSource {
public:
    explicit ResultRows(const db::Connection::Result &result);
    explicit ResultRows(db::Connection::Result &&result);

    QStringList columns() const override;
    int rowCount() const override;
    QVector<QVariantList> rows(int first, int count) const override;

private:
    std::shared_ptr<const db::Connection::Result> m_owned;
    const db::Connection::Result &m_result;
};

// The text of a failure thrown by a row source or the report layer.
QString describeFailure(const std::exception &e);

} // namespace report
