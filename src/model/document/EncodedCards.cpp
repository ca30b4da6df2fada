#include "model/document/EncodedCards.h"

#include "model/document/AppData.h"
#include "model/document/DocumentChecker.h"
#include "model/document/RecordFields.h"
#include "platform/JsonListInParallel.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace pennrook::model::StateValidation {

using checking::CardFacts;
using checking::DocumentChecker;

struct EncodedCards::Card {
    CreditLine line;  // the card as it was written (sharing its storage, so that a match costs little)
    QByteArray bytes;
    CardFacts facts;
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

namespace {

// Cards as written, in the order of their document.
using KeptCards = std::vector<std::shared_ptr<const EncodedCards::Card>>;

// The document written member by member into `out`: each card, and each other member, copied from
// what was kept when it is there unchanged. None when a value cannot be written or the check fails
// (the caller then writes the document the plain way, for that failure's own path and text).
std::optional<QByteArray> encodeReusing(const AppData& document, QByteArray out, const KeptCards& keptCards,
                                        const EncodedCards::Members* keptMembers, const auto& find,
                                        KeptCards& writtenCards, EncodedCards::Members& writtenMembers,
                                        qsizetype& reusedCards, qsizetype& reusedMembers)
{
    DocumentChecker checker(false);
    bool ok = true;
    bool first = true;
    size_t index = 0;
    writtenMembers.document = document;
    out += '{';
    checker.beginObject();
    platform::JsonFields<AppData>::fields.forEach([&](const auto& f) {
        const size_t at = index++;
        writtenMembers.members.emplace_back();
        if (!ok) return;
        using Field = std::remove_cvref_t<decltype(f)>;
        if constexpr (std::is_same_v<typename Field::Value, QList<CreditLine>>) {
            // As the writer writes a member: its key (plain ASCII), then the list.
            if (!std::exchange(first, false)) out += ',';
            out += '"';
            out.append(f.key.data(), qsizetype(f.key.size()));
            out += "\":[";
            checker.key(f.key);
            checker.beginArray();
            const QList<CreditLine>& lines = document.*f.member;
            writtenCards.reserve(size_t(lines.size()));
            for (qsizetype i = 0; i < lines.size() && ok; ++i) {
                if (i > 0) out += ',';
                const CreditLine& line = lines[i];
                if (auto kept = find(line, i)) {
                    ok = checker.replay(kept->facts);
                    out += kept->bytes;
                    writtenCards.push_back(std::move(kept));
                    ++reusedCards;
                    continue;
                }
                const auto mark = checker.mark();
                const qsizetype hint =
                    i < qsizetype(keptCards.size()) ? keptCards[size_t(i)]->bytes.size() + 4096 : 65536;
                platform::JsonWriter card(hint, &checker);
                line.encode(card);
                auto text = card.finish();
                if (!text) {
                    ok = false;
                    break;
                }
                out += *text;
                if (auto facts = checker.factsSince(mark))
                    writtenCards.push_back(std::make_shared<const EncodedCards::Card>(
                        EncodedCards::Card{line, std::move(*text), std::move(*facts)}));
            }
            checker.endArray();
            out += ']';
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
                if (!std::exchange(first, false)) out += ',';
                out += member.text;
            }
        }
    });
    checker.endObject();
    out += '}';
    if (!ok || !checker.result()) return std::nullopt;
    return out;
}

}  // namespace

std::expected<QByteArray, DocumentError> encodeValidated(const AppData& document, qsizetype reserveBytes,
                                                         QByteArray buffer, EncodedCards& cards)
{
    // The buffer's storage is written again (it is no longer shared): it keeps its pages.
    QByteArray out = std::move(buffer);
    out.resize(0);
    out.reserve(qMax<qsizetype>(reserveBytes, 64));
    KeptCards writtenCards;
    auto writtenMembers = std::make_shared<EncodedCards::Members>();
    qsizetype reusedCards = 0, reusedMembers = 0;
    const auto find = [&cards](const CreditLine& line, qsizetype position) { return cards.find(line, position); };
    if (auto text = encodeReusing(document, std::move(out), cards.m_cards, cards.m_members.get(), find, writtenCards,
                                  *writtenMembers, reusedCards, reusedMembers)) {
        cards.m_cards = std::move(writtenCards);
        cards.m_members = std::move(writtenMembers);
        cards.m_reused = reusedCards;
        cards.m_membersReused = reusedMembers;
        return std::move(*text);
    }
    // A failure: found again the plain way, with its own path and text. What was kept stays (it
    // belongs to a document that passed).
    cards.m_reused = 0;
    cards.m_membersReused = 0;
    return encodeValidated(document, reserveBytes);
}

}  // namespace pennrook::model::StateValidation
