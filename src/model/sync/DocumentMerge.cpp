#include "model/sync/DocumentMerge.h"

#include "locale/BaseCurrency.h"
#include "model/assets/LotReplay.h"
#include "model/calendar/Clock.h"
#include "model/document/DocumentFields.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/MortgageScheduleRows.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

namespace pennrook::model::sync {

namespace {

using Kind = MergeCollision::Kind;

// ---- The tables ----------------------------------------------------------------------------------

constexpr FollowingFigure kFollowingFigures[] = {
    // A ticked month pays its weeks: the balance and the months left follow the ticks.
    {"installments", "remainingBalance", "schedulePaidIds"},
    {"installments", "remainingMonths", "schedulePaidIds"},
    // A ticked month takes its principal off, an extra payment its own; both rebuild the months after.
    {"mortgages", "remainingBalance", "schedule.paidIds, prepayments"},
    {"mortgages", "schedule.amortization", "prepayments"},
    {"mortgages", "schedule.dates", "prepayments"},
    // Money put in or taken out is an entry of the goal's history and moves its amount.
    {"goals", "currentAmount", "history"},
    // A bought or sold lot moves the units held, and the value with them.
    {"assets", "units", "lots", true},
    {"assets", "value", "lots, lastPrice", true},
};

constexpr OwnRow kOwnBookkeeping[] = {
    {"", "netWorthHistory"},
    {"", "assetCategoryHistory"},
    {"", "customCategories.spendingVersion"},
    {"", "customCategories.assetVersion"},
    // A price refresh writes these; the later refresh stands.
    {"assets", "lastPrice"},
    {"assets", "lastPriceCurrency"},
    {"assets", "lastPriceAt"},
    {"assets", "fxRate"},
    {"assets", "updatedAt"},
};

bool isOwnRow(std::string_view list, const QString& key)
{
    for (const OwnRow& own : kOwnBookkeeping)
        if (own.list == list && key == QLatin1String(own.row.data(), qsizetype(own.row.size()))) return true;
    return false;
}

bool isOwnRow(std::string_view list, std::string_view key)
{
    for (const OwnRow& own : kOwnBookkeeping)
        if (own.list == list && own.row == key) return true;
    return false;
}

bool hasOwnRows(std::string_view list)
{
    for (const OwnRow& own : kOwnBookkeeping)
        if (own.list == list) return true;
    return false;
}

// What the app writes into a record along with its own rows, as `base` holds it: a refresh of a
// holding valued from prices writes its value from the price too. Other records: nothing.
template <class Record>
void withFiguresOfOwnRowsFrom(const Record&, Record&)
{
}
template <>
void withFiguresOfOwnRowsFrom(const Asset& base, Asset& changed)
{
    const auto price = [](const Asset& a) { return std::tie(a.lastPrice, a.lastPriceCurrency, a.lastPriceAt, a.fxRate); };
    if (base.isAutoPriced() && changed.isAutoPriced() && price(base) != price(changed)) changed.value = base.value;
}

// Whether `changed` differs from `base` only in the rows the app writes for itself.
template <class Record>
bool onlyOwnRowsMoved(const Record& base, Record changed, std::string_view list)
{
    withFiguresOfOwnRowsFrom(base, changed);
    platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
        if (isOwnRow(list, std::string_view(f.key))) changed.*f.member = base.*f.member;
    });
    return changed == base;
}

bool isFollowingFigure(std::string_view list, const QString& key)
{
    for (const FollowingFigure& f : kFollowingFigures) {
        if (f.list != list || f.alsoTyped) continue;
        const QLatin1String figure(f.figure.data(), qsizetype(f.figure.size()));
        if (key.startsWith(figure) && (key.size() == figure.size() || key.at(figure.size()) == u'[')) return true;
    }
    return false;
}

bool hasFollowingFigures(std::string_view list)
{
    for (const FollowingFigure& f : kFollowingFigures)
        if (f.list == list) return true;
    return false;
}

// ---- Figures merged through what they follow from ------------------------------------------------

// Amounts compared as the figures' own rules do: equal but for the last bits of a fraction.
bool sameAmount(double a, double b)
{
    return a == b || std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// What stays put under the operations a figure follows (what was paid before the ticks began,
// what a mortgage owed when its schedule started), merged as a value of its own: a side that moved
// it edited the figure itself. Both doing so differently is a collision on the figure.
struct Steady {
    double value = 0;
    bool collided = false;
};
Steady mergedSteady(double b, double m, double t, MergeSide side)
{
    if (sameAmount(m, b)) return {t, false};
    if (sameAmount(t, b) || sameAmount(t, m)) return {m, false};
    return {side == MergeSide::mine ? m : t, true};
}

QByteArray numberJson(double v)
{
    platform::JsonWriter w(32);
    w.number(v);
    auto text = w.finish();
    return text ? *text : QByteArray();
}

// The record of each id in a list.
template <class Record>
QHash<QString, const Record*> byId(const QList<Record>& list)
{
    QHash<QString, const Record*> out;
    out.reserve(list.size());
    for (const Record& r : list) out.insert(r.id, &r);
    return out;
}

// What the merge does after a record both sides changed was merged row by row: the figures that
// follow worked out again, the rows the app writes for itself settled. `collisions` are the
// record's own (keys inside the record), to drop or add to. Records without such rows: nothing.
template <class Record>
struct Settle {
    static constexpr bool nothing = true;
    static void after(Record&, const Record&, const Record&, const Record&, QList<MergeCollision>&, MergeSide,
                      const calendar::Clock&)
    {
    }
};

template <>
struct Settle<Installment> {
    static void copyFigures(Installment& to, const Installment& from)
    {
        to.remainingBalance = from.remainingBalance;
        to.remainingMonths = from.remainingMonths;
    }
    static void after(Installment& merged, const Installment& b, const Installment& m, const Installment& t,
                      QList<MergeCollision>& collisions, MergeSide side, const calendar::Clock& clock)
    {
        const Steady before = mergedSteady(loans::installmentPaidBeforeTracking(b, clock),
                                           loans::installmentPaidBeforeTracking(m, clock),
                                           loans::installmentPaidBeforeTracking(t, clock), side);
        // The side whose ticks and terms the merge holds: its own figures, to the last bit.
        for (const Installment* sideRecord : {&m, &t}) {
            Installment same = merged;
            copyFigures(same, *sideRecord);
            if (same == *sideRecord && sameAmount(before.value, loans::installmentPaidBeforeTracking(*sideRecord, clock))) {
                copyFigures(merged, *sideRecord);
                return report(before, m, t, collisions);
            }
        }
        merged = loans::installmentWithTickedFigures(std::move(merged), before.value, clock);
        report(before, m, t, collisions);
    }
    static void report(const Steady& before, const Installment& m, const Installment& t, QList<MergeCollision>& collisions)
    {
        if (before.collided)
            collisions.append({QStringLiteral("remainingBalance"), Kind::bothChanged, numberJson(m.remainingBalance),
                               numberJson(t.remainingBalance)});
    }
};

template <>
struct Settle<Mortgage> {
    static bool sameScheduleInputs(const Mortgage& a, const Mortgage& b)
    {
        return a.prepayments == b.prepayments && a.schedule && b.schedule && a.schedule->startDate == b.schedule->startDate
               && a.schedule->bankDueDay == b.schedule->bankDueDay && a.schedule->periods == b.schedule->periods;
    }
    static void after(Mortgage& merged, const Mortgage& b, const Mortgage& m, const Mortgage& t,
                      QList<MergeCollision>& collisions, MergeSide side, const calendar::Clock& clock)
    {
        const Steady opening = mergedSteady(loans::mortgageOpeningBalance(b), loans::mortgageOpeningBalance(m),
                                            loans::mortgageOpeningBalance(t), side);
        if (opening.collided)
            collisions.append({QStringLiteral("remainingBalance"), Kind::bothChanged, numberJson(m.remainingBalance),
                               numberJson(t.remainingBalance)});
        // The months of the side whose tiers and extra payments the merge holds; else they are
        // worked out again, as adding or deleting an extra payment does.
        if (merged.schedule) {
            const Mortgage* same = sameScheduleInputs(merged, m) ? &m : sameScheduleInputs(merged, t) ? &t : nullptr;
            if (same) {
                merged.schedule->amortization = same->schedule->amortization;
                merged.schedule->dates = same->schedule->dates;
            } else {
                const MortgageSchedule& s = *merged.schedule;
                merged.schedule = loans::rebuildMortgageSchedule(s.startDate, s.bankDueDay, s.periods, s.paidIds,
                                                                 merged.prepayments.value_or(QList<MortgagePrepayment>{}),
                                                                 merged.schedule, opening.value, clock);
            }
        }
        // What the paid weeks and extra payments of the merged record took off the opening balance.
        Mortgage owedNothing = merged;
        owedNothing.remainingBalance = 0;
        double balance = opening.value - loans::mortgageOpeningBalance(owedNothing);
        if (!(balance >= 0)) balance = 0;
        if (balance > merged.originalLoan) balance = merged.originalLoan;
        for (const Mortgage* sideRecord : {&m, &t})
            if (sameAmount(balance, sideRecord->remainingBalance)) balance = sideRecord->remainingBalance;
        merged.remainingBalance = balance;
    }
};

template <>
struct Settle<Goal> {
    // What the entries moved. A starting entry moves nothing: it records the amount the goal held
    // when its history began (written too when money is first recorded on a goal without one).
    static double entered(const Goal& g)
    {
        double sum = 0;
        for (const GoalEntry& e : g.history.value_or(QList<GoalEntry>{}))
            if (e.kind != GoalEntryKind::start && std::isfinite(e.change)) sum += e.change;
        return sum;
    }
    static void after(Goal& merged, const Goal& b, const Goal& m, const Goal& t, QList<MergeCollision>& collisions,
                      MergeSide side, const calendar::Clock&)
    {
        // A typed amount, with the history of what moved it (none counts as empty: a document of
        // an earlier version or another client may hold an amount changed without an entry). What
        // the entries leave of it merges as a value; the merged entries come on top.
        if (!merged.currentAmount || !b.currentAmount || !m.currentAmount || !t.currentAmount) return;
        const Steady rest = mergedSteady(*b.currentAmount - entered(b), *m.currentAmount - entered(m),
                                         *t.currentAmount - entered(t), side);
        if (rest.collided)
            collisions.append({QStringLiteral("currentAmount"), Kind::bothChanged, numberJson(*m.currentAmount),
                               numberJson(*t.currentAmount)});
        // The amount of the side whose entries and rest the merge holds, to the last bit.
        for (const Goal* sideRecord : {&m, &t})
            if (merged.history == sideRecord->history && sameAmount(rest.value, *sideRecord->currentAmount - entered(*sideRecord))) {
                merged.currentAmount = sideRecord->currentAmount;
                return;
            }
        merged.currentAmount = rest.value + entered(merged);
    }
};

template <>
struct Settle<Asset> {
    static void dropCollision(QList<MergeCollision>& collisions, const char* key)
    {
        collisions.removeIf([&](const MergeCollision& c) { return c.key == QLatin1String(key); });
    }
    static void after(Asset& merged, const Asset& b, const Asset& m, const Asset& t, QList<MergeCollision>& collisions,
                      MergeSide, const calendar::Clock&)
    {
        // Both refreshed the price: the later refresh's, whole, and for a priced holding its value.
        const auto price = [](const Asset& a) { return std::tie(a.lastPrice, a.lastPriceCurrency, a.lastPriceAt, a.fxRate); };
        if (price(m) != price(b) && price(t) != price(b)) {
            const Asset& later = m.lastPriceAt.value_or(QString()) > t.lastPriceAt.value_or(QString()) ? m : t;
            merged.lastPrice = later.lastPrice;
            merged.lastPriceCurrency = later.lastPriceCurrency;
            merged.lastPriceAt = later.lastPriceAt;
            merged.fxRate = later.fxRate;
            if (merged.pricing == AssetPricingMode::automatic && m.value != b.value && t.value != b.value) {
                merged.value = later.value;
                dropCollision(collisions, "value");
            }
        }
        if (m.updatedAt != b.updatedAt && t.updatedAt != b.updatedAt) merged.updatedAt = std::max(m.updatedAt, t.updatedAt);
        // Lots bought or sold on both sides: the units they leave, and when both sides' lots moved
        // the value, the value per unit held before either (else the lots' cost per unit) times
        // those units, as a lot's save revalues a holding without a price.
        if (merged.lots && !merged.lots->isEmpty() && merged.lots != m.lots && merged.lots != t.lots) {
            const auto totals = assets::lotTotals(merged.lots, locale::baseCurrencyCode(), assets::lotFallbackRate(merged));
            merged.units = totals.units;
            dropCollision(collisions, "units");
            if (m.value != b.value && t.value != b.value) {
                const double perUnit = b.units.value_or(0) > 0 ? b.value / *b.units
                                       : totals.units > 0      ? totals.cost / totals.units
                                                               : 0;
                merged.value = std::max(0.0, std::round(totals.units * perUnit));
                dropCollision(collisions, "value");
            }
        }
    }
};

// Drops the collisions on rows the merge works out or settles itself.
void dropSettledRows(std::string_view list, QList<MergeCollision>& collisions)
{
    collisions.removeIf([&](const MergeCollision& c) { return isFollowingFigure(list, c.key) || isOwnRow(list, c.key); });
}

// ---- Lists ---------------------------------------------------------------------------------------

template <class T>
struct RecordList : std::false_type {};
template <class E>
    requires record_merge_detail::RecordWithId<E>
struct RecordList<QList<E>> : std::true_type {
    using Element = E;
};

// `side` with each record the other side deleted, and `side` changed only in the app's own rows,
// as the baseline holds it.
template <class Record>
QList<Record> withoutOwnChangesOfDeleted(const QList<Record>& b, const QList<Record>& side, const QList<Record>& other,
                                         std::string_view list)
{
    if (!hasOwnRows(list)) return side;
    const auto inBase = byId(b);
    const auto inOther = byId(other);
    QList<Record> out = side;
    for (qsizetype i = 0; i < side.size(); ++i) {
        const Record& r = side.at(i);
        const auto at = inBase.constFind(r.id);
        if (at == inBase.cend() || inOther.contains(r.id) || r == **at) continue;
        if (onlyOwnRowsMoved(**at, r, list)) out[i] = **at;
    }
    return out;
}

template <class Record>
QList<Record> placedCollisions(const QList<Record>& b, const QList<Record>& m, const QList<Record>& t, std::string_view list,
                               const QString& listKey, MergeSide side, const calendar::Clock& clock,
                               QList<DocumentCollision>& out)
{
    MergeChoices choices{side, {}};
    QList<Record> merged = mergedList(b, m, t, choices, listKey);

    // Each collision's record: the id is what stands between the list's key and a closing bracket
    // followed by the end of the key, a row or an element. Where an id holds such a bracket itself,
    // the ids the three sides hold tell which.
    QHash<QString, const Record*> inBase, inMine, inTheirs;
    bool indexed = false;
    const auto index = [&] {
        if (indexed) return;
        indexed = true;
        inBase = byId(b);
        inMine = byId(m);
        inTheirs = byId(t);
    };
    const auto recordOf = [&](const QString& key) -> std::optional<QString> {
        const qsizetype from = listKey.size() + 1;
        if (key.size() <= from || !key.startsWith(listKey) || key.at(listKey.size()) != u'[') return std::nullopt;
        const auto isEnd = [&](qsizetype close) {
            return close + 1 == key.size() || key.at(close + 1) == u'.' || key.at(close + 1) == u'[';
        };
        qsizetype first = -1;
        bool several = false;
        for (qsizetype close = key.indexOf(u']', from); close >= 0; close = key.indexOf(u']', close + 1)) {
            if (!isEnd(close)) continue;
            if (first >= 0) {
                several = true;
                break;
            }
            first = close;
        }
        if (first < 0) return std::nullopt;
        if (!several) return key.sliced(from, first - from);
        index();
        for (qsizetype close = first; close >= 0; close = key.indexOf(u']', close + 1)) {
            if (!isEnd(close)) continue;
            const QString id = key.sliced(from, close - from);
            if (inMine.contains(id) || inTheirs.contains(id) || inBase.contains(id)) return id;
        }
        return std::nullopt;
    };
    const auto inside = [&](const MergeCollision& c, const QString& id) {
        MergeCollision at = c;
        at.key = c.key.mid(listKey.size() + id.size() + 2);
        if (at.key.startsWith(u'.')) at.key.remove(0, 1);
        return at;
    };

    // Records with nothing to settle: the collisions as the list's merge met them, which is record
    // by record already.
    if (requires { Settle<Record>::nothing; } && !hasFollowingFigures(list) && !hasOwnRows(list)) {
        std::vector<std::optional<QString>> ids;
        ids.reserve(std::size_t(choices.collisions.size()));
        for (const MergeCollision& c : choices.collisions) ids.push_back(recordOf(c.key));
        out.reserve(out.size() + choices.collisions.size());
        for (qsizetype i = 0; i < choices.collisions.size(); ++i)
            if (!ids[std::size_t(i)]) out.append({listKey, QString(), choices.collisions[i]});  // the list merged whole (its ids repeat)
        for (qsizetype i = 0; i < choices.collisions.size(); ++i)
            if (const std::optional<QString>& id = ids[std::size_t(i)]) out.append({listKey, *id, inside(choices.collisions[i], *id)});
        return merged;
    }

    index();
    QHash<QString, QList<MergeCollision>> perRecord;
    QList<QString> order;
    QSet<QString> ordered;
    QList<MergeCollision> wholeList;
    for (const MergeCollision& c : choices.collisions) {
        const std::optional<QString> id = recordOf(c.key);
        if (!id) {
            // The list merged whole (its ids repeat): told at the list itself.
            wholeList.append(c);
            continue;
        }
        if (!ordered.contains(*id)) {
            ordered.insert(*id);
            order.append(*id);
        }
        perRecord[*id].append(inside(c, *id));
    }

    // Records both sides changed and the merge holds: their figures and bookkeeping settled.
    for (Record& r : merged) {
        const auto bAt = inBase.constFind(r.id);
        const auto mAt = inMine.constFind(r.id);
        const auto tAt = inTheirs.constFind(r.id);
        if (bAt == inBase.cend() || mAt == inMine.cend() || tAt == inTheirs.cend()) continue;
        const Record& rb = **bAt;
        const Record& rm = **mAt;
        const Record& rt = **tAt;
        if (rm == rb || rt == rb || rm == rt) continue;
        QList<MergeCollision>& own = perRecord[r.id];
        if (!ordered.contains(r.id)) {
            ordered.insert(r.id);
            order.append(r.id);
        }
        dropSettledRows(list, own);
        Settle<Record>::after(r, rb, rm, rt, own, side, clock);
    }
    for (const MergeCollision& c : wholeList) out.append({listKey, QString(), c});
    for (const QString& id : order)
        for (const MergeCollision& c : perRecord.value(id)) out.append({listKey, id, c});
    return merged;
}

// A list of records merged by id; each collision placed at its record.
template <class Record>
QList<Record> mergedRecords(const QList<Record>& b, const QList<Record>& m, const QList<Record>& t, std::string_view list,
                            MergeSide side, const calendar::Clock& clock, QList<DocumentCollision>& out)
{
    const QString listKey = QString::fromUtf8(list.data(), qsizetype(list.size()));
    // A record one side deleted while the other only wrote what the app writes for itself (a price
    // refresh, a time stamp) stays deleted: that side's copy counts as the baseline's.
    const QList<Record> mineHeld = withoutOwnChangesOfDeleted(b, m, t, list);
    const QList<Record> theirsHeld = withoutOwnChangesOfDeleted(b, t, m, list);
    return placedCollisions(b, mineHeld, theirsHeld, list, listKey, side, clock, out);
}

// The daily history the app records for itself: one point per day (and owner, and category). A
// day only one side wrote (added, re-recorded or let go) takes that side's; a day both wrote takes
// the server's point, and goes where either let it go. In date order.
template <class Point>
QList<Point> mergedHistory(const QList<Point>& b, const QList<Point>& m, const QList<Point>& t)
{
    const auto keyOf = [](const Point& p) {
        QString key = p.date + u'|' + (p.ownerAccountId ? QString::number(*p.ownerAccountId) : QString());
        if constexpr (requires { p.category; }) key += u'|' + p.category;
        return key;
    };
    const auto pointsOf = [&](const QList<Point>& list) {
        QHash<QString, const Point*> out;
        out.reserve(list.size());
        for (const Point& p : list) out.insert(keyOf(p), &p);
        return out;
    };
    const auto base = pointsOf(b);
    const auto mine = pointsOf(m);
    QSet<QString> held;
    QList<Point> out;
    out.reserve(std::max(m.size(), t.size()));
    for (const Point& p : t) {
        const QString k = keyOf(p);
        const auto inBase = base.constFind(k);
        const auto inMine = mine.constFind(k);
        if (inBase != base.cend() && inMine == mine.cend()) continue;  // this side let it go
        // Re-recorded here alone: this side's point.
        const bool mineWrote = inMine != mine.cend() && inBase != base.cend() && !(**inMine == **inBase);
        const bool theirsWrote = inBase == base.cend() || !(p == **inBase);
        out.append(mineWrote && !theirsWrote ? **inMine : p);
        held.insert(k);
    }
    for (const Point& p : m) {
        const QString k = keyOf(p);
        if (held.contains(k) || base.contains(k)) continue;  // placed, or let go on the other side
        out.append(p);
        held.insert(k);
    }
    std::stable_sort(out.begin(), out.end(), [](const Point& x, const Point& y) { return x.date < y.date; });
    return out;
}

}  // namespace

std::span<const FollowingFigure> followingFigures() { return kFollowingFigures; }
std::span<const OwnRow> ownBookkeeping() { return kOwnBookkeeping; }

MergedDocument mergedDocuments(const AppData& base, const AppData& mine, const AppData& theirs, MergeSide onCollision,
                               const calendar::Clock& clock)
{
    if (mine == base) return {theirs, {}};
    if (theirs == base || theirs == mine) return {mine, {}};
    MergedDocument out{theirs, {}};
    platform::JsonFields<AppData>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(base.*f.member)>;
        const M& b = base.*f.member;
        const M& m = mine.*f.member;
        const M& t = theirs.*f.member;
        if (m == b || m == t) return;
        if (t == b) {
            out.document.*f.member = m;
            return;
        }
        const QString key = QString::fromUtf8(f.key.data(), qsizetype(f.key.size()));
        if constexpr (std::is_same_v<M, QList<NetWorthSnapshot>> || std::is_same_v<M, QList<AssetCategorySnapshot>>) {
            out.document.*f.member = mergedHistory(b, m, t);
        } else if constexpr (RecordList<M>::value) {
            out.document.*f.member = mergedRecords(b, m, t, f.key, onCollision, clock, out.collisions);
        } else {
            MergeChoices choices{onCollision, {}};
            out.document.*f.member = mergedList(b, m, t, choices, key);
            for (const MergeCollision& c : choices.collisions)
                if (!isOwnRow("", c.key)) out.collisions.append({key, QString(), c});
        }
    });
    // The category lists' markers only ever rise, as each device brings its lists up to date.
    out.document.customCategories.spendingVersion =
        std::max(mine.customCategories.spendingVersion, theirs.customCategories.spendingVersion);
    out.document.customCategories.assetVersion =
        std::max(mine.customCategories.assetVersion, theirs.customCategories.assetVersion);
    out.document.unknownMembers = UnknownMembers::merged(base.unknownMembers, mine.unknownMembers, theirs.unknownMembers);
    return out;
}

}  // namespace pennrook::model::sync
