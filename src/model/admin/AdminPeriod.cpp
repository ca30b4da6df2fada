/*
 * Turns a period into query parameters; isAllTime() returns first, so both optionals hold values
 * when dereferenced.
 */
#include "model/admin/AdminPeriod.h"

namespace pennrook::model::admin {

QMap<QString, QString> AdminPeriod::queryParameters() const
{
    if (isAllTime()) return {};
    return {{QStringLiteral("year"), QString::number(*year)}, {QStringLiteral("month"), QString::number(*month)}};
}

}  // namespace pennrook::model::admin
