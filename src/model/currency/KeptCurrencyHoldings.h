#pragma once

#include "model/assets/CurrencyTotals.h"
#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"
#include "model/document/KeptResults.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::currency {

// The currency holdings the assets page's side column shows: how many currencies are held and,
// with two or more, each one's total.
struct HeldCurrencies {
    qsizetype heldCount = 0;
    QList<assets::CurrencyTotal> totals;  // empty below two currencies
};

// Those holdings, kept while the document's card lines and holdings and the rates are the very
// lists and snapshot they were worked out from: a page made after a change elsewhere in the document
// reads them instead of summing every wallet's history again. Kept in the account's
// `KeptResultsOwner` (main thread).
class KeptCurrencyHoldings {
public:
    using Rates = std::shared_ptr<const pennrook::currency::FxRates>;

    const HeldCurrencies& of(const std::optional<AppData>& document, const Rates& rates, const QString& displayCode);
    // Whether holdings are kept.
    bool holds() const { return m_kept.holds(); }

private:
    struct Sources {
        Rates rates;
        QString displayCode;
        bool hasDocument = false;
        SameList<QList<CreditLine>> lines;
        SameList<QList<Asset>> assets;
        bool operator==(const Sources&) const = default;
    };
    KeptResults<Sources, HeldCurrencies> m_kept;
};

}  // namespace pennrook::model::currency
