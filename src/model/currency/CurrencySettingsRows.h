#pragma once

#include "model/document/AppDataFwd.h"
#include "model/assets/PriceRecords.h"
#include "model/assets/Valuation.h"
#include "model/currency/CurrencyLists.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

// What the currency settings page lists and what each of its rate rows says. Pure.
namespace pennrook::model::currency {

// The page's own list of currencies beside the main one: the currencies of the holdings (in the
// holdings' order), the currencies the document offers, then the codes added by hand; each once,
// without the display currency (compared exactly).
QStringList settingsCurrencies(const QStringList& holdingCodes, const QStringList& available, const QStringList& added,
                               const QString& displayCode);

// Where the rate of a row comes from.
enum class SettingsRateKind { own, daily, none };
struct SettingsRate {
    SettingsRateKind kind = SettingsRateKind::none;
    std::optional<double> rate;  // base units per unit of the code
    bool operator==(const SettingsRate&) const = default;
};
// The document's own rate of `code`; else the hand-typed price of its currency holdings when every
// one of them is priced by hand (that counts as an own rate too); else the daily rate from the
// quotes.
SettingsRate settingsRate(const std::optional<AppData>& document, const QString& code,
                          const assets::QuoteMap& quotes);

// The rate of a row against the main currency (taken at its one rate: its own where set, else its
// quote), the more valuable currency first: "-" without a rate, empty when a rate is not above zero.
QString settingsRateText(const std::optional<double>& rate, const QString& code, const QString& mainCode,
                         const assets::QuoteMap& quotes, const assets::OwnRates& own);

// The example of the main-currency-under-amounts hint: 350 units of a currency of the user's that
// has a rate (else "EUR", or "USD" when the main currency is "EUR"), and its value in the main
// currency (0 without the rates to work it out).
struct UnderAmountsExample {
    QString code;
    double native = 350;
    double main = 0;
    bool operator==(const UnderAmountsExample&) const = default;
};
UnderAmountsExample underAmountsExample(const QStringList& yours, const pennrook::currency::FxRates& rates);

}  // namespace pennrook::model::currency
