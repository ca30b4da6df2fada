#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <algorithm>
#include <functional>
#include <memory>

namespace pennrook::model {

struct AppData;
struct CreditLine;
struct Transaction;
class TransactionList;

// Where two versions of a list differ: both hold equal records in their first `prefix` places and
// in their last `suffix` places, and nothing outside the stretch between can have changed. Equal
// lists share it all (`prefix` is their size).
struct CommonEnds {
    qsizetype prefix = 0;
    qsizetype suffix = 0;
    bool operator==(const CommonEnds&) const = default;
};

// Found by comparing records from either end (with `same`, equality unless given), which costs
// little where the two share storage or records.
template <class List, class Same = std::equal_to<typename List::value_type>>
CommonEnds commonEnds(const List& old, const List& now, Same same = {})
{
    if (old.isSharedWith(now)) return {old.size(), 0};
    // One record held by both (lists of shared records) is equal without being compared.
    const auto equal = [&](const auto& a, const auto& b) { return &a == &b || same(a, b); };
    const qsizetype shorter = std::min(old.size(), now.size());
    qsizetype prefix = 0;
    while (prefix < shorter && equal(old.at(prefix), now.at(prefix))) ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && equal(old.at(old.size() - 1 - suffix), now.at(now.size() - 1 - suffix))) ++suffix;
    return {prefix, suffix};
}

// Whether `now` holds as many records as `before`, each place the same record or one that
// `alike(before's, now's)` takes for it: for what is worked out of a card and holds through an edit
// that leaves what it reads as it was. The blocks the two lists share at either end are passed over
// without a look, so an edit of one record looks into the block it copied.
template <class List, class Alike>
bool placesAlike(const List& before, const List& now, Alike alike)
{
    if (before.isSharedWith(now)) return true;
    if (before.size() != now.size()) return false;
    const auto [front, back] = now.sharedEnds(before);
    auto was = before.begin() + front;
    for (auto it = now.begin() + front, end = now.end() - back; it != end; ++it, ++was)
        if (&*it != &*was && !alike(*was, *it)) return false;
    return true;
}

// `commonEnds` of two versions of a card's transactions. While a `ListComparisons` is open on this
// thread, each pair is walked once and its ends remembered: one commit's stamp, check, net-worth
// comparison and journal record all look for what changed in the same edited card, and on a card
// of thousands of transactions every one of those walks costs more than the rest of the commit.
CommonEnds transactionEnds(const TransactionList& old, const TransactionList& now);

// Whether two versions of a card are equal, and of a document's cards: where a commit asks whether
// a card changed after its transactions were walked (the earlier version first), the walk answers.
// A pair not walked yet is compared as plain equality does, up to its first difference.
bool sameCard(const CreditLine& old, const CreditLine& now);
bool sameCards(const QList<CreditLine>& old, const QList<CreditLine>& now);
// Whether two versions of the document are equal, their cards compared as `sameCards` does.
bool sameDocument(const AppData& old, const AppData& now);
// Whether `now` is `before` but for records of the card `lineId` that `alike(before's, now's)` takes
// for each other: the rest of the document, every other card and this card's own fields as they
// were, its transactions as many in the same places. Costs what the edit changed where the two
// share their records, as a commit's documents do.
bool onlyRecordsDiffer(const AppData& before, const AppData& now, const QString& lineId,
                       const std::function<bool(const Transaction&, const Transaction&)>& alike);
// The same of the records of any card: every card's own fields as they were.
bool onlyRecordsDiffer(const AppData& before, const AppData& now,
                       const std::function<bool(const Transaction&, const Transaction&)>& alike);

// `answer` holding `sent`'s storage wherever the two are equal: a list, a map or a field equal to
// `sent`'s is `sent`'s, and so is an equal card (matched by id) or an equal record of a list; a card
// whose transactions differ holds `sent`'s blocks and records before and after the stretch that
// differs. The result equals `answer`. A document read back from elsewhere (a server's answer to
// the push of `sent`) then compares with `sent`, and with every document built from either, at the
// cost of what differs, not of the whole document: what is not shared is what the answer changed.
// Costs one comparison of the two, where the answer is read, so that no later comparison does.
AppData sharingEqualParts(AppData answer, const AppData& sent);

// The scope of that memory: open it around the work of one commit, on the thread that does it.
// The lists it compared are kept while it is open, so that a list found again by its storage is
// the same list, unchanged. Scopes nest; the inner one is used.
class ListComparisons {
public:
    ListComparisons();
    ~ListComparisons();
    ListComparisons(const ListComparisons&) = delete;
    ListComparisons& operator=(const ListComparisons&) = delete;

    // How many pairs were walked while this scope was open (a pair asked about again is not).
    int walks() const;
    // Whether one is open on this thread.
    static bool isOpen();

    struct Kept;
    Kept& kept() { return *m_kept; }

private:
    std::unique_ptr<Kept> m_kept;
    ListComparisons* m_outer = nullptr;
};

}  // namespace pennrook::model
