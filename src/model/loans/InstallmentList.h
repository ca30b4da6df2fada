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
namespace InstallmentList {

enum class Sort { amount, dueDate, name };

// The three orders in the menu's order.
const QList<Sort>& allSorts();
// "bills.sortAmount", "bills.sortDueDate", "bills.sortName".
QString sortLabelKey(Sort sort);

using RowsOf = std::function<QList<InstallmentMonthlyRow>(const Installment&)>;

// The due-date key of a plan: the date of its first month not paid, "9999" when every month is paid
// (or the plan has no schedule), so such plans come last.
QString dueKey(const QList<InstallmentMonthlyRow>& rows);

// The plans in the chosen order; every order is stable, so plans that compare equal keep their
// stored order. By amount the larger remaining balance comes first; by name the case-insensitive
// order of the user's locale; by due date the earlier open month, where plans sharing an id share the
// key of the first of them.
QList<Installment> sorted(const QList<Installment>& plans, Sort sort, const RowsOf& rowsOf, const QLocale& locale);

// The plan shown in the detail: the one `selectedId` names, else the first of the list; none for an
// empty list.
std::optional<qsizetype> selectedIndex(const QList<Installment>& sorted, const std::optional<QString>& selectedId);

// The card's bar: the share paid of the total, unclamped (the bar clamps it); 0 without a total.
double cardProgress(const Installment& plan);
// The detail's progress: the whole percent paid (halves away from zero, never above 100 or below
// 0) and the bar's fraction held to 0...1.
int progressPercent(const Installment& plan);
double progressFraction(const Installment& plan);

// The first month not paid; none when every month is paid.
std::optional<qsizetype> nextRowIndex(const QList<InstallmentMonthlyRow>& rows);

// The detail's line under the name: provider (unless "-"), the paying card's name and the due day,
// those present joined with " · ".
QString detailSubtitle(const Installment& plan, const CreditLine* paymentCard, locale::AppLanguage language);

// The first line of the document whose id the plan names as its paying card; none without one.
const CreditLine* paymentCard(const Installment& plan, const QList<CreditLine>& lines);

}  // namespace InstallmentList

}  // namespace pennrook::model
