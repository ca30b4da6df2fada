#pragma once

#include "model/document/CreditLine.h"

#include <QtCore/QLatin1StringView>
#include <QtCore/QStringView>

#include <algorithm>
#include <optional>

namespace pennrook::model::billing {

// The tests behind `isBillableCharge` and `isUnbilled`, written out where they are called: the
// rewards figures make them for every purchase of every card.

// Whether a charge's category is the instalment one, which is never billed as a purchase.
[[gnu::always_inline]] inline bool installmentCategory(const QString& category)
{
    // Compared in place: a copied category costs more than the test on the rewards page's many
    // purchases. The length is tried first: nearly every purchase has another category, and most
    // of them a category of another length.
    static constexpr QLatin1StringView installment("installment_payment");
    return category.size() == installment.size() && category == installment;
}
[[gnu::always_inline]] inline bool installmentCategory(const OptionalText& category)
{
    return category && installmentCategory(*category);
}

// Whether `day` is strictly after `cutoff`, in the order of texts. The cut-off is a day key, all
// ASCII, so comparing code units one by one orders the two exactly as comparing the texts does.
[[gnu::always_inline]] inline bool afterCutoff(QStringView cutoff, QStringView day)
{
    const char16_t* a = cutoff.utf16();
    const char16_t* b = day.utf16();
    const qsizetype n = std::min(cutoff.size(), day.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i];
    return cutoff.size() < day.size();
}

// The two tests with the answer of `installmentCategory` for the charge's category given by
// `isInstallment`, asked only when it decides: a caller walking many charges of few categories
// may know it already.
template <class IsInstallment>
[[gnu::always_inline]] inline bool billableChargeWith(const Transaction& transaction, const CreditLine& line,
                                                      IsInstallment&& isInstallment)
{
    if (line.type != CreditLineType::creditCard || !(transaction.amount > 0)) return false;
    return !isInstallment();
}

template <class IsInstallment>
[[gnu::always_inline]] inline bool unbilledWith(const Transaction& transaction, const CreditLine& line,
                                                const std::optional<QString>& cutoff, IsInstallment&& isInstallment)
{
    if (!billableChargeWith(transaction, line, isInstallment)) return false;
    if (transaction.billed) return !*transaction.billed;
    if (!cutoff) return false;
    // Strictly after the cutoff (a strictly later key is never the same key).
    return afterCutoff(*cutoff, QStringView(transaction.date).left(10));
}

[[gnu::always_inline]] inline bool billableCharge(const Transaction& transaction, const CreditLine& line)
{
    return billableChargeWith(transaction, line, [&] { return installmentCategory(transaction.category); });
}

[[gnu::always_inline]] inline bool unbilled(const Transaction& transaction, const CreditLine& line,
                                            const std::optional<QString>& cutoff)
{
    return unbilledWith(transaction, line, cutoff, [&] { return installmentCategory(transaction.category); });
}

}  // namespace pennrook::model::billing
