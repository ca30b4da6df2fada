#pragma once

#include "model/calendar/Clock.h"
#include "model/document/Mortgage.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::loans {

// A mortgage's rate schedule month by month: the rebuild of its stored amortisation from tiers and
// prepayments, the expansion into dated monthly rows with a paid flag and a running balance, and
// the helpers on paid weeks.
//
// Schedule months are numbered from 1 across all tiers; each month has four weeks whose paid state
// is stored as ids "p<tier>-m<month>-w<week>". A month's due date is the bank's due day (clamped to
// the month's length) in the start month plus (month - 1) months.
//
// Schedules arrive by synchronisation, so every loop here is bounded: a schedule never runs past
// `maxMortgageMonths` months, however long its stored tiers claim to be (validation refuses documents
// whose tiers add up to more, so no real schedule is affected).

inline constexpr qint64 maxMortgageMonths = 1200;

struct MortgageMonthlyRow {
    QString id;  // "m" + schedule month
    qint64 periodIndex = 0;
    QString periodLabel;
    qint64 month = 0;
    QString date;  // due date, "yyyy-MM-dd"
    double principal = 0;
    double interest = 0;
    double amount = 0;
    bool paid = false;
    double balance = 0;  // outstanding principal after this month, never below 0

    bool operator==(const MortgageMonthlyRow&) const = default;
};

// The months each tier holds, bounded before anything loops over them: a tier of fewer than one
// month holds none, and the tiers stop where the schedule reaches `maxMortgageMonths` (later tiers are left
// out of the list, the one that crosses the bound is cut at it). Every walk over a schedule's
// months goes through this list.
QList<qint64> mortgageTierMonths(const QList<MortgageSchedulePeriod>& periods);

// The first 10 characters of a text read as a "yyyy-MM-dd" day, or nothing.
std::optional<QDate> parseMortgageDay(const QString& text);
// Sorts by date text, ascending and stable.
void sortMortgagePrepayments(QList<MortgagePrepayment>& prepayments);
// The due date text of schedule month `month` of a schedule starting in `startDate`'s month.
QString mortgageDueDate(const QString& startDate, qint64 bankDueDay, qint64 month, const calendar::Clock& clock);

// The principal owed when a mortgage's schedule starts: what remains now, with what the schedule's
// paid weeks and the extra payments took off since put back, at most the original loan. A mortgage
// followed from its first instalment starts at its original loan; one entered part-way through its
// life (400 of 500 million left) starts at what was owed then, so the schedule's interest, its
// balances and the outstanding principal the pages show are one and the same loan.
double mortgageOpeningBalance(const Mortgage& mortgage);

// Recomputes the amortisation, the week dates and the paid ids of a schedule. Months with a paid
// week keep their stored principal and interest; every other month is computed from the balance
// (starting at `openingBalance`), the tier's rate and the instalment in force, prepayments applied
// in date order.
MortgageSchedule rebuildMortgageSchedule(const QString& startDate, qint64 bankDueDay, const QList<MortgageSchedulePeriod>& periods,
                         const QList<QString>& paidIds, QList<MortgagePrepayment> prepayments,
                         const std::optional<MortgageSchedule>& current, double openingBalance,
                         const calendar::Clock& clock);

// The schedule that `startDate`, `bankDueDay` and `periods` make of `mortgage`: its amortisation
// rebuilt from its opening balance, its paid weeks kept. A mortgage given its first schedule was
// entered with the balance owed today, whenever the loan began: unless it still owes all it was
// lent, the months due before today count as paid, with their principal and interest worked back
// from that balance (never past the original loan), so the balance stays what was typed and the
// later months run on from it. (Without a paid week the balance would otherwise be taken as owed
// at the start, years ago, and ticking the months already paid would lower it again.)
MortgageSchedule plannedMortgageSchedule(const Mortgage& mortgage, const QString& startDate, qint64 bankDueDay,
                                         const QList<MortgageSchedulePeriod>& periods, const calendar::Clock& clock);

// The monthly rows of a mortgage in month order, their balance running from its opening balance;
// empty without a schedule. Months stored as [0, 0] (after the loan was paid off) give no row but
// are counted.
QList<MortgageMonthlyRow> mortgageMonthlyRows(const Mortgage& mortgage, const calendar::Clock& clock);

// The four week ids of a month, weeks 1 to 4.
QList<QString> mortgageWeekIds(qint64 periodIndex, qint64 month);

struct MortgagePaidChange {
    double principalChange = 0;  // add to the mortgage's remaining balance
    QList<QString> paidIds;      // sorted
};
// Marks (or unmarks) every week of the row; only weeks not yet in the wanted state change the
// principal, by a quarter of the month's principal each (the fourth week takes the rest).
MortgagePaidChange setMortgageRowPaid(bool paid, const MortgageMonthlyRow& row, const QList<QString>& paidIds);

// The highest schedule month with a paid week, 0 when none.
qint64 lastPaidMortgageMonth(const MortgageSchedule& schedule);
// The due date of that month, or nothing (also when the start date does not parse).
std::optional<QString> lastPaidMortgageMonthDate(const MortgageSchedule& schedule, const calendar::Clock& clock);
// Whether every paid month keeps its tier's label, rate, instalment and type under a new tier list.
bool paidMortgageMonthsUnchanged(const QList<MortgageSchedulePeriod>& newPeriods, const MortgageSchedule& current);
// The tier in force in the calendar month of `day`, or nothing for no rows.
std::optional<qint64> mortgageActivePeriodIndex(const QList<MortgageMonthlyRow>& rows, QDate day);


// The amount of a mortgage's next payment: the first unpaid schedule row (a quarter of it for a
// weekly mortgage), else the latest revised instalment, else the stored instalment while a balance
// remains.
double mortgageNextPaymentAmount(const Mortgage& mortgage, const calendar::Clock& clock);

}  // namespace pennrook::model::loans
