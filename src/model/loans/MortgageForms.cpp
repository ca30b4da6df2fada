/*
 * Turns the text of the mortgage and prepayment forms into amounts, messages and records to save.
 * Each field has one Reading helper that gives a number or the reason it failed; the can-save
 * checks, the issue messages and mortgageToSave share these helpers, so they agree on what a field
 * holds. mortgageInput fills the form and keeps the mortgage as seed, which lets an untouched
 * field return its stored value instead of the rounded text. mortgageFormEdits builds one mortgage
 * from the opened fields and one from the current fields and compares the two. Prepayments have no
 * seed and are read as typed.
 */
#include "model/loans/MortgageForms.h"

#include "model/document/RecordPatch.h"

#include "model/calendar/Clock.h"

#include "currency/TypedMoney.h"

#include "locale/FigureTexts.h"
#include "locale/NumberText.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::loans {

locale::AmountRule mortgageAmountRule(const pennrook::currency::MoneyDisplay& display) { return pennrook::currency::moneyRule(display.code); }

locale::AmountRule mortgageRateRule() { return locale::AmountRule::number(100); }

locale::AmountRule mortgageTermRule() { return locale::AmountRule::count(1'200, false); }

// The reason for a failed reading is dropped here, so a caller cannot tell an empty field from a
// bad one; code that needs the difference works with a Reading.
std::optional<double> readMortgageAmount(const QString& text, const pennrook::currency::MoneyDisplay& display)
{
    const auto value = pennrook::currency::readMoneyInput(text, display, mortgageAmountRule(display));
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<double> readMortgageRate(const QString& text)
{
    const auto value = locale::readTypedAmount(text, mortgageRateRule());
    return value ? std::optional(*value) : std::nullopt;
}

namespace {

using Reading = std::expected<double, locale::AmountIssue>;

// For optional fields: an empty one passes, while any other error still blocks saving.
bool readsOrEmpty(const Reading& r) { return r || r.error() == locale::AmountIssue::empty; }

// The same rule has to go to the reading and to amountIssueMessage, or the message could describe
// other limits than the ones applied.
locale::AmountRule positiveRule(const pennrook::currency::MoneyDisplay& display)
{
    locale::AmountRule rule = mortgageAmountRule(display);
    rule.allowsZero = false;
    return rule;
}

// An amount field of the mortgage form: its stored amount while untouched, else what was typed.
Reading mortgageAmount(const QString& text, std::optional<double> stored, const pennrook::currency::MoneyDisplay& display,
                       const locale::AmountRule& rule)
{
    // The untouched text is rebuilt with mortgageAmountText, the function mortgageInput fills the
    // fields with. If the two were formatted differently, an unedited field would no longer match
    // and its exact stored amount would be lost to the displayed one.
    return pennrook::currency::readSeededMoney(text, stored, stored ? mortgageAmountText(*stored, display) : QString(), display, rule);
}

Reading instalmentReading(const MortgageInput& input, const pennrook::currency::MoneyDisplay& display)
{
    const bool weekly = input.frequency == MortgagePaymentFrequency::weekly;
    std::optional<double> stored;
    // The stored instalment counts only while the chosen frequency is the one the mortgage was
    // opened with. After a switch from monthly to weekly there is no stored amount to stand for
    // the weekly text, so it is read as typed.
    if (input.seed && input.seed->paymentFrequency == input.frequency)
        stored = weekly ? input.seed->weeklyInstallment : std::optional(input.seed->monthlyInstallment);
    return mortgageAmount(weekly ? input.weeklyText : input.monthlyText, stored, display, positiveRule(display));
}

Reading remainingReading(const MortgageInput& input, const pennrook::currency::MoneyDisplay& display)
{
    return mortgageAmount(input.remainingBalanceText, input.seed ? std::optional(input.seed->remainingBalance) : std::nullopt,
                          display, mortgageAmountRule(display));
}

Reading originalReading(const MortgageInput& input, const pennrook::currency::MoneyDisplay& display)
{
    return mortgageAmount(input.originalLoanText, input.seed ? std::optional(input.seed->originalLoan) : std::nullopt,
                          display, mortgageAmountRule(display));
}

// The match is by text alone, so typing the shown rate back also restores the stored one. A stored
// rate returned this way does not pass through mortgageRateRule.
Reading interestReading(const MortgageInput& input)
{
    // A stored rate is written with two decimals at most: one with more stands as it is while untouched.
    if (input.seed && input.seed->interestRate && !input.interestText.isEmpty() &&
        input.interestText == locale::trimmedNumberText(*input.seed->interestRate))
        return *input.seed->interestRate;
    return locale::readTypedAmount(input.interestText, mortgageRateRule());
}

Reading tenorReading(const MortgageInput& input) { return locale::readTypedAmount(input.tenorText, mortgageTermRule()); }

}  // namespace

std::optional<qint64> readMortgageWholeNumber(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    // Empty text and a lone sign both end here.
    if (i == text.size()) return std::nullopt;
    // toLongLong would also accept white space around the number, so the characters are checked
    // first.
    for (qsizetype k = i; k < text.size(); ++k)
        if (text[k] < u'0' || text[k] > u'9') return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // Digits alone can still overflow: 9223372036854775808 is one more than qint64 holds.
    if (!ok) return std::nullopt;
    return value;
}

QString mortgageAmountText(double base, const pennrook::currency::MoneyDisplay& display)
{
    const QString plain = pennrook::currency::moneyInputText(base, std::nullopt, display);
    return plain.isEmpty() ? plain : locale::groupAmountInput(plain);
}

QString trimmedMortgageName(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only spaces and tabs count as blank; QString::trimmed would also strip line breaks and other
    // white space.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    // For a text of blanks only, first meets last and the result is empty, which the name checks
    // rely on.
    return text.mid(first, last - first);
}

MortgageInput mortgageInput(const std::optional<Mortgage>& mortgage, const pennrook::currency::MoneyDisplay& display)
{
    MortgageInput input;
    // A new mortgage keeps the defaults of MortgageInput and has no seed, so each of its fields is
    // read as typed.
    if (!mortgage) return input;
    const Mortgage& m = *mortgage;
    const bool weekly = m.paymentFrequency == MortgagePaymentFrequency::weekly;
    input.propertyName = m.propertyName;
    input.bankName = m.bankName;
    input.originalLoanText = mortgageAmountText(m.originalLoan, display);
    input.remainingBalanceText = mortgageAmountText(m.remainingBalance, display);
    input.frequency = m.paymentFrequency;
    input.monthlyText = mortgageAmountText(m.monthlyInstallment, display);
    input.weeklyText = m.weeklyInstallment ? mortgageAmountText(*m.weeklyInstallment, display) : QString();
    input.interestText = m.interestRate ? locale::trimmedNumberText(*m.interestRate) : QString();
    input.tenorText = QString::number(m.tenorMonths);
    // The mortgage has one dueDay for both meanings and the form has two fields. A weekly mortgage
    // with dueDay 3 fills dueWeekday with 3 and leaves dueDay at 5, so that a switch to monthly
    // starts from the default and not from a weekday number.
    input.dueDay = weekly ? 5 : m.dueDay;
    input.dueWeekday = weekly ? m.dueDay : 1;
    input.paymentCreditLineId = m.paymentCreditLineId;
    // The seed must be the same mortgage the texts above were made from, since the readings
    // compare the two.
    input.seed = m;
    return input;
}

std::optional<QString> mortgageInstalmentIssue(const MortgageInput& input, const pennrook::currency::MoneyDisplay& display)
{
    return locale::amountIssueMessage(instalmentReading(input, display), positiveRule(display));
}

std::optional<QString> mortgageFiguresIssue(const MortgageInput& input, const pennrook::currency::MoneyDisplay& display)
{
    // The first field with an issue ends the search, so one message is given at a time.
    if (auto issue = locale::amountIssueMessage(originalReading(input, display), mortgageAmountRule(display)))
        return locale::fieldIssueMessage(u"loans.originalLoan", issue);
    if (auto issue = locale::amountIssueMessage(remainingReading(input, display), mortgageAmountRule(display)))
        return locale::fieldIssueMessage(u"mac.remainingBalance", issue);
    if (auto issue = locale::amountIssueMessage(interestReading(input), mortgageRateRule()))
        return locale::fieldIssueMessage(u"loans.interestRateOptional", issue);
    if (auto issue = locale::amountIssueMessage(tenorReading(input), mortgageTermRule()))
        return locale::fieldIssueMessage(u"loans.termMonths", issue);
    return std::nullopt;
}

QString mortgageMissingNameKey(const MortgageInput& input, const pennrook::currency::MoneyDisplay& display)
{
    const Reading instalment = instalmentReading(input, display);
    // No name is asked for until the instalment reads as a positive amount.
    if (!instalment || !(*instalment > 0)) return {};
    if (trimmedMortgageName(input.propertyName).isEmpty()) return QStringLiteral("loans.enterPropertyName");
    if (trimmedMortgageName(input.bankName).isEmpty()) return QStringLiteral("loans.enterBank");
    return {};
}

bool canSaveMortgage(const MortgageInput& input, const pennrook::currency::MoneyDisplay& display)
{
    if (trimmedMortgageName(input.propertyName).isEmpty() || trimmedMortgageName(input.bankName).isEmpty()) return false;
    // mortgageToSave requires the same readings and treats the same two as optional; a change to
    // either has to be made in both.
    return remainingReading(input, display) && tenorReading(input) && instalmentReading(input, display) &&
           readsOrEmpty(originalReading(input, display)) && readsOrEmpty(interestReading(input));
}

std::optional<Mortgage> mortgageToSave(const MortgageInput& input, const std::optional<Mortgage>& editing,
                                       const QString& newId, const pennrook::currency::MoneyDisplay& display)
{
    const Reading remaining = remainingReading(input, display);
    const Reading instalment = instalmentReading(input, display);
    const Reading original = originalReading(input, display);
    const Reading interest = interestReading(input);
    const Reading tenor = tenorReading(input);
    // From here on, a missing original loan or rate can only mean an empty field, so the fallbacks
    // below never hide a typing error.
    if (!remaining || !instalment || !tenor || !readsOrEmpty(original) || !readsOrEmpty(interest)) return std::nullopt;
    const bool weekly = input.frequency == MortgagePaymentFrequency::weekly;
    // An edit starts from the mortgage as opened, so that what the form does not show is the same
    // in every mortgage it makes and never counts as changed.
    Mortgage m = editing ? *editing : Mortgage{};
    if (!editing) m.id = newId;
    m.propertyName = trimmedMortgageName(input.propertyName);
    m.bankName = trimmedMortgageName(input.bankName);
    // An empty original loan takes the remaining balance: 200000 remaining is saved as 200000
    // original, which puts the progress at 0.
    m.originalLoan = original.value_or(*remaining);
    m.remainingBalance = *remaining;
    m.paymentFrequency = input.frequency;
    // Only the instalment of the chosen frequency is kept. The other is cleared to 0 or to none,
    // so a switch of frequency discards the old amount.
    m.monthlyInstallment = weekly ? 0 : *instalment;
    m.weeklyInstallment = weekly ? std::optional(*instalment) : std::nullopt;
    m.interestRate = interest ? std::optional(*interest) : std::nullopt;
    m.tenorMonths = qint64(*tenor);
    // A day of the month is forced into range, 0 becoming 1 and 40 becoming 31; the weekday is
    // taken as the form holds it.
    m.dueDay = weekly ? input.dueWeekday : std::clamp<qint64>(input.dueDay, 1, 31);
    m.paymentCreditLineId = input.paymentCreditLineId;
    return m;
}

std::optional<RecordPatch<Mortgage>> mortgageFormEdits(const MortgageInput& opened, const MortgageInput& current,
                                                      const pennrook::currency::MoneyDisplay& display)
{
    // The empty id is used only without a seed. Both mortgages then carry the same empty id, so it
    // does not show up as a change.
    const std::optional<Mortgage> edited = mortgageToSave(current, current.seed, QString(), display);
    if (!edited) return std::nullopt;
    // Fields that did not read when the form opened are compared with the mortgage as it was opened.
    const std::optional<Mortgage> before = mortgageToSave(opened, opened.seed, QString(), display);
    // The opened fields may fail to read, for example when a stored value breaks a rule of the
    // form; the seed itself then serves as the starting point.
    return RecordPatch<Mortgage>::between(before ? *before : opened.seed.value_or(Mortgage{}), *edited);
}

// Gives figures for any input: unreadable text counts as 0 in the sums, while the optional members
// still show that nothing was read. With 20000 at 1.25 % and fees of 100, the penalty is 250 and
// the cash out 20350; a balance of 150000 falls to 130000, as penalty and fees do not reduce the
// debt.
PrepaymentFigures prepaymentFigures(const PrepaymentInput& input, double remainingBalance,
                                    const pennrook::currency::MoneyDisplay& display)
{
    PrepaymentFigures f;
    f.principal = readMortgageAmount(input.principalText, display);
    f.penaltyRate = readMortgageRate(input.penaltyRateText).value_or(0);
    f.otherFees = readMortgageAmount(input.otherFeesText, display);
    f.revised = readMortgageAmount(input.revisedText, display);
    const double principal = f.principal.value_or(0);
    // Multiplied first, then divided, so 333 at 1.5 % is 4.995 and rounds to 5.
    f.penaltyAmount = pennrook::currency::roundHalfAwayFromZero(principal * f.penaltyRate / 100, 0);
    f.totalCashOut = principal + f.penaltyAmount + f.otherFees.value_or(0);
    // A principal above the balance gives 0 here and is not refused.
    f.principalAfter = std::max(0.0, remainingBalance - principal);
    return f;
}

namespace {

// Zero is refused here, though readMortgageAmount, which prepaymentFigures uses, accepts it.
Reading principalReading(const PrepaymentInput& input, const pennrook::currency::MoneyDisplay& display)
{
    return pennrook::currency::readMoneyInput(input.principalText, display, positiveRule(display));
}

Reading penaltyReading(const PrepaymentInput& input) { return locale::readTypedAmount(input.penaltyRateText, mortgageRateRule()); }

Reading feesReading(const PrepaymentInput& input, const pennrook::currency::MoneyDisplay& display)
{
    return pennrook::currency::readMoneyInput(input.otherFeesText, display, mortgageAmountRule(display));
}

Reading revisedReading(const PrepaymentInput& input, const pennrook::currency::MoneyDisplay& display)
{
    return pennrook::currency::readMoneyInput(input.revisedText, display, positiveRule(display));
}

bool lowersPayment(const PrepaymentInput& input) { return input.effect == MortgagePrepaymentEffect::lowerPayment; }

}  // namespace

bool canSavePrepayment(const PrepaymentInput& input, const pennrook::currency::MoneyDisplay& display)
{
    // The new instalment matters only while a lower payment is chosen, so bad text left in that
    // field does not block a shorter term.
    return principalReading(input, display) && readsOrEmpty(penaltyReading(input)) &&
           readsOrEmpty(feesReading(input, display)) && (!lowersPayment(input) || readsOrEmpty(revisedReading(input, display)));
}

std::optional<QString> principalIssue(const PrepaymentInput& input, const pennrook::currency::MoneyDisplay& display)
{
    return locale::amountIssueMessage(principalReading(input, display), positiveRule(display));
}

std::optional<QString> prepaymentIssue(const PrepaymentInput& input, const pennrook::currency::MoneyDisplay& display)
{
    if (auto issue = locale::amountIssueMessage(penaltyReading(input), mortgageRateRule()))
        return locale::fieldIssueMessage(u"loans.bankPenalty", issue);
    if (auto issue = locale::amountIssueMessage(feesReading(input, display), mortgageAmountRule(display)))
        return locale::fieldIssueMessage(u"loans.optionalFees", issue);
    // Follows the same condition as canSavePrepayment, so a field that does not block saving gives
    // no message.
    if (lowersPayment(input))
        if (auto issue = locale::amountIssueMessage(revisedReading(input, display), positiveRule(display)))
            return locale::fieldIssueMessage(u"loans.revisedInstallment", issue);
    return std::nullopt;
}

std::optional<MortgagePrepayment> prepaymentToSave(const PrepaymentInput& input, const QString& todayKey,
                                                   const QString& newId, const pennrook::currency::MoneyDisplay& display)
{
    // This check comes first because prepaymentFigures turns an unreadable rate into 0, which
    // would otherwise be saved as a real rate.
    if (!canSavePrepayment(input, display)) return std::nullopt;
    // The balance passed is 0 because principalAfter, the one figure that depends on it, is not
    // used here.
    const PrepaymentFigures f = prepaymentFigures(input, 0, display);
    const double principal = f.principal.value_or(0);
    const double fees = f.otherFees.value_or(0);
    const QString date = calendar::dayKey(input.date);
    const bool lower = input.effect == MortgagePrepaymentEffect::lowerPayment;
    // Adds what canSavePrepayment does not look at: the date, compared as day-key text, must not
    // be after today, and a lower payment needs a new instalment that is present, where the
    // earlier check lets an empty one pass.
    const bool valid = std::isfinite(principal) && principal > 0 && std::isfinite(f.penaltyRate) && f.penaltyRate >= 0 &&
                       f.penaltyRate <= 100 && fees >= 0 && date <= todayKey && (!lower || (f.revised && *f.revised > 0));
    if (!valid) return std::nullopt;
    MortgagePrepayment p;
    p.id = newId;
    p.date = date;
    p.principal = principal;
    p.penaltyRate = f.penaltyRate;
    p.penaltyAmount = f.penaltyAmount;
    p.otherFees = fees;
    p.effect = input.effect;
    // The revised text is read whatever the effect, so the amount is stored only for a lower
    // payment.
    if (lower) p.revisedMonthlyAmount = f.revised;
    return p;
}

}  // namespace pennrook::model::loans
