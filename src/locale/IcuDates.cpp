#include "locale/IcuDates.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QTimeZone>

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtitvfmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>

namespace pennrook::locale::icu {

namespace {

QString fromIcu(const ::icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

::icu::UnicodeString toIcu(const QString& s)
{
    return ::icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

::icu::Locale gregorianLocale(const QString& identifier)
{
    ::icu::Locale locale(identifier.toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("calendar", "gregorian", status);
    return locale;
}

QStringList toList(const ::icu::UnicodeString* names, int32_t count, int32_t first = 0)
{
    QStringList out;
    for (int32_t i = first; i < count; ++i) out << fromIcu(names[i]);
    return out;
}

// One formatter per locale and skeleton. ICU formatters are not safe to share across threads
// while formatting, so the cache lock is held for the formatting too; it is a short call.
struct SkeletonCache {
    QMutex mutex;
    QHash<QString, std::shared_ptr<::icu::SimpleDateFormat>> formatters;  // "locale|skeleton"
};

SkeletonCache& skeletonCache()
{
    static auto* cache = new SkeletonCache;
    return *cache;
}

std::shared_ptr<::icu::SimpleDateFormat> makeSkeletonFormatter(const QString& localeIdentifier, const QString& skeleton)
{
    const ::icu::Locale locale = gregorianLocale(localeIdentifier);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<::icu::DateTimePatternGenerator> generator(
        ::icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return nullptr;
    const ::icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    if (U_FAILURE(status)) return nullptr;
    auto formatter = std::make_shared<::icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) return nullptr;
    // Dates are calendar days: format them in UTC from UTC noon, so no zone shift can move the day.
    formatter->adoptTimeZone(::icu::TimeZone::createTimeZone(u"UTC"));
    return formatter;
}

// The same for interval formatters, kept apart: a skeleton names a different thing for each.
struct IntervalCache {
    QMutex mutex;
    QHash<QString, std::shared_ptr<::icu::DateIntervalFormat>> formatters;  // "locale|skeleton"
};

IntervalCache& intervalCache()
{
    static auto* cache = new IntervalCache;
    return *cache;
}

std::shared_ptr<::icu::DateIntervalFormat> makeIntervalFormatter(const QString& localeIdentifier, const QString& skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<::icu::DateIntervalFormat> formatter(
        ::icu::DateIntervalFormat::createInstance(toIcu(skeleton), gregorianLocale(localeIdentifier), status));
    if (U_FAILURE(status) || !formatter) return nullptr;
    formatter->adoptTimeZone(::icu::TimeZone::createTimeZone(u"UTC"));
    return formatter;
}

UDate utcNoon(QDate date) { return UDate(QDateTime(date, QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch()); }

}  // namespace

NameLists nameLists(const QString& localeIdentifier)
{
    UErrorCode status = U_ZERO_ERROR;
    ::icu::DateFormatSymbols symbols(gregorianLocale(localeIdentifier), status);
    if (U_FAILURE(status)) return {};
    using S = ::icu::DateFormatSymbols;
    int32_t n = 0;
    NameLists lists;
    const auto* months = symbols.getMonths(n, S::STANDALONE, S::WIDE);
    lists.months = toList(months, n);
    months = symbols.getMonths(n, S::STANDALONE, S::ABBREVIATED);
    lists.shortMonths = toList(months, n);
    // ICU's weekday arrays start with an empty entry at index 0; Sunday is index 1.
    const auto* days = symbols.getWeekdays(n, S::STANDALONE, S::WIDE);
    lists.weekdays = toList(days, n, 1);
    days = symbols.getWeekdays(n, S::STANDALONE, S::ABBREVIATED);
    lists.shortWeekdays = toList(days, n, 1);
    days = symbols.getWeekdays(n, S::STANDALONE, S::NARROW);
    lists.veryShortWeekdays = toList(days, n, 1);
    return lists;
}

std::optional<QString> formatWithSkeleton(const QString& localeIdentifier, const QString& skeleton, QDate date)
{
    if (!date.isValid()) return std::nullopt;
    SkeletonCache& cache = skeletonCache();
    QMutexLocker lock(&cache.mutex);
    const QString key = localeIdentifier + u'|' + skeleton;
    auto it = cache.formatters.find(key);
    if (it == cache.formatters.end()) it = cache.formatters.insert(key, makeSkeletonFormatter(localeIdentifier, skeleton));
    if (!*it) return std::nullopt;
    ::icu::UnicodeString out;
    (*it)->format(utcNoon(date), out);
    return fromIcu(out);
}

std::optional<QString> formatIntervalWithSkeleton(const QString& localeIdentifier, const QString& skeleton, QDate first,
                                                  QDate last)
{
    if (!first.isValid() || !last.isValid()) return std::nullopt;
    IntervalCache& cache = intervalCache();
    QMutexLocker lock(&cache.mutex);
    const QString key = localeIdentifier + u'|' + skeleton;
    auto it = cache.formatters.find(key);
    if (it == cache.formatters.end()) it = cache.formatters.insert(key, makeIntervalFormatter(localeIdentifier, skeleton));
    if (!*it) return std::nullopt;
    const ::icu::DateInterval interval(utcNoon(first), utcNoon(last));
    ::icu::UnicodeString out;
    ::icu::FieldPosition position(::icu::FieldPosition::DONT_CARE);
    UErrorCode status = U_ZERO_ERROR;
    (*it)->format(&interval, out, position, status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromIcu(out);
}

WeekRule weekRule(const QString& localeIdentifier)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<::icu::Calendar> calendar(
        ::icu::Calendar::createInstance(gregorianLocale(localeIdentifier), status));
    if (U_FAILURE(status) || !calendar) return {};
    const UCalendarDaysOfWeek first = calendar->getFirstDayOfWeek(status);
    if (U_FAILURE(status)) return {};
    // ICU counts Sunday = 1 to Saturday = 7.
    const int firstWeekday = first == UCAL_SUNDAY ? 7 : int(first) - 1;
    return {firstWeekday, std::clamp(int(calendar->getMinimalDaysInFirstWeek()), 1, 7)};
}

namespace {

// The distance between two moments in the largest calendar unit in which they differ by at least
// one, counted in the local calendar like a person would ("3 days ago" across a month end, not
// "0 months ago"), and the length of one of its units in milliseconds (none for months and years,
// whose lengths vary).
struct RelativeDistance {
    double value = 0;
    UDateRelativeUnit unit = UDAT_RELATIVE_SECONDS;
    qint64 stepMs = 0;
};

RelativeDistance relativeDistance(const QDateTime& date, const QDateTime& now)
{
    const bool past = date < now;
    const QDateTime from = past ? date.toLocalTime() : now.toLocalTime();
    const QDateTime to = past ? now.toLocalTime() : date.toLocalTime();

    int months = (to.date().year() - from.date().year()) * 12 + (to.date().month() - from.date().month());
    if (from.addMonths(months) > to) --months;
    const qint64 seconds = from.secsTo(to);

    if (months >= 12) return {double(months / 12), UDAT_RELATIVE_YEARS, 0};
    if (months >= 1) return {double(months), UDAT_RELATIVE_MONTHS, 0};
    const auto in = [seconds](qint64 unit, UDateRelativeUnit name) {
        return RelativeDistance{double(seconds / unit), name, unit * 1000};
    };
    if (seconds >= 7 * 86400) return in(7 * 86400, UDAT_RELATIVE_WEEKS);
    if (seconds >= 86400) return in(86400, UDAT_RELATIVE_DAYS);
    if (seconds >= 3600) return in(3600, UDAT_RELATIVE_HOURS);
    if (seconds >= 60) return in(60, UDAT_RELATIVE_MINUTES);
    return in(1, UDAT_RELATIVE_SECONDS);
}

}  // namespace

qint64 relativeDateTimeStaysMs(const QDateTime& date, const QDateTime& now)
{
    constexpr qint64 kDay = 86'400'000;
    const RelativeDistance distance = relativeDistance(date, now);
    if (distance.stepMs <= 0) return kDay;
    const qint64 apart = std::abs(date.msecsTo(now));
    const qint64 into = apart % distance.stepMs;
    // Going away from the moment the count grows at the next whole unit; coming towards it, it
    // shrinks just after the part of a unit beyond the whole ones is gone.
    const qint64 stays = date < now ? distance.stepMs - into : into + 1;
    return std::clamp<qint64>(stays, 1, kDay);
}

QString relativeDateTime(const QString& localeIdentifier, const QDateTime& date, const QDateTime& now)
{
    const bool past = date < now;
    const auto [value, unit, stepMs] = relativeDistance(date, now);
    (void)stepMs;

    UErrorCode status = U_ZERO_ERROR;
    ::icu::RelativeDateTimeFormatter formatter(gregorianLocale(localeIdentifier), nullptr, UDAT_STYLE_LONG,
                                               UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status)) return QString();
    ::icu::UnicodeString out;
    formatter.format(value, past ? UDAT_DIRECTION_LAST : UDAT_DIRECTION_NEXT, unit, out, status);
    return U_FAILURE(status) ? QString() : fromIcu(out);
}

}  // namespace pennrook::locale::icu
