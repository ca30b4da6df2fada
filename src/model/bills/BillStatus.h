#pragma once

#include "locale/AppLanguage.h"
#include "model/document/AppDataFwd.h"
#include "model/document/Bill.h"
#include "model/document/CreditLine.h"
#include "model/calendar/Clock.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::categories {
struct CategoryLooks;
}  // namespace pennrook::model::categories

namespace pennrook::model::bills {

// The facts of a bill's current period that every bill list, card, calendar and count reads. A
// monthly bill's period is always this month's due day, also once that day has passed: an unpaid
// bill stays overdue until the month ends, and on the 1st its new period starts unpaid. (Bills
// carry no start date, so a period before this one cannot be told apart from one before the bill
// existed; the lists therefore never look back.)
struct BillPeriod {
    QDate due;             // the current due date
    QString id;            // its day key, the entry `paidPeriods` holds once paid
    bool paid = false;
    qint64 daysLeft = 0;   // from today to `due`, negative once it has passed

    bool operator==(const BillPeriod&) const = default;
};

BillPeriod billPeriod(const Bill& bill, const calendar::Clock& clock);
// Whether the bill's `paidPeriods` holds `periodId`.
bool hasPaidPeriod(const Bill& bill, const QString& periodId);
// Whether the bill's current due date lies in the month of today.
bool isDueThisMonth(const Bill& bill, const calendar::Clock& clock);
bool isDueThisMonth(const BillPeriod& period, const calendar::Clock& clock);
// The day of the month of the current due date (1 to 31).
int currentDueDay(const Bill& bill, const calendar::Clock& clock);

// The colour a status is drawn in; a status far enough away has none.
enum class BillTone { green, red, amber };

struct BillStatus {
    QString text;
    std::optional<BillTone> tone;

    bool operator==(const BillStatus&) const = default;
};

// Paid first, whatever the days: "Paid" green; then overdue and due today red, 1-3 days left red,
// 4-7 amber, 8 or more without a tone.
BillStatus billStatus(qint64 daysLeft, bool paid, locale::AppLanguage language);

// How often the bill is due: "Every Monday", "Mar 5, every year" or "Day 5, every month" (a yearly
// bill without a month reads as monthly).
QString billRecurrenceText(const Bill& bill, locale::AppLanguage language);
// "Mon, Mar 5": the short weekday, then the day and month, in the order and form of the language.
QString billDueDateText(QDate date, locale::AppLanguage language);
// The label of a row's category: loan payments carry the fixed keys "Mortgage" and "Installment"
// (exact case), everything else is an expense category.
QString billsCategoryLabel(const QString& key, locale::AppLanguage language, const categories::CategoryLooks& looks);
// The line the bill is paid from, or nullptr (no document, no line set, or the line is gone). The
// pointer is into `data`.
const CreditLine* billPaymentCard(const Bill& bill, const AppData* data);
// "March 2026": the month name and year; outside English and Indonesian the locale's own form.
QString billsMonthTitle(int month, int year, locale::AppLanguage language);

}  // namespace pennrook::model::bills
