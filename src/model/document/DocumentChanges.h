#pragma once

namespace pennrook::model {

// Which of the document's lists a newly installed document changed, compared by value with the
// one before it (a list read anew that equals the old one is no change).
struct DocumentChanges {
    bool creditLines = false;
    bool spendingEntries = false;
    bool sharedLimitGroups = false;
    bool installments = false;
    bool excludedCategories = false;
};

}  // namespace pennrook::model
