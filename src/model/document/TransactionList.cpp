#include "model/document/TransactionList.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

TransactionList::TransactionList(std::initializer_list<Transaction> transactions)
{
    m_records.reserve(qsizetype(transactions.size()));
    for (const Transaction& t : transactions) append(t);
}

TransactionList::TransactionList(const QList<Transaction>& transactions)
{
    m_records.reserve(transactions.size());
    for (const Transaction& t : transactions) append(t);
}

TransactionList::TransactionList(QList<Transaction>&& transactions)
{
    m_records.reserve(transactions.size());
    if (transactions.isDetached()) {
        for (Transaction& t : transactions) append(std::move(t));
    } else {
        for (const Transaction& t : std::as_const(transactions)) append(t);
    }
    transactions.clear();
}

qsizetype TransactionList::indexOf(const Transaction& t, qsizetype from) const
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < size(); ++i)
        if (&at(i) == &t || at(i) == t) return i;
    return -1;
}

bool TransactionList::operator==(const TransactionList& other) const
{
    if (m_records.isSharedWith(other.m_records)) return true;
    if (size() != other.size()) return false;
    const Pointer* a = m_records.constData();
    const Pointer* b = other.m_records.constData();
    for (qsizetype i = 0, n = size(); i < n; ++i)
        if (a[i].data() != b[i].data() && !(a[i]->value == b[i]->value)) return false;
    return true;
}

Transaction& TransactionList::edit(qsizetype i)
{
    Pointer& p = m_records[i];
    if (p->ref.loadRelaxed() != 1) p.detach();
    return p->value;
}

Transaction TransactionList::takeAt(qsizetype i)
{
    Transaction t = at(i);
    removeAt(i);
    return t;
}

TransactionList TransactionList::mid(qsizetype pos, qsizetype n) const
{
    TransactionList out;
    out.m_records = m_records.mid(pos, n);
    return out;
}

TransactionList prepending(const TransactionList& list, Transaction item)
{
    TransactionList out;
    out.reserve(list.size() + 1);
    out.append(std::move(item));
    out.append(list);
    return out;
}

QList<Transaction> TransactionList::toList() const
{
    QList<Transaction> out;
    out.reserve(size());
    for (const Transaction& t : *this) out.append(t);
    return out;
}

}  // namespace pennrook::model

namespace pennrook::platform {

std::expected<model::TransactionList, DecodeError> JsonCodec<model::TransactionList>::decode(const JsonReader& r)
{
    if (!r.isArray()) return std::unexpected(r.typeError("a list"));
    model::TransactionList out;
    out.reserve(r.size());
    if (auto failure = decodeElements<model::Transaction>(r, [&](model::Transaction&& t) { out.append(std::move(t)); }))
        return std::unexpected(std::move(*failure));
    return out;
}

void JsonCodec<model::TransactionList>::encode(JsonWriter& w, const model::TransactionList& list)
{
    // A few records ahead covers the wait for memory at the pace records are written; each record
    // sits apart on the heap, so the record itself is asked for further ahead than its texts.
    constexpr qsizetype ahead = 4;
    w.beginArray();
    const qsizetype n = list.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i + 2 * ahead < n) {
            const char* record = reinterpret_cast<const char*>(&list[i + 2 * ahead]);
            for (std::size_t line = 0; line < sizeof(model::Transaction); line += 64) __builtin_prefetch(record + line);
        }
        if (i + ahead < n) JsonWriteAhead<model::Transaction>::fetch(list[i + ahead]);
        list[i].encode(w);
    }
    w.endArray();
}

}  // namespace pennrook::platform
