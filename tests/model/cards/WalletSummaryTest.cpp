/*
 * Exercises the figures computed over lists of credit lines: totals with their split by currency,
 * percent and tone, alerts for idle cards, card bars and bank groups. The tests build the lines
 * and a map from line id to figure by hand, so the two are joined by id alone and a line may have
 * no figure. Days come from a clock pinned to a date, which keeps the expected periods and idle
 * days the same whenever the tests run. Rates are passed in as a table, and the main currency as a
 * code.
 */
#include "model/cards/WalletCardFigures.h"
#include "model/cards/WalletSummary.h"

#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace walletSummaryTest {

using namespace pennrook;
using namespace pennrook::model;
using namespace pennrook::model::cards;

namespace {

// The due day of 15 matters to the paid-period checks further down: with the clock at 10 March
// 2025 they expect the period keyed 2025-03-15. Changing it here breaks them.
CreditLine line(const char* id, CreditLineType type, double limit = 0)
{
    CreditLine l;
    l.id = QString::fromLatin1(id);
    l.type = type;
    l.totalLimit = limit;
    l.dueDay = 15;
    return l;
}

// The remaining amount may go below zero: limit 100 with 150 blocked gives -50 and a utilization
// of 1.5. A limit of zero gives utilization 0, so there is no division by zero.
CreditLineFigures::Figure limitFigure(double limit, double blocked)
{
    CreditLineFigures::Figure f;
    f.limit = limit;
    f.blocked = blocked;
    f.remaining = limit - blocked;
    f.utilization = limit > 0 ? blocked / limit : 0;
    return f;
}

// The balance fills both the limit and the remaining amount, while the month's start and use are
// separate inputs. They stay 0 unless given, so a test that checks monthly totals must pass them.
CreditLineFigures::Figure balanceFigure(double balance, double monthStart = 0, double monthUsed = 0)
{
    CreditLineFigures::Figure f;
    f.limit = balance;
    f.remaining = balance;
    f.debitMonthStart = monthStart;
    f.debitMonthUsed = monthUsed;
    return f;
}

// Each rate is the rupiah price of one unit of the code, so USD at 15,000 turns 3,000,000 into
// 200. An empty list gives a table that has a date but no rate, the case of a currency that cannot
// be converted.
pennrook::currency::FxRates rates(std::initializer_list<std::pair<const char*, double>> today)
{
    pennrook::currency::FxRates r;
    r.todayDate = QStringLiteral("2025-03-10");
    for (const auto& [code, rate] : today) r.today.insert(QString::fromLatin1(code), rate);
    return r;
}

// The language store is shared by the whole process, so the language is set before each test and
// not once. Without it the label checks, such as "Total Limit", would depend on what an earlier
// test had left there.
class WalletSummary : public ::testing::Test {
protected:
    void SetUp() override { locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en); }
};

}  // namespace

TEST_F(WalletSummary, LimitModeCountsASharedGroupOnceAndCashApart)
{
    // The group's two cards carry the group's one figure each: 50M limit, 15M in use.
    CreditLine first = line("g1", CreditLineType::creditCard);
    CreditLine second = line("g2", CreditLineType::creditCard);
    first.sharedLimitGroupId = second.sharedLimitGroupId = QStringLiteral("household");
    const FigureMap byID = {{QStringLiteral("g1"), limitFigure(50'000'000, 15'000'000)},
                            {QStringLiteral("g2"), limitFigure(50'000'000, 15'000'000)},
                            {QStringLiteral("solo"), limitFigure(20'000'000, 0)}};
    const pennrook::currency::FxRates r = rates({});
    const auto credit = WalletSummaryFigures::compute(WalletKind::credit, {first, second, line("solo", CreditLineType::creditCard)},
                                                      byID, r, QStringLiteral("IDR"));
    // The group adds its 50M once and the solo card 20M, which makes 70M; summing card by card
    // would give 120M. Use is counted the same way, 15M and not 30M, so 55M remains.
    EXPECT_EQ(credit.total, 70'000'000);
    EXPECT_EQ(credit.used, 15'000'000);
    EXPECT_EQ(credit.remaining, 55'000'000);
    EXPECT_EQ(credit.totalLabel, QStringLiteral("Total Limit"));
    EXPECT_FALSE(credit.cash);
    EXPECT_TRUE(credit.parts.isEmpty());

    // Other cards: a pay-later line and a cash wallet holding 400,000 less 35,000 spent.
    CreditLine cash = line("cash", CreditLineType::debitCard, 400'000);
    cash.cashWallet = true;
    Transaction spent;
    spent.amount = 35'000;
    spent.date = QStringLiteral("2025-03-09");
    cash.transactions = {spent};
    const FigureMap otherFigures = {{QStringLiteral("later"), limitFigure(5'000'000, 1'000'000)},
                                    {QStringLiteral("cash"), balanceFigure(365'000)}};
    const auto other = WalletSummaryFigures::compute(WalletKind::other, {line("later", CreditLineType::paylater), cash},
                                                     otherFigures, r, QStringLiteral("IDR"));
    // Only the pay-later limit of 5M enters the total. The cash wallet's 365,000 is reported
    // beside it and is not added in.
    EXPECT_EQ(other.total, 5'000'000);
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(other.cash);
    EXPECT_EQ(*other.cash, 365'000);
    EXPECT_TRUE(other.parts.isEmpty());

    // Only cash wallets: the balance of the month, no cash row.
    const auto onlyCash = WalletSummaryFigures::compute(WalletKind::other, {cash}, otherFigures, r, QStringLiteral("IDR"));
    EXPECT_EQ(onlyCash.totalLabel, QStringLiteral("Total Balance"));
    EXPECT_FALSE(onlyCash.cash);

    const auto empty = WalletSummaryFigures::compute(WalletKind::debit, {}, {}, r, QStringLiteral("IDR"));
    // With no lines the debit kind still gets its balance label, with zeros, no cash row and no
    // parts. Comparing the whole value checks these together.
    EXPECT_EQ(empty, (WalletSummaryFigures{QStringLiteral("Total Balance"), 0, 0, 0, std::nullopt, {}}));
}

TEST_F(WalletSummary, TwoCurrenciesSplitWithTheMainCurrencyFirst)
{
    CreditLine rupiah = line("idr", CreditLineType::debitCard);
    rupiah.currency = QStringLiteral("IDR");
    CreditLine dollars = line("usd", CreditLineType::debitCard);
    // Written in lower case on purpose: the part is expected under "USD", so codes are matched
    // without regard to case.
    dollars.currency = QStringLiteral("usd");
    const FigureMap byID = {{QStringLiteral("idr"), balanceFigure(2'000'000, 2'500'000, 500'000)},
                            {QStringLiteral("usd"), balanceFigure(3'000'000, 3'000'000, 0)}};
    const pennrook::currency::FxRates r = rates({{"USD", 15'000}});
    // The dollar line is passed first, so the rupiah part can only lead because it is the main
    // currency, not because of the input order.
    const auto s = WalletSummaryFigures::compute(WalletKind::debit, {dollars, rupiah}, byID, r, QStringLiteral("IDR"));
    // The total is built from the month's starting balances, 2.5M + 3M = 5.5M. The present
    // balances would add up to 5M.
    EXPECT_EQ(s.total, 5'500'000);
    EXPECT_EQ(s.used, 500'000);
    ASSERT_EQ(s.parts.size(), 2);
    EXPECT_EQ(s.parts[0].code, QStringLiteral("IDR"));  // the main code first, though smaller
    // A part in the main currency has no second amount, as its shown text is already in that
    // currency.
    EXPECT_FALSE(s.parts[0].main);
    EXPECT_EQ(s.parts[1].code, QStringLiteral("USD"));
    // 3,000,000 at 15,000 rupiah to the dollar is 200 dollars; the main text and the value keep
    // the rupiah amount.
    EXPECT_EQ(s.parts[1].shown, pennrook::currency::formatMoneyInCurrency(QStringLiteral("USD"), 200));
    EXPECT_EQ(s.parts[1].main, pennrook::currency::formatMoney(3'000'000));
    EXPECT_EQ(s.parts[1].value, 3'000'000);

    // One currency only: no split.
    EXPECT_TRUE(WalletSummaryFigures::compute(WalletKind::debit, {line("a", CreditLineType::debitCard)}, byID, r,
                                              QStringLiteral("IDR"))
                    .parts.isEmpty());

    // A currency without any rate: its part shows its money in the main currency, never the
    // rupiah number under the foreign code.
    const auto noRate = WalletSummaryFigures::currencyParts({dollars, rupiah}, byID, rates({}), QStringLiteral("IDR"));
    ASSERT_EQ(noRate.size(), 2);
    EXPECT_EQ(noRate[1].code, QStringLiteral("USD"));
    EXPECT_EQ(noRate[1].shown, pennrook::currency::formatMoney(3'000'000));
    EXPECT_NE(noRate[1].shown, pennrook::currency::formatMoneyInCurrency(QStringLiteral("USD"), 3'000'000));
}

// The percent is rounded and held within 0 to 100: 12.5 gives 13, 12.49 gives 12, 150 gives 100
// and -10 gives 0. The tone follows the unrounded ratio, with accent from 0.5 and red from 0.8, so
// 79.9 of 100 reads 80 percent yet stays accent. A zero total or a use that is not a number gives
// 0 and green.
TEST_F(WalletSummary, PercentAndToneFollowTheRatio)
{
    const struct {
        double total, used;
        int percent;
        UsageTone tone;
    } cases[] = {
        {0, 0, 0, UsageTone::green},      {100, 45, 45, UsageTone::green}, {100, 50, 50, UsageTone::accent},
        {100, 79.9, 80, UsageTone::accent}, {100, 80, 80, UsageTone::red},   {100, 150, 100, UsageTone::red},
        {100, -10, 0, UsageTone::green},  {100, 12.5, 13, UsageTone::green}, {100, 12.49, 12, UsageTone::green},
        {100, std::numeric_limits<double>::quiet_NaN(), 0, UsageTone::green},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(walletPercentUsed(c.total, c.used), c.percent) << c.used;
        EXPECT_EQ(usageTone(c.total, c.used), c.tone) << c.used;
    }
}

TEST_F(WalletSummary, DormantCardsCountFromTheLastActivity)
{
    const calendar::Clock clock = calendar::Clock::atDay(QDate(2025, 6, 30));
    auto card = [](const char* id, bool points) {
        CreditLine l = line(id, CreditLineType::creditCard);
        l.pointsProgram = PointsProgram{};
        l.pointsProgram->enabled = points;
        // Some 180 days before the clock's day, well past the limit of 30. A card whose last
        // activity is unreadable or in the future would therefore raise an alert if the count fell
        // back to this date; the cases expect none.
        l.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
        return l;
    };
    auto last = [](const QString& day) {
        CreditLineFigures::Figure f;
        f.mostRecentTransaction = day;
        return f;
    };
    const QDate today(2025, 6, 30);
    const auto ago = [&](int days) { return today.addDays(-days).toString(Qt::ISODate); };
    // One day has a time attached and the others are bare dates; both forms must count as whole
    // days.
    FigureMap byID = {{QStringLiteral("thirty"), last(ago(30) + QStringLiteral("T09:00:00Z"))}, {QStringLiteral("nine"), last(ago(29))},
                      {QStringLiteral("off"), last(ago(400))},                 {QStringLiteral("bad"), last(QStringLiteral("someday"))},
                      {QStringLiteral("future"), last(ago(-3))}};
    CreditLine fresh = card("fresh", true);
    fresh.createdAt = today.toString(Qt::ISODate);
    CreditLine old = card("old", true);  // no figure: counts from its creation
    old.createdAt = ago(45);
    // Has neither a figure nor a creation day, so there is nothing to count from and no alert.
    CreditLine noDay = card("noDay", true);
    noDay.createdAt.clear();
    // Enabled points and 100 idle days are not enough here, because the alert is for credit cards
    // only.
    CreditLine debit = line("debit", CreditLineType::debitCard);
    debit.pointsProgram = PointsProgram{};
    debit.pointsProgram->enabled = true;
    debit.createdAt = ago(100);
    // A cashback program qualifies a card just as points do, even with no points program set.
    CreditLine cashback = line("cb", CreditLineType::creditCard);
    cashback.cashbackProgram = CashbackProgram{};
    cashback.cashbackProgram->enabled = true;
    cashback.createdAt = ago(31);

    const struct {
        CreditLine line;
        std::optional<qint64> days;
    } cases[] = {
        {card("thirty", true), 30}, {card("nine", true), std::nullopt},  {card("off", false), std::nullopt},
        {card("bad", true), std::nullopt}, {card("future", true), std::nullopt}, {fresh, std::nullopt},
        {old, 45},                  {noDay, std::nullopt},                {debit, std::nullopt},
        {cashback, 31},
    };
    for (const auto& c : cases) {
        // The limit is inclusive: 30 idle days raise the alert, 29 do not.
        const auto alert = dormantCardAlert(c.line, byID, 30, clock);
        EXPECT_EQ(alert ? std::optional(alert->days) : std::nullopt, c.days) << c.line.id.toStdString();
    }

    // Idle 40, 90 and 40 days, in this order: listed 90, 40, 40.
    CreditLine a = card("a", true), b = card("b", true), c = card("c", true);
    byID = {{QStringLiteral("a"), last(ago(40))}, {QStringLiteral("b"), last(ago(90))}, {QStringLiteral("c"), last(ago(40))}};
    const auto alerts = dormantCardAlerts({a, b, c}, byID, 30, clock);
    ASSERT_EQ(alerts.size(), 3);
    // The longest idle card comes first. The cards a and c tie at 40 days and keep the order they
    // were passed in, so the sort has to be stable.
    EXPECT_EQ(alerts[0].line.id, "b");
    EXPECT_EQ(alerts[1].line.id, "a");
    EXPECT_EQ(alerts[2].line.id, "c");
}

TEST_F(WalletSummary, GridCardFiguresAndBankGroups)
{
    const calendar::Clock clock = calendar::Clock::atDay(QDate(2025, 3, 10));
    // The card's own limit of 9,000 differs from the 1,000 in the figures below, so a result shows
    // which of the two was used.
    CreditLine credit = line("c", CreditLineType::creditCard, 9'000);
    const struct {
        double blocked;
        GridCardFigures::BarTone tone;
    } bars[] = {{800, GridCardFigures::BarTone::red}, {799.99, GridCardFigures::BarTone::ink},
                {1'500, GridCardFigures::BarTone::red}, {0, GridCardFigures::BarTone::none}};
    // Red starts at exactly 0.8 of the limit: 800 of 1,000 is red and 799.99 is still ink. With
    // nothing in use there is no bar tone at all.
    for (const auto& b : bars) EXPECT_EQ(gridCardFigures(credit, limitFigure(1'000, b.blocked), clock).barTone, b.tone) << b.blocked;
    const auto none = gridCardFigures(credit, std::nullopt, clock);
    EXPECT_EQ(none.limit, 9'000);  // the card's own limit without a figure
    EXPECT_EQ(none.used, 0);
    EXPECT_EQ(none.barTone, GridCardFigures::BarTone::none);
    EXPECT_TRUE(gridCardFigures(credit, limitFigure(100, 150), clock).remainingNegative);

    // A paid period is matched by its full due date. The bare month "2025-03" below does not count
    // as paid, although it is the same month.
    credit.paidPeriods = QList<QString>{QStringLiteral("2025-03-15")};
    EXPECT_TRUE(gridCardFigures(credit, std::nullopt, clock).paidThisPeriod);
    credit.paidPeriods = QList<QString>{QStringLiteral("2025-03")};
    EXPECT_FALSE(gridCardFigures(credit, std::nullopt, clock).paidThisPeriod);
    const auto debit = gridCardFigures(line("d", CreditLineType::debitCard, 5'000), std::nullopt, clock);
    // A debit card's own limit of 5,000 is not used as a fallback, unlike the credit card's above.
    EXPECT_EQ(debit.limit, 0);
    EXPECT_TRUE(debit.isDebit);

    // U+2066 and U+2069 isolate the number as left-to-right text, which keeps its groups in order
    // inside a right-to-left layout. No number masks all four groups, while an empty one leaves
    // the last group blank.
    EXPECT_EQ(maskedCardNumber(std::nullopt), QChar(0x2066) + QStringLiteral("•••• •••• •••• ••••") + QChar(0x2069));
    EXPECT_EQ(maskedCardNumber(QString()), QChar(0x2066) + QStringLiteral("•••• •••• •••• ") + QChar(0x2069));

    QList<CreditLine> lines;
    for (const char* bank : {"bca", "BNI", "Amex", "bca", ""}) {
        CreditLine l = line(bank, CreditLineType::creditCard);
        l.bankName = QString::fromLatin1(bank);
        lines.append(l);
    }
    const auto groups = bankGroups(lines);
    QStringList names;
    for (const auto& g : groups) names.append(g.bankName);
    // The order ignores case: by character code "BNI" would come before "bca". The second "bca"
    // joins the first one's group, and the line without a bank gets a group of its own.
    EXPECT_EQ(names, QStringList({"", "Amex", "bca", "BNI"}));
    EXPECT_EQ(groups[2].lines.size(), 2);

    const FigureMap byID = {{QStringLiteral("x"), balanceFigure(10)}};
    EXPECT_EQ(tileRemaining(line("x", CreditLineType::debitCard), byID, false), 10);
    // With the last argument true the amount is withheld even though a figure exists; the next
    // check has no figure for the id, which also gives nothing.
    EXPECT_FALSE(tileRemaining(line("x", CreditLineType::debitCard), byID, true));
    EXPECT_FALSE(tileRemaining(line("y", CreditLineType::debitCard), byID, false));
}

}  // namespace walletSummaryTest
