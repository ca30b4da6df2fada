/*
 * Works out what the redeem-to-miles sheet can offer and what its current choices amount to.
 * Balances come from the caller's figures function, and amounts are kept in points or rupiah, with
 * cashback crossing to the display currency just for typing and showing. The central function
 * resolves the card and programme first, then the balance and its text, then reads the typed
 * amount against that text, and finally derives the miles, the refusal and whether redeeming is
 * allowed. Nothing here changes the document.
 */
#include "model/rewards/RedeemMilesFigures.h"

#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "model/document/AppData.h"
#include "model/rewards/LoyaltyFigures.h"
#include "model/rewards/RewardAmountText.h"

#include <cmath>

namespace pennrook::model::rewards {

namespace {

// A programme that is absent counts as switched off. The presence test comes first, so the
// optional is not dereferenced when empty.
bool sourceEnabled(const CreditLine& line, RewardSource source)
{
    return source == RewardSource::points ? line.pointsProgram && line.pointsProgram->enabled
                                          : line.cashbackProgram && line.cashbackProgram->enabled;
}

// The returned pointer refers to an element of the document's own list, so it lasts as long as
// that list is neither changed nor destroyed. Null stands for no document, no chosen id or no
// match, and the callers here accept it.
const CreditLine* findLine(const AppData* data, const std::optional<QString>& id)
{
    if (!data || !id) return nullptr;
    for (const CreditLine& line : data->creditLines)
        if (line.id == *id) return &line;
    return nullptr;
}

}  // namespace

QString RedeemEntry::id() const
{
    return lineId + (source == RewardSource::points ? QStringLiteral("-points") : QStringLiteral("-cashback"));
}

QList<RedeemEntry> redeemEntries(const std::optional<AppData>& data, const FiguresOf& figures)
{
    QList<RedeemEntry> list;
    if (!data) return list;
    for (const CreditLine& line : data->creditLines) {
        // Cards without a target programme, or with neither source enabled, are dropped before the
        // figures are asked for, so the callback runs at most once per card and just where its
        // answer matters.
        if (!line.milesPrograms || line.milesPrograms->isEmpty()) continue;
        const bool points = sourceEnabled(line, RewardSource::points);
        const bool cashback = sourceEnabled(line, RewardSource::cashback);
        if (!points && !cashback) continue;
        const RewardFigures f = figures(line);
        // One card can give two entries, points first. A balance of 0 or below gives none.
        if (points && f.totalPoints > 0) list.append({line.id, RewardSource::points});
        if (cashback && f.totalCashback > 0) list.append({line.id, RewardSource::cashback});
    }
    return list;
}

// Without a usable card and source the balance is 0, so any positive amount then counts as
// exceeding it.
double availableToRedeem(const CreditLine* line, std::optional<RewardSource> source, const FiguresOf& figures)
{
    if (!line || !source || !sourceEnabled(*line, *source)) return 0;
    const RewardFigures f = figures(*line);
    return *source == RewardSource::points ? f.totalPoints : f.totalCashback;
}

QList<double> quickAmounts(std::optional<RewardSource> source, double available)
{
    QList<double> list;
    if (source == RewardSource::cashback) return list;
    // The comparison is strict, so a balance of exactly 10,000 offers just 5,000; the full balance
    // is what "Use max" is for. With no source chosen, the points amounts are offered.
    for (const double value : {5000.0, 10000.0, 20000.0})
        if (value < available) list.append(value);
    return list;
}

QString availableText(double available, std::optional<RewardSource> source, double inputRate)
{
    if (source == RewardSource::cashback) {
        // The balance is held in rupiah and shown in whole display units, so the text can lose
        // precision: 155,000 rupiah at a rate of 0.0001 is 15.5 units. The reading of the amount
        // makes up for this by recognising the text itself.
        const double display = available * inputRate;
        if (!std::isfinite(display) || std::abs(display) > 1e18) return QStringLiteral("-");
        return pennrook::currency::MoneyNumberFormatters::format(display, 0);
    }
    return formatRewardAmount(2, available);
}

locale::AmountRule redeemAmountRule(std::optional<RewardSource> source)
{
    locale::AmountRule rule = locale::AmountRule::number(1e15, false);
    // An unchosen source follows the points rule here, as it does in the reading below, so both
    // agree on how a text is judged.
    rule.decimals = source == RewardSource::cashback ? 0 : 2;
    if (source == RewardSource::cashback) rule.kind = locale::AmountKind::money;
    return rule;
}

namespace {

// Gives the amount in the source's own unit, or the reason the text does not read. The match with
// the "Use max" text is tested before parsing and is an exact string comparison, so both texts
// must come from the same balance, source and rate. The cashback overload also takes the rate: a
// typed 5 at 0.0001 stands for 50,000 rupiah.
std::expected<double, locale::AmountIssue> amountReading(const QString& amountText, const QString& availableText,
                                                         double available, std::optional<RewardSource> source,
                                                         double inputRate)
{
    // "Use max" spends the whole balance, not the rounded figure it shows.
    if (!amountText.isEmpty() && amountText == availableText) return available;
    if (source != RewardSource::cashback) return locale::readTypedAmount(amountText, redeemAmountRule(source));
    return locale::readTypedAmount(amountText, inputRate, redeemAmountRule(source));
}

}  // namespace

std::optional<double> sourceAmount(const QString& amountText, const QString& availableText, double available,
                                   std::optional<RewardSource> source, double inputRate)
{
    const auto value = amountReading(amountText, availableText, available, source, inputRate);
    return value ? std::optional(*value) : std::nullopt;
}

QString availabilityText(RewardSource source, double available)
{
    if (source == RewardSource::cashback)
        return locale::localize(u"rewards.cashbackAvailable", {{u"amount", pennrook::currency::formatMoney(available)}});
    return locale::localize(u"rewards.pointsAvailable", {{u"amount", rewardFigureText(available)}});
}

double milesForAmount(double amount, double unitsPerMile)
{
    // Written as negated comparisons so that NaN is refused too, and so that the division below
    // cannot be by zero.
    if (!(amount > 0) || !(unitsPerMile > 0)) return 0;
    const double miles = amount / unitsPerMile;
    if (!std::isfinite(miles)) return miles;
    // A quotient a hair below a whole number (0.3 / 0.1) is that number.
    return std::floor(miles * (1 + 1e-12));
}

RedeemResult workRedemption(const AppData* data, const RedeemSelection& selection, double inputRate, const FiguresOf& figures)
{
    RedeemResult r;
    r.line = findLine(data, selection.lineId);
    if (r.line && selection.catalogId && r.line->milesPrograms) {
        // The first programme with the chosen catalogue id wins, and its address is kept, so the
        // loop must run over references into the document rather than copies.
        for (const CardMilesProgram& p : *r.line->milesPrograms)
            if (p.catalogId == *selection.catalogId) {
                r.program = &p;
                break;
            }
    }
    r.available = availableToRedeem(r.line, selection.source, figures);
    // This must precede the reading, which compares the typed text with it.
    r.availableText = availableText(r.available, selection.source, inputRate);
    const auto reading = amountReading(selection.amountText, r.availableText, r.available, selection.source, inputRate);
    r.sourceAmount = reading ? std::optional(*reading) : std::nullopt;
    r.amountIssue = locale::amountIssueMessage(reading, redeemAmountRule(selection.source));
    // A text that does not read counts as 0 here; its problem is reported through the amount issue
    // instead of the refusal.
    r.exceedsAvailable = r.sourceAmount.value_or(0) > r.available;
    if (r.exceedsAvailable && selection.source)
        r.refusal = *selection.source == RewardSource::cashback
                        ? locale::localize(u"rewards.moreThanCashbackAvailable",
                                           {{u"amount", pennrook::currency::formatMoney(r.available)}})
                        : locale::localize(u"rewards.moreThanPointsAvailable", {{u"amount", rewardFigureText(r.available)}});
    // What the typed amount gives, also above the balance: the figure beside it is its own, and
    // the refusal says why it cannot be redeemed.
    if (r.sourceAmount && r.program) r.milesResult = milesForAmount(*r.sourceAmount, r.program->unitsPerMile);
    // The presence test guards the dereferences after it. Spending the exact balance is allowed.
    // With 10,000 points and 12,000 typed at 200 per mile, the result shows 60 miles but cannot be
    // redeemed.
    r.canRedeem = r.sourceAmount && *r.sourceAmount > 0 && r.line && selection.source && r.program &&
                  r.available >= *r.sourceAmount;
    return r;
}

}  // namespace pennrook::model::rewards
