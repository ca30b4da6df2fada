#pragma once

#include "currency/FxRates.h"
#include "model/spending/SpendingDisplay.h"
#include "model/spending/UncategorisedCharges.h"

#include <QtCore/QList>

namespace pennrook::model::spending {

// The merged spending list of a document (`displayEntries`), with what each row was made of, so
// that the list of the next version of the document is made from it: the rows of the manual
// entries and of each card that the change left alone are kept, and only the others are made
// again and put in their places. An edit of one card transaction then makes that card's rows
// again instead of the whole list's.
class SpendingList {
public:
    SpendingList() = default;
    // The list of `data`, valued with `rates`.
    static SpendingList make(const AppData& data, const pennrook::currency::FxRates& rates);

    // The list of `data` valued with `rates`, which are the rates this list was valued with: the
    // same rows as `make` gives, in the same order. The cards whose transactions are the very
    // records this list read, under the same name, id, owner and currency, keep their rows, and the
    // manual entries theirs while the document holds the same list of them. A document with cards
    // added, removed or moved is listed afresh, as is one after many changes followed, so that the
    // rows kept never hold many old versions of the document. A card whose charges without a
    // category the change made count or not (a payment naming one, a transfer leg beside it) is
    // listed again too.
    SpendingList following(const AppData& data, const pennrook::currency::FxRates& rates) const;

    const QList<SpendingDisplayEntry>& rows() const { return m_rows; }
    // How many changes this list followed since it was made whole.
    int changesFollowed() const { return m_followed; }

    // The number of changes after which a list is made whole again.
    static constexpr int kMostChangesFollowed = 32;

private:
    QList<SpendingDisplayEntry> m_rows;
    QList<SpendingEntry> m_entries;  // the document's lists the rows were made of
    QList<CreditLine> m_lines;
    UncategorisedCharges m_uncategorised;  // of the document the rows were made of
    int m_followed = 0;
};

}  // namespace pennrook::model::spending
