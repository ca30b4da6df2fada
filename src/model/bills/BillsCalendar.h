#pragma once

#include "locale/AppLanguage.h"
#include "model/calendar/Clock.h"
#include "model/bills/BillsHistory.h"
#include "model/bills/BillsLoanPayment.h"
#include "model/bills/BillsOrdering.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

namespace pennrook::model::bills {

struct BillBrand;

// One payment shown on a day of the bill calendar.
struct BillsCalendarEntry {
    QString id;  // "bill-" + bill id, "loan-" + item id, or "record-" + position in the records
    QString name;
    double amount = 0;
    QString category;
    QString icon;
    const BillBrand* brand = nullptr;
    bool isPaid = false;
    QString status;

    bool operator==(const BillsCalendarEntry&) const = default;

    // Day of the month to that day's entries; days without entries are absent.
    using Days = QMap<int, QList<BillsCalendarEntry>>;

    // This month: the bills due this month and the loan payments of the month (both lists of
    // `BillsLoanLists`, empty while loans are hidden). Within a day, unpaid entries come before
    // paid ones, each group in the order of `sort`.
    static Days currentMonth(const QList<Bill>& bills, const QList<BillsLoanPayment>& loans, BillsSort sort,
                             const calendar::Clock& clock, locale::AppLanguage language,
                             const categories::CategoryLooks& looks, const QLocale& locale = QLocale(),
                             const BillBrandLookup& brands = BillBrandLookup::standard());
    // The same, from each bill's current period as `billPeriods(bills, clock)` gives them.
    static Days currentMonth(const QList<Bill>& bills, const QList<BillPeriod>& periods, const QList<BillsLoanPayment>& loans,
                             BillsSort sort, const calendar::Clock& clock, locale::AppLanguage language,
                             const categories::CategoryLooks& looks, const QLocale& locale = QLocale(),
                             const BillBrandLookup& brands = BillBrandLookup::standard());
    // An earlier month ("yyyy-MM"): the paid records of that month, on the day of their period.
    static Days fromRecords(const QList<BillsHistoryRecord>& records, const QString& monthKey,
                            locale::AppLanguage language);
};

}  // namespace pennrook::model::bills
