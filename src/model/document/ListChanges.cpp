#include "model/document/KeptResultsOwner.h"
#include "model/document/ListChanges.h"

#include "model/document/AppData.h"
#include "model/document/KeptResults.h"
#include "model/document/TransactionList.h"

#include <QtCore/QHash>

#include <limits>
#include <optional>
#include <vector>

namespace pennrook::model {

namespace {

thread_local ListComparisons* t_open = nullptr;

}  // namespace

struct ListComparisons::Kept {
    struct Pair {
        SameList<TransactionList> old;
        SameList<TransactionList> now;
        bool operator==(const Pair&) const = default;
    };
    // A commit compares a few cards at most; a short row is searched faster than a hash is built.
    KeptResults<Pair, CommonEnds> pairs{std::numeric_limits<qsizetype>::max()};
    int walks = 0;
};

ListComparisons::ListComparisons() : m_kept(std::make_unique<Kept>()), m_outer(t_open) { t_open = this; }

ListComparisons::~ListComparisons() { t_open = m_outer; }

int ListComparisons::walks() const { return m_kept->walks; }

bool ListComparisons::isOpen() { return t_open != nullptr; }

namespace {

// The ends of a pair the open scope walked already.
std::optional<CommonEnds> knownEnds(const TransactionList& old, const TransactionList& now)
{
    if (!t_open) return std::nullopt;
    const CommonEnds* known = t_open->kept().pairs.findMatching(
        [&](const ListComparisons::Kept::Pair& pair) { return pair.old.list.isSharedWith(old) && pair.now.list.isSharedWith(now); });
    return known ? std::optional(*known) : std::nullopt;
}

}  // namespace

CommonEnds transactionEnds(const TransactionList& old, const TransactionList& now)
{
    if (old.isSharedWith(now)) return {old.size(), 0};
    // Empty lists have no storage to be known by, and cost nothing to compare.
    if (!t_open || old.isEmpty() || now.isEmpty()) return commonEnds(old, now);
    if (const auto known = knownEnds(old, now)) return *known;
    ListComparisons::Kept& kept = t_open->kept();
    const CommonEnds ends = commonEnds(old, now);
    ++kept.walks;
    kept.pairs.keep({{old}, {now}}, ends);
    return ends;
}

namespace {

// `onlyRecordsDiffer` of the card `lineId`, or of any card without one.
bool onlyRecordsOfDiffer(const AppData& before, const AppData& now, const QString* lineId,
                         const std::function<bool(const Transaction&, const Transaction&)>& alike)
{
    if (before.creditLines.size() != now.creditLines.size()) return false;
    AppData rest = before;
    rest.creditLines = now.creditLines;
    if (!(rest == now)) return false;
    for (qsizetype i = 0; i < now.creditLines.size(); ++i) {
        const CreditLine& a = before.creditLines.at(i);
        const CreditLine& b = now.creditLines.at(i);
        if (a.id != b.id) return false;
        if (lineId && a.id != *lineId) {
            if (!sameCard(a, b)) return false;
            continue;
        }
        CreditLine fields = a;
        fields.transactions = b.transactions;
        if (!(fields == b) || !placesAlike(a.transactions, b.transactions, alike)) return false;
    }
    return true;
}

}  // namespace

bool onlyRecordsDiffer(const AppData& before, const AppData& now, const QString& lineId,
                       const std::function<bool(const Transaction&, const Transaction&)>& alike)
{
    return onlyRecordsOfDiffer(before, now, &lineId, alike);
}

bool onlyRecordsDiffer(const AppData& before, const AppData& now,
                       const std::function<bool(const Transaction&, const Transaction&)>& alike)
{
    return onlyRecordsOfDiffer(before, now, nullptr, alike);
}

bool sameCard(const CreditLine& old, const CreditLine& now)
{
    const TransactionList& a = old.transactions;
    const TransactionList& b = now.transactions;
    if (a.isSharedWith(b)) return old == now;
    if (a.size() != b.size()) return false;
    // The card's own fields, its transactions apart.
    CreditLine x = old;
    CreditLine y = now;
    x.transactions = {};
    y.transactions = {};
    if (!(x == y)) return false;
    // A pair not walked yet is compared up to its first difference only: a version the commit
    // does not follow (an older one a memo holds) differs early as often as late.
    if (const auto known = knownEnds(a, b)) return known->prefix == a.size();
    return a == b;
}

bool sameDocument(const AppData& old, const AppData& now)
{
    if (!sameCards(old.creditLines, now.creditLines)) return false;
    AppData x = old;
    x.creditLines = now.creditLines;
    return x == now;
}

bool sameCards(const QList<CreditLine>& old, const QList<CreditLine>& now)
{
    if (old.constData() == now.constData() && old.size() == now.size()) return true;
    if (old.size() != now.size()) return false;
    for (qsizetype i = 0; i < old.size(); ++i)
        if (!sameCard(old.at(i), now.at(i))) return false;
    return true;
}

namespace {

template <class T>
void shareWhenEqual(T& answer, const T& sent)
{
    if (answer == sent) answer = sent;
}

// A list of records: the list itself when equal, else each equal record in the places both hold
// (a record's texts then share their storage, and compare by it).
template <class T>
void shareWhenEqual(QList<T>& answer, const QList<T>& sent)
{
    if (answer.isSharedWith(sent)) return;
    const qsizetype common = std::min(answer.size(), sent.size());
    qsizetype equal = 0;
    while (equal < common && answer.at(equal) == sent.at(equal)) ++equal;
    if (equal == common && answer.size() == sent.size()) {
        answer = sent;
        return;
    }
    for (qsizetype i = 0; i < equal; ++i) answer[i] = sent.at(i);
    for (qsizetype i = equal + 1; i < common; ++i)
        if (answer.at(i) == sent.at(i)) answer[i] = sent.at(i);
}

// `answer` holding `sent`'s blocks and records where the two hold equal transactions from either
// end: whatever lies between is the answer's own.
TransactionList sharingEnds(const TransactionList& answer, const TransactionList& sent)
{
    const auto [prefix, suffix] = sent.equalEnds(answer);
    if (prefix == sent.size() && sent.size() == answer.size()) return sent;
    if (prefix == 0 && suffix == 0) return answer;
    TransactionList out = sent.mid(0, prefix);
    out.append(answer.mid(prefix, answer.size() - prefix - suffix));
    out.append(sent.mid(sent.size() - suffix, suffix));
    return out;
}

// The card of the answer, holding what it has in common with `sent`'s version of it; `sent`
// itself when equal.
CreditLine sharingCard(CreditLine answer, const CreditLine& sent)
{
    answer.transactions = sharingEnds(answer.transactions, sent.transactions);
    if (!answer.transactions.isSharedWith(sent.transactions)) return answer;
    if (answer == sent) return sent;
    return answer;
}

}  // namespace

AppData sharingEqualParts(AppData answer, const AppData& sent)
{
    // Cards are matched by id, at the same place first: an answer may hold cards the push did not
    // (a partner's), or leave some out.
    if (!answer.creditLines.isSharedWith(sent.creditLines)) {
        QHash<QString, qsizetype> sentPlaces;
        const auto sentPlace = [&](qsizetype i) -> qsizetype {
            const QString& id = answer.creditLines.at(i).id;
            if (i < sent.creditLines.size() && sent.creditLines.at(i).id == id) return i;
            if (sentPlaces.isEmpty())
                for (qsizetype k = 0; k < sent.creditLines.size(); ++k) sentPlaces.insert(sent.creditLines.at(k).id, k);
            return sentPlaces.value(id, -1);
        };
        bool allSent = answer.creditLines.size() == sent.creditLines.size();
        for (qsizetype i = 0; i < answer.creditLines.size(); ++i) {
            const qsizetype at = sentPlace(i);
            if (at < 0) {
                allSent = false;
                continue;
            }
            const CreditLine& ours = sent.creditLines.at(at);
            answer.creditLines[i] = sharingCard(std::move(answer.creditLines[i]), ours);
            allSent = allSent && at == i && answer.creditLines.at(i).transactions.isSharedWith(ours.transactions)
                      && answer.creditLines.at(i) == ours;
        }
        if (allSent) answer.creditLines = sent.creditLines;
    }
    shareWhenEqual(answer.baseCurrency, sent.baseCurrency);
    shareWhenEqual(answer.sharedLimitGroups, sent.sharedLimitGroups);
    shareWhenEqual(answer.bills, sent.bills);
    shareWhenEqual(answer.mortgages, sent.mortgages);
    shareWhenEqual(answer.installments, sent.installments);
    shareWhenEqual(answer.assets, sent.assets);
    shareWhenEqual(answer.netWorthHistory, sent.netWorthHistory);
    shareWhenEqual(answer.assetCategoryHistory, sent.assetCategoryHistory);
    shareWhenEqual(answer.spendingEntries, sent.spendingEntries);
    shareWhenEqual(answer.customCategories, sent.customCategories);
    shareWhenEqual(answer.builtInCategoryOverrides, sent.builtInCategoryOverrides);
    shareWhenEqual(answer.customSubcategories, sent.customSubcategories);
    shareWhenEqual(answer.goals, sent.goals);
    shareWhenEqual(answer.featuredGoalId, sent.featuredGoalId);
    shareWhenEqual(answer.rewardRedemptions, sent.rewardRedemptions);
    shareWhenEqual(answer.budgets, sent.budgets);
    shareWhenEqual(answer.sharingPreferences, sent.sharingPreferences);
    shareWhenEqual(answer.excludedCategories, sent.excludedCategories);
    shareWhenEqual(answer.mainCurrency, sent.mainCurrency);
    shareWhenEqual(answer.currencyRates, sent.currencyRates);
    return answer;
}

}  // namespace pennrook::model
