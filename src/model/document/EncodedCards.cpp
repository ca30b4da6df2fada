#include "model/document/EncodedCards.h"

#include "model/document/AppData.h"
#include "model/document/DocumentChecker.h"
#include "model/document/EncodedCardEdits.h"
#include "model/document/EncodedCardRuns.h"
#include "model/document/ListChanges.h"
#include "model/document/DocumentFields.h"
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
using cardEdits::FollowedCard;
using cardEdits::LeavingIds;
using cardEdits::TransactionsOnTheirOwn;
using cardEdits::followEdit;
using cardEdits::sameButTransactions;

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
using KeptCard = EncodedCards::Card;

// Walks the transactions of a card's earlier version beside those of the card being written, to
// find the ones it holds unchanged: in the same place, or one place off where a transaction was
// added or removed before them (an edit changes one transaction, an import adds some at the end).
class EarlierTransactions {
public:
    explicit EarlierTransactions(const KeptCard* earlier)
    {
        if (earlier && earlier->complete()) m_card = earlier;
    }

    // The earlier transaction equal to `list[i]`, if the walk finds one; the walk moves on.
    std::optional<qsizetype> next(const TransactionList& list, qsizetype i)
    {
        if (!m_card) return std::nullopt;
        const TransactionList& old = m_card->line.transactions;
        if (m_next >= old.size()) return std::nullopt;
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

    const KeptCard* card() const { return m_card; }

private:
    const KeptCard* m_card = nullptr;
    qsizetype m_next = 0;
};

// A card written whole: its text, where its transactions' list begins and ends in it, and each
// transaction's piece.
struct WrittenCard {
    QByteArray bytes;
    qsizetype headEnd = 0;    // just after the list's "["
    qsizetype tailBegin = 0;  // at its "]"
    std::vector<EncodedTransactionPiece> transactions;
    // Per transaction, whether it was copied from the card's earlier version.
    std::vector<bool> copied;
};

// A card that was not kept as it stands, written as `CreditLine::encode` writes it, with the text
// and the check of the transactions that its earlier version holds unchanged copied from there.
// None when a value cannot be written or the document holds too many values.
std::optional<WrittenCard> writeCard(const CreditLine& line, const KeptCard* earlier, DocumentChecker& checker)
{
    platform::JsonWriter w(earlier ? earlier->size + 4096 : 65536, &checker);
    WrittenCard out;
    bool ok = true;
    w.beginObject();
    platform::JsonFields<CreditLine>::fields.forEach([&](const auto& f) {
        using Field = std::remove_cvref_t<decltype(f)>;
        if constexpr (std::is_same_v<typename Field::Value, TransactionList>) {
            const TransactionList& list = line.*f.member;
            out.transactions.reserve(size_t(list.size()));
            out.copied.reserve(size_t(list.size()));
            EarlierTransactions walk(earlier);
            w.key(f.key);
            w.beginArray();
            out.headEnd = w.size();
            for (qsizetype i = 0; i < list.size() && ok; ++i) {
                const qsizetype begin = w.size() + (i > 0 ? 1 : 0);  // after the separator
                const qsizetype values = checker.valuesSoFar();
                if (const auto k = walk.next(list, i)) {
                    const EncodedTransactionPiece& piece = walk.card()->piece(*k);
                    w.written(walk.card()->text(*k));
                    ok = checker.replayTransaction(piece.values, walk.card()->id(*k));
                    out.copied.push_back(true);
                } else {
                    list[i].encode(w);
                    out.copied.push_back(false);
                }
                out.transactions.push_back({begin, w.size() - begin, checker.valuesSoFar() - values});
            }
            out.tailBegin = w.size();
            w.endArray();
        } else {
            platform::json_detail::writeField(w, line, f);
        }
    });
    line.unknownMembers.write(w);
    w.endObject();
    auto text = w.finish();
    if (!ok || !text) return std::nullopt;
    out.bytes = std::move(*text);
    return out;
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
                                        qsizetype& reusedTransactions, std::vector<FollowedCard>& followed,
                                        qsizetype& values)
{
    DocumentChecker checker(false);
    // The kept cards copied into this document. The check sees only the transaction ids of the
    // cards written anew and of the transactions put into followed cards; those of the copied cards
    // are distinct among themselves (their document passed) and are compared with the new ones
    // through `keptIds`, as are the ones a followed card keeps.
    std::vector<const KeptCard*> replayed;
    // The ids of the transactions written anew in cards written whole. Those copied from a card's
    // earlier version were distinct from the copied cards' ones in the document before, and still are.
    std::vector<const checking::IdEntry*> freshIds;
    const auto taken = [&](const KeptCard* card) {
        return std::find(replayed.begin(), replayed.end(), card) != replayed.end()
               || std::any_of(followed.begin(), followed.end(), [card](const FollowedCard& f) { return f.earlier == card; });
    };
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
                    if (taken(kept.get())) {
                        ok = false;
                        break;
                    }
                    replayed.push_back(kept.get());
                    ok = checker.replay(kept->facts);
                    kept->put(share, emit);
                    writtenCards.push_back(std::move(kept));
                    ++reusedCards;
                    continue;
                }
                const auto earlier = findEarlierVersion(line, i);
                if (earlier && !taken(earlier.get())) {
                    if (auto edit = followEdit(line, earlier)) {
                        ok = checker.replay(edit->card->facts);
                        checker.replayTransactionIds(edit->freshIds);
                        edit->card->put(share, emit);
                        reusedTransactions += edit->copiedTransactions;
                        writtenCards.push_back(edit->card);
                        followed.push_back(std::move(*edit));
                        continue;
                    }
                }
                const auto mark = checker.mark();
                auto card = writeCard(line, earlier.get(), checker);
                const auto facts = card ? checker.factsSince(mark) : std::nullopt;
                // A card whose id or transaction ids do not count fails the document.
                if (!card || !facts || facts->transactionIds.size() != card->transactions.size()) {
                    ok = false;
                    break;
                }
                auto made = std::make_shared<KeptCard>();
                made->line = line;
                made->head = card->bytes.first(card->headEnd);
                made->tail = card->bytes.sliced(card->tailBegin);
                // Room for a run of transactions as long as the card's are on average, and some.
                const qsizetype count = qsizetype(card->transactions.size());
                const qsizetype runsCount = (count + kRunLength - 1) / kRunLength;
                const qsizetype listBytes = card->tailBegin - card->headEnd;
                RunsBuilder runs(runsCount > 0 ? listBytes / runsCount + listBytes / (runsCount * 8) + 256 : 0);
                for (size_t t = 0; t < card->transactions.size(); ++t) {
                    const EncodedTransactionPiece& piece = card->transactions[t];
                    runs.add(QByteArrayView(card->bytes).sliced(piece.begin, piece.size), piece.values,
                             facts->transactionIds[t]);
                }
                made->runs = runs.take();
                made->facts.values = facts->values;
                made->facts.id = facts->id;
                made->lineage = std::make_shared<const EncodedCardLineage>();
                made->count();
                size_t t = 0;
                for (const auto& run : made->runs)
                    for (const checking::IdEntry& id : run->ids)
                        if (!card->copied[t++]) freshIds.push_back(&id);
                reusedTransactions += std::count(card->copied.begin(), card->copied.end(), true);
                made->put(share, emit);
                writtenCards.push_back(std::move(made));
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
    // What a newer version wrote at the top, after the members this one knows, as `encode` writes it.
    for (const auto& kept : document.unknownMembers.members()) {
        if (!ok) break;
        platform::JsonWriter writer(kept.key.size() + kept.json.size() + 16, &checker);
        writer.key(std::string_view(kept.key.constData(), size_t(kept.key.size())));
        writer.raw(kept.json);
        auto text = writer.finish();
        if (!text) {
            ok = false;
            break;
        }
        if (!std::exchange(first, false)) emit(",");
        emit(*text);
    }
    checker.endObject();
    emit("}");
    if (!ok || !checker.result()) return std::nullopt;
    if (keptIds && (!replayed.empty() || !followed.empty())) {
        // Whether the kept id `id`, filed under `owner`, still stands in this document.
        const auto stands = [&](const EncodedCardLineage* owner, const checking::IdEntry& id) {
            for (const KeptCard* card : replayed)
                if (card->lineage.get() == owner) return true;
            for (const FollowedCard& f : followed)
                if (f.card->lineage.get() == owner) return !f.removed.contains(id);
            return false;
        };
        const auto clashes = [&](const checking::IdEntry& id) {
            const EncodedCardLineage* owner = keptIds->owner(id);
            return owner && stands(owner, id);
        };
        if (std::any_of(freshIds.begin(), freshIds.end(), [&](const checking::IdEntry* id) { return clashes(*id); }))
            return std::nullopt;
        for (const FollowedCard& f : followed)
            if (std::any_of(f.freshIds.begin(), f.freshIds.end(), clashes)) return std::nullopt;
    }
    values = checker.valuesSoFar();
    return length;
}

// The table of transaction ids brought from the cards kept before to those of `written`: a
// followed card's runs that its edit wrote again go and their new ones come (filed under the same
// lineage), the ids of the cards that left go before those of the cards that came.
void updateTransactionIds(EncodedCards::TransactionIds& ids, const KeptCards& before, const KeptCards& written,
                          const std::vector<FollowedCard>& followed)
{
    const auto holds = [](const KeptCards& in, const KeptCard* card) {
        return std::any_of(in.begin(), in.end(), [card](const auto& c) { return c.get() == card; });
    };
    const auto followedFrom = [&](const KeptCard* card) {
        return std::any_of(followed.begin(), followed.end(), [card](const FollowedCard& f) { return f.earlier == card; });
    };
    const auto followedTo = [&](const KeptCard* card) {
        return std::any_of(followed.begin(), followed.end(), [card](const FollowedCard& f) { return f.card.get() == card; });
    };
    for (const auto& card : before)
        if (!holds(written, card.get()) && !followedFrom(card.get())) ids.remove(*card);
    for (const FollowedCard& f : followed) {
        for (size_t r = f.firstRun; r < f.endRun; ++r) ids.remove(*f.earlier->runs[r]);
        for (size_t r = f.newFirst; r < f.newEnd; ++r) ids.add(*f.card->runs[r], f.card->lineage.get());
    }
    for (const auto& card : written)
        if (!holds(before, card.get()) && !followedTo(card.get())) ids.add(*card);
}

}  // namespace

std::optional<qsizetype> EncodedCards::write(const AppData& document, EncodedText* out)
{
    KeptCards writtenCards;
    auto writtenMembers = std::make_shared<EncodedCards::Members>();
    qsizetype reusedCards = 0, reusedMembers = 0, reusedTransactions = 0;
    std::vector<FollowedCard> followed;
    const auto findKept = [this](const CreditLine& line, qsizetype position) { return find(line, position); };
    const auto findEarlier = [this](const CreditLine& line, qsizetype position) {
        return findEarlierVersion(line, position);
    };
    qsizetype values = 0;
    m_changeOnly = false;
    auto length = encodeReusing(document, out, m_transactionIds.get(), m_members.get(), findKept, findEarlier,
                                writtenCards, *writtenMembers, reusedCards, reusedMembers, reusedTransactions, followed,
                                values);
    if (!length) {
        // What was kept stays (it belongs to a document that passed).
        m_reused = 0;
        m_membersReused = 0;
        m_transactionsReused = 0;
        return std::nullopt;
    }
    if (!m_transactionIds) m_transactionIds = std::make_unique<EncodedCards::TransactionIds>();
    updateTransactionIds(*m_transactionIds, m_cards, writtenCards, followed);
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
    others = others && base.unknownMembers == document.unknownMembers;
    if (!others || document.creditLines.size() != qsizetype(m_cards.size())) return std::nullopt;

    std::vector<ChangedStretch> changed;
    for (qsizetype i = 0; i < document.creditLines.size(); ++i) {
        const Card& kept = *m_cards[size_t(i)];
        const CreditLine& line = document.creditLines[i];
        if (kept.line.transactions.isSharedWith(line.transactions) && kept.line == line) continue;
        const TransactionList& old = kept.line.transactions;
        const TransactionList& now = line.transactions;
        if (!kept.complete() || now.size() > maxListElements || !sameButTransactions(kept.line, line))
            return std::nullopt;
        const auto [prefix, suffix] = transactionEnds(old, now);
        if (prefix == old.size() && prefix == now.size()) continue;  // equal, in storage of their own
        changed.push_back({&kept, &line, prefix, old.size() - suffix, now.size() - suffix});
    }

    // The new transactions checked on their own, as the whole check walks them: in a card's list.
    TransactionsOnTheirOwn fresh;
    qsizetype added = 0;  // values and text of the transactions put in, less those taken out
    qsizetype length = 0;
    // A new id may be one that left with the transactions taken out, and no other kept one.
    LeavingIds left;
    for (const ChangedStretch& c : changed) {
        for (qsizetype k = c.from; k < c.oldEnd; ++k) {
            added -= c.kept->piece(k).values;
            length -= c.kept->piece(k).size;
            left.add(c.kept->id(k));
        }
        const auto commas = [](qsizetype n) { return std::max<qsizetype>(n - 1, 0); };
        length += commas(c.line->transactions.size()) - commas(c.kept->line.transactions.size());
        for (qsizetype k = c.from; k < c.nowEnd; ++k) fresh.add(c.line->transactions[k]);
    }
    const auto checked = fresh.finish();
    if (!checked) return std::nullopt;
    for (const EncodedTransactionPiece& piece : checked->pieces) length += piece.size;
    added += checked->values;
    if (m_values + added > maxValues) return std::nullopt;
    for (const checking::IdEntry& id : checked->ids)
        if (m_transactionIds->owner(id) && !left.contains(id)) return std::nullopt;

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
