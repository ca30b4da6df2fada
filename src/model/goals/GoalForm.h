#pragma once

#include "model/goals/GoalChanges.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct MoneyDisplay;
}

namespace pennrook::model {

struct Asset;
struct CreditLine;

}  // namespace pennrook::model

namespace pennrook::model::goals {

// What the goal form reads from its fields and the goal a save stores: amounts typed in the display
// currency by the one reading of typed amounts, what it says about one it cannot save, and where
// the goal's amount comes from.
enum class GoalFormSource { manual, asset, debit };

struct GoalDraft {
    QString name;
    QString targetText;
    GoalFormSource source = GoalFormSource::manual;
    QString currentText;
    std::optional<QString> assetId;
    std::optional<QString> lineId;
    // An edited goal's target and the text it was seeded as: while the text is unchanged the
    // stored target stands, whether or not the text reads back (a rupiah target with cents).
    std::optional<double> seededTarget;
    QString seededTargetText;
    // The same for a typed goal's stored amount.
    std::optional<double> seededCurrent;
    QString seededCurrentText;
    bool operator==(const GoalDraft&) const = default;
};

// An amount field's text for a stored amount: in the display currency, rounded to cents, grouped
// with ","; empty for an amount that is not finite.
QString amountText(double base, const pennrook::currency::MoneyDisplay& money);
// A typed amount read into the base currency, never below zero; none when it does not read.
std::optional<double> readGoalAmount(const QString& text, const pennrook::currency::MoneyDisplay& money);
// Why the target (above zero) and the typed current amount (optional) cannot be saved, for the
// line under each; none while they read, are untouched or are still empty.
std::optional<QString> targetIssue(const GoalDraft& draft, const pennrook::currency::MoneyDisplay& money);
std::optional<QString> currentIssue(const GoalDraft& draft, const pennrook::currency::MoneyDisplay& money);
// Money added to a goal or taken out of it: an amount above zero; why not.
std::optional<double> readMoney(const QString& text, const pennrook::currency::MoneyDisplay& money);
std::optional<QString> moneyIssue(const QString& text, const pennrook::currency::MoneyDisplay& money);
// The name without the spaces and tabs around it (line breaks stay).
QString trimmedName(const QString& name);

// The fields of a new goal (none given) or of the goal being edited.
GoalDraft draftFor(const std::optional<Goal>& goal, const pennrook::currency::MoneyDisplay& money);

// The debit cards a goal can follow, in document order.
QList<CreditLine> debitCards(const QList<CreditLine>& lines);

// The target the draft stands for: the stored one while its seeded text is untouched, else the
// typed one.
std::optional<double> goalTargetAmount(const GoalDraft& draft, const pennrook::currency::MoneyDisplay& money);

// A name, a positive target, a typed current amount that reads, and the chosen asset or card
// still there when the goal follows one.
bool canSaveGoal(const GoalDraft& draft, const QList<Asset>& assets, const QList<CreditLine>& debitCards,
                 const pennrook::currency::MoneyDisplay& money);

// The goal a save stores. An edited goal keeps its id, creation stamp and owner, and its target
// exactly while the target text is as it was seeded; a typed goal keeps its history, aligned with
// its stored amount, and records a typed change of the amount. Following an asset or a card drops
// the amount and the history. None when the target does not read or the chosen asset or card is
// missing, or a typed amount does not read.
std::optional<Goal> goalRecord(const GoalDraft& draft, const std::optional<Goal>& editing, const GoalMoment& moment,
                               const pennrook::currency::MoneyDisplay& money, const GoalIdMaker& newId);

// The document with `goal`, as goalRecord built it from `opened`, saved in place of the goal holding
// its id. What the form carries over unseen is taken from the goal as the document holds it now: its
// creation stamp, its owner, and for a typed goal its history and its amount, unless the form
// changed the amount, which is then recorded against the amount stored. A goal unchanged since the
// form opened, or gone, takes `goal` as it is.
AppData applyGoalSave(const AppData& data, const Goal& goal, const Goal& opened, const GoalMoment& moment,
                      const GoalIdMaker& newId);

}  // namespace pennrook::model::goals
