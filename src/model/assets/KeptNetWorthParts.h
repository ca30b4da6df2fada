#pragma once

#include "model/assets/NetWorth.h"
#include "model/document/Asset.h"
#include "model/document/Installment.h"
#include "model/document/KeptResults.h"
#include "model/document/Mortgage.h"

#include <memory>

namespace pennrook::model::assets {

// The sums net worth is made of (`netWorthParts`), kept while the document's holdings, card lines,
// plans and mortgages and the exchange rates are the very lists and snapshot they were worked out
// from: a page made after a change elsewhere in the document reads them instead of going through
// every card's transactions again. Kept in the account's `KeptResultsOwner` (main thread).
class KeptNetWorthParts {
public:
    using Rates = std::shared_ptr<const pennrook::currency::FxRates>;

    const NetWorthParts& of(const AppData& data, const Rates& rates);
    // How many times the sums were worked out.
    int builds() const { return m_kept.builds(); }
    // Whether sums are kept.
    bool holds() const { return m_kept.holds(); }

private:
    struct Sources {
        Rates rates;
        SameList<QList<Asset>> assets;
        SameList<QList<CreditLine>> lines;
        SameList<QList<Installment>> installments;
        SameList<QList<Mortgage>> mortgages;
        bool operator==(const Sources&) const = default;
    };
    KeptResults<Sources, NetWorthParts> m_kept;
};

}  // namespace pennrook::model::assets
