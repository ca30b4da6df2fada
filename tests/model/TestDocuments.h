#pragma once

// Small builders for the records that the computation tests put into documents: only the fields a
// test names are set, so each case reads as what it is about.

#include "currency/FxRates.h"
#include "model/document/AppData.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>

namespace testdocs {

using namespace pennrook::model;

inline Transaction tx(const QString& id, const QString& date, double amount,
                      std::optional<QString> category = std::nullopt)
{
    Transaction t;
    t.id = id;
    t.date = date;
    t.amount = amount;
    t.category = std::move(category);
    return t;
}

// A transaction filled in every field; variant 1 differs from variant 0 in each (a test checks that
// with the record's field table, so a field added later fails it until it is filled here), and is
// dated in the month before, so that every figure worked out of it changes with what it reads.
inline Transaction everyFieldTransaction(int v)
{
    const bool a = v == 0;
    Transaction t;
    t.id = a ? QStringLiteral("t") : QStringLiteral("u");
    t.category = a ? QStringLiteral("foods_dining") : QStringLiteral("shopping");
    t.subcategory = a ? QStringLiteral("Coffee") : QStringLiteral("Shoes");
    t.date = a ? QStringLiteral("2025-03-01") : QStringLiteral("2025-02-27");
    t.createdAt = a ? QStringLiteral("2025-03-09T01:00:00Z") : QStringLiteral("2025-03-08T02:00:00Z");
    t.amount = a ? 52'500 : 80'000;
    t.currencyAmount = a ? 3.25 : 5;
    t.adminFee = a ? 2'500 : 4'000;
    t.reimbursedAmount = a ? 20'000 : 30'000;
    t.recordedByAccountId = a ? 7 : 8;
    t.earnsPoints = a;
    t.doubledOverride = !a;
    t.earnsCashback = !a;
    t.reimbursedPending = a;
    t.billed = a;
    t.pointsOverride = a ? 12 : 40;
    t.cashbackOverride = a ? 100 : 700;
    t.foreignCurrency = a ? QStringLiteral("USD") : QStringLiteral("SGD");
    t.channel = a ? QStringLiteral("online") : QStringLiteral("offline");
    t.description = a ? QStringLiteral("Dinner") : QStringLiteral("Theirs");
    t.foreignAmount = a ? 3.5 : 7;
    t.fundedByDebitLineId = a ? QStringLiteral("D") : QStringLiteral("D2");
    t.fundedByDebitTransactionId = a ? QStringLiteral("mA") : QStringLiteral("mB");
    t.reimbursedToLineId = a ? QStringLiteral("R") : QStringLiteral("R2");
    t.reimbursedTransactionId = a ? QStringLiteral("pA") : QStringLiteral("pB");
    t.reimbursedDate = a ? QStringLiteral("2025-03-05") : QStringLiteral("2025-03-06");
    t.captureSource = a ? QStringLiteral("bank-message") : QStringLiteral("receipt");
    t.assetId = a ? QStringLiteral("asset-a") : QStringLiteral("asset-b");
    t.assetLotId = a ? QStringLiteral("lot-a") : QStringLiteral("lot-b");
    return t;
}

inline CreditLine line(const QString& id, CreditLineType type = CreditLineType::creditCard, double limit = 0,
                       QList<Transaction> transactions = {})
{
    CreditLine l;
    l.id = id;
    l.type = type;
    l.bankName = QStringLiteral("Bank");
    l.productName = id;
    l.totalLimit = limit;
    l.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    l.transactions = TransactionList(std::move(transactions));
    return l;
}

inline Installment installment(const QString& id, double remaining, std::optional<QString> lineId = std::nullopt)
{
    Installment i;
    i.id = id;
    i.remainingBalance = remaining;
    i.paymentCreditLineId = std::move(lineId);
    return i;
}

inline Asset asset(const QString& id, const QString& category, double value, std::optional<qint64> owner = std::nullopt)
{
    Asset a;
    a.id = id;
    a.name = id;
    a.category = category;
    a.value = value;
    a.updatedAt = QStringLiteral("2025-01-01");
    a.ownerAccountId = owner;
    return a;
}

// The line of a document by its id; a test failure (and an empty line) when it has none.
inline const CreditLine& lineOf(const AppData& d, const char* id)
{
    for (const CreditLine& l : d.creditLines)
        if (l.id == QLatin1String(id)) return l;
    static const CreditLine none;
    ADD_FAILURE() << "no line " << id;
    return none;
}

// Rates with today's rate of each code and a history of (date, rate) per code.
inline pennrook::currency::FxRates rates(std::initializer_list<std::pair<const char*, double>> today,
                                         std::initializer_list<std::pair<const char*, std::initializer_list<std::pair<const char*, double>>>> history = {},
                                         const char* todayDate = "2025-03-10")
{
    pennrook::currency::FxRates r;
    r.todayDate = QLatin1String(todayDate);
    for (const auto& [code, rate] : today) r.today.insert(QLatin1String(code), rate);
    QHash<QString, QHash<QString, double>> days;
    for (const auto& [code, list] : history)
        for (const auto& [date, rate] : list) days[QLatin1String(code)].insert(QLatin1String(date), rate);
    r.makeDays(days);
    return r;
}

}  // namespace testdocs
