#include "model/rewards/Rewards.h"
#include "model/TestDocuments.h"
#include "model/document/DocumentChanges.h"
#include "model/rewards/KeptRewardFigures.h"
#include "support/RecordPatchCases.h"
#include "model/calendar/Clock.h"
#include "support/PoolThreadsTaken.h"

#include <QtCore/QThreadPool>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace rewardsTest {

using namespace pennrook::model;

namespace {

Transaction purchase(const char* id, const char* date, double amount, std::optional<QString> category = std::nullopt)
{
    return testdocs::tx(QLatin1String(id), QLatin1String(date), amount, std::move(category));
}

CreditLine card(QList<Transaction> transactions)
{
    return testdocs::line(QStringLiteral("C"), CreditLineType::creditCard, 0, std::move(transactions));
}

PointsProgram points(double perAmount, std::optional<double> awarded = std::nullopt)
{
    PointsProgram p;
    p.enabled = true;
    p.pointsPerAmount = perAmount;
    p.pointsAwarded = awarded;
    return p;
}

CashbackProgram cashback(double rate)
{
    CashbackProgram p;
    p.enabled = true;
    p.ratePercent = rate;
    return p;
}

const QDate asOf(2025, 3, 16);

// The four figures at once, checked against each figure worked out alone.
rewards::RewardFigures expectEachFigureAlone(const CreditLine& line)
{
    const rewards::RewardFigures f = rewards::rewardFigures(line, asOf);
    EXPECT_EQ(f.totalPoints, rewards::earnedPoints(line, asOf));
    EXPECT_EQ(f.pendingPoints, rewards::pendingPoints(line, asOf));
    EXPECT_EQ(f.totalCashback, rewards::earnedCashback(line, asOf));
    EXPECT_EQ(f.pendingCashback, rewards::pendingCashback(line, asOf));
    return f;
}

}  // namespace

TEST(Rewards, PointsOfOnePurchase)
{
    const auto program = std::optional(points(10'000));
    EXPECT_EQ(rewards::transactionPoints(purchase("a", "2025-03-01", 9'999), program).points, 0);
    EXPECT_EQ(rewards::transactionPoints(purchase("a", "2025-03-01", 10'000), program).points, 1);
    EXPECT_EQ(rewards::transactionPoints(purchase("a", "2025-03-01", 29'999), program).points, 2);
    Transaction foreign = purchase("a", "2025-03-01", 29'999);
    foreign.foreignCurrency = QStringLiteral("USD");
    EXPECT_EQ(rewards::transactionPoints(foreign, program), (rewards::RewardPoints{4, false, true}));

    auto doubles = points(10'000);
    doubles.doubleCategories = QList<QString>{QStringLiteral("travel_entertainment")};
    Transaction travel = purchase("t", "2025-03-01", 20'000, QStringLiteral("travel_entertainment"));
    travel.doubledOverride = false;
    EXPECT_EQ(rewards::transactionPoints(travel, doubles).points, 4);
    Transaction food = purchase("f", "2025-03-01", 20'000, QStringLiteral("foods_groceries"));
    food.doubledOverride = true;
    EXPECT_EQ(rewards::transactionPoints(food, doubles).points, 4);

    Transaction negative = purchase("n", "2025-03-01", 50'000);
    negative.pointsOverride = -5;
    EXPECT_EQ(rewards::transactionPoints(negative, program), (rewards::RewardPoints{0, true, false}));
    Transaction refund = purchase("r", "2025-03-01", -50'000);
    refund.pointsOverride = 50;
    EXPECT_EQ(rewards::transactionPoints(refund, program).points, 50);
    EXPECT_EQ(rewards::transactionPoints(purchase("x", "2025-03-01", 30'000), points(10'000, 2.5)).points, 7.5);
    Transaction optedOut = purchase("o", "2025-03-01", 30'000);
    optedOut.earnsPoints = false;
    EXPECT_EQ(rewards::transactionPoints(optedOut, program).points, 0);
    EXPECT_EQ(rewards::transactionPoints(purchase("x", "2025-03-01", 30'000), std::nullopt).points, 0);
}

TEST(Rewards, PendingFollowsTheBillingCutoff)
{
    // No statement billing and no days set: purchases of the last three days are pending.
    CreditLine line = card({purchase("13", "2025-03-13", 10'000), purchase("14", "2025-03-14", 10'000),
                            purchase("16", "2025-03-16", 10'000), purchase("17", "2025-03-17", 10'000),
                            purchase("inst", "2025-03-16", 10'000, QStringLiteral("installment_payment"))});
    Transaction billedTomorrow = purchase("bt", "2025-03-17", 10'000);
    billedTomorrow.billed = true;
    Transaction unbilledOld = purchase("bf", "2025-01-01", 10'000);
    unbilledOld.billed = false;
    line.transactions << billedTomorrow << unbilledOld;
    line.pointsProgram = points(10'000);
    line.pointsProgram->adjustment = 100;
    EXPECT_EQ(rewards::earnedPoints(line, asOf), 100 + 3);  // 13th, the installment payment, billed tomorrow
    EXPECT_EQ(rewards::pendingPoints(line, asOf), 4);

    line.billedAfterDays = 0;
    EXPECT_EQ(rewards::pendingPoints(line, asOf), 1);  // only the purchase marked unbilled

    // Debit lines have no pending purchases.
    line.type = CreditLineType::debitCard;
    line.billedAfterDays.reset();
    EXPECT_EQ(rewards::pendingPoints(line, asOf), 0);

    CreditLine disabled = card({purchase("a", "2025-01-01", 50'000)});
    disabled.pointsProgram = points(10'000);
    disabled.pointsProgram->enabled = false;
    disabled.pointsProgram->adjustment = 500;
    EXPECT_EQ(rewards::earnedPoints(disabled, asOf), 500);
    EXPECT_EQ(rewards::pendingPoints(disabled, asOf), 0);
    disabled.cashbackProgram = cashback(1);
    disabled.cashbackProgram->enabled = false;
    disabled.cashbackProgram->adjustment = 50;
    EXPECT_EQ(rewards::earnedCashback(disabled, asOf), 0);
}

TEST(Rewards, MonthCashback)
{
    CashbackProgram p = cashback(1.5);
    EXPECT_EQ(rewards::monthCashback({purchase("a", "2025-03-01", 333)}, p), 5.0);
    p.ratePercent = 2.5;
    EXPECT_EQ(rewards::monthCashback({purchase("a", "2025-03-01", 199)}, p), 4.97);

    p = cashback(10);
    p.minTransactionAmount = 100;
    p.minMonthlySpend = 300;
    EXPECT_EQ(rewards::monthCashback({purchase("a", "d", 100), purchase("b", "d", 200)}, p), 30);  // boundaries pass
    EXPECT_EQ(rewards::monthCashback({purchase("a", "d", 99), purchase("b", "d", 200)}, p), 0);

    // Overrides count toward the minimum, are paid below it, and are capped with the rest.
    Transaction overridden = purchase("o", "d", 100);
    overridden.cashbackOverride = 80;
    EXPECT_EQ(rewards::monthCashback({overridden}, p), 80);
    p.minMonthlySpend.reset();
    p.monthlyCap = 100;
    EXPECT_EQ(rewards::monthCashback({overridden, purchase("b", "d", 500)}, p), 100);

    CashbackProgram only = cashback(10);
    only.categories = QList<QString>{QStringLiteral("foods_groceries")};
    only.onlineOnly = true;
    Transaction online = purchase("a", "d", 100, QStringLiteral("foods_groceries"));
    online.channel = QStringLiteral("online");
    Transaction offline = online;
    offline.channel = QStringLiteral("offline");
    EXPECT_EQ(rewards::monthCashback({online, offline, purchase("c", "d", 100)}, only), 10);
    Transaction optedOut = online;
    optedOut.earnsCashback = false;
    EXPECT_FALSE(rewards::earnsCashback(optedOut, only));
}

TEST(Rewards, PendingCashbackAndFigures)
{
    CreditLine line = card({purchase("a", "2025-03-01", 400), purchase("b", "2025-03-15", 200),
                            purchase("c", "2025-02-10", 1'000)});
    line.cashbackProgram = cashback(10);
    line.cashbackProgram->minMonthlySpend = 500;
    line.cashbackProgram->adjustment = -5;
    // March only reaches its minimum with the pending purchase of the 15th: the whole month is pending.
    EXPECT_EQ(rewards::earnedCashback(line, asOf), 100 - 5);
    EXPECT_EQ(rewards::pendingCashback(line, asOf), 60);

    rewards::RewardFigures f = rewards::rewardFigures(line, asOf);
    EXPECT_EQ(f.threshold, std::optional(500.0));
    EXPECT_EQ(f.monthlySpend.value(QStringLiteral("2025-03")), 600);
    EXPECT_EQ(f.monthlySpend.value(QStringLiteral("2025-02")), 1'000);

    // At the cap, a pending purchase adds nothing; pending cashback is never negative.
    line.cashbackProgram->minMonthlySpend.reset();
    line.cashbackProgram->monthlyCap = 40;
    EXPECT_EQ(rewards::pendingCashback(line, asOf), 0);

    const rewards::RewardFigures none = rewards::rewardFigures(card({purchase("a", "2025-03-01", 400)}), asOf);
    EXPECT_EQ(none, rewards::RewardFigures{});
}

// The page asks for all four figures at once; they must be exactly what each figure alone gives,
// to the last bit, whatever the programmes and purchases (the sums add in the same order).
TEST(Rewards, FiguresAtOnceAreEachFigureAlone)
{
    QList<Transaction> purchases;
    const char* const categories[] = {"travel", "shopping", "installment_payment", "foods_groceries"};
    for (int i = 0; i < 240; ++i) {
        Transaction t = purchase(QByteArray("t" + QByteArray::number(i)).constData(),
                                 QDate(2024, 11, 1).addDays(i * 137 / 240).toString(Qt::ISODate).toLatin1().constData(),
                                 i % 17 == 0 ? -12'345.67 : 1'000.1 + (i * 7'919.37) - std::floor(i * 7'919.37 / 90'000) * 90'000,
                                 QString::fromLatin1(categories[i % 4]));
        if (i % 23 == 0) t.cashbackOverride = 1'234.5;
        if (i % 29 == 0) t.pointsOverride = 7.5;
        if (i % 31 == 0) t.earnsCashback = false;
        if (i % 37 == 0) t.earnsPoints = false;
        if (i % 41 == 0) t.billed = i % 2 == 0;
        if (i % 43 == 0) t.foreignCurrency = QStringLiteral("USD");
        purchases.append(t);
    }
    struct Case {
        const char* name;
        std::optional<PointsProgram> points;
        std::optional<CashbackProgram> cashback;
    };
    PointsProgram doubled = points(2'500, 3);
    doubled.doubleCategories = QList<QString>{QStringLiteral("travel")};
    doubled.adjustment = 0.3;
    PointsProgram off = doubled;
    off.enabled = false;
    CashbackProgram capped = cashback(1.5);
    capped.minMonthlySpend = 1'500'000;
    capped.monthlyCap = 20'000;
    capped.adjustment = -0.7;
    capped.categories = QList<QString>{QStringLiteral("shopping"), QStringLiteral("travel")};
    CashbackProgram plain = cashback(0.7);
    CashbackProgram disabled = capped;
    disabled.enabled = false;
    const Case cases[] = {
        {"points only", doubled, std::nullopt},
        {"cashback with minimum, cap and categories", std::nullopt, capped},
        {"both", doubled, plain},
        {"both, cashback capped", points(1'000), capped},
        {"programmes switched off", off, disabled},
        {"none", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreditLine line = card(purchases);
        line.pointsProgram = c.points;
        line.cashbackProgram = c.cashback;
        for (const std::optional<qint64> afterDays : {std::optional<qint64>{}, std::optional<qint64>{40}}) {
            line.billedAfterDays = afterDays;
            expectEachFigureAlone(line);
        }
    }
}

// The same on the cards where the one pass takes a shortcut: no purchases, a month's purchases out
// of date order or apart in the list, a billed purchase sharing its id with a pending one, months
// that only have pending purchases, a negative cap, a minimum met only with the pending ones, and
// categories shared by every purchase or each a text of its own.
TEST(Rewards, FiguresAtOnceOnCardsOutOfTheWay)
{
    PointsProgram doubled = points(1'000, 2);
    doubled.doubleCategories = QList<QString>{QStringLiteral("travel")};
    CashbackProgram capped = cashback(2.5);
    capped.minMonthlySpend = 2'000;
    capped.monthlyCap = 60;
    capped.categories = QList<QString>{QStringLiteral("travel"), QStringLiteral("shopping")};
    CashbackProgram negativeCap = cashback(1.1);
    negativeCap.monthlyCap = -3;
    const QString shared = QStringLiteral("travel");
    auto bought = [](const char* id, const char* date, double amount, const QString& category) {
        return purchase(id, date, amount, category);
    };
    struct Case {
        const char* name;
        QList<Transaction> purchases;
        std::optional<qint64> billedAfterDays;
    };
    Transaction duplicateBilled = bought("dup", "2025-03-02", 1'234.56, shared);
    duplicateBilled.billed = true;
    Transaction unbilledOld = bought("old", "2025-01-31", 777.77, QStringLiteral("shopping"));
    unbilledOld.billed = false;
    // A minimum that the month's spend meets only when added in the card's order: 0.1 + 1.4 + 0.7
    // + 0.2 is a little more than the same added in any order but the first two swapped.
    CashbackProgram knifeEdge = cashback(100);
    knifeEdge.minMonthlySpend = 0.1 + 1.4 + 0.7 + 0.2;
    knifeEdge.categories = QList<QString>{QStringLiteral("travel"), QStringLiteral("shopping")};
    const Case knife{"a minimum met only in the card's order",
                     {bought("a", "2025-03-01", 0.1, shared), bought("b", "2025-03-02", 1.4, shared),
                      bought("c", "2025-03-03", 0.7, shared), bought("d", "2025-03-16", 0.2, shared)},
                     std::nullopt};
    const Case cases[] = {
        knife,
        {"no purchases", {}, std::nullopt},
        {"out of date order across month edges",
         {bought("a", "2025-03-15", 1'000.1, shared), bought("b", "2025-02-28", 2'000.3, shared),
          bought("c", "2025-03-01", 333.33, shared), bought("d", "2025-03-16", 987.65, QStringLiteral("shopping")),
          bought("e", "2025-02-01", 1'500.07, shared), bought("f", "2025-03-14", 55.55, QStringLiteral("travel"))},
         std::nullopt},
        {"a billed purchase with a pending one's id",
         {bought("dup", "2025-03-15", 2'222.22, shared), duplicateBilled, bought("x", "2025-03-03", 999.99, shared)},
         std::nullopt},
        {"pending purchases alone in their months",
         {bought("p", "2025-03-16", 3'000, shared), unbilledOld, bought("q", "2024-12-31", 1'111.11, shared)},
         std::nullopt},
        {"everything pending", {bought("a", "2025-02-10", 2'500.5, shared), bought("b", "2025-03-10", 10.01, shared)}, 60},
        {"refunds and installments among them",
         {bought("r", "2025-03-15", -400.4, shared), bought("i", "2025-03-15", 5'000, QStringLiteral("installment_payment")),
          bought("s", "2025-03-15", 1'900.9, QStringLiteral("shopping")), bought("t", "2025-03-01", 150.15, shared)},
         std::nullopt},
    };
    for (const Case& c : cases) {
        for (const auto& [programme, cb] :
             {std::pair{"capped", std::optional(capped)}, std::pair{"negative cap", std::optional(negativeCap)},
              std::pair{"knife edge", std::optional(knifeEdge)}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + programme);
            // Built by inserts at the front as well, so the records do not lie on the heap in list order.
            CreditLine line = card({});
            for (qsizetype i = c.purchases.size() - 1; i >= 0; --i) line.transactions.prepend(c.purchases.at(i));
            line.billedAfterDays = c.billedAfterDays;
            line.pointsProgram = doubled;
            line.cashbackProgram = cb;
            const rewards::RewardFigures f = expectEachFigureAlone(line);
            // The monthly spend toward the minimum: every qualifying purchase, billed or pending.
            QMap<QString, double> spend;
            if (cb->minMonthlySpend)
                for (const Transaction& t : c.purchases)
                    if (t.amount > 0 && cb->categories->contains(*t.category)) spend[t.date.left(7)] += t.amount;
            EXPECT_EQ(f.monthlySpend, spend);
        }
    }
}

namespace {

// Equal to the last bit: a sum added in another order can differ in its last place only.
void expectSameBits(const rewards::RewardFigures& got, const rewards::RewardFigures& expected)
{
    EXPECT_EQ(std::bit_cast<quint64>(got.totalPoints), std::bit_cast<quint64>(expected.totalPoints));
    EXPECT_EQ(std::bit_cast<quint64>(got.totalCashback), std::bit_cast<quint64>(expected.totalCashback));
    EXPECT_EQ(std::bit_cast<quint64>(got.pendingPoints), std::bit_cast<quint64>(expected.pendingPoints));
    EXPECT_EQ(std::bit_cast<quint64>(got.pendingCashback), std::bit_cast<quint64>(expected.pendingCashback));
    EXPECT_EQ(got.threshold, expected.threshold);
    ASSERT_EQ(got.monthlySpend.keys(), expected.monthlySpend.keys());
    for (auto it = got.monthlySpend.cbegin(); it != got.monthlySpend.cend(); ++it)
        EXPECT_EQ(std::bit_cast<quint64>(it.value()), std::bit_cast<quint64>(expected.monthlySpend.value(it.key()))) << it.key().toStdString();
}

// A card of `count` purchases over the months before `asOf`, amounts that do not add up exactly,
// every fifth in the doubled category and every seventh a refund.
CreditLine busyCard(int index, int count)
{
    CreditLine line = card({});
    line.id = QStringLiteral("busy%1").arg(index);
    for (int i = 0; i < count; ++i) {
        const QString day = calendar::dayKey(asOf.addDays(-(i * 400 / count)));
        Transaction t = purchase("", "", (i % 7 == 3 ? -1 : 1) * (10.01 + (i * 7'919 % 90'000) / 100.0),
                                 i % 5 == 0 ? QStringLiteral("travel") : QStringLiteral("shopping"));
        t.id = QStringLiteral("b%1-%2").arg(index).arg(i);
        t.date = day;
        line.transactions.append(t);
    }
    PointsProgram p = points(25, 2);
    p.doubleCategories = QList<QString>{QStringLiteral("travel")};
    if (index % 3 != 1) line.pointsProgram = p;
    CashbackProgram cb = cashback(1.5);
    cb.minMonthlySpend = 5'000 + 2'000 * index;
    cb.monthlyCap = 40 + index;
    if (index % 3 != 0) line.cashbackProgram = cb;
    return line;
}

}  // namespace

// The page asks for every card's figures at once, and the cards are shared out between the pool's
// free threads and the caller: each card's figures must be those it has alone, whichever thread
// took it, in the cards' order, whether the pool has every thread free, some or none.
TEST(Rewards, FiguresOfManyCardsAtOnceAreEachCardsOwn)
{
    CashbackProgram capped = cashback(5);
    capped.monthlyCap = 12.5;
    CashbackProgram minimum = cashback(2);
    minimum.minMonthlySpend = 1'000;
    auto withPrograms = [](QList<Transaction> purchases, std::optional<PointsProgram> p, std::optional<CashbackProgram> cb) {
        CreditLine line = card(std::move(purchases));
        line.pointsProgram = std::move(p);
        line.cashbackProgram = std::move(cb);
        return line;
    };
    const QString shop = QStringLiteral("shopping");
    const struct {
        const char* name;
        CreditLine line;
    } odd[] = {
        {"no purchases", withPrograms({}, points(10), cashback(1))},
        {"no programme", withPrograms({purchase("a", "2025-03-01", 500, shop)}, std::nullopt, std::nullopt)},
        {"a capped month", withPrograms({purchase("a", "2025-02-03", 400, shop), purchase("b", "2025-02-20", 300, shop)},
                                        std::nullopt, capped)},
        {"the minimum met", withPrograms({purchase("a", "2025-02-03", 600, shop), purchase("b", "2025-02-27", 400.01, shop)},
                                         std::nullopt, minimum)},
        {"the minimum missed", withPrograms({purchase("a", "2025-02-03", 600, shop), purchase("b", "2025-03-01", 400.01, shop)},
                                            std::nullopt, minimum)},
        {"month edges and pending", withPrograms({purchase("a", "2025-01-31", 999.99, shop), purchase("b", "2025-02-01", 1.01, shop),
                                                  purchase("c", "2025-02-28", 333.33, shop), purchase("d", "2025-03-16", 777.7, shop)},
                                                 points(100), minimum)},
        {"refunds", withPrograms({purchase("a", "2025-02-10", 1'200, shop), purchase("r", "2025-02-11", -1'200, shop),
                                  purchase("b", "2025-03-15", 50.05, shop)},
                                 points(10), capped)},
    };
    struct Document {
        std::string name;
        QList<CreditLine> lines;
    };
    std::vector<Document> documents;
    for (const auto& c : odd) documents.push_back({c.name, {c.line}});
    QList<CreditLine> all;
    for (const auto& c : odd) all.append(c.line);
    documents.push_back({"the odd cards together", all});
    // Enough purchases that the cards are shared out, with the odd ones among cards of every size.
    QList<CreditLine> many;
    for (int i = 0; i < 18; ++i) {
        many.append(busyCard(i, 150 + 97 * i));
        if (i < qsizetype(std::size(odd))) many.append(odd[i].line);
    }
    documents.push_back({"many cards", many});
    documents.push_back({"one card of many purchases and small ones", {busyCard(1, 6'000), odd[3].line, odd[0].line}});

    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    for (const Document& d : documents) {
        QList<const CreditLine*> lines;
        for (const CreditLine& line : d.lines) lines.append(&line);
        // Taken by other work: none of the pool's threads, all but one, every one.
        for (const int taken : {0, std::max(threads - 1, 0), threads}) {
            SCOPED_TRACE(d.name + ", " + std::to_string(taken) + " of the pool's threads taken");
            const QList<rewards::RewardFigures> figures = [&] {
                const testsupport::PoolThreadsTaken busy(pool, taken);
                return rewards::rewardFiguresOfCards(lines, asOf);
            }();
            ASSERT_EQ(figures.size(), d.lines.size());
            for (qsizetype i = 0; i < figures.size(); ++i) {
                SCOPED_TRACE(d.lines[i].id.toStdString());
                expectSameBits(figures[i], rewards::rewardFigures(d.lines[i], asOf));
            }
        }
    }
}

// A card of thousands of purchases, each figure checked against the same figure worked out alone
// and against the card among others: months met again far apart in the list, pending purchases
// early and late with a billed namesake of one far away, more category texts than the card's
// purchases usually share (the same words held apart among them), overrides of every sign, and
// amounts whose cashback lies on half a cent.
TEST(Rewards, FiguresOfALongCardAreEachFigureAlone)
{
    const QList<QString> texts{QStringLiteral("travel"), QStringLiteral("shopping"), QString::fromLatin1("travel"),
                               QStringLiteral("fuel"), QStringLiteral("food"), QStringLiteral("rent"),
                               QStringLiteral("gifts"), QStringLiteral("health"), QStringLiteral("books"),
                               QString::fromLatin1("shopping"), QStringLiteral("games"), QStringLiteral("pets")};
    const double halfCents[] = {0.05, 0.15, 0.25, 0.35, 1.005, 2.675, 0.125, 10.45};
    QList<Transaction> purchases;
    for (int i = 0; i < 3'300; ++i) {
        // Newest first over a year, with a month of the summer met again every 97th purchase and a
        // purchase after the cut-off now and then.
        QString day = calendar::dayKey(asOf.addDays(-4 - i * 365 / 3'300));
        if (i % 97 == 50) day = QStringLiteral("2024-06-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        if (i % 700 == 7) day = QStringLiteral("2025-03-15");
        const double amount = i % 13 == 0 ? halfCents[size_t(i / 13) % std::size(halfCents)]
                                          : (i % 11 == 3 ? -1 : 1) * (0.05 + (i * 7'919 % 100'000) / 1'000.0);
        Transaction t = purchase("", "", amount);
        t.id = QStringLiteral("p%1").arg(i == 2'900 ? 7 : i);
        t.date = day;
        if (i % 9 != 4) t.category = texts[(i * 5 + i / 100) % texts.size()];
        if (i % 37 == 5) t.cashbackOverride = i % 2 ? 1.23 : -1;
        if (i % 41 == 2) t.pointsOverride = i % 3 ? 2.5 : -4;
        if (i % 43 == 1) t.earnsCashback = false;
        if (i % 47 == 3) t.foreignCurrency = QStringLiteral("USD");
        if (i % 53 == 9) t.billed = i % 2 == 0;
        if (i % 59 == 6) t.doubledOverride = true;
        purchases.append(t);
    }
    PointsProgram p = points(2.5, 3);
    p.doubleCategories = QList<QString>{QStringLiteral("travel"), QStringLiteral("fuel")};
    p.adjustment = 0.1;
    CashbackProgram some = cashback(10);
    some.categories = QList<QString>{QStringLiteral("shopping"), QStringLiteral("travel"), QStringLiteral("food")};
    some.minMonthlySpend = 700.7;
    some.monthlyCap = 55.55;
    some.adjustment = 0.3;
    CashbackProgram any = cashback(1.5);
    any.minMonthlySpend = 1'000;
    CashbackProgram negative = cashback(-2.5);
    negative.minTransactionAmount = 3;
    std::vector<CreditLine> lines;
    for (const std::optional<CashbackProgram>& cb : {std::optional(some), std::optional(any), std::optional(negative)}) {
        CreditLine line = card(purchases);
        line.pointsProgram = p;
        line.cashbackProgram = cb;
        lines.push_back(line);
        line.pointsProgram.reset();
        line.billedAfterDays = 200;
        lines.push_back(line);
    }
    QList<const CreditLine*> all;
    for (const CreditLine& line : lines) all.append(&line);
    const QList<rewards::RewardFigures> together = rewards::rewardFiguresOfCards(all, asOf);
    ASSERT_EQ(together.size(), qsizetype(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const rewards::RewardFigures alone = expectEachFigureAlone(lines[i]);
        expectSameBits(together[qsizetype(i)], alone);
        const CashbackProgram& cb = *lines[i].cashbackProgram;
        QMap<QString, double> spend;
        for (const Transaction& t : cb.minMonthlySpend ? purchases : QList<Transaction>{})
            if (t.amount > 0 && t.amount >= cb.minTransactionAmount.value_or(0)
                && (!cb.categories || (t.category && cb.categories->contains(*t.category))))
                spend[t.date.left(7)] += t.amount;
        ASSERT_EQ(alone.monthlySpend.keys(), spend.keys());
        for (auto it = spend.cbegin(); it != spend.cend(); ++it)
            EXPECT_EQ(std::bit_cast<quint64>(alone.monthlySpend.value(it.key())), std::bit_cast<quint64>(it.value()))
                << it.key().toStdString();
    }
}

// The month of a purchase is what its date starts with, whatever the text: short dates, letters of
// every range and a character nought sort among the usual months as texts sort, and a card whose
// dates hold characters of any range keeps its figures. Each card is also worked out among long
// cards, where its purchases may be read on another thread.
TEST(Rewards, FiguresOnDatesOfAnyText)
{
    const auto date = [](const QString& text) { return text; };
    const QString nought = QStringLiteral("2025-0") + QChar(u'\0');
    const struct {
        const char* name;
        QList<QString> dates;
    } cases[] = {
        {"short dates and Latin letters",
         {QStringLiteral("2025-02-10"), QStringLiteral("2025"), QStringLiteral("2025-0"), nought,
          QString::fromUtf8("2025-\u00e91-01"), QString::fromUtf8("2025-\u00fe2-01"), QStringLiteral("2025-03-01"),
          QStringLiteral("2025-02-28"), QStringLiteral("")}},
        {"the last Latin letter", {QStringLiteral("2025-02-10"), QString::fromUtf8("2025-\u00ff1-01"), QStringLiteral("2025-03-01")}},
        {"letters beyond Latin", {QString::fromUtf8("\uff12\uff10\uff12\uff15-03-01"), QStringLiteral("2025-02-10"),
                                  QString::fromUtf8("2025-\u01001-02"), QStringLiteral("2025-03-02")}},
    };
    CashbackProgram cb = cashback(3);
    cb.minMonthlySpend = 500;
    cb.monthlyCap = 45;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Transaction> purchases;
        for (qsizetype i = 0; i < c.dates.size() * 3; ++i) {
            Transaction t = purchase("", "", 100.05 + 37.37 * double(i), QStringLiteral("shopping"));
            t.id = QStringLiteral("o%1").arg(i % 7);  // a few namesakes among them
            t.date = date(c.dates[i % c.dates.size()]);
            if (i % 4 == 1) t.billed = false;
            purchases.append(t);
        }
        CreditLine line = card(purchases);
        line.pointsProgram = points(50);
        line.cashbackProgram = cb;
        const rewards::RewardFigures alone = expectEachFigureAlone(line);
        QMap<QString, double> spend;
        for (const Transaction& t : purchases) spend[t.date.left(7)] += t.amount;
        ASSERT_EQ(alone.monthlySpend.keys(), spend.keys());
        for (auto it = spend.cbegin(); it != spend.cend(); ++it)
            EXPECT_EQ(std::bit_cast<quint64>(alone.monthlySpend.value(it.key())), std::bit_cast<quint64>(it.value()));

        QList<CreditLine> among{busyCard(0, 3'000), line, busyCard(2, 2'500)};
        QList<const CreditLine*> lines;
        for (const CreditLine& l : among) lines.append(&l);
        const QList<rewards::RewardFigures> together = rewards::rewardFiguresOfCards(lines, asOf);
        ASSERT_EQ(together.size(), 3);
        for (qsizetype i = 0; i < 3; ++i) expectSameBits(together[i], rewards::rewardFigures(among[i], asOf));
        expectSameBits(together[1], alone);
    }
}

// Every field of a purchase, from the record's own field table: the figures kept for a card through
// an edit of one field of one purchase are the figures worked out afresh, and only an edit of its
// description, which no reward reads, keeps them without working them out again.
TEST(KeptRewardFigures, FollowAChangeOfAnyFieldOfAPurchase)
{
    const Transaction was = testdocs::everyFieldTransaction(0);
    const Transaction other = testdocs::everyFieldTransaction(1);
    QStringList alike;
    testsupport::record_patch_cases::alikeRows(was, other, QString(), alike);
    ASSERT_TRUE(alike.isEmpty()) << "fill the fixtures in: " << alike.join(u", ").toStdString();

    CreditLine card = testdocs::line(QStringLiteral("C"), CreditLineType::creditCard, 50'000'000);
    card.pointsProgram = PointsProgram{};
    card.pointsProgram->enabled = true;
    card.pointsProgram->pointsPerAmount = 7;
    card.cashbackProgram = CashbackProgram{};
    card.cashbackProgram->enabled = true;
    card.cashbackProgram->ratePercent = 1.25;
    card.cashbackProgram->minMonthlySpend = 100;
    for (int i = 0; i < 600; ++i)
        card.transactions.append(i == 300 ? was
                                          : testdocs::tx(QString::number(i), QStringLiteral("2025-0%1-%2").arg(1 + i % 3).arg(1 + i % 28, 2, 10, QChar(u'0')),
                                                         10.5 + i % 97, QStringLiteral("foods_dining")));
    const QDate today(2025, 3, 10);
    const calendar::Clock clock = calendar::Clock::atDay(today);
    AppData before;
    before.creditLines = {card};

    QStringList rows;
    testsupport::record_patch_cases::leafRows<Transaction>(QString(), rows);
    for (const QString& row : rows) {
        rewards::KeptRewardFigures kept;
        kept.of(card, clock);
        AppData after = before;
        after.creditLines[0].transactions.edit(300, [&](Transaction& t) { testsupport::record_patch_cases::takeRow(t, other, QString(), row); });
        kept.follow(before, after, DocumentChanges{.creditLines = true});
        EXPECT_EQ(kept.of(after.creditLines[0], clock), rewards::rewardFigures(after.creditLines[0], today)) << row.toStdString();
        if (row == u"description") {
            EXPECT_EQ(kept.builds(), 1) << "worked out again after a new description";
        }
    }
}

}  // namespace rewardsTest
