#pragma once

#include "currency/Currency.h"
#include "model/document/AppDataFwd.h"
#include "model/currency/CurrencyLists.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

// What the currency picker lists: the user's currencies, a few suggestions and the whole table, or
// the matches of a search; and what each row says about its rate. Pure.
namespace pennrook::model::currency {

// The table's rows whose code, English name or name in `language` contains the search text (blanks
// and tabs trimmed, compared lower-cased); every row for an empty search.
QList<pennrook::currency::Currency> filteredCurrencies(const QString& search, locale::AppLanguage language);

struct PickerSections {
    QStringList yours;        // your codes, the main one first
    QStringList suggestions;  // shown only while `yours` holds just the main code
    bool searching = false;   // a search text is typed: only the matches, without headers
};
PickerSections pickerSections(const std::optional<AppData>& document, const DisplayCodes& codes,
                              const QStringList& added, const QString& search);

// The right-hand side of a row.
struct PickerRate {
    enum class Kind { none, rate, setYourRate };
    Kind kind = Kind::none;
    QString text;
    bool operator==(const PickerRate&) const = default;
};
// Nothing for the main currency; the rate against the main currency, the more valuable one first;
// without a rate either nothing (while a supported currency's quote is still loading) or the hint
// that the user can set an own rate.
PickerRate pickerRate(const QString& code, const pennrook::currency::FxRates& rates, bool loadsRates, bool hasQuote);

// The symbols the picker asks the price service for when it is shown: every supported currency but
// IDR, sorted.
QStringList pickerRateSymbols();

}  // namespace pennrook::model::currency
