/*
 * Each accessor returns one function-local static, made on first call and shared by every caller.
 */
#include "Session.h"

namespace app {

QString &CurrentUserName()
{
    static QString name;
    return name;
}

QString &CurrentUserDesig()
{
    static QString desig;
    return desig;
}

db::Recordset &AppRecordset()
{
    static db::Recordset recordset;
    return recordset;
}

} // namespace app
