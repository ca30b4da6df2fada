#pragma once

#include "model/document/Goal.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::categories {
struct CategoryLooks;
}  // namespace pennrook::model::categories

namespace pennrook::model {

struct Asset;
struct CreditLine;
struct Transaction;

}  // namespace pennrook::model

namespace pennrook::model::goals {

// The progress of one goal: the fraction has no lower bound (a negative amount shows a negative
// percentage) and is capped at 1; a target of 0 or below is never reached.
struct GoalProgress {
    double current = 0;
    double target = 0;
    double fraction = 0;
    qint64 percent = 0;
    bool reached = false;
    double left = 0;
    bool operator==(const GoalProgress&) const = default;
};
GoalProgress goalProgress(double current, double target);

// All goals together: `saved` as the goals hold it, `covered` counting each goal between 0 and its
// own target, and the share of the combined target covered.
struct GoalsSummary {
    double saved = 0;
    double target = 0;
    double covered = 0;
    double left = 0;
    double fraction = 0;
    qint64 percent = 0;
    qsizetype count = 0;
    bool operator==(const GoalsSummary&) const = default;
};
// `currents` holds each goal's current value, in the goals' order.
GoalsSummary goalsSummary(const QList<Goal>& goals, const QList<double>& currents);

// The latest change of a goal's amount: a typed goal's latest entry, or the latest transaction of a
// followed card (money into the card counts as added). An asset goal has none.
struct GoalChange {
    double amount = 0;
    QString date;
    bool operator==(const GoalChange&) const = default;
};
std::optional<GoalChange> goalLastChange(const Goal& goal, const QList<CreditLine>& lines);

// The symbol of what a goal follows: "target" for a typed goal (and an asset that is gone),
// "creditcard" for a card, the asset category's symbol for an asset.
QString goalSourceIcon(const Goal& goal, const QList<Asset>& assets, const categories::CategoryLooks& looks);

// The monthly pace and the month the target is met, for a typed goal only.
std::optional<GoalProjection> goalEstimate(const Goal& goal, const QString& todayKey);

// The cards a transfer sheet gets for a card goal: into the goal's card starts from the first other
// debit card, out of it starts from the goal's card. None unless the goal's card is a debit card and
// another debit card exists.
std::optional<QList<CreditLine>> goalTransferCards(const Goal& goal, const QList<CreditLine>& lines, bool into);

// A followed card's transactions, newest day first, a day's transactions in their stored order.
QList<Transaction> goalCardHistory(const CreditLine& line);

}  // namespace pennrook::model::goals
