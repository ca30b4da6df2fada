#pragma once

namespace pennrook::model::calendar {

// How often a dated rule repeats: every week on a weekday, every month on a day of the month, or
// every year on a month and day.
enum class Frequency { weekly, monthly, yearly };

}  // namespace pennrook::model::calendar
