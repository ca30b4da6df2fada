#include "model/document/ListChanges.h"

#include "model/document/AppData.h"
#include "model/document/TransactionList.h"

#include <optional>
#include <vector>

namespace pennrook::model {

namespace {

thread_local ListComparisons* t_open = nullptr;

}  // namespace

struct ListComparisons::Kept {
    struct Pair {
        TransactionList old;
        TransactionList now;
        CommonEnds ends;
    };
    // A commit compares a few cards at most; a short row is searched faster than a hash is built.
    std::vector<Pair> pairs;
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
    for (const auto& pair : t_open->kept().pairs) {
        if (pair.old.isSharedWith(old) && pair.now.isSharedWith(now))
            return pair.ends;
    }
    return std::nullopt;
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
    kept.pairs.push_back({old, now, ends});
    return ends;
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

}  // namespace pennrook::model
