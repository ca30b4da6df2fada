#pragma once

// One of each kind of record a household holds, with round figures, for the tests that follow two
// devices' changes of the same records: a plan of twelve monthly payments, a mortgage of twelve
// months without interest, a holding with one lot, a goal with its starting entry, a bill and a card.

#include "model/document/AppData.h"

#include <initializer_list>

namespace testsupport::household {

// 12 × 1,000,000, the first payment in January 2025, nothing paid.
inline pennrook::model::Installment phonePlan()
{
    pennrook::model::Installment i;
    i.id = QStringLiteral("phone");
    i.name = QStringLiteral("Phone");
    i.provider = QStringLiteral("Kredivo");
    i.totalAmount = 12'000'000;
    i.remainingBalance = 12'000'000;
    i.remainingMonths = 12;
    i.monthlyInstallment = 1'000'000;
    i.dueDay = 10;
    i.firstPaymentMonth = QStringLiteral("2025-01");
    i.schedulePaidIds = QList<QString>{};
    return i;
}

// 12 × 1,000,001 without interest; its schedule is saved with the mortgage operations.
inline pennrook::model::Mortgage homeLoan()
{
    pennrook::model::Mortgage m;
    m.id = QStringLiteral("home");
    m.propertyName = QStringLiteral("Home");
    m.bankName = QStringLiteral("BTN");
    m.originalLoan = 12'000'012;
    m.remainingBalance = 12'000'012;
    m.monthlyInstallment = 1'000'001;
    m.tenorMonths = 12;
    m.dueDay = 25;
    return m;
}
inline const QList<pennrook::model::MortgageSchedulePeriod>& homeLoanTiers()
{
    static const QList<pennrook::model::MortgageSchedulePeriod> tiers{
        {QStringLiteral("Fixed"), 12, 0, 1'000'001, pennrook::model::MortgageRateType::fixed, {}}};
    return tiers;
}

// Ten units bought at 1,000,000, worth 10,000,000.
inline pennrook::model::Asset goldHolding()
{
    pennrook::model::Asset a;
    a.id = QStringLiteral("gold");
    a.name = QStringLiteral("Gold");
    a.category = QStringLiteral("gold");
    a.value = 10'000'000;
    a.units = 10;
    a.updatedAt = QStringLiteral("2025-06-01T00:00:00Z");
    a.lots = QList<pennrook::model::AssetLot>{{QStringLiteral("l0"), QStringLiteral("2025-01-05"), pennrook::model::AssetLotKind::buy,
                                                10, 1'000'000, {}, {}, {}, {}, {}, {}}};
    return a;
}

// A typed amount with the entry it started from.
inline pennrook::model::Goal holidayGoal(double stored = 1'000'000)
{
    pennrook::model::Goal g;
    g.id = QStringLiteral("holiday");
    g.name = QStringLiteral("Holiday");
    g.targetAmount = 5'000'000;
    g.currentAmount = stored;
    g.createdAt = QStringLiteral("2025-01-02T10:00:00Z");
    g.history = QList<pennrook::model::GoalEntry>{
        {QStringLiteral("start"), QStringLiteral("2025-01-02"), stored, pennrook::model::GoalEntryKind::start, {}, {}, {}}};
    return g;
}

inline pennrook::model::Bill electricityBill()
{
    pennrook::model::Bill b;
    b.id = QStringLiteral("power");
    b.name = QStringLiteral("Electricity");
    b.category = QStringLiteral("housing_utilities");
    b.amount = 650'000;
    b.dueDay = 20;
    b.paidPeriods = QList<QString>{};
    return b;
}

// A card with a transaction of 80,000 for each id, named after it.
inline pennrook::model::CreditLine everydayCard(std::initializer_list<const char*> transactions)
{
    pennrook::model::CreditLine c;
    c.id = QStringLiteral("card");
    c.bankName = QStringLiteral("BCA");
    c.productName = QStringLiteral("Everyday");
    c.totalLimit = 25'000'000;
    c.dueDay = 17;
    c.createdAt = QStringLiteral("2024-01-01T00:00:00Z");
    c.paidPeriods = QList<QString>{};
    for (const char* id : transactions) {
        pennrook::model::Transaction t;
        t.id = QLatin1String(id);
        t.date = QStringLiteral("2025-06-01");
        t.createdAt = QStringLiteral("2025-06-01T08:00:00Z");
        t.description = QLatin1String(id);
        t.amount = 80'000;
        c.transactions.append(t);
    }
    return c;
}

}  // namespace testsupport::household
