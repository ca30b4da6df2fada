/*
 * Works out the dates, bars and hit tests of the console's charts from values the caller passes
 * in; the current time is an argument too, so the same input gives the same result. The period
 * menu reads that time in the computer's zone, while the window and the revenue bars reduce it to
 * a UTC day. A period's month is tested for validity before it is used, and an impossible one is
 * handled like all time. Revenue bars are laid out empty over the whole range first and filled
 * from the series afterwards, so days without revenue keep their place.
 */
#include "model/admin/AdminChartModel.h"

#include "locale/IcuDates.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>

#include <cmath>
#include <numbers>
#include <vector>

namespace pennrook::model::admin {

QString adminPeriodText(const AdminChartPeriod& period)
{
    if (!period) return QStringLiteral("All time");
    const QDate first(period->year, period->month, 1);
    if (!first.isValid()) return QString::number(period->month) + u'/' + QString::number(period->year);
    // ICU orders the month and year as the user's locale wants them; when it gives no text, the
    // fixed English form below stands in.
    if (auto text = locale::icu::formatWithSkeleton(QLocale().name(), QStringLiteral("yMMMM"), first)) return *text;
    return QLocale(QLocale::English).toString(first, QStringLiteral("MMMM yyyy"));
}

QList<AdminChartPeriod> recentAdminPeriods(const QDateTime& now)
{
    QList<AdminChartPeriod> periods{std::nullopt};
    const QDate today = now.toLocalTime().date();
    for (int offset = 0; offset > -12; --offset) {
        // addMonths shortens the day where needed (31 March less one month is the last day of
        // February), so no month is skipped or listed twice.
        const QDate month = today.addMonths(offset);
        if (month.isValid()) periods.append(AdminChartMonth{month.year(), month.month()});
    }
    return periods;
}

AdminOverviewWindow AdminOverviewWindow::make(bool rolling, const AdminChartPeriod& period, const QDateTime& now)
{
    const QDate today = adminUTCDayOf(now);
    AdminOverviewWindow window{.start = std::nullopt, .end = today, .rolling = rolling};
    if (rolling) {
        // Both ends count, so 29 days back makes 30 days.
        window.start = today.addDays(-29);
        return window;
    }
    if (!period) return window;
    const QDate first(period->year, period->month, 1);
    // A month that does not exist leaves the start open, the same window as all time.
    if (!first.isValid()) return window;
    const QDate last = first.addMonths(1).addDays(-1);
    window.start = first;
    // On 10 March the period March ends on the 10th, while February keeps its own last day.
    window.end = last < today ? last : today;
    return window;
}

// The dates come by value because they are sorted here; the caller's list keeps its order.
std::optional<QDateTime> AdminChartSelection::snap(const QDateTime& pointer, QList<QDateTime> dates, Mode mode)
{
    if (dates.isEmpty()) return std::nullopt;
    std::sort(dates.begin(), dates.end());
    if (mode == Mode::nearest) {
        QDateTime best = dates.first();
        qint64 bestDistance = std::abs(best.msecsTo(pointer));
        for (qsizetype i = 1; i < dates.size(); ++i) {
            const qint64 distance = std::abs(dates[i].msecsTo(pointer));
            // The strict comparison over ascending dates is what keeps the earlier date on a tie.
            if (distance < bestDistance) best = dates[i], bestDistance = distance;
        }
        return best;
    }
    for (qsizetype i = dates.size() - 1; i >= 0; --i)
        if (dates[i] <= pointer) return dates[i];
    // The pointer lies before the first date, so the first bar takes it.
    return dates.first();
}

void AdminChartSelection::togglePin(const std::optional<QDateTime>& date)
{
    // An absent date also releases the pin.
    pinned = (date && pinned && *date == *pinned) ? std::nullopt : date;
    hovered.reset();
}

void AdminChartSelection::step(int offset, const QList<QDateTime>& dates)
{
    QList<QDateTime> sorted = dates;
    std::sort(sorted.begin(), sorted.end());
    // Without duplicates a step of one always reaches a different date, except at the ends; unique
    // needs the sorted order.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const qsizetype n = sorted.size();
    if (n == 0) {
        clear();
        return;
    }
    // The starting place lies just outside the list: with five dates, +1 from -1 gives 0 and -1
    // from 5 gives 4. An active date missing from the list keeps this start as well.
    qsizetype position = offset <= 0 ? n : -1;
    if (const auto current = active()) {
        const auto it = std::lower_bound(sorted.cbegin(), sorted.cend(), *current);
        if (it != sorted.cend() && *it == *current) position = it - sorted.cbegin();
    }
    // The step may start from a hovered date; the result is pinned, and the hover is dropped.
    pinned = sorted[std::clamp<qsizetype>(position + offset, 0, n - 1)];
    hovered.reset();
}

void AdminChartSelection::dropMissing(const QList<QDateTime>& dates)
{
    if (pinned && !dates.contains(*pinned)) pinned.reset();
    if (hovered && !dates.contains(*hovered)) hovered.reset();
}

namespace {
// The bar a day falls into, as a number: the day itself for daily bars, the 7-day block counted
// from the first day, or the calendar month.
qint64 bucketKey(QDate day, AdminRevenueRange range, QDate firstDay)
{
    switch (range) {
    case AdminRevenueRange::week:
    case AdminRevenueRange::month: return day.toJulianDay();
    // Ninety days give keys 0 to 12: twelve full blocks and a last one of six days.
    case AdminRevenueRange::quarter: return firstDay.daysTo(day) / 7;
    // Multiplying by twelve keeps months of different years apart and in order: December 2024 is
    // 24300, January 2025 is 24301.
    case AdminRevenueRange::year: return qint64(day.year()) * 12 + day.month();
    }
    return 0;
}
}  // namespace

QString rawText(AdminRevenueRange range) { return platform::rawQString(range); }

std::optional<AdminRevenueRange> adminRevenueRangeFromRaw(const QString& raw)
{
    return platform::fromRawString<AdminRevenueRange>(raw);
}

double adminRevenueBucketsTotal(const QList<AdminRevenueBucket>& buckets)
{
    double total = 0;
    for (const AdminRevenueBucket& bucket : buckets) total += bucket.amount;
    return total;
}

QList<AdminRevenueBucket> adminRevenueBuckets(const QList<AdminChartAmount>& series, AdminRevenueRange range,
                                              const AdminChartPeriod& period, const QDateTime& now)
{
    std::optional<QDate> periodStart;
    QDate lastDay = adminUTCDayOf(now);
    if (period) {
        const QDate first(period->year, period->month, 1);
        if (first.isValid()) {
            periodStart = first;
            const QDate monthEnd = first.addMonths(1).addDays(-1);
            if (monthEnd < lastDay) lastDay = monthEnd;
        }
    }
    QDate firstDay;
    switch (range) {
    case AdminRevenueRange::week: firstDay = lastDay.addDays(-6); break;
    case AdminRevenueRange::month: firstDay = lastDay.addDays(-29); break;
    case AdminRevenueRange::quarter: firstDay = lastDay.addDays(-89); break;
    // Going to the first of the month before stepping back gives whole months: 15 March 2025
    // starts the range at 1 April 2024, twelve bars with March cut at the 15th.
    case AdminRevenueRange::year: firstDay = QDate(lastDay.year(), lastDay.month(), 1).addMonths(-11); break;
    }
    if (!firstDay.isValid()) firstDay = lastDay;
    // A month period cuts off the earlier days. For a month still ahead this puts the first day
    // after the last, and the result is empty.
    if (periodStart && *periodStart > firstDay) firstDay = *periodStart;
    QList<AdminRevenueBucket> bars;
    if (firstDay > lastDay) return bars;

    // The bar of each day of the range, by the day's place in it: a point finds its bar without a
    // calendar or a table lookup.
    const qint64 firstJulian = firstDay.toJulianDay(), lastJulian = lastDay.toJulianDay();
    std::vector<qsizetype> barOfDay;
    barOfDay.reserve(size_t(lastJulian - firstJulian + 1));
    std::optional<qint64> lastKey;
    for (QDate day = firstDay; day.isValid() && day <= lastDay; day = day.addDays(1)) {
        const qint64 key = bucketKey(day, range, firstDay);
        const QDateTime dayEnd = adminUTCStart(day.addDays(1));
        // Days run in order, so those of one bar are neighbours and comparing with the last key is
        // enough; each further day pushes the bar's end forward.
        if (lastKey == key) {
            bars.last().endDate = dayEnd;
        } else {
            lastKey = key;
            bars.append({adminUTCStart(day), 0.0, dayEnd});
        }
        barOfDay.push_back(bars.size() - 1);
    }
    for (const AdminChartAmount& point : series) {
        // One NaN or infinity would spoil its bar and the total.
        if (!std::isfinite(point.amount)) continue;
        // Ten characters are read as a day and get no second try; any other length is read as a
        // stamp first, then as an instant reduced to its UTC day.
        std::optional<QDate> day = point.date.size() == 10 ? adminUTCDay(point.date) : adminUTCDayOfStamp(point.date);
        if (!day && point.date.size() != 10)
            if (const auto instant = cachedAdminDate(point.date)) day = adminUTCDayOf(*instant);
        if (!day) continue;
        const qint64 place = day->toJulianDay() - firstJulian;
        if (place < 0 || place > lastJulian - firstJulian || place >= qint64(barOfDay.size())) continue;
        bars[barOfDay[size_t(place)]].amount += point.amount;
    }
    return bars;
}

std::optional<int> donutSliceIndex(const QList<qint64>& values, QPointF point, QSizeF size, double innerRatio)
{
    if (values.isEmpty()) return std::nullopt;
    const double dx = point.x() - size.width() / 2;
    const double dy = point.y() - size.height() / 2;
    const double distance = std::sqrt(dx * dx + dy * dy);
    double total = 0;
    for (const qint64 v : values) total += double(std::max<qint64>(v, 0));
    const double radius = std::min(size.width(), size.height()) / 2;
    // The negated comparisons turn away NaN as well as zero; both rims of the ring still count as
    // inside.
    if (!(radius > 0) || distance > radius || distance < innerRatio * radius || !(total > 0)) return std::nullopt;
    // Screen y grows downwards, so atan2(dx, -dy) is 0 at twelve o'clock and grows clockwise.
    // Straight right of the centre is a quarter turn: with values 1 and 3 the target is 1, the
    // first running sum is not above it, and index 1 is returned.
    double angle = std::atan2(dx, -dy);
    if (angle < 0) angle += 2 * std::numbers::pi;
    const double target = angle / (2 * std::numbers::pi) * total;
    double running = 0;
    for (int i = 0; i < values.size(); ++i) {
        running += double(std::max<qint64>(values[i], 0));
        if (running > target) return i;
    }
    return std::nullopt;
}

}  // namespace pennrook::model::admin
