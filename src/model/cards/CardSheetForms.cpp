/*
 * Turns stored totals and limits into editable field text and reads the typed text back. Each form
 * keeps the text it filled in beside the stored figure; while a field still equals that text, the
 * stored figure itself is used, so rounding in the display does not change what is saved. In
 * LimitForm the total drives the remaining amount until that is edited by hand, so changes to
 * these two fields must go through their setters. toSave gives a result only when canSave accepts
 * the fields in use.
 */
#include "model/cards/CardSheetForms.h"

#include "model/currency/ExchangeRateForm.h"

#include "currency/MoneyText.h"
#include "locale/NumberText.h"

#include <cmath>

namespace pennrook::model::cards {

std::optional<double> readAmount(const QString& text, double rate, const locale::AmountRule& rule)
{
    return locale::parseTypedAmount(text, rate, rule);
}

std::optional<double> readPlainNumber(const QString& text, const locale::AmountRule& rule)
{
    return locale::parseTypedNumber(text, rule);
}

locale::AmountRule pointsRule() { return locale::AmountRule::nonNegative(locale::kPlainNumberDecimals); }

QString signedAmountFieldText(double base, double rate)
{
    // The sign is taken off before formatting and put back in front, so grouping sees digits only:
    // -2500 is formatted as 2500.
    const QString magnitude = locale::groupAmountInput(pennrook::currency::moneyInputText(std::fabs(base), rate));
    return base < 0 ? QStringLiteral("-") + magnitude : magnitude;
}

QString numberFieldText(double value) { return locale::groupAmountInput(currency::decimalInputText(value)); }

namespace {

locale::AmountRule limitMoneyRule(int decimals) { return locale::AmountRule::nonNegative(decimals); }

// A field the form filled itself stands for its stored figure; only typed text is read.
std::optional<QString> typedIssue(const QString& text, const QString& initialText,
                                  const std::expected<double, locale::AmountIssue>& reading, const locale::AmountRule& rule)
{
    // A stored figure that breaks the rule therefore raises no message until its text is changed.
    if (text == initialText) return std::nullopt;
    return locale::amountIssueMessage(reading, rule);
}

}  // namespace

TotalForm TotalForm::open(TotalKind kind, double initialTotal, double rate, int decimals)
{
    TotalForm f;
    f.kind = kind;
    f.initialTotal = initialTotal;
    f.rate = rate;
    f.decimals = decimals;
    switch (kind) {
    case TotalKind::points: f.initialText = numberFieldText(initialTotal); break;
    case TotalKind::money: f.initialText = locale::groupAmountInput(pennrook::currency::moneyInputText(initialTotal, rate)); break;
    case TotalKind::signedMoney: f.initialText = signedAmountFieldText(initialTotal, rate); break;
    }
    // Both texts must start out equal, as that equality is what marks the field as untouched.
    // Typing the first text again makes it untouched once more.
    f.text = f.initialText;
    return f;
}

locale::AmountRule TotalForm::rule() const
{
    switch (kind) {
    case TotalKind::points: return pointsRule();
    case TotalKind::money: return locale::AmountRule::nonNegative(decimals);
    case TotalKind::signedMoney: break;
    }
    // Not built with nonNegative, unlike the other kinds, because a signed total may be below
    // zero.
    locale::AmountRule signedMoney;
    signedMoney.decimals = decimals;
    return signedMoney;
}

std::expected<double, locale::AmountIssue> TotalForm::reading() const
{
    if (text == initialText) return initialTotal;
    // Points are a count, not money, so they are read without a rate.
    return kind == TotalKind::points ? locale::readTypedAmount(text, rule()) : locale::readTypedAmount(text, rate, rule());
}

std::optional<double> TotalForm::value() const
{
    const auto v = reading();
    return v ? std::optional<double>(*v) : std::nullopt;
}

std::optional<double> TotalForm::valueToSave() const { return value(); }

std::optional<QString> TotalForm::issue() const { return typedIssue(text, initialText, reading(), rule()); }

LimitForm LimitForm::open(double used, double initialTotal, double rate, std::optional<double> pointsTotal,
                          std::optional<double> cashbackTotal, double displayRate, int decimals, int displayDecimals)
{
    LimitForm f;
    f.used = used;
    f.initialTotal = initialTotal;
    f.rate = rate;
    f.displayRate = displayRate;
    f.decimals = decimals;
    f.displayDecimals = displayDecimals;
    f.initialTotalText = locale::groupAmountInput(pennrook::currency::moneyInputText(initialTotal, rate));
    f.totalText = f.initialTotalText;
    // Signed, because use can exceed the limit: 1,200 used of 1,000 leaves -200.
    f.remainingText = signedAmountFieldText(initialTotal - used, rate);
    f.initialPointsText = numberFieldText(pointsTotal.value_or(0));
    f.pointsText = f.initialPointsText;
    // Cashback is kept in the display currency, with its own rate and decimals, while the total
    // and remaining amounts use the line's. A missing cashback or points total is shown as 0, but
    // toSave does not report it unless the text changes.
    f.initialCashbackText = locale::groupAmountInput(pennrook::currency::moneyInputText(cashbackTotal.value_or(0), displayRate));
    f.cashbackText = f.initialCashbackText;
    return f;
}

namespace {

locale::AmountRule remainingRule(int decimals)
{
    locale::AmountRule rule;
    rule.decimals = decimals;
    return rule;
}

}  // namespace

void LimitForm::setTotalText(const QString& text)
{
    totalText = text;
    // Only a total that can be read moves the remaining amount; half-typed text leaves it alone.
    // With 300 used, typing 1,000 sets 700 and discards an earlier hand edit, so remaining()
    // calculates again.
    if (const auto t = readAmount(text, rate, limitMoneyRule(decimals))) {
        remainingText = signedAmountFieldText(*t - used, rate);
        remainingEdited = false;
    }
}

void LimitForm::setRemainingText(const QString& text)
{
    // Setting the text the field already holds, such as the one setTotalText just wrote, is not an
    // edit. Once set, the flag is cleared only by a readable total.
    if (text != remainingText) remainingEdited = true;
    remainingText = text;
}

void LimitForm::removePoints()
{
    showsPoints = false;
    // Resetting the text drops what was typed, so the field starts from the stored figure if it is
    // shown again.
    pointsText = initialPointsText;
}

void LimitForm::removeCashback()
{
    showsCashback = false;
    cashbackText = initialCashbackText;
}

double LimitForm::total() const
{
    if (totalText == initialTotalText) return initialTotal;
    // The fallback keeps fraction() working while the text cannot be read; canSave refuses that
    // text, so the fallback is not saved.
    return readAmount(totalText, rate, limitMoneyRule(decimals)).value_or(initialTotal);
}

double LimitForm::remaining() const
{
    // Filled by the form from the total: the total less what is used, exactly.
    if (!remainingEdited) return total() - used;
    return readAmount(remainingText, rate, remainingRule(decimals)).value_or(initialTotal - used);
}

double LimitForm::fraction() const
{
    const double t = total();
    if (!(t > 0)) return 0;
    // The share follows the remaining amount, not the stored use: 250 left of 1,000 gives 0.75. A
    // negative remainder would exceed 1 and is clamped.
    return std::clamp((t - remaining()) / t, 0.0, 1.0);
}

bool LimitForm::canSave() const
{
    // The tests ask whether a value was read, not what it is, so a typed 0 passes. Hidden fields
    // and untouched ones do not block saving.
    const bool totalReads = totalText == initialTotalText || readAmount(totalText, rate, limitMoneyRule(decimals));
    const bool remainingReads = !remainingEdited || readAmount(remainingText, rate, remainingRule(decimals));
    const bool pointsRead = !showsPoints || pointsText == initialPointsText || readPlainNumber(pointsText, pointsRule());
    const bool cashbackReads = !showsCashback || cashbackText == initialCashbackText ||
                               readAmount(cashbackText, displayRate, limitMoneyRule(displayDecimals));
    return totalReads && remainingReads && pointsRead && cashbackReads;
}

std::optional<QString> LimitForm::issue() const
{
    // Reports the first problem only, in the order total, remaining, points, cashback. The
    // conditions and rules mirror those in canSave; change both together, or saving could be
    // blocked without a message.
    if (auto i = typedIssue(totalText, initialTotalText, locale::readTypedAmount(totalText, rate, limitMoneyRule(decimals)),
                            limitMoneyRule(decimals)))
        return i;
    if (remainingEdited)
        if (auto i = locale::amountIssueMessage(locale::readTypedAmount(remainingText, rate, remainingRule(decimals)),
                                                remainingRule(decimals)))
            return i;
    if (showsPoints)
        if (auto i = typedIssue(pointsText, initialPointsText, locale::readTypedAmount(pointsText, pointsRule()), pointsRule()))
            return i;
    if (showsCashback)
        return typedIssue(cashbackText, initialCashbackText,
                          locale::readTypedAmount(cashbackText, displayRate, limitMoneyRule(displayDecimals)),
                          limitMoneyRule(displayDecimals));
    return std::nullopt;
}

std::optional<LimitForm::Save> LimitForm::toSave() const
{
    if (!canSave()) return std::nullopt;
    Save s;
    s.total = total();
    s.remaining = remaining();
    // Left unset when hidden or unchanged, so the caller can tell an untouched figure from one
    // typed as 0.
    if (showsPoints && pointsText != initialPointsText) s.points = readPlainNumber(pointsText, pointsRule());
    if (showsCashback && cashbackText != initialCashbackText)
        s.cashback = readAmount(cashbackText, displayRate, limitMoneyRule(displayDecimals));
    return s;
}

std::optional<CreditLine> payingCard(const QString& source, const QList<CreditLine>& debitCards)
{
    // A source that matches no card's id gives no value.
    for (const CreditLine& l : debitCards)
        if (l.id == source) return l;
    return std::nullopt;
}

}  // namespace pennrook::model::cards
