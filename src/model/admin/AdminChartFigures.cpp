/*
 * Prepares the figures behind the console's charts: metric histories, the daily error timeline and
 * retention cells, with their readouts and CSV exports. Trend days and values are joined into
 * points, which then feed the bars, the displayed point and the export. Money values pass through
 * the given AdminCurrencyDisplay, and a point that can't be converted is left out of the bars but
 * keeps its CSV row.
 */
#include "model/admin/AdminChartFigures.h"

#include "model/admin/AdminCsv.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace pennrook::model::admin {

QList<QDateTime> adminTrendDates(const QStringList& dayTexts)
{
    QList<QDateTime> dates;
    dates.reserve(dayTexts.size());
    // Unreadable days are skipped, so the result can be shorter than the input; adminTrendHistory
    // relies on that difference in length.
    for (const QString& text : dayTexts)
        if (const auto day = adminUTCDay(text)) dates.append(adminUTCStart(*day));
    return dates;
}

QList<AdminMetricPoint> adminTrendHistory(const QList<QDateTime>& dates, const QList<double>& trend)
{
    QList<AdminMetricPoint> points;
    // Points are paired by position, so one lost day would shift later values onto wrong dates.
    // With 30 values and 29 readable days the history is empty instead.
    if (dates.size() != trend.size()) return points;
    points.reserve(dates.size());
    for (qsizetype i = 0; i < dates.size(); ++i) points.append({dates[i], trend[i]});
    return points;
}


std::optional<AdminMetricPoint> adminDisplayedPoint(const QList<AdminMetricPoint>& points,
                                                    const AdminChartSelection& selection)
{
    if (const auto active = selection.active()) {
        for (const AdminMetricPoint& p : points)
            if (p.date == *active) return p;
    }
    // Also reached when the selected instant matches no point, for example after the data changed;
    // the last point is shown then.
    if (points.isEmpty()) return std::nullopt;
    return points.last();
}

QList<AdminMetricPoint> adminMetricBars(const QList<AdminMetricPoint>& points, bool money,
                                        const AdminCurrencyDisplay& display)
{
    if (!money) return points;
    QList<AdminMetricPoint> bars;
    bars.reserve(points.size());
    for (const AdminMetricPoint& p : points)
        if (const auto converted = display.convert(p.value)) bars.append({p.date, *converted});
    return bars;
}

QString adminMetricValueText(double value, bool money, const AdminCurrencyDisplay& display)
{
    if (money) return display.format(value, true);
    QString text = QLocale().toString(value, 'f', 2);
    // Up to two decimals: drop the ones that say nothing.
    const QChar point = QLocale().decimalPoint().front();
    // Stopping at the decimal point protects whole numbers: "100.00" is cut to "100." and then
    // "100", never to "1", and "12.50" becomes "12.5".
    if (text.contains(point)) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(point)) text.chop(1);
    }
    return text;
}

QString adminMetricHistoryCsv(const QList<AdminMetricPoint>& points, const QString& title, bool money,
                              const AdminCurrencyDisplay& display)
{
    QList<QStringList> rows;
    rows.reserve(points.size());
    if (!money) {
        for (const AdminMetricPoint& p : points)
            rows.append({formatAdminCSVDate(p.date), adminShortestDecimal(p.value), title});
        return csvDocument({QStringLiteral("date_utc"), QStringLiteral("value"), QStringLiteral("metric")}, rows, {1});
    }
    const QStringList currencyColumns = display.csvColumns();
    for (const AdminMetricPoint& p : points) {
        const auto converted = display.convert(p.value);
        // A value that is not finite or can't be converted leaves an empty cell, so the columns
        // after it stay in place.
        QStringList row{formatAdminCSVDate(p.date), std::isfinite(p.value) ? adminShortestDecimal(p.value) : QString(),
                        converted ? adminShortestDecimal(*converted) : QString()};
        // These must be exactly three cells, for the currency, the rate and its date, to bring the
        // row to the seven columns of the header.
        row += currencyColumns;
        row.append(title);
        rows.append(row);
    }
    return csvDocument({QStringLiteral("date_utc"), QStringLiteral("value_idr_estimate"),
                        QStringLiteral("value_display_estimate"), QStringLiteral("display_currency"),
                        QStringLiteral("fx_idr_per_usd"), QStringLiteral("fx_as_of"), QStringLiteral("metric")},
                       rows, {1, 2, 4});
}

QList<AdminErrorDay> adminErrorTimelineDays(const QList<AdminErrorCount>& given, const QDateTime& now)
{
    QHash<QString, qint64> byDay;
    for (const AdminErrorCount& c : given) {
        // The first ten characters are the day, so entries of one day add up even when their text
        // carries a time. The key must match the ISO day text looked up below.
        qint64& sum = byDay[c.date.left(10)];
        // Server figures stay far below this; an odd one saturates rather than overflows.
        if (__builtin_add_overflow(sum, c.count, &sum)) sum = c.count > 0 ? INT64_MAX : INT64_MIN;
    }
    const QDate today = adminUTCDayOf(now);
    QList<AdminErrorDay> days;
    days.reserve(30);
    // Runs from 29 days ago to today, oldest first: for 30 March the list starts at 1 March. A day
    // without a count gets 0, and counts outside these thirty days are ignored.
    for (int i = 29; i >= 0; --i) {
        const QDate day = today.addDays(-i);
        days.append({adminUTCStart(day), byDay.value(day.toString(Qt::ISODate), 0)});
    }
    return days;
}

QString adminErrorTimelineReadout(const QList<AdminErrorDay>& days, const AdminChartSelection& selection)
{
    if (const auto active = selection.active()) {
        for (const AdminErrorDay& d : days)
            if (d.date == *active)
                return formatAdminDayMonthYear(d.date) + QStringLiteral(" · ") + QString::number(d.count)
                       + QStringLiteral(" errors");
    }
    return QStringLiteral("All sources · last 30 days · UTC");
}

QString adminErrorTimelineCsv(const QList<AdminErrorDay>& days)
{
    QList<QStringList> rows;
    rows.reserve(days.size());
    for (const AdminErrorDay& d : days) rows.append({formatAdminCSVDate(d.date), QString::number(d.count)});
    return csvDocument({QStringLiteral("date_utc"), QStringLiteral("errors_all_sources")}, rows, {1});
}

double adminRetentionCellOpacity(std::optional<qint64> percent)
{
    if (!percent) return 0;
    // Scales 0 to 100 percent onto 0 to 0.45, so 50 gives 0.225 and 120 is held at 0.45. An absent
    // figure and 0 percent look alike; the cell's text tells them apart.
    return double(std::clamp<qint64>(*percent, 0, 100)) / 100.0 * 0.45;
}

QString adminRetentionCellText(std::optional<qint64> percent)
{
    // The number is not clamped as the opacity is, so 120 reads "120%".
    return percent ? QString::number(*percent) + u'%' : QStringLiteral("—");
}

QString adminRetentionCellTooltip(const QString& month, qint64 offset, std::optional<qint64> percent)
{
    return month + QStringLiteral(" · M") + QString::number(offset) + QStringLiteral(": ")
           + (percent ? QString::number(*percent) + u'%' : QStringLiteral("Unavailable"));
}

}  // namespace pennrook::model::admin
