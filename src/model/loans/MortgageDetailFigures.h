#pragma once

#include "model/calendar/Clock.h"
#include "model/document/Mortgage.h"
#include "model/loans/MortgageScheduleRows.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {

// The figures of the loans page and the mortgage detail: progress and percentages, the period the
// payment schedule lists, the rows it shows, the interest periods and the prepayment history.
namespace loans {

// A fraction as whole percent, halves away from zero (0.125 is 13).
qint64 mortgageWholePercent(double fraction);

// The list card's bar: 1 − remaining / original (not clamped), 0 without an original loan.
double mortgageCardProgress(const Mortgage& mortgage);
// The card's "% paid": 0 for no progress, else the progress capped at 1 in whole percent.
qint64 mortgageCardPercentPaid(const Mortgage& mortgage);

// The detail's principal mortgageRepaid (never below 0) and its share of the original loan (0 to 1).
double mortgageRepaid(const Mortgage& mortgage);
double mortgageRepaidProgress(const Mortgage& mortgage);

// The period the payment schedule lists: the pinned one while it still has rows, else that of the
// current month.
std::optional<qint64> listedPeriodIndex(const QList<MortgageMonthlyRow>& rows,
                                        std::optional<qint64> selectedPeriodIndex, QDate today);
// The pin after a tap on period `index`: none when it is the current month's period (the schedule
// follows the month again), else the period.
std::optional<qint64> selectingMortgagePeriod(const QList<MortgageMonthlyRow>& rows, qint64 index, QDate today);

// The rows of one period, in schedule order; none for no period.
QList<MortgageMonthlyRow> mortgagePeriodRows(const QList<MortgageMonthlyRow>& rows,
                                                   std::optional<qint64> periodIndex);
// The position of the first unpaid row, around which the schedule shows its window.
std::optional<qsizetype> firstUnpaidMortgageRow(const QList<MortgageMonthlyRow>& rows);
// The first unpaid row of all rows.
std::optional<MortgageMonthlyRow> nextMortgageRow(const QList<MortgageMonthlyRow>& rows);

// One line of the interest periods.
struct MortgagePeriodLine {
    enum class TypeText { fixed, floating, label };
    TypeText typeText = TypeText::fixed;
    QString fromKey;
    QString toKey;
    bool projection = false;  // a floating rate whose first month is still ahead
    qint64 paid = 0;
    qint64 total = 0;
    qint64 percent = 0;
};
QList<MortgagePeriodLine> mortgagePeriodLines(const MortgageSchedule& schedule, const QList<MortgageMonthlyRow>& rows,
                              const QString& todayKey);

// One line of the prepayment history, latest first; a line dated before the last paid month
// cannot be removed.
struct MortgagePrepaymentLine {
    MortgagePrepayment prepayment;
    bool locked = false;
};
QList<MortgagePrepaymentLine> mortgagePrepaymentLines(const Mortgage& mortgage, const calendar::Clock& clock);

}  // namespace loans

}  // namespace pennrook::model
