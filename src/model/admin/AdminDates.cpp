/*
 * Reads server date texts into instants or UTC days and writes them as the console's display
 * texts. Texts in the user's own time zone start at `cachedAdminDate`, which looks in a shared
 * memo, parses on a miss and leaves the turn to local time to its callers. The chart texts take an
 * instant's day in UTC instead, and both kinds get their day's wording from `skeletonText`. The
 * memo is the shared state here, and its mutex is held around each access but not while parsing.
 * `adminUTCDay` and `adminUTCDayOfStamp` work from the text alone and leave the memo untouched.
 */
#include "model/admin/AdminDates.h"

#include "model/admin/AdminDisplay.h"

#include "locale/IcuDates.h"
#include "platform/KeptCaches.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QMutex>
#include <QtCore/QTimeZone>

#include <cmath>

namespace pennrook::model::admin {

namespace {

// The instants read from the replies' texts, from any thread.
struct DateMemo final : platform::KeptCache {
    DateMemo() : KeptCache("console dates", Follows::nothing) {}

    platform::KeptCacheFill fill() const override
    {
        QMutexLocker lock(&mutex);
        return {instants.size(), instants.size(), kAdminDateMemoLimit};
    }
    void clear() override
    {
        QMutexLocker lock(&mutex);
        instants.clear();
    }

    mutable QMutex mutex;
    QHash<QString, QDateTime> instants;
};

DateMemo& dateMemo() { return platform::KeptCaches::shared().of<DateMemo>(); }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    // The length is tested first, so callers may ask about positions past the end and get false
    // instead of reading there.
    if (from + count > text.size()) return false;
    for (qsizetype i = from; i < from + count; ++i)
        if (!isDigit(text[i])) return false;
    return true;
}

// "yyyy-MM-dd" at the start of the text.
bool dayAt(QStringView text)
{
    // Only the shape is checked: "2025-13-40" passes here and is refused later, when Qt reads the
    // day.
    return digitsAt(text, 0, 4) && text.size() >= 10 && text[4] == u'-' && digitsAt(text, 5, 2) && text[7] == u'-'
           && digitsAt(text, 8, 2);
}

// An internet date-time: the day, "T", the time with seconds, an optional fraction and a zone
// designator. Qt's ISO reader alone would also take a time without seconds or without a zone (and
// read that as local time), which the servers never mean.
std::optional<QDateTime> internetDateTime(QStringView text)
{
    // Nineteen characters reach to the end of the seconds and a zone takes at least one more, so
    // with 20 the fixed positions below all exist.
    if (!dayAt(text) || text.size() < 20) return std::nullopt;
    if (text[10] != u'T' && text[10] != u't') return std::nullopt;
    if (!digitsAt(text, 11, 2) || text[13] != u':' || !digitsAt(text, 14, 2) || text[16] != u':'
        || !digitsAt(text, 17, 2))
        return std::nullopt;
    qsizetype i = 19;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype start = ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
        if (i == start) return std::nullopt;
    }
    // The zone has to be the whole rest of the text, so anything trailing after it fails both
    // tests.
    const QStringView zone = text.mid(i);
    const bool utc = zone == u"Z" || zone == u"z";
    const bool offset = zone.size() == 6 && (zone[0] == u'+' || zone[0] == u'-') && digitsAt(zone, 1, 2)
                        && zone[3] == u':' && digitsAt(zone, 4, 2);
    if (!utc && !offset) return std::nullopt;
    // Lower-case "t" and "z" were accepted above and are made capitals for Qt's reader.
    QString normal = text.toString();
    normal[10] = u'T';
    if (utc) normal[normal.size() - 1] = u'Z';
    const QDateTime parsed = QDateTime::fromString(normal, Qt::ISODateWithMs);
    if (!parsed.isValid()) return std::nullopt;
    return parsed.toUTC();
}

std::optional<QDateTime> parseUncached(const QString& text)
{
    if (auto instant = internetDateTime(text)) return instant;
    if (text.size() == 19 && dayAt(text) && text[10] == u' ' && digitsAt(text, 11, 2) && text[13] == u':'
        && digitsAt(text, 14, 2) && text[16] == u':' && digitsAt(text, 17, 2)) {
        const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
        const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
        // The zone is named because this form carries none; without it `QDateTime` would take the
        // time as local.
        if (day.isValid() && time.isValid()) return QDateTime(day, time, QTimeZone::utc());
    }
    if (text.size() == 10 && dayAt(text)) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        // `startOfDay` gives the first moment that exists on that day, even where a clock change
        // skips midnight. Seven hours ahead of UTC, "2025-03-10" becomes 17:00 UTC on 9 March.
        if (day.isValid()) return day.startOfDay().toUTC();
    }
    return std::nullopt;
}

QString localeName() { return QLocale().name(); }

QString skeletonText(const QString& skeleton, QDate day, const QString& fallbackFormat)
{
    // ICU orders the parts for the locale; when it gives no text, the fixed format is filled with
    // English month and weekday names.
    if (auto text = locale::icu::formatWithSkeleton(localeName(), skeleton, day)) return *text;
    return QLocale(QLocale::English).toString(day, fallbackFormat);
}

QString timeText(const QDateTime& local) { return QLocale().toString(local.time(), QLocale::ShortFormat); }

}  // namespace

std::optional<QDateTime> cachedAdminDate(const QString& text)
{
    if (text.isEmpty()) return std::nullopt;
    DateMemo& memo = dateMemo();
    {
        QMutexLocker lock(&memo.mutex);
        const auto hit = memo.instants.constFind(text);
        // The value is copied out while the lock is held, since another thread's insert or clear
        // would invalidate the iterator.
        if (hit != memo.instants.constEnd()) return *hit;
    }
    // Parsing runs unlocked so that it holds up no other thread. Two threads may then parse the
    // same new text, and the second insert just replaces the first entry.
    const std::optional<QDateTime> parsed = parseUncached(text);
    // Unreadable texts are not remembered, so they are parsed again at each call.
    if (!parsed) return std::nullopt;
    QMutexLocker lock(&memo.mutex);
    if (memo.instants.size() >= kAdminDateMemoLimit) memo.instants.clear();
    memo.instants.insert(text, *parsed);
    return parsed;
}

std::optional<QDateTime> cachedAdminDate(const std::optional<QString>& text)
{
    return text ? cachedAdminDate(*text) : std::nullopt;
}

qsizetype adminDateMemoSize() { return dateMemo().fill().entries; }

void clearAdminDateMemo() { dateMemo().clear(); }

QString adminDateTimeText(const std::optional<QString>& text, bool includeTime)
{
    const auto instant = cachedAdminDate(text);
    if (!instant) return adminMissingFigure();
    const QDateTime local = instant->toLocalTime();
    const QString day = skeletonText(QStringLiteral("yMMMd"), local.date(), QStringLiteral("MMM d, yyyy"));
    return includeTime ? day + QStringLiteral(", ") + timeText(local) : day;
}

QString adminTimeText(const std::optional<QString>& text)
{
    const auto instant = cachedAdminDate(text);
    return instant ? timeText(instant->toLocalTime()) : QString();
}

QString adminRelativeTime(const std::optional<QString>& text, const QDateTime& now)
{
    const auto instant = cachedAdminDate(text);
    if (!instant) return adminMissingFigure();
    // Negative for an instant after `now`, which the first test below then also shows as "Just
    // now".
    const qint64 age = instant->secsTo(now);
    const QDate day = instant->toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (age < 60) return QStringLiteral("Just now");
    if (age < 3600) return QString::number(age / 60) + QStringLiteral(" min ago");
    // Being under a day old is not enough: at 01:00, an instant three hours back belongs to the
    // day before and goes on to "Yesterday".
    if (age < 86400 && day == today) return QString::number(age / 3600) + QStringLiteral("h ago");
    if (day == today.addDays(-1)) return QStringLiteral("Yesterday");
    if (age < 604800) return QString::number(age / 86400) + QStringLiteral(" days ago");
    return skeletonText(QStringLiteral("MMMd"), day, QStringLiteral("MMM d"));
}

std::optional<QDate> adminUTCDay(QStringView text)
{
    if (text.size() != 10) return std::nullopt;
    int numbers[3] = {};
    int found = 0;
    for (const QStringView piece : text.tokenize(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = piece.toInt(&ok);
        if (!ok) continue;
        // Tested before the write below, so a fourth number refuses the text instead of running
        // past the array.
        if (found == 3) return std::nullopt;
        numbers[found++] = value;
    }
    if (found != 3) return std::nullopt;
    const auto [year, month, dayOfMonth] = numbers;
    if (month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31) return std::nullopt;
    const QDate day(year, month, dayOfMonth);
    if (!day.isValid()) return std::nullopt;  // QDate refuses 30 February instead of rolling it on
    return day;
}

std::optional<QDate> adminUTCDayOfStamp(QStringView text)
{
    // Gives -1 at the first character that is no digit, which the range checks below refuse. It
    // does not check the length, so the positions must exist.
    const auto digits = [&](qsizetype at, qsizetype count) -> int {
        int value = 0;
        for (qsizetype i = at; i < at + count; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9') return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    if (text.size() < 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    const int hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return std::nullopt;
    qsizetype at = 19;
    if (text[at] == u'.') {
        const qsizetype from = ++at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') ++at;
        if (at == from || at - from > 3) return std::nullopt;
    }
    int offsetMinutes = 0;
    // After a fraction `at` can stand at the text's end; the length tests come first, so
    // `text[at]` is read only where it exists.
    if (at + 1 == text.size() && text[at] == u'Z') {
        offsetMinutes = 0;
    } else if (at + 6 == text.size() && (text[at] == u'+' || text[at] == u'-') && text[at + 3] == u':') {
        const int hours = digits(at + 1, 2), minutes = digits(at + 4, 2);
        if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59) return std::nullopt;
        offsetMinutes = (text[at] == u'+' ? 1 : -1) * (hours * 60 + minutes);
    } else {
        return std::nullopt;
    }
    const QDate local(year, month, day);
    if (!local.isValid()) return std::nullopt;
    // An offset is under 15 hours, so the day moves by one at most. 05:15 at +07:00 is 315 - 420 =
    // -105 minutes, the day before; 22:15 at -05:00 is 1335 + 300 = 1635, past 1440, the day
    // after.
    const int minutes = hour * 60 + minute - offsetMinutes;
    return local.addDays(minutes < 0 ? -1 : minutes >= 24 * 60 ? 1 : 0);
}

QDateTime adminUTCStart(QDate day) { return QDateTime(day, QTime(0, 0), QTimeZone::utc()); }

QDate adminUTCDayOf(const QDateTime& instant) { return instant.toUTC().date(); }

QString formatAdminDayMonth(const QDateTime& instant)
{
    return skeletonText(QStringLiteral("MMMd"), adminUTCDayOf(instant), QStringLiteral("MMM d"));
}

QString formatAdminDayMonthYear(const QDateTime& instant)
{
    return skeletonText(QStringLiteral("yMMMd"), adminUTCDayOf(instant), QStringLiteral("MMM d, yyyy"));
}

QString formatAdminWeekdayDate(QDate day)
{
    return skeletonText(QStringLiteral("yMMMMEEEEd"), day, QStringLiteral("dddd, MMMM d, yyyy"));
}

QString formatAdminCSVDate(const QDateTime& instant) { return adminUTCDayOf(instant).toString(Qt::ISODate); }

QList<int> sampleIndices(int count, int wanted)
{
    QList<int> indices;
    if (count < 1 || wanted < 1) return indices;
    if (wanted + 2 >= count) {
        indices.reserve(count);
        for (int i = 0; i < count; ++i) indices.append(i);
        return indices;
    }
    // For 90 entries and 6 wanted the step is 15, and the slice middles 7.5, 22.5 and so on are
    // cut to 7, 22, 37, 52, 67 and 82.
    const double step = double(count) / double(wanted);
    indices.reserve(wanted);
    for (int i = 0; i < wanted; ++i) indices.append(std::min(count - 1, int(step * (i + 0.5))));
    return indices;
}

QList<AdminDateAxisMark> adminDateAxisMarks(const QList<QDateTime>& dates, int labelCount)
{
    QList<AdminDateAxisMark> marks;
    for (const int i : sampleIndices(int(dates.size()), labelCount)) {
        const QDateTime& tick = dates[i];
        // 43200 seconds are half a day. For a tick at 00:00 UTC the noon instant is still the same
        // UTC day, so the label names the tick's own day.
        marks.append({tick, tick.addSecs(43200), formatAdminDayMonth(tick.addSecs(43200))});
    }
    return marks;
}

}  // namespace pennrook::model::admin
