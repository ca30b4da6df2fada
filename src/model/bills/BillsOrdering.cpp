#include "model/bills/BillsOrdering.h"

#include "locale/Localize.h"
#include "model/bills/BillStatus.h"

#include <QtCore/QCollator>

#include <algorithm>
#include <numeric>

namespace pennrook::model {

using locale::localize;

namespace {

QCollator billNameCollator(const QLocale& locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// A stable sort of `items` by keys computed once per item.
template <class T, class Key, class Less>
QList<T> billsStablySorted(const QList<T>& items, const QList<Key>& keys, Less less)
{
    QList<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return less(keys[a], keys[b]); });
    QList<T> out;
    out.reserve(items.size());
    for (qsizetype i : order) out.append(items[i]);
    return out;
}

}  // namespace

QString billsSortTitle(BillsSort sort, locale::AppLanguage language)
{
    switch (sort) {
    case BillsSort::dueDate: return localize(u"bills.sortDueDate", {}, language);
    case BillsSort::amount: return localize(u"bills.sortAmount", {}, language);
    case BillsSort::name: return localize(u"bills.sortName", {}, language);
    }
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

QList<Bill> sortedBills(const QList<Bill>& bills, BillsSort sort, const Clock& clock, const QLocale& locale)
{
    struct DueKey {
        bool paid;
        qint64 days;
    };
    QList<DueKey> dueKeys;
    dueKeys.reserve(bills.size());
    for (const Bill& b : bills) {
        const BillPeriod p = billPeriod(b, clock);
        dueKeys.append({p.paid, p.daysLeft});
    }
    QList<Bill> byDue = billsStablySorted(bills, dueKeys, [](const DueKey& a, const DueKey& b) {
        if (a.paid != b.paid) return !a.paid;
        return a.days < b.days;
    });
    switch (sort) {
    case BillsSort::dueDate: return byDue;
    case BillsSort::amount: {
        QList<double> amounts;
        amounts.reserve(byDue.size());
        for (const Bill& b : byDue) amounts.append(b.amount);
        return billsStablySorted(byDue, amounts, [](double a, double b) { return a > b; });
    }
    case BillsSort::name: {
        const QCollator collator = billNameCollator(locale);
        QList<QCollatorSortKey> names;
        names.reserve(byDue.size());
        for (const Bill& b : byDue) names.append(collator.sortKey(b.name));
        return billsStablySorted(byDue, names,
                                 [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    }
    }
    return byDue;
}

QList<BillsPayableRow> payableRows(const QList<Bill>& bills, const QList<BillsLoanPayment>& loans, BillsSort sort,
                                   const Clock& clock, const QLocale& locale)
{
    QList<BillsPayableRow> rows;
    rows.reserve(bills.size() + loans.size());
    for (const Bill& b : bills) rows.append({b});
    for (const BillsLoanPayment& l : loans) rows.append({l});
    switch (sort) {
    case BillsSort::dueDate: {
        QList<qint64> days;
        days.reserve(rows.size());
        for (const Bill& b : bills) days.append(billPeriod(b, clock).daysLeft);
        for (const BillsLoanPayment& l : loans) days.append(l.item.daysLeft);
        return billsStablySorted(rows, days, [](qint64 a, qint64 b) { return a < b; });
    }
    case BillsSort::amount: {
        QList<double> amounts;
        amounts.reserve(rows.size());
        for (const Bill& b : bills) amounts.append(b.amount);
        for (const BillsLoanPayment& l : loans) amounts.append(l.item.amount);
        return billsStablySorted(rows, amounts, [](double a, double b) { return a > b; });
    }
    case BillsSort::name: {
        const QCollator collator = billNameCollator(locale);
        QList<QCollatorSortKey> names;
        names.reserve(rows.size());
        for (const Bill& b : bills) names.append(collator.sortKey(b.name));
        for (const BillsLoanPayment& l : loans) names.append(collator.sortKey(l.item.name));
        return billsStablySorted(rows, names,
                                 [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    }
    }
    return rows;
}

QList<Bill> filteredBills(const QList<Bill>& bills, BillsFilter filter, const Clock& clock)
{
    if (filter == BillsFilter::all) return bills;
    const bool wantPaid = filter == BillsFilter::paid;
    QList<Bill> kept;
    for (const Bill& b : bills) {
        const BillPeriod p = billPeriod(b, clock);
        if (isDueThisMonth(p, clock) && p.paid == wantPaid) kept.append(b);
    }
    return kept;
}

QDate dateOnDayOfCurrentMonth(int day, const Clock& clock)
{
    const QDate today = clock.today();
    const QDate date = QDate(today.year(), today.month(), 1).addDays(qint64(day) - 1);
    return date.isValid() ? date : today;
}

}  // namespace pennrook::model
