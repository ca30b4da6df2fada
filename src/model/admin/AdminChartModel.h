#pragma once

#include "model/admin/AdminDates.h"
#include "platform/JsonReader.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QSizeF>
#include <QtCore/QPointF>
#include <QtCore/QString>

#include <algorithm>
#include <optional>

// The shared vocabulary of the console's charts: the reporting period (one calendar month, or all
// time), the window of UTC days it covers, the chart cursor (a hovered and a pinned day), the
// revenue chart's bars, and the donut's hit test. All of it counts whole days in UTC, as the servers
// report their daily figures.
namespace pennrook::model::admin {

// One calendar month of the period menu; a period without a month is all time.
struct AdminChartMonth {
    int year = 0;
    int month = 0;  // 1 to 12
    bool operator==(const AdminChartMonth&) const = default;
};
using AdminChartPeriod = std::optional<AdminChartMonth>;

// "All time", or the month's full name and year in the user's locale ("March 2025"); "3/2025"
// for a month that does not exist.
QString adminPeriodText(const AdminChartPeriod& period);
// The period menu: all time, then this month and the eleven before it, newest first, in the
// computer's calendar.
QList<AdminChartPeriod> recentAdminPeriods(const QDateTime& now);

// The UTC days a page reports on, both ends inclusive. `start` absent: open towards the past.
// A month that lies ahead gives a window whose start is after its end, which holds no day.
struct AdminOverviewWindow {
    std::optional<QDate> start;
    QDate end;
    bool rolling = false;

    // The last 30 days (today included) when rolling, else the period: all time up to today, a past
    // month to its last day, the current month up to today.
    static AdminOverviewWindow make(bool rolling, const AdminChartPeriod& period, const QDateTime& now);

    bool contains(QDate day) const { return day <= end && (!start || day >= *start); }

    // The points (anything with a `date` day text) inside the window, ordered by their day text,
    // equal texts in their given order; a point whose day text does not read is left out.
    template <class Point>
    QList<Point> filter(const QList<Point>& points) const
    {
        QList<Point> kept;
        for (const Point& p : points) {
            const auto day = adminUTCDay(p.date);
            if (day && contains(*day)) kept.append(p);
        }
        std::stable_sort(kept.begin(), kept.end(), [](const Point& a, const Point& b) { return a.date < b.date; });
        return kept;
    }

    bool operator==(const AdminOverviewWindow&) const = default;
};

// The chart cursor. The active date is the pinned one, else the hovered one.
struct AdminChartSelection {
    enum class Mode {
        nearest,   // points and lines: the closest chart date, the earlier one on a tie
        interval,  // bars: the latest chart date at or before the pointer
    };

    std::optional<QDateTime> hovered;
    std::optional<QDateTime> pinned;

    std::optional<QDateTime> active() const { return pinned ? pinned : hovered; }

    static std::optional<QDateTime> snap(const QDateTime& pointer, QList<QDateTime> dates, Mode mode);
    // Pins the date, or releases the pin when it is the pinned one; the hover is cleared either way.
    void togglePin(const std::optional<QDateTime>& date);
    // Moves the pin by `offset` chart dates, held at both ends; with nothing selected "next" lands
    // on the first date and "previous" on the last.
    void step(int offset, const QList<QDateTime>& dates);
    // Forgets a pinned or hovered date that is no longer among the chart's dates.
    void dropMissing(const QList<QDateTime>& dates);
    void clear() { hovered.reset(), pinned.reset(); }

    bool operator==(const AdminChartSelection&) const = default;
};

// The revenue chart's ranges: a bar per day over 7 or 30 days, per block of 7 days over 90 days,
// per calendar month over the last twelve months.
enum class AdminRevenueRange { week, month, quarter, year };
QString rawText(AdminRevenueRange range);  // "W", "M", "3M", "Y"
std::optional<AdminRevenueRange> adminRevenueRangeFromRaw(const QString& raw);

// One dated amount of a revenue series.
struct AdminChartAmount {
    QString date;  // a day text, or any server date text
    double amount = 0;
};

struct AdminRevenueBucket {
    QDateTime date;     // 00:00 UTC of the bar's first day
    double amount = 0;  // 0 when nothing fell into the bar
    QDateTime endDate;  // 00:00 UTC of the day after its last day
    bool operator==(const AdminRevenueBucket&) const = default;
};

// The revenue bars of a range, ending today (or on a past month's last day), never reaching
// outside a month period; each amount is added into the bar of its UTC day. Unreadable dates and
// amounts that are not finite are skipped.
QList<AdminRevenueBucket> adminRevenueBuckets(const QList<AdminChartAmount>& series, AdminRevenueRange range,
                                              const AdminChartPeriod& period, const QDateTime& now);

// The bars' amounts summed: the total the chart reads out when no bar is picked.
double adminRevenueBucketsTotal(const QList<AdminRevenueBucket>& buckets);

// The slice of a donut under a point: slices start at twelve o'clock and run clockwise, a point on
// a boundary belongs to the next; nothing in the hole, outside the ring or when all values are 0.
std::optional<int> donutSliceIndex(const QList<qint64>& values, QPointF point, QSizeF size, double innerRatio);

}  // namespace pennrook::model::admin

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::admin::AdminRevenueRange> {
    using E = pennrook::model::admin::AdminRevenueRange;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::week, "W"}, {E::month, "M"}, {E::quarter, "3M"}, {E::year, "Y"}};
};
