#pragma once

#include "locale/NumberText.h"

#include "model/document/AppDataFwd.h"
#include "model/document/RewardRedemption.h"
#include "model/rewards/Rewards.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::model::rewards {

// What the redeem-to-miles sheet offers and works out from its choices: the cards and sources that
// can be redeemed, how much is available, what a typed amount means and how many miles it gives.
// A card's reward figures, as the data store keeps them for today.
using FiguresOf = std::function<RewardFigures(const CreditLine&)>;

// One card and source the user can redeem from.
struct RedeemEntry {
    QString lineId;
    RewardSource source = RewardSource::points;
    // The card's id followed by "-points" or "-cashback".
    QString id() const;
    bool operator==(const RedeemEntry&) const = default;
};

// Every card with miles programmes, points before cashback, where the source's programme is on and
// its balance above 0, in the document's order.
QList<RedeemEntry> redeemEntries(const std::optional<AppData>& data, const FiguresOf& figures);

// The balance of the source on the card (0 without card, source or enabled programme).
double availableToRedeem(const CreditLine* line, std::optional<RewardSource> source, const FiguresOf& figures);

// The quick amounts offered below the available points (none for cashback).
QList<double> quickAmounts(std::optional<RewardSource> source, double available);

// The choices of the sheet.
struct RedeemSelection {
    std::optional<QString> lineId;
    std::optional<RewardSource> source;
    std::optional<QString> catalogId;
    QString amountText;
};

struct RedeemResult {
    const CreditLine* line = nullptr;           // into the document given
    const CardMilesProgram* program = nullptr;  // into the document given
    double available = 0;
    QString availableText;  // what "Use max" writes
    std::optional<double> sourceAmount;
    // Why the typed amount does not read; none while it reads or is empty.
    std::optional<QString> amountIssue;
    bool exceedsAvailable = false;
    // Why an amount that reads cannot be redeemed (more than the card has); none otherwise.
    std::optional<QString> refusal;
    // The whole miles the typed amount gives at the programme's rate.
    double milesResult = 0;
    bool canRedeem = false;
};

// `inputRate` is display-currency units per rupiah: cashback is typed in the display currency.
// The result points into `data`, which must outlive it.
RedeemResult workRedemption(const AppData* data, const RedeemSelection& selection, double inputRate, const FiguresOf& figures);

// The text "Use max" writes for an available amount.
QString availableText(double available, std::optional<RewardSource> source, double inputRate);
// How an amount to redeem reads, by the one reading of typed amounts: points above zero with at
// most two decimals, or cashback above zero in whole units of the display currency.
locale::AmountRule redeemAmountRule(std::optional<RewardSource> source);
// The amount a text stands for, in points or rupiah: exactly the balance when the text is the
// "Use max" text, else the typed number (cashback divided by the rate); none when it does not read.
std::optional<double> sourceAmount(const QString& amountText, const QString& availableText, double available,
                                   std::optional<RewardSource> source, double inputRate);
// "12,345 points available" / "Rp 1,500 cashback available".
QString availabilityText(RewardSource source, double available);
// The miles an amount gives at `unitsPerMile`, in whole miles: a programme credits no fraction of
// a mile. 0 for an amount or a rate that is not above zero.
double milesForAmount(double amount, double unitsPerMile);

}  // namespace pennrook::model::rewards
