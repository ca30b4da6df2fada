#pragma once

#include "model/AppData.h"

#include <optional>

namespace pennrook::store {

// The figures many pages derive from the whole document, each computed on first use and kept until
// one of its inputs changes (or its day or month has passed). Owned by the data store, which tells
// it what changed; GUI thread only.
class DerivedCaches {
public:
    // Which fields of the document differ from the previously installed one.
    struct Changes {
        bool creditLines = false;
        bool spendingEntries = false;
        bool sharedLimitGroups = false;
        bool installments = false;
        bool excludedCategories = false;
    };

    void documentChanged(const Changes& changes, const std::optional<model::AppData>& document);
    void exchangeRatesChanged();
};

}  // namespace pennrook::store
