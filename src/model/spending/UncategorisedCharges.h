#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <vector>

namespace pennrook::model::spending {

// Which card transactions without a category are charges.
//
// A missing category is how the document marks money moved between the user's own places, which is
// no spending: the debit card's side of a card payment or of a charge it paid, the two legs of a
// transfer or a currency exchange, money moved into or out of a holding, a balance adjustment. But
// a charge saved without a category (a form that let it through, a capture or an import that found
// none, as documents already hold) is spending all the same: it counts under the uncategorised row
// (the empty category key) wherever spending is summed, as it counts in its card's use. Whatever
// path recorded it, the rule is this one.
//
// A transaction above 0 without a category is a charge unless the document shows it to be a
// movement:
//   - another transaction names it as the one that paid it (`fundedByDebitTransactionId`);
//   - it is tied to a holding (`assetId`, or a lot's `fromTransactionId` names it);
//   - another line holds a transaction without a category on the same day, with the same creation
//     stamp and below 0: the other leg of a transfer or an exchange, which are written together;
//   - its description is a balance adjustment's, in any language.
class UncategorisedCharges {
public:
    // What one line adds to the question, kept while its transactions are the same records.
    // Ids and the day and stamp of a leg are kept as their hashes (sorted, once read): a line's
    // facts are read for every transaction of the document, and asked only of the few candidates.
    struct LineFacts {
        std::vector<size_t> paidBy;    // the ids its transactions name as the ones that paid them
        std::vector<size_t> incoming;  // day and stamp of each of its legs below 0 without a category
        struct Candidate {
            QString id;
            size_t idHash = 0;
            size_t leg = 0;  // day and stamp; 0 without a stamp
        };
        std::vector<Candidate> candidates;  // its transactions above 0 without a category that may be charges
        TransactionList made;               // the records these were read from
    };

    UncategorisedCharges() = default;
    // Of `data`; `earlier`, when given, the facts of an earlier document whose lines that still hold
    // the very same records are not read again.
    static UncategorisedCharges of(const AppData& data, const UncategorisedCharges* earlier = nullptr);

    // The same, from a walk that reads every transaction of every line once anyway (in any order):
    // the spending list's, which so reads no record twice.
    class Gathering {
    public:
        explicit Gathering(const AppData& data);
        void read(qsizetype line, const Transaction& t) { UncategorisedCharges::read(m_lines[size_t(line)], t); }
        UncategorisedCharges finish(const AppData& data) &&;

    private:
        std::vector<LineFacts> m_lines;
    };

    // Whether transaction `t` of line `line` (its place in the document) makes a spending row as a
    // charge without a category.
    bool counts(qsizetype line, const Transaction& t) const;
    // Whether line `line` counts the same of its uncategorised transactions here as in `other`.
    bool sameOnLine(qsizetype line, const UncategorisedCharges& other) const;

private:
    static LineFacts factsOf(const CreditLine& line);
    static void read(LineFacts& facts, const Transaction& t);
    static void sorted(LineFacts& facts);
    // The decision over facts of every line.
    static UncategorisedCharges deciding(const AppData& data, std::vector<LineFacts> lines);

    std::vector<LineFacts> m_lines;
    std::vector<QSet<QString>> m_counted;  // by line, the ids that count
};

}  // namespace pennrook::model::spending
