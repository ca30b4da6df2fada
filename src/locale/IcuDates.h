#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// Small wrappers over ICU for what QLocale does not offer: locale patterns from CLDR skeletons,
// the standalone name lists of a locale, and relative date-time phrases. Formatters are costly to
// build, so each is built once per locale and skeleton and kept.
namespace pennrook::locale::icu {

// The locale's own name lists (Gregorian calendar). Weekdays begin with Sunday, as locales give
// them. Empty lists when ICU does not know the locale.
struct NameLists {
    QStringList months;           // standalone, wide
    QStringList shortMonths;      // standalone, abbreviated
    QStringList weekdays;         // standalone, wide
    QStringList shortWeekdays;    // standalone, abbreviated
    QStringList veryShortWeekdays;  // standalone, narrow
};
NameLists nameLists(const QString& localeIdentifier);

// A calendar date written with the locale's best pattern for a skeleton such as "MMMd" or "yMMMd"
// (Gregorian calendar). Nothing when ICU cannot build the formatter.
std::optional<QString> formatWithSkeleton(const QString& localeIdentifier, const QString& skeleton, QDate date);

// The days from `first` to `last` written as one span by the locale's date-interval pattern for a
// skeleton such as "yMMMd": the parts both days share are written once ("3–9 мар. 2025 г.",
// "2025年3月31日～4月6日"). Nothing when ICU cannot build the formatter or a day is invalid.
std::optional<QString> formatIntervalWithSkeleton(const QString& localeIdentifier, const QString& skeleton, QDate first,
                                                  QDate last);

// How a locale numbers the weeks of a year (Gregorian calendar): the weekday a week begins on, in
// Qt's numbering (Monday = 1 to Sunday = 7), and how many days of a new year its first week must
// hold. The ISO rule (Monday, 4 days) when ICU does not know the locale.
struct WeekRule {
    int firstWeekday = 1;
    int minimalDays = 4;
    bool operator==(const WeekRule&) const = default;
};
WeekRule weekRule(const QString& localeIdentifier);

// "2 hours ago", "in 3 days": the distance from `now` to `date` in its largest whole calendar unit,
// written by the locale with full unit names.
QString relativeDateTime(const QString& localeIdentifier, const QDateTime& date, const QDateTime& now);
// How long that text stays as it is from `now`: until its count of its unit moves by one ("22
// seconds ago" a second, "5 minutes ago" to the next whole minute). A month and more apart, at most
// a day. Never less than a millisecond.
qint64 relativeDateTimeStaysMs(const QDateTime& date, const QDateTime& now);

}  // namespace pennrook::locale::icu
