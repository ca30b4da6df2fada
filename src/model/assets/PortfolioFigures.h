#pragma once

#include "currency/MoneyText.h"
#include "model/document/AppDataFwd.h"
#include "model/assets/PriceRecords.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The figures of the portfolio: the holdings that follow a price (automatic pricing with an
// instrument), grouped by instrument kind, with their totals and the gain over what their lots
// cost. Every figure is read from the values stored in the assets; nothing is valued here. Pure.
namespace pennrook::model::assets {

// One kind's part of the portfolio.
struct PortfolioAllocation {
    InstrumentKind kind = InstrumentKind::stockId;
    double value = 0;
    int count = 0;
    bool operator==(const PortfolioAllocation&) const = default;
};

struct PortfolioFigures {
    // Largest stored value first; equal values keep the document's order.
    QList<Asset> holdings;
    // Largest total first.
    QList<PortfolioAllocation> allocations;
    double totalValue = 0;
    double totalCost = 0;
    // The value of the holdings with a cost, less that cost: holdings without lots count neither in
    // the gain nor in its base.
    double unrealized = 0;

    bool showsUnrealized() const { return totalCost > 0; }
    double allocationTotal() const;
    // The kind shown: the one picked while it still has holdings, else the largest; none without
    // holdings.
    std::optional<InstrumentKind> activeKind(std::optional<InstrumentKind> selected) const;
    // The holdings of one kind, in holding order.
    QList<Asset> holdingsOf(InstrumentKind kind) const;
};

PortfolioFigures portfolioFigures(const AppData* document);

// The kind's name; none is "All".
QString instrumentKindTitle(std::optional<InstrumentKind> kind);
// The symbol that stands for a kind (both stock kinds share one).
QString instrumentKindSymbol(InstrumentKind kind);
// Place of the kind in the eight-colour palette, and the face colour of its cards.
int instrumentKindPaletteIndex(InstrumentKind kind);
QString instrumentKindCardHex(InstrumentKind kind);
// The category a new asset of the kind is added under.
QString instrumentKindAddCategory(InstrumentKind kind);
// Whether holding cards of the kind show the instrument's ticker.
bool instrumentKindShowsTicker(InstrumentKind kind);

// The ticker a holding's card shows: a share's symbol without its prefix or exchange suffix, a
// coin's ticker, "AU" for gold, a currency holding's code; none for funds, bonds and deposits.
QString instrumentTicker(const AssetInstrument& instrument);

// "2 assets"; for currencies followed by the codes held ("2 assets · EUR · USD").
QString portfolioKindSubtitle(const PortfolioFigures& figures, InstrumentKind kind);
// "+Rp200,000 (+25.0%)": sign and money, then the percentage of the cost, each in its own
// left-to-right isolate; no sign for exactly zero.
QString portfolioGainText(double unrealized, double totalCost, const pennrook::currency::MoneyDisplay& display);
// The newest price time of the holdings (plain text order), else the last full refresh in UTC
// ISO form; none when neither exists.
std::optional<QString> portfolioLatestPriceTime(const PortfolioFigures& figures, const std::optional<QDateTime>& fetchedAt);
// A bond's or deposit's principal ("Principal Rp10,000,000"), the kind's name without units; for
// other kinds `detail` (what the holding holds) unless it is empty, else the kind's name.
QString portfolioHoldingSubtitle(const Asset& asset, InstrumentKind kind, const QString& detail,
                                 const pennrook::currency::MoneyDisplay& display);

}  // namespace pennrook::model::assets
