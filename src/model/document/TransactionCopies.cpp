#include "model/document/TransactionCopies.h"

namespace pennrook::model {

namespace {

// The reference counts a copy of `t` takes, asked for with the intent to write. Inlined where
// they are used: a function that only prefetches counts as one without effect, and its calls go.
[[gnu::always_inline]] inline void fetchReference(const QString& s)
{
    if (const auto* d = s.data_ptr().d) __builtin_prefetch(d, 1);
}

[[gnu::always_inline]] inline void fetchReferences(const Transaction& t)
{
    fetchReference(t.id);
    fetchReference(t.date);
    fetchReference(t.description);
    if (t.createdAt) fetchReference(*t.createdAt);
    if (t.category) __builtin_prefetch(t.category.operator->(), 1);
    if (t.subcategory) __builtin_prefetch(t.subcategory.operator->(), 1);
}

}  // namespace

void appendCopies(QList<Transaction>& to, const QList<Transaction>& from)
{
    constexpr qsizetype ahead = 8;
    const qsizetype n = from.size();
    to.reserve(to.size() + n);
    const Transaction* source = from.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (i + ahead < n) fetchReferences(source[i + ahead]);
        to.append(source[i]);
    }
}

}  // namespace pennrook::model
