/*
 * Pins the figures and short texts that describe one card or wallet: unbilled charges, limit use,
 * points, fee waiver, transfer targets, due state, last top-up and conversion note. Tests build a
 * line, hand it to functions in cards together with explicit rates or a clock fixed to a day, and
 * compare the result, so the outcome does not hang on the day of the run. The due state test goes
 * further: it pays a statement through the document operations, then checks that the inspector,
 * both badges, the wallet grid and isStatementPaid agree. Subtitle and badge tests set the shared
 * language before comparing wording.
 */
#include "model/cards/CardBadges.h"
#include "model/cards/CardInspection.h"
#include "model/cards/StatementPayments.h"
#include "model/cards/WalletCardFigures.h"
#include "model/document/CreditLineOperations.h"
#include "model/rewards/MilesProgramOption.h"
#include "model/TestDocuments.h"

#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <gtest/gtest.h>

namespace cardInspectionTest {

using namespace pennrook;
using namespace pennrook::model;
using namespace testdocs;

namespace {

// Functions that depend on the date take the clock as an argument, so each case can name the day
// it plays on.
calendar::Clock on(int y, int m, int d) { return calendar::Clock::atDay(QDate(y, m, d)); }

// A card whose purchases count as billed three days after they are made: on 10 March the cut-off
// day is 7 March.
CreditLine cardWith(QList<Transaction> transactions)
{
    CreditLine l = line(QStringLiteral("c"), CreditLineType::creditCard, 10'000'000, std::move(transactions));
    l.billedAfterDays = 3;
    return l;
}

}  // namespace

TEST(CardInspection, UnbilledAmountCountsChargesAfterTheCutOff)
{
    // An explicit billed flag outranks the date both ways: this old charge counts as unbilled, and
    // the one marked billed is left out although it falls after the cut-off.
    Transaction billedFlag = tx("f", "2025-01-02", 700);
    billedFlag.billed = false;  // counts whatever its date
    Transaction markedBilled = tx("m", "2025-03-09", 800);
    markedBilled.billed = true;
    const CreditLine card = cardWith({
        tx("onCutoff", "2025-03-07", 100),  // billed on the cut-off day
        tx("after", "2025-03-08", 200),     // the next day is not
        tx("payment", "2025-03-09", -5000),
        tx("plan", "2025-03-09", 300, QStringLiteral("installment_payment")),
        billedFlag,
        markedBilled,
    });
    // after (200) and the flagged charge (700) make 900. The payment is money coming in, and the
    // instalment is left out by its category although its date is past the cut-off.
    EXPECT_DOUBLE_EQ(cards::unbilledAmount(card, rates({}), on(2025, 3, 10)), 900);

    // The same records on a debit line give zero, since nothing there waits for a statement.
    CreditLine debit = card;
    debit.type = CreditLineType::debitCard;
    EXPECT_DOUBLE_EQ(cards::unbilledAmount(debit, rates({}), on(2025, 3, 10)), 0);
}

TEST(CardInspection, UnbilledForeignChargesCountAtTodaysRate)
{
    Transaction withAmount = tx("a", "2025-03-09", 150'000);
    withAmount.currencyAmount = 10;
    const Transaction dayRate = tx("b", "2025-03-09", 155'000);  // 10 USD at that day's 15,500
    const Transaction noRateAtAll = tx("c", "2025-03-09", 42'000);
    CreditLine card = cardWith({withAmount, dayRate});
    card.currency = QStringLiteral("usd");
    // Both charges are worth 10 dollars today: the first through its stored dollar amount, the
    // second as 155,000 / 15,500. Each then counts at the current 16,000, so 160,000 apiece rather
    // than the amounts stored.
    const auto usd = rates({{"USD", 16'000}}, {{"USD", {{"2025-03-09", 15'500}}}});
    EXPECT_DOUBLE_EQ(cards::unbilledAmount(card, usd, on(2025, 3, 10)), 160'000 + 160'000);

    // Without any rate of the card's currency every charge counts its stored amount.
    card.transactions = {withAmount, noRateAtAll};
    // With no rate to convert by, the stored dollar amount is ignored too, and 150,000 + 42,000
    // are added as they stand.
    EXPECT_DOUBLE_EQ(cards::unbilledAmount(card, rates({}), on(2025, 3, 10)), 150'000 + 42'000);
}

TEST(CardInspection, UsedFractionStaysBetweenZeroAndOne)
{
    // Overuse is capped at 1 and a negative use raised to 0. A limit of zero gives 0 instead of a
    // division by zero, and NaN needs its own care because comparing it with either bound is
    // false.
    const std::tuple<double, double, double> cases[] = {
        {2'500'000, 10'000'000, 0.25}, {12'000'000, 10'000'000, 1}, {-5, 10, 0}, {5, 0, 0}, {0, 0, 0},
        {std::nan(""), 10, 0},
    };
    for (const auto& [used, limit, fraction] : cases) EXPECT_DOUBLE_EQ(cards::usedFraction(used, limit), fraction);
    // Rounds to the nearest whole percent: 25.5 becomes 26.
    EXPECT_EQ(cards::percentOf(0.255), 26);
    EXPECT_EQ(cards::percentOf(1), 100);
}

// The limit block, the shared group's row and the limit sheet read the same two figures: a debit
// line's figure is its balance, so it never counts as limit in use.
TEST(CardInspection, ShownAndUsedLimitFollowTheStoresFigure)
{
    CreditLineFigures::Figure figure;
    // The figure's total differs from the 10,000,000 each line is built with, so a case shows
    // which of the two sources was read.
    figure.limit = 12'000'000;
    figure.blocked = 3'500'000;
    struct Case {
        CreditLineType type;
        std::optional<CreditLineFigures::Figure> figure;
        double shown;
        double used;
    };
    // The debit line with a figure still shows that figure's total, but its blocked part is not
    // reported as used.
    const Case cases[] = {
        {CreditLineType::creditCard, figure, 12'000'000, 3'500'000},
        {CreditLineType::creditCard, std::nullopt, 10'000'000, 0},  // no figure yet: the line's own total
        {CreditLineType::debitCard, figure, 12'000'000, 0},
        {CreditLineType::debitCard, std::nullopt, 10'000'000, 0},
    };
    for (const Case& c : cases) {
        const CreditLine l = line(QStringLiteral("l"), c.type, 10'000'000);
        // The cases have no names, so a failure is told apart by the line's type and by whether a
        // figure was given.
        SCOPED_TRACE(testing::Message() << "debit " << (c.type == CreditLineType::debitCard) << ", figure " << c.figure.has_value());
        EXPECT_DOUBLE_EQ(cards::shownLimit(l, c.figure), c.shown);
        EXPECT_DOUBLE_EQ(cards::usedLimit(l, c.figure), c.used);
    }
}

// Marking paid asks to pay early only while the statement still owes something.
TEST(CardInspection, PayingEarlyIsOfferedOnlyForAnOwedStatement)
{
    // Any amount above zero is owed, even 0.01. A negative balance is an overpayment, and NaN
    // counts as nothing owed.
    const std::pair<double, bool> cases[] = {{1'250'000, true}, {0.01, true}, {0, false}, {-40'000, false}, {std::nan(""), false}};
    for (const auto& [balance, offered] : cases) EXPECT_EQ(cards::offersPayEarly(balance), offered) << balance;
}

TEST(CardInspection, PointsValueNeedsAPositiveValuePerPoint)
{
    struct Case {
        std::optional<double> perPoint;
        double points;
        std::optional<double> value;
    };
    // No value and a value of zero are different answers: 0 points at 1 each are worth 0, while a
    // missing, zero, negative or NaN value per point gives an empty optional.
    const Case cases[] = {
        {2.5, 12'000, 30'000}, {1, 0, 0}, {1, 1.5, 1.5}, {std::nullopt, 12'000, std::nullopt}, {0, 12'000, std::nullopt},
        {-3, 12'000, std::nullopt}, {std::nan(""), 12'000, std::nullopt},
    };
    for (const Case& c : cases) {
        PointsProgram p;
        p.enabled = true;
        p.rupiahPerPoint = c.perPoint;
        EXPECT_EQ(cards::pointsValue(p, c.points), c.value) << c.perPoint.value_or(-1) << " x " << c.points;
    }
}

TEST(CardInspection, WaiverRemainingStopsAtZero)
{
    // Spending 26,000,000 against 20,000,000 would leave -6,000,000, which is reported as 0.
    const std::tuple<double, double, double> cases[] = {
        {20'000'000, 15'000'000, 5'000'000}, {20'000'000, 20'000'000, 0}, {20'000'000, 26'000'000, 0}, {20'000'000, 0, 20'000'000},
    };
    for (const auto& [threshold, spent, remaining] : cases) {
        WaiverProgress w;
        w.threshold = threshold;
        w.spent = spent;
        EXPECT_DOUBLE_EQ(cards::waiverRemaining(w), remaining) << spent << " of " << threshold;
    }
}

TEST(CardInspection, WalletLinesAndWhereMoneyCanGo)
{
    CreditLine cash = line(QStringLiteral("cash"), CreditLineType::debitCard);
    cash.cashWallet = true;
    CreditLine euro = line(QStringLiteral("euro"), CreditLineType::debitCard);
    euro.currency = QStringLiteral("eur");
    // The cash wallet is put first on purpose: walletLines drops the credit card, moves cash to
    // the end and keeps the other wallets in their order.
    const QList<CreditLine> lines{cash, line(QStringLiteral("credit")), line(QStringLiteral("bank"), CreditLineType::debitCard), euro};

    QStringList ids;
    for (const CreditLine& l : cards::walletLines(lines)) ids.append(l.id);
    EXPECT_EQ(ids, (QStringList{"bank", "euro", "cash"}));

    const auto others = cards::otherWalletLines(lines, QStringLiteral("euro"));
    // euro is held in another currency than bank and cash, so it has a counterpart to exchange
    // with, while bank and cash have none in each other.
    EXPECT_TRUE(cards::hasOtherCurrencyWallet(lines[3], others, QStringLiteral("IDR")));
    EXPECT_FALSE(cards::hasOtherCurrencyWallet(lines[2], cards::otherWalletLines({lines[2], cash}, "bank"), "IDR"));

    // The only wallet, beside a bond and a deposit, has nowhere to send money; any other asset will do.
    Asset bond = asset(QStringLiteral("b"), QStringLiteral("bonds"), 1);
    bond.instrument = AssetInstrument{};
    bond.instrument->kind = InstrumentKind::bond;
    bond.instrument->symbol = QStringLiteral("ORI");
    bond.instrument->name = QStringLiteral("ORI");
    // A copy of the bond with just its kind changed, so both kinds of instrument are tested with
    // otherwise equal data.
    Asset deposit = bond;
    deposit.instrument->kind = InstrumentKind::deposit;
    EXPECT_FALSE(cards::canTransfer({}, {bond, deposit}));
    // One usable asset is enough, even next to a bond that is not.
    EXPECT_TRUE(cards::canTransfer({}, {bond, asset(QStringLiteral("gold"), QStringLiteral("gold"), 1)}));
    // Another wallet is a destination by itself, with no assets needed.
    EXPECT_TRUE(cards::canTransfer({cash}, {}));
}

TEST(CardInspection, WhenTheDetailsCardShows)
{
    AppData d;
    CreditLine paylater = line(QStringLiteral("p"), CreditLineType::paylater);
    EXPECT_FALSE(cards::showsRewards(paylater, &d));
    // The waiver is given both a threshold and a period start, and with them the card shows
    // although no annual fee is set here.
    paylater.annualFeeWaiverThreshold = 1'000'000;
    paylater.annualFeeWaiverPeriodStart = QStringLiteral("2025-01-01");
    EXPECT_TRUE(cards::showsRewards(paylater, &d));

    CreditLine credit = line(QStringLiteral("c"));
    EXPECT_FALSE(cards::showsRewards(credit, &d));
    credit.annualFee = 500'000;
    EXPECT_TRUE(cards::showsRewards(credit, &d));

    CreditLine debit = line(QStringLiteral("d"), CreditLineType::debitCard);
    // A fee is enough for a credit card but not for a debit line, which needs something else to
    // show, such as the instalment plan added below.
    debit.annualFee = 100;
    EXPECT_FALSE(cards::showsRewards(debit, &d));
    d.installments = {installment(QStringLiteral("i"), 1, QStringLiteral("d"))};
    EXPECT_TRUE(cards::showsRewards(debit, &d));
    // The group can be looked up only through the document, so with a null document the id alone
    // must neither count nor crash.
    debit.sharedLimitGroupId = QStringLiteral("nowhere");
    EXPECT_FALSE(cards::showsRewards(debit, nullptr));  // no document: no group, no plans
}

TEST(CardInspection, SubtitleLeavesCashDigitsOutAndNamesForeignCurrencies)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    CreditLine card = line(QStringLiteral("c"));
    card.last4 = QStringLiteral("4242");
    card.currency = QStringLiteral("usd");
    // The card is in dollars, yet the text ends with the digits, so a currency added after them
    // would fail here.
    EXPECT_TRUE(cards::inspectorSubtitle(card, locale::AppLanguage::en).endsWith(QStringLiteral(" · •••• 4242")));  // no currency on credit

    CreditLine cash = line(QStringLiteral("w"), CreditLineType::debitCard);
    cash.cashWallet = true;
    cash.last4 = QStringLiteral("1111");
    cash.currency = QStringLiteral("sgd");
    const QString subtitle = cards::inspectorSubtitle(cash, locale::AppLanguage::en);
    EXPECT_FALSE(subtitle.contains(QStringLiteral("••••")));
    EXPECT_TRUE(subtitle.startsWith(QStringLiteral("Cash · ")));
    EXPECT_FALSE(subtitle.endsWith(QStringLiteral("SGD")));  // the currency's name, not its code
}

// A card's due date, days left and paid mark are one rule, read alike by the inspector, the wallet
// badge and the wallet grid: the next due date on or after today, amber while unpaid, never
// overdue because a later purchase raised the balance.
TEST(CardInspection, DueStateTheInspectorBadgeAndGridAgreeOn)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    // Statement on the 28th, due on the 13th: bought on 20 February, paid in full and marked on
    // 5 March, bought again on 10 March.
    CreditLine card = line(QStringLiteral("c"), CreditLineType::creditCard, 10'000'000, {tx("feb", "2025-02-20", 1'000'000)});
    card.statementDay = 28;
    card.dueDay = 13;
    AppData d;
    d.creditLines = {card};
    const calendar::Clock marking = on(2025, 3, 5);
    const auto payment = cards::prepareStatementPayment(card, std::nullopt, 1'000'000, QStringLiteral("P"), {}, {}, {}, marking);
    // The payment is prepared from the card and then applied to the document, which gives back a
    // new document to read the paid line from. Going through these calls leaves the line in the
    // state a real payment does, instead of a paid mark set by hand.
    d = *cards::payingStatement(d, payment, {}, marking);
    // The later purchase raises the balance again after the payment, and the paid mark must
    // survive that until the due date has passed.
    const CreditLine paidOnTime = [&] {
        CreditLine l = d.creditLines[0];
        l.transactions.prepend(tx("mar", "2025-03-10", 200'000));
        return l;
    }();
    // A card with a due day but no purchases or payments, for the cases that test the date
    // arithmetic alone.
    const auto cardDue = [](qint64 dueDay) {
        CreditLine l = line(QStringLiteral("n"));
        l.dueDay = dueDay;
        return l;
    };

    struct Case {
        const char* name;
        CreditLine line;
        calendar::Clock clock;
        const char* due;
        qint64 days;
        bool paid;
    };
    // A due day beyond the month's end moves back to its last day: the 31st becomes 28 February, 8
    // days after the 20th, and the 30th becomes 29 February in 2024, 9 days after. On 14 March the
    // 13th has passed, so the next one is 13 April, 17 + 13 = 30 days away, and it starts unpaid.
    const Case cases[] = {
        {"marked paid before its due date", paidOnTime, on(2025, 3, 5), "2025-03-13", 8, true},
        {"still paid on its due date", paidOnTime, on(2025, 3, 13), "2025-03-13", 0, true},
        {"the day after: next month's, amber", paidOnTime, on(2025, 3, 14), "2025-04-13", 30, false},
        {"a week later", paidOnTime, on(2025, 3, 20), "2025-04-13", 24, false},
        {"in April", paidOnTime, on(2025, 4, 2), "2025-04-13", 11, false},
        {"due in three days", cardDue(13), on(2025, 3, 10), "2025-03-13", 3, false},
        {"31st in February", cardDue(31), on(2025, 2, 20), "2025-02-28", 8, false},
        {"30th in a leap February", cardDue(30), on(2024, 2, 20), "2024-02-29", 9, false},
        {"a new card before its first statement", cardDue(13), on(2025, 3, 14), "2025-04-13", 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = cards::dueState(c.line, c.clock);
        EXPECT_EQ(calendar::dayKey(s.dueDate), c.due);
        EXPECT_EQ(s.days, c.days);
        EXPECT_EQ(s.paid, c.paid);
        // Paid is asked first, so a paid card on its due date, with 0 days left, reads as paid and
        // not as due today.
        const QString badge = c.paid ? locale::localize(u"cards.paidBadge")
                              : c.days == 0 ? locale::localize(u"cards.dueTodayBadge")
                                            : locale::localize(u"cards.dueInDaysBadge", {{u"days", QString::number(c.days)}});
        EXPECT_EQ(cards::dueBadgeText(s), badge);
        // This and the next two checks ask the other readers of the same rule. Each works from the
        // line and the clock, so a change made to one of them alone shows up here.
        EXPECT_EQ(cards::cardDueBadge(c.line, locale::AppLanguage::en, c.clock), badge);
        EXPECT_EQ(cards::gridCardFigures(c.line, std::nullopt, c.clock).paidThisPeriod, c.paid);
        EXPECT_EQ(isStatementPaid(c.line, c.clock), c.paid);
    }
}

TEST(CardInspection, LastTopUpPrefersTheLaterDayThenTheLaterStamp)
{
    Transaction morning = tx("a", "2025-03-09", -100);
    morning.createdAt = QStringLiteral("2025-03-09T09:00:00Z");
    Transaction evening = tx("b", "2025-03-09", -100);
    evening.createdAt = QStringLiteral("2025-03-09T18:00:00Z");
    // The list is in neither date nor stamp order, so the answer cannot come from a position in
    // it. The latest record is a spend, which must not pass for a top-up.
    CreditLine cash = line(QStringLiteral("w"), CreditLineType::debitCard, 0,
                           {evening, tx("spend", "2025-03-10", 50), morning, tx("old", "2025-03-01", -10)});
    EXPECT_EQ(cards::lastTopUpDate(cash), QStringLiteral("2025-03-09"));
    cash.transactions = {tx("spend", "2025-03-10", 50)};
    // With no money coming in there is no date to give, and the optional is empty.
    EXPECT_FALSE(cards::lastTopUpDate(cash));
}

TEST(CardInspection, ConversionNoteWritesTheDearerUnitFirst)
{
    CreditLine usd = line(QStringLiteral("u"));
    usd.currency = QStringLiteral("USD");
    auto r = rates({{"USD", 16'250}});
    const auto note = cards::conversionNote(usd, 1'000'000, r);
    ASSERT_TRUE(note);
    // A dollar is worth more than a rupiah, so it takes the 1 and the other side stays a readable
    // number above one.
    EXPECT_TRUE(note->endsWith(QStringLiteral(" · $1 = Rp16,250"))) << note->toStdString();

    CreditLine sgd = line(QStringLiteral("s"));
    sgd.currency = QStringLiteral("SGD");
    r = rates({{"USD", 16'200}, {"SGD", 12'000}});
    // The rates are still counted in rupiah. Changing main moves the display currency, so the note
    // must work out a cross rate from two of them.
    r.main = QStringLiteral("USD");
    // 16,200 / 12,000 = 1.35. Written the other way round it would be about 0.74 dollars, so the
    // dollar comes first although the card is in Singapore dollars.
    EXPECT_TRUE(cards::conversionNote(sgd, 1, r)->endsWith(QStringLiteral("$1 = S$1.35")));

    EXPECT_FALSE(cards::conversionNote(usd, 1, rates({})));  // no rate for the card's currency
    r.main = QStringLiteral("USD");
    EXPECT_FALSE(cards::conversionNote(usd, 1, r));  // the display currency itself
}

TEST(CardInspection, PointsAndWaiverTexts)
{
    EXPECT_EQ(cards::pointsText(12'500), QStringLiteral("12,500"));
    // Decimals appear only when there are some: 1.5 keeps its digit and 2 is written without one.
    EXPECT_EQ(cards::pointsText(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(cards::pointsText(2), QStringLiteral("2"));
    // A number too large to write out sensibly becomes a dash.
    EXPECT_EQ(cards::pointsText(2e18), QStringLiteral("-"));
    EXPECT_EQ(cards::waiverPercentText(0.75), QStringLiteral("75%"));
    // Progress past the threshold is capped, so 1.4 reads as 100% and not 140%.
    EXPECT_EQ(cards::waiverPercentText(1.4), QStringLiteral("100%"));
    EXPECT_EQ(cards::waiverPercentText(0), QStringLiteral("0%"));
}

// Airline programmes by their names, hotel programmes by theirs, anything else as stored.
TEST(CardInspection, MilesProgrammesShowByName)
{
    EXPECT_EQ(cards::milesProgramName(QStringLiteral("krisflyer")), QStringLiteral("KrisFlyer"));
    EXPECT_EQ(cards::milesProgramName(QStringLiteral("airasiarewards")), QStringLiteral("airasia MOVE Rewards"));
    EXPECT_EQ(cards::milesProgramName(QStringLiteral("marriott_bonvoy")), QStringLiteral("Marriott Bonvoy"));
    // The lookup is case-sensitive: an id in capitals is not recognised and comes back as stored,
    // just like an unknown one.
    EXPECT_EQ(cards::milesProgramName(QStringLiteral("KRISFLYER")), QStringLiteral("KRISFLYER"));
    EXPECT_EQ(cards::milesProgramName(QStringLiteral("mystery_club")), QStringLiteral("mystery_club"));
    // Fixes the number of programmes on offer, so adding or removing one means updating this count
    // as well.
    EXPECT_EQ(rewards::MilesProgramOption::all().size(), 12);
}

}  // namespace cardInspectionTest
