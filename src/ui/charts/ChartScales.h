#pragma once

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

// The scales of the chart layer: value and date domains mapped onto a plot's pixels, and the ticks
// an axis shows along them. Pure arithmetic; the layout and the painter take it from here.
namespace pennrook::ui::charts {

// A domain mapped linearly onto a range of pixels (either may run backwards: a y axis grows
// upwards, a right-to-left x axis leftwards). An empty domain maps everything to the middle.
struct LinearScale {
    double domainMin = 0;
    double domainMax = 1;
    double rangeStart = 0;
    double rangeEnd = 1;

    double map(double value) const;
    double invert(double position) const;
    bool operator==(const LinearScale&) const = default;
};

// The step between ticks for `span` split into about `desiredTicks` parts: 1, 2, 2.5 or 5 times a
// power of ten, never smaller than the span needs (so there are at most desiredTicks + 1 ticks).
double niceStep(double span, int desiredTicks);

// A value domain widened to whole steps, with its ticks.
struct NiceDomain {
    double min = 0;
    double max = 1;
    double step = 1;
    QList<double> ticks;
};
// `includeZero` stretches the domain to zero (bars and areas stand on it). An empty or single-value
// domain is widened around its value ([0, 1] for nothing but zeros); values that are not finite are
// treated as zero.
NiceDomain niceDomain(double min, double max, int desiredTicks, bool includeZero);

// ---- Dates
//
// A date axis runs on Julian day numbers (QDate::toJulianDay), so a day is one unit whatever the
// calendar around it.

enum class DateUnit { day, week, month, year };

struct DateStep {
    DateUnit unit = DateUnit::day;
    int count = 1;
    bool operator==(const DateStep&) const = default;
};

// The steps an axis tries, finest first.
const QList<DateStep>& dateSteps();

// The tick dates of `step` within [first, last]: every `count` days from `first`; Mondays (every
// other one for two weeks); the first days of months whose number − 1 is a multiple of the count
// (quarters start in January, April, July and October); the first days of years that are multiples
// of the count.
QList<QDate> dateTicks(QDate first, QDate last, DateStep step);

// The finest step whose ticks number at most `maxTicks` (at least one is always allowed).
DateStep chooseDateStep(QDate first, QDate last, int maxTicks);

// The label of a tick: "Mar 5" for days and weeks, the short month for months (January shows its
// year when `spansYears`), the year for years; in the current app language.
QString dateTickText(QDate date, DateStep step, bool spansYears);
// A full date ("Mar 5, 2025"), for annotations and accessible descriptions.
QString fullDateText(QDate date);

}  // namespace pennrook::ui::charts
