// The due texts of the calendar rules. The date and weekday names themselves belong to the
// language layer; these rules only choose which text and pass it the numbers.

#include "model/calendar/DueDates.h"

#include "locale/DateNames.h"
#include "locale/Localize.h"

#include <algorithm>
#include <climits>

namespace pennrook::model {

namespace {

int toInt(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

}  // namespace

QString calendar::dayKeyLabel(const QString& key, const Clock& clock)
{
    const auto pieces = QStringView(key).split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3) return key;
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        QStringView p = pieces[i];
        if (p.startsWith(QLatin1Char('+'))) p = p.mid(1);
        bool ok = !p.isEmpty();
        for (QChar c : p) ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!ok) return key;
        numbers[i] = p.toInt(&ok);
        if (!ok) return key;
    }
    const auto [year, month, day] = numbers;
    if (year == clock.today().year()) return locale::formatDayMonth(month, day);
    return locale::formatDate(month, day, year);
}

QString calendar::dayOfMonthLabel(qint64 day)
{
    return locale::localize(u"common.day", {{u"day", QString::number(day)}});
}

QString calendar::everyWeekdayLabel(qint64 weekday)
{
    return locale::localize(u"common.every", {{u"weekday", locale::weekdaySymbol(toInt(weekday))}});
}

}  // namespace pennrook::model
