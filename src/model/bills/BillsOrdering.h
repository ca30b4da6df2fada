#pragma once

#include "locale/AppLanguage.h"
#include "model/calendar/Clock.h"
#include "model/bills/BillStatus.h"
#include "model/bills/BillsLoanPayment.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QLocale>

#include <array>

namespace pennrook::model::bills {

// The bills page's options; view state only, never stored.
enum class BillsSort { dueDate, amount, name };
enum class BillsFilter { all, unpaid, paid };
enum class BillsDonutPeriod { monthly, yearly };

inline constexpr std::array kAllBillsSorts{BillsSort::dueDate, BillsSort::amount, BillsSort::name};
inline constexpr std::array kAllBillsFilters{BillsFilter::all, BillsFilter::unpaid, BillsFilter::paid};
inline constexpr std::array kAllBillsDonutPeriods{BillsDonutPeriod::monthly, BillsDonutPeriod::yearly};

QString billsSortTitle(BillsSort sort, locale::AppLanguage language);
QString billsFilterTitle(BillsFilter filter, locale::AppLanguage language);
QString billsDonutPeriodTitle(BillsDonutPeriod period, locale::AppLanguage language);

// The bills in list order. Under every sort the base is the due-date order: unpaid bills first,
// each group by days to due (most overdue first); `amount` then orders by amount, largest first,
// and `name` by name in `locale`'s case-insensitive order, both stable over that base. Names are
// compared in the platform's locale, not the app language.
QList<Bill> sortedBills(const QList<Bill>& bills, BillsSort sort, const calendar::Clock& clock,
                        const QLocale& locale = QLocale());

// Bills and loan payments merged: bill rows then loan rows, each in the given order, sorted once
// (stable) by the sort's key alone (days to due, amount largest first, or name). Unlike
// `sortedBills` there is no paid-first rule here; equal keys keep bills before loans.
QList<BillsPayableRow> payableRows(const QList<Bill>& bills, const QList<BillsLoanPayment>& loans, BillsSort sort,
                                   const calendar::Clock& clock, const QLocale& locale = QLocale());

// The building blocks of the two orders above for callers that already hold each bill's current
// period (index for index with `bills`): they answer with positions, bills first, then loans.
QList<BillPeriod> billPeriods(const QList<Bill>& bills, const calendar::Clock& clock);
QList<qsizetype> sortedBillPositions(const QList<Bill>& bills, const QList<BillPeriod>& periods, BillsSort sort,
                                     const QLocale& locale);
QList<qsizetype> payableRowPositions(const QList<Bill>& bills, const QList<qint64>& billDays,
                                     const QList<BillsLoanPayment>& loans, BillsSort sort, const QLocale& locale);

// The bills that pass the paid filter, in their given order. `unpaid` and `paid` keep only bills
// due this month, so a weekly or yearly bill due in another month shows only under `all`.
QList<Bill> filteredBills(const QList<Bill>& bills, BillsFilter filter, const calendar::Clock& clock);

// Day `day` of this month; a day past the month's end carries into the next month (31 in April is
// 1 May), day 0 is the last day of the month before.
QDate dateOnDayOfCurrentMonth(int day, const calendar::Clock& clock);

}  // namespace pennrook::model::bills
