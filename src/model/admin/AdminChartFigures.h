#pragma once

#include "model/admin/AdminChartModel.h"
#include "model/admin/AdminDisplayCurrency.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The figures behind the console's small charts: a metric's daily history (its hero value, its
// bars in the display currency and its export), the error log's 30-day timeline, and the shading
// of a cohort-retention cell.
namespace pennrook::model::admin {

// One day of a metric: 00:00 UTC of the day and the value (rupiah for a money metric).
struct AdminMetricPoint {
    QDateTime date;
    double value = 0;
    bool operator==(const AdminMetricPoint&) const = default;
};

// The days of a tile's trend: each "yyyy-MM-dd" text as 00:00 UTC, unreadable texts left out.
QList<QDateTime> adminTrendDates(const QStringList& dayTexts);
// A tile's history: each day with its trend value, in order; none unless both lists are as long.
QList<AdminMetricPoint> adminTrendHistory(const QList<QDateTime>& dates, const QList<double>& trend);

// The point the hero figure shows: the one of the selection's active date, else the latest.
std::optional<AdminMetricPoint> adminDisplayedPoint(const QList<AdminMetricPoint>& points,
                                                    const AdminChartSelection& selection);
// The bars: money in the display currency, leaving out what cannot be converted.
QList<AdminMetricPoint> adminMetricBars(const QList<AdminMetricPoint>& points, bool money,
                                        const AdminCurrencyDisplay& display);
// The hero figure's text: a count with up to two decimals in the user's locale, money with its code.
QString adminMetricValueText(double value, bool money, const AdminCurrencyDisplay& display);
// The history's CSV, one row per point.
QString adminMetricHistoryCsv(const QList<AdminMetricPoint>& points, const QString& title, bool money,
                              const AdminCurrencyDisplay& display);

// One day of the error timeline.
struct AdminErrorDay {
    QDateTime date;  // 00:00 UTC
    qint64 count = 0;
    bool operator==(const AdminErrorDay&) const = default;
};
// A day of the server's error statistics: a text beginning with its "yyyy-MM-dd" day, and a count.
struct AdminErrorCount {
    QString date;
    qint64 count = 0;
};
// The 30 UTC days ending today, oldest first, with the counts of each day added up (0 for a day
// without errors); counts of other days are ignored.
QList<AdminErrorDay> adminErrorTimelineDays(const QList<AdminErrorCount>& given, const QDateTime& now);
// "Mar 4, 2025 · 3 errors" for the selected day, else "All sources · last 30 days · UTC".
QString adminErrorTimelineReadout(const QList<AdminErrorDay>& days, const AdminChartSelection& selection);
// "error-counts.csv": date_utc, errors_all_sources, all 30 days.
QString adminErrorTimelineCsv(const QList<AdminErrorDay>& days);
inline constexpr auto kAdminErrorTimelineFileName = "error-counts.csv";

// A cohort-retention cell: the accent's opacity for a retained percentage (0.45 at 100 %, clamped),
// its text ("45%", "—") and its tooltip ("Mar 2025 · M2: 45%", "… Unavailable").
double adminRetentionCellOpacity(std::optional<qint64> percent);
QString adminRetentionCellText(std::optional<qint64> percent);
QString adminRetentionCellTooltip(const QString& month, qint64 offset, std::optional<qint64> percent);

}  // namespace pennrook::model::admin
