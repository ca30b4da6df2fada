/*
 * Builds the texts and figures of a holding's detail view: its name line, gain pill, fact list,
 * lot rows and the scale of its price chart. Amounts pass through the display settings handed in,
 * and times and days through the given clock. The functions keep no state between calls. Where
 * both a live quote and stored asset fields can supply a figure, each function sets its own order
 * of preference.
 */
#include "model/assets/HoldingDetail.h"

#include "model/assets/AssetTexts.h"
#include "model/assets/LotReplay.h"
#include "model/categories/CategoryLabels.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"

#include <QtCore/QDate>

#include <algorithm>
#include <cmath>

namespace pennrook::model::assets {

namespace {

using locale::localize;

const QString kHoldingDot = QStringLiteral(" \u00B7 ");

bool holdingIsFormulaKind(const AssetInstrument& instrument)
{
    return instrument.kind == InstrumentKind::bond || instrument.kind == InstrumentKind::deposit;
}

// "+" above zero, "-" below, nothing at zero, then the money text of the magnitude, kept
// left-to-right inside right-to-left text.
QString factSignedMoney(double amount, const pennrook::currency::MoneyDisplay& display)
{
    const QString sign = amount > 0 ? QStringLiteral("+") : amount < 0 ? QStringLiteral("-") : QString();
    return QChar(0x2066) + sign + pennrook::currency::formatMoney(std::fabs(amount), display) + QChar(0x2069);
}

// A number with the decimals it needs, at most 8, none when whole.
QString holdingDecimalText(double value)
{
    // Rounding to itself marks a whole number, so 12 shows no decimals while a fraction gets what
    // unitFractionDigits asks for, up to the cap.
    const int digits = value == std::round(value) ? 0 : std::min(8, unitFractionDigits(value));
    return formatUnits(digits, value);
}

}  // namespace

QString holdingPriceCurrency(const Asset& asset, const std::optional<Quote>& quote)
{
    // The stored currency wins over the quote's here, and IDR is the last resort.
    if (asset.lastPriceCurrency) return *asset.lastPriceCurrency;
    if (quote) return quote->currency;
    return QStringLiteral("IDR");
}

std::optional<QString> holdingUnitsText(const Asset& asset, const PricingWords& words,
                                        const pennrook::currency::MoneyDisplay& display)
{
    // Written as a negated comparison so that a NaN count is refused along with zero and negative
    // ones.
    if (!asset.units || !(*asset.units > 0) || !asset.instrument) return std::nullopt;
    // For a bond or deposit the units are an amount of money, so they are formatted as principal
    // and not as a count.
    if (holdingIsFormulaKind(*asset.instrument))
        return localize(u"price.principal") + u' ' + pennrook::currency::formatMoney(*asset.units, display);
    // Trimming removes the space left over when the unit label is empty.
    return QString(holdingDecimalText(*asset.units) + u' ' + instrumentUnitLabel(asset.instrument, words, *asset.units)).trimmed();
}

QString holdingNameLine(const Asset& asset, const PricingWords& words, const pennrook::currency::MoneyDisplay& display)
{
    const std::optional<QString> units = holdingUnitsText(asset, words, display);
    return units ? asset.name + kHoldingDot + *units : asset.name;
}

std::optional<HoldingPill> holdingPill(const Asset& asset, const std::optional<Quote>& quote,
                                       const pennrook::currency::MoneyDisplay& display)
{
    const HoldingSummary summary = holdingSummary(asset);
    // A gain needs a recorded cost and at least one lot; otherwise the pill falls back to the
    // quote's price change, and without that there is none.
    if (summary.cost > 0 && asset.lots && !asset.lots->isEmpty()) {
        // The summary holds a fraction while the text takes a percentage: 0.125 becomes 12.5.
        const std::optional<double> percent =
            summary.unrealizedPct ? std::optional<double>(*summary.unrealizedPct * 100) : std::nullopt;
        return HoldingPill{gainText(summary.unrealized, percent, display), summary.unrealized >= 0};
    }
    if (quote && quote->changePct)
        return HoldingPill{pricePercentText(*quote->changePct), *quote->changePct >= 0};
    return std::nullopt;
}

std::optional<QString> holdingPriceTime(const Asset& asset, const std::optional<Quote>& quote)
{
    if (quote && quote->asOf) return quote->asOf;
    return asset.lastPriceAt;
}

QList<HoldingFact> holdingFacts(const Asset& asset, const std::optional<Quote>& quote, const PricingWords& words,
                                const calendar::Clock& clock, const pennrook::currency::MoneyDisplay& display,
                                const categories::CategoryLooks& looks)
{
    QList<HoldingFact> facts;
    const auto add = [&facts](const char16_t* key, QString value, FactTone tone = FactTone::plain) {
        // The first field is the fact's position, read before the append. It shifts when an
        // earlier optional fact is absent, so it does not identify a kind of fact across holdings.
        facts.append({int(facts.size()), localize(key), std::move(value), tone});
    };
    const QString priceCurrency = holdingPriceCurrency(asset, quote);
    // A missing, zero or negative rate counts as 1, so the lot totals are never multiplied by
    // nothing.
    const double rate = asset.fxRate && *asset.fxRate > 0 ? *asset.fxRate : 1.0;
    const LotTotals totals = lotTotals(asset.lots, QStringLiteral("IDR"), rate);
    // Rounded to a whole unit of money. Without a cost it stays 0, and the cost and unrealized
    // facts are left out below.
    const double unrealized = totals.cost > 0 ? std::round(asset.value - totals.cost) : 0.0;

    if (asset.instrument) {
        const AssetInstrument& instrument = *asset.instrument;
        // The branches exclude one another, so an instrument gets its market price, its
        // hand-entered price or its rate and dates, and one that fits none of them gets no such
        // fact.
        if (instrument.hasMarketPrice()) {
            const std::optional<double> price = quote && quote->price ? quote->price : asset.lastPrice;
            add(u"price.currentPrice",
                price ? assetPriceText(quote ? quote->currency : priceCurrency, &asset, *price, display)
                      : localize(u"price.noPriceShort"));
        } else if (instrument.isHandPricedFund() && asset.manualPrice) {
            add(u"price.manualNav", pennrook::currency::formatMoney(*asset.manualPrice, display));
        } else if (holdingIsFormulaKind(instrument)) {
            add(u"price.ratePct", holdingDecimalText(instrument.ratePct.value_or(0)) + u'%');
            if (instrument.startDate) add(u"price.startDate", fullDateText(*instrument.startDate, words));
            if (instrument.maturityDate) add(u"price.maturityDate", fullDateText(*instrument.maturityDate, words));
        }
    }

    QString updated = priceUpdatedText(holdingPriceTime(asset, quote), words, clock.now(), clock.timeZone());
    // Only a quote can be stale; a time taken from the asset alone never gives the warning tone.
    const bool stale = quote && quote->isStale();
    if (quote) updated += kHoldingDot + quote->source;
    if (stale) updated += kHoldingDot + localize(u"price.stale");
    add(u"price.updated", updated, stale ? FactTone::warning : FactTone::plain);

    if (totals.averagePrice) add(u"price.avgCost", assetPriceText(priceCurrency, &asset, *totals.averagePrice, display));
    if (totals.cost > 0) {
        add(u"price.cost", pennrook::currency::formatMoney(totals.cost, display));
        // A gain of exactly 0 takes the positive tone but carries no sign.
        add(u"price.unrealized", factSignedMoney(unrealized, display),
            unrealized >= 0 ? FactTone::positive : FactTone::negative);
    }
    if (totals.realized != 0)
        add(u"price.realized", factSignedMoney(totals.realized, display),
            totals.realized >= 0 ? FactTone::positive : FactTone::negative);
    add(u"price.category", categories::assetCategoryLabel(asset.category, words.language, looks));
    return facts;
}

QList<AssetLot> sortedLots(const std::optional<QList<AssetLot>>& lots)
{
    QList<AssetLot> out = lots.value_or(QList<AssetLot>{});
    // Newest first by comparing the date texts, which works for year-first dates. Lots with equal
    // dates keep their stored order.
    std::stable_sort(out.begin(), out.end(), [](const AssetLot& a, const AssetLot& b) { return a.date > b.date; });
    return out;
}

QString assetDayText(const QString& date, const calendar::Clock& clock)
{
    // Only the first ten characters are read, so a full time stamp works too. Text that is not a
    // day falls back to today, so a date is shown in every case.
    QDate day = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) day = clock.today();
    return locale::formatDate(day.month(), day.day(), day.year());
}

LotRowTexts lotRowTexts(const AssetLot& lot, const Asset& asset, const PricingWords& words, const calendar::Clock& clock,
                        const pennrook::currency::MoneyDisplay& display)
{
    const QString priceCurrency = asset.lastPriceCurrency.value_or(QStringLiteral("IDR"));
    // Converts the price currency to IDR. The lot's own positive rate comes before the asset's, so
    // an old lot keeps the rate it was recorded with: 10 units at 5 with a lot rate of 16000 give
    // 800000.
    double rate = 1;
    if (priceCurrency != u"IDR") {
        if (lot.fxRate && *lot.fxRate > 0) rate = *lot.fxRate;
        else if (asset.fxRate) rate = *asset.fxRate;
    }
    QStringList detail{unitsText(asset, lot.units, words) + QStringLiteral(" \u00D7 ")
                       + assetPriceText(priceCurrency, &asset, lot.price, display)};
    if (lot.fee) detail.append(localize(u"price.fee") + u' ' + pennrook::currency::formatMoney(*lot.fee, display));
    if (lot.note) detail.append(*lot.note);
    const bool buy = lot.type == AssetLotKind::buy;
    // The row's amount is units times price at that rate; the fee appears in the detail text and
    // is not part of it.
    return {localize(buy ? u"price.buy" : u"price.sell") + kHoldingDot + assetDayText(lot.date, clock),
            detail.join(kHoldingDot), pennrook::currency::formatMoney(lot.units * lot.price * rate, display), buy};
}

std::optional<double> lotOfferedPrice(const Asset& asset, const std::optional<Quote>& quote)
{
    // A hand-entered price is offered only when neither a quote nor a stored price exists.
    if (quote && quote->price) return quote->price;
    if (asset.lastPrice) return asset.lastPrice;
    return asset.manualPrice;
}

PriceChartScale priceChartScale(const QList<PriceHistoryPoint>& points)
{
    PriceChartScale scale;
    if (!points.isEmpty()) {
        // The iterators may be dereferenced because the list is known not to be empty.
        const auto [lo, hi] = std::minmax_element(points.cbegin(), points.cend(),
                                                  [](const auto& a, const auto& b) { return a.price < b.price; });
        scale.low = lo->price;
        scale.high = hi->price;
        scale.falls = points.front().price > points.back().price;
    }
    // The padding is 15% of the price span, with two floors that keep the scale from collapsing
    // when prices are flat. Prices from 100 to 120 give 3; a flat 100 gives 0.1; a flat 0 gives
    // 0.0001.
    scale.margin = std::max({(scale.high - scale.low) * 0.15, std::fabs(scale.high) * 0.001, 0.0001});
    // Counting at least two points keeps the last index at 1 or more, so the horizontal axis has a
    // width even with one point or none.
    scale.lastIndex = int(std::max<qsizetype>(points.size(), 2)) - 1;
    return scale;
}

std::optional<int> priceChartIndexAt(double x, int count)
{
    // Both checks must precede the next line: clamp needs an upper bound not below the lower one,
    // and NaN cannot be converted to int.
    if (count <= 0 || !std::isfinite(x)) return std::nullopt;
    // Positions outside the chart snap to the nearest end: with 3 points, 2.6 rounds to 3 and is
    // held at 2, and -0.7 becomes 0.
    return int(std::clamp<double>(std::round(x), 0, count - 1));
}

QString historyDateText(const QString& date, const calendar::Clock& clock)
{
    // Text too short to hold a full day gives an empty string, unlike assetDayText, which shows
    // today.
    return date.size() >= 10 ? longDateText(date, clock) : QString();
}

}  // namespace pennrook::model::assets
