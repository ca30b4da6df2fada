#include "model/spending/SpendingDisplay.h"

#include "currency/CardCurrency.h"
#include "currency/FxContext.h"
#include "locale/BaseCurrency.h"
#include "model/cards/CreditLineOperations.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pennrook::model {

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

using currency::FxRates;
using SpendingDisplay::Valuation;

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
};

Valuation entryValuation(const SpendingEntry& e, Valuer& valuer)
{
    if (!e.foreignCurrency || !e.foreignAmount)
        return {valuer.factor(e.foreignCurrency ? e.date : e.createdAt.value_or(e.date), e.amount), {}, {}};
    const QString code = e.foreignCurrency->toUpper();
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
    currency::CardCurrency card;
    std::optional<QString> code;  // upper case
};

Valuation cardValuation(const Transaction& t, const LineCurrency& line, Valuer& valuer)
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

qint32 plainDayNumber(QStringView date)
{
    if (date.size() != 10 || date[4] != u'-' || date[7] != u'-') return 0;
    int digits[8];
    int n = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) continue;
        const char16_t c = date[i].unicode();
        if (c < u'0' || c > u'9') return 0;
        digits[n++] = c - u'0';
    }
    const QDate day(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3], digits[4] * 10 + digits[5],
                    digits[6] * 10 + digits[7]);
    return day.isValid() ? qint32(day.toJulianDay()) : 0;
}

// Makes rows over a set of records; the records must stay where they are while the maker lives.
struct SpendingRowMaker {
    using Records = SpendingDisplayEntry::Records;
    using Card = SpendingDisplayEntry::Card;

    static SpendingDisplayEntry manual(const std::shared_ptr<const Records>& records, const SpendingEntry& e,
                                       Valuer& valuer)
    {
        Valuation v = entryValuation(e, valuer);
        SpendingDisplayEntry row;
        row.m_records = records;
        row.m_entry = &e;
        row.m_julianDay = plainDayNumber(e.date);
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
        return row;
    }

    static SpendingDisplayEntry charge(const std::shared_ptr<const Records>& records, const Transaction& t,
                                       const Card& card, const LineCurrency& currency, Valuer& valuer)
    {
        const Valuation v = cardValuation(t, currency, valuer);
        double net = t.amount;
        if (t.reimbursedAmount && *t.reimbursedAmount >= 0) net = std::max(0.0, t.amount - *t.reimbursedAmount);
        const double share = net / t.amount;

        SpendingDisplayEntry row;
        row.m_records = records;
        row.m_entry = nullptr;
        row.m_charge = &t;
        row.m_card = &card;
        row.m_julianDay = plainDayNumber(t.date);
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
        row.nativeCurrency = v.nativeCurrency;
        return row;
    }
};

namespace SpendingDisplay {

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

Valuation entryValuation(const SpendingEntry& e, const FxRates& rates)
{
    Valuer valuer(rates);
    return model::entryValuation(e, valuer);
}

Valuation cardValuation(const Transaction& t, const CreditLine& line, const FxRates& rates)
{
    Valuer valuer(rates);
    return model::cardValuation(t, LineCurrency(line), valuer);
}

SpendingDisplayEntry entryRow(const SpendingEntry& entry, const FxRates& rates)
{
    auto records = std::make_shared<SpendingRowMaker::Records>();
    records->entries.append(entry);
    Valuer valuer(rates);
    return SpendingRowMaker::manual(records, records->entries.constFirst(), valuer);
}

SpendingDisplayEntry chargeRow(const Transaction& transaction, const CreditLine& line, const FxRates& rates)
{
    auto records = std::make_shared<SpendingRowMaker::Records>();
    CreditLine own = line;
    own.transactions = {transaction};
    if (!own.transactions.first().category) own.transactions.first().category = QString();
    records->lines.append(std::move(own));
    const CreditLine& kept = records->lines.constFirst();
    records->cards.push_back({&kept, displayName(kept)});
    Valuer valuer(rates);
    return SpendingRowMaker::charge(records, kept.transactions.constFirst(), records->cards.front(), LineCurrency(kept),
                                    valuer);
}

bool newestFirst(const SpendingDisplayEntry& a, const SpendingDisplayEntry& b)
{
    if (a.date() != b.date()) return a.date() > b.date();
    const QStringView ac = a.createdAt() ? QStringView(*a.createdAt()) : QStringView();
    const QStringView bc = b.createdAt() ? QStringView(*b.createdAt()) : QStringView();
    return ac > bc;
}

QList<SpendingDisplayEntry> entries(const AppData& data, const FxRates& rates)
{
    // The rows point into a shared copy of the document's lists (the same storage, which a later
    // change of the document leaves alone), so making a row copies no text. Rows are made in stored
    // order, reading the records where they lie; the order is then found on small keys worked out
    // once per row (days and creation stamps as numbers when they have the stored form, which then
    // order as their texts do; the texts are compared only where the numbers cannot decide), and the
    // rows are moved, never copied, into it.
    const auto shared = std::make_shared<SpendingRowMaker::Records>();
    shared->entries = data.spendingEntries;
    shared->lines = data.creditLines;
    const SpendingRowMaker::Records& records = *shared;
    shared->cards.reserve(size_t(records.lines.size()));
    for (const CreditLine& line : records.lines) shared->cards.push_back({&line, {}});
    const std::shared_ptr<const SpendingRowMaker::Records> keep = shared;

    enum : quint8 { noStamp, numberStamp, textStamp };
    struct Key {
        quint64 stamp;
        quint32 day;
        bool dayIsNumber;
        quint8 stampKind;
        quint32 row;
        QStringView date;
        QStringView createdAt;
    };
    qsizetype count = records.entries.size();
    for (const CreditLine& line : records.lines) count += line.transactions.size();
    std::vector<Key> keys;
    keys.reserve(size_t(count));
    std::vector<SpendingDisplayEntry> made;
    made.reserve(size_t(count));
    const auto add = [&](const QString& date, const std::optional<QString>& createdAt, SpendingDisplayEntry&& row) {
        Key k{0, 0, false, noStamp, quint32(made.size()), date, {}};
        if (const auto day = packedDay(date)) {
            k.day = *day;
            k.dayIsNumber = true;
        }
        if (createdAt && !createdAt->isEmpty()) {
            k.createdAt = *createdAt;
            const auto stamp = packedStamp(k.createdAt);
            k.stampKind = stamp ? numberStamp : textStamp;
            k.stamp = stamp.value_or(0);
        }
        keys.push_back(k);
        made.push_back(std::move(row));
    };

    Valuer valuer(rates);
    for (const SpendingEntry& e : records.entries) add(e.date, e.createdAt, SpendingRowMaker::manual(keep, e, valuer));
    for (qsizetype i = 0; i < records.lines.size(); ++i) {
        const CreditLine& line = records.lines[i];
        SpendingRowMaker::Card& card = shared->cards[size_t(i)];
        std::optional<LineCurrency> currency;
        for (const Transaction& t : line.transactions) {
            if (!qualifies(t)) continue;
            if (!currency) {
                currency.emplace(line);
                card.name = displayName(line);
            }
            add(t.date, t.createdAt, SpendingRowMaker::charge(keep, t, card, *currency, valuer));
        }
    }

    // Later day first, then later creation stamp (none counts as ""), as `newestFirst` has it.
    const auto later = [](const Key& a, const Key& b) {
        if (a.dayIsNumber && b.dayIsNumber) {
            if (a.day != b.day) return a.day > b.day;
        } else if (const int c = a.date.compare(b.date); c != 0) {
            return c > 0;
        }
        if (a.stampKind == noStamp) return false;
        if (b.stampKind == noStamp) return true;
        if (a.stampKind == numberStamp && b.stampKind == numberStamp && a.stamp != b.stamp) return a.stamp > b.stamp;
        return a.createdAt.compare(b.createdAt) > 0;
    };
    std::stable_sort(keys.begin(), keys.end(), later);

    QList<SpendingDisplayEntry> rows;
    rows.reserve(qsizetype(keys.size()));
    for (const Key& k : keys) rows.append(std::move(made[k.row]));
    return rows;
}

QList<SpendingDisplayEntry> entries(const AppData& data)
{
    const auto rates = currency::FxContext::shared().snapshot();
    return entries(data, *rates);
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

QList<SpendingDisplayEntry> counted(const QList<SpendingDisplayEntry>& rows,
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

}  // namespace SpendingDisplay

}  // namespace pennrook::model
