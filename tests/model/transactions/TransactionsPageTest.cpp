// The transactions page's figures: periods, summary, the not-counted notice, currencies, the bars
// of income against expense, and the history's search, orders, groups and limits.

#include "model/spending/SpendingDisplay.h"
#include "model/transactions/TransactionsHistory.h"
#include "model/transactions/TransactionsPeriods.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

namespace transactionsPageTest {

using namespace pennrook::model;
using namespace pennrook::model::transactions;
using Kind = HistoryItem::Kind;

namespace {

// Sets just the five fields given here. The creation stamp, description and subcategory stay
// unset, so a test about ties or searching has to add them to the record before it is turned into
// a row.
SpendingEntry record(const QString& id, const QString& date, double amount, const QString& category = QStringLiteral("food"),
                     SpendingType type = SpendingType::expense)
{
    SpendingEntry e;
    e.id = id;
    e.date = date;
    e.amount = amount;
    e.category = category;
    e.type = type;
    return e;
}

// Goes through spending::entryRow, so the figures are tested on rows built by the model's own
// conversion, not on rows filled in by hand.
spending::SpendingDisplayEntry row(const SpendingEntry& e) { return spending::entryRow(e, {}); }

spending::SpendingDisplayEntry row(const QString& id, const QString& date, double amount, const QString& category = QStringLiteral("food"),
                         SpendingType type = SpendingType::expense)
{
    return row(record(id, date, amount, category, type));
}

// Keeps the list's order, so comparing the result checks both which rows are present and how they
// are sorted.
QStringList ids(const QList<spending::SpendingDisplayEntry>& rows)
{
    QStringList out;
    for (const auto& r : rows) out.append(r.id());
    return out;
}

// The food label shares no word with "drinks" in its key, so a search for that word can match
// through the label alone. Any other key than these two serves as its own label, and the type is
// ignored.
QString label(SpendingType, const QString& key)
{
    if (key == QStringLiteral("food")) return QStringLiteral("Food & Drinks");
    if (key == QStringLiteral("transport")) return QStringLiteral("Transportation");
    return key;
}

// The locale is fixed because changing case depends on it; in Turkish, for one, the letter i has
// other capitals. With the system's locale the results could differ between machines.
SearchMatcher matcher(const QString& search) { return SearchMatcher(search, label, QLocale(QLocale::English)); }

class TransactionsPageFigures : public ::testing::Test {
protected:
    // Runs before each test of the fixture. The language store is shared by the process, so a test
    // that changed the language earlier would otherwise alter the labels expected here.
    void SetUp() override { pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en); }
};

}  // namespace

// Checks the text keys that the page uses for its periods: a day to its key, a key to its months,
// and a key to its label.
TEST_F(TransactionsPageFigures, PeriodKeysMonthsAndLabels)
{
    const QString day = QStringLiteral("2025-08-14");
    EXPECT_EQ(periodKeyForDay(TxPeriodType::month, day), QStringLiteral("2025-08"));
    // August is month 8, and (8 - 1) / 3 + 1 in whole numbers is 3.
    EXPECT_EQ(periodKeyForDay(TxPeriodType::quarter, day), QStringLiteral("2025-Q3"));
    EXPECT_EQ(periodKeyForDay(TxPeriodType::year, day), QStringLiteral("2025"));
    // December is the upper edge: (12 - 1) / 3 + 1 is 4, whereas dividing 12 by 3 and adding one
    // would give a fifth quarter.
    EXPECT_EQ(periodKeyForDay(TxPeriodType::quarter, QStringLiteral("2025-12-31")), QStringLiteral("2025-Q4"));
    // A month that does not split into year and month stays the key.
    EXPECT_EQ(periodKeyForDay(TxPeriodType::quarter, QStringLiteral("2025xx")), QStringLiteral("2025xx"));

    EXPECT_EQ(monthKeys(TxPeriodType::quarter, QStringLiteral("2025-Q3")),
              (QStringList{QStringLiteral("2025-07"), QStringLiteral("2025-08"), QStringLiteral("2025-09")}));
    // A quarter whose number cannot be read is treated as starting in January, so the caller still
    // gets months to work with.
    EXPECT_EQ(monthKeys(TxPeriodType::quarter, QStringLiteral("2025-Qx")).first(), QStringLiteral("2025-01"));
    // The months run from oldest to newest and are padded to two digits, which makes their order
    // as text the same as their order in time.
    const QStringList year = monthKeys(TxPeriodType::year, QStringLiteral("2024"));
    ASSERT_EQ(year.size(), 12);
    EXPECT_EQ(year.first(), QStringLiteral("2024-01"));
    EXPECT_EQ(year.last(), QStringLiteral("2024-12"));
    EXPECT_EQ(monthKeys(TxPeriodType::month, QStringLiteral("2025-07")), QStringList{QStringLiteral("2025-07")});

    EXPECT_EQ(periodLabel(TxPeriodType::quarter, QStringLiteral("2025-Q3")), QStringLiteral("Q3 2025"));
    EXPECT_EQ(periodLabel(TxPeriodType::year, QStringLiteral("2025")), QStringLiteral("2025"));
    EXPECT_EQ(periodLabel(TxPeriodType::month, QStringLiteral("2025-08")), QStringLiteral("Aug 2025"));

    // Raw values match exactly.
    EXPECT_EQ(periodTypeOrMonth(QStringLiteral("quarter")), TxPeriodType::quarter);
    // Neither a different case nor an unknown or missing value is an error; each falls back to
    // month.
    EXPECT_EQ(periodTypeOrMonth(QStringLiteral("Quarter")), TxPeriodType::month);
    EXPECT_EQ(periodTypeOrMonth(QStringLiteral("weekly")), TxPeriodType::month);
    EXPECT_EQ(periodTypeOrMonth(std::nullopt), TxPeriodType::month);
}

// The page steps through the listed periods and not through the calendar, so the list decides what
// can be reached and where the steps end.
TEST_F(TransactionsPageFigures, ListedPeriodsSkipEmptyMonths)
{
    const QList<spending::SpendingDisplayEntry> all{row(QStringLiteral("a"), QStringLiteral("2025-03-02"), 10),
                                          row(QStringLiteral("b"), QStringLiteral("2025-01-20"), 10)};
    const QString today = QStringLiteral("2025-03-10");
    // The keys come newest first. March is there through an entry as well as through today, yet is
    // listed once.
    const QStringList keys = listedPeriodKeys(TxPeriodType::month, all, today, std::nullopt);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("2025-03"), QStringLiteral("2025-01")}));
    // Previous means older, which is the following element of the list since the list runs from
    // newest to oldest.
    const PeriodSteps steps = periodSteps(keys, QStringLiteral("2025-03"));
    EXPECT_EQ(steps.previous, QStringLiteral("2025-01"));  // February is skipped
    EXPECT_FALSE(steps.canGoForward());
    const PeriodSteps oldest = periodSteps(keys, QStringLiteral("2025-01"));
    EXPECT_FALSE(oldest.previous);
    EXPECT_EQ(oldest.next, QStringLiteral("2025-03"));

    // Without entries only today's period is listed; a selected one joins it.
    EXPECT_EQ(listedPeriodKeys(TxPeriodType::month, {}, today, std::nullopt), QStringList{QStringLiteral("2025-03")});
    // A selected month without entries has to stay in the list, or the page could not go on
    // showing it. It is put in its place by age, not at the front.
    EXPECT_EQ(listedPeriodKeys(TxPeriodType::month, {}, today, QStringLiteral("2024-11")),
              (QStringList{QStringLiteral("2025-03"), QStringLiteral("2024-11")}));
    // The shown period is the selected one only while it is listed.
    EXPECT_EQ(shownPeriodKey(TxPeriodType::month, keys, QStringLiteral("2025-01"), today), QStringLiteral("2025-01"));
    // A selection that has dropped out of the list is ignored and today's period is shown.
    EXPECT_EQ(shownPeriodKey(TxPeriodType::month, keys, QStringLiteral("2019-01"), today), QStringLiteral("2025-03"));

    EXPECT_EQ(previousPeriodKey(keys, QStringLiteral("2025-03")), QStringLiteral("2025-01"));
    // The oldest listed period has nothing before it, so the result is empty; comparisons must be
    // ready for that.
    EXPECT_FALSE(previousPeriodKey(keys, QStringLiteral("2025-01")));
}

// The bars end at the latest month of the period that is not after today's month.
TEST_F(TransactionsPageFigures, BarsEndMonthFollowsThePeriod)
{
    const QString today = QStringLiteral("2025-08");
    // The whole quarter has passed, so its last month is taken.
    EXPECT_EQ(barsEndMonth(monthKeys(TxPeriodType::quarter, QStringLiteral("2025-Q1")), today), QStringLiteral("2025-03"));
    // September is still to come, so the window stops at August, today's month.
    EXPECT_EQ(barsEndMonth(monthKeys(TxPeriodType::quarter, QStringLiteral("2025-Q3")), today), QStringLiteral("2025-08"));
    // The whole year lies ahead, so no month qualifies and the first one of the period is used.
    EXPECT_EQ(barsEndMonth(monthKeys(TxPeriodType::year, QStringLiteral("2026")), today), QStringLiteral("2026-01"));
    EXPECT_EQ(barsEndMonth({}, today), today);
}

TEST_F(TransactionsPageFigures, ChangeAgainstThePreviousPeriod)
{
    // (150 - 100) / 100 is 50 percent. A rise in spending is judged bad; the same figures as
    // income are judged good further down.
    const PeriodChange up = periodChange(SpendingType::expense, 150, 100);
    EXPECT_EQ(up.text, QStringLiteral("50.0%"));
    EXPECT_EQ(up.symbol, QStringLiteral("arrow.up.right"));
    EXPECT_TRUE(up.bad);
    EXPECT_FALSE(up.good);
    const PeriodChange income = periodChange(SpendingType::income, 150, 100);
    EXPECT_TRUE(income.good);
    EXPECT_FALSE(income.bad);

    const PeriodChange down = periodChange(SpendingType::expense, 50, 100);
    EXPECT_EQ(down.text, QStringLiteral("50.0%"));  // no minus: the arrow tells the direction
    EXPECT_EQ(down.symbol, QStringLiteral("arrow.down.right"));
    EXPECT_TRUE(down.good);

    // The change of 0.04 percent shows as 0.0%. The symbol and the judgement must agree with the
    // rounded text, or the page would show an arrow beside a change of zero.
    const PeriodChange flat = periodChange(SpendingType::expense, 100.04, 100);
    EXPECT_EQ(flat.text, QStringLiteral("0.0%"));
    EXPECT_EQ(flat.symbol, QStringLiteral("minus"));
    EXPECT_FALSE(flat.good || flat.bad);

    // A previous total of zero is treated like a missing one, since a percentage of zero would
    // mean dividing by zero. The text is then a dash, and there is no symbol.
    for (const std::optional<double> previous : {std::optional<double>(), std::optional<double>(0.0)}) {
        const PeriodChange none = periodChange(SpendingType::expense, 100, previous);
        EXPECT_TRUE(none.noComparison);
        EXPECT_EQ(none.text, QString(QChar(0x2014)));
        EXPECT_FALSE(none.symbol);
    }
}

TEST_F(TransactionsPageFigures, TodayAverageAndDonutSize)
{
    const QList<spending::SpendingDisplayEntry> rows{row(QStringLiteral("a"), QStringLiteral("2025-03-10"), 10),
                                           row(QStringLiteral("b"), QStringLiteral("2025-03-10T09:00"), 20),
                                           row(QStringLiteral("c"), QStringLiteral("2025-03-10"), 40, QStringLiteral("pay"),
                                               SpendingType::income)};
    // Exact day text only; the other type is left out.
    EXPECT_EQ(dayTotal(rows, SpendingType::expense, QStringLiteral("2025-03-10")), 10);
    // No entries give 0, not the undefined result of 0 / 0.
    EXPECT_EQ(averagePerEntry(0, 0), 0);
    EXPECT_EQ(averagePerEntry(90, 3), 30);

    // The diameter is half the available width, at most 236: 300 gives 150, and 500 would give 250
    // but is capped. A width of 0 gives the full size, not a donut of no size.
    EXPECT_EQ(donutDiameter(0), 236);
    EXPECT_EQ(donutDiameter(300), 150);
    EXPECT_EQ(donutDiameter(500), 236);
}

// The donut's slices show colours of their own while the palette lasts: categories whose colours
// collide (two defaults alike, a hash alike, "Uncategorized" beside "Installment") are told apart.
TEST(TransactionsDonut, SlicesShowColoursOfTheirOwnWhileThePaletteLasts)
{
    using categories::AdaptiveHex;
    const QList<AdaptiveHex>& palette = categories::categoryPalette();
    const categories::CategoryLooks none;
    // The colour a category has by itself, before any clash with other slices is settled. The
    // tests compare against this so that they hold no colour values of their own.
    const auto own = [&](const char* key) { return palette.at(categories::categoryColorIndex(QLatin1String(key), none)); };
    // Compares each pair once, which is enough for the handful of slices used here.
    const auto distinct = [](const QList<AdaptiveHex>& colors) {
        for (qsizetype i = 0; i < colors.size(); ++i)
            for (qsizetype j = i + 1; j < colors.size(); ++j)
                if (colors[i] == colors[j]) return false;
        return true;
    };
    // The largest slice keeps its colour; one whose colour is taken moves to a free one.
    const auto alike = donutSliceColors({QStringLiteral("housing_utilities"), QStringLiteral("tech_electronics")}, none);
    // A precondition of this test: the two categories must really share a colour. If the palette
    // or the way colours are assigned changes so that they don't, the checks below would prove
    // nothing, and another pair has to be chosen.
    ASSERT_EQ(own("housing_utilities"), own("tech_electronics"));
    EXPECT_EQ(alike.first(), own("housing_utilities"));
    EXPECT_TRUE(distinct(alike));
    // Uncategorized (no key) and the instalments' category.
    EXPECT_TRUE(distinct(donutSliceColors({QString(), QStringLiteral("installment_payment")}, none)));
    // The same two slices in the other order, since the list runs by size and either category can
    // be the larger one.
    EXPECT_TRUE(distinct(donutSliceColors({QStringLiteral("installment_payment"), QString()}, none)));
    // Eight slices take the eight colours; a ninth shares one.
    const QStringList nine{"housing_utilities", "tech_electronics", "salary", "savings", "property", "cash", "gadget",
                           "subscriptions", "baby_kids"};
    const auto many = donutSliceColors(nine, none);
    ASSERT_EQ(many.size(), 9);
    // With eight colours the ninth slice has to repeat one, so just the first eight are compared.
    EXPECT_TRUE(distinct(many.first(8)));
    // A colour the user chose stays, even when a larger slice shows it.
    categories::CategoryLooks chosen;
    // Stores a palette index, not a colour, and picks the very one that housing has by default.
    // This sets up a clash that must not be resolved, because the user asked for it.
    chosen.colors.insert(QStringLiteral("tech_electronics"), categories::categoryColorIndex(QStringLiteral("housing_utilities"), none));
    const auto kept = donutSliceColors({QStringLiteral("housing_utilities"), QStringLiteral("tech_electronics")}, chosen);
    EXPECT_EQ(kept.last(), own("housing_utilities"));
}

TEST_F(TransactionsPageFigures, NotCountedCategoriesOfThePeriod)
{
    const QList<spending::SpendingDisplayEntry> rows{row(QStringLiteral("a"), QStringLiteral("2025-03-01"), 10, QStringLiteral("food")),
                                           row(QStringLiteral("b"), QStringLiteral("2025-03-02"), 20, QStringLiteral("gifts")),
                                           row(QStringLiteral("c"), QStringLiteral("2025-03-03"), 5, QStringLiteral("gifts")),
                                           row(QStringLiteral("d"), QStringLiteral("2025-03-03"), 7, QStringLiteral("tax"))};
    // The result follows the order of the excluded list, so tax comes before gifts although the
    // rows meet gifts first. Travel is excluded but has no row in the period and is left out of
    // the notice.
    const NotCounted n = notCounted(rows, {QStringLiteral("travel"), QStringLiteral("tax"), QStringLiteral("gifts")});
    EXPECT_EQ(n.categories, (QStringList{QStringLiteral("tax"), QStringLiteral("gifts")}));
    // Tax 7 plus gifts 20 + 5; the counted food row of 10 takes no part.
    EXPECT_EQ(n.total, 32);
    EXPECT_TRUE(notCounted(rows, {QStringLiteral("travel")}).categories.isEmpty());

    ExcludedCategories excluded;
    // The excluded categories are kept separately for each type, so one set for income must not
    // show up for expenses.
    excluded.income = {QStringLiteral("bonus")};
    EXPECT_EQ(excludedList(excluded, SpendingType::income), QStringList{QStringLiteral("bonus")});
    EXPECT_TRUE(excludedList(excluded, SpendingType::expense).isEmpty());
    EXPECT_TRUE(excludedList(std::nullopt, SpendingType::income).isEmpty());
}

TEST_F(TransactionsPageFigures, CurrencyBreakdown)
{
    // The amount is in the base currency and native is the sum in the entry's own currency, which
    // may be unknown. Rows made without this helper have no native currency and are counted under
    // the base code passed to currencySums.
    auto foreign = [](const char* id, double amount, const char* code, std::optional<double> native) {
        spending::SpendingDisplayEntry e = row(QLatin1String(id), QStringLiteral("2025-03-01"), amount);
        e.setNativeCurrency(QLatin1String(code));
        e.setNativeAmount(native);
        return e;
    };
    // One currency: no breakdown.
    EXPECT_TRUE(currencySums({row(QStringLiteral("a"), QStringLiteral("2025-03-01"), 5)}, SpendingType::expense,
                             QStringLiteral("IDR"))
                    .isEmpty());
    // For USD the base sums are 100 + 50 - 20 = 130. The row without a native amount still counts
    // in the base sum but adds 0 to the native one, and a row with a negative amount takes its
    // native amount off.
    const QList<CurrencySum> sums = currencySums({row(QStringLiteral("a"), QStringLiteral("2025-03-01"), 100),
                                                  foreign("u", 100, "USD", 6), foreign("e", 100, "EUR", 5),
                                                  foreign("n", 50, "USD", std::nullopt), foreign("neg", -20, "USD", 1)},
                                                 SpendingType::expense, QStringLiteral("IDR"));
    ASSERT_EQ(sums.size(), 3);
    EXPECT_EQ(sums[0], (CurrencySum{QStringLiteral("USD"), 130, 5}));  // 6 + 0 − 1
    EXPECT_EQ(sums[1].code, QStringLiteral("EUR"));  // equal base sums by code
    // EUR and IDR both come to 100, so the code decides; the base currency gets no special place.
    EXPECT_EQ(sums[2].code, QStringLiteral("IDR"));
}

TEST_F(TransactionsPageFigures, IncomeAgainstExpenseBars)
{
    // Six months ending with the given one, counted back across the turn of the year.
    EXPECT_EQ(barMonths(QStringLiteral("2025-01")),
              (QStringList{QStringLiteral("2024-08"), QStringLiteral("2024-09"), QStringLiteral("2024-10"),
                           QStringLiteral("2024-11"), QStringLiteral("2024-12"), QStringLiteral("2025-01")}));
    const QList<MonthBars> bars = incomeExpenseBars(
        {row(QStringLiteral("i"), QStringLiteral("2025-01-05"), 200, QStringLiteral("pay"), SpendingType::income),
         row(QStringLiteral("e"), QStringLiteral("2025-01-06"), 50), row(QStringLiteral("s"), QStringLiteral("2024-12-06"), 1),
         row(QStringLiteral("out"), QStringLiteral("2024-07-31"), 5'000)},
        QStringLiteral("2025-01"));
    ASSERT_EQ(bars.size(), 6);
    // The largest sum inside the window gets the full height of 100, so 200 is the scale and 50
    // becomes 25. Had the 5,000 from July set the scale, this bar would have come to 4.
    EXPECT_EQ(bars[5].incomeHeight, 100);
    EXPECT_EQ(bars[5].expenseHeight, 25);
    EXPECT_EQ(bars[4].expenseHeight, 3);  // 0.5 raised to the stub
    EXPECT_EQ(bars[0].expense, 0);        // a day outside the window does not count
    // Months taking turns, and a month again after a day outside the window, each in its own bar.
    const QList<MonthBars> mixed = incomeExpenseBars(
        {row(QStringLiteral("a"), QStringLiteral("2025-01-05"), 10), row(QStringLiteral("b"), QStringLiteral("2024-12-06"), 20),
         row(QStringLiteral("c"), QStringLiteral("2025-01-09"), 40), row(QStringLiteral("out"), QStringLiteral("2024-07-31"), 5'000),
         row(QStringLiteral("d"), QStringLiteral("2025-01-20"), 80), row(QStringLiteral("e"), QStringLiteral("2024-08-01"), 160)},
        QStringLiteral("2025-01"));
    ASSERT_EQ(mixed.size(), 6);
    // 10 + 40 + 80: the January rows are split by a December row and by one outside the window, so
    // a month remembered from the previous row must be looked up again after each change.
    EXPECT_EQ(mixed[5].expense, 130);
    EXPECT_EQ(mixed[4].expense, 20);
    EXPECT_EQ(mixed[0].expense, 160);
    // A date that is no plain day counts in the month its text starts with, between rows of plain
    // days of that month and of others; the last day of a month and the first of the next fall apart.
    const QList<MonthBars> odd = incomeExpenseBars(
        {row(QStringLiteral("a"), QStringLiteral("2025-01-31"), 1), row(QStringLiteral("b"), QStringLiteral("2025-01-5"), 2),
         row(QStringLiteral("c"), QStringLiteral("2025-01-01"), 4), row(QStringLiteral("d"), QStringLiteral("2024-12-32"), 8),
         row(QStringLiteral("e"), QStringLiteral("2024-12-31"), 16), row(QStringLiteral("f"), QStringLiteral("2025-02-01"), 32),
         row(QStringLiteral("g"), QStringLiteral("2024-08-01T10:00"), 64), row(QStringLiteral("h"), QStringLiteral("2024-07-31"), 128)},
        QStringLiteral("2025-01"));
    ASSERT_EQ(odd.size(), 6);
    // 1 + 2 + 4: "2025-01-5" is not a proper day but starts with 2025-01, and the 31st and the 1st
    // both belong to the month.
    EXPECT_EQ(odd[5].expense, 7);
    // 8 + 16: day 32 stays in December by its text and does not run over into January.
    EXPECT_EQ(odd[4].expense, 24);
    // Just the stamped row on the first day of the window; the row of 31 July is one day too
    // early, as the one of 1 February is one day too late.
    EXPECT_EQ(odd[0].expense, 64);
    // Nothing from the odd dates may land in the months between.
    EXPECT_EQ(odd[1].expense + odd[2].expense + odd[3].expense, 0);
    // No month at all when the window's end is no month.
    for (const MonthBars& b : incomeExpenseBars({row(QStringLiteral("a"), QStringLiteral("2025-01-05"), 10)}, QStringLiteral("soon")))
        EXPECT_EQ(b.expense, 0) << b.month.toStdString();
    // With no rows the largest sum is zero. The bars still get the stub height, so the scaling
    // must not divide by that zero.
    for (const MonthBars& b : incomeExpenseBars({}, QStringLiteral("2025-01"))) {
        EXPECT_EQ(b.incomeHeight, 3);
        EXPECT_EQ(b.expenseHeight, 3);
    }
}

TEST_F(TransactionsPageFigures, SignedTextsAreIsolated)
{
    // The text is wrapped in the Unicode characters U+2066 and U+2069, which isolate it as
    // left-to-right. Without them the sign could move to the other end of the number inside
    // right-to-left text.
    const QString minus = signedMoneyText(-1500);
    EXPECT_TRUE(minus.startsWith(QString(QChar(0x2066)) + QLatin1Char('-')));
    EXPECT_TRUE(minus.endsWith(QChar(0x2069)));
    // Zero has neither sign; a check for "not negative" alone would put a plus before it.
    EXPECT_FALSE(signedMoneyText(0).contains(QLatin1Char('+')));
    EXPECT_FALSE(signedMoneyText(0).contains(QLatin1Char('-')));
    EXPECT_TRUE(signedMoneyText(20).startsWith(QString(QChar(0x2066)) + QLatin1Char('+')));
}

TEST_F(TransactionsPageFigures, SearchIgnoresCaseButNotAccents)
{
    SpendingEntry cafeRecord = record(QStringLiteral("c"), QStringLiteral("2025-03-01"), 1);
    cafeRecord.description = QStringLiteral("morning coffee at cafe");
    const spending::SpendingDisplayEntry cafe = row(cafeRecord);
    SpendingEntry accentedRecord = record(QStringLiteral("a"), QStringLiteral("2025-03-01"), 1, QStringLiteral("other"));
    accentedRecord.description = QStringLiteral("Café Batavia");
    const spending::SpendingDisplayEntry accented = row(accentedRecord);
    // The search reaches a card's product name through the row that chargeRow builds from the
    // charge and its line. The charge itself has no description here, so nothing else can match
    // "everyday".
    CreditLine line;
    line.id = QStringLiteral("l");
    line.productName = QStringLiteral("BCA Everyday");
    Transaction charge;
    charge.id = QStringLiteral("t");
    charge.date = QStringLiteral("2025-03-01");
    charge.amount = 1;
    charge.category = QStringLiteral("other");
    const spending::SpendingDisplayEntry card = spending::chargeRow(charge, line, {});
    SpendingEntry manualRecord = record(QStringLiteral("m"), QStringLiteral("2025-03-01"), 1, QStringLiteral("other"));
    manualRecord.subcategory = QStringLiteral("Parking");
    const spending::SpendingDisplayEntry manual = row(manualRecord);

    EXPECT_TRUE(matcher(QStringLiteral("COFFEE")).matches(cafe));
    EXPECT_TRUE(matcher(QStringLiteral("cafe")).matches(cafe));
    EXPECT_FALSE(matcher(QStringLiteral("cafe")).matches(accented));  // accents count
    // Ignoring case has to cover accented letters too: É matches é, while e does not.
    EXPECT_TRUE(matcher(QStringLiteral("CAFÉ")).matches(accented));
    EXPECT_TRUE(matcher(QStringLiteral("drinks")).matches(cafe));  // the category's label
    EXPECT_TRUE(matcher(QStringLiteral("everyday")).matches(card));
    // The same search finds nothing in an entry that was not made on a card.
    EXPECT_FALSE(matcher(QStringLiteral("everyday")).matches(manual));
    // A part of the subcategory is enough for a match.
    EXPECT_TRUE(matcher(QStringLiteral("park")).matches(manual));
    // Blanks at the ends are trimmed, blanks inside count, line breaks stay.
    EXPECT_TRUE(matcher(QStringLiteral(" \t ")).isEmpty());
    EXPECT_TRUE(matcher(QStringLiteral("  morning coffee\t")).matches(cafe));
    EXPECT_FALSE(matcher(QStringLiteral("morning  coffee")).matches(cafe));
    // Trimming takes spaces and tabs but stops at a line break, so the newline before the last
    // space stays. A general whitespace trim would remove it as well.
    EXPECT_EQ(trimmedSearch(QStringLiteral(" a\n ")), QStringLiteral("a\n"));
}

TEST_F(TransactionsPageFigures, OrdersAreStableWithTheirTieRules)
{
    SpendingEntry stampedRecord = record(QStringLiteral("stamped"), QStringLiteral("2025-03-01"), 5);
    // The creation stamp breaks ties within a day. Of the four rows just this one has a stamp.
    stampedRecord.createdAt = QStringLiteral("2025-03-01T10:00:00Z");
    const spending::SpendingDisplayEntry stamped = row(stampedRecord);
    const spending::SpendingDisplayEntry bare = row(QStringLiteral("bare"), QStringLiteral("2025-03-01"), 5);
    const spending::SpendingDisplayEntry older = row(QStringLiteral("older"), QStringLiteral("2025-02-27"), 9);
    const spending::SpendingDisplayEntry same = row(QStringLiteral("same"), QStringLiteral("2025-02-28"), 5);
    // In no order at all, with three equal amounts and two rows on one day, so each order below
    // has to settle a tie.
    const QList<spending::SpendingDisplayEntry> in{bare, older, stamped, same};

    // Within 1 March the stamped row comes before the one without a stamp when the newest is
    // first; under the ascending order the two change places.
    EXPECT_EQ(ids(sortedEntries(in, HistorySort::dateDesc)),
              (QStringList{QStringLiteral("stamped"), QStringLiteral("bare"), QStringLiteral("same"), QStringLiteral("older")}));
    EXPECT_EQ(ids(sortedEntries(in, HistorySort::dateAsc)),
              (QStringList{QStringLiteral("older"), QStringLiteral("same"), QStringLiteral("bare"), QStringLiteral("stamped")}));
    // Equal amounts keep their order from the input.
    EXPECT_EQ(ids(sortedEntries(in, HistorySort::amountDesc)),
              (QStringList{QStringLiteral("older"), QStringLiteral("bare"), QStringLiteral("stamped"), QStringLiteral("same")}));
    // Ascending is not the descending list reversed: the three rows of 5 keep their input order in
    // both directions.
    EXPECT_EQ(ids(sortedEntries(in, HistorySort::amountAsc)),
              (QStringList{QStringLiteral("bare"), QStringLiteral("stamped"), QStringLiteral("same"), QStringLiteral("older")}));

    // A list already newest first comes back as it is, its ties in their order; the same list the
    // other way round is put right, its ties again in the order they came.
    const spending::SpendingDisplayEntry twin = row(QStringLiteral("twin"), QStringLiteral("2025-03-01"), 7);
    const QList<spending::SpendingDisplayEntry> ordered{stamped, twin, bare, same, older};
    // The twin and the bare row have neither a stamp nor a different day, so nothing but their
    // input order can place them.
    EXPECT_EQ(ids(sortedEntries(ordered, HistorySort::dateDesc)), ids(ordered));
    // In this input twin still stands before bare, and must do so in the result. Sorting by simply
    // reversing a list that is in the opposite order would swap them.
    EXPECT_EQ(ids(sortedEntries({older, same, twin, bare, stamped}, HistorySort::dateDesc)),
              (QStringList{QStringLiteral("stamped"), QStringLiteral("twin"), QStringLiteral("bare"), QStringLiteral("same"),
                           QStringLiteral("older")}));

    // Day groups by their sums under the amount orders, by their keys under the date orders.
    const QList<DayGroup> bySum = dayGroups(sortedEntries(in, HistorySort::amountDesc), HistorySort::amountDesc);
    // Two rows of 5 make 10 and beat the single row of 9, although that row comes first in the
    // sorted list. The groups therefore have to be ordered by their sums and not by where their
    // first row appears.
    EXPECT_EQ(bySum[0].key, QStringLiteral("2025-03-01"));  // 10
    EXPECT_EQ(bySum[1].key, QStringLiteral("2025-02-27"));  // 9
    EXPECT_EQ(dayGroups(sortedEntries(in, HistorySort::dateAsc), HistorySort::dateAsc)[0].key, QStringLiteral("2025-02-27"));
}

// Rows of one day have to be gathered even when they don't follow each other, and their order and
// sum must be those of the list.
TEST_F(TransactionsPageFigures, DayGroupsGatherEachDaysRowsInListOrder)
{
    // A day's rows apart from each other (an amount order), a stamped date beside the plain day it
    // starts with, and amounts whose sum depends on the order they are added in.
    const QList<spending::SpendingDisplayEntry> rows{
        row(QStringLiteral("a"), QStringLiteral("2025-03-02"), 0.1), row(QStringLiteral("c"), QStringLiteral("2025-03-01"), 0.3),
        row(QStringLiteral("b"), QStringLiteral("2025-03-02"), 0.2), row(QStringLiteral("d"), QStringLiteral("2025-03-02"), 0.3),
        row(QStringLiteral("e"), QStringLiteral("2025-03-01T08:00"), 1), row(QStringLiteral("f"), QStringLiteral("2025-03-01"), 2)};
    const QList<DayGroup> groups = dayGroups(rows, HistorySort::dateDesc);
    struct Expected {
        const char* key;
        QStringList ids;
        double sum;
    };
    // Group keys are the full date text, so the stamped row gets a group of its own. As text it is
    // greater than the plain day it begins with and thus comes before it when the newest is first.
    const Expected expected[] = {{"2025-03-02", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}, 0.1 + 0.2 + 0.3},
                                 {"2025-03-01T08:00", {QStringLiteral("e")}, 1},
                                 {"2025-03-01", {QStringLiteral("c"), QStringLiteral("f")}, 0.3 + 2}};
    // Must be an ASSERT, as the loop below indexes the groups by the expected count.
    ASSERT_EQ(groups.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(groups[qsizetype(i)].key, QLatin1String(expected[i].key)) << i;
        EXPECT_EQ(ids(groups[qsizetype(i)].entries), expected[i].ids) << i;
        // Compared exactly on purpose. In doubles, 0.1 + 0.2 + 0.3 is 0.6000000000000001 while 0.3
        // + 0.2 + 0.1 is 0.6, so adding a day's rows in another order would show here.
        EXPECT_EQ(groups[qsizetype(i)].sum, expected[i].sum) << i;
    }
}

// The scale for the bars of the category groups comes from the whole period, so selecting one
// category must not change it.
TEST_F(TransactionsPageFigures, CategoryGroupsKeepTheirScaleWhileOneIsSelected)
{
    const QList<spending::SpendingDisplayEntry> rows{row(QStringLiteral("f1"), QStringLiteral("2025-03-01"), 60, QStringLiteral("food")),
                                           row(QStringLiteral("t1"), QStringLiteral("2025-03-02"), 30, QStringLiteral("transport")),
                                           row(QStringLiteral("g1"), QStringLiteral("2025-03-03"), 90, QStringLiteral("gifts")),
                                           row(QStringLiteral("b1"), QStringLiteral("2025-03-04"), 30, QStringLiteral("bills"))};
    const QSet<QString> uncounted{QStringLiteral("gifts")};
    // The total of 120 is food 60, transport 30 and bills 30; the uncounted gifts of 90 are not
    // part of it.
    const CategoryGroups all = categoryGroups(rows, HistorySort::dateDesc, std::nullopt, uncounted, 120);
    QStringList order;
    for (const auto& g : all.groups) order.append(g.id);
    // Largest first under a date order too; equal totals by key.
    EXPECT_EQ(order, (QStringList{QStringLiteral("gifts"), QStringLiteral("food"), QStringLiteral("bills"),
                                  QStringLiteral("transport")}));
    // 60 / 120. Had gifts been included, the scale would have been 90 / 120 = 0.75.
    EXPECT_DOUBLE_EQ(all.maxShare, 0.5);  // food; the uncounted gifts take no part

    const CategoryGroups selected = categoryGroups(rows, HistorySort::dateDesc, QStringLiteral("transport"), uncounted, 120);
    ASSERT_EQ(selected.groups.size(), 1);
    // Transport alone has a share of 0.25. If the scale were taken from the groups that are shown,
    // its bar would jump to full length as soon as it is selected.
    EXPECT_DOUBLE_EQ(selected.maxShare, 0.5);
    // Under the ascending amount order the smallest total leads, and bills and transport tie at
    // 30, so the key decides again.
    EXPECT_EQ(categoryGroups(rows, HistorySort::amountAsc, std::nullopt, uncounted, 120).groups.first().id,
              QStringLiteral("bills"));

    // No counted group: the scale is 1; a tiny share is floored; a total of 1 or less divides by 1.
    EXPECT_EQ(categoryGroups(rows, HistorySort::dateDesc, std::nullopt,
                             {QStringLiteral("food"), QStringLiteral("transport"), QStringLiteral("gifts"),
                              QStringLiteral("bills")},
                             120)
                  .maxShare,
              1);
    // 0.5 / 100 is 0.005, which is raised to 0.01 so that the scale can't come close to zero.
    EXPECT_EQ(categoryGroups({row(QStringLiteral("x"), QStringLiteral("2025-03-01"), 0.5)}, HistorySort::dateDesc,
                             std::nullopt, {}, 100)
                  .maxShare,
              0.01);
    // Here the divisor is 1 and the share is the amount itself, 0.6.
    EXPECT_EQ(categoryGroups({row(QStringLiteral("x"), QStringLiteral("2025-03-01"), 0.6)}, HistorySort::dateDesc,
                             std::nullopt, {}, 1)
                  .maxShare,
              0.6);
}

// Checks each limit at its edge: the exact number shows everything without a button, one more
// brings the button.
TEST_F(TransactionsPageFigures, HistoryLimitsAndShowAll)
{
    // Counts the items of one kind in the flat list that the page shows, where headings, rows and
    // buttons stand side by side.
    auto kinds = [](const HistoryView& v, Kind k) {
        return std::count_if(v.items.cbegin(), v.items.cend(), [k](const HistoryItem& i) { return i.kind == k; });
    };
    // Consecutive days from 1 January 2025, each with the same number of rows. The ids combine day
    // and position, so no two rows share one.
    auto days = [](int count, int perDay) {
        QList<spending::SpendingDisplayEntry> out;
        for (int d = 0; d < count; ++d)
            for (int i = 0; i < perDay; ++i)
                out.append(row(QStringLiteral("%1-%2").arg(d).arg(i), QDate(2025, 1, 1).addDays(d).toString(Qt::ISODate), 1));
        return out;
    };
    HistoryInputs in;
    in.periodEntries = days(31, 1);
    // 31 days are the default limit and fit without a button.
    EXPECT_EQ(kinds(buildHistory(in, matcher({})), Kind::showAllDays), 0);
    in.periodEntries = days(32, 1);
    HistoryView v = buildHistory(in, matcher({}));
    // Of 32 days, 31 are shown and the button stands for the rest.
    EXPECT_EQ(kinds(v, Kind::dayHeading), 31);
    EXPECT_EQ(kinds(v, Kind::showAllDays), 1);
    in.dayLimit = kNoDayLimit;
    EXPECT_EQ(kinds(buildHistory(in, matcher({})), Kind::dayHeading), 32);

    in.periodEntries = days(1, 60);
    // Within one day the limit is 60 rows.
    EXPECT_EQ(kinds(buildHistory(in, matcher({})), Kind::dayShowAll), 0);
    in.periodEntries = days(1, 61);
    v = buildHistory(in, matcher({}));
    EXPECT_EQ(kinds(v, Kind::dayRow), 60);
    EXPECT_EQ(kinds(v, Kind::dayShowAll), 1);
    // A day is opened through a key built by dayShowAllKey, whereas a category further down is
    // opened by its plain key. Both kinds share the one set.
    in.showAllIn = {dayShowAllKey(QStringLiteral("2025-01-01"))};
    v = buildHistory(in, matcher({}));
    EXPECT_EQ(kinds(v, Kind::dayRow), 61);
    EXPECT_EQ(kinds(v, Kind::dayShowAll), 0);

    in = {};
    in.grouping = HistoryGrouping::category;
    in.periodEntries = days(9, 1);
    v = buildHistory(in, matcher({}));
    EXPECT_EQ(kinds(v, Kind::categoryRow), 0);  // closed groups build no rows
    in.expanded = {QStringLiteral("food")};
    v = buildHistory(in, matcher({}));
    // Nine entries of one category: an open group shows eight and then the button.
    EXPECT_EQ(kinds(v, Kind::categoryRow), 8);
    EXPECT_EQ(kinds(v, Kind::categoryShowAll), 1);
    in.expanded.clear();
    in.selectedCategory = QStringLiteral("food");  // open because it is selected
    // Selecting a category opens its group but does not lift the limit on its rows; that still
    // takes an entry in this set.
    in.showAllIn = {QStringLiteral("food")};
    v = buildHistory(in, matcher({}));
    EXPECT_EQ(kinds(v, Kind::categoryRow), 9);
    EXPECT_EQ(kinds(v, Kind::categoryShowAll), 0);

    // Nothing to list: the empty state, in both groupings.
    in.selectedCategory = QStringLiteral("none");
    // No entry has this category, so the list is the single empty item, with -1 in both of its
    // other fields.
    EXPECT_EQ(buildHistory(in, matcher({})).items, (QList<HistoryItem>{{Kind::empty, -1, -1}}));
    in.grouping = HistoryGrouping::byDate;
    EXPECT_EQ(buildHistory(in, matcher({})).items, (QList<HistoryItem>{{Kind::empty, -1, -1}}));
}

// Compares the two ways to build a history: from the entries each time, and from HistoryRows that
// are prepared once and asked repeatedly. The first serves as the reference for the second.
TEST_F(TransactionsPageFigures, KeptRowsGiveTheHistoryOfAFreshBuild)
{
    // Entries in no order, with ties of day, stamp and amount, accents, a card name and
    // subcategories: the rows sorted and folded once must give every search, order, grouping and
    // selection exactly what a build from the entries gives.
    QList<spending::SpendingDisplayEntry> entries;
    const QString descriptions[] = {QStringLiteral("Morning coffee"), QStringLiteral("Café Batavia"), QStringLiteral("TAXI home"),
                                    QString(), QStringLiteral("Groceries")};
    // The remainders by different numbers mix the properties, so that days, amounts, stamps and
    // categories meet in many combinations while the data stays the same on every run.
    for (int i = 0; i < 40; ++i) {
        const QString id = QStringLiteral("r%1").arg(i);
        const QString date = QStringLiteral("2025-03-%1").arg(1 + i % 7, 2, 10, QLatin1Char('0'));
        // Gives just the amounts 5 to 8, so forty entries bring plenty of ties for the amount
        // orders.
        const double amount = double(5 + (i * 7) % 4);
        const QString category = i % 3 == 0 ? QStringLiteral("transport") : QStringLiteral("food");
        // One entry in four has a stamp. The last digit of i goes in after the zero, which keeps
        // the hour at two digits.
        const std::optional<QString> createdAt =
            i % 4 == 1 ? std::optional(QStringLiteral("2025-03-01T0%1:00:00Z").arg(i % 10)) : std::nullopt;
        const std::optional<QString> subcategory = i % 6 == 2 ? std::optional(QStringLiteral("Parking")) : std::nullopt;
        // One entry in five is a card charge. For these i % 5 is 3, which picks the empty
        // description, so a search can't find them by description.
        if (i % 5 == 3) {
            CreditLine line;
            line.id = QStringLiteral("l");
            line.productName = QStringLiteral("BCA Everyday");
            Transaction charge;
            charge.id = id;
            charge.date = date;
            charge.amount = amount;
            charge.category = category;
            charge.description = descriptions[i % 5];
            charge.createdAt = createdAt;
            charge.subcategory = subcategory;
            entries.append(spending::chargeRow(charge, line, {}));
            continue;
        }
        SpendingEntry e = record(id, date, amount, category);
        if (!descriptions[i % 5].isEmpty()) e.description = descriptions[i % 5];
        e.createdAt = createdAt;
        e.subcategory = subcategory;
        entries.append(row(e));
    }
    // Covers no search, one with blanks to trim, accents in both spellings, a label, a card name,
    // a subcategory and a text that nothing matches, which leads to the empty state.
    const QString searches[] = {QString(), QStringLiteral("  co "), QStringLiteral("CAFÉ"), QStringLiteral("cafe"),
                                QStringLiteral("drinks"), QStringLiteral("everyday"), QStringLiteral("park"), QStringLiteral("zzz")};
    for (const HistorySort sort : {HistorySort::dateDesc, HistorySort::dateAsc, HistorySort::amountDesc, HistorySort::amountAsc}) {
        // Made once for each order and used for all groupings, selections and searches below.
        // Anything that one search left behind in it would spoil a later comparison.
        const HistoryRows rows(entries, sort, label, QLocale(QLocale::English));
        for (const HistoryGrouping grouping : {HistoryGrouping::byDate, HistoryGrouping::category})
            for (const auto& selected : {std::optional<QString>(), std::optional(QStringLiteral("transport"))})
                for (const QString& search : searches) {
                    HistoryInputs in;
                    in.periodEntries = entries;
                    in.total = 100;
                    in.search = search;
                    in.selectedCategory = selected;
                    in.grouping = grouping;
                    in.sort = sort;
                    // Food is open so that the comparison also covers category rows; closed groups
                    // would give none.
                    in.expanded = {QStringLiteral("food")};
                    const HistoryView fresh = buildHistory(in, matcher(search));
                    const HistoryView kept = buildHistory(rows, in);
                    // There are 4 x 2 x 2 x 8 = 128 combinations, so a failure has to say which
                    // one it belongs to.
                    const auto what = ::testing::Message() << "sort " << int(sort) << ", grouping " << int(grouping)
                                                           << ", search '" << search.toStdString() << "'"
                                                           << (selected ? ", transport" : "");
                    // The day groups and the category groups are compared as well as the items, so
                    // a difference shows up in the data even if the list of items looks the same.
                    EXPECT_EQ(kept.days, fresh.days) << what;
                    EXPECT_EQ(kept.categories, fresh.categories) << what;
                    EXPECT_EQ(kept.items, fresh.items) << what;
                }
    }
}

// The rows' search texts are made at the first search, once: a history only shown never reads a
// category label for them, and a search after a label changed finds the label of that moment.
TEST_F(TransactionsPageFigures, KeptRowsFoldTheirTextsAtTheFirstSearchOnly)
{
    int labelReads = 0;
    QString foodLabel = QStringLiteral("Food");
    // Captures by reference, so it counts its calls and returns whatever the food label is at the
    // time of the call, not at the time the rows were made.
    const auto counting = [&](SpendingType, const QString& key) {
        ++labelReads;
        return key == QStringLiteral("food") ? foodLabel : key;
    };
    const QList<spending::SpendingDisplayEntry> entries = {
        row(QStringLiteral("a"), QStringLiteral("2025-03-01"), 10), row(QStringLiteral("b"), QStringLiteral("2025-03-02"), 20),
        row(QStringLiteral("c"), QStringLiteral("2025-03-03"), 30, QStringLiteral("transport"))};
    const HistoryRows rows(entries, HistorySort::dateDesc, counting, QLocale(QLocale::English));
    // The period's entries stay empty here: this form of buildHistory takes its entries from the
    // prepared rows.
    HistoryInputs in;
    in.total = 60;
    EXPECT_EQ(buildHistory(rows, in).days.size(), 3);
    // Building the rows and showing them must not ask for a label.
    EXPECT_EQ(labelReads, 0);
    // Changed after the rows were made and shown but before the first search. Were the texts
    // folded earlier, "meals" would find nothing.
    foodLabel = QStringLiteral("Meals");
    in.search = QStringLiteral("meals");
    const HistoryView found = buildHistory(rows, in);
    ASSERT_EQ(found.days.size(), 2);
    // Three rows but two categories: the label of food is read once and used for both of its rows.
    EXPECT_EQ(labelReads, 2);  // one per category
    in.search = QStringLiteral("transport");
    EXPECT_EQ(buildHistory(rows, in).days.size(), 1);
    // The second search uses the texts of the first, so the count stays at 2. A label changed from
    // now on would not be noticed by these rows.
    EXPECT_EQ(labelReads, 2);
}

TEST_F(TransactionsPageFigures, DayNetSignsByType)
{
    // Both amounts are stored as positive numbers and the type gives the sign: 30 of income less
    // 30 of expense is 0.
    EXPECT_EQ(dayNet({row(QStringLiteral("e"), QStringLiteral("2025-03-01"), 30),
                      row(QStringLiteral("i"), QStringLiteral("2025-03-01"), 30, QStringLiteral("pay"), SpendingType::income)}),
              0);
    EXPECT_EQ(dayNet({row(QStringLiteral("e"), QStringLiteral("2025-03-01"), 30)}), -30);
}

}  // namespace transactionsPageTest
