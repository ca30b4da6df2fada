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
    struct Source {
        bool isCard = false;
        QString name;  // the card's display name
        QString lineId;
        QString transactionId;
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
    std::optional<double> nativeAmount;
    std::optional<QString> nativeCurrency;

    bool operator==(const SpendingDisplayEntry&) const = default;
};

// The one list every spending view reads, built from a document and a copy of the exchange rates.
namespace SpendingDisplay {

// Manual entries and qualifying card charges (a category other than a card payment or a reward
// redemption, an amount above 0), newest first; ties keep manual rows before card rows, each in
// stored order.
QList<SpendingDisplayEntry> entries(const AppData& data, const currency::FxRates& rates);
// The same with the shared rates of the moment.
QList<SpendingDisplayEntry> entries(const AppData& data);

// True when `a` goes before `b`: later day first, then later creation stamp (none counts as "").
bool newestFirst(const SpendingDisplayEntry& a, const SpendingDisplayEntry& b);

// The rows that count toward totals: those whose category the user has not excluded for its type.
QList<SpendingDisplayEntry> counted(const QList<SpendingDisplayEntry>& rows,
                                    const std::optional<ExcludedCategories>& excluded);

// The factor that turns a base amount recorded on `day` into its value at today's rate of the
// main currency; `ownMainAmount` is the record's own amount in the main currency, when it has one.
double rateFactor(QStringView day, const currency::FxRates& rates, double amount,
                  std::optional<double> ownMainAmount = std::nullopt);

}  // namespace SpendingDisplay

}  // namespace pennrook::model
