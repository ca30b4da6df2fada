#include "model/goals/GoalForm.h"

#include "model/document/Asset.h"
#include "model/document/CreditLine.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "locale/NumberText.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::goals {

namespace {

constexpr double kGoalFormHalfCent = 0.005;

bool isHorizontalSpace(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

QString amountText(double base, const pennrook::currency::MoneyDisplay& money)
{
    if (!std::isfinite(base)) return {};
    return locale::groupAmountInput(pennrook::currency::moneyInputText(base, std::nullopt, money));
}

namespace {

using Reading = std::expected<double, locale::AmountIssue>;

locale::AmountRule amountRule(const pennrook::currency::MoneyDisplay& money) { return pennrook::currency::moneyRule(money.code); }

locale::AmountRule positiveRule(const pennrook::currency::MoneyDisplay& money)
{
    locale::AmountRule rule = amountRule(money);
    rule.allowsZero = false;
    return rule;
}

Reading targetReading(const GoalDraft& draft, const pennrook::currency::MoneyDisplay& money)
{
    return pennrook::currency::readSeededMoney(draft.targetText, draft.seededTarget, draft.seededTargetText, money, positiveRule(money));
}

Reading currentReading(const GoalDraft& draft, const pennrook::currency::MoneyDisplay& money)
{
    return pennrook::currency::readSeededMoney(draft.currentText, draft.seededCurrent, draft.seededCurrentText, money, amountRule(money));
}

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
    return locale::amountIssueMessage(pennrook::currency::readMoneyInput(text, money, positiveRule(money)), positiveRule(money));
}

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
    if (!goal) return d;
    d.name = goal->name;
    d.targetText = amountText(goal->targetAmount, money);
    d.seededTarget = goal->targetAmount;
    d.seededTargetText = d.targetText;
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

bool canSaveGoal(const GoalDraft& draft, const QList<Asset>& assets, const QList<CreditLine>& debitCards,
                 const pennrook::currency::MoneyDisplay& money)
{
    if (trimmedName(draft.name).isEmpty()) return false;
    if (!targetReading(draft, money)) return false;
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
    alignGoalHistory(goal, stored, history, moment.today, moment, newId);
    if (std::fabs(next - stored) >= kGoalFormHalfCent)
        history.append(GoalEntry{newId(), moment.today, next - stored, GoalEntryKind::update, std::nullopt, moment.now});
    return history;
}

}  // namespace

std::optional<Goal> goalRecord(const GoalDraft& draft, const std::optional<Goal>& editing, const GoalMoment& moment,
                               const pennrook::currency::MoneyDisplay& money, const GoalIdMaker& newId)
{
    // A target left as it was seeded is kept exactly: converting it to the display currency and
    // back could move it, or not read at all.
    const bool untouched = editing && draft.targetText == amountText(editing->targetAmount, money);
    const std::optional<double> typedTarget = untouched ? std::optional(editing->targetAmount) : goalTargetAmount(draft, money);
    if (!typedTarget) return std::nullopt;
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

    Goal goal;
    goal.id = editing ? editing->id : newId();
    goal.name = trimmedName(draft.name);
    goal.targetAmount = *typedTarget;
    goal.source = source;
    goal.createdAt = editing ? editing->createdAt : moment.now;
    const bool manual = source.kind == GoalSource::Kind::manual;
    if (!editing) {
        if (manual) goal.currentAmount = typedCurrent.value_or(0.0);
        return goal;
    }
    goal.ownerAccountId = editing->ownerAccountId;
    if (!manual) return goal;

    const double old = editing->currentAmount.value_or(0.0);
    const double next = draft.currentText == amountText(old, money) ? old : typedCurrent.value_or(0.0);
    goal.currentAmount = next;
    goal.history = historyMovedTo(*editing, old, next, moment, newId);
    return goal;
}

AppData applyGoalSave(const AppData& data, const Goal& goal, const Goal& opened, const GoalMoment& moment,
                      const GoalIdMaker& newId)
{
    const auto held = std::find_if(data.goals.cbegin(), data.goals.cend(), [&](const Goal& g) { return g.id == goal.id; });
    if (held == data.goals.cend() || *held == opened) return upsertingGoal(data, goal);

    // Money added or taken out, an entry deleted, a new owner: any of them may have reached the goal
    // while the form was open (a sync, another window), and saving the goal keeps them. The form's
    // own change of the amount is recorded against the amount stored now.
    Goal saved = goal;
    saved.createdAt = held->createdAt;
    saved.ownerAccountId = held->ownerAccountId;
    const bool typed = goal.source.kind == GoalSource::Kind::manual && held->source.kind == GoalSource::Kind::manual;
    if (typed) {
        const double stored = held->currentAmount.value_or(0.0);
        const double typedAmount = goal.currentAmount.value_or(0.0);
        const bool retyped = std::fabs(typedAmount - opened.currentAmount.value_or(0.0)) >= kGoalFormHalfCent;
        const double next = retyped ? typedAmount : stored;
        saved.currentAmount = next;
        saved.history = historyMovedTo(*held, stored, next, moment, newId);
    }
    return upsertingGoal(data, saved);
}

}  // namespace pennrook::model::goals
