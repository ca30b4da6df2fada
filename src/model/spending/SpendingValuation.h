#pragma once

#include "currency/FxRates.h"
#include "model/document/CreditLine.h"
#include "model/document/SpendingEntry.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

// How the spending figures value a record at today's rate of the main currency.
namespace pennrook::model::spending {

// What a record carries besides its base amount, for re-valuing it: its own currency and amount
// (an entry typed in a currency, a charge on a card kept in one) and the day whose rate applies.
struct SpendingValuation {
    double factor = 1;
    std::optional<double> nativeAmount;  // |own amount| when the own currency is not the main one
    std::optional<QString> nativeCurrency;
};

// The factor that turns a base amount `amount` recorded on `day` into its value at today's rate of
// the main currency; `ownMainAmount` is the record's own amount in the main currency, when it has
// one. 1 with main "IDR", without a usable rate of the main currency, for an amount of 0, and
// whenever the result would not be a finite number. The list and the transaction detail both
// value records through this one rule, so a record shows the same amount in both.
double rateFactor(QStringView day, const pennrook::currency::FxRates& rates, double amount,
                  std::optional<double> ownMainAmount = std::nullopt);

// The valuation of a spending entry and of a card transaction on its line: the rate factor and, for
// a record kept in a currency other than the main one, its amount in that currency.
SpendingValuation entryValuation(const SpendingEntry& entry, const pennrook::currency::FxRates& rates);
SpendingValuation cardValuation(const Transaction& transaction, const CreditLine& line, const pennrook::currency::FxRates& rates);

}  // namespace pennrook::model::spending
