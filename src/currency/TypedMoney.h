#pragma once

#include "locale/NumberText.h"

#include <QtCore/QString>

#include <expected>
#include <optional>

// Reading money the user typed: the one reading of typed amounts (locale::readTypedAmount) with
// the decimals of the currency it is typed in.
namespace pennrook::currency {

struct MoneyDisplay;

// How money typed in `code` reads: with as many decimals as the currency has minor units (none for
// the rupiah or the yen), and below zero only when `allowsNegative`.
locale::AmountRule moneyRule(QStringView code, bool allowsNegative = false);

// Money typed in the display currency read into a base amount (IDR), by `rule` (its largest
// magnitude holds for the base amount).
std::expected<double, locale::AmountIssue> readMoneyInput(QStringView text, const MoneyDisplay& display,
                                                          const locale::AmountRule& rule);

// Money typed into a field that was filled with a stored base amount written as `seedText`: while
// the field still shows that text it stands for the stored amount exactly (converting it to the
// display currency and back could move it, or not read at all: a rupiah amount with cents);
// anything else is read by `rule`.
std::expected<double, locale::AmountIssue> readSeededMoney(QStringView text, std::optional<double> seed,
                                                           QStringView seedText, const MoneyDisplay& display,
                                                           const locale::AmountRule& rule);

// Money typed in a currency whose rate (base units per unit) is `rate`, read into a base amount.
std::expected<double, locale::AmountIssue> readMoneyAtRate(QStringView text, double rate, const locale::AmountRule& rule);

}  // namespace pennrook::currency
