/*
 * Carries an installment plan between its stored record and the texts of its edit form.
 * installmentDraftFor fills a draft and keeps the plan as its seed; the readings, issue messages
 * and save check then all parse the draft's texts through the same few helpers, so they agree on
 * what is valid. installmentRecord turns a draft back into a plan, and installmentFormEdits
 * compares the plans made from the opened and the current draft. The last two functions return a
 * new AppData and leave the given one as it was. Pass the same money display throughout, because
 * the amount texts are written and read in its currency.
 */
#include "model/loans/InstallmentForm.h"

#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "locale/NumberText.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pennrook::model::loans {

namespace {

QString trimmedBlanks(const QString& text)
{
    // Strips spaces and tabs only; other white space, such as a line break, stays.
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
        // Tested before multiplying, so the value cannot overflow. The digits are read as a
        // positive number first, so the lowest 64-bit value is refused too.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

}  // namespace

QString installmentAmountText(double base, const pennrook::currency::MoneyDisplay& money)
{
    // A value that is not finite gives an empty field.
    if (!std::isfinite(base)) return {};
    return locale::groupAmountInput(pennrook::currency::moneyInputText(base, std::nullopt, money));
}

locale::AmountRule installmentAmountRule(const pennrook::currency::MoneyDisplay& money) { return pennrook::currency::moneyRule(money.code); }

locale::AmountRule installmentTermRule() { return locale::AmountRule::count(double(kMaxInstallmentTermMonths)); }

std::optional<double> readInstallmentAmount(const QString& text, const pennrook::currency::MoneyDisplay& money)
{
    // Drops the reason for a refusal; the issue functions below keep it for their messages.
    const auto value = pennrook::currency::readMoneyInput(text, money, installmentAmountRule(money));
    return value ? std::optional(*value) : std::nullopt;
}

namespace {

using Reading = std::expected<double, locale::AmountIssue>;

Reading seededAmount(const QString& text, std::optional<double> stored, const pennrook::currency::MoneyDisplay& money,
                     const locale::AmountRule& rule)
{
    // The stored value travels with the text installmentDraftFor wrote for it, so the reader can
    // tell a field left alone from a typed one. Both texts must come from installmentAmountText:
    // formatting one of them differently would make an untouched field look typed.
    return pennrook::currency::readSeededMoney(text, stored, stored ? installmentAmountText(*stored, money) : QString(), money, rule);
}

std::optional<double> seedOf(const InstallmentDraft& d, double Installment::* field)
{
    // Unary * binds before .*, so this reads the field of the plan in the seed. A draft for a new
    // plan has no seed and gives nothing.
    return d.seed ? std::optional(*d.seed.*field) : std::nullopt;
}

locale::AmountRule monthlyRule(const pennrook::currency::MoneyDisplay& money)
{
    locale::AmountRule rule = installmentAmountRule(money);
    // A payment of zero would never pay the balance off, and derivedInstallmentMonths divides by
    // it.
    rule.allowsZero = false;
    return rule;
}

Reading remainingReading(const InstallmentDraft& d, const pennrook::currency::MoneyDisplay& money)
{
    return seededAmount(d.remainingText, seedOf(d, &Installment::remainingBalance), money, installmentAmountRule(money));
}

Reading monthlyReading(const InstallmentDraft& d, const pennrook::currency::MoneyDisplay& money)
{
    return seededAmount(d.monthlyText, seedOf(d, &Installment::monthlyInstallment), money, monthlyRule(money));
}

Reading totalReading(const InstallmentDraft& d, const pennrook::currency::MoneyDisplay& money)
{
    return seededAmount(d.totalText, seedOf(d, &Installment::totalAmount), money, installmentAmountRule(money));
}

Reading termReading(const InstallmentDraft& d) { return locale::readTypedAmount(d.monthsText, installmentTermRule()); }

// An optional field is fine empty; a required one is not, but says nothing until typed.
bool reads(const Reading& r, bool optional) { return r || (optional && r.error() == locale::AmountIssue::empty); }

}  // namespace

std::optional<std::pair<int, int>> readFirstPaymentMonth(const QString& text)
{
    // Pieces that are empty or are not whole numbers within int are left out before the count.
    // "2025-08" gives 2025 and 8; "2025-08-01" has three numbers and gives nothing.
    QList<qint64> numbers;
    for (const QString& piece : text.split(u'-', Qt::SkipEmptyParts)) {
        if (std::optional<qint64> n = readWholeNumber(piece);
            n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max())
            numbers.append(*n);
    }
    if (numbers.size() != 2) return std::nullopt;
    return std::pair{int(numbers[0]), int(numbers[1])};
}

InstallmentDraft installmentDraftFor(const std::optional<Installment>& plan, QDate today, const pennrook::currency::MoneyDisplay& money)
{
    InstallmentDraft d;
    // Today's month is only the starting choice; it also stays when the plan's stored month does
    // not read.
    d.firstYear = today.year();
    d.firstMonth = today.month();
    if (!plan) return d;
    d.name = plan->name;
    // "-" is how a plan stores having no provider; installmentRecord writes it back for an empty
    // field.
    d.provider = plan->provider == QLatin1String("-") ? QString() : plan->provider;
    d.totalText = installmentAmountText(plan->totalAmount, money);
    d.remainingText = installmentAmountText(plan->remainingBalance, money);
    d.monthlyText = installmentAmountText(plan->monthlyInstallment, money);
    d.monthsText = QString::number(plan->remainingMonths);
    d.dueDay = plan->dueDay;
    if (const auto first = readFirstPaymentMonth(plan->firstPaymentMonth.value_or(QString()))) {
        d.hasFirstPayment = true;
        d.firstYear = first->first;
        d.firstMonth = first->second;
    }
    d.paymentCreditLineId = plan->paymentCreditLineId;
    d.seed = plan;
    return d;
}

std::optional<qint64> derivedInstallmentMonths(const InstallmentDraft& draft, const pennrook::currency::MoneyDisplay& money)
{
    const Reading remaining = remainingReading(draft, money);
    const Reading monthly = monthlyReading(draft, money);
    if (!remaining || !monthly || !(*monthly > 0)) return std::nullopt;
    // A last partial payment takes a whole month: 1,000,000 left at 300,000 a month is 3.33, so 4
    // months. A balance of 0 gives 0 months.
    const double months = std::ceil(*remaining / *monthly);
    // Clamped while still a double, because converting one beyond the 64-bit range to an integer
    // is undefined.
    return qint64(std::clamp(months, 0.0, double(kMaxInstallmentTermMonths)));
}

std::optional<qint64> enteredInstallmentMonths(const InstallmentDraft& draft, const pennrook::currency::MoneyDisplay& money)
{
    const Reading typed = termReading(draft);
    // A typed term wins over the derived one. Only an empty field falls back to the figures; a
    // text that does not read gives nothing, so a typing mistake is not replaced by a computed
    // term.
    if (typed) return qint64(*typed);
    if (typed.error() == locale::AmountIssue::empty) return derivedInstallmentMonths(draft, money);
    return std::nullopt;
}

std::optional<QString> installmentMonthlyIssue(const InstallmentDraft& draft, const pennrook::currency::MoneyDisplay& money)
{
    // The message gets the rule the reading used, so a limit it names is the one that was applied.
    return locale::amountIssueMessage(monthlyReading(draft, money), monthlyRule(money));
}

std::optional<QString> installmentFiguresIssue(const InstallmentDraft& draft, const pennrook::currency::MoneyDisplay& money)
{
    const locale::AmountRule rule = installmentAmountRule(money);
    // Reports the first problem only, in the order remaining, total, term. The monthly payment is
    // left to installmentMonthlyIssue.
    if (auto issue = locale::amountIssueMessage(remainingReading(draft, money), rule))
        return locale::fieldIssueMessage(u"installments.remaining", issue);
    if (auto issue = locale::amountIssueMessage(totalReading(draft, money), rule))
        return locale::fieldIssueMessage(u"installments.totalLoanLabel", issue);
    if (auto issue = locale::amountIssueMessage(termReading(draft), installmentTermRule()))
        return locale::fieldIssueMessage(u"installments.remainingTermLabel", issue);
    return std::nullopt;
}

bool canSaveInstallment(const InstallmentDraft& draft, const pennrook::currency::MoneyDisplay& money)
{
    // The name is checked only here: installmentRecord repeats the checks on the figures but would
    // build a plan with an empty name.
    if (trimmedBlanks(draft.name).isEmpty()) return false;
    return reads(remainingReading(draft, money), false) && reads(monthlyReading(draft, money), false) &&
           reads(totalReading(draft, money), true) && reads(termReading(draft), true);
}

std::optional<Installment> installmentRecord(const InstallmentDraft& draft, const std::optional<Installment>& editing, const QString& newId,
                                  const pennrook::currency::MoneyDisplay& money)
{
    const Reading remaining = remainingReading(draft, money);
    const Reading monthly = monthlyReading(draft, money);
    const Reading total = totalReading(draft, money);
    // From here on the remaining and monthly amounts can be dereferenced; the total and the term
    // may still be empty.
    if (!remaining || !monthly || !reads(total, true) || !reads(termReading(draft), true)) return std::nullopt;
    // An edit starts from the plan as opened, so that what the form does not show is the same in
    // every plan it makes and never counts as changed.
    Installment plan = editing ? *editing : Installment{};
    if (!editing) plan.id = newId;
    plan.name = trimmedBlanks(draft.name);
    const QString provider = trimmedBlanks(draft.provider);
    plan.provider = provider.isEmpty() ? QStringLiteral("-") : provider;
    // An empty total means the loan counts as just begun, with the remaining balance as its total.
    plan.totalAmount = total.value_or(*remaining);
    plan.remainingBalance = *remaining;
    plan.monthlyInstallment = *monthly;
    // The 0 is reached when the term is empty and the monthly amount is not above 0, as nothing
    // can be derived then.
    plan.remainingMonths = enteredInstallmentMonths(draft, money).value_or(0);
    plan.dueDay = std::clamp<qint64>(draft.dueDay, 1, 31);
    // Zero-padded to the form readFirstPaymentMonth reads back: 2025 and 8 become "2025-08".
    plan.firstPaymentMonth = draft.hasFirstPayment
                                 ? std::optional(QString::asprintf("%04d-%02d", draft.firstYear, draft.firstMonth))
                                 : std::nullopt;
    plan.paymentCreditLineId = draft.paymentCreditLineId;
    return plan;
}

std::optional<RecordPatch<Installment>> installmentFormEdits(const InstallmentDraft& opened, const InstallmentDraft& current,
                                                            const pennrook::currency::MoneyDisplay& money)
{
    // Nothing when the current figures do not read. The id may be empty, because an edited plan
    // keeps its seed's id.
    const std::optional<Installment> edited = installmentRecord(current, current.seed, QString(), money);
    if (!edited) return std::nullopt;
    // Fields that did not read when the form opened are compared with the plan as it was opened.
    const std::optional<Installment> before = installmentRecord(opened, opened.seed, QString(), money);
    // Both sides went through installmentRecord, so its own tidying is not taken for an edit: a
    // stored due day of 0 becomes 1 in both plans and shows no difference.
    return RecordPatch<Installment>::between(before ? *before : opened.seed.value_or(Installment{}), *edited);
}

AppData addingInstallment(const AppData& data, const Installment& plan)
{
    QList<Installment> plans = data.installments;
    plans.append(plan);
    return data.withInstallments(std::move(plans));
}

SaveOverRecord savingInstallmentEdits(const AppData& data, const QString& planId, const RecordPatch<Installment>& edits)
{
    QList<Installment> plans = data.installments;
    const auto it = std::find_if(plans.begin(), plans.end(), [&](const Installment& p) { return p.id == planId; });
    // A plan that is gone and one the edits were not made for are both reported as deleted. The
    // edits go onto the plan as it stands in `data` now, not onto the copy the form opened with.
    if (it == plans.end() || !edits.isFor(*it)) return std::unexpected(SaveOverRecordError::recordDeleted);
    *it = edits.appliedTo(*it);
    return data.withInstallments(std::move(plans));
}

}  // namespace pennrook::model::loans
