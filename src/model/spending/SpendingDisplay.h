#pragma once

#include "currency/FxRates.h"
#include "model/AppData.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {

// One row of the merged spending list: a manual entry, or a card charge net of its reimbursement.
// Money fields are multiplied by the row's rate factor, so that a figure written later at today's
// rate of the main currency shows what the record was worth in that currency on its own day.
struct SpendingDisplayEntry {
    // Where the row comes from: a card charge (with the card's display name) or a manual entry.
    struct Source {
        bool isCard = false;
        QString name;  // the card's display name
        QString lineId;
        QString transactionId;

        static Source manual() { return {}; }
        static Source card(QString name, QString lineId, QString transactionId)
        {
            return {true, std::move(name), std::move(lineId), std::move(transactionId)};
        }
        bool isManual() const { return !isCard; }
        bool operator==(const Source&) const = default;
    };

    QString id;  // a manual entry's id; "card-" + line id + "-" + transaction id for a charge
    SpendingType type = SpendingType::expense;
    QString category;
    std::optional<QString> subcategory;
    double amount = 0;
    QString date;
    std::optional<QString> createdAt;
    std::optional<QString> description;
    Source source;
    std::optional<double> adminFee;
    std::optional<double> reimbursedAmount;
    std::optional<qint64> ownerAccountId;
    bool reimbursedPending = false;
    std::optional<qint64> recordedByAccountId;
    std::optional<QString> captureSource;
    std::optional<double> nativeAmount;    // in the record's own currency, not re-valued
    std::optional<QString> nativeCurrency;  // upper case

    bool operator==(const SpendingDisplayEntry&) const = default;
};

// The one list every spending view reads, built from a document and a copy of the exchange rates.
namespace SpendingDisplay {

struct CategoryTotal {
    QString category;
    double value = 0;
    bool operator==(const CategoryTotal&) const = default;
};

// What a record carries besides its base amount, for re-valuing it: its own currency and amount
// (an entry typed in a currency, a charge on a card kept in one) and the day whose rate applies.
struct Valuation {
    double factor = 1;
    std::optional<double> nativeAmount;  // |own amount| when the own currency is not the main one
    std::optional<QString> nativeCurrency;
};

// Manual entries and qualifying card charges (a category other than a card payment or a reward
// redemption, an amount above 0), newest first; ties keep manual rows before card rows, each in
// stored order.
QList<SpendingDisplayEntry> entries(const AppData& data, const currency::FxRates& rates);
// The same with a copy of the shared rates of the moment.
QList<SpendingDisplayEntry> entries(const AppData& data);

// True when `a` goes before `b`: later day first, then later creation stamp (none counts as "").
bool newestFirst(const SpendingDisplayEntry& a, const SpendingDisplayEntry& b);

// Per category, the sum of the rows of `type`; only sums above 0, largest first (equal sums keep
// the order in which their categories first occur).
QList<CategoryTotal> categoryTotals(const QList<SpendingDisplayEntry>& rows, SpendingType type);

// The rows that count toward totals: those whose category the user has not excluded for its type.
QList<SpendingDisplayEntry> counted(const QList<SpendingDisplayEntry>& rows,
                                    const std::optional<ExcludedCategories>& excluded);

// The factor that turns a base amount `amount` recorded on `day` into its value at today's rate of
// the main currency; `ownMainAmount` is the record's own amount in the main currency, when it has
// one. 1 with main "IDR", without a usable rate of the main currency, for an amount of 0, and
// whenever the result would not be a finite number. The list and the transaction detail both
// value records through this one rule, so a record shows the same amount in both.
double rateFactor(QStringView day, const currency::FxRates& rates, double amount,
                  std::optional<double> ownMainAmount = std::nullopt);

// The valuation of a spending entry and of a card transaction on its line: the rate factor and, for
// a record kept in a currency other than the main one, its amount in that currency.
Valuation entryValuation(const SpendingEntry& entry, const currency::FxRates& rates);
Valuation cardValuation(const Transaction& transaction, const CreditLine& line, const currency::FxRates& rates);

}  // namespace SpendingDisplay

}  // namespace pennrook::model
