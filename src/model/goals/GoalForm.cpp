/*
 * Carries a goal between its record and the text fields of its form. draftFor fills the fields,
 * the issue functions and canSaveGoal judge them as they are typed, and goalOfFields turns them
 * back into a goal. A new goal is then stamped by goalRecord. For an existing one, goalFormEdits
 * reduces the form to the fields that changed, and savingGoalEdits applies those to the goal as
 * the document holds it at that time, so changes made elsewhere while the form was open survive.
 */
#include "model/goals/GoalForm.h"

#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "model/document/Asset.h"
#include "model/document/CreditLine.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "locale/NumberText.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::goals {

namespace {

// Moves smaller than this get no history entry, the same threshold alignGoalHistory uses; the two
// should stay equal, or the form and the alignment would disagree on what counts as a difference.
constexpr double kGoalFormHalfCent = 0.005;

bool isHorizontalSpace(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

QString amountText(double base, const pennrook::currency::MoneyDisplay& money)
{
    // An infinite or NaN amount leaves the field empty instead of putting text in it that can't be
    // read back.
    if (!std::isfinite(base)) return {};
    return locale::groupAmountInput(pennrook::currency::moneyInputText(base, std::nullopt, money));
}

namespace {

using Reading = std::expected<double, locale::AmountIssue>;

locale::AmountRule amountRule(const pennrook::currency::MoneyDisplay& money) { return pennrook::currency::moneyRule(money.code); }

// Used for a target and for money moved, where zero makes no sense. A goal's current amount goes
// by amountRule instead, which leaves the currency's own rule on zero as it is.
locale::AmountRule positiveRule(const pennrook::currency::MoneyDisplay& money)
{
    locale::AmountRule rule = amountRule(money);
    rule.allowsZero = false;
    return rule;
}

Reading targetReading(const GoalDraft& draft, const pennrook::currency::MoneyDisplay& money)
{
    // The reader gets the stored amount and the text it was first shown as along with the text in
    // the field now. Reading the text alone would lose whatever the display had rounded away.
    return pennrook::currency::readSeededMoney(draft.targetText, draft.seededTarget, draft.seededTargetText, money, positiveRule(money));
}

Reading currentReading(const GoalDraft& draft, const pennrook::currency::MoneyDisplay& money)
{
    return pennrook::currency::readSeededMoney(draft.currentText, draft.seededCurrent, draft.seededCurrentText, money, amountRule(money));
}

// An empty field is accepted because goalOfFields takes it as 0; any other issue, such as text
// that is no number, still counts against the draft.
bool readsOrEmpty(const Reading& r) { return r || r.error() == locale::AmountIssue::empty; }

}  // namespace

std::optional<double> readGoalAmount(const QString& text, const pennrook::currency::MoneyDisplay& money)
{
    const auto value = pennrook::currency::readMoneyInput(text, money, amountRule(money));
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<QString> targetIssue(const GoalDraft& draft, const pennrook::currency::MoneyDisplay& money)
{
    return locale::amountIssueMessage(targetReading(draft, money), positiveRule(money));
}

std::optional<QString> currentIssue(const GoalDraft& draft, const pennrook::currency::MoneyDisplay& money)
{
    // The current amount belongs to typed goals only, so text left in that field can't raise an
    // issue once the draft follows an asset or a card.
    if (draft.source != GoalFormSource::manual) return std::nullopt;
    return locale::fieldIssueMessage(u"assets.currentAmountIdr",
                                     locale::amountIssueMessage(currentReading(draft, money), amountRule(money)));
}

std::optional<double> readMoney(const QString& text, const pennrook::currency::MoneyDisplay& money)
{
    const auto value = pennrook::currency::readMoneyInput(text, money, positiveRule(money));
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<QString> moneyIssue(const QString& text, const pennrook::currency::MoneyDisplay& money)
{
    // The same rule goes to the reading and to the message, so the limits named in the message are
    // those the text was held to.
    return locale::amountIssueMessage(pennrook::currency::readMoneyInput(text, money, positiveRule(money)), positiveRule(money));
}

// Strips spaces and tabs from both ends and nothing else: a line break or a no-break space stays.
// A name of spaces and tabs alone comes back empty, which canSaveGoal turns down.
QString trimmedName(const QString& name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isHorizontalSpace(name.at(begin))) ++begin;
    while (end > begin && isHorizontalSpace(name.at(end - 1))) --end;
    return name.mid(begin, end - begin);
}

GoalDraft draftFor(const std::optional<Goal>& goal, const pennrook::currency::MoneyDisplay& money)
{
    GoalDraft d;
    // Without a goal the form opens on the draft's defaults, with nothing seeded.
    if (!goal) return d;
    d.name = goal->name;
    d.targetText = amountText(goal->targetAmount, money);
    d.seededTarget = goal->targetAmount;
    // The seeded text has to be exactly the text the field opens with, since the two are handed to
    // the reader together to judge whether the stored amount still stands.
    d.seededTargetText = d.targetText;
    // A goal without an amount of its own, such as one that follows a card, opens with this field
    // empty and not with a 0.
    if (goal->currentAmount) {
        d.currentText = amountText(*goal->currentAmount, money);
        d.seededCurrent = goal->currentAmount;
        d.seededCurrentText = d.currentText;
    }
    switch (goal->source.kind) {
    case GoalSource::Kind::asset:
        d.source = GoalFormSource::asset;
        d.assetId = goal->source.id;
        break;
    case GoalSource::Kind::debitCard:
        d.source = GoalFormSource::debit;
        d.lineId = goal->source.id;
        break;
    case GoalSource::Kind::manual: d.source = GoalFormSource::manual; break;
    }
    return d;
}

QList<CreditLine> debitCards(const QList<CreditLine>& lines)
{
    QList<CreditLine> out;
    for (const CreditLine& line : lines)
        if (line.type == CreditLineType::debitCard) out.append(line);
    return out;
}

std::optional<double> goalTargetAmount(const GoalDraft& draft, const pennrook::currency::MoneyDisplay& money)
{
    const Reading r = targetReading(draft, money);
    return r ? std::optional(*r) : std::nullopt;
}

// Asks more than goalOfFields does: the name must not be blank, and the asset or card picked must
// still be in the lists passed in, whereas goalOfFields only wants an id to be set. The caller
// therefore has to check here before it saves.
bool canSaveGoal(const GoalDraft& draft, const QList<Asset>& assets, const QList<CreditLine>& debitCards,
                 const pennrook::currency::MoneyDisplay& money)
{
    if (trimmedName(draft.name).isEmpty()) return false;
    if (!targetReading(draft, money)) return false;
    // The current amount is judged for a typed goal only; with another source, text left in the
    // hidden field doesn't block saving.
    if (draft.source == GoalFormSource::manual && !readsOrEmpty(currentReading(draft, money))) return false;
    switch (draft.source) {
    case GoalFormSource::asset:
        return draft.assetId && std::any_of(assets.cbegin(), assets.cend(), [&](const Asset& a) { return a.id == *draft.assetId; });
    case GoalFormSource::debit:
        return draft.lineId && std::any_of(debitCards.cbegin(), debitCards.cend(),
                                           [&](const CreditLine& l) { return l.id == *draft.lineId; });
    case GoalFormSource::manual: return true;
    }
    return true;
}

namespace {

// The history of a typed goal whose amount stands at `stored`, brought in line with it, with an
// update entry for the move to `next` when there is one.
QList<GoalEntry> historyMovedTo(const Goal& goal, double stored, double next, const GoalMoment& moment, const GoalIdMaker& newId)
{
    QList<GoalEntry> history = goal.history.value_or(QList<GoalEntry>());
    // Aligning comes first, so that the entry below holds only the move itself. With 100 stored,
    // an empty history and a move to 130, this writes a start entry of 100 and the next step an
    // update of 30.
    alignGoalHistory(goal, stored, history, moment.today, moment, newId);
    if (std::fabs(next - stored) >= kGoalFormHalfCent)
        history.append(GoalEntry{newId(), moment.today, next - stored, GoalEntryKind::update, std::nullopt, moment.now});
    return history;
}

}  // namespace

namespace {

// The goal the fields describe, starting from `base`: what the form does not show (id, creation
// stamp, owner, history) stays as `base` holds it.
std::optional<Goal> goalOfFields(const GoalDraft& draft, const Goal& base, const pennrook::currency::MoneyDisplay& money)
{
    const std::optional<double> target = goalTargetAmount(draft, money);
    if (!target) return std::nullopt;
    const Reading typedCurrent = currentReading(draft, money);
    if (draft.source == GoalFormSource::manual && !readsOrEmpty(typedCurrent)) return std::nullopt;
    GoalSource source = GoalSource::manual();
    if (draft.source == GoalFormSource::asset) {
        if (!draft.assetId) return std::nullopt;
        source = GoalSource::asset(*draft.assetId);
    } else if (draft.source == GoalFormSource::debit) {
        if (!draft.lineId) return std::nullopt;
        source = GoalSource::debitCard(*draft.lineId);
    }
    // Copying the base first and then overwriting the form's fields is what lets a field later
    // added to Goal, but not to the form, pass through an edit unchanged.
    Goal goal = base;
    goal.name = trimmedName(draft.name);
    goal.targetAmount = *target;
    goal.source = source;
    // A followed goal keeps no amount of its own, as its figure comes from the asset or card. For
    // a typed goal an empty field becomes 0; other unreadable text was already turned down above.
    goal.currentAmount = source.kind == GoalSource::Kind::manual ? std::optional(typedCurrent.value_or(0.0)) : std::nullopt;
    return goal;
}

}  // namespace

std::optional<Goal> goalRecord(const GoalDraft& draft, const GoalMoment& moment, const pennrook::currency::MoneyDisplay& money,
                               const GoalIdMaker& newId)
{
    std::optional<Goal> goal = goalOfFields(draft, Goal{}, money);
    if (!goal) return std::nullopt;
    // The id is made only once the fields have read, so a draft that is refused uses none up.
    goal->id = newId();
    goal->createdAt = moment.now;
    return goal;
}

std::optional<RecordPatch<Goal>> goalFormEdits(const Goal& goal, const GoalDraft& opened, const GoalDraft& current,
                                              const pennrook::currency::MoneyDisplay& money)
{
    // Both sides of the comparison are built from the same `goal` by the same function, so what
    // the form does not show is equal on both and only fields changed in the form end up in the
    // patch.
    const std::optional<Goal> edited = goalOfFields(current, goal, money);
    if (!edited) return std::nullopt;
    // Fields that did not read when the form opened are compared with the goal as it was opened.
    return RecordPatch<Goal>::between(goalOfFields(opened, goal, money).value_or(goal), *edited);
}

SaveOverRecord savingGoalEdits(const AppData& data, const QString& goalId, const RecordPatch<Goal>& edits,
                                       const GoalMoment& moment, const GoalIdMaker& newId)
{
    const auto held = std::find_if(data.goals.cbegin(), data.goals.cend(), [&](const Goal& g) { return g.id == goalId; });
    // A goal removed while the form was open is reported as deleted. Without this stop,
    // upsertingGoal would append it and bring it back.
    if (held == data.goals.cend() || !edits.isFor(*held)) return std::unexpected(SaveOverRecordError::recordDeleted);
    Goal saved = edits.appliedTo(*held);
    saved.id = held->id;
    const QStringList changed = edits.changedKeys();
    const bool typed = saved.source.kind == GoalSource::Kind::manual;
    // Switching to an asset or a card drops the typed amount and its history. A goal that already
    // followed one and was only renamed, say, skips both branches and is saved with just the patch
    // applied.
    if (!typed && changed.contains(QStringLiteral("source"))) {
        saved.currentAmount.reset();
        saved.history.reset();
    } else if (typed && !edits.isEmpty()) {
        // Any edit of a typed goal brings its history in line with the amount stored now; the
        // form's change of the amount is then recorded against that amount.
        const double stored = held->source.kind == GoalSource::Kind::manual ? held->currentAmount.value_or(0.0) : 0.0;
        // A form opened at 100 may be saved when the goal already stands at 150. If only the name
        // changed, `next` stays 150 and no move is recorded; if the amount was retyped as 120, the
        // history gets an update of -30. A change of source counts as well: a goal that followed a
        // card starts from 0, so typing 500 records a move of 500.
        const bool retyped = changed.contains(QStringLiteral("currentAmount")) || changed.contains(QStringLiteral("source"));
        const double next = retyped ? saved.currentAmount.value_or(0.0) : stored;
        saved.currentAmount = next;
        // The history is built from `held`, not `saved`, so entries added while the form was open
        // are kept.
        saved.history = historyMovedTo(*held, stored, next, moment, newId);
    }
    // The id was found above, so this replaces the goal in its place in the list and never
    // appends.
    return upsertingGoal(data, saved);
}

}  // namespace pennrook::model::goals
