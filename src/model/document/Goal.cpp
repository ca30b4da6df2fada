/*
 * Turns goals to and from JSON and works out what a goal shows: its amount now, its history and
 * the month its target is met. A source's kind decides whether the amount is typed in, an asset's
 * value or a card's remaining balance; the last two are found by scanning the lists passed in,
 * since a goal holds only an id. The history methods return new values and leave the goal
 * unchanged. The projection reduces dated changes to month numbers and averages the recent ones.
 */
#include "model/document/Goal.h"

#include "model/document/Asset.h"
#include "model/document/CreditLine.h"
#include "model/document/CreditLineOperations.h"
#include "model/calendar/Clock.h"
#include "model/document/RecordFields.h"
#include "currency/FxRates.h"
#include "currency/FxRates.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pennrook::model {

using platform::JsonObjectReader;

// A tagged value rather than a list of fields: the type says which id key follows.
std::expected<GoalSource, DecodeError> GoalSource::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    const QString type = o.required<QString>("type");
    // Stops here so that a missing type is reported as such, not as an unknown one below.
    if (!o.ok()) return o.finish(GoalSource{});
    GoalSource source;
    if (type == QLatin1String("manual")) {
        source = GoalSource::manual();
    } else if (type == QLatin1String("asset")) {
        source = GoalSource::asset(o.required<QString>("assetId"));
    } else if (type == QLatin1String("debit_card")) {
        source = GoalSource::debitCard(o.required<QString>("lineId"));
    } else {
        return std::unexpected(o.member("type").error(DecodeError::Kind::dataCorrupted,
                                                      QStringLiteral("Unknown GoalSource type ") + type));
    }
    // Comes after the id key is read, so that only the members nobody asked for are kept for
    // `encode` to write back.
    platform::json_detail::keepUnread(o, source);
    return o.finish(std::move(source));
}

void GoalSource::encode(JsonWriter& w) const
{
    w.beginObject();
    switch (kind) {
    case Kind::asset:
        w.key("type");
        w.string("asset");
        w.field("assetId", id);
        break;
    case Kind::debitCard:
        w.key("type");
        w.string("debit_card");
        w.field("lineId", id);
        break;
    case Kind::manual:
        w.key("type");
        w.string("manual");
        break;
    }
    unknownMembers.write(w);
    w.endObject();
}

std::expected<GoalEntry, DecodeError> GoalEntry::decode(const JsonReader& reader)
{
    return platform::decodeRecord<GoalEntry>(reader);
}

void GoalEntry::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<Goal, DecodeError> Goal::decode(const JsonReader& reader)
{
    return platform::decodeRecord<Goal>(reader);
}

void Goal::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

// An id that matches nothing gives 0, and so does a manual goal with no amount typed.
double Goal::currentValue(const QList<Asset>& assets, const QList<CreditLine>& lines,
                          const pennrook::currency::FxRates& rates) const
{
    switch (source.kind) {
    case GoalSource::Kind::asset:
        for (const Asset& a : assets)
            if (a.id == source.id) return a.value;
        return 0;
    case GoalSource::Kind::manual: return currentAmount.value_or(0);
    case GoalSource::Kind::debitCard:
        for (const CreditLine& line : lines) {
            if (line.id != source.id) continue;
            const double spent = totalAtCurrentRate(line, rates);
            // With a limit of 1000 in the card's currency, a rate of 4 and 1500 spent, the balance
            // is 1000 * 4 - 1500 = 2500. A line with no currency, or whose currency has no current
            // rate, uses its stored `totalLimit` unconverted.
            if (line.currency) {
                if (const auto rate = rates.currentRate(line.currency->toUpper()))
                    return limitInCardCurrency(line, rates) * *rate - spent;
            }
            return line.totalLimit - spent;
        }
        return 0;
    }
    return 0;
}

std::optional<QString> Goal::sourceName(const QList<Asset>& assets, const QList<CreditLine>& lines) const
{
    switch (source.kind) {
    case GoalSource::Kind::asset:
        for (const Asset& a : assets)
            if (a.id == source.id) return a.name;
        return std::nullopt;
    case GoalSource::Kind::debitCard:
        for (const CreditLine& l : lines)
            if (l.id == source.id) return l.bankName + u' ' + l.productName;
        return std::nullopt;
    case GoalSource::Kind::manual: return std::nullopt;
    }
    return std::nullopt;
}

namespace {

bool allDigits(QStringView s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A whole number as the platform's integer parsing reads it: an optional sign and digits only.
std::optional<qint64> strictInteger(QStringView s)
{
    QStringView digits = s;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) digits = digits.mid(1);
    // Checked before converting because `toLongLong` also accepts surrounding spaces; a lone sign
    // leaves no digits and is refused too. What remains for `ok` to catch is overflow.
    if (!allDigits(digits)) return std::nullopt;
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

}  // namespace

std::optional<QString> Goal::startDay(const QTimeZone& zone) const
{
    if (createdAt.size() > 10 && createdAt.at(10) == u'T') {
        const QDateTime moment = QDateTime::fromString(createdAt, Qt::ISODate);
        // "2024-03-09T23:30:00Z" gives 2024-03-10 in a zone two hours east of UTC. A text without
        // an offset parses as local time and would depend on the machine's zone, so it falls
        // through to its first ten characters.
        if (moment.isValid() && moment.timeSpec() != Qt::LocalTime) return calendar::dayKey(moment.toTimeZone(zone).date());
    }
    if (createdAt.size() < 10) return std::nullopt;
    const QString day = createdAt.left(10);
    const auto parts = QStringView(day).split(u'-');
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2) return std::nullopt;
    if (!allDigits(parts[0]) || !allDigits(parts[1]) || !allDigits(parts[2])) return std::nullopt;
    const int month = parts[1].toInt();
    const int dayOfMonth = parts[2].toInt();
    if (month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31) return std::nullopt;
    return day;
}

QList<GoalEntry> Goal::displayHistory(const QString& todayKey, const QTimeZone& zone) const
{
    const double current = currentAmount.value_or(0.0);
    QList<GoalEntry> entries = history.value_or(QList<GoalEntry>());
    double sum = 0;
    // One infinite or NaN change would spoil the whole sum, and with it the comparison below.
    for (const GoalEntry& e : entries)
        if (std::isfinite(e.change)) sum += e.change;
    // Entries of 30 and 50 under an amount of 100 get a "gap" line of 20 dated today. Differences
    // below 0.005 count as rounding and add nothing.
    if (!entries.isEmpty() && std::fabs(current - sum) >= 0.005) {
        entries.append(GoalEntry{QStringLiteral("gap"), todayKey, current - sum, GoalEntryKind::update, {}, {}, {}});
    } else if (entries.isEmpty() && std::fabs(current) >= 0.005) {
        entries.append(GoalEntry{QStringLiteral("start"), startDay(zone).value_or(todayKey), current, GoalEntryKind::start, {}, {}, {}});
    }
    // Positions are sorted rather than entries, so that equal dates can be told apart by their
    // place in the list. The added line is last in it and therefore leads its day.
    QList<qsizetype> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = QString::compare(entries[a].date, entries[b].date);
        if (c != 0) return c > 0;
        return a > b;  // the later entry first within a day
    });
    QList<GoalEntry> shown;
    shown.reserve(entries.size());
    for (qsizetype i : order) shown.append(entries[i]);
    return shown;
}

Goal Goal::removingHistoryEntry(const QString& entryId) const
{
    if (!history) return *this;
    const auto first = std::find_if(history->cbegin(), history->cend(), [&](const GoalEntry& e) { return e.id == entryId; });
    // The lines `displayHistory` adds are not stored, so asking to remove one changes nothing
    // unless a stored entry has the same id.
    if (first == history->cend()) return *this;
    Goal copy = *this;
    copy.currentAmount = currentAmount.value_or(0.0) - first->change;
    QList<GoalEntry> kept;
    kept.reserve(history->size());
    for (const GoalEntry& e : *history)
        if (e.id != entryId) kept.append(e);
    copy.history = std::move(kept);
    return copy;
}

std::optional<GoalEntry> Goal::lastChange() const
{
    if (!history) return std::nullopt;
    const GoalEntry* best = nullptr;
    for (const GoalEntry& e : *history) {
        if (e.kind == GoalEntryKind::start) continue;
        // On equal dates the later position wins, the same order `displayHistory` shows.
        if (!best || QString::compare(e.date, best->date) >= 0) best = &e;
    }
    if (!best) return std::nullopt;
    return *best;
}

std::optional<qint64> goalMonthIndex(const QString& key)
{
    if (key.size() < 7) return std::nullopt;
    const auto year = strictInteger(QStringView(key).left(4));
    const auto month = strictInteger(QStringView(key).mid(5, 2));
    if (!year || !month || *month < 1 || *month > 12) return std::nullopt;
    // "2024-03" gives 2024 * 12 + 3 - 1 = 24290. Neighbouring months differ by one even across a
    // year's end, so the projection can subtract them.
    return *year * 12 + *month - 1;
}

std::optional<GoalProjection> goalProjection(const QList<GoalPoint>& points, const QString& todayKey, double current,
                                             double target)
{
    // Written as a negation so that a NaN amount or target also ends here, like a goal already
    // met.
    if (!(current + 0.005 < target)) return std::nullopt;
    const auto now = goalMonthIndex(todayKey);
    if (!now) return std::nullopt;
    QList<std::pair<qint64, double>> kept;
    for (const GoalPoint& p : points) {
        const auto index = goalMonthIndex(p.key);
        if (index && *index <= *now) kept.append({*index, p.change});
    }
    if (kept.isEmpty()) return std::nullopt;
    qint64 earliest = kept.first().first;
    for (const auto& [index, change] : kept) earliest = std::min(earliest, index);
    // History that began last month gives a window of 2, so a young goal is not averaged over
    // months before it existed; older history is capped at 3.
    const qint64 window = std::min<qint64>(*now - earliest + 1, 3);
    double sum = 0;
    // With now at 24290 and a window of 3, months 24288 to 24290 count. A month without changes
    // still counts in the divisor.
    for (const auto& [index, change] : kept)
        if (index > *now - window) sum += change;
    const double perMonth = sum / double(window);
    if (perMonth <= 0.005) return std::nullopt;
    const double months = std::ceil((target - current) / perMonth);
    // Bounds the wait at fifty years, which also keeps the cast below in range; a NaN fails the
    // comparison and ends here too.
    if (!(months <= 600)) return std::nullopt;
    // At 100 a month, going from 750 to 1000 takes 2.5 months, rounded up to 3: from 24290 that is
    // 24293, which splits back into year 2024, month 6.
    const qint64 t = *now + qint64(months);
    const qint64 year = t / 12;
    return GoalProjection{perMonth, year, t - year * 12 + 1};
}

}  // namespace pennrook::model
