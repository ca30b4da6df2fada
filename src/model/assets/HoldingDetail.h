#pragma once

#include "locale/AppLanguage.h"
#include "currency/MoneyText.h"
#include "model/calendar/Clock.h"
#include "model/assets/PriceRecords.h"
#include "model/assets/PriceReplies.h"
#include "model/assets/PriceTexts.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The figures and texts of one holding's detail sheet: the line under its name, the change pill,
// the facts list, the lots newest first with each lot's row texts, and the scale of its price
// history chart. Pure; money is written by the display settings handed in.
namespace pennrook::model::categories {
struct CategoryLooks;
}  // namespace pennrook::model::categories

namespace pennrook::model::assets {

// The currency the holding's prices are shown in: its last price's currency, else the quote's,
// else IDR.
QString holdingPriceCurrency(const Asset& asset, const std::optional<Quote>& quote);

// The units held after the name: a bond's or deposit's principal, else the units with their unit
// word; nothing without an instrument or a positive units amount.
std::optional<QString> holdingUnitsText(const Asset& asset, const PricingWords& words,
                                        const pennrook::currency::MoneyDisplay& display);
// The name, with the units held after " · " when there are some.
QString holdingNameLine(const Asset& asset, const PricingWords& words, const pennrook::currency::MoneyDisplay& display);

// The pill beside the updated time: the gain over what the lots cost, else the quote's day change.
struct HoldingPill {
    QString text;
    bool up = true;
    bool operator==(const HoldingPill&) const = default;
};
std::optional<HoldingPill> holdingPill(const Asset& asset, const std::optional<Quote>& quote,
                                       const pennrook::currency::MoneyDisplay& display);

// The time the shown price is from: the quote's when it has one, else the asset's last price time.
std::optional<QString> holdingPriceTime(const Asset& asset, const std::optional<Quote>& quote);

enum class FactTone { plain, positive, negative, warning };

// One labelled row of the facts card; ids run 0, 1, 2 … in list order.
struct HoldingFact {
    int id = 0;
    QString title;
    QString value;
    FactTone tone = FactTone::plain;
    bool operator==(const HoldingFact&) const = default;
};

// How the holding is priced, when it was updated and from where, what its lots cost and gained,
// and its category.
QList<HoldingFact> holdingFacts(const Asset& asset, const std::optional<Quote>& quote, const PricingWords& words,
                                const calendar::Clock& clock, const pennrook::currency::MoneyDisplay& display,
                                const categories::CategoryLooks& looks);

// The lots newest first by their date text; lots of one day keep their stored order.
QList<AssetLot> sortedLots(const std::optional<QList<AssetLot>>& lots);

// The texts of one lot's row: "Buy · 5 Mar", "10 shares × Rp9,250 · Fee Rp5,000 · note", and the
// lot's amount at the lot's rate (else the asset's, else 1).
struct LotRowTexts {
    QString title;
    QString detail;
    QString amount;
    bool isBuy = true;
    bool operator==(const LotRowTexts&) const = default;
};
LotRowTexts lotRowTexts(const AssetLot& lot, const Asset& asset, const PricingWords& words, const calendar::Clock& clock,
                        const pennrook::currency::MoneyDisplay& display);

// A day text ("yyyy-MM-dd", a longer one by its first ten characters) as the date of a lot row or a
// date button; today's date when it does not read.
QString assetDayText(const QString& date, const calendar::Clock& clock);

// The price a new lot is offered: the quote's, else the last applied price, else the typed NAV.
std::optional<double> lotOfferedPrice(const Asset& asset, const std::optional<Quote>& quote);

// The vertical band of the price history chart and its colour: a margin of 15 % of the range
// around it (never thinner than 0.1 % of the top or 0.0001), falling when the last price is below
// the first.
struct PriceChartScale {
    double low = 0;
    double high = 0;
    double margin = 0.0001;
    bool falls = false;
    int lastIndex = 1;  // the right end of the x domain: at least 1
    double lower() const { return low - margin; }
    double upper() const { return high + margin; }
    bool operator==(const PriceChartScale&) const = default;
};
PriceChartScale priceChartScale(const QList<PriceHistoryPoint>& points);

// The point under a position along the chart's x axis: rounded half away from zero, kept within the
// points; nothing without points or for a position that is no number.
std::optional<int> priceChartIndexAt(double x, int count);

// A history point's date for the chart card: the long date, empty for a text shorter than a day.
QString historyDateText(const QString& date, const calendar::Clock& clock);

}  // namespace pennrook::model::assets
