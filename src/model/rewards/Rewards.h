#pragma once

#include "model/document/CreditLine.h"

#include <QtCore/QDate>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::rewards {

// A card's points and cashback computed from its transactions. Nothing is stored: a card's
// programme adjustments (hand corrections and redemptions) are added on top of what its purchases
// earn. Purchases the bank has not billed yet as of the given day are pending (see
// `statementCutoff`) and count apart.
struct RewardPoints {
    double points = 0;
    bool overridden = false;  // the transaction's own `pointsOverride` was used
    bool doubled = false;
    bool operator==(const RewardPoints&) const = default;
};

struct RewardFigures {
    double totalPoints = 0;
    double totalCashback = 0;
    double pendingPoints = 0;
    double pendingCashback = 0;
    // The cashback programme's minimum monthly spend, and the spend counting toward it per month
    // ("yyyy-MM"); absent and empty without an enabled programme that has a minimum.
    std::optional<double> threshold{};
    QMap<QString, double> monthlySpend{};
    bool operator==(const RewardFigures&) const = default;
};

// Whether a transaction of the line is a purchase not yet billed, given the line's cut-off.
bool isPending(const Transaction& transaction, const CreditLine& line, const std::optional<QString>& cutoff);

RewardPoints transactionPoints(const Transaction& transaction, const std::optional<PointsProgram>& program);
bool earnsCashback(const Transaction& transaction, const CashbackProgram& program);
// The cashback of one month's transactions: minimum spend, overrides, per-purchase rounding to
// cents and the monthly cap.
double monthCashback(const QList<Transaction>& transactions, const CashbackProgram& program);

double earnedPoints(const CreditLine& line, QDate asOf);
double pendingPoints(const CreditLine& line, QDate asOf);
double earnedCashback(const CreditLine& line, QDate asOf);
double pendingCashback(const CreditLine& line, QDate asOf);
RewardFigures rewardFigures(const CreditLine& line, QDate asOf);
// The figures of each of `lines`, in their order, each exactly as `rewardFigures` gives it: the
// cards are worked out at once, on the threads of the shared pool that are free and on this one.
QList<RewardFigures> rewardFiguresOfCards(const QList<const CreditLine*>& lines, QDate asOf);

}  // namespace pennrook::model::rewards
