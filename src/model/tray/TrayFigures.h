#pragma once

#include "currency/FxRates.h"
#include "model/document/AppDataFwd.h"
#include "model/document/Bill.h"
#include "model/calendar/Clock.h"
#include "model/document/CreditLineFigures.h"
#include "model/budgets/Budgets.h"
#include "model/spending/SpendingDisplay.h"

#include <QtCore/QList>

#include <optional>

namespace pennrook::model::tray {

// The quick figures of the tray panel, computed afresh from the document and the store's cached
// lists each time the panel is drawn.
struct TrayFigures {
    struct Credit {
        double limit = 0;
        double used = 0;
        double remaining = 0;  // negative when more is used than the limits allow
        double fraction = 0;   // used / limit; 0 without a limit; above 1 when over the limit
        bool operator==(const Credit&) const = default;
    };
    struct DueBill {
        Bill bill;
        QDate due;
        qint64 days = 0;  // from today; negative when overdue
        bool operator==(const DueBill&) const = default;
    };

    Credit credit;
    double spentToday = 0;
    int daysLeft = 0;                    // days of this month after today
    std::optional<double> safePerDay;    // only with a month budget and a day left
    QList<DueBill> bills;                // at most three

    bool operator==(const TrayFigures&) const = default;
};

inline constexpr int kMaxBills = 3;

// Credit remaining over every line that is not a debit card; a shared limit counts once, through
// the first line of its group in document order (which takes the group even without a figure).
TrayFigures::Credit creditTotals(const QList<CreditLine>& lines, const CreditLineFigures& figures);
// Today's expense rows whose category is counted.
double spentToday(const QList<spending::SpendingDisplayEntry>& rows, const std::optional<ExcludedCategories>& excluded,
                  QDate today);
// Days of the month after `today`: 29 on the first of a 30-day month, 0 on its last day.
int daysLeftInMonth(QDate today);
// What may still be spent per day of the month's budget; none without a budget or a day left.
std::optional<double> safeToSpendPerDay(double budget, double spent, int daysLeft);
// Unpaid bills due this month, fewest days first (stable), at most three. A bill whose due date
// this month has passed unpaid is listed as overdue (negative days); otherwise a bill is listed
// when its next due date on or after today falls in this month and is not paid.
QList<TrayFigures::DueBill> upcomingBills(const QList<Bill>& bills, const calendar::Clock& clock);
// "Tomorrow", "Overdue", "Due today" or "{days}d left" in the current language.
QString dueText(qint64 days);

TrayFigures make(const AppData& document, const CreditLineFigures& lineFigures,
                 const QList<spending::SpendingDisplayEntry>& displayRows, const calendar::Clock& clock, const pennrook::currency::FxRates& rates);

}  // namespace pennrook::model::tray
