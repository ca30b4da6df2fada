/*
 * Gathers the auto-priced holdings of a document into totals and one allocation per instrument
 * kind, and supplies the texts and looks the portfolio page shows for them. portfolioFigures does
 * the gathering once; the member functions and text helpers then read its result without going
 * back to the document. Its sorting matters to them: activeKind falls back on the first
 * allocation, and holdingsOf passes on the order of the holdings. Titles, symbols, colours and
 * similar traits come from a single table indexed by kind.
 */
#include "model/assets/PortfolioFigures.h"

#include "locale/Localize.h"
#include "model/calendar/Clock.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/LotReplay.h"
#include "model/assets/PriceTexts.h"
#include "model/assets/PricesInUse.h"
#include "model/document/AppData.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace pennrook::model::assets {

namespace {

// The fixed traits of one kind. The pointers refer to string literals, which live as long as the
// program, so the table can be constexpr and owns nothing.
struct PortfolioKindFacts {
    InstrumentKind kind;
    const char16_t* titleKey;
    const char16_t* symbol;
    const char16_t* cardHex;
    int palette;
    const char16_t* addCategory;
    bool ticker;
};

// In the order of the kinds.
constexpr PortfolioKindFacts kPortfolioKinds[] = {
    {InstrumentKind::stockId, u"price.kindStockId", u"chart.line.uptrend.xyaxis", u"#2C69B3", 0, u"stock", true},
    {InstrumentKind::stockUs, u"price.kindStockUs", u"chart.line.uptrend.xyaxis", u"#2C69B3", 0, u"stock", true},
    {InstrumentKind::crypto, u"price.kindCrypto", u"bitcoinsign.circle", u"#A9451E", 1, u"investment", true},
    {InstrumentKind::gold, u"price.kindGold", u"circle.hexagongrid", u"#137654", 2, u"investment", true},
    {InstrumentKind::fund, u"price.kindFund", u"chart.pie", u"#895A00", 3, u"investment", false},
    {InstrumentKind::fx, u"price.kindFx", u"dollarsign.circle", u"#A63F65", 4, u"cash", true},
    {InstrumentKind::bond, u"price.kindBond", u"doc.text", u"#007600", 5, u"bonds", false},
    {InstrumentKind::deposit, u"price.kindDeposit", u"building.columns", u"#655DA3", 6, u"savings", false},
};

// Looks a row up by position and does not compare its `kind` field, so the rows must follow the
// enum's values exactly: the fund row, fifth in the table, is found only for value 4. A value
// outside the table gets the first row.
const PortfolioKindFacts& portfolioKindFacts(InstrumentKind kind)
{
    const int index = int(kind);
    return kPortfolioKinds[index >= 0 && index < int(std::size(kPortfolioKinds)) ? index : 0];
}

// Wraps the text in a left-to-right isolate (U+2066 to U+2069), so signs, digits and brackets keep
// their order inside right-to-left text.
QString portfolioIsolated(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

}  // namespace

// Adds up the holdings' own values, whereas totalValue adds the values holdingSummary reports;
// shares of the allocations belong with this sum.
double PortfolioFigures::allocationTotal() const
{
    double sum = 0;
    for (const PortfolioAllocation& a : allocations) sum += a.value;
    return sum;
}

// A selected kind that no longer has holdings gives way to the first allocation, which is the
// largest one. None comes back only when there are no allocations.
std::optional<InstrumentKind> PortfolioFigures::activeKind(std::optional<InstrumentKind> selected) const
{
    if (allocations.isEmpty()) return std::nullopt;
    if (selected)
        for (const PortfolioAllocation& a : allocations)
            if (a.kind == *selected) return a.kind;
    return allocations.first().kind;
}

QList<Asset> PortfolioFigures::holdingsOf(InstrumentKind kind) const
{
    QList<Asset> out;
    // Reads the instrument without a check, so `holdings` may contain only assets that have one.
    for (const Asset& a : holdings)
        if (a.instrument->kind == kind) out.append(a);
    return out;
}

PortfolioFigures portfolioFigures(const AppData* document)
{
    PortfolioFigures f;
    if (!document) return f;
    for (const Asset& a : document->assets)
        if (a.isAutoPriced()) f.holdings.append(a);
    // The stable sort keeps holdings of equal value in document order.
    std::stable_sort(f.holdings.begin(), f.holdings.end(), [](const Asset& l, const Asset& r) { return l.value > r.value; });

    double valueWithCost = 0;
    for (const Asset& a : f.holdings) {
        const HoldingSummary summary = holdingSummary(a);
        f.totalValue += summary.value;
        f.totalCost += summary.cost;
        // Holdings without a known cost count towards the total value but not the gain. With one
        // worth 120 that cost 100 and another worth 50 with no cost, the total is 170 and the gain
        // is 120 - 100 = 20, not 70.
        if (summary.cost > 0) valueWithCost += summary.value;
        auto it = std::find_if(f.allocations.begin(), f.allocations.end(),
                               [&](const PortfolioAllocation& p) { return p.kind == a.instrument->kind; });
        if (it == f.allocations.end()) {
            f.allocations.append({a.instrument->kind, 0, 0});
            // Appending can move the list's storage, so the iterator is taken anew before it is
            // used below.
            it = f.allocations.end() - 1;
        }
        it->value += a.value;
        ++it->count;
    }
    f.unrealized = valueWithCost - f.totalCost;
    // Equal totals keep the kinds' own order, so the page does not reshuffle between draws.
    std::stable_sort(f.allocations.begin(), f.allocations.end(), [](const PortfolioAllocation& l, const PortfolioAllocation& r) {
        if (l.value != r.value) return l.value > r.value;
        return int(l.kind) < int(r.kind);
    });
    return f;
}

QString instrumentKindTitle(std::optional<InstrumentKind> kind)
{
    if (!kind) return locale::localize(u"price.kindAll");
    return locale::localize(portfolioKindFacts(*kind).titleKey);
}

QString instrumentKindSymbol(InstrumentKind kind) { return QString::fromUtf16(portfolioKindFacts(kind).symbol); }
int instrumentKindPaletteIndex(InstrumentKind kind) { return portfolioKindFacts(kind).palette; }
QString instrumentKindCardHex(InstrumentKind kind) { return QString::fromUtf16(portfolioKindFacts(kind).cardHex); }
QString instrumentKindAddCategory(InstrumentKind kind) { return QString::fromUtf16(portfolioKindFacts(kind).addCategory); }
bool instrumentKindShowsTicker(InstrumentKind kind) { return portfolioKindFacts(kind).ticker; }

// Funds, bonds and deposits have no ticker and give an empty string. For currencies the first
// three characters of the symbol are dropped and the rest is upper-cased, so "abcusd" gives "USD".
QString instrumentTicker(const AssetInstrument& instrument)
{
    using K = InstrumentKind;
    if (instrument.kind == K::fund || instrument.kind == K::bond || instrument.kind == K::deposit) return {};
    if (instrument.kind == K::fx) return instrument.symbol.mid(3).toUpper();
    if (instrument.kind == K::crypto) return cryptoTicker(instrument.symbol);
    if (instrument.kind == K::gold) return QStringLiteral("AU");
    return symbolTicker(instrument.symbol);
}

QString portfolioKindSubtitle(const PortfolioFigures& figures, InstrumentKind kind)
{
    const QList<Asset> rows = figures.holdingsOf(kind);
    const QString count = assetGroupCountText(int(rows.size()));
    if (kind != InstrumentKind::fx) return count;
    QStringList codes;
    for (const Asset& a : rows) {
        const QString code = a.instrument->symbol.mid(3).toUpper();
        // Several holdings can share a currency, so each code is listed once: holdings in USD, EUR
        // and USD show the count, then EUR, then USD.
        if (!codes.contains(code)) codes.append(code);
    }
    std::sort(codes.begin(), codes.end());
    // The count goes in after the sort, otherwise it would be sorted among the codes.
    codes.prepend(count);
    return codes.join(QStringLiteral(" · "));
}

QString portfolioGainText(double unrealized, double totalCost, const pennrook::currency::MoneyDisplay& display)
{
    // The sign is set apart from the magnitude, so the money text is always made from a
    // non-negative number and a gain gets an explicit plus.
    const QString sign = unrealized > 0 ? QStringLiteral("+") : unrealized < 0 ? QStringLiteral("-") : QString();
    QString text = portfolioIsolated(sign + pennrook::currency::formatMoney(std::fabs(unrealized), display));
    // Without a cost there is nothing to divide by and the percentage is left out. A gain of 20 on
    // a cost of 100 passes 20 to the percent text.
    if (totalCost > 0)
        text += u' ' + portfolioIsolated(u'(' + pricePercentText(unrealized / totalCost * 100) + u')');
    return text;
}

std::optional<QString> portfolioLatestPriceTime(const PortfolioFigures& figures, const std::optional<QDateTime>& fetchedAt)
{
    std::optional<QString> latest;
    // Stamps are compared as text, which matches time order only while they share one ISO format
    // and time zone.
    for (const Asset& a : figures.holdings)
        if (a.lastPriceAt && (!latest || *a.lastPriceAt > *latest)) latest = a.lastPriceAt;
    if (latest) return latest;
    // The fetch time is used only when no holding carries a price time of its own, even if it is
    // later than theirs.
    if (fetchedAt) return calendar::isoStamp(*fetchedAt);
    return std::nullopt;
}

QString portfolioHoldingSubtitle(const Asset& asset, InstrumentKind kind, const QString& detail,
                                 const pennrook::currency::MoneyDisplay& display)
{
    // Bonds and deposits show their units as a principal amount of money and ignore `detail`;
    // without units they show the title of their kind.
    if (kind == InstrumentKind::bond || kind == InstrumentKind::deposit) {
        if (!asset.units) return instrumentKindTitle(kind);
        return locale::localize(u"price.principal") + u' ' + pennrook::currency::formatMoney(*asset.units, display);
    }
    if (!detail.isEmpty()) return detail;
    // The title follows the asset's own instrument rather than the `kind` argument; an asset
    // without an instrument gets the title used for all kinds.
    return instrumentKindTitle(asset.instrument ? std::optional(asset.instrument->kind) : std::nullopt);
}

}  // namespace pennrook::model::assets
