/*
 * Sorts and filters bills, alone or merged with loan payments, and supplies the titles of those
 * choices. The sorting works on positions instead of records: one function returns a list of
 * indexes, and a thin wrapper turns them into bills or rows. Callers that already hold the periods
 * can use the index functions directly and skip that work. Each sort is stable, so the order of
 * equal keys comes from the order that went in.
 */
#include "model/bills/BillsOrdering.h"

#include "locale/Localize.h"
#include "model/bills/BillStatus.h"

#include <QtCore/QCollator>

#include <algorithm>
#include <numeric>

namespace pennrook::model::bills {

using locale::localize;

namespace {

// Shared by both name sorts so that bills and merged rows follow the same rule. Names that differ
// only in case are meant to tie and keep their earlier order.
QCollator billNameCollator(const QLocale& locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

}  // namespace

QString billsSortTitle(BillsSort sort, locale::AppLanguage language)
{
    switch (sort) {
    case BillsSort::dueDate: return localize(u"bills.sortDueDate", {}, language);
    case BillsSort::amount: return localize(u"bills.sortAmount", {}, language);
    case BillsSort::name: return localize(u"bills.sortName", {}, language);
    }
    // Reached only by a value outside the enum, which gets an empty title.
    return {};
}

QString billsFilterTitle(BillsFilter filter, locale::AppLanguage language)
{
    switch (filter) {
    case BillsFilter::all: return localize(u"bills.filterAll", {}, language);
    case BillsFilter::unpaid: return localize(u"bills.filterUnpaid", {}, language);
    case BillsFilter::paid: return localize(u"bills.filterPaid", {}, language);
    }
    return {};
}

QString billsDonutPeriodTitle(BillsDonutPeriod period, locale::AppLanguage language)
{
    return localize(period == BillsDonutPeriod::monthly ? u"bills.monthly" : u"bills.yearly", {}, language);
}

QList<BillPeriod> billPeriods(const QList<Bill>& bills, const calendar::Clock& clock)
{
    // Keeps one period per bill in the same order, which the position functions rely on when they
    // index both lists with one number.
    QList<BillPeriod> periods;
    periods.reserve(bills.size());
    for (const Bill& b : bills) periods.append(billPeriod(b, clock));
    return periods;
}

QList<qsizetype> sortedBillPositions(const QList<Bill>& bills, const QList<BillPeriod>& periods, BillsSort sort,
                                     const QLocale& locale)
{
    QList<qsizetype> order(bills.size());
    std::iota(order.begin(), order.end(), 0);
    // The base order is built for every sort, because the later sorts keep it for ties. Periods of
    // (paid, 2 days), (unpaid, 5) and (unpaid, -1) give the positions 2, 1, 0.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (periods[a].paid != periods[b].paid) return !periods[a].paid;
        return periods[a].daysLeft < periods[b].daysLeft;
    });
    switch (sort) {
    case BillsSort::dueDate: break;
    case BillsSort::amount:
        // Amount outranks the paid state here, which only settles ties. With amounts 50, 80 and 50
        // over the base 2, 1, 0 the result is 1, 2, 0.
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return bills[a].amount > bills[b].amount; });
        break;
    case BillsSort::name: {
        const QCollator collator = billNameCollator(locale);
        // Sort keys are made once per bill, so comparisons don't have to collate the text again.
        // They are indexed by position in `bills`, not by place in `order`.
        QList<QCollatorSortKey> names;
        names.reserve(bills.size());
        for (const Bill& b : bills) names.append(collator.sortKey(b.name));
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return names[a].compare(names[b]) < 0; });
        break;
    }
    }
    return order;
}

QList<Bill> sortedBills(const QList<Bill>& bills, BillsSort sort, const calendar::Clock& clock, const QLocale& locale)
{
    QList<Bill> out;
    out.reserve(bills.size());
    for (qsizetype i : sortedBillPositions(bills, billPeriods(bills, clock), sort, locale)) out.append(bills[i]);
    return out;
}

QList<qsizetype> payableRowPositions(const QList<Bill>& bills, const QList<qint64>& billDays,
                                     const QList<BillsLoanPayment>& loans, BillsSort sort, const QLocale& locale)
{
    const qsizetype billCount = bills.size();
    // One number covers both lists: positions below `billCount` are bills and the rest are loans.
    // With 3 bills and 2 loans, position 4 is `loans[1]`.
    QList<qsizetype> order(billCount + loans.size());
    std::iota(order.begin(), order.end(), 0);
    switch (sort) {
    case BillsSort::dueDate: {
        // `billDays` is read only under this sort, where it needs one entry per bill; the other
        // sorts accept it empty.
        const auto days = [&](qsizetype i) { return i < billCount ? billDays[i] : loans[i - billCount].item.daysLeft; };
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return days(a) < days(b); });
        break;
    }
    case BillsSort::amount: {
        const auto amount = [&](qsizetype i) { return i < billCount ? bills[i].amount : loans[i - billCount].item.amount; };
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return amount(a) > amount(b); });
        break;
    }
    case BillsSort::name: {
        const QCollator collator = billNameCollator(locale);
        // Bills must be added before loans, so that `names[i]` belongs to position `i`.
        QList<QCollatorSortKey> names;
        names.reserve(order.size());
        for (const Bill& b : bills) names.append(collator.sortKey(b.name));
        for (const BillsLoanPayment& l : loans) names.append(collator.sortKey(l.item.name));
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return names[a].compare(names[b]) < 0; });
        break;
    }
    }
    return order;
}

QList<BillsPayableRow> payableRows(const QList<Bill>& bills, const QList<BillsLoanPayment>& loans, BillsSort sort,
                                   const calendar::Clock& clock, const QLocale& locale)
{
    // Periods are worked out only when sorting by due date; otherwise the list stays empty and
    // isn't read.
    QList<qint64> days;
    if (sort == BillsSort::dueDate) {
        days.reserve(bills.size());
        for (const Bill& b : bills) days.append(billPeriod(b, clock).daysLeft);
    }
    QList<BillsPayableRow> rows;
    rows.reserve(bills.size() + loans.size());
    for (qsizetype i : payableRowPositions(bills, days, loans, sort, locale)) {
        if (i < bills.size())
            rows.append({bills[i]});
        else
            rows.append({loans[i - bills.size()]});
    }
    return rows;
}

QList<Bill> filteredBills(const QList<Bill>& bills, BillsFilter filter, const calendar::Clock& clock)
{
    // Returns before the month test, so bills due in other months survive only here.
    if (filter == BillsFilter::all) return bills;
    const bool wantPaid = filter == BillsFilter::paid;
    const QDate today = clock.today();
    QList<Bill> kept;
    for (const Bill& b : bills) {
        const BillPeriod p = billPeriod(b, clock);
        // Both year and month are compared, so a yearly bill due in the same month of next year
        // doesn't pass.
        if (p.due.year() == today.year() && p.due.month() == today.month() && p.paid == wantPaid) kept.append(b);
    }
    return kept;
}

QDate dateOnDayOfCurrentMonth(int day, const calendar::Clock& clock)
{
    const QDate today = clock.today();
    // Counting from the 1st lets days outside the month carry over instead of making an invalid
    // date: day 31 in April is 1 April plus 30 days. Widening to 64 bits keeps the subtraction
    // from overflowing for the lowest int.
    const QDate date = QDate(today.year(), today.month(), 1).addDays(qint64(day) - 1);
    return date.isValid() ? date : today;
}

}  // namespace pennrook::model::bills
