#pragma once

#include "model/goals/GoalChanges.h"
#include "model/document/SaveOverRecord.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::model {
template <class Record>
class RecordPatch;
}  // namespace pennrook::model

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

// The new goal a save stores: a new id and creation stamp, and for a typed goal the amount typed.
// None when the target does not read, the chosen asset or card is missing, or a typed amount does
// not read.
std::optional<Goal> goalRecord(const GoalDraft& draft, const GoalMoment& moment, const pennrook::currency::MoneyDisplay& money,
                               const GoalIdMaker& newId);

// What the form changed of `goal`, the goal it was opened on: the goal of the fields as they opened
// (`opened`) against the goal of the fields now, both read in `money`: its name, its target (the
// stored one exactly while the text is as it was seeded), where its amount comes from and a typed
// goal's amount. None while the fields cannot be saved.
std::optional<RecordPatch<Goal>> goalFormEdits(const Goal& goal, const GoalDraft& opened, const GoalDraft& current,
                                              const pennrook::currency::MoneyDisplay& money);

// The document with what the form changed set on the goal holding `goalId`, as the document holds
// it when the save runs: money added or taken out, an entry deleted, a new owner that reached it
// while the form was open stay. An edit of a typed goal first brings its history in line with the
// amount stored now, then records a typed amount the form changed against it; following an asset
// or a card instead drops the amount and the history. A save without edits changes nothing.
// A goal deleted meanwhile is refused as such: it is not brought back.
SaveOverRecord savingGoalEdits(const AppData& data, const QString& goalId, const RecordPatch<Goal>& edits,
                                       const GoalMoment& moment, const GoalIdMaker& newId);

}  // namespace pennrook::model::goals
