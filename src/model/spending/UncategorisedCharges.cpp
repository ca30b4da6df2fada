/*
 * Reads each credit line's transactions into small fact lists, then tests every candidate charge
 * against the facts of all lines and keeps the ids that nothing marks as a movement. The facts
 * come either from `of`, which takes over an earlier result's lines while their transaction
 * storage is shared, or from a Gathering fed by an outside walk; both ways end in `deciding`. Two
 * of the fact lists must be sorted before that step, because it looks them up by binary search.
 */
#include "model/spending/UncategorisedCharges.h"

#include "locale/StoredTexts.h"
#include "model/document/AppData.h"

#include <algorithm>

namespace pennrook::model::spending {

namespace {

// The description a balance adjustment is written with, in every language it ever was: the
// adjustment's only mark.
bool isBalanceAdjustment(const QString& description)
{
    // Built on the first call and kept from then on, so reading a whole document does not gather
    // the templates again for each transaction.
    static const QStringList texts = [] {
        QStringList out = locale::storedTemplates(u"cards.balanceAdjustmentDesc");
        out << QStringLiteral("Balance adjustment") << QStringLiteral("Penyesuaian saldo");
        out.removeDuplicates();
        return out;
    }();
    // Only whitespace around the description is forgiven; case and inner wording must match
    // exactly.
    const QStringView shown = QStringView(description).trimmed();
    return std::any_of(texts.cbegin(), texts.cend(), [&](const QString& text) { return text == shown; });
}

// Day and creation stamp, by which the two legs of one transfer find each other; 0 without a stamp.
size_t legOf(const Transaction& t)
{
    if (!t.createdAt || t.createdAt->isEmpty()) return 0;
    // Setting the lowest bit keeps a stamped leg from ever being 0, which stands for no stamp: a
    // hash of 6 becomes 7. Callers can therefore test a leg as a flag.
    return qHashMulti(1, t.date, *t.createdAt) | 1;
}

bool holds(const std::vector<size_t>& sorted, size_t value) { return std::binary_search(sorted.cbegin(), sorted.cend(), value); }

}  // namespace

void UncategorisedCharges::read(LineFacts& facts, const Transaction& t)
{
    // Comes before the category check, because a transaction that has a category can still name
    // the debit that paid it.
    if (t.fundedByDebitTransactionId) facts.paidBy.push_back(qHash(*t.fundedByDebitTransactionId));
    if (t.category) return;
    // An amount of exactly 0 lands in neither list, and a negative one without a stamp is dropped,
    // as nothing could be paired with it.
    if (t.amount < 0) {
        if (const size_t leg = legOf(t)) facts.incoming.push_back(leg);
    } else if (t.amount > 0 && !t.assetId && !isBalanceAdjustment(t.description)) {
        facts.candidates.push_back({t.id, qHash(t.id), legOf(t)});
    }
}

// Candidates stay in reading order, since they are walked and not searched.
void UncategorisedCharges::sorted(LineFacts& facts)
{
    std::sort(facts.paidBy.begin(), facts.paidBy.end());
    std::sort(facts.incoming.begin(), facts.incoming.end());
}

UncategorisedCharges::LineFacts UncategorisedCharges::factsOf(const CreditLine& line)
{
    LineFacts facts;
    // `of` later compares storage with this list to tell whether the facts still stand.
    facts.made = line.transactions;
    for (const Transaction& t : line.transactions) read(facts, t);
    sorted(facts);
    return facts;
}

UncategorisedCharges::Gathering::Gathering(const AppData& data)
{
    // Every line of the document gets its slot here. `read` indexes the slots without a bounds
    // check, so its line must be a place in this same document.
    m_lines.resize(size_t(data.creditLines.size()));
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) m_lines[size_t(i)].made = data.creditLines.at(i).transactions;
}

UncategorisedCharges UncategorisedCharges::Gathering::finish(const AppData& data) &&
{
    // Facts gathered through `read` are still unsorted, unlike those `factsOf` returns. The vector
    // is then moved out, which leaves the Gathering spent.
    for (LineFacts& facts : m_lines) sorted(facts);
    return deciding(data, std::move(m_lines));
}

UncategorisedCharges UncategorisedCharges::of(const AppData& data, const UncategorisedCharges* earlier)
{
    const qsizetype n = data.creditLines.size();
    std::vector<LineFacts> lines;
    lines.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const CreditLine& line = data.creditLines.at(i);
        // Lines are matched by place. A line inserted at the front shifts the others, so they are
        // read afresh: slower, with the same result.
        if (earlier && i < qsizetype(earlier->m_lines.size()) && earlier->m_lines[size_t(i)].made.isSharedWith(line.transactions))
            lines.push_back(earlier->m_lines[size_t(i)]);
        else
            lines.push_back(factsOf(line));
    }
    return deciding(data, std::move(lines));
}

UncategorisedCharges UncategorisedCharges::deciding(const AppData& data, std::vector<LineFacts> lines)
{
    UncategorisedCharges out;
    out.m_lines = std::move(lines);
    const qsizetype n = qsizetype(out.m_lines.size());
    out.m_counted.resize(size_t(n));
    const auto anyCandidate = std::any_of(out.m_lines.cbegin(), out.m_lines.cend(),
                                          [](const LineFacts& f) { return !f.candidates.empty(); });
    // Without candidates each line keeps an empty set, and the assets need not be walked.
    if (!anyCandidate) return out;

    // What shows a candidate to be a movement, asked of each line's facts in turn: candidates are few,
    // and the facts of a line stand while its records do.
    QSet<QString> lotSources;
    for (const Asset& asset : data.assets)
        if (asset.lots)
            for (const AssetLot& lot : *asset.lots)
                if (lot.fromTransactionId) lotSources.insert(*lot.fromTransactionId);
    const auto isMovement = [&](qsizetype on, const LineFacts::Candidate& c) {
        if (lotSources.contains(c.id)) return true;
        for (qsizetype k = 0; k < n; ++k) {
            const LineFacts& other = out.m_lines[size_t(k)];
            if (holds(other.paidBy, c.idHash)) return true;
            // The other leg must sit on another line, while a payer may be named from any line,
            // the candidate's own included. Amounts are not compared: +100 here pairs with -90
            // elsewhere when day and stamp agree.
            if (k != on && c.leg && holds(other.incoming, c.leg)) return true;
        }
        return false;
    };
    for (qsizetype i = 0; i < n; ++i)
        for (const LineFacts::Candidate& c : out.m_lines[size_t(i)].candidates)
            if (!isMovement(i, c)) out.m_counted[size_t(i)].insert(c.id);
    return out;
}

bool UncategorisedCharges::counts(qsizetype line, const Transaction& t) const
{
    if (line < 0 || line >= qsizetype(m_counted.size())) return false;
    const QSet<QString>& ids = m_counted[size_t(line)];
    return !ids.isEmpty() && ids.contains(t.id);
}

// A line outside either result is taken as counting nothing, so it equals a line with an empty
// set, and documents with different numbers of lines can be compared.
bool UncategorisedCharges::sameOnLine(qsizetype line, const UncategorisedCharges& other) const
{
    const auto of = [line](const UncategorisedCharges& c) {
        return line >= 0 && line < qsizetype(c.m_counted.size()) ? c.m_counted[size_t(line)] : QSet<QString>();
    };
    return of(*this) == of(other);
}

}  // namespace pennrook::model::spending
