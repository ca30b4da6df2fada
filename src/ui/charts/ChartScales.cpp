/*
 * Turns value and date domains into axis positions and ticks. For values, a domain is widened to
 * whole multiples of a rounded step, and a linear scale then converts between values and pixels.
 * For dates, a step is picked from a fixed table by counting ticks cheaply; the same step then
 * drives both the tick dates and the wording of their labels. Nothing here keeps state beyond that
 * constant table.
 */
#include "ui/charts/ChartScales.h"

#include "locale/DateNames.h"

#include <algorithm>
#include <cmath>

namespace pennrook::ui::charts {

double LinearScale::map(double value) const
{
    const double span = domainMax - domainMin;
    // The negated test catches a NaN span as well as zero, so neither reaches the division. Values
    // outside the domain are not clamped: they land beyond the range.
    if (!(std::abs(span) > 0)) return (rangeStart + rangeEnd) / 2;
    return rangeStart + (value - domainMin) / span * (rangeEnd - rangeStart);
}

double LinearScale::invert(double position) const
{
    const double range = rangeEnd - rangeStart;
    if (!(std::abs(range) > 0)) return (domainMin + domainMax) / 2;
    return domainMin + (position - rangeStart) / range * (domainMax - domainMin);
}

double niceStep(double span, int desiredTicks)
{
    span = std::abs(span);
    if (!std::isfinite(span) || span <= 0) return 1;
    const double raw = span / std::max(1, desiredTicks);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // With a span of 23 and 5 ticks, raw is 4.6 and magnitude 1, so the step is 5; a span of 40
    // gives 8, which passes every multiple and becomes 10.
    const double residual = raw / magnitude;
    // The smallest nice multiple that is not below the raw step (a hair of tolerance, so a span
    // of exactly 5 × 2 does not jump to 2.5).
    for (double nice : {1.0, 2.0, 2.5, 5.0})
        if (residual <= nice * (1 + 1e-9)) return nice * magnitude;
    return 10 * magnitude;
}

// For 3 to 17 with 5 desired ticks, the step is 5 and the domain becomes 0 to 20, with ticks at 0,
// 5, 10, 15 and 20.
NiceDomain niceDomain(double min, double max, int desiredTicks, bool includeZero)
{
    if (!std::isfinite(min)) min = 0;
    if (!std::isfinite(max)) max = 0;
    if (min > max) std::swap(min, max);
    if (includeZero) {
        min = std::min(min, 0.0);
        max = std::max(max, 0.0);
    }
    if (max - min <= 0) {
        if (max == 0) {
            max = 1;
        } else {
            // A lone value of 8 becomes 4 to 12, and -8 becomes -12 to -4.
            const double half = std::abs(max) / 2;
            min -= half;
            max += half;
        }
    }
    NiceDomain domain;
    domain.step = niceStep(max - min, desiredTicks);
    // The small nudges absorb division error: 0.3 / 0.1 comes out just under 3, and a bare floor
    // would add a needless step below.
    const double first = std::floor(min / domain.step + 1e-9);
    const double last = std::ceil(max / domain.step - 1e-9);
    domain.min = first * domain.step;
    domain.max = last * domain.step;
    // A pathological step (a span near the limits of a double) falls back to the two ends.
    if (!(last - first <= 1000)) {
        domain.min = min;
        domain.max = max;
        domain.step = max - min;
        domain.ticks = {min, max};
        return domain;
    }
    for (double k = first; k <= last; k += 1) {
        const double tick = k * domain.step;
        domain.ticks.append(tick == 0 ? 0.0 : tick);  // never "-0"
    }
    return domain;
}

// ---- Dates

const QList<DateStep>& dateSteps()
{
    // Order matters: chooseDateStep takes the first entry that fits and falls back to the last.
    // The month counts all divide 12, so ticks repeat on the same months each year.
    static const QList<DateStep> steps = {
        {DateUnit::day, 1},    {DateUnit::day, 2},    {DateUnit::week, 1},   {DateUnit::week, 2},
        {DateUnit::month, 1},  {DateUnit::month, 2},  {DateUnit::month, 3},  {DateUnit::month, 6},
        {DateUnit::year, 1},   {DateUnit::year, 2},   {DateUnit::year, 5},   {DateUnit::year, 10},
        {DateUnit::year, 25},  {DateUnit::year, 50},  {DateUnit::year, 100},
    };
    return steps;
}

namespace {

// How many ticks `step` gives over [first, last], without making them.
qint64 countTicks(QDate first, QDate last, DateStep step)
{
    const qint64 days = first.daysTo(last);
    switch (step.unit) {
    case DateUnit::day: return days / step.count + 1;
    // An upper bound, since the weekday of the first date is ignored: a single day counts as 2 for
    // weekly steps. Overcounting can only lead to a coarser step, not to too many ticks.
    case DateUnit::week: return (days + 7) / (7 * step.count) + 1;
    case DateUnit::month: {
        const qint64 months = (last.year() - first.year()) * 12 + (last.month() - first.month());
        return months / step.count + 1;
    }
    case DateUnit::year: return (last.year() - first.year()) / step.count + 1;
    }
    return days + 1;
}

}  // namespace

QList<QDate> dateTicks(QDate first, QDate last, DateStep step)
{
    QList<QDate> ticks;
    if (!first.isValid() || !last.isValid() || last < first || step.count < 1) return ticks;
    switch (step.unit) {
    case DateUnit::day:
        for (QDate d = first; d <= last; d = d.addDays(step.count)) ticks.append(d);
        break;
    case DateUnit::week: {
        // Days to the next Monday: 0 from a Monday, 5 from a Wednesday, 1 from a Sunday.
        QDate d = first.addDays((8 - first.dayOfWeek()) % 7);
        for (; d <= last; d = d.addDays(7 * step.count)) ticks.append(d);
        break;
    }
    case DateUnit::month: {
        QDate d(first.year(), first.month(), 1);
        // From February 10 with a count of 3, this moves to March 1, and the alignment below then
        // reaches April 1.
        if (d < first) d = d.addMonths(1);
        while ((d.month() - 1) % step.count != 0) d = d.addMonths(1);
        for (; d <= last; d = d.addMonths(step.count)) ticks.append(d);
        break;
    }
    case DateUnit::year: {
        int year = first.year() + (QDate(first.year(), 1, 1) < first ? 1 : 0);
        while (year % step.count != 0) ++year;
        for (QDate d(year, 1, 1); d <= last; d = d.addYears(step.count)) ticks.append(d);
        break;
    }
    }
    return ticks;
}

DateStep chooseDateStep(QDate first, QDate last, int maxTicks)
{
    const auto& steps = dateSteps();
    if (!first.isValid() || !last.isValid() || last < first) return steps.first();
    maxTicks = std::max(1, maxTicks);
    for (const DateStep& step : steps)
        if (countTicks(first, last, step) <= maxTicks) return step;
    // A span too long even for the coarsest step still gets it, so maxTicks can be exceeded here.
    return steps.last();
}

QString dateTickText(QDate date, DateStep step, bool spansYears)
{
    switch (step.unit) {
    case DateUnit::day:
    case DateUnit::week: return locale::formatDayMonth(date.month(), date.day());
    case DateUnit::month:
        if (spansYears && date.month() == 1) return QString::number(date.year());
        return locale::shortMonthSymbol(date.month());
    case DateUnit::year: return QString::number(date.year());
    }
    return {};
}

QString fullDateText(QDate date) { return locale::formatDate(date.month(), date.day(), date.year()); }

}  // namespace pennrook::ui::charts
