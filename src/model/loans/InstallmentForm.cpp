#include "model/loans/InstallmentForm.h"

#include "currency/MoneyText.h"
#include "locale/NumberText.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pennrook::model::InstallmentForm {

namespace {

QString trimmedBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

// A sign and ASCII digits, nothing else, within 64 bits.
std::optional<qint64> readWholeNumber(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c - u'0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

}  // namespace

QString amountText(double base, const currency::MoneyDisplay& money)
{
    if (!std::isfinite(base)) return {};
    return locale::groupAmountInput(currency::moneyInputText(base, std::nullopt, money));
}

std::optional<double> readAmount(const QString& text, const currency::MoneyDisplay& money)
{
    QString plain = text;
    plain.remove(u',');
    return currency::parseMoneyInput(plain, std::nullopt, money);
}

std::optional<std::pair<int, int>> readFirstPaymentMonth(const QString& text)
{
    QList<qint64> numbers;
    for (const QString& piece : text.split(u'-', Qt::SkipEmptyParts)) {
        if (std::optional<qint64> n = readWholeNumber(piece);
            n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max())
            numbers.append(*n);
    }
    if (numbers.size() != 2) return std::nullopt;
    return std::pair{int(numbers[0]), int(numbers[1])};
}

Draft draftFor(const std::optional<Installment>& plan, QDate today, const currency::MoneyDisplay& money)
{
    Draft d;
    d.firstYear = today.year();
    d.firstMonth = today.month();
    if (!plan) return d;
    d.name = plan->name;
    d.provider = plan->provider == QLatin1String("-") ? QString() : plan->provider;
    d.totalText = amountText(plan->totalAmount, money);
    d.remainingText = amountText(plan->remainingBalance, money);
    d.monthlyText = amountText(plan->monthlyInstallment, money);
    d.monthsText = QString::number(plan->remainingMonths);
    d.dueDay = plan->dueDay;
    if (const auto first = readFirstPaymentMonth(plan->firstPaymentMonth.value_or(QString()))) {
        d.hasFirstPayment = true;
        d.firstYear = first->first;
        d.firstMonth = first->second;
    }
    d.paymentCreditLineId = plan->paymentCreditLineId;
    return d;
}

std::optional<qint64> derivedMonths(const Draft& draft, const currency::MoneyDisplay& money)
{
    const std::optional<double> remaining = readAmount(draft.remainingText, money);
    const std::optional<double> monthly = readAmount(draft.monthlyText, money);
    if (!remaining || !monthly || !(*monthly > 0)) return std::nullopt;
    const double months = std::ceil(*remaining / *monthly);
    // Bounded below as well, so that the count always fits: a negative balance is typed on purpose
    // only for a small debt in credit.
    return qint64(std::clamp(months, -1e15, double(kMaxTermMonths)));
}

std::optional<qint64> enteredMonths(const Draft& draft, const currency::MoneyDisplay& money)
{
    if (const std::optional<qint64> typed = readWholeNumber(draft.monthsText)) return typed;
    return derivedMonths(draft, money);
}

bool canSave(const Draft& draft, const currency::MoneyDisplay& money)
{
    if (trimmedBlanks(draft.name).isEmpty()) return false;
    if (!readAmount(draft.remainingText, money)) return false;
    const std::optional<double> monthly = readAmount(draft.monthlyText, money);
    return monthly && *monthly > 0;
}

std::optional<Installment> record(const Draft& draft, const std::optional<Installment>& editing, const QString& newId,
                                  const currency::MoneyDisplay& money)
{
    const std::optional<double> remaining = readAmount(draft.remainingText, money);
    const std::optional<double> monthly = readAmount(draft.monthlyText, money);
    if (!remaining || !monthly) return std::nullopt;
    Installment plan;
    plan.id = editing ? editing->id : newId;
    plan.name = trimmedBlanks(draft.name);
    const QString provider = trimmedBlanks(draft.provider);
    plan.provider = provider.isEmpty() ? QStringLiteral("-") : provider;
    plan.totalAmount = readAmount(draft.totalText, money).value_or(*remaining);
    plan.remainingBalance = *remaining;
    plan.monthlyInstallment = *monthly;
    plan.remainingMonths = enteredMonths(draft, money).value_or(0);
    plan.dueDay = std::clamp<qint64>(draft.dueDay, 1, 31);
    if (draft.hasFirstPayment)
        plan.firstPaymentMonth = QString::asprintf("%04d-%02d", draft.firstYear, draft.firstMonth);
    plan.paymentCreditLineId = draft.paymentCreditLineId;
    if (editing) {
        plan.schedulePaidIds = editing->schedulePaidIds;
        plan.ownerAccountId = editing->ownerAccountId;
        plan.schedulePaymentWeeks = editing->schedulePaymentWeeks;
    }
    return plan;
}

AppData upserting(const AppData& data, const Installment& plan)
{
    QList<Installment> plans = data.installments;
    const auto it = std::find_if(plans.begin(), plans.end(), [&](const Installment& p) { return p.id == plan.id; });
    if (it != plans.end()) *it = plan;
    else plans.append(plan);
    return data.withInstallments(plans);
}

}  // namespace pennrook::model::InstallmentForm
