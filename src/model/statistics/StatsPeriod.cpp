/*
 * Turns a kind of period and a signed offset from today into "yyyy-MM" month keys, and turns such
 * keys back into dates, labels and day counts. The readers of keys split them and pass the pieces
 * through `statsReadInteger`, so text that is no number ends in a fallback instead of a wrong
 * date. Week keys are worked out separately, from the start of week 1 under a region's rule. Today
 * is handed in as a value; only `StatsContext::current` asks a clock for it.
 */
#include "model/statistics/StatsPeriod.h"

#include "locale/Localize.h"
#include "locale/DateNames.h"
#include "model/calendar/Clock.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <limits>

namespace pennrook::model::statistics {

namespace {

// Offsets arrive as 64-bit counts; the calendar moves by int. Far beyond any page's reach either way.
int statsClampToInt(qint64 value)
{
    // The division by 16 leaves room for the quarters, which multiply the result by 3: at most
    // 134,217,727 * 3 = 402,653,181, still within int.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min() / 16, std::numeric_limits<int>::max() / 16));
}

QString statsMonthKeyOf(QDate day)
{
    return day.isValid() ? statsMonthKey(day.year(), day.month()) : QStringLiteral("0000-00");
}

// The first day of the week holding `day`.
QDate statsWeekStart(QDate day, int firstWeekday)
{
    // Qt numbers Monday 1 to Sunday 7, and `firstWeekday` must count the same way. The + 7 keeps
    // the remainder from going negative: a Wednesday under Sunday-first rules gives (3 - 7 + 7) %
    // 7 = 3 days back.
    return day.addDays(-((day.dayOfWeek() - firstWeekday + 7) % 7));
}

// The first day of week 1 of a week-based year: the week holding 1 January when enough of it lies
// in the new year, else the week after.
QDate statsFirstWeekStart(int year, const locale::icu::WeekRule& rule)
{
    const QDate newYear(year, 1, 1);
    const QDate start = statsWeekStart(newYear, rule.firstWeekday);
    // 1 January 2026 is a Thursday. Sunday-first, its week starts on 28 December and has 7 - 4 = 3
    // days in the new year: enough for a minimum of 1, but a minimum of 4 moves week 1 to 4
    // January.
    const qint64 daysInYear = 7 - start.daysTo(newYear);
    return daysInYear >= rule.minimalDays ? start : start.addDays(7);
}

}  // namespace

const QList<StatsPeriodKind>& allStatsPeriodKinds()
{
    // `statsPeriodKindFromRawValue` searches this list, so a kind left out here could not be read
    // back from its raw value.
    static const QList<StatsPeriodKind> kinds = {StatsPeriodKind::month, StatsPeriodKind::quarter,
                                                 StatsPeriodKind::year};
    return kinds;
}

QString statsPeriodKindRawValue(StatsPeriodKind kind)
{
    switch (kind) {
    case StatsPeriodKind::month: return QStringLiteral("month");
    case StatsPeriodKind::quarter: return QStringLiteral("quarter");
    case StatsPeriodKind::year: return QStringLiteral("year");
    }
    return QStringLiteral("month");
}

std::optional<StatsPeriodKind> statsPeriodKindFromRawValue(QStringView raw)
{
    for (const StatsPeriodKind kind : allStatsPeriodKinds())
        if (raw == statsPeriodKindRawValue(kind)) return kind;
    return std::nullopt;
}

QString statsPeriodKindTitle(StatsPeriodKind kind, locale::AppLanguage language)
{
    switch (kind) {
    case StatsPeriodKind::month: return locale::localize(u"spending.periodMonth", {}, language);
    case StatsPeriodKind::quarter: return locale::localize(u"spending.periodQuarter", {}, language);
    case StatsPeriodKind::year: return locale::localize(u"spending.periodYear", {}, language);
    }
    return {};
}

StatsContext StatsContext::current(const calendar::Clock& clock, locale::AppLanguage language,
                                   BuiltInCategoryOverrides renames)
{
    return {clock.today(), locale::icu::weekRule(QLocale::system().name()), language, std::move(renames)};
}

QString statsMonthKey(int year, int month)
{
    return QString::asprintf("%04d-%02d", year, month);
}

QString statsMonthKey(qint64 offset, QDate today)
{
    const QDate moved = today.addMonths(statsClampToInt(offset));
    // An invalid `today` stays invalid when moved and comes out as "0000-00".
    return statsMonthKeyOf(moved.isValid() ? moved : today);
}

QString statsWeekKey(QDate day, const locale::icu::WeekRule& rule)
{
    if (!day.isValid()) return QStringLiteral("0000-W00");
    int year = day.year();
    QDate start = statsFirstWeekStart(year, rule);
    // Days before week 1 belong to the last week of the year before. Monday-first with a minimum
    // of 4 days, week 1 of 2027 starts on 4 January, so 1 January 2027 counts from 29 December
    // 2025: 368 / 7 + 1 = 53, "2026-W53".
    if (day < start) {
        --year;
        start = statsFirstWeekStart(year, rule);
    } else if (const QDate next = statsFirstWeekStart(year + 1, rule); day >= next) {
        ++year;
        start = next;
    }
    return QString::asprintf("%04d-W%02d", year, int(start.daysTo(day) / 7 + 1));
}

QList<QString> statsMonthKeys(StatsPeriodKind kind, qint64 offset, QDate today)
{
    switch (kind) {
    case StatsPeriodKind::month: return {statsMonthKey(offset, today)};
    case StatsPeriodKind::quarter: {
        const int month = today.isValid() ? today.month() : 1;
        // Integer division finds the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 = 7.
        // An invalid `today` has year 0, which QDate does not know, so all three keys become
        // "0000-00".
        QDate begin(today.year(), (month - 1) / 3 * 3 + 1, 1);
        if (!begin.isValid()) begin = today;
        const QDate moved = begin.addMonths(statsClampToInt(offset) * 3);
        if (moved.isValid()) begin = moved;
        return {statsMonthKeyOf(begin), statsMonthKeyOf(begin.addMonths(1)), statsMonthKeyOf(begin.addMonths(2))};
    }
    case StatsPeriodKind::year: {
        // No QDate is formed here, so the year is never narrowed to int.
        const qint64 year = qint64(today.year()) + offset;
        QList<QString> keys;
        keys.reserve(12);
        for (int m = 1; m <= 12; ++m) keys.append(QString::asprintf("%04lld-%02d", static_cast<long long>(year), m));
        return keys;
    }
    }
    return {};
}

QString statsPeriodLabel(StatsPeriodKind kind, const QList<QString>& monthKeys, locale::AppLanguage language)
{
    if (monthKeys.isEmpty()) return {};
    const QString& first = monthKeys.first();
    const QList<QStringView> pieces = QStringView(first).split(u'-', Qt::SkipEmptyParts);
    const std::optional<qint64> month = pieces.size() == 2 ? statsReadInteger(pieces[1]) : std::nullopt;
    if (!month) return first;
    switch (kind) {
    case StatsPeriodKind::month:
        if (const std::optional<qint64> year = statsReadInteger(pieces[0]); year && *month >= 1 && *month <= 12)
            if (auto text = locale::localeDate(QDate(int(std::clamp<qint64>(*year, -9999, 9999)), int(*month), 1),
                                               QStringLiteral("yMMM"), language))
                return *text;
        // Reached when the month is outside 1 to 12, the year is unreadable or the formatter gives
        // nothing. The clamp to 0 and 13 fits the number into int yet keeps a wrong month outside
        // the real ones.
        return locale::shortMonthSymbol(int(std::clamp<qint64>(*month, 0, 13)), language) + u' ' + pieces[0];
    case StatsPeriodKind::quarter: {
        const std::optional<qint64> year = statsReadInteger(pieces[0]);
        if (!year || *month < 1 || *month > 12 || *year < -9999 || *year > 9999) return first;
        const QDate date(int(*year), int(*month), 1);
        if (!date.isValid()) return first;
        return locale::icu::formatWithSkeleton(language.localeIdentifier(), QStringLiteral("yQQQ"), date)
            .value_or(first);
    }
    case StatsPeriodKind::year: return pieces[0].toString();
    }
    return first;
}

std::optional<QDate> monthStartDate(QStringView monthKey)
{
    const QList<QStringView> pieces = monthKey.split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() != 2) return std::nullopt;
    const std::optional<qint64> year = statsReadInteger(pieces[0]);
    const std::optional<qint64> month = statsReadInteger(pieces[1]);
    // The ranges are checked before the values narrow to int. Year 0 is refused, so the
    // placeholder "0000-00" names no date.
    if (!year || !month || *month < 1 || *month > 12 || *year < -9999 || *year > 9999 || *year == 0) return std::nullopt;
    const QDate date(int(*year), int(*month), 1);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

qint64 periodDayCount(const QList<QString>& monthKeys, qint64 offset, QDate today)
{
    if (monthKeys.isEmpty()) return 30;
    if (offset == 0) {
        const std::optional<QDate> start = monthStartDate(monthKeys.first());
        if (!start) return 30;
        // The + 1 counts today itself: in a quarter begun on 1 April, 10 May gives 39 + 1 = 40.
        return start->daysTo(today) + 1;
    }
    qint64 days = 0;
    // A key that names no month adds nothing, so a list of only such keys gives 0, not 30.
    for (const QString& key : monthKeys)
        if (const std::optional<QDate> start = monthStartDate(key)) days += start->daysInMonth();
    return days;
}

std::optional<qint64> statsReadInteger(QStringView text)
{
    QStringView digits = text;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) digits = digits.mid(1);
    // Eighteen digits always fit into qint64, so neither the conversion nor the negation below can
    // overflow. Leading zeros count towards the limit.
    if (digits.isEmpty() || digits.size() > 18) return std::nullopt;
    // Comparing with '0' and '9' also turns away the decimal digits of other scripts, spaces and a
    // second sign.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return std::nullopt;
    const qint64 value = digits.toLongLong();
    return text.startsWith(u'-') ? -value : value;
}

}  // namespace pennrook::model::statistics
