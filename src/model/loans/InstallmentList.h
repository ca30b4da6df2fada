#pragma once

#include "model/loans/InstallmentSchedule.h"

#include "locale/AppLanguage.h"

#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::model {

struct CreditLine;

// The installments page's list and detail figures: the list orders, the selection that falls back
// to the first plan, and the progress of a plan. Worked out again on every redraw; the schedule rows
// come from the caller (the store's per-day cache), so a redraw does not rebuild them.
namespace loans {

enum class InstallmentSort { amount, dueDate, name };

// The three orders in the menu's order.
const QList<InstallmentSort>& allInstallmentSorts();
// "bills.sortAmount", "bills.sortDueDate", "bills.sortName".
QString installmentSortLabelKey(InstallmentSort sort);

using InstallmentRowsOf = std::function<QList<InstallmentMonthlyRow>(const Installment&)>;

// The due-date key of a plan: the date of its first month not paid, "9999" when every month is paid
// (or the plan has no schedule), so such plans come last.
QString installmentDueKey(const QList<InstallmentMonthlyRow>& rows);

// The plans in the chosen order; every order is stable, so plans that compare equal keep their
// stored order. By amount the larger remaining balance comes first; by name the case-insensitive
// order of the user's locale; by due date the earlier open month, where plans sharing an id share the
// key of the first of them.
QList<Installment> sortedInstallments(const QList<Installment>& plans, InstallmentSort sort, const InstallmentRowsOf& rowsOf, const QLocale& locale);

// The plan shown in the detail: the one `selectedId` names, else the first of the list; none for an
// empty list.
std::optional<qsizetype> selectedInstallmentIndex(const QList<Installment>& sorted, const std::optional<QString>& selectedId);

// The card's bar: the share paid of the total, unclamped (the bar clamps it); 0 without a total.
double installmentCardProgress(const Installment& plan);
// The detail's progress: the whole percent paid (halves away from zero, never above 100 or below
// 0) and the bar's fraction held to 0...1.
int installmentProgressPercent(const Installment& plan);
double installmentProgressFraction(const Installment& plan);

// The first month not paid; none when every month is paid.
std::optional<qsizetype> nextInstallmentRowIndex(const QList<InstallmentMonthlyRow>& rows);

// The detail's line under the name: provider (unless "-"), the paying card's name and the due day,
// those present joined with " · ".
QString installmentDetailSubtitle(const Installment& plan, const CreditLine* paymentCard, locale::AppLanguage language);

// The first line of the document whose id the plan names as its paying card; none without one.
const CreditLine* installmentPaymentCard(const Installment& plan, const QList<CreditLine>& lines);

}  // namespace loans

}  // namespace pennrook::model
