// The shared short texts of a parsed document, per thread, and the lists decoded while it was parsed.

#include "platform/JsonTapeStore.h"

#include "platform/JsonListInParallel.h"

#include <typeinfo>

namespace pennrook::platform::json_detail {

namespace {
// The table of this thread's ThreadTexts, and the document it serves.
thread_local const Tape* t_threadTape = nullptr;
// Changed together with t_threadTape: textOf uses this table only while that tape is the one being
// read.
thread_local InternTable* t_threadTable = nullptr;
}  // namespace

constinit thread_local bool t_decodingWhileParsing = false;

// Looks the list up by its node's index on the tape. Null means there is none to take; the tape
// keeps ownership of one returned.
EarlyListBase* claimEarlyList(const JsonReader& list, const std::type_info& type)
{
    if (!list.m_node) return nullptr;
    const Tape* tape = list.m_base->v.tape;
    const auto index = quint32(list.m_node - list.m_base);
    // claim() is asked last, so a list of another type is left unclaimed.
    for (const auto& [node, early] : tape->early)
        if (node == index && early->type() == type && early->claim()) return early.get();
    return nullptr;
}

QString textOf(const Node* base, const Node* node)
{
    if (node->key && !InternTable::worthSharing(node->key, node->keyLength))
        return QString::fromUtf8(node->v.text, qsizetype(node->length));
    const Tape* tape = base->v.tape;
    // A text of another document than the one this thread's table serves comes from that
    // document's own table.
    if (t_threadTable && t_threadTape == tape) return t_threadTable->text(node->v.text, node->length);
    return tape->interned.text(node->v.text, node->length);
}

// The outer pair is saved before the body replaces it, so scopes may nest on a thread if they end
// in reverse order.
ThreadTexts::ThreadTexts(const JsonReader& value)
    : m_table(std::make_unique<InternTable>(value.m_base ? size_t(value.m_base->v.tape->input.size()) : 0)),
      m_outerTape(t_threadTape), m_outerTable(t_threadTable)
{
    t_threadTape = value.m_base ? value.m_base->v.tape : nullptr;
    t_threadTable = m_table.get();
}

ThreadTexts::ThreadTexts(const Tape* tape)
    : m_table(std::make_unique<InternTable>(tape ? size_t(tape->input.size()) : 0)), m_outerTape(t_threadTape), m_outerTable(t_threadTable)
{
    t_threadTape = tape;
    t_threadTable = m_table.get();
}

ThreadTexts::~ThreadTexts()
{
    t_threadTape = m_outerTape;
    t_threadTable = m_outerTable;
}

}  // namespace pennrook::platform::json_detail
