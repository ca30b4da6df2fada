#pragma once

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// Dates of the console: server date texts read into instants (with one shared memo, since every
// table row and chart point shows the same texts again), their display texts, and the UTC day texts
// of the console's charts. The console's texts are English.
namespace pennrook::model::admin {

// A server date text as an instant: an internet date-time with a fraction of a second, the same
// without one, "yyyy-MM-dd HH:mm:ss" read as UTC, or (for a text of exactly ten characters) a bare
// "yyyy-MM-dd" day read as midnight in the computer's time zone. None for an empty or unreadable
// text. Successful reads are remembered process-wide; the memo is emptied whole once it holds
// `kAdminDateMemoLimit` entries and one more is to be added. Safe from any thread.
std::optional<QDateTime> cachedAdminDate(const QString& text);
std::optional<QDateTime> cachedAdminDate(const std::optional<QString>& text);
inline constexpr qsizetype kAdminDateMemoLimit = 20001;
qsizetype adminDateMemoSize();  // for tests and benchmarks
void clearAdminDateMemo();

// "Mar 1, 2025" (with the time when asked) in the user's locale and time zone; "—" when unreadable.
QString adminDateTimeText(const std::optional<QString>& text, bool includeTime);
// "10:20 AM"; empty when unreadable.
QString adminTimeText(const std::optional<QString>& text);
// "Just now", "5 min ago", "3h ago", "Yesterday", "4 days ago", then "Mar 1"; "—" when unreadable.
// Today and yesterday are the calendar days of the computer's time zone.
QString adminRelativeTime(const std::optional<QString>& text, const QDateTime& now);

// The console's charts count whole days in UTC.
// A "yyyy-MM-dd" day text of exactly ten characters as its UTC day: the text is split at "-" (empty
// pieces dropped, pieces that are no decimal number dropped), and exactly three numbers must stay,
// naming a day that exists (30 February is refused, not rolled into March).
std::optional<QDate> adminUTCDay(QStringView text);
// The UTC day of an internet date-time with its zone written out ("2025-03-09T22:15:00Z",
// "2025-03-10T05:15:00.250+07:00"; at most three digits of a second's fraction), worked out from
// the text alone: the day `cachedAdminDate` gives it, without reading it into an instant. None for
// any other form of text, which is for `cachedAdminDate` to read. The charts read thousands of
// purchase times at every filter change.
std::optional<QDate> adminUTCDayOfStamp(QStringView text);
// 00:00 UTC of a day, and the UTC day of an instant.
QDateTime adminUTCStart(QDate day);
QDate adminUTCDayOf(const QDateTime& instant);

// The chart date texts, always in UTC whatever the computer's time zone: "Mar 1" and "Mar 1, 2025"
// in the locale's order, and "2025-03-01" for the date columns of the exports.
QString formatAdminDayMonth(const QDateTime& instant);
QString formatAdminDayMonthYear(const QDateTime& instant);
// A day with its weekday in full, in the language's own pattern ("Sunday, December 27, 2026",
// "Minggu, 27 Desember 2026").
QString formatAdminWeekdayDate(QDate day);
QString formatAdminCSVDate(const QDateTime& instant);

// Evenly spread label positions for a long axis: `wanted` indices from the middle of equal slices
// of 0..count-1, or every index when there are hardly more than wanted.
QList<int> sampleIndices(int count, int wanted);

// The labelled days of a day chart: the tick dates (grid lines) and the label of each, placed at the
// tick's noon so that it sits under the middle of its day's bar.
struct AdminDateAxisMark {
    QDateTime tick;
    QDateTime labelAt;
    QString label;
    bool operator==(const AdminDateAxisMark&) const = default;
};
QList<AdminDateAxisMark> adminDateAxisMarks(const QList<QDateTime>& dates, int labelCount);

}  // namespace pennrook::model::admin
