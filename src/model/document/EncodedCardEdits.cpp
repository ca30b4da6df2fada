/*
 * Writes a card's new version from its kept one. `followEdit` narrows the edit to one stretch
 * between the transactions both versions share at their start and end, checks the new ones in it,
 * and builds runs from copied and fresh text between the shared runs. The earlier card is only
 * read, so giving up midway changes nothing.
 */
#include "model/document/EncodedCardEdits.h"

#include "model/document/ListChanges.h"
#include "model/document/RecordFields.h"

#include <type_traits>

namespace pennrook::model::StateValidation::cardEdits {

namespace {

using KeptCard = EncodedCards::Card;

}  // namespace

bool sameButTransactions(const CreditLine& a, const CreditLine& b)
{
    bool same = true;
    platform::JsonFields<CreditLine>::fields.forEach([&](const auto& f) {
        using Field = std::remove_cvref_t<decltype(f)>;
        if constexpr (!std::is_same_v<typename Field::Value, TransactionList>)
            same = same && a.*f.member == b.*f.member;
    });
    // Unknown members are compared apart from the field table; a difference there also rules out
    // reusing `head` and `tail`.
    return same && a.unknownMembers == b.unknownMembers;
}

std::optional<FollowedCard> followEdit(const CreditLine& line, const std::shared_ptr<const EncodedCards::Card>& earlier)
{
    const TransactionList& old = earlier->line.transactions;
    const TransactionList& now = line.transactions;
    // `complete()` comes first in importance: the lookups by position below need a piece and an id
    // for each old transaction.
    if (!earlier->complete() || now.size() > maxListElements || !sameButTransactions(earlier->line, line))
        return std::nullopt;
    const auto [prefix, suffix] = transactionEnds(old, now);
    const qsizetype from = prefix;
    const qsizetype oldEnd = old.size() - suffix;
    const qsizetype nowEnd = now.size() - suffix;

    FollowedCard out;
    out.earlier = earlier.get();
    const KeptCard& e = *earlier;
    if (from == oldEnd && from == nowEnd) {
        out.firstRun = out.endRun = e.runs.size();  // equal, in storage of their own
    } else if (!e.runs.empty()) {
        // The runs holding the transactions taken out, or else the one the new ones go into.
        const qsizetype at = std::min(from, old.size() - 1);
        out.firstRun = e.runOf(at);
        // `max` keeps at least one run when nothing is removed: appending to 300 transactions
        // gives `at` 299, so run 1 alone is reached.
        out.endRun = e.runOf(std::max(oldEnd - 1, at)) + 1;
    }

    TransactionsOnTheirOwn fresh;
    for (qsizetype k = from; k < nowEnd; ++k) fresh.add(now[k]);
    auto checked = fresh.finish();
    if (!checked) return std::nullopt;

    qsizetype removedValues = 0;
    for (qsizetype k = from; k < oldEnd; ++k) {
        // `removed` keeps pointers into the earlier card's runs, so that card must outlive the
        // result.
        out.removed.add(e.id(k));
        removedValues += e.piece(k).values;
    }
    // Room for the longest run the change reached and what it puts in, but no more than a run as
    // long as the card's are on average, and some, when it puts in many.
    qsizetype bytesPerRun = checked->bytes.size();
    for (size_t r = out.firstRun; r < out.endRun; ++r)
        bytesPerRun = std::max(bytesPerRun, e.runs[r]->bytes.size() + checked->bytes.size());
    const qsizetype average = (e.size + checked->bytes.size()) / std::max<qsizetype>(now.size(), 1);
    RunsBuilder runs(std::min(bytesPerRun, average * kRunLength * 5 / 4 + 256));
    for (size_t r = 0; r < out.firstRun; ++r) runs.add(e.runs[r]);
    // The reached runs' transactions before the change and after it, copied run by run.
    const auto copy = [&](qsizetype begin, qsizetype end) {
        for (size_t r = out.firstRun; r < out.endRun; ++r) {
            const qsizetype start = e.starts[r];
            const qsizetype stop = start + qsizetype(e.runs[r]->pieces.size());
            const qsizetype a = std::max(begin, start);
            const qsizetype b = std::min(end, stop);
            if (a < b) runs.add(*e.runs[r], size_t(a - start), size_t(b - start));
        }
    };
    // Replacing transaction 300 of 600 reaches run 1 (256 to 511): this copies its first 44, the
    // later call those from 301 on, and runs 0 and 2 stay shared.
    copy(0, from);
    for (size_t i = 0; i < checked->pieces.size(); ++i)
        runs.add(checked->text(i), checked->pieces[i].values, checked->ids[i]);
    copy(oldEnd, old.size());
    auto written = runs.take();
    out.newFirst = out.firstRun;
    // Taken before the untouched runs are appended, so the range covers rewritten runs only; one
    // insertion into a full run of 256 makes two.
    out.newEnd = written.size();
    for (size_t r = out.endRun; r < e.runs.size(); ++r) written.push_back(e.runs[r]);

    auto card = std::make_shared<KeptCard>();
    card->line = line;
    card->head = e.head;
    card->tail = e.tail;
    card->runs = std::move(written);
    card->facts.values = e.facts.values - removedValues + checked->values;
    card->facts.id = e.facts.id;
    card->lineage = e.lineage;
    // Needs `head`, `tail` and `runs` in place, since it derives the positions and size from them.
    card->count();
    out.card = std::move(card);
    out.freshIds = std::move(checked->ids);
    out.copiedTransactions = now.size() - (nowEnd - from);
    return out;
}

}  // namespace pennrook::model::StateValidation::cardEdits
