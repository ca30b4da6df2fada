#pragma once

#include "locale/AppLanguage.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pennrook::locale {

// The symbol lists of a language: built into the program for English and Indonesian, read from the
// language's locale otherwise. Weekday lists here begin with Sunday, as a locale gives them.
struct DateSymbolFormatter {
    QStringList shortMonths;
    QStringList months;
    QStringList weekdays;
    QStringList shortWeekdays;
    QStringList veryShortWeekdays;
};

// The cached symbol lists of a language's locale (Gregorian calendar), made on first request and
// kept for the whole run.
const DateSymbolFormatter& makeDateFormatter(AppLanguage language);

// Month and weekday names and short dates. Each has a form in the current app language (main
// thread, read through `LanguageStore::shared()`) and one with the language given.
//
// Out-of-range numbers are clamped: month 0 or less names January, 13 or more December; weekday
// (Monday = 1 to Sunday = 7) 0 or less names Monday, 8 or more Sunday.
QString shortMonthSymbol(int month);
QString shortMonthSymbol(int month, AppLanguage language);
QString monthSymbol(int month);
QString monthSymbol(int month, AppLanguage language);
QString weekdaySymbol(int weekday);
QString weekdaySymbol(int weekday, AppLanguage language);
QString shortWeekdaySymbol(int weekday);
QString shortWeekdaySymbol(int weekday, AppLanguage language);

// Month and day without a year ("Mar 5", in Indonesian "5 Mar"; the locale's "MMMd" pattern outside
// English and Indonesian). Numbers that form no calendar date give "day/month".
QString formatDayMonth(int month, int day);
QString formatDayMonth(int month, int day, AppLanguage language);
// A short full date ("Mar 5, 2025", in Indonesian "5 Mar 2025"; the locale's "yMMMd" pattern outside
// English and Indonesian).
// Numbers that form no calendar date give "day/month".
QString formatDate(int month, int day, int year);
QString formatDate(int month, int day, int year, AppLanguage language);

// A month of a year ("Mar 2025"; the locale's "yMMM" pattern outside English and Indonesian:
// "2025年3月", "мар. 2025 г."). Numbers that form no month give the short month name and the year.
QString formatMonthYear(int month, int year, AppLanguage language);
// The same with the month's full name ("March 2025"; the locale's "yMMMM" pattern outside English
// and Indonesian: "2025年3月", "март 2025 г.").
QString formatLongMonthYear(int month, int year, AppLanguage language);

// A day with its weekday ("Thu, Mar 20"; the locale's "MMMEd" pattern outside English and
// Indonesian: "3月20日(木)", "الخميس، 20 مارس").
QString formatWeekdayDayMonth(QDate date, AppLanguage language);

// The days from `first` to `last` as one span, the parts they share written once: "Mar 3 - 9, 2025",
// "Mar 31 - Apr 6, 2025", "Dec 29, 2025 - Jan 4, 2026"; the locale's date-interval form of "yMMMd"
// outside English and Indonesian ("3–9 мар. 2025 г."). One day alone when both are the same day.
QString formatDayRange(QDate first, QDate last, AppLanguage language);

// A year as a date of its own ("2025"; the locale's "y" pattern outside English and Indonesian:
// "2025年", "2025년").
QString formatYear(int year, AppLanguage language);

// A date as a translated language's locale writes it for a skeleton ("yMMMd", "MMMEd", "yMMMM", …);
// nothing for English and Indonesian, whose texts write dates in the program's own forms, and when
// ICU cannot. For the places that keep a form of their own in those two languages.
std::optional<QString> localeDate(QDate date, const QString& skeleton, AppLanguage language);

// The title of a day in a history list: weekday, day and short month ("Thu, 20 Mar"), with the
// year after it when `withYear` ("Thu, 20 Mar 2025"). Outside English and Indonesian the locale's
// own "MMMEd" or "yMMMEd" pattern writes it, with the case and order of its language
// ("3月20日(木)", "чт, 20 мар.").
QString formatDayHeading(QDate date, bool withYear, AppLanguage language);

// The short weekday name of a moment's day in the system's time zone.
QString weekdayName(const QDateTime& moment);
QString weekdayName(const QDateTime& moment, AppLanguage language);

// A Sunday-first list of seven names turned Monday-first; an empty list stays empty.
QStringList mondayFirst(QStringList sundayFirst);

// How far a moment lies from now, in the language's words with full unit names ("2 hours ago").
QString relativeDateTimeText(const QDateTime& moment, const QDateTime& now, AppLanguage language);
// How long that text stays as it is from `now` (a second while it counts seconds, to the next whole
// minute while it counts minutes, ...): when a shown one is to be written again.
qint64 relativeDateTimeStaysMs(const QDateTime& moment, const QDateTime& now);

}  // namespace pennrook::locale
