#include "model/loans/MortgageChanges.h"
#include "model/loans/RateScheduleDrafts.h"

#include "model/document/RecordPatch.h"
#include "model/loans/MortgageRemoval.h"
#include "model/loans/MortgageScheduleRows.h"

#include "../TestDocuments.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mortgageChangesTest {

using namespace pennrook::model;
namespace Changes = pennrook::model::loans;
namespace Rows = pennrook::model::loans;

namespace {

const calendar::Clock kClock = calendar::Clock::atDay(QDate(2025, 6, 15), QTimeZone("Asia/Jakarta"));

pennrook::currency::FxRates usdAt16000()
{
    pennrook::currency::FxRates rates;
    rates.today.insert(QStringLiteral("USD"), 16000);
    rates.todayDate = QStringLiteral("2025-06-15");
    return rates;
}

Changes::MortgageContext context(pennrook::currency::FxRates rates = {})
{
    return {QStringLiteral("2025-06-15T03:00:00Z"), std::move(rates), kClock};
}

MortgageSchedulePeriod period(const char* label, qint64 months, double rate, double amount,
                              std::optional<MortgageRateType> type = MortgageRateType::fixed)
{
    return {QLatin1String(label), months, rate, amount, type};
}

// A loan of 12 × 1,000,001 without interest, so every month's principal is 1,000,001.
Mortgage mortgage(const char* id = "home", std::optional<QString> paymentLine = std::nullopt, double loan = 12'000'012)
{
    Mortgage m;
    m.id = QLatin1String(id);
    m.propertyName = QStringLiteral("Home");
    m.originalLoan = loan;
    m.remainingBalance = loan;
    m.paymentCreditLineId = std::move(paymentLine);
    return m;
}

// The schedule as it is entered on the day the loan begins (months due before the day it is
// entered count as paid already).
AppData withSchedule(AppData data, const QString& id, QList<MortgageSchedulePeriod> periods)
{
    Changes::MortgageContext onTheFirstDay = context();
    onTheFirstDay.clock = calendar::Clock::atDay(QDate(2024, 1, 10), QTimeZone("Asia/Jakarta"));
    auto saved = Changes::savingMortgageSchedule(data, id, QStringLiteral("2024-01-25"), 25, periods, onTheFirstDay);
    EXPECT_TRUE(saved.has_value());
    return saved.value_or(data);
}

AppData payMonths(AppData data, const QString& id, int from, int to)
{
    for (int m = from; m <= to; ++m)
        data = Changes::togglingMortgageMonthPaid(data, id, QStringLiteral("m%1").arg(m), false, context()).value();
    return data;
}

const Mortgage& only(const AppData& d)
{
    return d.mortgages.first();
}

int recordsWithId(const AppData& d, const QString& id)
{
    int n = 0;
    for (const auto& e : d.spendingEntries) n += e.id == id;
    for (const auto& l : d.creditLines)
        for (const auto& t : l.transactions) n += t.id == id;
    return n;
}

}  // namespace

TEST(MortgageMonthPayment, FloorRuleSplitsThePrincipalAndUnpayingGivesItBack)
{
    AppData d;
    d.mortgages = {mortgage()};
    d = withSchedule(d, QStringLiteral("home"), {period("Fixed", 12, 0, 1'000'001)});

    const AppData paid = Changes::togglingMortgageMonthPaid(d, QStringLiteral("home"), QStringLiteral("m1"), false, context()).value();
    EXPECT_EQ(only(paid).remainingBalance, 12'000'012 - 1'000'001);
    EXPECT_EQ(only(paid).schedule->paidIds.size(), 4);
    ASSERT_EQ(paid.spendingEntries.size(), 1);
    const SpendingEntry& record = paid.spendingEntries.first();
    EXPECT_EQ(record.id, QStringLiteral("mortgage-home-m1"));
    EXPECT_EQ(record.category, QStringLiteral("mortgage_payment"));
    EXPECT_EQ(record.amount, 1'000'001);
    EXPECT_EQ(record.date, QStringLiteral("2024-01-25"));
    EXPECT_EQ(record.description, QStringLiteral("Home"));
    EXPECT_EQ(record.createdAt, QStringLiteral("2025-06-15T03:00:00Z"));

    // The month shown paid is taken back.
    const AppData unpaid = Changes::togglingMortgageMonthPaid(paid, QStringLiteral("home"), QStringLiteral("m1"), true, context()).value();
    EXPECT_EQ(only(unpaid).remainingBalance, 12'000'012);
    EXPECT_TRUE(only(unpaid).schedule->paidIds.isEmpty());
    EXPECT_TRUE(unpaid.spendingEntries.isEmpty());

    // A month with three weeks already paid: only the fourth week's share (the remainder) moves.
    AppData partial = d;
    QList<QString> weeks = Rows::mortgageWeekIds(0, 2);
    weeks.removeLast();
    partial.mortgages[0].schedule->paidIds = weeks;
    const AppData topped = Changes::togglingMortgageMonthPaid(partial, QStringLiteral("home"), QStringLiteral("m2"), false, context()).value();
    EXPECT_EQ(only(topped).remainingBalance, 12'000'012 - 250'001);
    EXPECT_EQ(topped.spendingEntries.first().amount, 1'000'001);
}

TEST(MortgageMonthPayment, BalanceStaysWithinZeroAndTheLoan)
{
    AppData d;
    d.mortgages = {mortgage()};
    d = withSchedule(d, QStringLiteral("home"), {period("Fixed", 12, 0, 1'000'001)});
    d.mortgages[0].remainingBalance = 500;
    const AppData paid = Changes::togglingMortgageMonthPaid(d, QStringLiteral("home"), QStringLiteral("m1"), false, context()).value();
    EXPECT_EQ(only(paid).remainingBalance, 0);

    AppData full = d;
    full.mortgages[0].remainingBalance = 12'000'012;
    full.mortgages[0].schedule->paidIds = Rows::mortgageWeekIds(0, 1);
    const AppData unpaid = Changes::togglingMortgageMonthPaid(full, QStringLiteral("home"), QStringLiteral("m1"), true, context()).value();
    EXPECT_EQ(only(unpaid).remainingBalance, 12'000'012);
}

TEST(MortgageMonthPayment, RecordGoesOnThePaymentCardInItsCurrencyElseIntoSpending)
{
    struct Case {
        const char* name;
        std::optional<QString> cardCurrency;  // nullopt: a card without currency; "none": no card
        bool cardExists;
        std::optional<double> currencyAmount;
        bool onCard;
    };
    const Case cases[] = {
        {"card without currency", std::nullopt, true, std::nullopt, true},
        {"IDR card", QStringLiteral("IDR"), true, 1'000'001, true},
        {"usd card looked up as USD", QStringLiteral("usd"), true, 1'000'001 / 16000.0, true},
        {"card deleted", std::nullopt, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppData d;
        d.mortgages = {mortgage("home", QStringLiteral("card"))};
        if (c.cardExists) {
            CreditLine card = testdocs::line(QStringLiteral("card"), CreditLineType::debitCard);
            card.currency = c.cardCurrency;
            d.creditLines = {card};
        }
        d = withSchedule(d, QStringLiteral("home"), {period("Fixed", 12, 0, 1'000'001)});
        // The rate of the record's day: January 2024 falls back to today's rate.
        const AppData paid = Changes::togglingMortgageMonthPaid(d, QStringLiteral("home"), QStringLiteral("m1"), false, context(usdAt16000())).value();
        if (c.onCard) {
            ASSERT_EQ(paid.creditLines.first().transactions.size(), 1);
            const Transaction& t = paid.creditLines.first().transactions.first();
            EXPECT_EQ(t.amount, 1'000'001);
            EXPECT_EQ(t.category, QStringLiteral("mortgage_payment"));
            EXPECT_EQ(t.currencyAmount, c.currencyAmount);
            EXPECT_TRUE(paid.spendingEntries.isEmpty());
        } else {
            ASSERT_EQ(paid.spendingEntries.size(), 1);
            EXPECT_EQ(paid.spendingEntries.first().type, SpendingType::expense);
        }
        // Unpaying removes the record wherever it is.
        const AppData unpaid = Changes::togglingMortgageMonthPaid(paid, QStringLiteral("home"), QStringLiteral("m1"), true, context()).value();
        EXPECT_EQ(recordsWithId(unpaid, QStringLiteral("mortgage-home-m1")), 0);
    }
}

TEST(MortgageMonthPayment, AMonthPaidAgainKeepsOneRecordAndMissingThingsChangeNothing)
{
    AppData d;
    d.mortgages = {mortgage()};
    d = withSchedule(d, QStringLiteral("home"), {period("Fixed", 12, 0, 1'000'001)});
    // A record left behind (the month's weeks were cleared on another device): paying replaces it.
    SpendingEntry stale;
    stale.id = QStringLiteral("mortgage-home-m1");
    stale.amount = 5;
    d.spendingEntries = {stale};
    const AppData paid = Changes::togglingMortgageMonthPaid(d, QStringLiteral("home"), QStringLiteral("m1"), false, context()).value();
    EXPECT_EQ(recordsWithId(paid, QStringLiteral("mortgage-home-m1")), 1);
    EXPECT_EQ(paid.spendingEntries.first().amount, 1'000'001);

    for (const auto& [mortgageId, rowId] : {std::pair{"home", "m99"}, {"other", "m1"}}) {
        // Nothing changed is reported as such, never as a save.
        EXPECT_EQ(Changes::togglingMortgageMonthPaid(d, QLatin1String(mortgageId), QLatin1String(rowId), false, context()), std::nullopt);
    }
    AppData noSchedule;
    noSchedule.mortgages = {mortgage()};
    EXPECT_EQ(Changes::togglingMortgageMonthPaid(noSchedule, QStringLiteral("home"), QStringLiteral("m1"), false, context()), std::nullopt);
}

TEST(MortgageMonthPayment, ActsOnlyWhileTheMonthIsAsShown)
{
    AppData d;
    d.mortgages = {mortgage()};
    d = withSchedule(d, QStringLiteral("home"), {period("Fixed", 12, 0, 1'000'001)});
    const AppData paid = Changes::togglingMortgageMonthPaid(d, QStringLiteral("home"), QStringLiteral("m1"), false, context()).value();
    // A second click from the screen that still shows the month unpaid leaves it paid, and a paid
    // month shown paid elsewhere cannot be "unpaid" on a document where it is not paid.
    EXPECT_EQ(Changes::togglingMortgageMonthPaid(paid, QStringLiteral("home"), QStringLiteral("m1"), false, context()), std::nullopt);
    EXPECT_EQ(Changes::togglingMortgageMonthPaid(d, QStringLiteral("home"), QStringLiteral("m1"), true, context()), std::nullopt);
}

TEST(MortgageSave, EditsTheFirstWithTheIdInPlaceAndAddingAppends)
{
    AppData d;
    d.mortgages = {mortgage("a"), mortgage("b"), mortgage("b")};
    d = withSchedule(d, QStringLiteral("a"), {period("Fixed", 12, 0, 1'000'001)});
    Mortgage edited = mortgage("b");
    edited.propertyName = QStringLiteral("Flat");
    const AppData replaced =
        Changes::savingMortgageEdits(d, QStringLiteral("b"), RecordPatch<Mortgage>::between(mortgage("b"), edited)).value();
    ASSERT_EQ(replaced.mortgages.size(), 3);
    EXPECT_EQ(replaced.mortgages[1].propertyName, QStringLiteral("Flat"));
    EXPECT_EQ(replaced.mortgages[2].propertyName, QStringLiteral("Home"));
    EXPECT_EQ(replaced.mortgages[0], d.mortgages[0]);

    const AppData appended = Changes::addingMortgage(d, mortgage("c"));
    ASSERT_EQ(appended.mortgages.size(), 4);
    EXPECT_EQ(appended.mortgages.last().id, QStringLiteral("c"));
}

// The rate schedule sheet saves the start date, due day or tiers its user changed over the schedule
// as the document holds it: one another device changed meanwhile stays.
TEST(MortgageSchedule, TheSheetSavesOnlyWhatItChangedOverTheStoredSchedule)
{
    using Fields = Changes::RateScheduleFields;
    const QList<MortgageSchedulePeriod> tiers{period("Fixed", 12, 0, 1'000'001)};
    const QList<MortgageSchedulePeriod> other{period("Fixed", 6, 0, 1'000'001), period("Floating", 6, 1, 1'000'001)};
    const Fields opened{QStringLiteral("2024-01-25"), 25, tiers};
    AppData d;
    d.mortgages = {mortgage("home")};
    d = withSchedule(d, QStringLiteral("home"), tiers);

    struct Case {
        const char* name;
        Fields meanwhile;  // the schedule another device saved while the sheet was open
        Fields sheet;      // what the sheet holds at its save
        Fields saved;
    };
    const Case cases[] = {
        {"tiers meanwhile, due day edited", {opened.startDate, 25, other}, {opened.startDate, 20, tiers}, {opened.startDate, 20, other}},
        {"due day meanwhile, tiers edited", {opened.startDate, 20, tiers}, {opened.startDate, 25, other}, {opened.startDate, 20, other}},
        {"start meanwhile, due day edited", {QStringLiteral("2024-02-25"), 25, tiers}, {opened.startDate, 20, tiers},
         {QStringLiteral("2024-02-25"), 20, tiers}},
        {"nothing edited", {QStringLiteral("2024-02-25"), 20, other}, opened, {QStringLiteral("2024-02-25"), 20, other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppData meanwhile = Changes::savingMortgageSchedule(d, QStringLiteral("home"), c.meanwhile.startDate, c.meanwhile.bankDueDay,
                                                            c.meanwhile.periods, context())
                                .value();
        meanwhile.mortgages[0].propertyName = QStringLiteral("Renamed meanwhile");
        const auto out = Changes::savingRateScheduleEdits(meanwhile, QStringLiteral("home"), Changes::rateScheduleEdits(opened, c.sheet), context());
        ASSERT_TRUE(out);
        ASSERT_TRUE(*out);
        EXPECT_EQ(**out, Changes::savingMortgageSchedule(meanwhile, QStringLiteral("home"), c.saved.startDate, c.saved.bankDueDay,
                                                         c.saved.periods, context()));
    }

    // A sheet opened without a schedule makes the whole one, edited or not.
    const AppData bare = [] {
        AppData b;
        b.mortgages = {mortgage("home")};
        return b;
    }();
    const auto built = Changes::savingRateScheduleEdits(bare, QStringLiteral("home"), Changes::rateScheduleEdits(std::nullopt, opened), context());
    ASSERT_TRUE(built && *built);
    EXPECT_EQ(**built, d);

    // A mortgage deleted while the sheet was open is not brought back.
    const auto gone = Changes::savingRateScheduleEdits(AppData{}, QStringLiteral("home"), Changes::rateScheduleEdits(opened, opened), context());
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error(), SaveOverRecordError::recordDeleted);
}

// The sheet and another device each change a different tier: both changes are saved, tier by
// tier, also when the sheet shows the tier holding the last paid month split in two.
TEST(MortgageSchedule, EachTierKeepsTheChangeMadeToItOnEitherSide)
{
    using Fields = Changes::RateScheduleFields;
    const QString home = QStringLiteral("home");
    const QList<MortgageSchedulePeriod> tiers{period("Fixed", 4, 0, 1'000'001), period("Floating", 4, 0, 1'000'001),
                                              period("Final", 4, 0, 1'000'001)};
    const auto withRate = [](QList<MortgageSchedulePeriod> list, qsizetype i, double rate) {
        list[i].rate = rate;
        return list;
    };
    AppData d;
    d.mortgages = {mortgage("home")};
    d = withSchedule(d, home, tiers);

    struct Case {
        const char* name;
        int paidMonths;
        qsizetype theirs;  // the stored tier the other device sets to 4 %
        qsizetype mine;    // the sheet's tier the user sets to 10 %
        QList<MortgageSchedulePeriod> saved;
    };
    const QList<MortgageSchedulePeriod> split{period("Fixed", 2, 0, 1'000'001), period("Fixed", 2, 0, 1'000'001),
                                              period("Floating", 4, 0, 1'000'001), period("Final", 4, 0, 1'000'001)};
    const Case cases[] = {
        {"tier 1 there, tier 2 here", 0, 0, 1, withRate(withRate(tiers, 0, 4), 1, 10)},
        {"tier 3 there, tier 2 here", 0, 2, 1, withRate(withRate(tiers, 2, 4), 1, 10)},
        // Two months paid: the sheet shows the first tier as its paid part and the rest.
        {"a split schedule: tier 3 there, tier 2 here", 2, 2, 2, {}},
        {"a split schedule: tier 2 there, the first tier's unpaid part here", 2, 1, 1,
         withRate(withRate(split, 2, 4), 1, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AppData paid = payMonths(d, home, 1, c.paidMonths);
        const Fields opened{QStringLiteral("2024-01-25"), 25, Changes::shownRateTiers(*only(paid).schedule)};
        Fields sheet = opened;
        sheet.periods[c.mine].rate = 10;
        const AppData meanwhile =
            Changes::savingMortgageSchedule(paid, home, opened.startDate, 25, withRate(tiers, c.theirs, 4), context()).value();
        const auto out = Changes::savingRateScheduleEdits(meanwhile, home, Changes::rateScheduleEdits(opened, sheet), context());
        ASSERT_TRUE(out && *out);
        QList<MortgageSchedulePeriod> expected = c.saved;
        if (expected.isEmpty()) expected = withRate(withRate(split, 3, 4), 2, 10);
        EXPECT_EQ(only(**out).schedule->periods, expected);
        EXPECT_EQ(only(**out).schedule->paidIds, only(paid).schedule->paidIds);
    }
}

// The sheet changes a tier's rate while another device changes the number of tiers: a tier added
// or removed at the end there keeps the sheet's rate beside it, and nothing is replaced; tiers
// changed there in a way that does not merge tier by tier are replaced by the sheet's, and the save
// says so.
TEST(MortgageSchedule, TheSheetsTiersOverAChangedNumberOfTiersMergeOrSayWhatTheyReplaced)
{
    using Fields = Changes::RateScheduleFields;
    const QString home = QStringLiteral("home");
    const QList<MortgageSchedulePeriod> tiers{period("Fixed", 6, 5.5, 1'000'001), period("Floating", 6, 9.75, 1'000'001)};
    AppData d;
    d.mortgages = {mortgage("home")};
    d = withSchedule(d, home, tiers);
    const Fields opened{QStringLiteral("2024-01-25"), 25, tiers};
    Fields sheet = opened;
    sheet.periods[0].rate = 6;
    const auto rates = [](const QList<MortgageSchedulePeriod>& list) {
        QList<double> out;
        for (const MortgageSchedulePeriod& p : list) out.append(p.rate);
        return out;
    };
    struct Case {
        const char* name;
        QList<MortgageSchedulePeriod> meanwhile;
        QList<double> saved;
        QStringList replaced;
    };
    const Case cases[] = {
        {"a tier added there", {tiers[0], tiers[1], period("Final", 6, 8, 1'000'001)}, {6, 9.75, 8}, {}},
        {"the last tier removed there", {tiers[0]}, {6}, {}},
        {"a tier put in front there", {period("Promo", 6, 3, 1'000'001), tiers[0], tiers[1]}, {6, 9.75},
         {QStringLiteral("schedule.periods")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stored = Changes::savingMortgageSchedule(d, home, opened.startDate, 25, c.meanwhile, context());
        ASSERT_TRUE(stored);
        QStringList replaced{QStringLiteral("left from before")};
        const auto out = Changes::savingRateScheduleEdits(*stored, home, Changes::rateScheduleEdits(opened, sheet), context(), &replaced);
        ASSERT_TRUE(out && *out);
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(rates(only(**out).schedule->periods), c.saved);
    }
}

TEST(MortgageSchedule, LengthLimitsAndPaidMonthsAreProtected)
{
    AppData d;
    d.mortgages = {mortgage("home", std::nullopt, 60'000'000)};
    const QString id = QStringLiteral("home");
    const auto save = [&](const AppData& doc, QList<MortgageSchedulePeriod> periods, const char* start = "2024-01-25",
                          qint64 dueDay = 25) {
        return Changes::savingMortgageSchedule(doc, id, QLatin1String(start), dueDay, periods, context());
    };
    EXPECT_TRUE(save(d, {period("Fixed", 600, 0, 20'000)}).has_value());
    EXPECT_FALSE(save(d, {period("Fixed", 601, 0, 20'000)}).has_value());
    EXPECT_FALSE(save(d, {period("Fixed", 300, 0, 20'000), period("Float", 301, 5, 30'000)}).has_value());
    EXPECT_FALSE(save(d, {}).has_value());
    // A tier below one month holds none, so it cannot make room for one that is too long.
    EXPECT_FALSE(save(d, {period("Fixed", 700, 0, 20'000), period("Odd", -200, 0, 20'000)}).has_value());
    // Every date of the schedule counts from its start: one that names no day is refused.
    for (const char* start : {"2024-02-30", "2024-01", "25/01/2024", "", "2024-01-25T00:00:00"}) {
        SCOPED_TRACE(start);
        EXPECT_FALSE(save(d, {period("Fixed", 12, 0, 1)}, start).has_value());
    }
    EXPECT_FALSE(Changes::savingMortgageSchedule(d, QStringLiteral("nobody"), QStringLiteral("2024-01-25"), 25,
                                         {period("Fixed", 12, 0, 1)}, context())
                     .has_value());

    // Months 1 to 14 paid in a 12 + 24 month schedule.
    const QList<MortgageSchedulePeriod> periods{period("Fixed", 12, 0, 1'000'001), period("Floating", 24, 6, 1'200'000)};
    AppData paid = payMonths(save(d, periods).value(), id, 1, 14);
    ASSERT_EQ(Rows::lastPaidMortgageMonth(*only(paid).schedule), 14);

    struct Case {
        const char* name;
        QList<MortgageSchedulePeriod> periods;
        const char* start;
        qint64 dueDay;
        bool accepted;
    };
    const Case cases[] = {
        {"shortened to the last paid month", {period("Fixed", 12, 0, 1'000'001), period("Floating", 2, 6, 1'200'000)},
         "2024-01-25", 25, true},
        {"shorter than the last paid month", {period("Fixed", 12, 0, 1'000'001), period("Floating", 1, 6, 1'200'000)},
         "2024-01-25", 25, false},
        {"start date moved", periods, "2024-02-25", 25, false},
        {"bank due day moved", periods, "2024-01-25", 26, false},
        {"rate changed after the paid months",
         {period("Fixed", 12, 0, 1'000'001), period("Floating", 2, 6, 1'200'000), period("Floating 2", 22, 7, 1'300'000)},
         "2024-01-25", 25, true},
        {"label of a paid month's period changed", {period("Fixed rate", 12, 0, 1'000'001), period("Floating", 24, 6, 1'200'000)},
         "2024-01-25", 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto saved = save(paid, c.periods, c.start, c.dueDay);
        EXPECT_EQ(saved.has_value(), c.accepted);
        if (saved) {
            // Paid months stay paid, the balance stays.
            EXPECT_EQ(Rows::lastPaidMortgageMonth(*only(*saved).schedule), 14);
            EXPECT_EQ(only(*saved).remainingBalance, only(paid).remainingBalance);
        }
    }
}

TEST(MortgageSchedule, AnUntypedFloatingPeriodKeepsItsPaidMonthsOnlyAsFloating)
{
    AppData d;
    d.mortgages = {mortgage()};
    const QString id = QStringLiteral("home");
    auto s = Changes::savingMortgageSchedule(d, id, QStringLiteral("2024-01-25"), 25,
                                     {period("Floating rate", 12, 0, 1'000'001, std::nullopt)}, context());
    ASSERT_TRUE(s);
    const AppData paid = payMonths(*s, id, 1, 2);
    EXPECT_TRUE(Changes::savingMortgageSchedule(paid, id, QStringLiteral("2024-01-25"), 25,
                                        {period("Floating rate", 12, 0, 1'000'001, MortgageRateType::floating)}, context()));
    EXPECT_FALSE(Changes::savingMortgageSchedule(paid, id, QStringLiteral("2024-01-25"), 25,
                                         {period("Floating rate", 12, 0, 1'000'001, MortgageRateType::fixed)}, context()));
}

TEST(MortgagePrepayment, LastPaidDayBalanceAndRecords)
{
    const QString id = QStringLiteral("home");
    AppData d;
    d.mortgages = {mortgage()};
    d = withSchedule(d, id, {period("Fixed", 12, 0, 1'000'001)});
    const AppData paid = payMonths(d, id, 1, 3);  // last paid month's day: 2024-03-25
    const double balance = only(paid).remainingBalance;

    const auto prepayment = [](const char* pid, const char* date, double principal, double penalty = 0, double fees = 0) {
        MortgagePrepayment p;
        p.id = QLatin1String(pid);
        p.date = QLatin1String(date);
        p.principal = principal;
        p.penaltyAmount = penalty;
        p.otherFees = fees;
        return p;
    };
    struct Case {
        const char* name;
        MortgagePrepayment p;
        bool accepted;
    };
    const Case cases[] = {
        {"on the last paid day", prepayment("p1", "2024-03-25", 1'000), true},
        {"the day before", prepayment("p1", "2024-03-24", 1'000), false},
        {"the whole balance", prepayment("p1", "2024-04-01", balance), true},
        {"more than the balance", prepayment("p1", "2024-04-01", balance + 1), false},
        {"a negative principal", prepayment("p1", "2024-04-01", -1'000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Changes::addingMortgagePrepayment(paid, id, c.p, context()).has_value(), c.accepted);
    }
    EXPECT_EQ(only(*Changes::addingMortgagePrepayment(paid, id, prepayment("p1", "2024-04-01", balance), context())).remainingBalance, 0);

    const auto added = Changes::addingMortgagePrepayment(paid, id, prepayment("p1", "2024-04-01", 5'000'000, 100'000, 25'000), context());
    ASSERT_TRUE(added);
    EXPECT_EQ(only(*added).remainingBalance, balance - 5'000'000);
    const SpendingEntry& record = added->spendingEntries.first();
    EXPECT_EQ(record.id, QStringLiteral("mortgage-prepayment-home-p1"));
    EXPECT_EQ(record.amount, 5'125'000);
    EXPECT_EQ(record.description, QString::fromUtf8("Home \u00B7 extra principal"));
    EXPECT_EQ(record.date, QStringLiteral("2024-04-01"));
    // The rebuilt schedule takes the lower balance into account, the paid months stay.
    EXPECT_EQ(Rows::lastPaidMortgageMonth(*only(*added).schedule), 3);
    EXPECT_LT(Rows::mortgageMonthlyRows(only(*added), kClock).last().balance, 1);

    // A second prepayment with the same id would share the first one's record.
    EXPECT_FALSE(Changes::addingMortgagePrepayment(*added, id, prepayment("p1", "2024-05-01", 1), context()));

    // Deleting gives the principal back (never above the loan) and removes the record; the list stays.
    const AppData deleted = Changes::deletingMortgagePrepayment(*added, id, QStringLiteral("p1"), context()).value();
    EXPECT_EQ(only(deleted).remainingBalance, balance);
    EXPECT_TRUE(only(deleted).prepayments.has_value());
    EXPECT_TRUE(only(deleted).prepayments->isEmpty());
    EXPECT_EQ(recordsWithId(deleted, QStringLiteral("mortgage-prepayment-home-p1")), 0);

    // A stored prepayment dated before the last paid day stays.
    AppData early = paid;
    early.mortgages[0].prepayments = QList<MortgagePrepayment>{prepayment("old", "2024-03-24", 5)};
    EXPECT_EQ(Changes::deletingMortgagePrepayment(early, id, QStringLiteral("old"), context()), std::nullopt);
    EXPECT_EQ(Changes::deletingMortgagePrepayment(early, id, QStringLiteral("none"), context()), std::nullopt);
}

TEST(MortgagePrepayment, WithoutAScheduleAnyDateAndTheFirstScheduleIncludesThem)
{
    const QString id = QStringLiteral("home");
    AppData d;
    d.mortgages = {mortgage()};
    MortgagePrepayment p;
    p.id = QStringLiteral("p");
    p.date = QStringLiteral("2000-01-01");
    p.principal = 6'000'006;
    const auto added = Changes::addingMortgagePrepayment(d, id, p, context());
    ASSERT_TRUE(added);
    EXPECT_FALSE(only(*added).schedule.has_value());
    const AppData scheduled = withSchedule(*added, id, {period("Fixed", 12, 0, 1'000'001)});
    // Half the loan went before the first month, so six months pay it off.
    int paying = 0;
    for (const auto& row : Rows::mortgageMonthlyRows(only(scheduled), kClock)) paying += row.principal > 0;
    EXPECT_EQ(paying, 6);
}

// A mortgage entered part-way through its life: 500 million borrowed, 450 million still owed. Its
// schedule is the schedule of what is owed, so the first month's interest, the rows' balances and
// the outstanding principal are one loan; paying months and an extra payment leave its start alone.
TEST(MortgageSchedule, StartsFromWhatIsOwedWhenItStarts)
{
    const QString id = QStringLiteral("home");
    Mortgage m = mortgage("home", std::nullopt, 500'000'000);
    m.remainingBalance = 450'000'000;
    AppData d;
    d.mortgages = {m};
    d = withSchedule(d, id, {period("Fixed", 36, 7.5, 14'000'000)});
    const QList<Rows::MortgageMonthlyRow> rows = Rows::mortgageMonthlyRows(only(d), kClock);
    ASSERT_EQ(rows.size(), 36);
    EXPECT_EQ(rows[0].interest, 2'812'500);  // 7.5 % a year of 450 million, for a month
    EXPECT_EQ(rows[0].balance, 450'000'000 - rows[0].principal);
    EXPECT_LT(rows.last().balance, 1);  // 36 installments of 14 million repay what is owed

    d = payMonths(d, id, 1, 2);
    EXPECT_EQ(only(d).remainingBalance, rows[1].balance);
    MortgagePrepayment extra;
    extra.id = QStringLiteral("extra");
    extra.date = QStringLiteral("2024-03-01");  // after month 2, before month 3
    extra.principal = 10'000'000;
    d = Changes::addingMortgagePrepayment(d, id, extra, context()).value();
    EXPECT_EQ(Rows::mortgageOpeningBalance(only(d)), 450'000'000);
    const QList<Rows::MortgageMonthlyRow> after = Rows::mortgageMonthlyRows(only(d), kClock);
    // The paid months as they were.
    EXPECT_EQ(after[1].principal, rows[1].principal);
    EXPECT_EQ(after[1].interest, rows[1].interest);
    EXPECT_EQ(after[1].balance, rows[1].balance);
    EXPECT_EQ(after[2].interest, std::round(7.5 * (rows[1].balance - 10'000'000) / 100 / 12));
    EXPECT_EQ(only(d).remainingBalance, rows[1].balance - 10'000'000);
}

TEST(MortgageRemoval, RemovesExactlyTheRecordsOfTheMortgage)
{
    AppData d;
    Mortgage a = mortgage("a");
    MortgagePrepayment p;
    p.id = QStringLiteral("P1");
    a.prepayments = QList<MortgagePrepayment>{p};
    Mortgage ab = mortgage("a-b");
    MortgagePrepayment q;
    q.id = QStringLiteral("Q1");
    ab.prepayments = QList<MortgagePrepayment>{q};
    d.mortgages = {a, ab, mortgage("a1")};

    const QList<std::pair<const char*, bool>> ids{
        {"mortgage-a-m1", true},
        {"mortgage-a-m12", true},
        {"mortgage-prepayment-a-P1", true},
        {"mortgage-a-b-m3", false},               // mortgage "a-b"
        {"mortgage-prepayment-a-b-Q1", false},    // mortgage "a-b"
        {"mortgage-a1-m1", false},                // mortgage "a1"
        {"mortgage-a-mx", false},                 // not a month
        {"mortgage-a-2025-02", false},            // not a month payment
        {"note-mortgage-a-m1", false},            // the id only contains it
        {"bill-mortgage-a-m1-2025-01-01", false},
    };
    CreditLine card = testdocs::line(QStringLiteral("card"));
    CreditLine untouched = testdocs::line(QStringLiteral("other"), CreditLineType::creditCard, 0,
                                          {testdocs::tx(QStringLiteral("t1"), QStringLiteral("2025-01-01"), 1)});
    for (const auto& [id, _] : ids) {
        SpendingEntry e;
        e.id = QLatin1String(id);
        d.spendingEntries.append(e);
        card.transactions.append(testdocs::tx(QLatin1String(id) + QStringLiteral("-tx"), QStringLiteral("2025-01-01"), 1));
        card.transactions.append(testdocs::tx(QLatin1String(id), QStringLiteral("2025-01-01"), 1));
    }
    d.creditLines = {card, untouched};

    const AppData out = loans::removingMortgage(d, QStringLiteral("a")).value();
    EXPECT_EQ(out.mortgages.size(), 2);
    for (const auto& [id, removed] : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(recordsWithId(out, QLatin1String(id)), removed ? 0 : 2);
    }
    // A line without any of its records keeps its storage.
    EXPECT_EQ(out.creditLines[1].transactions.storage(), d.creditLines[1].transactions.storage());

    // The mortgage already gone: its month payments still go, and so do the records of the
    // prepayments the caller's copy of it names.
    AppData gone = d;
    gone.mortgages.removeFirst();
    const AppData again = loans::removingMortgage(gone, QStringLiteral("a"), {QStringLiteral("P1")}).value();
    EXPECT_EQ(recordsWithId(again, QStringLiteral("mortgage-a-m1")), 0);
    EXPECT_EQ(recordsWithId(again, QStringLiteral("mortgage-prepayment-a-P1")), 0);
    EXPECT_EQ(recordsWithId(again, QStringLiteral("mortgage-prepayment-a-b-Q1")), 2);
    EXPECT_EQ(loans::removingMortgage(again, QStringLiteral("a"), {QStringLiteral("P1")}), std::nullopt);
}

}  // namespace mortgageChangesTest
