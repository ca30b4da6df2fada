#include "model/bills/BillsCalendar.h"

#include "locale/Localize.h"
#include "model/bills/BillStatus.h"
#include "model/categories/CategoryStyle.h"

namespace pennrook::model {

namespace {

// A calendar says "Tomorrow" where the lists count the days.
QString calendarStatusText(qint64 daysLeft, bool paid, locale::AppLanguage language)
{
    if (!paid && daysLeft == 1) return locale::localize(u"bills.dueTomorrow", {}, language);
    return billStatus(daysLeft, paid, language).text;
}

void appendCalendarRow(BillsCalendarEntry::Days& days, const BillsPayableRow& row, const Clock& clock,
                       locale::AppLanguage language, const BillBrandLookup& brands)
{
    BillsCalendarEntry e;
    e.id = row.id();
    int day = 1;
    qint64 daysLeft = 0;
    if (const Bill* b = row.bill()) {
        const BillPeriod p = billPeriod(*b, clock);
        day = p.due.isValid() ? p.due.day() : 1;
        daysLeft = p.daysLeft;
        e.name = b->name;
        e.amount = b->amount;
        e.category = b->category;
        e.icon = categoryIcon(CategoryKind::expense, b->category);
        e.brand = brands.brandOf(*b);
        e.isPaid = p.paid;
    } else {
        const BillsLoanPayment& l = *row.loan();
        day = l.dueDate.isValid() ? l.dueDate.day() : 1;
        daysLeft = l.item.daysLeft;
        e.name = l.item.name;
        e.amount = l.item.amount;
        e.category = l.item.category;
        e.icon = l.kind == BillsLoanPayment::Kind::mortgage ? QStringLiteral("house.fill")
                                                           : QStringLiteral("clock.arrow.circlepath");
        e.isPaid = l.isPaid;
    }
    e.status = calendarStatusText(daysLeft, e.isPaid, language);
    days[day].append(std::move(e));
}

}  // namespace

BillsCalendarEntry::Days BillsCalendarEntry::currentMonth(const QList<Bill>& bills,
                                                          const QList<BillsLoanPayment>& loans, BillsSort sort,
                                                          const Clock& clock, locale::AppLanguage language,
                                                          const QLocale& locale, const BillBrandLookup& brands)
{
    QList<Bill> unpaidBills;
    QList<Bill> paidBills;
    for (const Bill& b : bills) {
        const BillPeriod p = billPeriod(b, clock);
        if (!isDueThisMonth(p, clock)) continue;
        (p.paid ? paidBills : unpaidBills).append(b);
    }
    QList<BillsLoanPayment> unpaidLoans;
    QList<BillsLoanPayment> paidLoans;
    for (const BillsLoanPayment& l : loans) (l.isPaid ? paidLoans : unpaidLoans).append(l);

    Days days;
    for (const BillsPayableRow& row : payableRows(unpaidBills, unpaidLoans, sort, clock, locale))
        appendCalendarRow(days, row, clock, language, brands);
    for (const BillsPayableRow& row : payableRows(paidBills, paidLoans, sort, clock, locale))
        appendCalendarRow(days, row, clock, language, brands);
    return days;
}

BillsCalendarEntry::Days BillsCalendarEntry::fromRecords(const QList<BillsModel::Record>& records,
                                                         const QString& monthKey, locale::AppLanguage language)
{
    Days days;
    const QString paid = locale::localize(u"bills.paid", {}, language);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const BillsModel::Record& r = records[i];
        if (!r.periodId.startsWith(monthKey)) continue;
        const QStringView dayText = QStringView(r.periodId).mid(8, 2);
        if (dayText.isEmpty() || !std::all_of(dayText.begin(), dayText.end(), [](QChar c) { return c.isDigit(); }))
            continue;
        BillsCalendarEntry e;
        e.id = QStringLiteral("record-") + QString::number(i);
        e.name = r.name;
        e.amount = r.amount;
        e.category = r.category;
        e.icon = r.icon;
        e.brand = r.brand;
        e.isPaid = true;
        e.status = paid;
        days[dayText.toInt()].append(std::move(e));
    }
    return days;
}

}  // namespace pennrook::model
