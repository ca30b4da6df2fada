/*
 * Writes month names, weekday names, dates, day spans and relative times in a given language.
 * English and Indonesian dates are put together by hand from name lists compiled in here, while
 * other languages go through ICU, with their names cached by makeDateFormatter. Where ICU gives no
 * text for a date, the format functions fall back to a simpler form built here. Relative times
 * come from ICU in every language. Overloads without a language read it from the shared
 * LanguageStore and call the overload that takes one.
 */
#include "locale/DateNames.h"

#include "locale/IcuDates.h"
#include "locale/LanguageStore.h"

#include <QtCore/QMutex>

#include <algorithm>
#include <array>
#include <memory>

namespace pennrook::locale {

namespace {

// Any language but Indonesian gets the English lists here, so symbolsFor asks isBuiltIn first.
const DateSymbolFormatter& builtInSymbols(AppLanguage language)
{
    static const DateSymbolFormatter english{
        .shortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        .months = {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                   "November", "December"},
        .weekdays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        .shortWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
        .veryShortWeekdays = {"S", "M", "T", "W", "T", "F", "S"},
    };
    static const DateSymbolFormatter indonesian{
        .shortMonths = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun", "Jul", "Agu", "Sep", "Okt", "Nov", "Des"},
        .months = {"Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli", "Agustus", "September", "Oktober",
                   "November", "Desember"},
        .weekdays = {"Minggu", "Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu"},
        .shortWeekdays = {"Min", "Sen", "Sel", "Rab", "Kam", "Jum", "Sab"},
        .veryShortWeekdays = {"M", "S", "S", "R", "K", "J", "S"},
    };
    return language == AppLanguage::id ? indonesian : english;
}

const DateSymbolFormatter& symbolsFor(AppLanguage language)
{
    return language.isBuiltIn() ? builtInSymbols(language) : makeDateFormatter(language);
}

// Takes a number counted from 1 and clamps it to the indexes 0 to `last`: month 13 becomes index
// 11, December, and month 0 becomes index 0, January. An empty list, as ICU leaves when it fails,
// gives an empty text.
QString pick(const QStringList& list, int number, int last)
{
    if (list.isEmpty()) return QString();
    const int index = std::clamp(number - 1, 0, last);
    // The clamp relies on `last`, not on the real length, so a shorter list still needs this
    // guard.
    return index < list.size() ? list[index] : list.last();
}

AppLanguage current() { return LanguageStore::shared().language(); }

QString dayMonthFallback(int month, int day) { return QString::number(day) + u'/' + QString::number(month); }

}  // namespace

const DateSymbolFormatter& makeDateFormatter(AppLanguage language)
{
    static QMutex mutex;
    // A filled slot is never replaced or freed during the run, which is why the reference returned
    // below stays valid after the lock is released.
    static std::array<std::unique_ptr<const DateSymbolFormatter>, AppLanguage::count> cache;
    // Held while the lists are made too, so two threads asking for the same language cannot both
    // fill the slot.
    QMutexLocker lock(&mutex);
    auto& slot = cache[size_t(language.index())];
    if (!slot) {
        icu::NameLists lists = icu::nameLists(language.localeIdentifier());
        slot = std::make_unique<const DateSymbolFormatter>(DateSymbolFormatter{
            .shortMonths = std::move(lists.shortMonths),
            .months = std::move(lists.months),
            .weekdays = std::move(lists.weekdays),
            .shortWeekdays = std::move(lists.shortWeekdays),
            .veryShortWeekdays = std::move(lists.veryShortWeekdays),
        });
    }
    return *slot;
}

QString shortMonthSymbol(int month) { return shortMonthSymbol(month, current()); }
QString shortMonthSymbol(int month, AppLanguage language) { return pick(symbolsFor(language).shortMonths, month, 11); }
QString monthSymbol(int month) { return monthSymbol(month, current()); }
QString monthSymbol(int month, AppLanguage language) { return pick(symbolsFor(language).months, month, 11); }

QString weekdaySymbol(int weekday) { return weekdaySymbol(weekday, current()); }
QString weekdaySymbol(int weekday, AppLanguage language)
{
    // The lists start with Sunday but weekdays count from Monday = 1. After the turn, weekday 1
    // finds Monday at index 0 and weekday 7 finds Sunday at index 6.
    return pick(mondayFirst(symbolsFor(language).weekdays), weekday, 6);
}
QString shortWeekdaySymbol(int weekday) { return shortWeekdaySymbol(weekday, current()); }
QString shortWeekdaySymbol(int weekday, AppLanguage language)
{
    return pick(mondayFirst(symbolsFor(language).shortWeekdays), weekday, 6);
}

QString formatDayMonth(int month, int day) { return formatDayMonth(month, day, current()); }
QString formatDayMonth(int month, int day, AppLanguage language)
{
    // Indonesian writes the day first, as its day headings do ("Kam, 20 Mar"); English the month.
    if (language == AppLanguage::id) return QString::number(day) + u' ' + shortMonthSymbol(month, language);
    if (language.isBuiltIn()) return shortMonthSymbol(month, language) + u' ' + QString::number(day);
    // 2024 is a leap year, so 29 February exists.
    return icu::formatWithSkeleton(language.localeIdentifier(), QStringLiteral("MMMd"), QDate(2024, month, day))
        .value_or(dayMonthFallback(month, day));
}

QString formatDate(int month, int day, int year) { return formatDate(month, day, year, current()); }
QString formatDate(int month, int day, int year, AppLanguage language)
{
    if (language == AppLanguage::id)
        return QString::number(day) + u' ' + shortMonthSymbol(month, language) + u' ' + QString::number(year);
    if (language.isBuiltIn())
        return shortMonthSymbol(month, language) + u' ' + QString::number(day) + u", " + QString::number(year);
    // ICU is handed a date only if it exists: day 31 of month 2 makes an invalid QDate, no text
    // comes back, and the result is "31/2", without the year.
    return icu::formatWithSkeleton(language.localeIdentifier(), QStringLiteral("yMMMd"), QDate(year, month, day))
        .value_or(dayMonthFallback(month, day));
}

QString formatMonthYear(int month, int year, AppLanguage language)
{
    // Month 13 makes `first` invalid, so ICU is passed over and the last line writes the clamped
    // name, December's, with the year.
    if (const QDate first(year, month, 1); !language.isBuiltIn() && first.isValid())
        if (auto text = icu::formatWithSkeleton(language.localeIdentifier(), QStringLiteral("yMMM"), first)) return *text;
    return shortMonthSymbol(month, language) + u' ' + QString::number(year);
}

QString formatWeekdayDayMonth(QDate date, AppLanguage language)
{
    // An invalid QDate reports 0 as its weekday, month and day. The names would be clamped to
    // Monday and January but the day would still read 0, so a real Monday, 1 January, stands in.
    if (!date.isValid()) date = QDate(2024, 1, 1);
    // Gives nothing for the built-in languages, which then take the hand-made form below.
    if (auto text = localeDate(date, QStringLiteral("MMMEd"), language)) return *text;
    return shortWeekdaySymbol(date.dayOfWeek(), language) + u", " + formatDayMonth(date.month(), date.day(), language);
}

// Expects `first` not to be later than `last`; the two are written in the order given.
QString formatDayRange(QDate first, QDate last, AppLanguage language)
{
    if (!first.isValid() || !last.isValid()) return QString();
    if (first == last) return formatDate(first.month(), first.day(), first.year(), language);
    // If ICU has no interval text, the language falls through to the month-first forms at the end,
    // with its own month names.
    if (!language.isBuiltIn())
        if (auto text = icu::formatIntervalWithSkeleton(language.localeIdentifier(), QStringLiteral("yMMMd"), first, last))
            return *text;
    const auto month = [language](QDate d) { return shortMonthSymbol(d.month(), language); };
    const auto day = [](QDate d) { return QString::number(d.day()); };
    const auto year = [](QDate d) { return QString::number(d.year()); };
    // With the day first, the shared parts stand at the end, so the second date is written in full
    // and the first keeps only what differs: "3 - 9 Mar 2025", "31 Mar - 6 Apr 2025".
    if (language == AppLanguage::id) {
        // The year has to be compared before the month: March 2024 and March 2025 share a month
        // number and would otherwise be shortened as if they lay in one month.
        if (first.year() != last.year())
            return formatDate(first.month(), first.day(), first.year(), language) + u" - " +
                   formatDate(last.month(), last.day(), last.year(), language);
        if (first.month() != last.month())
            return day(first) + u' ' + month(first) + u" - " + formatDate(last.month(), last.day(), last.year(), language);
        return day(first) + u" - " + formatDate(last.month(), last.day(), last.year(), language);
    }
    if (first.year() != last.year())
        return month(first) + u' ' + day(first) + u", " + year(first) + u" - " + month(last) + u' ' + day(last) + u", " +
               year(last);
    // Here the years are equal, so the year is written once, after the second date.
    if (first.month() != last.month())
        return month(first) + u' ' + day(first) + u" - " + month(last) + u' ' + day(last) + u", " + year(last);
    return month(first) + u' ' + day(first) + u" - " + day(last) + u", " + year(first);
}

QString formatYear(int year, AppLanguage language)
{
    // QDate has no year 0, so that year gets no locale text and is written as a plain number.
    if (auto text = localeDate(QDate(year, 1, 1), QStringLiteral("y"), language)) return *text;
    return QString::number(year);
}

std::optional<QString> localeDate(QDate date, const QString& skeleton, AppLanguage language)
{
    // One empty result covers both a built-in language and an unusable date, so callers need a
    // single fallback for the two.
    if (language.isBuiltIn() || !date.isValid()) return std::nullopt;
    return icu::formatWithSkeleton(language.localeIdentifier(), skeleton, date);
}

QString formatLongMonthYear(int month, int year, AppLanguage language)
{
    // A month outside 1 to 12 makes the date invalid and ends in monthSymbol, which clamps it.
    if (auto text = localeDate(QDate(year, month, 1), QStringLiteral("yMMMM"), language)) return *text;
    return monthSymbol(month, language) + u' ' + QString::number(year);
}

QString formatDayHeading(QDate date, bool withYear, AppLanguage language)
{
    if (!language.isBuiltIn()) {
        const QString skeleton = withYear ? QStringLiteral("yMMMEd") : QStringLiteral("MMMEd");
        if (auto text = icu::formatWithSkeleton(language.localeIdentifier(), skeleton, date)) return *text;
    }
    // The day comes before the month in English as well ("Thu, 20 Mar"), unlike in
    // formatWeekdayDayMonth ("Thu, Mar 20").
    QString title = shortWeekdaySymbol(date.dayOfWeek(), language) + u", " + QString::number(date.day()) + u' ' +
                    shortMonthSymbol(date.month(), language);
    if (withYear) title += u' ' + QString::number(date.year());
    return title;
}

QString weekdayName(const QDateTime& moment) { return weekdayName(moment, current()); }
// The conversion to local time can change the day: Wednesday 20:00 UTC is 03:00 on Thursday in a
// zone seven hours ahead, and Thursday is named.
QString weekdayName(const QDateTime& moment, AppLanguage language)
{
    // Qt counts Monday = 1 to Sunday = 7 already.
    return shortWeekdaySymbol(moment.toLocalTime().date().dayOfWeek(), language);
}

QStringList mondayFirst(QStringList sundayFirst)
{
    // takeFirst needs a list that is not empty. The parameter is a copy, so the cached lists of
    // the callers keep their Sunday-first order.
    if (!sundayFirst.isEmpty()) sundayFirst.append(sundayFirst.takeFirst());
    return sundayFirst;
}

QString relativeDateTimeText(const QDateTime& moment, const QDateTime& now, AppLanguage language)
{
    // The text is empty when ICU fails.
    return icu::relativeDateTime(language.localeIdentifier(), moment, now);
}

// Needs no language, since only the distance counts. For a moment 90 seconds ago the unit is a
// minute with 30 seconds of the next one gone, so the result is 30000.
qint64 relativeDateTimeStaysMs(const QDateTime& moment, const QDateTime& now) { return icu::relativeDateTimeStaysMs(moment, now); }

}  // namespace pennrook::locale
