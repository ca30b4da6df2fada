#pragma once

// The making of the merged spending list's rows from a document, for the list itself and for the
// rows of the records that changed since an earlier list. Inside the spending model only.

#include "model/spending/SpendingDisplay.h"
#include "model/spending/UncategorisedCharges.h"

#include <QtCore/QList>

#include <vector>

namespace pennrook::model::spending {

// Which of a document's records a list is made of.
struct RowSources {
    bool entries = true;      // the manual entries
    std::vector<bool> lines;  // by line, the cards' transactions; every line when empty
};

// The rows of the records `sources` names (all without it) that `days` may take (every row without
// it), in the list's order. `uncategorised` tells the charges without a category of `data`; without
// it they are worked out in the same walk (which then reads every line: no `sources`), and kept in
// `worked` when given.
QList<SpendingDisplayEntry> makeRows(const AppData& data, const pennrook::currency::FxRates& rates, const DisplayDays* days,
                                     const RowSources* sources, const UncategorisedCharges* uncategorised = nullptr,
                                     UncategorisedCharges* worked = nullptr);

}  // namespace pennrook::model::spending
