/*
 * Turns dates into month or year keys, lists the distinct ones newest first, and steps from one
 * key to the one before. The keys are prefixes of the day text, so cutting, comparing and sorting
 * need no date parsing. The clock overload only works out the current key and hands over to the
 * overload that takes it.
 */
#include "model/assets/HistoryPeriod.h"

#include "locale/FigureTexts.h"
#include "locale/Localize.h"

#include <QtCore/QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace pennrook::model::assets {

namespace {

// "2025-03-14" is cut to "2025-03" by month and to "2025" by year.
qsizetype historyPeriodKeyLength(HistoryPeriod period) { return period == HistoryPeriod::monthly ? 7 : 4; }

}  // namespace

QString historyPeriodLabel(HistoryPeriod period)
{
    return locale::localize(period == HistoryPeriod::monthly ? u"bills.monthly" : u"bills.yearly");
}

QString periodKeyOf(const QString& day, HistoryPeriod period) { return day.left(historyPeriodKeyLength(period)); }

QString currentPeriodKey(HistoryPeriod period, const calendar::Clock& clock)
{
    return periodKeyOf(calendar::dayKey(clock.today()), period);
}

QStringList historyPeriodKeys(const QStringList& dates, HistoryPeriod period, const QString& currentKey)
{
    QSet<QString> seen;
    QStringList keys;
    seen.insert(currentKey);
    keys.append(currentKey);
    // Snapshots of one period mostly follow one another: a date of the same period as the one
    // before it is passed over without making its key.
    const qsizetype length = historyPeriodKeyLength(period);
    // A view into the strings of `dates`, which stay unchanged for the whole loop, so nothing is
    // copied for a repeat. It catches neighbours only; `seen` catches a period that returns later.
    std::optional<QStringView> previous;
    for (const QString& date : dates) {
        const QStringView view = QStringView(date).left(length);
        if (previous && *previous == view) continue;
        previous = view;
        QString key = view.toString();
        if (seen.contains(key)) continue;
        seen.insert(key);
        keys.append(std::move(key));
    }
    // Descending text order puts "2025-03" before "2024-12".
    std::sort(keys.begin(), keys.end(), std::greater<>());
    return keys;
}

QStringList historyPeriodKeys(const QStringList& dates, HistoryPeriod period, const calendar::Clock& clock)
{
    return historyPeriodKeys(dates, period, currentPeriodKey(period, clock));
}

std::optional<QString> previousPeriodKey(const QString& key, HistoryPeriod period)
{
    if (period == HistoryPeriod::monthly) {
        const QString shifted = locale::shiftMonthKey(key, -1);
        // An unchanged key is taken as one that could not be shifted.
        if (shifted == key) return std::nullopt;
        return shifted;
    }
    // A year: a whole decimal number with an optional sign, nothing else (no blanks).
    const qsizetype first = key.startsWith(u'+') || key.startsWith(u'-') ? 1 : 0;
    if (key.size() == first) return std::nullopt;
    for (qsizetype i = first; i < key.size(); ++i)
        if (key[i] < u'0' || key[i] > u'9') return std::nullopt;
    bool ok = false;
    const qlonglong year = (key.startsWith(u'+') ? key.mid(1) : key).toLongLong(&ok, 10);
    // A number beyond 64 bits fails the conversion, and the lowest one is refused because
    // subtracting 1 would overflow. "+2025" gives "2024".
    if (!ok || year == std::numeric_limits<qlonglong>::min()) return std::nullopt;
    return QString::number(year - 1);
}

QString historyKeyLabel(const QString& key, HistoryPeriod period)
{
    return period == HistoryPeriod::monthly ? locale::monthYearLabel(key) : key;
}

}  // namespace pennrook::model::assets
