#include "model/rewards/Rewards.h"

#include "model/document/BillingChecks.h"
#include "model/document/CreditLineOperations.h"
#include "platform/FreeThreads.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <numeric>
#include <map>
#include <vector>

namespace pennrook::model::rewards {

namespace {

// The purchases of one line, by reference: a card's figures look at its transactions several times
// (earned and pending, by month), and copying ten thousand records for each look costs more than
// the sums themselves.
using RewardTransactionRefs = std::vector<const Transaction*>;

QStringView monthOf(const Transaction& t)
{
    return QStringView(t.date).left(7);
}

// `std::round`, halves away from zero, worked out in place: the library's call costs more than the
// rest of a purchase's cashback. The part after the point of a double is exact, so comparing it with
// a half decides exactly as the library does, for every value.
[[gnu::always_inline]] inline double roundHalfAway(double v)
{
    const double whole = std::trunc(v);
    return std::fabs(v - whole) >= 0.5 ? whole + std::copysign(1.0, v) : whole;
}

// Cents, halves away from zero, in the order of operations the bank statements use.
double toCents(double v)
{
    return roundHalfAway(v * 100) / 100;
}

// The eligibility tests of a purchase except the per-transaction opt-out, with whether the
// programme's categories take the purchase's category given by `inCategories`, asked only when
// the programme names categories.
template <class InCategories>
[[gnu::always_inline]] inline bool qualifiesWith(const Transaction& t, const CashbackProgram& p, InCategories&& inCategories)
{
    if (!(t.amount > 0)) return false;
    if (!p.enabled) return false;
    if (p.minTransactionAmount && t.amount < *p.minTransactionAmount) return false;
    if (p.categories && !p.categories->isEmpty() && !inCategories()) return false;
    if (p.onlineOnly.value_or(false) && t.channel != QLatin1String("online")) return false;
    return true;
}

bool qualifiesForProgram(const Transaction& t, const CashbackProgram& p)
{
    return qualifiesWith(t, p, [&] { return t.category && p.categories->contains(*t.category); });
}

struct Split {
    RewardTransactionRefs earned;
    RewardTransactionRefs pending;
};

Split split(const CreditLine& line, QDate asOf)
{
    const auto cutoff = statementCutoff(line, asOf);
    Split s;
    for (const Transaction& t : line.transactions) (isPending(t, line, cutoff) ? s.pending : s.earned).push_back(&t);
    return s;
}

double cashbackOfMonth(const RewardTransactionRefs& transactions, const CashbackProgram& p);

// Months in ascending order, as the sums have always been added.
using RewardMonthGroups = std::map<QStringView, RewardTransactionRefs>;

// Month keys are seven characters: compared in place rather than through the general text compare.
// Records of one day often hold one text between them, and a key of seven is compared as two
// overlapping words rather than through a call.
[[gnu::always_inline]] inline bool sameMonth(QStringView a, QStringView b)
{
    if (a.size() != b.size()) return false;
    if (a.utf16() == b.utf16()) return true;
    if (a.size() == 7) {
        std::uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a.utf16(), 8);
        std::memcpy(&b0, b.utf16(), 8);
        std::memcpy(&a1, a.utf16() + 3, 8);
        std::memcpy(&b1, b.utf16() + 3, 8);
        return a0 == b0 && a1 == b1;
    }
    return std::equal(a.utf16(), a.utf16() + a.size(), b.utf16());
}

// The slot of a month in `groups`. Purchases mostly come in date order, so the month asked for last
// is tried before the map is searched.
template <typename Slot>
class RewardMonthSlots {
public:
    explicit RewardMonthSlots(std::map<QStringView, Slot>& groups) : m_groups(groups) {}
    Slot& operator[](QStringView month)
    {
        if (!m_last || !sameMonth(month, m_lastMonth)) {
            m_last = &m_groups[month];
            m_lastMonth = month;
        }
        return *m_last;
    }

private:
    std::map<QStringView, Slot>& m_groups;
    Slot* m_last = nullptr;
    QStringView m_lastMonth;
};

double sumMonths(const RewardTransactionRefs& transactions, const CashbackProgram& program)
{
    RewardMonthGroups byMonth;
    RewardMonthSlots slots(byMonth);
    for (const Transaction* t : transactions) slots[monthOf(*t)].push_back(t);
    double sum = 0;
    for (const auto& [month, group] : byMonth) sum += cashbackOfMonth(group, program);
    return sum;
}

double rewardPointsOf(const RewardTransactionRefs& transactions, const std::optional<PointsProgram>& program, double sum)
{
    for (const Transaction* t : transactions) sum += transactionPoints(*t, program).points;
    return sum;
}

double earnedPointsOf(const CreditLine& line, const Split& s)
{
    if (!line.pointsProgram) return 0;
    const double adjustment = line.pointsProgram->adjustment.value_or(0);
    if (!line.pointsProgram->enabled) return adjustment;
    return rewardPointsOf(s.earned, line.pointsProgram, adjustment);
}

double pendingPointsOf(const CreditLine& line, const Split& s)
{
    if (!line.pointsProgram || !line.pointsProgram->enabled) return 0;
    return rewardPointsOf(s.pending, line.pointsProgram, 0);
}

double earnedCashbackOf(const CreditLine& line, const Split& s)
{
    if (!line.cashbackProgram || !line.cashbackProgram->enabled) return 0;
    return sumMonths(s.earned, *line.cashbackProgram) + line.cashbackProgram->adjustment.value_or(0);
}

double pendingCashbackOf(const CreditLine& line, const RewardTransactionRefs& pending)
{
    if (!line.cashbackProgram || !line.cashbackProgram->enabled) return 0;
    if (pending.empty()) return 0;
    QSet<QStringView> months;
    QSet<QString> pendingIds;
    for (const Transaction* t : pending) {
        months.insert(monthOf(*t));
        pendingIds.insert(t->id);
    }
    // Each month that holds a pending purchase, with and without its pending purchases.
    RewardMonthGroups with, without;
    RewardMonthSlots withSlots(with), withoutSlots(without);
    for (const Transaction& t : line.transactions) {
        const QStringView m = monthOf(t);
        if (!months.contains(m)) continue;
        withSlots[m].push_back(&t);
        if (!pendingIds.contains(t.id)) withoutSlots[m].push_back(&t);
    }
    double difference = 0;
    for (const auto& [month, group] : with) difference += cashbackOfMonth(group, *line.cashbackProgram);
    for (const auto& [month, group] : without) difference -= cashbackOfMonth(group, *line.cashbackProgram);
    const double result = toCents(difference);
    return result < 0 ? 0 : result;
}

// A month's cashback as its purchases are met, in the order they are met: the cashback is summed
// before the month is known to qualify, and dropped when it does not.
struct MonthCashback {
    double spend = 0;
    double overrides = 0;
    double computed = 0;

    void add(const Transaction& t, const CashbackProgram& p, bool eligible)
    {
        if (eligible) spend += t.amount;
        if (t.cashbackOverride) overrides += *t.cashbackOverride > 0 ? *t.cashbackOverride : 0;
        else if (eligible && t.earnsCashback.value_or(true))
            computed += roundHalfAway(t.amount * p.ratePercent / 100 * 100) / 100;
    }

    double total(const CashbackProgram& p) const
    {
        const bool qualifies = !p.minMonthlySpend || spend >= *p.minMonthlySpend;
        const double sum = toCents(overrides + (qualifies ? computed : 0));
        if (p.monthlyCap && *p.monthlyCap < sum) return *p.monthlyCap;
        return sum;
    }
};

double cashbackOfMonth(const RewardTransactionRefs& transactions, const CashbackProgram& p)
{
    MonthCashback month;
    for (const Transaction* t : transactions) month.add(*t, p, qualifiesForProgram(*t, p));
    return month.total(p);
}

// What one pass over a card's purchases keeps of a month: the billed purchases' cashback as they
// come, the qualifying spend of all its purchases, and whether it has pending ones.
struct RewardMonth {
    QStringView key;
    MonthCashback earned;
    bool hasEarned = false;
    double spend = 0;
    bool hasSpend = false;
    bool hasPending = false;
};

// Each purchase's month and whether it is pending, one word a place in the card's order, so that
// the months with pending purchases are gathered again without reading the records of the others.
class RewardPlaces {
public:
    void reserve(qsizetype n) { m_places.reserve(size_t(n)); }
    void add(const RewardMonth* month, bool pending)
    {
        m_places.push_back(reinterpret_cast<std::uintptr_t>(month) | std::uintptr_t(pending));
    }
    qsizetype size() const { return qsizetype(m_places.size()); }
    const RewardMonth& month(qsizetype i) const { return *reinterpret_cast<const RewardMonth*>(m_places[size_t(i)] & ~kPending); }
    bool pending(qsizetype i) const { return m_places[size_t(i)] & kPending; }

private:
    static_assert(alignof(RewardMonth) > 1);
    static constexpr std::uintptr_t kPending = 1;
    std::vector<std::uintptr_t> m_places;
};

// The pending cashback from the months of one pass: the same sums as `pendingCashbackOf` without a
// second look at every purchase of the card. A month's purchases with its pending ones are its
// places in the card's order, and without them its billed places less any purchase sharing an id
// with a pending one.
double pendingCashbackOfMonths(const CashbackProgram& program, const RewardPlaces& places,
                               const RewardTransactionRefs& records, const RewardTransactionRefs& pending)
{
    if (pending.empty()) return 0;
    QSet<QString> pendingIds;
    for (const Transaction* t : pending) pendingIds.insert(t->id);
    RewardMonthGroups with, without;
    RewardMonthSlots withSlots(with), withoutSlots(without);
    for (qsizetype i = 0, n = places.size(); i < n; ++i) {
        const RewardMonth& m = places.month(i);
        if (!m.hasPending) continue;
        const Transaction* t = records[size_t(i)];
        withSlots[m.key].push_back(t);
        if (!places.pending(i) && !pendingIds.contains(t->id)) withoutSlots[m.key].push_back(t);
    }
    double difference = 0;
    for (const auto& [month, group] : with) difference += cashbackOfMonth(group, program);
    for (const auto& [month, group] : without) difference -= cashbackOfMonth(group, program);
    const double result = toCents(difference);
    return result < 0 ? 0 : result;
}

// A card's records lie apart on the heap. The walk asks for what it reads of a record some places
// ahead: everything from the record's front to its channel (the category, the date, the amount, the
// flags, the overrides, the foreign currency and the channel sit there together), every line of it
// counted from where the record starts, which need not be the start of a line; nothing after, so
// that the requests in flight stay within what the core keeps track of. The date's text and the
// category's holder, which the record points to, are asked for half as far ahead.
constexpr qsizetype kRecordAhead = 16;
constexpr qsizetype kTextAhead = 8;

[[gnu::always_inline]] inline void fetchRead(const Transaction& t)
{
    const char* const front = reinterpret_cast<const char*>(&t);
    const char* const last = reinterpret_cast<const char*>(&t.channel) + sizeof(t.channel) - 1;
    for (const char* at = front; at < last; at += 64) __builtin_prefetch(at);
    __builtin_prefetch(last);
}

[[gnu::always_inline]] inline void fetchAhead(const RewardTransactionRefs& records, qsizetype i)
{
    const qsizetype n = qsizetype(records.size());
    if (i + kRecordAhead < n) fetchRead(*records[i + kRecordAhead]);
    if (i + kTextAhead < n) {
        const Transaction& t = *records[i + kTextAhead];
        __builtin_prefetch(t.date.constData());
        if (t.category) __builtin_prefetch(t.category.operator->());
    }
}

// What a purchase's category decides for its card: whether it is an instalment (never billed as a
// purchase), whether the points programme doubles it, and whether the cashback programme's
// categories take it. A card's purchases name a handful of texts, mostly through one shared holder
// each, so the answers are kept by the holder's place (known without reading it) and then by the
// text's store (read from the holder), and a text is compared with the programmes' lists only the
// first time it is met. Nothing of the document changes during one card's walk, so a holder or a
// store met again holds the same text.
struct CategoryFacts {
    bool installment = false;
    bool doubled = false;
    bool cashback = false;
};

class CategoryRules {
public:
    CategoryRules(const PointsProgram* points, const CashbackProgram* cashback) : m_points(points), m_cashback(cashback) {}

    [[gnu::always_inline]] CategoryFacts of(const OptionalText& category)
    {
        if (!category) return {};
        const QString* holder = category.operator->();
        HolderSlot& h = m_holders[slotOf(holder, kHolderSlots)];
        if (h.holder == holder) return h.facts;
        const QString& text = *holder;
        TextSlot& t = m_texts[slotOf(text.constData(), kTextSlots)];
        if (t.data != text.constData() || t.size != text.size()) t = {text.constData(), text.size(), factsOf(text)};
        h = {holder, t.facts};
        return t.facts;
    }

private:
    static constexpr size_t kHolderSlots = 32;
    static constexpr size_t kTextSlots = 16;
    template <class T>
    static size_t slotOf(const T* at, size_t slots)
    {
        return size_t((reinterpret_cast<std::uintptr_t>(at) * 0x9E3779B97F4A7C15ull) >> 58) & (slots - 1);
    }
    CategoryFacts factsOf(const QString& text) const
    {
        CategoryFacts f;
        f.installment = billing::installmentCategory(text);
        f.doubled = m_points && m_points->doubleCategories && m_points->doubleCategories->contains(text);
        f.cashback = m_cashback && m_cashback->categories && m_cashback->categories->contains(text);
        return f;
    }
    struct HolderSlot {
        const QString* holder = nullptr;
        CategoryFacts facts;
    };
    struct TextSlot {
        const QChar* data = nullptr;
        qsizetype size = -1;
        CategoryFacts facts;
    };
    const PointsProgram* m_points;
    const CashbackProgram* m_cashback;
    HolderSlot m_holders[kHolderSlots];
    TextSlot m_texts[kTextSlots];
};

// A purchase's points under an enabled programme, with whether the programme doubles its
// category given by `doubledCategory`, asked only when the points stand on it.
template <class DoubledCategory>
[[gnu::always_inline]] inline RewardPoints pointsUnder(const Transaction& t, const PointsProgram& p,
                                                       DoubledCategory&& doubledCategory)
{
    if (t.pointsOverride) {
        const double o = *t.pointsOverride;
        return {o >= 0 ? o : 0, true, false};  // a negative or NaN override counts 0
    }
    if (!(p.pointsPerAmount > 0)) return {};
    if (t.amount < p.pointsPerAmount) return {};
    if (!t.earnsPoints.value_or(true)) return {};
    const double base = std::floor(t.amount / p.pointsPerAmount) * p.pointsAwarded.value_or(1);
    const bool doubled = t.foreignCurrency.has_value() || doubledCategory() || t.doubledOverride.value_or(false);
    return {doubled ? 2 * base : base, false, doubled};
}

}  // namespace

bool isPending(const Transaction& transaction, const CreditLine& line, const std::optional<QString>& cutoff)
{
    // The bank's billing decides, exactly as for the unbilled marks of the card inspector.
    return isUnbilled(transaction, line, cutoff);
}

RewardPoints transactionPoints(const Transaction& t, const std::optional<PointsProgram>& program)
{
    if (!program || !program->enabled) return {};
    const PointsProgram& p = *program;
    return pointsUnder(t, p, [&] { return t.category && p.doubleCategories && p.doubleCategories->contains(*t.category); });
}

bool earnsCashback(const Transaction& t, const CashbackProgram& p)
{
    if (!(t.amount > 0)) return false;
    if (!t.earnsCashback.value_or(true)) return false;
    return qualifiesForProgram(t, p);
}

double monthCashback(const QList<Transaction>& transactions, const CashbackProgram& p)
{
    RewardTransactionRefs refs;
    refs.reserve(transactions.size());
    for (const Transaction& t : transactions) refs.push_back(&t);
    return cashbackOfMonth(refs, p);
}

double earnedPoints(const CreditLine& line, QDate asOf) { return earnedPointsOf(line, split(line, asOf)); }
double pendingPoints(const CreditLine& line, QDate asOf) { return pendingPointsOf(line, split(line, asOf)); }
double earnedCashback(const CreditLine& line, QDate asOf) { return earnedCashbackOf(line, split(line, asOf)); }
double pendingCashback(const CreditLine& line, QDate asOf) { return pendingCashbackOf(line, split(line, asOf).pending); }

RewardFigures rewardFigures(const CreditLine& line, QDate asOf)
{
    // One pass over the purchases decides which are billed and gathers what the four figures and
    // the monthly spend need; every sum adds in the order the single figures add in.
    const auto cutoff = statementCutoff(line, asOf);
    const std::optional<PointsProgram>& points = line.pointsProgram;
    const bool pointsOn = points && points->enabled;
    const std::optional<CashbackProgram>& cashback = line.cashbackProgram;
    const bool cashbackOn = cashback && cashback->enabled;
    const bool tracksSpend = cashbackOn && cashback->minMonthlySpend;

    RewardFigures f;
    double earnedPoints = points ? points->adjustment.value_or(0) : 0;
    double pendingPoints = 0;
    std::map<QStringView, RewardMonth> months;
    RewardMonthSlots monthSlots(months);
    RewardPlaces places;
    RewardTransactionRefs pending;
    RewardTransactionRefs records(size_t(line.transactions.size()));
    {
        const Transaction** to = records.data();
        line.transactions.forEachPlace([&to](const Transaction& t) { *to++ = &t; });
    }
    if (cashbackOn) places.reserve(qsizetype(records.size()));
    CategoryRules categories(pointsOn ? &*points : nullptr, cashbackOn ? &*cashback : nullptr);
    for (qsizetype i = 0, n = qsizetype(records.size()); i < n; ++i) {
        fetchAhead(records, i);
        const Transaction& t = *records[i];
        const CategoryFacts category = categories.of(t.category);
        const bool isPendingPurchase = billing::unbilledWith(t, line, cutoff, [&] { return category.installment; });
        if (pointsOn)
            (isPendingPurchase ? pendingPoints : earnedPoints) += pointsUnder(t, *points, [&] { return category.doubled; }).points;
        if (!cashbackOn) continue;
        const bool eligible = qualifiesWith(t, *cashback, [&] { return category.cashback; });
        const QStringView key = monthOf(t);
        RewardMonth& month = monthSlots[key];
        month.key = key;
        places.add(&month, isPendingPurchase);
        if (isPendingPurchase) {
            pending.push_back(&t);
            month.hasPending = true;
        } else {
            month.earned.add(t, *cashback, eligible);
            month.hasEarned = true;
        }
        if (tracksSpend && eligible) {
            month.spend += t.amount;
            month.hasSpend = true;
        }
    }
    f.totalPoints = earnedPoints;
    f.pendingPoints = pendingPoints;
    if (cashbackOn) {
        double earnedCashback = 0;
        for (const auto& [key, month] : months)
            if (month.hasEarned) earnedCashback += month.earned.total(*cashback);
        f.totalCashback = earnedCashback + cashback->adjustment.value_or(0);
        f.pendingCashback = pendingCashbackOfMonths(*cashback, places, records, pending);
    }
    if (tracksSpend) {
        f.threshold = *cashback->minMonthlySpend;
        for (const auto& [key, month] : months)
            if (month.hasSpend) f.monthlySpend.insert(key.toString(), month.spend);
    }
    return f;
}

QList<RewardFigures> rewardFiguresOfCards(const QList<const CreditLine*>& lines, QDate asOf)
{
    QList<RewardFigures> figures(lines.size());
    RewardFigures* out = figures.data();
    qsizetype purchases = 0;
    for (const CreditLine* line : lines) purchases += line->transactions.size();
    // Waking a thread costs more than a few hundred purchases take.
    constexpr qsizetype kPurchasesToShare = 2'048;
    const int helpers = purchases < kPurchasesToShare
                            ? 0
                            : int(std::min<qsizetype>(lines.size(), qsizetype(platform::coresAllowed())) - 1);
    if (helpers <= 0) {
        for (qsizetype i = 0; i < lines.size(); ++i) out[i] = rewardFigures(*lines[i], asOf);
        return figures;
    }
    // The cards with most purchases are taken first, so that no thread is left with a long one
    // when the others are done. Each card is worked out whole by one thread, so the figures are
    // those of the one-card path to the last bit.
    std::vector<qsizetype> order(size_t(lines.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&lines](qsizetype a, qsizetype b) {
        return lines[a]->transactions.size() > lines[b]->transactions.size();
    });
    std::atomic<size_t> next{0};
    platform::workOnFreeThreads(*QThreadPool::globalInstance(), helpers, [&] {
        for (size_t k = next.fetch_add(1, std::memory_order_relaxed); k < order.size();
             k = next.fetch_add(1, std::memory_order_relaxed))
            out[order[k]] = rewardFigures(*lines[order[k]], asOf);
    });
    return figures;
}

}  // namespace pennrook::model::rewards
