/*
 * Builds model values in memory, with fixed default dates that are never read from the clock.
 * Charges go into a card's transaction list, cards go into a document through withCategories, and
 * that document lists the categories charge and entry use. Each call returns a new value, which
 * the caller may change further.
 */
#pragma once

// Small documents for the sheet tests: only the fields a test is about are set.

#include "currency/FxRates.h"
#include "model/document/AppData.h"

#include <initializer_list>
#include <optional>
#include <utility>

namespace testlite {

using namespace pennrook::model;

// The id doubles as the product name. It is read as Latin-1, one character per byte, so a
// non-ASCII UTF-8 id would come out garbled.
inline CreditLine card(const char* id, CreditLineType type = CreditLineType::creditCard,
                       std::optional<QString> currency = std::nullopt, QList<Transaction> transactions = {})
{
    CreditLine l;
    l.id = QLatin1String(id);
    l.type = type;
    l.bankName = QStringLiteral("Bank");
    l.productName = QLatin1String(id);
    l.totalLimit = 10'000'000;
    l.dueDay = 5;
    l.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    l.currency = std::move(currency);
    l.transactions = TransactionList(std::move(transactions));
    return l;
}

inline Transaction charge(const char* id, double amount, const char* date = "2025-03-02")
{
    Transaction t;
    t.id = QLatin1String(id);
    t.date = QLatin1String(date);
    t.description = QStringLiteral("Dinner");
    t.amount = amount;
    t.category = QStringLiteral("foods_groceries");
    return t;
}

inline SpendingEntry entry(const char* id, double amount, SpendingType type = SpendingType::expense)
{
    SpendingEntry e;
    e.id = QLatin1String(id);
    e.type = type;
    // Any type but expense gets the income key.
    e.category = type == SpendingType::expense ? QStringLiteral("foods_groceries") : QStringLiteral("salary");
    e.amount = amount;
    // A test about the current day must overwrite this afterwards.
    e.date = QStringLiteral("2025-03-02");
    e.createdAt = QStringLiteral("2025-03-02T10:00:00Z");
    return e;
}

inline AppData withCategories(QList<CreditLine> lines = {})
{
    AppData d;
    d.customCategories.expense = {QStringLiteral("foods_groceries"), QStringLiteral("transportation")};
    d.customCategories.income = {QStringLiteral("salary")};
    d.creditLines = std::move(lines);
    return d;
}

// The default date lies eight days after the one charge and entry use, 2025-03-10 against
// 2025-03-02.
inline pennrook::currency::FxRates rates(std::initializer_list<std::pair<const char*, double>> today,
                                         const char* todayDate = "2025-03-10")
{
    pennrook::currency::FxRates r;
    r.todayDate = QLatin1String(todayDate);
    for (const auto& [code, rate] : today) r.today.insert(QLatin1String(code), rate);
    return r;
}

}  // namespace testlite
