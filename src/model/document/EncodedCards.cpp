#include "model/document/EncodedCards.h"

#include "model/document/AppData.h"
#include "model/document/DocumentChecker.h"
#include "model/document/ListChanges.h"
#include "model/document/RecordFields.h"
#include "platform/JsonListInParallel.h"

#include <QtCore/QSet>

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace pennrook::model::StateValidation {

using checking::CardFacts;
using checking::DocumentChecker;

struct EncodedCards::Card {
    // Where one transaction's text lies in `bytes`, and how many values it holds (its object and
    // every value in it).
    struct Piece {
        qsizetype begin = 0;
        qsizetype size = 0;
        qsizetype values = 0;
    };
    CreditLine line;  // the card as it was written (sharing its storage, so that a match costs little)
    QByteArray bytes;
    CardFacts facts;
    // One per transaction, in order; `facts.transactionIds` holds their ids in the same order.
    std::vector<Piece> transactions;
};

// The document the members were written from (sharing its storage), and per member of its table
// in order: its text as written (key and value, empty for an absent one) and how many values it holds.
struct EncodedCards::Members {
    struct Member {
        QByteArray text;
        qsizetype values = 0;
    };
    AppData document;
    std::vector<Member> members;
};

// The transaction ids of the kept cards, each with its card, in one open-addressing table. The ids
// of a document that passed are distinct, so each id is there once; the table changes card by card
// as cards come and go, so that an edit of one card costs that card's ids and not the document's.
class EncodedCards::TransactionIds {
public:
    // The kept card that holds `id`, if any.
    const Card* owner(const checking::IdEntry& id) const
    {
        if (m_slots.empty()) return nullptr;
        for (size_t i = id.hash & mask();; i = (i + 1) & mask()) {
            const Slot& slot = m_slots[i];
            if (!slot.entry) return nullptr;
            if (slot.hash == id.hash && slot.entry->id == id.id) return slot.card;
        }
    }

    void add(const Card& card)
    {
        reserve(card.facts.transactionIds.size());
        for (const checking::IdEntry& id : card.facts.transactionIds) insert(id, card);
    }
    void remove(const Card& card)
    {
        for (const checking::IdEntry& id : card.facts.transactionIds) erase(id);
    }

    // Room for `extra` more ids.
    void reserve(size_t extra)
    {
        if ((m_used + extra) * 2 > m_slots.size()) grow(m_used + extra);
    }
    // After `reserve`.
    void insert(const checking::IdEntry& id, const Card& card)
    {
        size_t i = id.hash & mask();
        while (m_slots[i].entry) i = (i + 1) & mask();
        m_slots[i] = {id.hash, &id, &card};
        ++m_used;
    }
    // Takes out `id` (found by where it is kept, not by its text).
    void erase(const checking::IdEntry& id)
    {
        if (const auto i = slotOf(id)) {
            eraseSlot(*i);
            --m_used;
        }
    }
    // `id` of a card's earlier version, now kept as `now` in `card` (the same text).
    void move(const checking::IdEntry& id, const checking::IdEntry& now, const Card& card)
    {
        const auto i = slotOf(id);
        if (i && id.hash == now.hash) {
            m_slots[*i].entry = &now;
            m_slots[*i].card = &card;
            return;
        }
        erase(id);
        reserve(1);
        insert(now, card);
    }

private:
    // The hash sits in the slot, so that probing reads the table alone.
    struct Slot {
        size_t hash = 0;
        const checking::IdEntry* entry = nullptr;
        const Card* card = nullptr;
    };

    size_t mask() const { return m_slots.size() - 1; }

    void grow(size_t needed)
    {
        size_t capacity = 64;
        while (capacity < needed * 2) capacity *= 2;
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(capacity));
        for (const Slot& slot : old) {
            if (!slot.entry) continue;
            size_t i = slot.hash & mask();
            while (m_slots[i].entry) i = (i + 1) & mask();
            m_slots[i] = slot;
        }
    }

    std::optional<size_t> slotOf(const checking::IdEntry& id) const
    {
        if (m_slots.empty()) return std::nullopt;
        for (size_t i = id.hash & mask(); m_slots[i].entry; i = (i + 1) & mask())
            if (m_slots[i].entry == &id) return i;
        return std::nullopt;
    }

    // Linear probing keeps no tombstones: the entries after the hole that probed past it move back.
    void eraseSlot(size_t hole)
    {
        m_slots[hole] = {};
        for (size_t i = (hole + 1) & mask(); m_slots[i].entry; i = (i + 1) & mask()) {
            const size_t home = m_slots[i].hash & mask();
            // Whether `home` lies cyclically in (hole, i]: then the entry stays where it is.
            const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
            if (stays) continue;
            m_slots[hole] = std::exchange(m_slots[i], {});
            hole = i;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

EncodedCards::EncodedCards() = default;
EncodedCards::~EncodedCards() = default;
EncodedCards::EncodedCards(EncodedCards&&) noexcept = default;
EncodedCards& EncodedCards::operator=(EncodedCards&&) noexcept = default;

std::shared_ptr<const EncodedCards::Card> EncodedCards::find(const CreditLine& line, qsizetype position) const
{
    // Cards mostly keep their places; another place is tried only for a card of the same id.
    if (position < qsizetype(m_cards.size()) && m_cards[size_t(position)]->line == line) return m_cards[size_t(position)];
    for (qsizetype i = 0; i < qsizetype(m_cards.size()); ++i)
        if (i != position && m_cards[size_t(i)]->line.id == line.id && m_cards[size_t(i)]->line == line) return m_cards[size_t(i)];
    return nullptr;
}

std::shared_ptr<const EncodedCards::Card> EncodedCards::findEarlierVersion(const CreditLine& line, qsizetype position) const
{
    if (position < qsizetype(m_cards.size()) && m_cards[size_t(position)]->line.id == line.id) return m_cards[size_t(position)];
    for (const auto& card : m_cards)
        if (card->line.id == line.id) return card;
    return nullptr;
}

namespace {

// Cards as written, in the order of their document.
using KeptCards = std::vector<std::shared_ptr<const EncodedCards::Card>>;

// Walks the transactions of a card's earlier version beside those of the card being written, to
// find the ones it holds unchanged: in the same place, or one place off where a transaction was
// added or removed before them (an edit changes one transaction, an import adds some at the end).
class EarlierTransactions {
public:
    explicit EarlierTransactions(const EncodedCards::Card* earlier)
    {
        if (!earlier) return;
        const qsizetype n = earlier->line.transactions.size();
        // Every transaction of a card that passed has its piece and its id.
        if (qsizetype(earlier->transactions.size()) != n || qsizetype(earlier->facts.transactionIds.size()) != n) return;
        m_card = earlier;
    }

    // The earlier transaction equal to `list[i]`, if the walk finds one; the walk moves on.
    std::optional<qsizetype> next(const TransactionList& list, qsizetype i)
    {
        if (!m_card) return std::nullopt;
        const TransactionList& old = m_card->line.transactions;
        if (m_next >= old.size()) return std::nullopt;
        // The copied ones' ids are taken over, a reference to each: asked for early, as the writer
        // does with the texts it writes.
        if (m_next + kAhead < old.size())
            __builtin_prefetch(m_card->facts.transactionIds[size_t(m_next + kAhead)].id.constData());
        const Transaction& t = list[i];
        if (list.sameRecord(i, old, m_next) || t == old[m_next]) return m_next++;
        if (m_next + 1 < old.size() && (list.sameRecord(i, old, m_next + 1) || t == old[m_next + 1])) {
            m_next += 2;
            return m_next - 1;
        }
        // `t` was added here: the earlier one waits for the next transaction.
        if (i + 1 < list.size() && list[i + 1] == old[m_next]) return std::nullopt;
        ++m_next;  // `t` is the earlier one changed
        return std::nullopt;
    }

    const EncodedCards::Card* card() const { return m_card; }

private:
    static constexpr qsizetype kAhead = 4;
    const EncodedCards::Card* m_card = nullptr;
    qsizetype m_next = 0;
};

struct WrittenCard {
    QByteArray bytes;
    std::vector<EncodedCards::Card::Piece> transactions;
    // Per transaction, the place in the earlier version of the one it was copied from; -1 for
    // one written anew.
    std::vector<qsizetype> earlierOf;
};

// A card written anew in a document, with the earlier version it copied from.
struct RewrittenCard {
    const EncodedCards::Card* earlier = nullptr;
    const EncodedCards::Card* card = nullptr;
    std::vector<qsizetype> earlierOf;
};

// A card that was not kept as it stands, written as `CreditLine::encode` writes it, with the text
// and the check of the transactions that its earlier version holds unchanged copied from there.
// None when a value cannot be written or the document holds too many values.
std::optional<WrittenCard> writeCard(const CreditLine& line, const EncodedCards::Card* earlier, DocumentChecker& checker)
{
    platform::JsonWriter w(earlier ? earlier->bytes.size() + 4096 : 65536, &checker);
    std::vector<EncodedCards::Card::Piece> pieces;
    std::vector<qsizetype> earlierOf;
    bool ok = true;
    w.beginObject();
    platform::JsonFields<CreditLine>::fields.forEach([&](const auto& f) {
        using Field = std::remove_cvref_t<decltype(f)>;
        if constexpr (std::is_same_v<typename Field::Value, TransactionList>) {
            const TransactionList& list = line.*f.member;
            pieces.reserve(size_t(list.size()));
            earlierOf.reserve(size_t(list.size()));
            EarlierTransactions walk(earlier);
            w.key(f.key);
            w.beginArray();
            for (qsizetype i = 0; i < list.size() && ok; ++i) {
                const qsizetype begin = w.size() + (i > 0 ? 1 : 0);  // after the separator
                const qsizetype values = checker.valuesSoFar();
                if (const auto k = walk.next(list, i)) {
                    const auto& piece = walk.card()->transactions[size_t(*k)];
                    w.written(QByteArrayView(walk.card()->bytes).sliced(piece.begin, piece.size));
                    ok = checker.replayTransaction(piece.values, walk.card()->facts.transactionIds[size_t(*k)]);
                    earlierOf.push_back(*k);
                } else {
                    list[i].encode(w);
                    earlierOf.push_back(-1);
                }
                pieces.push_back({begin, w.size() - begin, checker.valuesSoFar() - values});
            }
            w.endArray();
        } else {
            platform::json_detail::writeField(w, line, f);
        }
    });
    w.endObject();
    auto text = w.finish();
    if (!ok || !text) return std::nullopt;
    return WrittenCard{std::move(*text), std::move(pieces), std::move(earlierOf)};
}

// The document written member by member into `out`: each card, and each other member, copied from
// what was kept when it is there unchanged. None when a value cannot be written or the check fails
// (the caller then writes the document the plain way, for that failure's own path and text).
// The text goes to `out`, or when that is none only its length is counted (a check that writes
// nothing it need not: the cards written anew are kept all the same).
std::optional<qsizetype> encodeReusing(const AppData& document, EncodedText* out,
                                        const EncodedCards::TransactionIds* keptIds,
                                        const EncodedCards::Members* keptMembers, const auto& find,
                                        const auto& findEarlierVersion,
                                        KeptCards& writtenCards, EncodedCards::Members& writtenMembers,
                                        qsizetype& reusedCards, qsizetype& reusedMembers,
                                        qsizetype& reusedTransactions, std::vector<RewrittenCard>& rewritten,
                                        qsizetype& values)
{
    DocumentChecker checker(false);
    // The kept cards copied into this document. The check sees only the transaction ids of the
    // cards written anew; those of the copied cards are distinct among themselves (their document
    // passed) and are compared with the new ones through `keptIds`.
    std::vector<const EncodedCards::Card*> replayed;
    // The ids of the transactions written anew. Those copied from a card's earlier version were
    // distinct from the copied cards' ones in the document before, and still are.
    std::vector<const checking::IdEntry*> freshIds;
    bool ok = true;
    bool first = true;
    size_t index = 0;
    qsizetype length = 0;
    // The short runs between the texts are copied; a card's or a member's text is shared.
    const auto emit = [out, &length](QByteArrayView text) {
        if (out) out->appendCopy(text);
        length += text.size();
    };
    const auto share = [out, &length](const QByteArray& text) {
        if (out) out->appendShared(text);
        length += text.size();
    };
    writtenMembers.document = document;
    emit("{");
    checker.beginObject();
    platform::JsonFields<AppData>::fields.forEach([&](const auto& f) {
        const size_t at = index++;
        writtenMembers.members.emplace_back();
        if (!ok) return;
        using Field = std::remove_cvref_t<decltype(f)>;
        if constexpr (std::is_same_v<typename Field::Value, QList<CreditLine>>) {
            // As the writer writes a member: its key (plain ASCII), then the list.
            if (!std::exchange(first, false)) emit(",");
            emit("\"");
            emit(QByteArrayView(f.key.data(), qsizetype(f.key.size())));
            emit("\":[");
            checker.key(f.key);
            checker.beginArray();
            const QList<CreditLine>& lines = document.*f.member;
            writtenCards.reserve(size_t(lines.size()));
            for (qsizetype i = 0; i < lines.size() && ok; ++i) {
                if (i > 0) emit(",");
                const CreditLine& line = lines[i];
                if (auto kept = find(line, i)) {
                    // A card kept once stands here twice: its transaction ids repeat.
                    if (std::find(replayed.begin(), replayed.end(), kept.get()) != replayed.end()) {
                        ok = false;
                        break;
                    }
                    replayed.push_back(kept.get());
                    ok = checker.replay(kept->facts);
                    share(kept->bytes);
                    writtenCards.push_back(std::move(kept));
                    ++reusedCards;
                    continue;
                }
                const auto mark = checker.mark();
                const auto earlier = findEarlierVersion(line, i);
                auto card = writeCard(line, earlier.get(), checker);
                if (!card) {
                    ok = false;
                    break;
                }
                share(card->bytes);
                reusedTransactions +=
                    std::count_if(card->earlierOf.begin(), card->earlierOf.end(), [](qsizetype k) { return k >= 0; });
                if (auto facts = checker.factsSince(mark)) {
                    auto made = std::make_shared<const EncodedCards::Card>(EncodedCards::Card{
                        line, std::move(card->bytes), std::move(*facts), std::move(card->transactions)});
                    for (size_t t = 0; t < card->earlierOf.size() && t < made->facts.transactionIds.size(); ++t)
                        if (card->earlierOf[t] < 0) freshIds.push_back(&made->facts.transactionIds[t]);
                    rewritten.push_back({earlier.get(), made.get(), std::move(card->earlierOf)});
                    writtenCards.push_back(std::move(made));
                }
            }
            checker.endArray();
            emit("]");
        } else {
            EncodedCards::Members::Member& member = writtenMembers.members.back();
            if (keptMembers && at < keptMembers->members.size() && keptMembers->document.*f.member == document.*f.member) {
                member = keptMembers->members[at];
                ok = checker.replayMember(member.values);
                ++reusedMembers;
            } else {
                // Key and value from a writer of their own: nothing when the member is absent.
                const qsizetype before = checker.valuesSoFar();
                const qsizetype hint = keptMembers && at < keptMembers->members.size()
                                           ? keptMembers->members[at].text.size() + 256 : 256;
                platform::JsonWriter writer(hint, &checker);
                platform::json_detail::writeField(writer, document, f);
                auto text = writer.finish();
                if (!text) {
                    ok = false;
                    return;
                }
                member = {std::move(*text), checker.valuesSoFar() - before};
            }
            if (!member.text.isEmpty()) {
                if (!std::exchange(first, false)) emit(",");
                share(member.text);
            }
        }
    });
    checker.endObject();
    emit("}");
    if (!ok || !checker.result()) return std::nullopt;
    if (keptIds && !replayed.empty()) {
        for (const checking::IdEntry* id : freshIds) {
            const EncodedCards::Card* owner = keptIds->owner(*id);
            if (owner && std::find(replayed.begin(), replayed.end(), owner) != replayed.end()) return std::nullopt;
        }
    }
    values = checker.valuesSoFar();
    return length;
}

}  // namespace

namespace {

// The table of transaction ids brought from the cards kept before to those of `written`: the ids
// of a rewritten card's transactions copied from its earlier version move over (an edited card
// keeps nearly all of them), those of the cards that left go before those of the cards that came.
void updateTransactionIds(EncodedCards::TransactionIds& ids, const KeptCards& before, const KeptCards& written,
                          const std::vector<RewrittenCard>& rewritten)
{
    using Card = EncodedCards::Card;
    const auto holds = [](const auto& in, const Card* card) {
        return std::any_of(in.begin(), in.end(), [card](const auto& c) { return c.get() == card; });
    };
    // The earlier versions that left and were copied from once, each with the card that took their place.
    std::vector<const RewrittenCard*> moves;
    for (const RewrittenCard& r : rewritten) {
        const bool once = std::count_if(rewritten.begin(), rewritten.end(),
                                        [&](const RewrittenCard& o) { return o.earlier == r.earlier; }) == 1;
        if (r.earlier && once && !holds(written, r.earlier) && r.earlierOf.size() == r.card->facts.transactionIds.size())
            moves.push_back(&r);
    }
    const auto movedFrom = [&](const Card* card) {
        return std::any_of(moves.begin(), moves.end(), [card](const RewrittenCard* r) { return r->earlier == card; });
    };
    const auto movedTo = [&](const Card* card) {
        return std::any_of(moves.begin(), moves.end(), [card](const RewrittenCard* r) { return r->card == card; });
    };
    for (const auto& card : before)
        if (!holds(written, card.get()) && !movedFrom(card.get())) ids.remove(*card);
    for (const RewrittenCard* r : moves) {
        const auto& before = r->earlier->facts.transactionIds;
        const auto& now = r->card->facts.transactionIds;
        std::vector<bool> kept(before.size(), false);
        for (size_t i = 0; i < now.size(); ++i) {
            const qsizetype k = r->earlierOf[i];
            if (k < 0 || size_t(k) >= before.size()) continue;
            ids.move(before[size_t(k)], now[i], *r->card);
            kept[size_t(k)] = true;
        }
        for (size_t k = 0; k < before.size(); ++k)
            if (!kept[k]) ids.erase(before[k]);
        ids.reserve(now.size());
        for (size_t i = 0; i < now.size(); ++i)
            if (r->earlierOf[i] < 0 || size_t(r->earlierOf[i]) >= before.size()) ids.insert(now[i], *r->card);
    }
    for (const auto& card : written)
        if (!holds(before, card.get()) && !movedTo(card.get())) ids.add(*card);
}

}  // namespace

std::optional<qsizetype> EncodedCards::write(const AppData& document, EncodedText* out)
{
    KeptCards writtenCards;
    auto writtenMembers = std::make_shared<EncodedCards::Members>();
    qsizetype reusedCards = 0, reusedMembers = 0, reusedTransactions = 0;
    std::vector<RewrittenCard> rewritten;
    const auto findKept = [this](const CreditLine& line, qsizetype position) { return find(line, position); };
    const auto findEarlier = [this](const CreditLine& line, qsizetype position) {
        return findEarlierVersion(line, position);
    };
    qsizetype values = 0;
    m_changeOnly = false;
    auto length = encodeReusing(document, out, m_transactionIds.get(), m_members.get(), findKept, findEarlier,
                                writtenCards, *writtenMembers, reusedCards, reusedMembers, reusedTransactions, rewritten,
                                values);
    if (!length) {
        // What was kept stays (it belongs to a document that passed).
        m_reused = 0;
        m_membersReused = 0;
        m_transactionsReused = 0;
        return std::nullopt;
    }
    if (!m_transactionIds) m_transactionIds = std::make_unique<EncodedCards::TransactionIds>();
    updateTransactionIds(*m_transactionIds, m_cards, writtenCards, rewritten);
    m_cards = std::move(writtenCards);
    m_members = std::move(writtenMembers);
    m_reused = reusedCards;
    m_membersReused = reusedMembers;
    m_transactionsReused = reusedTransactions;
    m_values = values;
    m_length = *length;
    return length;
}

namespace {

// A changed card: the stretch of its transactions between the ends it shares with the kept version.
struct ChangedStretch {
    const EncodedCards::Card* kept = nullptr;
    const CreditLine* line = nullptr;
    qsizetype from = 0;     // where the stretch begins, in both
    qsizetype oldEnd = 0;   // where it ends in the kept card
    qsizetype nowEnd = 0;   // and in the card now
};

// Whether two cards hold the same values but for their transactions.
bool sameButTransactions(const CreditLine& a, const CreditLine& b)
{
    bool same = true;
    platform::JsonFields<CreditLine>::fields.forEach([&](const auto& f) {
        using Field = std::remove_cvref_t<decltype(f)>;
        if constexpr (!std::is_same_v<typename Field::Value, TransactionList>)
            same = same && a.*f.member == b.*f.member;
    });
    return same;
}

}  // namespace

std::optional<qsizetype> EncodedCards::checkChangedTransactions(const AppData& document)
{
    m_changeOnly = false;
    if (!m_members || !m_transactionIds) return std::nullopt;
    const AppData& base = m_members->document;
    // Everything but the cards as it was.
    bool others = true;
    platform::JsonFields<AppData>::fields.forEach([&](const auto& f) {
        using Field = std::remove_cvref_t<decltype(f)>;
        if constexpr (!std::is_same_v<typename Field::Value, QList<CreditLine>>)
            others = others && base.*f.member == document.*f.member;
    });
    if (!others || document.creditLines.size() != qsizetype(m_cards.size())) return std::nullopt;

    std::vector<ChangedStretch> changed;
    for (qsizetype i = 0; i < document.creditLines.size(); ++i) {
        const Card& kept = *m_cards[size_t(i)];
        const CreditLine& line = document.creditLines[i];
        if (kept.line.transactions.isSharedWith(line.transactions) && kept.line == line) continue;
        const TransactionList& old = kept.line.transactions;
        const TransactionList& now = line.transactions;
        if (qsizetype(kept.transactions.size()) != old.size() || qsizetype(kept.facts.transactionIds.size()) != old.size()
            || now.size() > maxListElements || !sameButTransactions(kept.line, line))
            return std::nullopt;
        const auto [prefix, suffix] = transactionEnds(old, now);
        if (prefix == old.size() && prefix == now.size()) continue;  // equal, in storage of their own
        changed.push_back({&kept, &line, prefix, old.size() - suffix, now.size() - suffix});
    }

    // The new transactions checked on their own, as the whole check walks them: in a card's list.
    DocumentChecker checker(false);
    platform::JsonWriter w(4096, &checker);
    w.beginObject();
    w.key("creditLines");
    w.beginArray();
    const auto mark = checker.mark();
    w.beginObject();
    w.field("id", QStringLiteral("c"));
    w.key("transactions");
    w.beginArray();
    qsizetype added = 0;  // values and text of the transactions put in, less those taken out
    qsizetype length = 0;
    qsizetype count = 0;
    for (const ChangedStretch& c : changed) {
        for (qsizetype k = c.from; k < c.oldEnd; ++k) {
            added -= c.kept->transactions[size_t(k)].values;
            length -= c.kept->transactions[size_t(k)].size;
        }
        const auto commas = [](qsizetype n) { return std::max<qsizetype>(n - 1, 0); };
        length += commas(c.line->transactions.size()) - commas(c.kept->line.transactions.size());
        for (qsizetype k = c.from; k < c.nowEnd; ++k) {
            const qsizetype begin = w.size() + (count++ > 0 ? 1 : 0);
            c.line->transactions[k].encode(w);
            length += w.size() - begin;
        }
    }
    w.endArray();
    w.endObject();
    const auto facts = checker.factsSince(mark);
    w.endArray();
    w.endObject();
    if (!facts || !checker.result() || !w.finish()) return std::nullopt;
    // The scaffold's own values: the root, the list, the card, its id and its list of transactions.
    constexpr qsizetype kScaffoldValues = 5;
    added += checker.valuesSoFar() - kScaffoldValues;
    if (m_values + added > maxValues) return std::nullopt;

    // A new id may be one that left with the transactions taken out, and no other kept one.
    std::vector<const checking::IdEntry*> left;
    for (const ChangedStretch& c : changed)
        for (qsizetype k = c.from; k < c.oldEnd; ++k) left.push_back(&c.kept->facts.transactionIds[size_t(k)]);
    QSet<QString> leftIds;  // for many, at once
    if (left.size() > 16)
        for (const checking::IdEntry* gone : left) leftIds.insert(gone->id);
    for (const checking::IdEntry& id : facts->transactionIds) {
        if (!m_transactionIds->owner(id)) continue;
        const bool leaving = left.size() > 16 ? leftIds.contains(id.id)
                                              : std::any_of(left.begin(), left.end(), [&](const checking::IdEntry* gone) {
                                                    return gone->hash == id.hash && gone->id == id.id;
                                                });
        if (!leaving) return std::nullopt;
    }

    m_changeOnly = true;
    m_reused = qsizetype(m_cards.size() - changed.size());
    m_membersReused = qsizetype(m_members->members.size());
    m_transactionsReused = 0;
    for (const ChangedStretch& c : changed)
        m_transactionsReused += c.kept->line.transactions.size() - (c.oldEnd - c.from);
    return m_length + length;
}

std::expected<EncodedText, DocumentError> encodeValidatedInPieces(const AppData& document, EncodedCards& cards)
{
    EncodedText text;
    if (cards.write(document, &text)) return text;
    // A failure: found again the plain way, with its own path and text.
    auto plain = encodeValidated(document);
    if (!plain) return std::unexpected(std::move(plain.error()));
    return EncodedText(std::move(*plain));
}

std::expected<QByteArray, DocumentError> encodeValidated(const AppData& document, qsizetype reserveBytes,
                                                         QByteArray buffer, EncodedCards& cards)
{
    auto text = encodeValidatedInPieces(document, cards);
    if (!text) return std::unexpected(std::move(text.error()));
    // The buffer's storage is written again (it is no longer shared): it keeps its pages.
    QByteArray out = std::move(buffer);
    out.resize(0);
    out.reserve(qMax<qsizetype>(qMax(reserveBytes, text->size()), 64));
    text->appendTo(out);
    return out;
}

std::expected<qsizetype, DocumentError> checkValidated(const AppData& document, EncodedCards& cards)
{
    if (auto length = cards.checkChangedTransactions(document)) return *length;
    if (auto length = cards.write(document, nullptr)) return *length;
    // A failure: found again the plain way, with its own path and text.
    if (auto valid = validate(document); !valid) return std::unexpected(std::move(valid.error()));
    // The plain check passed what the one over the kept cards refused (a record's part of the check
    // that cannot be replayed): its text then says how long it is.
    auto text = encodeValidated(document);
    if (!text) return std::unexpected(std::move(text.error()));
    return text->size();
}

}  // namespace pennrook::model::StateValidation
