#include "model/spending/SpendingDisplay.h"

#include "currency/CardCurrency.h"
#include "currency/FxContext.h"
#include "locale/BaseCurrency.h"
#include "model/document/CreditLineOperations.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <utility>
#include <cmath>
#include <vector>

namespace pennrook::model::spending {

// The records a list was made of: the document's lists shared as they were, and what each card
// line contributes to its rows. Never changed once rows point into it.
struct SpendingDisplayEntry::Records {
    QList<SpendingEntry> entries;
    QList<CreditLine> lines;
    std::vector<Card> cards;  // one per line, in line order
};

namespace {

const SpendingEntry& noEntry()
{
    static const SpendingEntry empty;
    return empty;
}

}  // namespace

SpendingDisplayEntry::SpendingDisplayEntry() : m_entry(&noEntry()) {}

QString SpendingDisplayEntry::id() const
{
    if (!m_charge) return m_entry->id;
    return QStringLiteral("card-") + m_card->line->id + u'-' + m_charge->id;
}

const QString& SpendingDisplayEntry::cardName() const
{
    static const QString none;
    return m_card ? m_card->name : none;
}

const QString& SpendingDisplayEntry::lineId() const
{
    static const QString none;
    return m_card ? m_card->line->id : none;
}

SpendingDisplayEntry::Source SpendingDisplayEntry::source() const
{
    if (!m_charge) return Source::manual();
    return Source::card(m_card->name, m_card->line->id, m_charge->id);
}

bool SpendingDisplayEntry::operator==(const SpendingDisplayEntry& o) const
{
    if (type != o.type || amount != o.amount || adminFee != o.adminFee || reimbursedAmount != o.reimbursedAmount ||
        ownerAccountId != o.ownerAccountId || reimbursedPending != o.reimbursedPending ||
        recordedByAccountId != o.recordedByAccountId || nativeAmount != o.nativeAmount ||
        nativeCurrency != o.nativeCurrency)
        return false;
    if (m_entry == o.m_entry && m_charge == o.m_charge && m_card == o.m_card) return true;  // the same record
    return isCard() == o.isCard() && id() == o.id() && category() == o.category() && subcategory() == o.subcategory() &&
           date() == o.date() && createdAt() == o.createdAt() && description() == o.description() &&
           captureSource() == o.captureSource() && source() == o.source();
}

namespace {

using pennrook::currency::FxRates;

std::optional<double> times(double factor, const std::optional<double>& value)
{
    if (!value) return std::nullopt;
    return factor * *value;
}

// The one rule of re-valuation, given today's rate of the main currency and the rate of the
// record's day (unused when the record has its own amount in the main currency).
double factorFrom(double current, std::optional<double> dayRate, double amount, std::optional<double> ownMainAmount)
{
    double converted = 0;
    if (ownMainAmount) {
        converted = *ownMainAmount * current;
    } else {
        const double base = dayRate && *dayRate > 0 ? amount / *dayRate : amount;
        converted = base * current;
    }
    if (amount == 0 || !std::isfinite(converted)) return 1;
    const double factor = converted / amount;
    // A stored amount of a few thousandths against a huge own amount can still overflow here.
    return std::isfinite(factor) ? factor : 1;
}

// `rateFactor` for many records: the main currency's rates are looked up once, and the rate of a
// day once for a run of records of that day (records are mostly stored in day order).
class Valuer {
public:
    explicit Valuer(const FxRates& rates) : m_rates(rates)
    {
        if (rates.main == locale::baseCurrencyCode()) return;
        if (const auto current = rates.currentRate(rates.main); current && *current > 0) {
            m_current = *current;
            m_dayRates = rates.dayRates(rates.main);
        }
    }

    const FxRates& rates() const { return m_rates; }

    // `code` in upper case; entries typed in a currency mostly share a few codes, upper-cased once.
    const QString& upperCode(const QString& code)
    {
        if (!m_lastCode || code != *m_lastCode) {
            m_lastCode = code;
            m_lastUpper = code.toUpper();
        }
        return m_lastUpper;
    }

    double factor(QStringView day, double amount, std::optional<double> ownMainAmount = std::nullopt)
    {
        if (!m_current) return 1;
        return factorFrom(*m_current, ownMainAmount ? std::nullopt : rateOn(day), amount, ownMainAmount);
    }

private:
    std::optional<double> rateOn(QStringView day)
    {
        const QStringView d = day.left(10);  // a day argument counts by its first 10 characters
        if (!m_last || d != m_lastDay) {
            m_lastDay = d;
            m_last = m_dayRates.at(d);
        }
        return *m_last;
    }

    const FxRates& m_rates;
    std::optional<double> m_current;
    FxRates::DayRates m_dayRates;
    QStringView m_lastDay;
    std::optional<std::optional<double>> m_last;
    std::optional<QString> m_lastCode;
    QString m_lastUpper;
};

SpendingValuation entryValuation(const SpendingEntry& e, Valuer& valuer)
{
    if (!e.foreignCurrency || !e.foreignAmount) {
        const QStringView day = e.foreignCurrency || !e.createdAt ? QStringView(e.date) : QStringView(*e.createdAt);
        return {valuer.factor(day, e.amount), {}, {}};
    }
    const QString& code = valuer.upperCode(*e.foreignCurrency);
    if (code != valuer.rates().main) return {valuer.factor(e.date, e.amount), std::abs(*e.foreignAmount), code};
    return {valuer.factor(e.date, e.amount, e.foreignAmount), {}, {}};
}

bool qualifies(const Transaction& t)
{
    if (!t.category) return false;
    if (*t.category == u"credit_card_payment" || *t.category == u"reward_redemption") return false;
    return t.amount > 0;  // NaN fails too
}

// What valuing a line's transactions needs of the line, worked out once per line.
struct LineCurrency {
    explicit LineCurrency(const CreditLine& line)
        : card{line.currency}, code(line.currency ? std::optional(line.currency->toUpper()) : std::nullopt)
    {
    }
    pennrook::currency::CardCurrency card;
    std::optional<QString> code;  // upper case
};

SpendingValuation cardValuation(const Transaction& t, const LineCurrency& line, Valuer& valuer)
{
    if (!line.code) {
        const QStringView day = t.createdAt ? QStringView(*t.createdAt) : QStringView(t.date);
        return {valuer.factor(day, t.amount), {}, {}};
    }
    const double own = line.card.amountInCardCurrency(t.amount, t.currencyAmount, t.date, valuer.rates());
    if (*line.code != valuer.rates().main) return {valuer.factor(t.date, t.amount), std::abs(own), *line.code};
    return {valuer.factor(t.date, t.amount, own), {}, {}};
}

}  // namespace

namespace {

// yyyyMMdd of a text that is exactly "yyyy-MM-dd" in ASCII digits (whether or not that day exists):
// among such texts the numbers order as the texts do.
std::optional<quint32> packedDay(QStringView date)
{
    if (date.size() != 10 || date[4] != u'-' || date[7] != u'-') return std::nullopt;
    quint32 value = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) continue;
        const char16_t c = date[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + quint32(c - u'0');
    }
    return value;
}

// The Julian day of yyyyMMdd, or 0 for no such day.
qint32 dayNumberOf(quint32 packed)
{
    const QDate day(int(packed / 10000), int(packed / 100 % 100), int(packed % 100));
    return day.isValid() ? qint32(day.toJulianDay()) : 0;
}

}  // namespace

qint32 plainDayNumber(QStringView date)
{
    const std::optional<quint32> packed = packedDay(date);
    return packed ? dayNumberOf(*packed) : 0;
}

// Makes rows over a set of records; the records must stay where they are while the maker lives.
// A row is written where it is to stay (a list's new last element), its day number given when the
// caller already knows it.
struct SpendingRowMaker {
    using Records = SpendingDisplayEntry::Records;
    using Card = SpendingDisplayEntry::Card;

    static void manual(SpendingDisplayEntry& row, const std::shared_ptr<const Records>& records,
                       const SpendingEntry& e, qint32 julianDay, Valuer& valuer)
    {
        SpendingValuation v = entryValuation(e, valuer);
        row.m_records = records;
        row.m_entry = &e;
        row.m_julianDay = julianDay;
        row.type = e.type;
        row.amount = v.factor * e.amount;
        row.adminFee = times(v.factor, e.adminFee);
        row.reimbursedAmount = times(v.factor, e.reimbursedAmount);
        row.ownerAccountId = e.ownerAccountId;
        row.reimbursedPending = e.type == SpendingType::expense && e.reimbursedAmount && *e.reimbursedAmount > 0 &&
                                e.reimbursedPending.value_or(false);
        row.recordedByAccountId = e.recordedByAccountId;
        row.nativeAmount = v.nativeAmount;
        row.nativeCurrency = std::move(v.nativeCurrency);
    }

    static void charge(SpendingDisplayEntry& row, const std::shared_ptr<const Records>& records, const Transaction& t,
                       const Card& card, const LineCurrency& currency, qint32 julianDay, Valuer& valuer)
    {
        SpendingValuation v = cardValuation(t, currency, valuer);
        double net = t.amount;
        if (t.reimbursedAmount && *t.reimbursedAmount >= 0) net = std::max(0.0, t.amount - *t.reimbursedAmount);
        const double share = net / t.amount;

        row.m_records = records;
        row.m_entry = nullptr;
        row.m_charge = &t;
        row.m_card = &card;
        row.m_julianDay = julianDay;
        row.type = SpendingType::expense;
        row.amount = v.factor * net;
        row.adminFee = times(v.factor, t.adminFee);
        if (t.reimbursedAmount && *t.reimbursedAmount > 0) {
            row.reimbursedAmount = v.factor * *t.reimbursedAmount;
            row.reimbursedPending = t.reimbursedPending.value_or(false);
        }
        row.ownerAccountId = card.line->ownerAccountId;
        row.recordedByAccountId = t.recordedByAccountId;
        if (v.nativeAmount) row.nativeAmount = *v.nativeAmount * share;
        row.nativeCurrency = std::move(v.nativeCurrency);
    }
};

namespace {

// yyyyMMddHHmmss of a text that starts "yyyy-MM-ddTHH:mm:ss" in ASCII digits: two such texts whose
// numbers differ order as the numbers do (equal numbers say nothing about the rest of the texts).
std::optional<quint64> packedStamp(QStringView stamp)
{
    static constexpr char16_t shape[] = u"0000-00-00T00:00:00";
    constexpr qsizetype length = std::size(shape) - 1;
    if (stamp.size() < length) return std::nullopt;
    const char16_t* text = stamp.utf16();
    quint64 value = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i];
        if (shape[i] == u'0') {
            if (c < u'0' || c > u'9') return std::nullopt;
            value = value * 10 + quint64(c - u'0');
        } else if (c != shape[i]) {
            return std::nullopt;
        }
    }
    return value;
}

}  // namespace

double rateFactor(QStringView day, const FxRates& rates, double amount, std::optional<double> ownMainAmount)
{
    return Valuer(rates).factor(day, amount, ownMainAmount);
}

SpendingValuation entryValuation(const SpendingEntry& e, const FxRates& rates)
{
    Valuer valuer(rates);
    return entryValuation(e, valuer);
}

SpendingValuation cardValuation(const Transaction& t, const CreditLine& line, const FxRates& rates)
{
    Valuer valuer(rates);
    return cardValuation(t, LineCurrency(line), valuer);
}

SpendingDisplayEntry entryRow(const SpendingEntry& entry, const FxRates& rates)
{
    auto records = std::make_shared<SpendingRowMaker::Records>();
    records->entries.append(entry);
    Valuer valuer(rates);
    SpendingDisplayEntry row;
    const SpendingEntry& kept = records->entries.constFirst();
    SpendingRowMaker::manual(row, records, kept, plainDayNumber(kept.date), valuer);
    return row;
}

SpendingDisplayEntry chargeRow(const Transaction& transaction, const CreditLine& line, const FxRates& rates)
{
    auto records = std::make_shared<SpendingRowMaker::Records>();
    CreditLine own = line;
    Transaction charge = transaction;
    if (!charge.category) charge.category = QString();
    own.transactions = {std::move(charge)};
    records->lines.append(std::move(own));
    const CreditLine& kept = records->lines.constFirst();
    records->cards.push_back({&kept, displayName(kept)});
    Valuer valuer(rates);
    SpendingDisplayEntry row;
    const Transaction& t = kept.transactions.constFirst();
    SpendingRowMaker::charge(row, records, t, records->cards.front(), LineCurrency(kept), plainDayNumber(t.date), valuer);
    return row;
}

bool newestFirst(const SpendingDisplayEntry& a, const SpendingDisplayEntry& b)
{
    if (a.date() != b.date()) return a.date() > b.date();
    const QStringView ac = a.createdAt() ? QStringView(*a.createdAt()) : QStringView();
    const QStringView bc = b.createdAt() ? QStringView(*b.createdAt()) : QStringView();
    return ac > bc;
}

namespace {

// What ordering a row needs of its record, worked out once per record in stored order: the day and
// the creation stamp as numbers when they have the stored form (they then order as their texts do),
// and where the record lies.
struct RowKey {
    enum Stamp : quint8 { noStamp, numberStamp, textStamp };

    quint64 stamp = 0;                   // yyyyMMddHHmmss, for a number stamp
    const QString* createdAt = nullptr;  // none for no stamp or an empty one
    const void* record = nullptr;        // the SpendingEntry, or the Transaction on line `line`
    qint32 line = -1;                    // -1 for a manual entry
    quint32 day = 0;                     // yyyyMMdd, when `plainDay`
    bool plainDay = false;
    Stamp stampKind = noStamp;

    const QString& date() const
    {
        return line < 0 ? static_cast<const SpendingEntry*>(record)->date : static_cast<const Transaction*>(record)->date;
    }
};

// Later creation stamp first; none counts as "" (so goes after every other). The texts are compared
// only where the numbers cannot decide.
bool stampIsLater(const RowKey& a, const RowKey& b)
{
    if (a.stampKind == RowKey::noStamp) return false;
    if (b.stampKind == RowKey::noStamp) return true;
    if (a.stampKind == RowKey::numberStamp && b.stampKind == RowKey::numberStamp && a.stamp != b.stamp) return a.stamp > b.stamp;
    return a.createdAt->compare(*b.createdAt) > 0;
}

// Later day first, then later creation stamp, as `newestFirst` has it.
bool rowIsLater(const RowKey& a, const RowKey& b)
{
    if (a.plainDay && b.plainDay) {
        if (a.day != b.day) return a.day > b.day;
    } else if (const int c = a.date().compare(b.date()); c != 0) {
        return c > 0;
    }
    return stampIsLater(a, b);
}

// Keys whose days are all plain, later day first, equal days in the order they came: a radix sort
// on the day number (below 2^27) in two passes of 14 bits, each stable. Linear in the rows, whether
// they were stored in day order or not.
void sortByDayDescending(std::vector<RowKey>& keys)
{
    constexpr int bits = 14;
    constexpr quint32 mask = (1u << bits) - 1;
    std::vector<quint32> start(size_t(mask) + 1);
    std::vector<RowKey> spare(keys.size());
    for (const int shift : {0, bits}) {
        const auto bucket = [&](const RowKey& k) { return mask - ((k.day >> shift) & mask); };  // later first
        std::fill(start.begin(), start.end(), 0);
        for (const RowKey& k : keys) ++start[bucket(k)];
        quint32 at = 0;
        for (quint32& s : start) at += std::exchange(s, at);
        for (const RowKey& k : keys) spare[start[bucket(k)]++] = k;
        keys.swap(spare);
    }
}

// A run of keys of one day, later stamp first, stable: most days hold a few rows.
void sortRunByStamp(std::vector<RowKey>::iterator first, std::vector<RowKey>::iterator last)
{
    if (last - first > 24) {
        std::stable_sort(first, last, stampIsLater);
        return;
    }
    for (auto it = first + 1; it < last; ++it) {
        const RowKey k = *it;
        auto to = it;
        for (; to != first && stampIsLater(k, *(to - 1)); --to) *to = *(to - 1);
        *to = k;
    }
}

// Asks for the memory of an object the pass will read a few records later. The records and their
// texts lie wherever they were allocated, so a pass in any order but that of their allocation
// would otherwise wait on memory at nearly every row.
template <typename T>
void fetchAhead(const T& object)
{
    const char* at = reinterpret_cast<const char*>(&object);
    for (size_t offset = 0; offset < sizeof(T); offset += 64) __builtin_prefetch(at + offset);
}

void fetchTextsAhead(const QString& date, const std::optional<QString>& createdAt)
{
    __builtin_prefetch(date.constData());
    if (createdAt) __builtin_prefetch(createdAt->constData());
}

// How many records ahead a pass asks for memory: far enough to cover a wait on memory, near enough
// that what came is still there. A record's texts are asked for when its own memory has come.
constexpr qsizetype kAhead = 16;

}  // namespace

QList<SpendingDisplayEntry> displayEntries(const AppData& data, const FxRates& rates)
{
    // The rows point into a shared copy of the document's lists (the same storage, which a later
    // change of the document leaves alone), so making a row copies no text. The order is found
    // first, on small keys read from the records in stored order; each row is then made once, in
    // its place in the list.
    const auto shared = std::make_shared<SpendingRowMaker::Records>();
    shared->entries = data.spendingEntries;
    shared->lines = data.creditLines;
    const SpendingRowMaker::Records& records = *shared;
    shared->cards.reserve(size_t(records.lines.size()));
    for (const CreditLine& line : records.lines) shared->cards.push_back({&line, {}});
    const std::shared_ptr<const SpendingRowMaker::Records> keep = shared;

    qsizetype count = records.entries.size();
    for (const CreditLine& line : records.lines) count += line.transactions.size();
    std::vector<RowKey> keys;
    keys.reserve(size_t(count));
    bool allPlain = true;
    const auto add = [&](const QString& date, const std::optional<QString>& createdAt, const void* record, qint32 line) {
        RowKey k;
        k.record = record;
        k.line = line;
        if (const auto day = packedDay(date)) {
            k.day = *day;
            k.plainDay = true;
        } else {
            allPlain = false;
        }
        if (createdAt && !createdAt->isEmpty()) {
            k.createdAt = &*createdAt;
            const auto stamp = packedStamp(*createdAt);
            k.stampKind = stamp ? RowKey::numberStamp : RowKey::textStamp;
            k.stamp = stamp.value_or(0);
        }
        keys.push_back(k);
    };
    for (qsizetype j = 0; j < records.entries.size(); ++j) {
        if (j + 2 * kAhead < records.entries.size()) fetchAhead(records.entries[j + 2 * kAhead]);
        if (j + kAhead < records.entries.size()) {
            const SpendingEntry& ahead = records.entries[j + kAhead];
            fetchTextsAhead(ahead.date, ahead.createdAt);
        }
        const SpendingEntry& e = records.entries[j];
        add(e.date, e.createdAt, &e, -1);
    }
    std::vector<std::optional<LineCurrency>> currencies(size_t(records.lines.size()));
    for (qsizetype i = 0; i < records.lines.size(); ++i) {
        const CreditLine& line = records.lines[i];
        const qsizetype size = line.transactions.size();
        for (qsizetype j = 0; j < size; ++j) {
            if (j + 2 * kAhead < size) {
                const Transaction& far = line.transactions[j + 2 * kAhead];  // only its fields read here
                __builtin_prefetch(&far.date);
                __builtin_prefetch(&far.category);
            }
            if (j + kAhead < size) {
                const Transaction& ahead = line.transactions[j + kAhead];
                fetchTextsAhead(ahead.date, ahead.createdAt);
                if (ahead.category) __builtin_prefetch(ahead.category.operator->());  // a text of its own
            }
            const Transaction& t = line.transactions[j];
            if (!qualifies(t)) continue;
            if (!currencies[size_t(i)]) {
                currencies[size_t(i)].emplace(line);
                shared->cards[size_t(i)].name = displayName(line);
            }
            add(t.date, t.createdAt, &t, qint32(i));
        }
    }

    if (allPlain) {
        sortByDayDescending(keys);
        for (auto run = keys.begin(); run != keys.end();) {
            const auto end = std::find_if(run + 1, keys.end(), [&](const RowKey& k) { return k.day != run->day; });
            sortRunByStamp(run, end);
            run = end;
        }
    } else {
        std::stable_sort(keys.begin(), keys.end(), rowIsLater);
    }

    QList<SpendingDisplayEntry> rows;
    rows.reserve(qsizetype(keys.size()));
    Valuer valuer(rates);
    std::optional<quint32> lastDay;
    qint32 julianDay = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i + kAhead < keys.size()) {
            const RowKey& ahead = keys[i + kAhead];
            if (ahead.line < 0)
                fetchAhead(*static_cast<const SpendingEntry*>(ahead.record));
            else
                fetchAhead(*static_cast<const Transaction*>(ahead.record));
        }
        const RowKey& k = keys[i];
        if (k.plainDay && k.day != lastDay) {  // a day's rows mostly follow each other
            lastDay = k.day;
            julianDay = dayNumberOf(k.day);  // what plainDayNumber makes of the date, without reading it
        }
        SpendingDisplayEntry& row = rows.emplaceBack();
        const qint32 day = k.plainDay ? julianDay : 0;
        if (k.line < 0) {
            SpendingRowMaker::manual(row, keep, *static_cast<const SpendingEntry*>(k.record), day, valuer);
        } else {
            const auto i = size_t(k.line);
            SpendingRowMaker::charge(row, keep, *static_cast<const Transaction*>(k.record), records.cards[i],
                                     *currencies[i], day, valuer);
        }
    }
    return rows;
}

QList<SpendingDisplayEntry> displayEntries(const AppData& data)
{
    const auto rates = pennrook::currency::FxContext::shared().snapshot();
    return displayEntries(data, *rates);
}

QList<CategoryTotal> categoryTotals(const QList<SpendingDisplayEntry>& rows, SpendingType type)
{
    QList<CategoryTotal> totals;
    QHash<QString, qsizetype> at;
    for (const SpendingDisplayEntry& row : rows) {
        if (row.type != type) continue;
        const auto it = at.constFind(row.category());
        if (it == at.cend()) {
            at.insert(row.category(), totals.size());
            totals.append({row.category(), row.amount});
        } else {
            totals[*it].value += row.amount;
        }
    }
    totals.removeIf([](const CategoryTotal& t) { return !(t.value > 0); });
    std::stable_sort(totals.begin(), totals.end(),
                     [](const CategoryTotal& a, const CategoryTotal& b) { return a.value > b.value; });
    return totals;
}

QList<SpendingDisplayEntry> countedEntries(const QList<SpendingDisplayEntry>& rows,
                                           const std::optional<ExcludedCategories>& excluded)
{
    if (!excluded || (excluded->expense.isEmpty() && excluded->income.isEmpty())) return rows;
    const QSet<QString> expense(excluded->expense.begin(), excluded->expense.end());
    const QSet<QString> income(excluded->income.begin(), excluded->income.end());
    QList<SpendingDisplayEntry> kept;
    kept.reserve(rows.size());
    for (const SpendingDisplayEntry& row : rows) {
        const QSet<QString>& skip = row.type == SpendingType::expense ? expense : income;
        if (!skip.contains(row.category())) kept.append(row);
    }
    return kept;
}

}  // namespace pennrook::model::spending
