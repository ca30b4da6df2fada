#pragma once

#include "currency/MoneyText.h"
#include "model/calendar/Clock.h"
#include "model/assets/PriceRecords.h"
#include "model/assets/PriceTexts.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

// The short texts the asset cards and pages show for holdings, prices, gains, shares and dates.
// Pure: money is written by the display settings handed in (the overloads without them read the
// current ones), words and "now" come from the caller. Any thread for the overloads that take
// everything; the others read the app's stores on the main thread.
//
// Several texts depend on what the asset's lots cost (the units still held at average cost, in
// IDR). The caller replays the lots and passes that cost in; 0 stands for no lots.
namespace pennrook::model::assets {

// The cached quote of the asset's instrument: none without an instrument, for bonds, deposits and
// hand-priced funds; a currency holding looks its code up in upper case under "fx:".
std::optional<Quote> quoteForAsset(const Asset& asset, const QuoteMap& quotes);

// A day ("yyyy-MM-dd", a longer text counts by its first ten characters) without its year when it
// falls in the clock's current year, with it otherwise; the text as given when it is no day.
QString longDateText(const QString& date, const calendar::Clock& clock = calendar::Clock::system());
// A day always with its year, as the words write long dates; the text as given when it is no day.
QString fullDateText(const QString& date, const PricingWords& words);

// A unit price in its currency: display money for a hand-priced fund and for rupiah while rupiah is
// shown; otherwise the currency's symbol and the number (4 decimals below 1, none for zero-decimal
// currencies, else 2).
QString assetPriceText(const QString& currency, const Asset* asset, double price, const pennrook::currency::MoneyDisplay& display);
QString assetPriceText(const QString& currency, const Asset* asset, double price);

// "+Rp1,000 (+5.0%)" inside direction isolates; zero counts as a gain.
QString gainText(double amount, std::optional<double> percent, const pennrook::currency::MoneyDisplay& display);
QString gainText(double amount, std::optional<double> percent);

// A part's share of a total: "0%" for a total that is not positive, whole percents from 1% on,
// one decimal below ("0.5%", "-10.0%").
QString sharePercentText(double part, double total);

// "1 asset", "3 assets".
QString assetGroupCountText(int count);

// The colour of the item at `index` of `count`, darkened evenly down to 34% for the last one, as
// "#RRGGBB"; the colour as given for fewer than two items.
QString shadedHex(const QString& hex, int index, int count);

// The change shown on a holding's card: the gain over what its lots cost, else the day change of
// an automatically priced holding's quote.
struct CardChange {
    QString text;
    bool up = true;
    bool operator==(const CardChange&) const = default;
};
std::optional<CardChange> assetCardChange(const Asset& asset, const std::optional<Quote>& quote, double lotCost);

// The figures under an open holding's card.
struct CardStat {
    QString label;
    QString value;
    bool operator==(const CardStat&) const = default;
};
QList<CardStat> assetCardStats(const Asset& asset, double lotCost, const PricingWords& words, const calendar::Clock& clock,
                               const pennrook::currency::MoneyDisplay& display);
QList<CardStat> assetCardStats(const Asset& asset, double lotCost, const PricingWords& words,
                               const calendar::Clock& clock = calendar::Clock::system());

// The units held with their unit word: "10 shares", "0.5 BTC".
QString unitsText(const Asset& asset, double units, const PricingWords& words);

// The line under a holding's name: what it holds (units × price; the amount in its currency and the
// cross rate with the main currency; a bond's or deposit's principal), else when it was updated.
QString assetCardSubtitle(const Asset& asset, const pennrook::currency::FxRates& rates, const PricingWords& words,
                          const calendar::Clock& clock, const pennrook::currency::MoneyDisplay& display);
QString assetCardSubtitle(const Asset& asset, const pennrook::currency::FxRates& rates, const PricingWords& words,
                          const calendar::Clock& clock = calendar::Clock::system());

// When the asset's price (else the asset itself) was last updated, as a relative time.
QString assetUpdatedText(const Asset& asset, const PricingWords& words, const calendar::Clock& clock);

}  // namespace pennrook::model::assets
