/*
 * Builds the rows, credit lines and context that statistics tests take as input. Each row starts
 * as a plain model record and goes through the spending model's own entryRow or chargeRow, so the
 * tests read rows made the same way as the model makes them. Expenses and incomes share one
 * builder, while a charge needs a credit line to be made first. Rows without a date fall on 10
 * April 2025, the month before the context's default today.
 */
#pragma once

// Spending rows for the statistics tests: manual entries and card charges with only the fields the
// statistics read.

#include "model/spending/SpendingDisplay.h"
#include "model/statistics/StatsPeriod.h"

#include <optional>

namespace statsTestRows {

using namespace pennrook::model;

inline spending::SpendingDisplayEntry entryRow(SpendingType type, const char* category, double amount, const char* date,
                                     std::optional<QString> subcategory = std::nullopt,
                                     std::optional<double> adminFee = std::nullopt)
{
    SpendingEntry x;
    // The id comes from date and amount alone, so two rows alike in both share an id even when
    // their categories differ.
    x.id = QStringLiteral("e-%1-%2").arg(QLatin1String(date)).arg(amount);
    x.type = type;
    x.category = QLatin1String(category);
    x.subcategory = std::move(subcategory);
    x.amount = amount;
    x.date = QLatin1String(date);
    x.adminFee = adminFee;
    // Qualified because the plain name would find this helper itself.
    return spending::entryRow(x, {});
}

inline spending::SpendingDisplayEntry expense(const char* category, double amount, const char* date = "2025-04-10",
                                    std::optional<QString> subcategory = std::nullopt)
{
    return entryRow(SpendingType::expense, category, amount, date, std::move(subcategory));
}

inline spending::SpendingDisplayEntry income(double amount, const char* date = "2025-04-10")
{
    return entryRow(SpendingType::income, "salary", amount, date);
}

inline CreditLine line(const char* id, CreditLineType type)
{
    CreditLine l;
    l.id = QLatin1String(id);
    l.type = type;
    l.bankName = QStringLiteral("Bank");
    l.productName = QLatin1String(id);
    return l;
}

inline spending::SpendingDisplayEntry charge(const CreditLine& on, double amount, const char* date = "2025-04-10",
                                   const char* category = "foods_groceries")
{
    Transaction t;
    t.id = QStringLiteral("t-%1-%2").arg(QLatin1String(date)).arg(amount);
    t.date = QLatin1String(date);
    t.amount = amount;
    t.category = QLatin1String(category);
    // The charge is not added to the line's own transactions; the line is just read for the row.
    return spending::chargeRow(t, on, {});
}

// English, 15 May 2025 unless told, Sunday-first weeks, no renames.
inline statistics::StatsContext context(QDate today = QDate(2025, 5, 15),
                            pennrook::locale::AppLanguage language = pennrook::locale::AppLanguage::en)
{
    return {today, {7, 1}, language, {}};
}

}  // namespace statsTestRows
