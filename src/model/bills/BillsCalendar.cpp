/*
 * Lays out one month of payments as entries grouped by day of the month, from either of two
 * sources. The current month is built from bills and loan payments, split into unpaid and paid,
 * sorted within each group and appended unpaid first, so each day's list inherits that order. An
 * earlier month is built from history records, which are all paid and keep the order they came in.
 */
#include "model/bills/BillsCalendar.h"

#include "locale/Localize.h"
#include "model/bills/BillStatus.h"
#include "model/categories/CategoryStyle.h"
#include "platform/SoftAssert.h"

#include <QtCore/QHash>

namespace pennrook::model::bills {

namespace {

// A calendar says "Tomorrow" where the lists count the days.
QString calendarStatusText(qint64 daysLeft, bool paid, locale::AppLanguage language)
{
    // Only an unpaid payment exactly one day off is worded differently; one already paid still
    // reads as paid. The tone of the status is dropped, as an entry has no place for it.
    if (!paid && daysLeft == 1) return locale::localize(u"bills.dueTomorrow", {}, language);
    return billStatus(daysLeft, paid, language).text;
}

// `iconOfCategory` belongs to the caller and fills up across calls, so each category's icon is
// looked up once per calendar. It must not outlive the `looks` it was filled from.
BillsCalendarEntry billCalendarEntry(const Bill& b, const BillPeriod& p, locale::AppLanguage language,
                                     const categories::CategoryLooks& looks, const BillBrandLookup& brands, QHash<QString, QString>& iconOfCategory)
{
    BillsCalendarEntry e;
    // The prefix keeps a bill and a loan with the same id apart.
    e.id = QStringLiteral("bill-") + b.id;
    e.name = b.name;
    e.amount = b.amount;
    e.category = b.category;
    auto icon = iconOfCategory.constFind(b.category);
    if (icon == iconOfCategory.cend())
        icon = iconOfCategory.insert(b.category, categories::categoryIcon(categories::CategoryKind::expense, b.category, looks));
    e.icon = icon.value();
    e.brand = brands.brandOf(b);
    e.isPaid = p.paid;
    e.status = calendarStatusText(p.daysLeft, p.paid, language);
    return e;
}

BillsCalendarEntry loanCalendarEntry(const BillsLoanPayment& l, locale::AppLanguage language)
{
    BillsCalendarEntry e;
    e.id = QStringLiteral("loan-") + l.item.id;
    e.name = l.item.name;
    e.amount = l.item.amount;
    e.category = l.item.category;
    // The same two icons as the loan records of the history, so a loan looks alike in current and
    // past months. `brand` stays nullptr for loans.
    e.icon = l.kind == BillsLoanPayment::Kind::mortgage ? QStringLiteral("house.fill")
                                                       : QStringLiteral("clock.arrow.circlepath");
    e.isPaid = l.isPaid;
    e.status = calendarStatusText(l.item.daysLeft, l.isPaid, language);
    return e;
}

}  // namespace

BillsCalendarEntry::Days BillsCalendarEntry::currentMonth(const QList<Bill>& bills,
                                                          const QList<BillsLoanPayment>& loans, BillsSort sort,
                                                          const calendar::Clock& clock, locale::AppLanguage language,
                                                          const categories::CategoryLooks& looks, const QLocale& locale,
                                                          const BillBrandLookup& brands)
{
    return currentMonth(bills, billPeriods(bills, clock), loans, sort, clock, language, looks, locale, brands);
}

BillsCalendarEntry::Days BillsCalendarEntry::currentMonth(const QList<Bill>& bills, const QList<BillPeriod>& periods,
                                                          const QList<BillsLoanPayment>& loans, BillsSort sort,
                                                          const calendar::Clock& clock, locale::AppLanguage language,
                                                          const categories::CategoryLooks& looks, const QLocale& locale,
                                                          const BillBrandLookup& brands)
{
    // Bills and periods are paired by index, so lists of different lengths would read past the end
    // or leave bills out. The fallback works the periods out afresh from the bills.
    PENNROOK_ASSERT(periods.size() == bills.size(),
                    return currentMonth(bills, loans, sort, clock, language, looks, locale, brands));
    const QDate today = clock.today();
    // `bills`, `periods` and `days` run in parallel: index i means the same bill in all three, so
    // they are always appended together. The days are held separately because the sort takes them
    // as a list of their own.
    struct Group {
        QList<Bill> bills;
        QList<BillPeriod> periods;
        QList<qint64> days;
        QList<BillsLoanPayment> loans;
    };
    Group unpaid, paid;
    for (qsizetype k = 0; k < bills.size(); ++k) {
        const Bill& b = bills[k];
        const BillPeriod& p = periods[k];
        // A weekly bill whose current due date falls in the next month is left out here. An
        // invalid date is too, since its year and month read as 0.
        if (p.due.year() != today.year() || p.due.month() != today.month()) continue;
        Group& g = p.paid ? paid : unpaid;
        g.bills.append(b);
        g.periods.append(p);
        g.days.append(p.daysLeft);
    }
    // No month test here: the loan payments are taken to be this month's already.
    for (const BillsLoanPayment& l : loans) (l.isPaid ? paid : unpaid).loans.append(l);

    Days days;
    QHash<QString, QString> iconOfCategory;  // many bills, few categories
    for (const Group* g : {&unpaid, &paid}) {
        // Positions count the group's bills first and its loans after them. With 3 bills, position
        // 1 is the second bill and position 4 is the second loan (4 - 3 = 1).
        for (const qsizetype i : payableRowPositions(g->bills, g->days, g->loans, sort, locale)) {
            if (i < g->bills.size()) {
                const BillPeriod& p = g->periods[i];
                days[p.due.isValid() ? p.due.day() : 1].append(
                    billCalendarEntry(g->bills[i], p, language, looks, brands, iconOfCategory));
            } else {
                const BillsLoanPayment& l = g->loans[i - g->bills.size()];
                // A payment without a valid date is shown on day 1, not filed under day 0.
                days[l.dueDate.isValid() ? l.dueDate.day() : 1].append(loanCalendarEntry(l, language));
            }
        }
    }
    return days;
}

BillsCalendarEntry::Days BillsCalendarEntry::fromRecords(const QList<BillsHistoryRecord>& records,
                                                         const QString& monthKey, locale::AppLanguage language)
{
    Days days;
    const QString paid = locale::localize(u"bills.paid", {}, language);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const BillsHistoryRecord& r = records[i];
        if (!r.periodId.startsWith(monthKey)) continue;
        // Characters 8 and 9 of "2026-03-05" are the day, "05". A period that is only "2026-03"
        // gives an empty text, which needs its own test because `all_of` is true for an empty
        // range.
        const QStringView dayText = QStringView(r.periodId).mid(8, 2);
        if (dayText.isEmpty() || !std::all_of(dayText.begin(), dayText.end(), [](QChar c) { return c.isDigit(); }))
            continue;
        BillsCalendarEntry e;
        // The number is the position in the whole list, skipped records included, so two payments
        // with the same name and period still get different ids. It shifts when records are added
        // or removed before it.
        e.id = QStringLiteral("record-") + QString::number(i);
        e.name = r.name;
        e.amount = r.amount;
        e.category = r.category;
        e.icon = r.icon;
        e.brand = r.brand;
        e.isPaid = true;
        e.status = paid;
        // "05" becomes key 5, and the day's list is created on first use, so days without records
        // stay absent.
        days[dayText.toInt()].append(std::move(e));
    }
    return days;
}

}  // namespace pennrook::model::bills
