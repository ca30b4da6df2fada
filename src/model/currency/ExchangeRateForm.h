#pragma once

#include "model/assets/AmountText.h"
#include "model/document/AppData.h"
#include "model/assets/PriceRecords.h"
#include "model/assets/Valuation.h"

#include <QtCore/QString>

#include <optional>

// The rules of the exchange-rate sheet: in which direction the user types a rate against the
// display currency, what the typed text means in IDR per unit, the daily-rate line, and the change
// that stores an own rate (or goes back to the daily rate) in the document. Pure.
namespace pennrook::model::currency {

// What the sheet reads from the quotes for one currency.
struct RateQuotes {
    QString code;                        // the sheet's currency, upper case
    QString displayCode;                 // the display currency (as money text uses it)
    std::optional<double> daily;         // IDR per unit of `code`, from the quotes (the market's word)
    // Display-currency units per IDR at the display currency's one rate (its own where set, as
    // money text prints it), so that a rate typed against it means what the figures show.
    std::optional<double> displayPerIDR;

    static RateQuotes from(const QString& code, const QString& displayCode, const assets::QuoteMap& quotes,
                           const assets::OwnRates& own);
    double displayRate() const { return displayPerIDR.value_or(1.0); }
};

// Whether the rate is typed as units of the currency per display unit (1 USD = 151.87 JPY) rather
// than display units per unit of the currency: when one unit is worth less than a tenth of a
// display unit, or, without a daily rate, for a zero-decimal currency against one that is not.
bool prefersInverseRate(const RateQuotes& q);

// What the sheet starts with for a document: whether an own rate is in use (in the document's own
// rates, else a hand-priced currency holding) and its text in the typing direction.
struct RateFormStart {
    bool ownRate = false;
    QString rateText;
    bool operator==(const RateFormStart&) const = default;
};
RateFormStart rateFormStart(const std::optional<AppData>& document, const RateQuotes& q);

// The typed text as IDR per unit, by the one reading of typed amounts (never below zero): a number
// above zero whose rate in IDR a document can keep (at most the bound every stored number has).
std::optional<double> parsedRate(const QString& text, const RateQuotes& q);
// Why the typed rate cannot be used, in the user's words: it does not read, or the rate (or the
// value it gives the currency's holdings in `document`) is beyond what a document keeps. None
// while it waits empty or is zero.
std::optional<QString> rateIssue(const QString& text, const RateQuotes& q, const std::optional<AppData>& document);

// The daily rate against the display currency, the more valuable one first; the text of
// "currency.noDailyRate" is the caller's when `daily` is unknown (nothing is returned then).
std::optional<QString> dailyRateText(const RateQuotes& q);

// Whether the sheet may save: a parsed own rate that `document` can keep, or (dropping the own
// rate) a daily rate to fall back on.
bool canSaveRate(bool ownRate, const QString& rateText, const RateQuotes& q,
                 const std::optional<AppData>& document = std::nullopt);

// The document with the own rate of `code` set (or removed for none) and its currency holdings
// revalued: hand-priced at the own rate, or automatic again from the quotes. The automatically
// priced holdings whose price is in `code` (a US share in dollars) are converted again at once at
// the rate that now stands, on the price they were last valued at.
AppData applyRate(const AppData& document, const QString& code, std::optional<double> rate,
                  const assets::QuoteMap& quotes, const QString& today, const QString& now);

// A number as an amount field shows it (the asset sheets' rule).
using ::pennrook::model::assets::decimalInputText;

}  // namespace pennrook::model::currency
