/*
 * Chains the key reader and the Julian day arithmetic, so unreadable text and impossible days both
 * come out as 0.
 */
#include "model/calendar/DayNumbers.h"

namespace pennrook::model::calendar {

qint32 plainDayNumber(QStringView key)
{
    DayParts parts;
    return readPlainDayKey(key, parts) ? julianDayOf(parts) : 0;
}

}  // namespace pennrook::model::calendar
