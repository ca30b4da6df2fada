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
namespace MortgageDetailFigures {

// A fraction as whole percent, halves away from zero (0.125 is 13).
qint64 wholePercent(double fraction);

// The list card's bar: 1 − remaining / original (not clamped), 0 without an original loan.
double cardProgress(const Mortgage& mortgage);
// The card's "% paid": 0 for no progress, else the progress capped at 1 in whole percent.
qint64 cardPercentPaid(const Mortgage& mortgage);

// The detail's principal repaid (never below 0) and its share of the original loan (0 to 1).
double repaid(const Mortgage& mortgage);
double repaidProgress(const Mortgage& mortgage);

// The period the payment schedule lists: the pinned one while it still has rows, else that of the
// current month.
std::optional<qint64> activePeriodIndex(const QList<MortgageScheduleRows::MonthlyRow>& rows,
                                        std::optional<qint64> selectedPeriodIndex, QDate today);
// The pin after a tap on period `index`: none when it is the current month's period (the schedule
// follows the month again), else the period.
std::optional<qint64> selectingPeriod(const QList<MortgageScheduleRows::MonthlyRow>& rows, qint64 index, QDate today);

// The rows of one period, in schedule order; none for no period.
QList<MortgageScheduleRows::MonthlyRow> periodRows(const QList<MortgageScheduleRows::MonthlyRow>& rows,
                                                   std::optional<qint64> periodIndex);
// The position of the first unpaid row, around which the schedule shows its window.
std::optional<qsizetype> firstUnpaid(const QList<MortgageScheduleRows::MonthlyRow>& rows);
// The first unpaid row of all rows.
std::optional<MortgageScheduleRows::MonthlyRow> nextRow(const QList<MortgageScheduleRows::MonthlyRow>& rows);

// One line of the interest periods.
struct PeriodLine {
    enum class TypeText { fixed, floating, label };
    TypeText typeText = TypeText::fixed;
    QString fromKey;
    QString toKey;
    bool projection = false;  // a floating rate whose first month is still ahead
    qint64 paid = 0;
    qint64 total = 0;
    qint64 percent = 0;
};
QList<PeriodLine> periodLines(const MortgageSchedule& schedule, const QList<MortgageScheduleRows::MonthlyRow>& rows,
                              const QString& todayKey);

// One line of the prepayment history, latest first; a line dated before the last paid month
// cannot be removed.
struct PrepaymentLine {
    MortgagePrepayment prepayment;
    bool locked = false;
};
QList<PrepaymentLine> prepaymentLines(const Mortgage& mortgage, const Clock& clock);

}  // namespace MortgageDetailFigures

}  // namespace pennrook::model
