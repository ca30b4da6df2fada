#include "model/loans/MortgageForms.h"

#include "model/Clock.h"

#include "locale/FigureTexts.h"
#include "locale/NumberText.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::MortgageForms {

std::optional<double> readAmount(const QString& text, const currency::MoneyDisplay& display)
{
    QString plain = text;
    plain.remove(u',');
    return currency::parseMoneyInput(plain, std::nullopt, display);
}

std::optional<double> readRate(const QString& text)
{
    QString plain = text;
    plain.replace(u',', u'.');
    return locale::parseCDecimal(plain);
}

std::optional<qint64> readWholeNumber(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (i == text.size()) return std::nullopt;
    for (qsizetype k = i; k < text.size(); ++k)
        if (text[k] < u'0' || text[k] > u'9') return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

QString amountText(double base, const currency::MoneyDisplay& display)
{
    const QString plain = currency::moneyInputText(base, std::nullopt, display);
    return plain.isEmpty() ? plain : locale::groupAmountInput(plain);
}

QString trimmedName(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    return text.mid(first, last - first);
}

MortgageInput mortgageInput(const std::optional<Mortgage>& mortgage, const currency::MoneyDisplay& display)
{
    MortgageInput input;
    if (!mortgage) return input;
    const Mortgage& m = *mortgage;
    const bool weekly = m.paymentFrequency == MortgagePaymentFrequency::weekly;
    input.propertyName = m.propertyName;
    input.bankName = m.bankName;
    input.originalLoanText = amountText(m.originalLoan, display);
    input.remainingBalanceText = amountText(m.remainingBalance, display);
    input.frequency = m.paymentFrequency;
    input.monthlyText = amountText(m.monthlyInstallment, display);
    input.weeklyText = m.weeklyInstallment ? amountText(*m.weeklyInstallment, display) : QString();
    input.interestText = m.interestRate ? locale::trimmedNumberText(*m.interestRate) : QString();
    input.tenorText = QString::number(m.tenorMonths);
    input.dueDay = weekly ? 5 : m.dueDay;
    input.dueWeekday = weekly ? m.dueDay : 1;
    input.paymentCreditLineId = m.paymentCreditLineId;
    return input;
}

bool canSaveMortgage(const MortgageInput& input, const currency::MoneyDisplay& display)
{
    if (trimmedName(input.propertyName).isEmpty() || trimmedName(input.bankName).isEmpty()) return false;
    if (!readAmount(input.remainingBalanceText, display)) return false;
    const auto tenor = readWholeNumber(input.tenorText);
    if (!tenor || *tenor <= 0) return false;
    const bool weekly = input.frequency == MortgagePaymentFrequency::weekly;
    const auto instalment = readAmount(weekly ? input.weeklyText : input.monthlyText, display);
    return instalment && *instalment > 0;
}

std::optional<Mortgage> mortgageToSave(const MortgageInput& input, const std::optional<Mortgage>& editing,
                                       const QString& newId, const currency::MoneyDisplay& display)
{
    const auto remaining = readAmount(input.remainingBalanceText, display);
    if (!remaining) return std::nullopt;
    const bool weekly = input.frequency == MortgagePaymentFrequency::weekly;
    Mortgage m;
    if (editing) {
        m.id = editing->id;
        m.schedule = editing->schedule;
        m.prepayments = editing->prepayments;
        m.ownerAccountId = editing->ownerAccountId;
    } else {
        m.id = newId;
    }
    m.propertyName = trimmedName(input.propertyName);
    m.bankName = trimmedName(input.bankName);
    m.originalLoan = readAmount(input.originalLoanText, display).value_or(*remaining);
    m.remainingBalance = *remaining;
    m.paymentFrequency = input.frequency;
    m.monthlyInstallment = weekly ? 0 : readAmount(input.monthlyText, display).value_or(0);
    if (weekly) m.weeklyInstallment = readAmount(input.weeklyText, display);
    m.interestRate = readRate(input.interestText);
    m.tenorMonths = readWholeNumber(input.tenorText).value_or(0);
    m.dueDay = weekly ? input.dueWeekday : std::clamp<qint64>(input.dueDay, 1, 31);
    m.paymentCreditLineId = input.paymentCreditLineId;
    return m;
}

PrepaymentFigures prepaymentFigures(const PrepaymentInput& input, double remainingBalance,
                                    const currency::MoneyDisplay& display)
{
    PrepaymentFigures f;
    f.principal = readAmount(input.principalText, display);
    f.penaltyRate = readRate(input.penaltyRateText).value_or(0);
    f.otherFees = readAmount(input.otherFeesText, display);
    f.revised = readAmount(input.revisedText, display);
    const double principal = f.principal.value_or(0);
    // Multiplied first, then divided, so 333 at 1.5 % is 4.995 and rounds to 5.
    f.penaltyAmount = currency::roundHalfAwayFromZero(principal * f.penaltyRate / 100, 0);
    f.totalCashOut = principal + f.penaltyAmount + f.otherFees.value_or(0);
    f.principalAfter = std::max(0.0, remainingBalance - principal);
    return f;
}

bool canSavePrepayment(const PrepaymentInput& input, const currency::MoneyDisplay& display)
{
    const auto principal = readAmount(input.principalText, display);
    return principal && *principal > 0;
}

std::optional<MortgagePrepayment> prepaymentToSave(const PrepaymentInput& input, const QString& todayKey,
                                                   const QString& newId, const currency::MoneyDisplay& display)
{
    const PrepaymentFigures f = prepaymentFigures(input, 0, display);
    const double principal = f.principal.value_or(0);
    const double fees = f.otherFees.value_or(0);
    const QString date = dayKey(input.date);
    const bool lower = input.effect == MortgagePrepaymentEffect::lowerPayment;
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
    if (lower) p.revisedMonthlyAmount = f.revised;
    return p;
}

}  // namespace pennrook::model::MortgageForms
