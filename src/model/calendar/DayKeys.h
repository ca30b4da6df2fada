#pragma once

#include <QtCore/QDate>
#include <QtCore/QStringView>

#include <optional>

// Day keys: the "yyyy-MM-dd" texts the document stores its days as.
namespace pennrook::model::calendar {

// The year, month and day of a day key: its first ten characters split at "-", the pieces that are
// whole numbers kept; exactly three must remain. Ranges are not checked here.
struct DayParts {
    int year = 0;
    int month = 0;
    int day = 0;
};
std::optional<DayParts> dayParts(QStringView key);

// The calendar day a key names. A key whose numbers name no real day (month 13, 30 February) gives
// none rather than a day it rolls over to: every day-key text of the program shows such a key as
// it is stored, and a form opened on it starts from today instead of an invented day.
std::optional<QDate> dateFromDayKey(QStringView key);

}  // namespace pennrook::model::calendar
