// The statistics series and groupings: points per day, week and month, the card-usage buckets and
// the most frequent categories and subcategories with their tie rules.

#include "model/statistics/StatsSeries.h"

#include "model/statistics/StatsTestRows.h"

#include <gtest/gtest.h>

#include <functional>

namespace statsSeriesTest {

using namespace pennrook::model;
using namespace statsTestRows;
using pennrook::locale::AppLanguage;

// Flattens a series into its keys in point order, so that one comparison checks both the values
// and their sequence.
QStringList keysOf(const QList<statistics::IncomeExpenseTrendPoint>& points)
{
    QStringList out;
    for (const auto& p : points) out << p.key;
    return out;
}

QStringList labelsOf(const QList<statistics::IncomeExpenseTrendPoint>& points)
{
    QStringList out;
    for (const auto& p : points) out << p.label;
    return out;
}

// The number of points comes from the month key and not from the rows: 30 for April 2025 with
// entries on two days only, and 29 for February 2024 with no entries at all.
TEST(StatsSeries, DailyPointsCoverEveryDayOfTheMonth)
{
    // 5 April holds two expenses and one income, so its point must add within a type and keep the
    // types apart: 40 + 10 = 50 spent against 1000 received.
    const QList<spending::SpendingDisplayEntry> rows = {
        expense("foods_groceries", 40, "2025-04-05"), expense("transportation", 10, "2025-04-05"),
        income(1000, "2025-04-05"), expense("foods_groceries", 7, "2025-04-30"),
        expense("foods_groceries", 99, "2025-04-xx"),  // no day: left out of the series
    };
    const auto points = statistics::dailyTrendPoints({QStringLiteral("2025-04")}, rows, context(QDate(2025, 4, 30)));
    ASSERT_EQ(points.size(), 30);
    EXPECT_EQ(points.first().label, QStringLiteral("1"));
    EXPECT_EQ(points.last().label, QStringLiteral("30"));
    // Points are in day order from index 0, so index 4 is the 5th. The key carries the full date
    // while the label is the bare day number without a leading zero.
    EXPECT_EQ(points[4], (statistics::IncomeExpenseTrendPoint{QStringLiteral("2025-04-05"), QStringLiteral("5"), 1000, 50, false}));
    EXPECT_EQ(points[29].expense, 7);
    EXPECT_TRUE(points[29].isToday);
    // Adding up the whole series shows that the undated 99 did not land on some other day: 40 + 10
    // + 7 = 57.
    double total = 0;
    for (const auto& p : points) total += p.expense;
    EXPECT_EQ(total, 57);

    EXPECT_EQ(statistics::dailyTrendPoints({QStringLiteral("2024-02")}, {}, context()).size(), 29);
    EXPECT_TRUE(statistics::dailyTrendPoints({}, rows, context()).isEmpty());
    // A month key that cannot be read gives no points even though rows are passed; the same holds
    // for an empty key list.
    EXPECT_TRUE(statistics::dailyTrendPoints({QStringLiteral("2025-4x")}, rows, context()).isEmpty());
}

TEST(StatsSeries, WeeklyPointsRunFromTheFirstToTheLastWeekOfTheQuarter)
{
    const QList<QString> q2 = {QStringLiteral("2025-04"), QStringLiteral("2025-05"), QStringLiteral("2025-06")};
    // 5 April 2025 is a Saturday and 6 April a Sunday, so with Sunday-first weeks these
    // neighbouring days fall in different points: 20 + 5 = 25 in the first, the income of 300 in
    // the second.
    const QList<spending::SpendingDisplayEntry> rows = {expense("foods_groceries", 20, "2025-04-01"),
                                              expense("foods_groceries", 5, "2025-04-05"),
                                              income(300, "2025-04-06"), expense("foods_groceries", 8, "2025-06-30"),
                                              expense("foods_groceries", 1, "2025-06-31")};  // no such day
    const auto points = statistics::weeklyTrendPoints(q2, rows, context(QDate(2025, 5, 15)));
    // Sunday-first: 1 April 2025 (a Tuesday) lies in week 14, 30 June in week 27.
    ASSERT_EQ(points.size(), 14);
    EXPECT_EQ(points.first().key, QStringLiteral("2025-W14"));
    EXPECT_EQ(points.last().key, QStringLiteral("2025-W27"));
    // Labels count the weeks within the period from 1, unlike the keys, which carry the week of
    // the year: W14 is labelled 1 and W27 is labelled 14, since 27 - 14 + 1 = 14.
    EXPECT_EQ(labelsOf(points).first(), QStringLiteral("1"));
    EXPECT_EQ(labelsOf(points).last(), QStringLiteral("14"));
    EXPECT_EQ(points[0].expense, 25);
    EXPECT_EQ(points[1].income, 300);
    // Exactly 8, not 9: the entry dated 31 June is not rolled over to 1 July, which would also lie
    // in week 27.
    EXPECT_EQ(points[13].expense, 8);
    // The index is the distance from the first week: 20 - 14 = 6.
    EXPECT_TRUE(points[6].isToday);  // 15 May 2025: week 20
    EXPECT_EQ(points[6].key, QStringLiteral("2025-W20"));

    // Across New Year the last week takes the next week-based year's number.
    const QList<QString> q4 = {QStringLiteral("2025-10"), QStringLiteral("2025-11"), QStringLiteral("2025-12")};
    // 30 December 2025 lies in the Sunday-first week that begins on 28 December and holds 1
    // January, so its entry belongs to a key whose year differs from that of its own date.
    const auto endOfYear = statistics::weeklyTrendPoints(q4, {expense("foods_groceries", 3, "2025-12-30")}, context());
    EXPECT_EQ(endOfYear.last().key, QStringLiteral("2026-W01"));
    EXPECT_EQ(endOfYear.last().expense, 3);
    // The same quarter with weeks that begin on Monday and need four days of the new year. 1
    // October 2025 is a Wednesday in week 40, and the week from 29 December has four days in 2026,
    // so it is that year's week 1.
    const auto monday = statistics::weeklyTrendPoints(q4, {}, statistics::StatsContext{QDate(2025, 5, 15), {1, 4}, AppLanguage::en, {}});
    EXPECT_EQ(monday.last().key, QStringLiteral("2026-W01"));
    EXPECT_EQ(monday.first().key, QStringLiteral("2025-W40"));

    EXPECT_TRUE(statistics::weeklyTrendPoints({}, rows, context()).isEmpty());
    // One readable month is not enough: with an unreadable last key the series is empty rather
    // than cut down to April.
    EXPECT_TRUE(statistics::weeklyTrendPoints({QStringLiteral("2025-04"), QStringLiteral("bad")}, rows, context()).isEmpty());
}

TEST(StatsSeries, MonthlyPointsAreTwelveWhateverTheEntries)
{
    QList<QString> year;
    // This overload takes a year and a month number; the other one takes a month offset and a
    // date.
    for (int m = 1; m <= 12; ++m) year << statistics::statsMonthKey(2025, m);
    const auto empty = statistics::monthlyTrendPoints(year, {}, context());
    ASSERT_EQ(empty.size(), 12);
    EXPECT_EQ(labelsOf(empty), (QStringList{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                                            "Nov", "Dec"}));
    // The default context's day lies in May 2025, hence index 4. The mark depends on that day
    // alone, as there are no entries here.
    EXPECT_TRUE(empty[4].isToday);
    EXPECT_EQ(keysOf(empty), QStringList(year));

    // The expense of March 2024 has the right month number but the wrong year, so March stays at
    // 10 and not 11. The income on the 31st checks that the last day of a month still counts.
    const auto points = statistics::monthlyTrendPoints(
        year, {expense("foods_groceries", 10, "2025-03-02"), income(50, "2025-03-31"), expense("x", 1, "2024-03-01")},
        context(QDate(2026, 1, 1), AppLanguage::id));
    EXPECT_EQ(points[2].expense, 10);
    EXPECT_EQ(points[2].income, 50);
    EXPECT_EQ(points[4].label, QStringLiteral("Mei"));
    // Today is 1 January 2026 here. January 2025 shares its month number but must not be marked,
    // because the year counts too.
    for (const auto& p : points) EXPECT_FALSE(p.isToday);

    // Odd keys still collect the entries whose dates begin with them; a key named twice shows the
    // same figures twice, and a key without a month number is labelled January.
    const auto odd = statistics::monthlyTrendPoints({QStringLiteral("2025-03"), QStringLiteral("2025-xx"), QStringLiteral("2025-03")},
                                        {expense("x", 4, "2025-03-01"), expense("x", 2, "2025-xx-01")}, context());
    // Repeated keys are not merged: three keys in, three points out, in the same order.
    ASSERT_EQ(odd.size(), 3);
    EXPECT_EQ(odd[0].expense, 4);
    EXPECT_EQ(odd[2].expense, 4);
    EXPECT_EQ(odd[1].expense, 2);
    EXPECT_EQ(odd[1].label, QStringLiteral("Jan"));
}

// The sum of each point is that of its rows in the order given: sums of decimal amounts differ in
// their last bits when added in another order (per month first, then the months).
double sumInOrder(const QList<spending::SpendingDisplayEntry>& rows, const std::function<bool(const QString&)>& belongs,
                  SpendingType type)
{
    // One running sum over the rows as they come, with no subtotals. The callers compare with
    // exact equality, so a change in the order of addition on either side can make them fail.
    double sum = 0;
    for (const auto& e : rows)
        if (e.type == type && belongs(e.date())) sum += e.amount;
    return sum;
}

TEST(StatsSeries, EachPointSumsItsRowsInTheirOrder)
{
    // Month edges, a leap day, a step back into a month already left, a day that does not exist
    // (its month still collects it by its text, its day is none of the month's) and dates not in
    // the plain form.
    const char* dates[] = {"2024-12-31", "2025-01-01", "2025-01-31", "2025-02-01", "2025-01-15", "2025-02-28",
                           "2025-02-30", "2025-02-14", "2025-2-14",  "2024-02-29", "2025-03-01", "2025-12-31",
                           "2025-02-01T10:00", "2025-02-1"};
    // The 1e16 makes the order of addition visible. Doubles of that size are 2 apart, so adding
    // 0.7 to it twice changes nothing, while 0.7 + 0.7 = 1.4 added at once moves it up by 2.
    const double amounts[] = {0.1, 0.7, 1e16, 0.3, 2.675, 1.1, 0.2, 3.3, 9.99, 0.01, 4.4, 7.77, 0.6, 5.5};
    QList<spending::SpendingDisplayEntry> rows;
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < std::size(dates); ++i) {
            // Each round shifts the amounts by one place and scales them, so a date gets a
            // different amount each time. The 1e16 falls on 2025-01-31 in the first round and,
            // doubled, on 2025-01-01 in the second.
            const double amount = amounts[(i + size_t(round)) % std::size(amounts)] * (round + 1);
            // The type follows the position of the date, so a given date keeps its type in all
            // three rounds, and both sums get rows.
            rows << (i % 3 == 2 ? income(amount, dates[i]) : expense("x", amount, dates[i]));
        }

    QList<QString> year;
    for (int m = 1; m <= 12; ++m) year << statistics::statsMonthKey(2025, m);
    const auto months = statistics::monthlyTrendPoints(year, rows, context());
    ASSERT_EQ(months.size(), 12);
    for (qsizetype m = 0; m < 12; ++m) {
        // A month is matched by the first seven characters alone. 2025-02-30 and 2025-02-01T10:00
        // therefore count for February, while 2025-2-14 gives "2025-2-" and counts for no month.
        const auto inMonth = [&](const QString& date) { return QStringView(date).left(7) == year[m]; };
        EXPECT_EQ(months[m].expense, sumInOrder(rows, inMonth, SpendingType::expense)) << year[m].toStdString();
        EXPECT_EQ(months[m].income, sumInOrder(rows, inMonth, SpendingType::income)) << year[m].toStdString();
    }

    // Keeps the February rows in their original order, which the exact comparison of the daily
    // sums below relies on.
    const QList<spending::SpendingDisplayEntry> february = [&] {
        QList<spending::SpendingDisplayEntry> out;
        for (const auto& e : rows)
            if (e.date().startsWith(u"2025-02")) out << e;
        return out;
    }();
    const auto days = statistics::dailyTrendPoints({QStringLiteral("2025-02")}, february, context());
    ASSERT_EQ(days.size(), 28);
    for (qsizetype d = 0; d < 28; ++d) {
        // The last two characters decide the day. 2025-02-30 gives 30, 2025-02-01T10:00 gives 0
        // and 2025-02-1 gives -1, so none of them matches a day from 1 to 28, although the monthly
        // figure includes all three.
        const auto onDay = [&](const QString& date) { return date.size() >= 2 && date.right(2).toInt() == d + 1; };
        EXPECT_EQ(days[d].expense, sumInOrder(february, onDay, SpendingType::expense)) << d + 1;
        EXPECT_EQ(days[d].income, sumInOrder(february, onDay, SpendingType::income)) << d + 1;
    }
}

TEST(StatsSeries, CardBucketsByTheLineTheExpenseWasPaidFrom)
{
    const CreditLine gold = line("gold", CreditLineType::creditCard);
    const CreditLine debit = line("debit", CreditLineType::debitCard);
    const CreditLine later = line("later", CreditLineType::paylater);
    // This line is charged below but left out of the list of lines, so its expense has no kind to
    // go by and must end up in the last bucket.
    const CreditLine gone = line("gone", CreditLineType::creditCard);
    // The first line of an identifier decides its kind.
    const QList<CreditLine> lines = {gold, debit, later, line("gold", CreditLineType::kta)};

    const QList<spending::SpendingDisplayEntry> rows = {charge(gold, 100),    charge(gold, 50),   charge(debit, 20),
                                              charge(later, 7),     charge(gone, 3),    expense("foods_groceries", 1),
                                              income(5000),         entryRow(SpendingType::income, "gift", 9, "2025-04-01")};
    const auto buckets = statistics::statsCardBuckets(rows, lines, AppLanguage::en);
    ASSERT_EQ(buckets.size(), 3);
    EXPECT_EQ(buckets[0].id, QStringLiteral("credit"));
    EXPECT_EQ(buckets[0].label, QStringLiteral("Credit Cards"));
    // The card count is of distinct lines and the transaction count is of entries: two charges to
    // one line read as 1 card and 2 transactions.
    EXPECT_EQ(buckets[0].hint, QStringLiteral("1 card \u00B7 2 transactions"));
    EXPECT_EQ(buckets[0].total, 150);
    EXPECT_FALSE(buckets[0].color);  // the accent
    // Compares the whole bucket at once, so the icon, both colour variants, the total of 20 and
    // the count of 1 are all checked.
    EXPECT_EQ(buckets[1], (statistics::StatsCardBucket{QStringLiteral("debit"), QStringLiteral("Debit Cards"),
                                           QStringLiteral("1 card \u00B7 1 transaction"), QStringLiteral("creditcard.fill"),
                                           categories::AdaptiveHex{QStringLiteral("#1BAF7A"), QStringLiteral("#199E70")}, 20, 1}));
    EXPECT_EQ(buckets[2].id, QStringLiteral("other"));
    // The three are the pay-later charge, the charge to the unlisted line and the expense with no
    // line: 7 + 3 + 1 = 11. Both incomes are left out, and the hint names no card count.
    EXPECT_EQ(buckets[2].hint, QStringLiteral("3 transactions"));
    EXPECT_EQ(buckets[2].total, 11);
    EXPECT_EQ(buckets[2].icon, QStringLiteral("banknote.fill"));

    const CreditLine silver = line("silver", CreditLineType::creditCard);
    const auto two = statistics::statsCardBuckets({charge(gold, 1), charge(silver, 1)}, {gold, silver}, AppLanguage::id);
    // Buckets without entries are dropped and not shown at zero, so only the credit bucket
    // remains; for the same reason income alone gives an empty list.
    ASSERT_EQ(two.size(), 1);
    EXPECT_EQ(two[0].hint, QStringLiteral("2 kartu \u00B7 2 transaksi"));
    EXPECT_TRUE(statistics::statsCardBuckets({income(10)}, lines, AppLanguage::en).isEmpty());
    EXPECT_TRUE(statistics::statsCardBuckets({}, lines, AppLanguage::en).isEmpty());
}

TEST(StatsSeries, FrequentCategoriesBreakTiesByTotalThenLabel)
{
    QList<spending::SpendingDisplayEntry> rows;
    const auto add = [&rows](const char* category, int count, double each) {
        for (int i = 0; i < count; ++i) rows << expense(category, each);
    };
    // Added before alpha on purpose of the tie: with equal counts, 3 × 20 = 60 must outrank 3 × 10
    // = 30 whatever the order of the entries.
    add("zeta", 3, 10);   // 30
    add("alpha", 3, 20);  // 60: same count, larger total first
    add("beta", 2, 5);
    add("gamma", 2, 5);  // same count and total: by label
    add("delta", 1, 1000);
    // Four incomes in one category would lead every expense category by count and by total if they
    // were counted.
    rows << income(99999) << income(99999) << income(99999) << income(99999);
    const auto top = statistics::categoryFrequencies(rows, context());
    // Five categories go in and four come out. Count ranks before total, so delta with its single
    // entry of 1000 is the one cut off.
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0], (statistics::StatsFrequency{QStringLiteral("alpha"), QStringLiteral("alpha"), 3, 60}));
    EXPECT_EQ(top[1].categoryKey, QStringLiteral("zeta"));
    EXPECT_EQ(top[2].categoryKey, QStringLiteral("beta"));
    EXPECT_EQ(top[3].categoryKey, QStringLiteral("gamma"));
    EXPECT_EQ(top[0].id(), QStringLiteral("alpha|alpha"));
    // A built-in key shows its name in the language asked.
    EXPECT_EQ(statistics::categoryFrequencies({expense("foods_groceries", 1)}, context())[0].label, QStringLiteral("Foods"));
    // And the person's rename, in any language.
    statistics::StatsContext renamed = context(QDate(2025, 5, 15), AppLanguage::id);
    // The rename is stored under the category's key, not its displayed name, and takes precedence
    // over the built-in name in the context's language.
    renamed.renames.expense.insert(QStringLiteral("foods_groceries"), QStringLiteral("Dapur"));
    EXPECT_EQ(statistics::categoryFrequencies({expense("foods_groceries", 1)}, renamed)[0].label, QStringLiteral("Dapur"));
    EXPECT_TRUE(statistics::categoryFrequencies({income(1)}, context()).isEmpty());

    // Code-point order: a character beyond the basic plane sorts after every one inside it.
    QList<statistics::StatsFrequency> labels = {{QStringLiteral("\U0001F600"), {}, 1, 0}, {QStringLiteral("\uFF21"), {}, 1, 0},
                                    {QStringLiteral("b"), {}, 1, 0}, {QStringLiteral("B"), {}, 1, 0},
                                    {QStringLiteral("b"), QStringLiteral("second"), 1, 0}};
    // Counts and totals are all equal, so the labels decide. U+1F600 is stored as two surrogates,
    // the first being D83D, which is below FF21; comparing UTF-16 units would therefore put it
    // before U+FF21.
    statistics::sortFrequencies(labels);
    QStringList order;
    for (const auto& r : labels) order << r.label + r.categoryKey;
    EXPECT_EQ(order, (QStringList{"B", "b", "bsecond", QStringLiteral("\uFF21"), QStringLiteral("\U0001F600")}));
}

TEST(StatsSeries, FrequentSubcategoriesJoinTheSameNameAcrossCategories)
{
    // Gives a present value even for an empty text, which keeps "an empty name" distinct from "no
    // subcategory" in the rows below.
    const auto sub = [](const char* s) { return std::optional<QString>(QString::fromUtf8(s)); };
    const QList<spending::SpendingDisplayEntry> rows = {
        expense("foods_groceries", 5, "2025-04-01", sub("Coffee")), expense("dining", 5, "2025-04-01", sub("Coffee")),
        expense("dining", 5, "2025-04-02", sub("Coffee")),           // Coffee: 3, mostly dining
        expense("transportation", 1, "2025-04-01", sub("Taxi")),      // equal counts order by name
        expense("transportation", 900, "2025-04-01", sub("Fuel")),
        expense("b_key", 1, "2025-04-01", sub("Shared")), expense("a_key", 1, "2025-04-01", sub("Shared")),
        expense("foods_groceries", 1, "2025-04-01", sub("")),  // an empty name is a subcategory too
        expense("foods_groceries", 1, "2025-04-01"),            // none is not
        entryRow(SpendingType::income, "salary", 1, "2025-04-01", sub("Bonus")),
        expense("x", 1, "2025-04-01", sub("F")), expense("x", 1, "2025-04-01", sub("G")),
        expense("x", 1, "2025-04-01", sub("H")),
    };
    const auto top = statistics::subcategoryFrequencies(rows);
    // Eight names occur among the expenses and six are kept. The income's Bonus is not one of the
    // eight.
    ASSERT_EQ(top.size(), 6);
    // The name is shown with the category that uses it most, dining with two of three. The total
    // stays 0 although the entries add up to 15: amounts are not gathered for subcategories.
    EXPECT_EQ(top[0], (statistics::StatsFrequency{QStringLiteral("Coffee"), QStringLiteral("dining"), 3, 0}));
    // Two entries, one in each category: the key first in code-point order.
    EXPECT_EQ(top[1], (statistics::StatsFrequency{QStringLiteral("Shared"), QStringLiteral("a_key"), 2, 0}));
    QStringList rest;
    for (qsizetype i = 2; i < top.size(); ++i) rest << top[i].label;
    // Six names have one entry each and four places are left, so H and Taxi drop out. The 900
    // spent on Fuel gives it no advantage; it stands between F and G by its text.
    EXPECT_EQ(rest, (QStringList{"", "F", "Fuel", "G"}));
    EXPECT_TRUE(statistics::subcategoryFrequencies({expense("x", 1)}).isEmpty());

    // Hundreds of distinct names and categories: each still counted under its own name.
    QList<spending::SpendingDisplayEntry> many;
    QStringList mostUsed;
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("n%1").arg(i);
        const QByteArray category = QByteArray("c") + QByteArray::number(i);
        // Name i gets i % 7 + 1 entries, from one to seven, so the busiest are those with a
        // remainder of 6.
        for (int k = 0; k <= i % 7; ++k) many << expense(category.constData(), 1, "2025-04-01", name);
        if (i % 7 == 6) mostUsed << name;
    }
    // 42 names tie at seven entries and the text order picks six of them: n104 comes before n13.
    // The names are plain ASCII, so this sort agrees with code-point order.
    mostUsed.sort();
    const auto busiest = statistics::subcategoryFrequencies(many);
    ASSERT_EQ(busiest.size(), 6);
    for (qsizetype i = 0; i < 6; ++i) {
        EXPECT_EQ(busiest[i].label, mostUsed[i]);
        EXPECT_EQ(busiest[i].count, 7);
        // Name and category were built from the same number, so n104 must come back with c104; a
        // mix-up between groups would show here.
        EXPECT_EQ(busiest[i].categoryKey, QStringLiteral("c") + mostUsed[i].mid(1));
    }
    // The same rows grouped by category: 300 keys cut to four, the first with seven entries of 1
    // each.
    const auto busiestCategories = statistics::categoryFrequencies(many, context());
    ASSERT_EQ(busiestCategories.size(), 4);
    EXPECT_EQ(busiestCategories[0].count, 7);
    EXPECT_EQ(busiestCategories[0].total, 7);
}

TEST(StatsSeries, BiggestExpenseIsTheHeadOfTheCategoryTotals)
{
    // In the first list b reaches 10 + 20 = 30 and ties with a, yet b appeared first. In the
    // second a has 5 + 1 = 6 and loses to the 7 of b, though a has more entries.
    const QList<QList<spending::SpendingDisplayEntry>> lists = {
        {expense("b", 10), expense("a", 30), expense("b", 20), income(500)},  // equal sums: the first to appear
        {expense("a", 5), expense("b", 7), expense("a", 1)},
        {expense("zero", 0), expense("c", 0.5)},
        {expense("zero", 0)},
        {income(10)},
        {},
    };
    for (const auto& rows : lists) {
        const auto totals = spending::categoryTotals(rows, SpendingType::expense);
        const auto biggest = statistics::statsGroupings(rows, {}, context()).biggestExpense;
        // Ties the two functions together for the lists with only a zero amount, only income or
        // nothing: one has a result exactly when the other does. It also makes the first() below
        // valid, since that needs a list that is not empty.
        ASSERT_EQ(biggest.has_value(), !totals.isEmpty()) << rows.size();
        if (biggest) {
            EXPECT_EQ(*biggest, totals.first());
        }
    }
}

TEST(StatsSeries, GroupingsCountATextAlikeInEveryStoreAndTellApartTextsThatStartAlikeInOneStore)
{
    // "dining" and "din" read from one store (as texts a reader shares), and the same texts each in a
    // store of its own: equal texts are counted together, a shorter text from the same store apart.
    static const QChar letters[] = {u'd', u'i', u'n', u'i', u'n', u'g'};
    // fromRawData points at the array without copying it, so both texts have the same address and
    // differ only in length. The array must outlive them, which is why it is static.
    const QString whole = QString::fromRawData(letters, 6);
    const QString start = QString::fromRawData(letters, 3);
    const auto row = [](const QString& category, std::optional<QString> subcategory, double amount) {
        SpendingEntry x;
        x.id = QStringLiteral("e-%1").arg(amount);
        x.type = SpendingType::expense;
        x.category = category;
        x.subcategory = std::move(subcategory);
        x.amount = amount;
        x.date = QStringLiteral("2025-04-10");
        // Built by hand and not with the shared row helpers, so that the QString objects
        // themselves, and with them the shared storage, are handed to the entry.
        return spending::entryRow(x, {});
    };
    const QList<spending::SpendingDisplayEntry> rows = {
        row(whole, start, 10), row(start, whole, 20), row(QStringLiteral("dining"), QStringLiteral("din"), 30),
        row(whole, std::nullopt, 40), row(start, start, 50),
    };
    const statistics::StatsGroupings groupings = statistics::statsGroupings(rows, {}, context());
    ASSERT_EQ(groupings.frequentCategories.size(), 2);
    EXPECT_EQ(groupings.frequentCategories[0].categoryKey, QStringLiteral("dining"));
    // Rows 1 and 4 use the shared text and row 3 its own: 10 + 30 + 40 = 80. Telling texts apart
    // by address would split these, and ignoring the length would pull in the 20 + 50 of "din".
    EXPECT_EQ(groupings.frequentCategories[0].count, 3);
    EXPECT_EQ(groupings.frequentCategories[0].total, 80);
    EXPECT_EQ(groupings.frequentCategories[1].categoryKey, QStringLiteral("din"));
    EXPECT_EQ(groupings.frequentCategories[1].count, 2);
    EXPECT_EQ(groupings.frequentCategories[1].total, 70);
    // "din" occurs in rows 1, 3 and 5, twice under dining and once under din, so dining is its
    // category. "dining" occurs only in row 2, and the row without a subcategory adds nothing.
    EXPECT_EQ(groupings.frequentSubcategories,
              (QList<statistics::StatsFrequency>{{QStringLiteral("din"), QStringLiteral("dining"), 3, 0},
                                                 {QStringLiteral("dining"), QStringLiteral("din"), 1, 0}}));
}

}  // namespace statsSeriesTest
