#include "model/loans/InstallmentList.h"

#include "model/document/CreditLineOperations.h"

#include "locale/Localize.h"

#include <QtCore/QCollator>
#include <QtCore/QHash>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace pennrook::model::loans {

const QList<InstallmentSort>& allInstallmentSorts()
{
    static const QList<InstallmentSort> sorts = {InstallmentSort::amount, InstallmentSort::dueDate, InstallmentSort::name};
    return sorts;
}

QString installmentSortLabelKey(InstallmentSort sort)
{
    switch (sort) {
    case InstallmentSort::amount: return QStringLiteral("bills.sortAmount");
    case InstallmentSort::dueDate: return QStringLiteral("bills.sortDueDate");
    case InstallmentSort::name: return QStringLiteral("bills.sortName");
    }
    return {};
}

QString installmentDueKey(const QList<InstallmentMonthlyRow>& rows)
{
    for (const InstallmentMonthlyRow& row : rows)
        if (!row.paid) return row.date;
    return QStringLiteral("9999");
}

QList<Installment> sortedInstallments(const QList<Installment>& plans, InstallmentSort sort, const InstallmentRowsOf& rowsOf, const QLocale& locale)
{
    QList<Installment> out = plans;
    switch (sort) {
    case InstallmentSort::amount:
        std::stable_sort(out.begin(), out.end(), [](const Installment& a, const Installment& b) {
            return a.remainingBalance > b.remainingBalance;
        });
        break;
    case InstallmentSort::name: {
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(out.begin(), out.end(), [&collator](const Installment& a, const Installment& b) {
            return collator.compare(a.name, b.name) < 0;
        });
        break;
    }
    case InstallmentSort::dueDate: {
        // Keyed by id: a plan whose id another plan already holds takes that plan's key.
        QHash<QString, QString> keys;
        keys.reserve(plans.size());
        for (const Installment& plan : plans)
            if (!keys.contains(plan.id)) keys.insert(plan.id, installmentDueKey(rowsOf(plan)));
        std::stable_sort(out.begin(), out.end(), [&keys](const Installment& a, const Installment& b) {
            return keys.value(a.id) < keys.value(b.id);
        });
        break;
    }
    }
    return out;
}

std::optional<qsizetype> selectedInstallmentIndex(const QList<Installment>& sorted, const std::optional<QString>& selectedId)
{
    if (sorted.isEmpty()) return std::nullopt;
    if (selectedId)
        for (qsizetype i = 0; i < sorted.size(); ++i)
            if (sorted[i].id == *selectedId) return i;
    return 0;
}

double installmentCardProgress(const Installment& plan)
{
    return plan.totalAmount > 0 ? 1.0 - plan.remainingBalance / plan.totalAmount : 0.0;
}

int installmentProgressPercent(const Installment& plan)
{
    if (!(plan.totalAmount > 0)) return 0;
    const double paid = (plan.totalAmount - plan.remainingBalance) / plan.totalAmount;
    if (!(paid > 0)) return 0;
    return int(std::round(std::min(paid, 1.0) * 100));
}

double installmentProgressFraction(const Installment& plan)
{
    if (!(plan.totalAmount > 0)) return 0;
    const double paid = (plan.totalAmount - plan.remainingBalance) / plan.totalAmount;
    return std::isfinite(paid) ? std::clamp(paid, 0.0, 1.0) : 0.0;
}

std::optional<qsizetype> nextInstallmentRowIndex(const QList<InstallmentMonthlyRow>& rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!rows[i].paid) return i;
    return std::nullopt;
}

QString installmentDetailSubtitle(const Installment& plan, const CreditLine* paymentCard, locale::AppLanguage language)
{
    QStringList parts;
    if (plan.provider != QLatin1String("-")) parts.append(plan.provider);
    if (paymentCard) parts.append(displayName(*paymentCard));
    parts.append(locale::localize(u"mac.dueDayN", {{u"day", QString::number(plan.dueDay)}}, language));
    return parts.join(QStringLiteral(" \u00B7 "));
}

const CreditLine* installmentPaymentCard(const Installment& plan, const QList<CreditLine>& lines)
{
    if (!plan.paymentCreditLineId) return nullptr;
    for (const CreditLine& line : lines)
        if (line.id == *plan.paymentCreditLineId) return &line;
    return nullptr;
}

}  // namespace pennrook::model::loans
