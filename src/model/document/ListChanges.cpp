#include "model/document/ListChanges.h"

#include "model/document/Transaction.h"

#include <vector>

namespace pennrook::model {

namespace {

thread_local ListComparisons* t_open = nullptr;

}  // namespace

struct ListComparisons::Kept {
    struct Pair {
        QList<Transaction> old;
        QList<Transaction> now;
        CommonEnds ends;
    };
    // A commit compares a few cards at most; a short row is searched faster than a hash is built.
    std::vector<Pair> pairs;
    int walks = 0;
};

ListComparisons::ListComparisons() : m_kept(std::make_unique<Kept>()), m_outer(t_open) { t_open = this; }

ListComparisons::~ListComparisons() { t_open = m_outer; }

int ListComparisons::walks() const { return m_kept->walks; }

CommonEnds transactionEnds(const QList<Transaction>& old, const QList<Transaction>& now)
{
    if (old.constData() == now.constData() && old.size() == now.size()) return {old.size(), 0};
    // Empty lists have no storage to be known by, and cost nothing to compare.
    if (!t_open || old.isEmpty() || now.isEmpty()) return commonEnds(old, now);
    ListComparisons::Kept& kept = t_open->kept();
    for (const auto& pair : kept.pairs) {
        if (pair.old.constData() == old.constData() && pair.old.size() == old.size()
            && pair.now.constData() == now.constData() && pair.now.size() == now.size())
            return pair.ends;
    }
    const CommonEnds ends = commonEnds(old, now);
    ++kept.walks;
    kept.pairs.push_back({old, now, ends});
    return ends;
}

}  // namespace pennrook::model
