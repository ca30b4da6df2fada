/*
 * Runs the calculations and wording behind the admin purchases pages on hand-made data. Revenue
 * points go through two steps, a filter by plan and source and then a split into bars by range and
 * period, and those bars feed the labels and the CSV export. Purchases turn into amount texts,
 * keys, labels and groups by day, while daily points and the report feed the tiles and notes.
 * Time, zone and currency display are passed in as arguments. The default QLocale, in contrast, is
 * state of the whole process, so a test that sets it also changes it for the tests that run
 * afterwards.
 */
#include "model/admin/AdminPurchases.h"

#include "model/admin/AdminDates.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

namespace adminPurchasesTest {

using namespace pennrook::model::admin;

// The price is rupiah per dollar: with 16000, an amount of 48000 reads as $3.00. Without asOf the
// quote has a rate but no time, which differs from having no quote at all.
AdminExchangeQuote quote(double price, std::optional<QString> asOf = {})
{
    return {QStringLiteral("fx:USD"), price, QStringLiteral("IDR"), QStringLiteral("fx"), std::move(asOf), QStringLiteral("ok")};
}
// Amounts are held in rupiah, so this display needs no quote.
const AdminCurrencyDisplay kRupiah{AdminCurrency::idr, std::nullopt};
const AdminCurrencyDisplay kDollars{AdminCurrency::usd, quote(16000)};
// Dollars are asked for but no rate is there to convert with. Results then show a dash or an empty
// CSV field, not a rupiah figure passed off as dollars.
const AdminCurrencyDisplay kDollarsWithoutQuote{AdminCurrency::usd, std::nullopt};

// The zone is given because a QDateTime built without one is in local time, and the day could then
// change with the machine's zone.
QDateTime utc(int y, int m, int d, int h = 12) { return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone::utc()); }

// A series point per day from `first` to `last`, in each plan and source, worth its day of month.
QList<AdminRevenue::SeriesPoint> dailySeries(QDate first, QDate last)
{
    QList<AdminRevenue::SeriesPoint> points;
    // Both ends are included. Three plans times two sources make six points a day, so the
    // unfiltered days from 9 to 15 June add up to 6 * (9 + ... + 15) = 6 * 84 = 504.
    for (QDate d = first; d <= last; d = d.addDays(1))
        for (const char* plan : {"monthly", "yearly", "lifetime"})
            for (const char* source : {"apple", "lynk"})
                points.append({d.toString(Qt::ISODate), QString::fromLatin1(plan), QString::fromLatin1(source), double(d.day())});
    return points;
}

// The range sets the width of a bar: one day for week and month, seven days for quarter, a
// calendar month for year. The period sets the window: all time ends with today, a chosen month
// stays within that month and stops at today if it is still running.
TEST(AdminPurchases, ChartBarsOfEveryRangeAndMonthLength)
{
    // Today is 2025-06-15; the series runs from 2024-01-01 to today.
    const QDateTime now = utc(2025, 6, 15);
    const auto series = dailySeries(QDate(2024, 1, 1), QDate(2025, 6, 15));
    struct Case {
        const char* name;
        AdminChartPeriod period;
        AdminRevenueRange range;
        const char* plan;
        const char* source;
        qsizetype bars;
        // The end is the day after the last one shown, so a window through 15 June ends on 16
        // June.
        QDate first, endExclusive;
        double total;  // rupiah over the window, for the kept points
    };
    // Sum of the days of month from a to b, times the points kept per day.
    const auto days = [](int a, int b) { return double((a + b) * (b - a + 1) / 2); };
    // The factor in a total is the number of points kept per day: 6 unfiltered, 2 for one plan, 3
    // for one source, 1 for both. The quarter covers 90 days, which makes 12 full blocks and one
    // of 6 days, hence 13 bars. March has one day more than the 30-day range, so its window starts
    // on the 2nd, and days(2, 31) is 33 * 30 / 2 = 495. In week blocks March gives four full bars
    // and one of 3 days.
    const Case cases[] = {
        {"all time, 7 days", std::nullopt, AdminRevenueRange::week, "all", "all", 7, {2025, 6, 9}, {2025, 6, 16}, 6 * days(9, 15)},
        {"all time, 30 days, one plan", std::nullopt, AdminRevenueRange::month, "yearly", "all", 30, {2025, 5, 17}, {2025, 6, 16},
         2 * (days(17, 31) + days(1, 15))},
        {"all time, quarter by 7-day blocks", std::nullopt, AdminRevenueRange::quarter, "all", "lynk", 13, {2025, 3, 18},
         {2025, 6, 16}, 3 * (days(18, 31) + days(1, 30) + days(1, 31) + days(1, 15))},
        {"all time, year by month", std::nullopt, AdminRevenueRange::year, "lifetime", "apple", 12, {2024, 7, 1}, {2025, 6, 16},
         -1},
        {"February (28 days), 30-day range", AdminChartMonth{2025, 2}, AdminRevenueRange::month, "all", "all", 28,
         {2025, 2, 1}, {2025, 3, 1}, 6 * days(1, 28)},
        {"April (30 days), 30-day range", AdminChartMonth{2025, 4}, AdminRevenueRange::month, "all", "all", 30, {2025, 4, 1},
         {2025, 5, 1}, 6 * days(1, 30)},
        {"March (31 days), its last 30 days", AdminChartMonth{2025, 3}, AdminRevenueRange::month, "all", "all", 30,
         {2025, 3, 2}, {2025, 4, 1}, 6 * days(2, 31)},
        {"March by week blocks", AdminChartMonth{2025, 3}, AdminRevenueRange::quarter, "monthly", "apple", 5, {2025, 3, 1},
         {2025, 4, 1}, days(1, 31)},
        {"March as a year: one bar", AdminChartMonth{2025, 3}, AdminRevenueRange::year, "all", "all", 1, {2025, 3, 1},
         {2025, 4, 1}, 6 * days(1, 31)},
        {"this month so far", AdminChartMonth{2025, 6}, AdminRevenueRange::month, "all", "all", 15, {2025, 6, 1},
         {2025, 6, 16}, 6 * days(1, 15)},
        {"a month ahead holds nothing", AdminChartMonth{2025, 8}, AdminRevenueRange::week, "all", "all", 0, {}, {}, 0},
        {"a plan key in another case keeps nothing", std::nullopt, AdminRevenueRange::week, "Monthly", "all", 7,
         {2025, 6, 9}, {2025, 6, 16}, 0},
    };
    for (const Case& c : cases) {
        // Adds the row's name to the message of a failure in this pass of the loop, since the
        // checks below share the same lines.
        SCOPED_TRACE(c.name);
        // Plan and source are matched with their case. "Monthly" therefore keeps no point, yet the
        // window is still cut into its 7 bars, which add up to 0: the bars come from the dates,
        // not from the data.
        const auto bars = adminRevenueBuckets(adminRevenueChartPoints(series, QString::fromLatin1(c.plan), QString::fromLatin1(c.source)),
                                              c.range, c.period, now);
        ASSERT_EQ(bars.size(), c.bars);
        // The month ahead expects no bars, and front() and back() must not be called on an empty
        // list.
        if (bars.isEmpty()) continue;
        EXPECT_EQ(bars.front().date, adminUTCStart(c.first));
        EXPECT_EQ(bars.back().endDate, adminUTCStart(c.endExclusive));
        // Each bar ends exactly where the next one starts, so no day falls between two bars or
        // into both.
        for (qsizetype i = 1; i < bars.size(); ++i) EXPECT_EQ(bars[i - 1].endDate, bars[i].date);
        double total = 0;
        for (const auto& b : bars) total += b.amount;
        // A negative total marks a row whose sum is not checked, which here is the year by month.
        // A total of 0 is still checked.
        if (c.total >= 0) {
            EXPECT_DOUBLE_EQ(total, c.total);
        }
    }
}

TEST(AdminPurchases, BarLabelsNameTheirRange)
{
    // One bar of seven days is labelled under three ranges. The range picks the wording, not the
    // length of the bar, so the year label names the whole month although the bar covers a week.
    const AdminRevenueBucket bar{adminUTCStart(QDate(2025, 3, 3)), 0, adminUTCStart(QDate(2025, 3, 10))};
    // Set before the calls so that the English month names do not depend on the machine's language
    // or on a locale left by an earlier test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(adminRevenueBucketLabel(bar, AdminRevenueRange::quarter), QStringLiteral("Week of Mar 3"));
    EXPECT_EQ(adminRevenueBucketLabel(bar, AdminRevenueRange::year), QStringLiteral("March 2025"));
    EXPECT_EQ(adminRevenueBucketLabel(bar, AdminRevenueRange::month), QStringLiteral("Mar 3, 2025"));
}

// Every field is quoted, a quote inside a field is doubled, lines end in CR LF and whole amounts
// keep one decimal. The scope starts with a minus sign, which a spreadsheet could read as a
// formula, so an apostrophe goes in front of it. The negative amount -16250.5 gets none and stays
// a number.
TEST(AdminPurchases, ChartExportIsByteExact)
{
    const QList<AdminRevenueBucket> bars{
        {adminUTCStart(QDate(2025, 3, 1)), 150000, adminUTCStart(QDate(2025, 3, 2))},
        {adminUTCStart(QDate(2025, 3, 2)), -16250.5, adminUTCStart(QDate(2025, 3, 3))},
    };
    EXPECT_EQ(adminRevenueChartCsv(bars, kRupiah, QStringLiteral("-Scope \"A\""), QStringLiteral("all"), QStringLiteral("apple"), true),
              QStringLiteral("\"start_utc\",\"end_exclusive_utc\",\"revenue_idr_estimate\",\"revenue_display_estimate\","
                             "\"display_currency\",\"fx_idr_per_usd\",\"fx_as_of\",\"app_scope\",\"tier\",\"source\",\"history_complete\"\r\n"
                             "\"2025-03-01\",\"2025-03-02\",\"150000.0\",\"150000.0\",\"IDR\",\"\",\"\",\"'-Scope \"\"A\"\"\",\"all\",\"apple\",\"true\"\r\n"
                             "\"2025-03-02\",\"2025-03-03\",\"-16250.5\",\"-16250.5\",\"IDR\",\"\",\"\",\"'-Scope \"\"A\"\"\",\"all\",\"apple\",\"true\"\r\n"));
    // 150000 / 16000 = 9.375 is exported without rounding to cents, and the rupiah column beside
    // it keeps 150000.0.
    const AdminCurrencyDisplay dollars{AdminCurrency::usd, quote(16000, QStringLiteral("2025-03-01T00:00:00Z"))};
    // Only the first bar is exported, so the end of the text is the end of that bar's row.
    const QString usd = adminRevenueChartCsv(bars.mid(0, 1), dollars, QStringLiteral("All Apps"), QStringLiteral("yearly"),
                                             QStringLiteral("all"), false);
    EXPECT_TRUE(usd.endsWith(QStringLiteral("\"150000.0\",\"9.375\",\"USD\",\"16000.0\",\"2025-03-01T00:00:00Z\",\"All Apps\",\"yearly\",\"all\",\"false\"\r\n")))
        << usd.toStdString();
    // Without a quote the converted amount, the rate and its time are empty fields. The rupiah
    // amount and the wanted currency remain, and the columns keep their places.
    const QString noQuote = adminRevenueChartCsv(bars.mid(0, 1), kDollarsWithoutQuote, QStringLiteral("A"), QStringLiteral("all"),
                                                 QStringLiteral("all"), true);
    EXPECT_TRUE(noQuote.contains(QStringLiteral("\"150000.0\",\"\",\"USD\",\"\",\"\"")));
}

TEST(AdminPurchases, AmountTextOfAPurchase)
{
    struct Case {
        const char* name;
        AdminActivityEvent event;
        AdminCurrencyDisplay display;
        bool code;
        QString text;
    };
    auto event = [](double amount) {
        AdminActivityEvent e;
        e.amount = amount;
        return e;
    };
    // The event is taken by value and returned, so each row changes its own copy.
    auto with = [](AdminActivityEvent e, auto change) {
        change(e);
        return e;
    };
    // The grand total goes before the amount, and a grand total of 0 counts as present. In
    // dollars, 48000 / 16000 gives $3.00, but a purchase paid in dollars shows its own 2.99
    // instead of a converted figure, even with the code written in lower case. An "estimated"
    // basis puts the almost-equal sign in front, also before the dash of a missing quote, and is
    // matched with its case.
    const Case cases[] = {
        {"rupiah", event(49000), kRupiah, false, QStringLiteral("49,000")},
        {"rupiah with code", event(49000), kRupiah, true, QStringLiteral("49,000 IDR")},
        {"grand total first", with(event(49000), [](auto& e) { e.grandTotal = 44100; }), kRupiah, false, QStringLiteral("44,100")},
        {"grand total 0 is 0", with(event(49000), [](auto& e) { e.grandTotal = 0; }), kRupiah, false, QStringLiteral("0")},
        {"dollars at the rate", event(48000), kDollars, false, QStringLiteral("$3.00")},
        {"dollars kept exact", with(event(48000), [](auto& e) { e.originalAmount = 2.99, e.originalCurrency = QStringLiteral("usd"); }),
         kDollars, false, QStringLiteral("$2.99")},
        {"no price in rupiah", with(event(0), [](auto& e) {
             // With priceKnown false the amount of 0 is not a price. The original price is shown
             // instead, with its code, since it is not in the currency of the display.
             e.priceKnown = false, e.originalAmount = 4.99, e.originalCurrency = QStringLiteral("USD");
         }),
         kRupiah, false, QStringLiteral("$4.99 USD")},
        {"no price at all", with(event(0), [](auto& e) { e.priceKnown = false; }), kRupiah, false, QStringLiteral("Unavailable")},
        {"an estimate", with(event(51840), [](auto& e) { e.priceBasis = QStringLiteral("estimated"); }), kRupiah, false,
         QStringLiteral("\u2248 51,840")},
        {"an estimate without a quote", with(event(51840), [](auto& e) { e.priceBasis = QStringLiteral("estimated"); }),
         kDollarsWithoutQuote, false, QStringLiteral("\u2248 \u2014")},
        {"another basis adds nothing", with(event(1000), [](auto& e) { e.priceBasis = QStringLiteral("Estimated"); }), kRupiah,
         false, QStringLiteral("1,000")},
    };
    for (const Case& c : cases) EXPECT_EQ(adminAmountText(c.event, c.display, c.code), c.text) << c.name;
}

// The code is added only if the formatted price does not already carry it: $4.99 needs USD behind
// it, while SGD 3.98 already begins with its code. Spaces and case in the code do not matter, and
// the yen shows no decimals. "12" cannot be a currency code, so it simply follows the plain
// number.
TEST(AdminPurchases, ThePriceInItsOwnCurrencyNamesItsCodeOnce)
{
    struct Case {
        std::optional<double> amount;
        std::optional<QString> code;
        // No value means there is no price to show: the amount is missing or not finite, or the
        // code is missing or blank.
        std::optional<QString> text;
    };
    // US English writes some currencies with a symbol and the rest with their code.
    const Case cases[] = {
        {4.99, QStringLiteral("USD"), QStringLiteral("$4.99 USD")},
        {6.49, QStringLiteral("CAD"), QStringLiteral("CA$6.49 CAD")},
        {3.99, QStringLiteral("EUR"), QStringLiteral("\u20ac3.99 EUR")},
        {480, QStringLiteral("JPY"), QStringLiteral("\u00a5480 JPY")},
        {3.98, QStringLiteral("SGD"), QStringLiteral("SGD\u00a03.98")},
        {3.98, QStringLiteral(" sgd "), QStringLiteral("SGD\u00a03.98")},
        {4.5, QStringLiteral("CHF"), QStringLiteral("CHF\u00a04.50")},
        {49000, QStringLiteral("IDR"), QStringLiteral("IDR\u00a049,000.00")},
        {2, QStringLiteral("XAU"), QStringLiteral("XAU\u00a02.00")},
        {3.98, QStringLiteral("ZZZ"), QStringLiteral("ZZZ\u00a03.98")},  // a code ICU does not know
        {3.98, QStringLiteral("12"), QStringLiteral("3.98 12")},           // not a code at all
        {std::nullopt, QStringLiteral("USD"), std::nullopt},
        {std::numeric_limits<double>::infinity(), QStringLiteral("USD"), std::nullopt},
        {4.99, std::nullopt, std::nullopt},
        {4.99, QStringLiteral("  "), std::nullopt},
    };
    for (const Case& c : cases) {
        AdminActivityEvent e;
        e.originalAmount = c.amount;
        e.originalCurrency = c.code;
        EXPECT_EQ(adminPriceText(e), c.text) << c.code.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST(AdminPurchases, WordsForAPurchase)
{
    // This one event serves the whole test, so a field set in one block keeps its value in the
    // blocks after it.
    AdminActivityEvent e;
    struct PlanCase {
        const char* plan;
        const char* app;
        const char* label;
    };
    // Only the exact words "lifetime" and "yearly" get their own label. An empty plan or
    // "Lifetime" ends up as monthly. The app's name decides between Premium and Pro.
    const PlanCase plans[] = {{"lifetime", "Pennrook", "Lifetime"},     {"yearly", "Pennrook", "Premium Yearly"},
                              {"monthly", "Pennrook", "Premium Monthly"}, {"", "Pennrook", "Premium Monthly"},
                              {"Lifetime", "Pennrook", "Premium Monthly"}, {"yearly", "Tamsel Notes", "Pro Yearly"}};
    for (const auto& p : plans) {
        e.plan = QString::fromLatin1(p.plan);
        e.appName = QString::fromLatin1(p.app);
        EXPECT_EQ(adminPlanLabel(e), QString::fromLatin1(p.label)) << p.plan << " " << p.app;
    }
    // Only lower-case "apple" is the store. Another spelling or an empty source gets the name of
    // the web checkout.
    EXPECT_EQ(adminSourceLabel(QStringLiteral("apple")), QStringLiteral("Apple IAP"));
    EXPECT_EQ(adminSourceLabel(QStringLiteral("Apple")), adminWebCheckoutName());
    EXPECT_EQ(adminSourceLabel(QString()), adminWebCheckoutName());
    EXPECT_EQ(adminCapitalized(QStringLiteral("monthly")), QStringLiteral("Monthly"));
    // The first letter of each word is raised and the others are lowered, so capitals in the input
    // do not survive.
    EXPECT_EQ(adminCapitalized(QStringLiteral("lIFE time")), QStringLiteral("Life Time"));

    // The key joins app and id because an id can occur in two apps, as "2" does in the test that
    // groups by day.
    e.appID = QStringLiteral("A");
    e.id = QStringLiteral("7");
    EXPECT_EQ(adminListKey(e), QStringLiteral("A:7"));
    // A lynk purchase counts as Indonesian without any storefront. An apple purchase has a country
    // only if its storefront gives one.
    e.source = QStringLiteral("lynk");
    EXPECT_EQ(adminPurchaseCountryCode(e), QStringLiteral("IDN"));
    e.source = QStringLiteral("apple");
    EXPECT_EQ(adminPurchaseCountryCode(e), std::nullopt);
    e.storefront = QStringLiteral("USA");
    EXPECT_EQ(adminPurchaseCountryCode(e), QStringLiteral("USA"));

    struct ShareCase {
        double part, total;
        const char* text;
    };
    // Shares are rounded to whole percents with halves going up: 1 / 8 is 12.5% and reads 13%.
    // With a total of zero or below there is no share, so a dash is shown instead of a division.
    const ShareCase shares[] = {{1, 3, "33%"}, {2, 3, "67%"}, {1, 8, "13%"}, {0, 5, "0%"}, {5, 0, "\u2014"}, {5, -1, "\u2014"}};
    for (const auto& s : shares) EXPECT_EQ(adminShareText(s.part, s.total), QString::fromUtf8(s.text)) << s.part << "/" << s.total;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(adminSubscribersText(1), QStringLiteral("1 subscriber"));
    EXPECT_EQ(adminSubscribersText(0), QStringLiteral("0 subscribers"));
    EXPECT_EQ(adminSubscribersText(1250), QStringLiteral("1,250 subscribers"));
    EXPECT_EQ(adminCohortMonthLabel(QStringLiteral("2025-03")), QStringLiteral("Mar 2025"));
    // Text that is not exactly a year and a month from 01 to 12 comes back unchanged, a full date
    // included.
    for (const char* odd : {"2025-13", "2025", "March", "2025-03-01"})
        EXPECT_EQ(adminCohortMonthLabel(QString::fromLatin1(odd)), QString::fromLatin1(odd));
}

TEST(AdminPurchases, TilesReadThePeriodsDays)
{
    QList<AdminDailyPoint> daily;
    // 45 days: 9 in February, 31 in March and 5 in April, so March has days on both sides that
    // must be left out.
    for (QDate d(2025, 2, 20); d <= QDate(2025, 4, 5); d = d.addDays(1)) {
        AdminDailyPoint p;
        p.date = d.toString(Qt::ISODate);
        p.revenue = d.day();
        // Odd days have no estimate at all, and the 10th has one that is not finite.
        if (d.day() % 2 == 0) p.mrrEstimate = d.day() == 10 ? std::numeric_limits<double>::infinity() : 100.0;
        daily.append(p);
    }
    const auto march = adminPeriodDaily(daily, AdminPeriod::monthOf(2025, 3));
    ASSERT_EQ(march.size(), 31);
    EXPECT_EQ(march.front().date, QStringLiteral("2025-03-01"));
    EXPECT_EQ(march.back().date, QStringLiteral("2025-03-31"));
    // All time does not mean all 45 days here: only the latest 30 are returned, ending on 5 April.
    const auto allTime = adminPeriodDaily(daily, AdminPeriod::allTime());
    ASSERT_EQ(allTime.size(), 30);
    EXPECT_EQ(allTime.back().date, QStringLiteral("2025-04-05"));
    // With fewer days than asked for, the ones there are come back.
    EXPECT_EQ(adminLastDaily(daily.mid(0, 5), 30).size(), 5);

    // A value that is not finite stays in the trend and leaves the money history.
    const auto mrr = adminDailySeries(march, [](const AdminDailyPoint& p) { return p.mrrEstimate; }, true);
    // March has 15 even days, and the history loses the 10th, which leaves 14.
    EXPECT_EQ(mrr.trend.size(), 15);
    EXPECT_EQ(mrr.history.size(), 14);
    // Out of order in the list, in date order in the history.
    QList<AdminDailyPoint> shuffled{march[3], march[0], march[2]};
    AdminDailyPoint undated;
    undated.date = QStringLiteral("not a day");
    undated.revenue = 1;
    shuffled.append(undated);
    const auto signups = adminDailySeries(shuffled, [](const AdminDailyPoint& p) { return p.revenue; }, true);
    // Revenue equals the day of the month, so the trend shows the order of the list: 4, 1, 3, then
    // the 1 of the undated point.
    EXPECT_EQ(signups.trend, (QList<double>{4, 1, 3, 1}));  // the undated point only leaves the history
    ASSERT_EQ(signups.history.size(), 3);
    EXPECT_EQ(signups.history.front().value, 1);
}

TEST(AdminPurchases, NotesAndSourceAmounts)
{
    AdminRevenue report;
    const QString plain = adminRevenueNotes(report, kRupiah);
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Gross sales and MRR are estimates, not App Store proceeds. Recorded foreign")));
    // 100000 less refunds of 2500 is 97500. The sentence with both figures appears between the two
    // others only when the report has a summary.
    report.revenueSummary = AdminRevenue::Summary{100000, 2500, 97500};
    EXPECT_TRUE(adminRevenueNotes(report, kRupiah)
                    .contains(QStringLiteral("proceeds. Refunds: 2,500 \u00b7 Net sales: 97,500. Recorded")));
    report.bySource.apple.revenueEstimate = 10;
    report.bySource.lynk.revenueEstimate = 5;
    EXPECT_EQ(adminSourceAmounts(report).total(), 15);
    // Once present, the period's own amounts replace those by source, although 10 and 5 are still
    // set. This must come after the check of the sum 15.
    report.periodRevenue = AdminRevenue::PeriodRevenue{9, 7, 2};
    EXPECT_EQ(adminSourceAmounts(report).apple, 7);
    EXPECT_EQ(adminSourceAmounts(report).lynk, 2);
}

TEST(AdminPurchases, PurchasesGroupByLocalDayNewestFirst)
{
    auto event = [](const char* app, const char* id, const char* date, const char* source = "apple", const char* plan = "monthly") {
        AdminActivityEvent e;
        e.appID = QString::fromLatin1(app);
        e.id = QString::fromLatin1(id);
        e.date = QString::fromLatin1(date);
        e.source = QString::fromLatin1(source);
        e.plan = QString::fromLatin1(plan);
        return e;
    };
    const QList<AdminActivityEvent> events{
        event("pennrook", "1", "2025-03-01T10:00:00Z"),
        event("pennrook", "2", "2025-03-01T23:30:00Z"),  // the 2nd seven hours ahead of UTC
        event("B", "2", "2025-03-02T08:00:00Z", "lynk"),
        event("pennrook", "3", "yesterday"),
        event("pennrook", "4", "2025-03-01T09:00:00Z", "apple", "Monthly"),
    };
    // The offset is in seconds, which makes a fixed UTC+7 that does not depend on the machine's
    // zone.
    const QTimeZone plusSeven(7 * 3600);
    // At UTC+7, 23:30 on the 1st becomes 06:30 on the 2nd and joins the lynk purchase of 15:00
    // local time. The two morning purchases stay on the 1st.
    const auto days = adminPurchasesByDay(events, QStringLiteral("all"), QStringLiteral("all"), plusSeven);
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[0].key, QStringLiteral("2025-03-02"));
    QStringList keys;
    for (const auto& e : days[0].events) keys << adminListKey(e);
    EXPECT_EQ(keys, (QStringList{"B:2", "pennrook:2"}));  // newest first by date text
    EXPECT_EQ(days[1].key, QStringLiteral("2025-03-01"));
    EXPECT_EQ(days[1].events.size(), 2);
    // A purchase with an unreadable date is kept in a group with an empty key instead of being
    // dropped, and that group's header is empty too.
    EXPECT_EQ(days[2].key, QString());  // unreadable dates last
    EXPECT_EQ(adminDayHeaderText(QString()), QString());

    struct FilterCase {
        const char* source;
        const char* plan;
        qsizetype count;
    };
    // "all" switches a filter off, and other words must match with their case. Apple with monthly
    // keeps ids 1, 2 and 3, the one with the unreadable date included; id 4 is out because its
    // plan is "Monthly".
    const FilterCase filters[] = {{"lynk", "all", 1}, {"apple", "monthly", 3}, {"all", "Monthly", 1}, {"Lynk", "all", 0}};
    for (const auto& f : filters) {
        qsizetype n = 0;
        for (const auto& d : adminPurchasesByDay(events, QString::fromLatin1(f.source), QString::fromLatin1(f.plan), plusSeven))
            n += d.events.size();
        EXPECT_EQ(n, f.count) << f.source << " " << f.plan;
    }
}

TEST(AdminPurchases, DayTotalsCaptionsAndWaitingPayments)
{
    AdminActivityEvent priced, unpriced, zeroTotal;
    priced.amount = 49000;
    unpriced.priceKnown = false;
    // The high amount would show at once in a total that ignored priceKnown.
    unpriced.amount = 99999;
    zeroTotal.amount = 5000;
    zeroTotal.grandTotal = 0;
    EXPECT_EQ(adminDayTotalText({unpriced}, kRupiah), QStringLiteral("Conversion unavailable"));
    // The unpriced purchase is skipped and the third counts with its grand total of 0, not its
    // amount of 5000, so the sum is 49000 + 0.
    EXPECT_EQ(adminDayTotalText({unpriced, priced, zeroTotal}, kRupiah), QStringLiteral("49,000"));
    // Here the price is known but the rate is missing, which gives a dash and not the words used
    // when no purchase has a price.
    EXPECT_EQ(adminDayTotalText({priced}, kDollarsWithoutQuote), QStringLiteral("\u2014"));

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(adminActivityCaption(150, 1234),
              QStringLiteral("Showing the latest 150 of 1,234 purchases. Summary counts and revenue totals include all purchases."));
    // When everything is shown there is nothing to explain, so no caption is returned.
    EXPECT_EQ(adminActivityCaption(40, 40), std::nullopt);

    AdminRevenue report;
    EXPECT_TRUE(adminVisiblePending(report, {}).isEmpty());
    QList<AdminRevenue::Pending> pending(3);
    for (int i = 0; i < 3; ++i) pending[i].id = QStringLiteral("w%1").arg(i + 1);
    report.pendingLynkPurchases = pending;
    // Ids in the second argument are hidden and the others keep their order, which leaves w1 and
    // w3. A missing list or a missing report counts as empty.
    const auto shown = adminVisiblePending(report, {QStringLiteral("w2")});
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].id, QStringLiteral("w3"));
    EXPECT_TRUE(adminVisiblePending(std::nullopt, {}).isEmpty());
}

// A day's header writes the date in its language's own pattern, as the sheet beside it does, not in
// one order of the words for every language ("Minggu, Desember 27, 2026").
TEST(AdminPurchases, TheDayHeaderTakesItsLanguagesDatePattern)
{
    // A default-constructed QLocale copies the current default, so the last line can put it back
    // for the tests that follow.
    const QLocale before;
    const struct {
        const char* locale;
        const char* header;
    } cases[] = {{"en_US", "Sunday, December 27, 2026"},
                 {"id_ID", "Minggu, 27 Desember 2026"},
                 {"de_DE", "Sonntag, 27. Dezember 2026"}};
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // Noon UTC is still the 27th in every zone from UTC-12 to just below UTC+12, so the
        // expected day holds on machines there.
        EXPECT_EQ(adminDayHeaderText(QStringLiteral("2026-12-27T12:00:00Z")), QString::fromUtf8(c.header)) << c.locale;
    }
    QLocale::setDefault(before);
}

}  // namespace adminPurchasesTest
