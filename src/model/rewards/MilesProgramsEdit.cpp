/*
 * Edits a working copy of one card's miles programmes and value of a point. `start` fills the copy
 * from the card, adding and removing change only the copy, and `programsWithPending` and
 * `valueOfOnePoint` give the results with the typed texts taken in. A programme can be added only
 * once, so the proposed `newCatalogId` moves to a free one after each addition.
 */
#include "model/rewards/MilesProgramsEdit.h"

#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "model/rewards/LoyaltyFigures.h"
#include "model/rewards/RewardAmountText.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::rewards {

namespace {

bool usesProgram(const QList<CardMilesProgram>& programs, const QString& catalogId)
{
    return std::any_of(programs.cbegin(), programs.cend(),
                       [&](const CardMilesProgram& p) { return p.catalogId == catalogId; });
}

// Empty once every choice is taken; both callers handle that case themselves.
QString firstFreeProgram(const QList<CardMilesProgram>& programs)
{
    for (const LoyaltyProgramChoice& c : loyaltyProgramChoices())
        if (!usesProgram(programs, c.id)) return c.id;
    return {};
}

// What a value-of-one-point field shows for a stored value: no grouping, up to ten decimals.
QString plainDecimalText(double value)
{
    if (!std::isfinite(value)) return {};
    QString text = QString::number(value, 'f', 10);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    // A tiny negative value such as -1e-12 prints as "-0.0000000000" and is trimmed to "-0", which
    // would read oddly in a field.
    if (text == QStringLiteral("-0")) text = QStringLiteral("0");
    return text;
}

}  // namespace

bool MilesProgramsEdit::earnsPoints(const CreditLine& line)
{
    return line.pointsProgram && line.pointsProgram->enabled;
}

MilesProgramsEdit MilesProgramsEdit::start(const CreditLine& line, double inputRate)
{
    MilesProgramsEdit edit;
    edit.programs = line.milesPrograms.value_or(QList<CardMilesProgram>{});
    // The field shows the value converted at `inputRate` and rounded to two decimals: 0.125 at
    // rate 1 shows "0.13". The text can therefore be less exact than the stored value, which is
    // why `valueOfOnePoint` reads it only after an edit.
    if (line.pointsProgram && line.pointsProgram->rupiahPerPoint)
        edit.rupiahPerPointText =
            plainDecimalText(pennrook::currency::roundHalfAwayFromZero(inputRate * *line.pointsProgram->rupiahPerPoint, 2));
    edit.newCatalogId = firstFreeProgram(edit.programs);
    // With all programmes taken, the first one still fills the field; `programsWithPending` then
    // adds nothing, as it is already in use.
    if (edit.newCatalogId.isEmpty()) edit.newCatalogId = loyaltyProgramChoices().first().id;
    return edit;
}

QList<QString> MilesProgramsEdit::availablePrograms() const
{
    QList<QString> ids;
    for (const LoyaltyProgramChoice& c : loyaltyProgramChoices())
        if (!usesProgram(programs, c.id)) ids.append(c.id);
    return ids;
}

locale::AmountRule MilesProgramsEdit::rateRule() { return locale::AmountRule::number(1e15, false); }

locale::AmountRule MilesProgramsEdit::pointValueRule() { return locale::AmountRule::number(); }

std::optional<double> MilesProgramsEdit::newRate() const { return locale::parseTypedNumber(newRateText, rateRule()); }

std::optional<QString> MilesProgramsEdit::newRateIssue() const
{
    return locale::amountIssueMessage(locale::readTypedAmount(newRateText, rateRule()), rateRule());
}

std::optional<QString> MilesProgramsEdit::pointValueIssue() const
{
    // Text the user has not touched came from the stored value and is not reported as an issue.
    if (!rupiahPerPointEdited) return std::nullopt;
    return locale::amountIssueMessage(locale::readTypedAmount(rupiahPerPointText, pointValueRule()), pointValueRule());
}

QList<CardMilesProgram> MilesProgramsEdit::programsWithPending(const std::function<QString()>& newId) const
{
    const std::optional<double> rate = newRate();
    // Without a readable rate, or with a programme already in use or not among the choices, the
    // list comes back as it is and `newId` is not called.
    if (!rate || usesProgram(programs, newCatalogId) || !isLoyaltyProgramChoice(newCatalogId)) return programs;
    QList<CardMilesProgram> list = programs;
    list.append(CardMilesProgram{newId(), newCatalogId, *rate});
    return list;
}

bool MilesProgramsEdit::addProgram(const std::function<QString()>& newId)
{
    QList<CardMilesProgram> list = programsWithPending(newId);
    // `programsWithPending` adds at most one entry, so an unchanged size means nothing was added;
    // the typed rate and the proposal then stay as they were.
    if (list.size() <= programs.size()) return false;
    programs = std::move(list);
    newRateText.clear();
    // Must follow the assignment to `programs`, or the programme just added would still look free.
    pickNextProgram();
    return true;
}

void MilesProgramsEdit::removeProgram(const QString& id)
{
    programs.removeIf([&](const CardMilesProgram& p) { return p.id == id; });
    // A proposal that is still free is kept, so removing another entry does not undo the user's
    // pick. If all were taken, the programme just freed becomes the proposal, unless it already
    // was.
    if (usesProgram(programs, newCatalogId) || !isLoyaltyProgramChoice(newCatalogId)) pickNextProgram();
}

void MilesProgramsEdit::pickNextProgram()
{
    const QString next = firstFreeProgram(programs);
    // With none free, the old proposal stays instead of becoming empty.
    if (!next.isEmpty()) newCatalogId = next;
}

std::optional<double> MilesProgramsEdit::valueOfOnePoint(const CreditLine& line, double inputRate) const
{
    const std::optional<double> stored = line.pointsProgram ? line.pointsProgram->rupiahPerPoint : std::nullopt;
    // Without an edit, or when the card earns no points, the stored value goes back unrounded.
    if (!earnsPoints(line) || !rupiahPerPointEdited) return stored;
    const auto typed = locale::readTypedAmount(rupiahPerPointText, inputRate, pointValueRule());
    if (typed) return *typed;
    // A cleared field removes the value, whereas text that does not read leaves the stored one in
    // place.
    return typed.error() == locale::AmountIssue::empty ? std::nullopt : stored;
}

QString milesProgramsCardSubtitle(const CreditLine& line, double points)
{
    // Points come before cashback: a card with both enabled shows its points, and one with neither
    // gets an empty subtitle.
    if (MilesProgramsEdit::earnsPoints(line))
        return locale::localize(u"mac.rewardsPointsAmount", {{u"amount", rewardFigureText(points)}});
    if (line.cashbackProgram && line.cashbackProgram->enabled) return locale::localize(u"cards.cashbackLabel");
    return {};
}

}  // namespace pennrook::model::rewards
