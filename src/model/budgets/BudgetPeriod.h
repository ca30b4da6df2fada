#pragma once

#include "locale/AppLanguage.h"
#include "model/calendar/Clock.h"
#include "model/budgets/BudgetChanges.h"
#include "model/document/Budget.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <array>
#include <optional>

namespace pennrook::model::budgets {

// The cycles in the order that measures their distance from one another.
inline constexpr std::array<BudgetCycle, 5> allBudgetCycles{BudgetCycle::daily, BudgetCycle::weekly,
                                                           BudgetCycle::monthly, BudgetCycle::quarterly,
                                                           BudgetCycle::yearly};

// One concrete day, week (Monday to Sunday), month, quarter or year, as the day keys of its first
// and last day (both included).
struct BudgetPeriod {
    BudgetCycle cycle = BudgetCycle::monthly;
    QString start;
    QString end;

    bool operator==(const BudgetPeriod&) const = default;

    // The period of `cycle` that contains `day`.
    static BudgetPeriod containing(QDate day, BudgetCycle cycle);
    // The period `n` cycles later (earlier for n below 0); unchanged when its start is no day key.
    BudgetPeriod shifted(int n) const;
    // Days from start to end, both included; 1 when a bound is no day key.
    int dayCount() const;
    // The days of the period that have passed on `day`, that day included: 0 before the period,
    // the day count after it.
    int elapsedDays(QDate day) const;
    // Whether `day` lies in the period.
    bool contains(QDate day) const;
    // The period's name: "Mar 5, 2025", "Mar 3 - 9, 2025", "Mar 31 - Apr 6, 2025",
    // "Dec 29, 2025 - Jan 4, 2026", "Mar 2025", "Q1 2025", "2025"; the start text when a bound is
    // no day key. The first form reads the app language (main thread).
    QString label(locale::AppLanguage language) const;

    // The monthly period of a month key "yyyy-MM"; none when it names no month.
    static std::optional<BudgetPeriod> forMonth(const QString& monthKey);

    // The names of every period of every cycle that holds a day of `year` (the weeks across the
    // turn of the year included), each once: what a control that steps through the periods may
    // show, so that it can keep the room of the widest and stay where it is.
    static QList<QString> labelsOfYear(int year, locale::AppLanguage language);
};

// Periods hash by all three fields, as they compare.
size_t qHash(const BudgetPeriod& period, size_t seed = 0);

// The day named by the first ten characters of a "yyyy-MM-dd" text (pieces split at "-", no
// leading zeros needed), or an invalid date.
QDate parseDayKey(QStringView text);
// What `Budget.month` holds for a budget of the period: "yyyy-MM" for a month, else the cycle's
// name; and the same with "total:" in front for the overall budget.
QString periodKey(const BudgetPeriod& period);
QString totalKey(const BudgetPeriod& period);

// The periods the budget page's period menu offers, newest first (by start day), each once: for
// the selected period's cycle, the current period and a run of those before it and the next one
// (daily two weeks back, weekly eight, quarterly seven, yearly four); for months, every month that
// has a budget of its own (a category's or the overall one), this month and the next; and always
// the selected period itself.
QList<BudgetPeriod> periodChoices(const BudgetPeriod& selected, const QList<Budget>& budgets, QDate today);

}  // namespace pennrook::model::budgets
