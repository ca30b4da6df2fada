/*
 * Turns a line's stored transactions into the history a user browses, along with the texts that
 * describe its rows and totals. A period is settled first, its records are filtered by the search,
 * and the matches are ordered by their positions rather than by moving records about. From there
 * the result is either copied out in order, ready to be grouped by moving the records, or kept as
 * a view whose groups hold positions into the period's list. Both routes order groups alike, and
 * both kinds of group can be totalled by the same code. The one piece of state that lasts between
 * calls and needs costly preparation is the list of stored transfer templates, built on first use.
 */
#include "model/cards/CardHistory.h"

#include "locale/BaseCurrency.h"
#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"
#include "model/assets/PriceTexts.h"
#include "model/categories/CategoryLabels.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "platform/TypedText.h"
#include "locale/AssetPhrases.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/StoredTexts.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>
#include <vector>

namespace pennrook::model::cards {

namespace {

// Directional isolates (U+2066 opens left-to-right, U+2069 closes). They keep a sign and its
// figure in order when the text around them runs right to left.
constexpr QChar kIsolateStart(0x2066);
constexpr QChar kIsolateEnd(0x2069);

// The texts, in every language, that a transfer into a wallet was stored with.
const QStringList& transferTemplates()
{
    // A function-local static is built once, by the first caller; a second thread arriving
    // meanwhile waits for it. That is what lets the list be prepared on another thread.
    static const QStringList templates = locale::storedTemplates(
        {u"cards.transferFromDescription", u"cards.exchangeFromDescription", u"assetTransfer.fromDescription"});
    return templates;
}

}  // namespace

// The result is dropped on purpose: the call matters for filling the static list, so that a later
// search or description finds it ready.
void prepareStoredTransferTexts() { (void)transferTemplates(); }

QStringList historyMonths(const CreditLine& line)
{
    // The set answers whether a month was met before, while the list holds the months to be
    // sorted; one record or a hundred in March give a single entry.
    QSet<QString> seen;
    QStringList months;
    for (const Transaction& t : line.transactions) {
        // The first seven characters of a day are its month: "2025-03-14" gives "2025-03".
        const QString m = t.date.left(7);
        if (!seen.contains(m)) {
            seen.insert(m);
            months.append(m);
        }
    }
    // Year first and zero-padded months make text order the same as calendar order. Callers below
    // rely on the newest month being first.
    std::sort(months.begin(), months.end(), std::greater<>());
    return months;
}

QString selectedHistoryMonth(const std::optional<QString>& chosen, const QStringList& months, const QString& currentMonth)
{
    // A remembered month that lost its last transaction is no longer listed, so it falls through
    // to the default choice.
    if (chosen && (*chosen == kAllTime || months.contains(*chosen))) return *chosen;
    if (months.isEmpty()) return kAllTime;
    // Newest first: the first month not after the current one.
    for (const QString& month : months)
        if (month <= currentMonth) return month;
    // Reached when every month lies after the current one. The list runs newest first, so its last
    // entry is the soonest.
    return months.last();
}

TransactionList periodTransactions(const CreditLine& line, const QString& period)
{
    if (period == kAllTime) return line.transactions;
    // The day keys compared in place, character by character: a card holds thousands of records.
    const qsizetype length = period.size();
    const QChar* const prefix = period.constData();
    return line.transactions.filtered([&](const Transaction& t) {
        if (t.date.isNull()) return period.isNull();  // as startsWith has it
        // The length is checked before the characters, so the comparison cannot run past the end
        // of a short date. The period "2025-03" matches "2025-03-14".
        return t.date.size() >= length && std::equal(prefix, prefix + length, t.date.constData());
    });
}

CardPeriodSteps cardPeriodSteps(const QString& period, const QStringList& months)
{
    CardPeriodSteps steps;
    const qsizetype i = months.indexOf(period);
    // "All" is not an entry of the months, so it gets no step in either direction.
    if (i < 0) return steps;
    // Older months have higher indexes. With 2025-03, 2025-02, 2025-01 and the period 2025-02,
    // previous is 2025-01 and next is 2025-03.
    if (i + 1 < months.size()) steps.previous = months[i + 1];
    if (i > 0) steps.next = months[i - 1];
    return steps;
}

QString topUpDescription(const QString& stored)
{
    // Each template is run backwards: the text before and after this marker must frame the stored
    // description, and what stands between them is the wallet's name.
    static const QString marker = QStringLiteral("{name}");
    for (const QString& t : transferTemplates()) {
        const QStringList parts = t.split(marker);
        // Exactly two parts means the marker occurs once; without that there is no single name to
        // cut out.
        if (parts.size() != 2) continue;
        const QString& prefix = parts[0];
        const QString& suffix = parts[1];
        // Requires at least one character of name, and keeps the prefix and suffix from matching
        // the same overlapping characters. With the prefix "From " and no suffix, "From Savings"
        // yields "Savings", while "From " alone is passed over.
        if (stored.size() <= prefix.size() + suffix.size()) continue;
        if (!stored.startsWith(prefix) || !stored.endsWith(suffix)) continue;
        const QString name = stored.mid(prefix.size(), stored.size() - prefix.size() - suffix.size());
        return locale::localize(u"cards.topUpFromDescription", {{u"name", name}});
    }
    return stored;
}

QString displayDescription(const Transaction& transaction, const CreditLine& line)
{
    // A negative amount is money coming in, so spending from a wallet keeps its text even if it
    // happens to read like a transfer.
    if (isCashWallet(line) && transaction.amount < 0) return topUpDescription(transaction.description);
    return transaction.description;
}

bool matchesSearch(const Transaction& transaction, const CreditLine& line, const QString& search,
                   locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    // The query is a view into `search`, not a copy, so it is usable only while that string lives.
    const QStringView query = platform::trimmedSpacesAndTabs(QStringView(search));
    if (query.isEmpty()) return true;
    // The stored text is tried as well as the shown one, so a top-up is found by the words it was
    // saved with and by those of the current language.
    if (transaction.description.contains(query, Qt::CaseInsensitive)) return true;
    if (displayDescription(transaction, line).contains(query, Qt::CaseInsensitive)) return true;
    return transaction.category && historyCategoryLabel(*transaction.category, language, looks).contains(query, Qt::CaseInsensitive);
}

QString historyCategoryLabel(const QString& key, locale::AppLanguage language, const categories::CategoryLooks& looks)
{
    // The income name is used when the key is built in for income alone. A key built in for both
    // kinds, or for neither, takes the expense label.
    if (!categories::isBuiltInCategory(categories::CategoryKind::expense, key) && categories::isBuiltInCategory(categories::CategoryKind::income, key))
        return categories::incomeCategoryLabel(key, language, looks);
    return categories::expenseCategoryLabel(key, language, looks);
}

namespace {

// The positions of `t` (of `count` records) in the chosen order, stable among equals. Records are
// large: the order is found on their positions, and the caller places each record once.
template <class List>
void sortPositions(std::vector<qsizetype>& order, const List& t, HistorySort sort)
{
    // Returns a reference so that comparisons copy no string. A missing stamp reads as empty text,
    // which sorts after stamped records of the same day when newest come first, and before them
    // when oldest come first.
    const auto created = [](const Transaction& x) -> const QString& {
        static const QString none;
        return x.createdAt ? *x.createdAt : none;
    };
    switch (sort) {
    case HistorySort::dateDesc:
        // Records equal in day and stamp keep the order the positions came in. Callers fill
        // `order` in ascending position, so ties stay in stored order.
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            if (t[a].date != t[b].date) return t[a].date > t[b].date;
            return created(t[a]) > created(t[b]);
        });
        break;
    case HistorySort::dateAsc:
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            if (t[a].date != t[b].date) return t[a].date < t[b].date;
            return created(t[a]) < created(t[b]);
        });
        break;
    case HistorySort::amountDesc:
        // Amounts are compared with their sign, so money in, being negative, comes after all
        // spending here and before it in the ascending order. Dates play no part in ties.
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return t[a].amount > t[b].amount; });
        break;
    case HistorySort::amountAsc:
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return t[a].amount < t[b].amount; });
        break;
    }
}

template <class List>
QList<Transaction> placed(const List& from, const std::vector<qsizetype>& order)
{
    QList<Transaction> out;
    out.reserve(qsizetype(order.size()));
    // Every position must be a valid index of `from`; the list is read through `at`, which does
    // not detach a shared list.
    for (const qsizetype i : order) out.append(from.at(i));
    return out;
}

}  // namespace

QList<Transaction> sortedHistory(QList<Transaction> transactions, HistorySort sort)
{
    std::vector<qsizetype> order(size_t(transactions.size()));
    // Starts from 0, 1, 2 and so on, which is the order that equal records fall back to.
    std::iota(order.begin(), order.end(), qsizetype(0));
    sortPositions(order, transactions, sort);
    return placed(transactions, order);
}

QList<Transaction> shownHistory(const CreditLine& line, const QString& period, const QString& search,
                                locale::AppLanguage language, const categories::CategoryLooks& looks, HistorySort sort)
{
    const TransactionList inPeriod = periodTransactions(line, period);
    std::vector<qsizetype> order;
    order.reserve(size_t(inPeriod.size()));
    for (qsizetype i = 0; i < inPeriod.size(); ++i)
        if (matchesSearch(inPeriod.at(i), line, search, language, looks)) order.push_back(i);
    // Sorting after the search means that records which do not match cost neither a comparison nor
    // a copy.
    sortPositions(order, inPeriod, sort);
    return placed(inPeriod, order);
}

bool listedAlike(const Transaction& before, const Transaction& now)
{
    // These are the fields that the period filter, the sort orders and the grouping read. If one
    // of those starts to read another field, it must be compared here too.
    return before.date == now.date && before.createdAt == now.createdAt && before.amount == now.amount &&
           before.category == now.category;
}

CardHistoryView historyView(const CreditLine& line, const QString& period, const QString& search,
                            locale::AppLanguage language, const categories::CategoryLooks& looks, HistorySort sort,
                            HistoryGrouping grouping)
{
    CardHistoryView view;
    // The rows stored below are positions in this list, not in the line's full list, so the two
    // must be kept and used together.
    view.records = periodTransactions(line, period);
    const TransactionList& t = view.records;
    std::vector<qsizetype> order;
    order.reserve(size_t(view.records.size()));
    for (qsizetype i = 0; i < view.records.size(); ++i)
        if (matchesSearch(t[i], line, search, language, looks)) order.push_back(i);
    sortPositions(order, t, sort);
    // Maps a group's key to its place in `view.groups`. The places are valid only while groups are
    // being appended, before the sorts below move them.
    QHash<QString, qsizetype> index;
    // Walking the records in sorted order leaves the rows inside a group in that same order
    // without sorting again.
    for (const qsizetype i : order) {
        const QString key = grouping == HistoryGrouping::byDate ? t[i].date : t[i].category.value_or(QString());
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.insert(key, view.groups.size());
            view.groups.append(CardHistoryView::Group{key, {}, {}});
        }
        view.groups[*it].rows.push_back(i);
    }
    if (grouping == HistoryGrouping::byDate) {
        // Days are ordered newest first even when the rows were sorted by amount or oldest first.
        std::stable_sort(view.groups.begin(), view.groups.end(),
                         [](const CardHistoryView::Group& a, const CardHistoryView::Group& b) { return a.id > b.id; });
    } else {
        // The sums are taken once before sorting, not in each comparison. They are net: 500 spent
        // and 200 returned make 300, which ranks below a category with 400.
        QHash<QString, double> size;
        for (const CardHistoryView::Group& g : view.groups) {
            double sum = 0;
            for (const qsizetype i : g.rows) sum += t[i].amount;
            size.insert(g.id, std::fabs(sum));
        }
        std::stable_sort(view.groups.begin(), view.groups.end(), [&](const CardHistoryView::Group& a, const CardHistoryView::Group& b) {
            // When exactly one of the two has no category, the other goes first, whatever their
            // sums.
            if (a.id.isEmpty() != b.id.isEmpty()) return b.id.isEmpty();
            return size.value(a.id) > size.value(b.id);
        });
    }
    return view;
}

QList<HistoryGroup> groupHistory(QList<Transaction> sorted, HistoryGrouping grouping)
{
    QList<HistoryGroup> groups;
    QHash<QString, qsizetype> index;
    // Each group's size is known before its records arrive, so no group grows (and copies its
    // records) on the way; the records then move in, and a list of the caller's own (a fresh
    // sort) is never copied.
    std::vector<qsizetype> groupOf(size_t(sorted.size()));
    QList<qsizetype> counts;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const Transaction& t = sorted.at(i);
        const QString& key = grouping == HistoryGrouping::byDate ? t.date : t.category ? *t.category : QString();
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.insert(key, groups.size());
            groups.append(HistoryGroup{key, {}, {}});
            counts.append(0);
        }
        groupOf[size_t(i)] = *it;
        ++counts[*it];
    }
    for (qsizetype g = 0; g < groups.size(); ++g) groups[g].rows.reserve(counts[g]);
    // Leaves the records in `sorted` moved from, so anything after this must read them from the
    // groups, as the sums below do.
    for (qsizetype i = 0; i < sorted.size(); ++i) groups[groupOf[size_t(i)]].rows.append(std::move(sorted[i]));
    if (grouping == HistoryGrouping::byDate) {
        std::stable_sort(groups.begin(), groups.end(),
                         [](const HistoryGroup& a, const HistoryGroup& b) { return a.id > b.id; });
    } else {
        QHash<QString, double> size;
        for (const HistoryGroup& g : groups) {
            double sum = 0;
            for (const Transaction& t : g.rows) sum += t.amount;
            size.insert(g.id, std::fabs(sum));
        }
        std::stable_sort(groups.begin(), groups.end(), [&](const HistoryGroup& a, const HistoryGroup& b) {
            if (a.id.isEmpty() != b.id.isEmpty()) return b.id.isEmpty();
            return size.value(a.id) > size.value(b.id);
        });
    }
    return groups;
}

qsizetype visibleRowCount(const HistoryGroup& group, const QSet<QString>& expanded)
{
    if (expanded.contains(group.id)) return group.rows.size();
    // An unopened group of 75 rows shows 60, and one of 12 shows all 12.
    return std::min(group.rows.size(), kGroupRowLimit);
}

namespace {

// The signed total over `transactions`, any range of records.
template <typename Range>
QString signedTotalText(const Range& transactions, const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    double sum = 0;
    QString figure;
    if (line.currency) {
        const QString code = line.currency->toUpper();
        // The rates are fetched once for the whole range and then asked by day. The base currency
        // needs no conversion, so it gets an empty table.
        const auto days = code == locale::baseCurrencyCode() ? pennrook::currency::FxRates::DayRates{} : rates.dayRates(code);
        for (const Transaction& t : transactions) {
            // An amount recorded in a currency of its own is preferred to one converted from the
            // base amount; a value that is not finite is passed over because it would spoil the
            // whole sum.
            if (t.currencyAmount && std::isfinite(*t.currencyAmount)) {
                sum += *t.currencyAmount;
            } else if (code == locale::baseCurrencyCode()) {
                sum += t.amount;
            } else {
                const auto r = days.at(t.date);
                sum += r && *r > 0 ? t.amount / *r : t.amount;
            }
        }
        figure = pennrook::currency::formatNativeMoney(code, std::fabs(sum));
    } else {
        const pennrook::currency::MoneyDisplay display = pennrook::currency::MoneyDisplay::current();
        const QString code = display.code.toUpper();
        const auto current = code == locale::baseCurrencyCode() ? std::nullopt : rates.currentRate(code);
        // The base currency also lands here, since it has no rate to look up: its amounts are
        // summed as stored.
        if (!current || !(*current > 0)) {
            for (const Transaction& t : transactions) sum += t.amount;
        } else {
            // Each amount at its own day's rate, so a past charge keeps the display value it had.
            const auto days = rates.dayRates(code);
            double inDisplay = 0;
            for (const Transaction& t : transactions) {
                // The day of the creation stamp decides the rate when there is one, otherwise the
                // transaction's date.
                const QString day = (t.createdAt ? *t.createdAt : t.date).left(10);
                const auto r = days.at(day);
                // Rates are base units per unit of the display currency, hence the division. A day
                // without a usable rate takes the current one, which the multiplication after the
                // loop cancels out.
                inDisplay += t.amount / (r && *r > 0 ? *r : *current);
            }
            // Goes back to base units at the current rate, the unit the plain branch sums in. For
            // example, 160,000 at a day rate of 16,000 is 10, and at a current rate of 16,500 it
            // becomes 165,000.
            sum = inDisplay * *current;
        }
        figure = pennrook::currency::formatMoney(std::fabs(sum), display);
    }
    // Spending is stored as positive but shown as a minus, so the sign is turned round here. The
    // figure was formatted from the absolute value and carries no sign of its own.
    const QString sign = sum > 0 ? QStringLiteral("-") : sum < 0 ? QStringLiteral("+") : QString();
    return kIsolateStart + sign + figure + kIsolateEnd;
}

// The records at some positions of a list, as a range.
struct Picked {
    const TransactionList& records;
    const std::vector<qsizetype>& rows;
    // Offers just what a range-based for loop needs: dereference, advance and compare.
    struct It {
        const TransactionList* records;
        std::vector<qsizetype>::const_iterator at;
        const Transaction& operator*() const { return records->at(*at); }
        It& operator++() { ++at; return *this; }
        bool operator!=(const It& o) const { return at != o.at; }
    };
    It begin() const { return {&records, rows.begin()}; }
    It end() const { return {&records, rows.end()}; }
};

}  // namespace

QString signedAmountText(const QList<Transaction>& transactions, const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    return signedTotalText(transactions, line, rates);
}

QString signedAmountText(const TransactionList& records, const std::vector<qsizetype>& rows, const CreditLine& line,
                         const pennrook::currency::FxRates& rates)
{
    // The rows must be positions in this same `records` list, as `historyView` produces them.
    return signedTotalText(Picked{records, rows}, line, rates);
}

QString currencyPrefix(const QString& code)
{
    static const QHash<QString, QString> symbols{
        {QStringLiteral("USD"), QStringLiteral("$")},  {QStringLiteral("SGD"), QStringLiteral("S$")},
        {QStringLiteral("EUR"), QStringLiteral("€")},  {QStringLiteral("GBP"), QStringLiteral("£")},
        {QStringLiteral("JPY"), QStringLiteral("¥")},  {QStringLiteral("AUD"), QStringLiteral("A$")},
        {QStringLiteral("MYR"), QStringLiteral("RM")}, {QStringLiteral("CNY"), QStringLiteral("CN¥")},
        {QStringLiteral("HKD"), QStringLiteral("HK$")}, {QStringLiteral("THB"), QStringLiteral("฿")},
        {QStringLiteral("KRW"), QStringLiteral("₩")},
    };
    const QString upper = code.toUpper();
    const auto it = symbols.find(upper);
    // The lookup ignores case, but a code without a symbol is returned as it was given: "usd"
    // gives "$", and "chf" gives "chf" and a blank.
    return it != symbols.end() ? *it : code + u' ';
}

QString foreignAmountText(const QString& code, double amount)
{
    const int decimals = pennrook::currency::Currency::isZeroDecimal(code.toUpper()) ? 0 : 2;
    return currencyPrefix(code) + pennrook::currency::formatAmountNumber(amount, decimals);
}

std::optional<RowCashback> rowCashback(const Transaction& transaction, const CreditLine& line,
                                       const rewards::RewardFigures& rewards)
{
    if (!line.cashbackProgram || !line.cashbackProgram->enabled) return std::nullopt;
    if (transaction.cashbackOverride) {
        // An override skips both the eligibility test and the monthly minimum. A negative one
        // becomes 0 and does not count.
        const double amount = std::max(0.0, *transaction.cashbackOverride);
        return RowCashback{amount, true, amount > 0};
    }
    if (!rewards::earnsCashback(transaction, *line.cashbackProgram)) return std::nullopt;
    const double amount =
        pennrook::currency::roundHalfAwayFromZero(transaction.amount * line.cashbackProgram->ratePercent / 100, 2);
    bool counts = amount > 0;
    // The minimum is met when the month's spend equals it. A month with no entry counts as 0
    // spent. The amount is still returned when the minimum is not met, marked as not counting.
    if (counts && rewards.threshold) counts = *rewards.threshold <= rewards.monthlySpend.value(transaction.date.left(7), 0);
    return RowCashback{amount, false, counts};
}

const Asset* linkedAsset(const AppData& data, const Transaction& transaction)
{
    if (!transaction.assetId) return nullptr;
    for (const Asset& a : data.assets)
        if (a.id == *transaction.assetId) return &a;
    return nullptr;
}

QString assetLinkText(const AppData& data, const Transaction& transaction)
{
    QString text = locale::localize(u"nav.assets");
    const Asset* asset = linkedAsset(data, transaction);
    // Without an asset, a lot id or a list of lots there are no units to name, and the plain word
    // is the whole text. The same happens when no lot has the id.
    if (!asset || !transaction.assetLotId || !asset->lots) return text;
    for (const AssetLot& lot : *asset->lots) {
        if (lot.id != *transaction.assetLotId) continue;
        text += QStringLiteral(" · ") + assets::formatUnits(lot.units) + u' ' +
                assets::instrumentUnitLabel(asset->instrument, locale::assetPhrases(), lot.units);
        break;
    }
    return text.trimmed();
}

}  // namespace pennrook::model::cards
