#pragma once

#include "locale/AppLanguage.h"
#include "locale/IcuDates.h"
#include "model/document/Categories.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {
namespace calendar { class Clock; }
}  // namespace pennrook::model

namespace pennrook::model::statistics {

// What the statistics show: a calendar month, quarter or year.
enum class StatsPeriodKind { month, quarter, year };

// Every kind, in the order the page's picker lists them.
const QList<StatsPeriodKind>& allStatsPeriodKinds();
// "month", "quarter" or "year": how the page remembers its kind.
QString statsPeriodKindRawValue(StatsPeriodKind kind);
// Exactly one of the three raw values (case-sensitive), else none.
std::optional<StatsPeriodKind> statsPeriodKindFromRawValue(QStringView raw);
QString statsPeriodKindTitle(StatsPeriodKind kind, locale::AppLanguage language);

// Everything the statistics read of the calendar and the person: today in their time zone, how
// their region numbers weeks, the app language of the texts and their renames of categories.
// The figures are a pure function of this and the entries, so tests pin every one of them.
struct StatsContext {
    QDate today;
    locale::icu::WeekRule weekRule;
    locale::AppLanguage language = locale::AppLanguage::en;
    BuiltInCategoryOverrides renames;

    // Today of `clock`, the week rule of the system's region, and the language and renames given.
    static StatsContext current(const calendar::Clock& clock, locale::AppLanguage language,
                                BuiltInCategoryOverrides renames);
};

// Keys: month "yyyy-MM", day "yyyy-MM-dd", week "yyyy-Www" of the week-based year.
QString statsMonthKey(int year, int month);
// The month `offset` months away from today's (the day clamps to the shorter month).
QString statsMonthKey(qint64 offset, QDate today);
// The week key of a day under a region's week rule; the week-based year differs from the calendar
// year around New Year ("2026-W01" for 28 December 2025 under Sunday-first rules).
QString statsWeekKey(QDate day, const locale::icu::WeekRule& rule);

// The months of the period `offset` periods away from the current one: one for a month, three for
// a quarter (quarters begin in January, April, July and October), twelve for a year.
QList<QString> statsMonthKeys(StatsPeriodKind kind, qint64 offset, QDate today);

// "Apr 2025", "Q2 2025" (the language's own quarter form), "2025". Empty for no months; the first
// key itself when it is not a "yyyy-MM" key.
QString statsPeriodLabel(StatsPeriodKind kind, const QList<QString>& monthKeys, locale::AppLanguage language);

// The first day of a "yyyy-MM" key's month, or none.
std::optional<QDate> monthStartDate(QStringView monthKey);

// How many days the per-day rate divides by: the current period counts its days up to and with
// today, an earlier one all its days; 30 without months.
qint64 periodDayCount(const QList<QString>& monthKeys, qint64 offset, QDate today);

// Reads a whole decimal number written as digits with an optional sign, nothing else.
std::optional<qint64> statsReadInteger(QStringView text);

}  // namespace pennrook::model::statistics
