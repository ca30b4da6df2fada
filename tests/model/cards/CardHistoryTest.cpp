/*
 * Pins how a card's or wallet's transactions become the history a user reads: which month opens,
 * which rows survive a search, their order and groups, and the signed totals, descriptions and
 * cashback beside them. Each step is first tested through its own function in cards, with results
 * compared as ordered lists of ids, so a changed order fails just like a missing row. The last
 * test runs historyView, which combines the steps and answers with row indexes into the line's
 * shared records. Language and display currency sit in shared stores that tests set without
 * restoring, so a new test relying on either should set it itself.
 */
#include "model/cards/CardHistory.h"
#include "model/TestDocuments.h"

#include "currency/MoneyText.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "model/categories/CategoryLooks.h"

#include <gtest/gtest.h>

namespace cardHistoryTest {

using namespace pennrook;
using namespace pennrook::model;
using namespace testdocs;
using model::HistoryGrouping;
using model::HistorySort;

namespace {

// Makes a transaction whose id the expectations can name. A positive amount is a charge and a
// negative one is money coming in, which the sorting, total and top-up tests depend on.
Transaction at(const char* id, const char* date, double amount, const char* created = nullptr,
               std::optional<QString> category = std::nullopt)
{
    Transaction t = tx(QLatin1String(id), QLatin1String(date), amount, std::move(category));
    // Without a stamp, createdAt stays as tx left it, which lets the ordering tests mix stamped
    // and unstamped rows on one day.
    if (created) t.createdAt = QLatin1String(created);
    return t;
}

// Keeps order and duplicates, so comparing two id lists checks the sequence as well as the
// content.
template <class List>
QStringList ids(const List& list)
{
    QStringList out;
    for (const Transaction& t : list) out.append(t.id);
    return out;
}

// Wraps the text in U+2066 and U+2069, the Unicode left-to-right isolate and its terminator, which
// keep a sign and its digits in order inside right-to-left text.
const QString isolate(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

}  // namespace

TEST(CardHistory, MonthsAndPeriodSteps)
{
    // Two March records around a May one, out of date order: the month list must drop the
    // duplicate and sort newest first by itself.
    const CreditLine card = line(QStringLiteral("c"), CreditLineType::creditCard, 0,
                                 {at("a", "2025-03-02", 1), at("b", "2025-05-01", 1), at("c", "2025-03-20", 1)});
    const QStringList months = cards::historyMonths(card);
    EXPECT_EQ(months, (QStringList{"2025-05", "2025-03"}));

    const QString june = QStringLiteral("2025-06");
    // Nothing is chosen and June has no records, so the newest month that is not after June opens.
    EXPECT_EQ(cards::selectedHistoryMonth(std::nullopt, months, june), "2025-05");
    EXPECT_EQ(cards::selectedHistoryMonth(QStringLiteral("2025-04"), months, june), "2025-05");  // gone: newest
    EXPECT_EQ(cards::selectedHistoryMonth(cards::kAllTime, months, june), cards::kAllTime);
    // With no months at all there is nothing to select, so the history falls back to all time.
    EXPECT_EQ(cards::selectedHistoryMonth(std::nullopt, {}, june), cards::kAllTime);
    // May holds an installment still to come: the history opens on this month's charges, and on
    // the soonest month when every one is still to come.
    const struct {
        const char* current;
        const char* opens;
    } defaults[] = {{"2025-05", "2025-05"}, {"2025-04", "2025-03"}, {"2025-03", "2025-03"}, {"2025-02", "2025-03"}};
    // In April, May is still ahead and March opens. In February both months are ahead, so the
    // sooner one, March, opens rather than May.
    for (const auto& d : defaults)
        EXPECT_EQ(cards::selectedHistoryMonth(std::nullopt, months, QString::fromLatin1(d.current)), QLatin1String(d.opens))
            << d.current;
    EXPECT_EQ(cards::selectedHistoryMonth(QStringLiteral("2025-05"), months, QStringLiteral("2025-04")), "2025-05");  // chosen

    // Steps move between months that have records, so going back from May skips the empty April
    // and lands on March. At either end the missing neighbour is an empty optional.
    const auto fromMay = cards::cardPeriodSteps(QStringLiteral("2025-05"), months);
    EXPECT_EQ(fromMay.previous, QStringLiteral("2025-03"));
    EXPECT_FALSE(fromMay.next);
    const auto fromMarch = cards::cardPeriodSteps(QStringLiteral("2025-03"), months);
    EXPECT_FALSE(fromMarch.previous);
    EXPECT_EQ(fromMarch.next, QStringLiteral("2025-05"));
    const auto all = cards::cardPeriodSteps(cards::kAllTime, months);
    EXPECT_FALSE(all.previous || all.next);

    // Filtering by month keeps the stored order: a (2 March) stays before c (20 March), and
    // sorting is left to sortedHistory.
    EXPECT_EQ(ids(cards::periodTransactions(card, QStringLiteral("2025-03"))), (QStringList{"a", "c"}));
    EXPECT_EQ(ids(cards::periodTransactions(card, cards::kAllTime)), (QStringList{"a", "b", "c"}));

    // A month is a prefix of the day key: a key shorter than the month, one of another year with
    // the same month, and an empty key are left out, a longer odd key starting with it kept.
    const CreditLine odd = line(QStringLiteral("o"), CreditLineType::creditCard, 0,
                                {at("short", "2025-0", 1), at("year", "2024-03-02", 1), at("empty", "", 1),
                                 at("long", "2025-03-020", 1), at("day", "2025-03-31", 1)});
    EXPECT_EQ(ids(cards::periodTransactions(odd, QStringLiteral("2025-03"))), (QStringList{"long", "day"}));
}

// A row matches through its description or through its category label, whatever the letter case.
// shop covers the first way and dining the second, while other has neither.
TEST(CardHistory, SearchTrimsBlanksAndLooksAtDescriptionsAndCategoryLabels)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    Transaction shop = at("shop", "2025-03-01", 10);
    shop.description = QStringLiteral("Coffee Shop");
    Transaction dining = at("dining", "2025-03-01", 10, nullptr, QStringLiteral("Coffee & Tea"));  // a custom category
    Transaction other = at("other", "2025-03-01", 10, nullptr, QStringLiteral("transport"));
    other.description = QStringLiteral("Train");
    const CreditLine card = line(QStringLiteral("c"));
    // The query has a blank on both sides. Untrimmed, it could not match "Coffee Shop", which has
    // no blank before its first word.
    for (const auto& [t, expected] : {std::pair{shop, true}, {dining, true}, {other, false}})
        EXPECT_EQ(cards::matchesSearch(t, card, QStringLiteral(" coffee "), locale::AppLanguage::en, {}), expected) << t.id.toStdString();
    EXPECT_TRUE(cards::matchesSearch(other, card, QStringLiteral(" \t"), locale::AppLanguage::en, {}));  // no query keeps everything
    EXPECT_FALSE(cards::matchesSearch(other, card, QStringLiteral("train\n"), locale::AppLanguage::en, {}));  // line breaks stay in the query
}

// A wallet's income shows by its income name, in the row and in the search alike.
TEST(CardHistory, IncomeCategoriesShowByTheirName)
{
    const locale::AppLanguage en = locale::AppLanguage::en;
    // A built-in key turns into its name in the language passed in, while a key that is not built
    // in, such as "Side gigs", is the user's own text and comes back unchanged.
    EXPECT_EQ(cards::historyCategoryLabel(QStringLiteral("salary"), en, {}), QStringLiteral("Salary"));
    EXPECT_EQ(cards::historyCategoryLabel(QStringLiteral("foods_groceries"), en, {}), QStringLiteral("Foods"));
    EXPECT_EQ(cards::historyCategoryLabel(QStringLiteral("Side gigs"), en, {}), QStringLiteral("Side gigs"));
    const Transaction pay = at("pay", "2025-03-01", -5'000'000, nullptr, QStringLiteral("salary"));
    const CreditLine wallet = line(QStringLiteral("d"), CreditLineType::debitCard);
    EXPECT_TRUE(cards::matchesSearch(pay, wallet, QStringLiteral("Salary"), en, {}));
    EXPECT_EQ(cards::historyCategoryLabel(QStringLiteral("salary"), locale::AppLanguage::id, {}), QStringLiteral("Gaji"));
    // The user's name of the income category, in the row and in the search.
    categories::CategoryLooks looks;
    // A rename replaces the built-in name in whichever language is shown, so "Gaji" gives way to
    // "Paycheck" too.
    looks.renames.income.insert(QStringLiteral("salary"), QStringLiteral("Paycheck"));
    EXPECT_EQ(cards::historyCategoryLabel(QStringLiteral("salary"), locale::AppLanguage::id, looks), QStringLiteral("Paycheck"));
    EXPECT_TRUE(cards::matchesSearch(pay, wallet, QStringLiteral("paycheck"), en, looks));
    // The search reads the label as shown, so the built-in name stops matching once the category
    // is renamed.
    EXPECT_FALSE(cards::matchesSearch(pay, wallet, QStringLiteral("Salary"), en, looks));
}

TEST(CardHistory, FourStableOrders)
{
    // nine and twin agree in date, stamp and amount, and bare differs from them just by its
    // missing stamp, so the ties below show whether the input order is kept.
    const QList<Transaction> list{
        at("nine", "2025-03-01", 10, "2025-03-01T09:00:00Z"),
        at("refund", "2025-02-01", -500),
        at("six", "2025-03-01", 20, "2025-03-01T18:00:00Z"),
        at("bare", "2025-03-01", 10),
        at("twin", "2025-03-01", 10, "2025-03-01T09:00:00Z"),
    };
    // Within a day the later stamp comes first and a row without a stamp counts as the earliest,
    // so bare follows the stamped rows here and leads them in the ascending order.
    EXPECT_EQ(ids(cards::sortedHistory(list, HistorySort::dateDesc)), (QStringList{"six", "nine", "twin", "bare", "refund"}));
    EXPECT_EQ(ids(cards::sortedHistory(list, HistorySort::dateAsc)), (QStringList{"refund", "bare", "nine", "twin", "six"}));
    EXPECT_EQ(ids(cards::sortedHistory(list, HistorySort::amountDesc)), (QStringList{"six", "nine", "bare", "twin", "refund"}));
    // Amounts compare with their sign, so the refund of -500 is the smallest. The three rows of 10
    // keep their input order in both directions, so ascending is not simply descending reversed.
    EXPECT_EQ(ids(cards::sortedHistory(list, HistorySort::amountAsc)), (QStringList{"refund", "nine", "bare", "twin", "six"}));
}

TEST(CardHistory, GroupsByDayNewestFirstAndByCategoryWithTheUncategorisedLast)
{
    const QList<Transaction> list{
        at("old", "2025-03-01", 5, "2025-03-01T08:00:00Z"),
        at("new", "2025-03-02", 5),
        at("oldLater", "2025-03-01", 5, "2025-03-01T20:00:00Z"),
    };
    // The input is sorted oldest first on purpose: the day groups still come out newest first,
    // while the rows inside a group keep the order they arrived in.
    const auto byDay = cards::groupHistory(cards::sortedHistory(list, HistorySort::dateAsc), HistoryGrouping::byDate);
    ASSERT_EQ(byDay.size(), 2);
    EXPECT_EQ(byDay[0].id, "2025-03-02");
    EXPECT_EQ(ids(byDay[1].rows), (QStringList{"old", "oldLater"}));

    const QList<Transaction> spending{
        at("none", "2025-03-01", 9'000), at("food1", "2025-03-01", 500, nullptr, QStringLiteral("food")),
        at("food2", "2025-03-01", -700, nullptr, QStringLiteral("food")),
        at("fun", "2025-03-01", 300, nullptr, QStringLiteral("entertainment")),
        at("empty", "2025-03-01", 1, nullptr, QString()),
    };
    // The net sums are 300 for entertainment, 500 - 700 = -200 for food and 9,001 without a
    // category. The last group stays last although its sum is the largest.
    const auto byCategory = cards::groupHistory(spending, HistoryGrouping::category);
    QStringList order;
    for (const auto& g : byCategory) order.append(g.id);
    EXPECT_EQ(order, (QStringList{"entertainment", "food", ""}));
    // A missing category and an empty one fall into the same group, whose id is the empty string.
    EXPECT_EQ(ids(byCategory.last().rows), (QStringList{"none", "empty"}));
}

TEST(CardHistory, AGroupShowsSixtyRowsUntilOpened)
{
    QList<Transaction> day;
    // One row more than the limit of 60, the smallest group that gets cut.
    for (int i = 0; i < 61; ++i) day.append(at("t", "2025-03-01", 1));
    const auto groups = cards::groupHistory(day, HistoryGrouping::byDate);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(cards::visibleRowCount(groups[0], {}), 60);
    // The second argument holds the ids of opened groups, and a day group's id is its date key.
    EXPECT_EQ(cards::visibleRowCount(groups[0], {QStringLiteral("2025-03-01")}), 61);
}

TEST(CardHistory, SignedAmountsFromTheCardsSide)
{
    locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
    const CreditLine card = line(QStringLiteral("c"));
    const auto r = rates({});
    const QString charge = cards::signedAmountText({at("a", "2025-03-01", 100)}, card, r);
    EXPECT_TRUE(charge.startsWith(QChar(0x2066) + QStringLiteral("-")));
    EXPECT_TRUE(charge.endsWith(QChar(0x2069)));
    EXPECT_TRUE(cards::signedAmountText({at("a", "2025-03-01", -100)}, card, r).startsWith(QChar(0x2066) + QStringLiteral("+")));
    // Equal charge and refund cancel out, and a zero total carries no sign.
    EXPECT_EQ(cards::signedAmountText({at("a", "2025-03-01", 100), at("b", "2025-03-01", -100)}, card, r),
              isolate(pennrook::currency::formatMoney(0)));

    // A card in dollars sums in dollars: its stored dollar amounts, else the day's rate.
    CreditLine usd = card;
    usd.currency = QStringLiteral("usd");
    Transaction stored = at("s", "2025-03-01", 160'000);
    stored.currencyAmount = 10;
    const auto dollars = rates({{"USD", 16'000}}, {{"USD", {{"2025-03-02", 15'000}}}});
    // The stored 10 dollars are used as they are, and 30,000 at that day's 15,000 adds 2, making
    // 12. The current rate of 16,000 would give 1.875 for the second charge and a wrong total.
    EXPECT_EQ(cards::signedAmountText({stored, at("d", "2025-03-02", 30'000)}, usd, dollars), isolate(QStringLiteral("-$12.00")));
    EXPECT_EQ(cards::signedAmountText({at("r", "2025-03-02", -15'000)}, usd, dollars), isolate(QStringLiteral("+$1.00")));
}

TEST(CardHistory, CashWalletTopUpsReadInTheCurrentLanguage)
{
    CreditLine cash = line(QStringLiteral("w"), CreditLineType::debitCard);
    cash.cashWallet = true;
    Transaction in = at("in", "2025-03-01", -50'000);
    in.description = QStringLiteral("Transfer from Savings");
    // displayDescription takes no language, so the shared store decides the wording. Prefixes
    // stored in either language are recognised, and the name after them is carried over.
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::id);
    EXPECT_EQ(cards::displayDescription(in, cash), QStringLiteral("Top Up dari Savings"));
    in.description = QStringLiteral("Tukar dari Savings");
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    EXPECT_EQ(cards::displayDescription(in, cash), QStringLiteral("Top Up from Savings"));

    // A prefix with no name after it and a text without a prefix are both left as stored.
    for (const char* unchanged : {"Tukar dari ", "Lunch money"}) {
        in.description = QLatin1String(unchanged);
        EXPECT_EQ(cards::displayDescription(in, cash), QLatin1String(unchanged));
    }
    Transaction out = at("out", "2025-03-01", 10);
    out.description = QStringLiteral("Transfer from Savings");
    EXPECT_EQ(cards::displayDescription(out, cash), out.description);  // money going out stays as stored
}

TEST(CardHistory, ForeignPrefixesAndRowCashback)
{
    // The currency code is accepted in lower case. A currency shown by its code gets a trailing
    // space to part it from the digits.
    EXPECT_EQ(cards::currencyPrefix(QStringLiteral("usd")), QStringLiteral("$"));
    EXPECT_EQ(cards::currencyPrefix(QStringLiteral("CHF")), QStringLiteral("CHF "));

    CreditLine card = line(QStringLiteral("c"));
    card.cashbackProgram = CashbackProgram{};
    card.cashbackProgram->enabled = true;
    card.cashbackProgram->ratePercent = 1;
    // Default figures set no spending threshold, so the 1% of 200,000, or 2,000, counts at once.
    rewards::RewardFigures figures;
    const Transaction purchase = at("p", "2025-03-01", 200'000, nullptr, QStringLiteral("food"));
    auto cashback = cards::rowCashback(purchase, card, figures);
    ASSERT_TRUE(cashback);
    EXPECT_DOUBLE_EQ(cashback->amount, 2'000);
    EXPECT_TRUE(cashback->counts);

    figures.threshold = 1'000'000;
    // The month's spend of 200,000 is below the 1,000,000 needed: the row still gets its cashback
    // figure, but marked as not counting.
    figures.monthlySpend.insert(QStringLiteral("2025-03"), 200'000);
    EXPECT_FALSE(cards::rowCashback(purchase, card, figures)->counts);

    Transaction manual = purchase;
    manual.cashbackOverride = -5;
    cashback = cards::rowCashback(manual, card, figures);
    EXPECT_FALSE(cashback->counts);
    // The unmet threshold still applies here, so this shows that a positive amount entered by hand
    // counts regardless of it, while the negative one above does not.
    manual.cashbackOverride = 700;
    cashback = cards::rowCashback(manual, card, figures);
    EXPECT_TRUE(cashback->counts && cashback->manual);

    card.cashbackProgram->enabled = false;
    EXPECT_FALSE(cards::rowCashback(purchase, card, figures));
}

// The inspector's view of the history: the same search, order and groups as the record lists,
// over the line's own records, with the uncategorised group last and the day groups newest first.
TEST(CardHistory, TheViewPointsIntoTheLinesOwnRecords)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    CreditLine card = line(QStringLiteral("c"));
    card.transactions = {
        at("coffee", "2025-03-01", 50, "2025-03-01T08:00:00Z", QStringLiteral("foods_groceries")),
        at("train", "2025-03-02", 20, nullptr, QStringLiteral("transportation")),
        at("cash", "2025-02-03", 900),
        at("tea", "2025-03-01", 30, "2025-03-01T09:00:00Z", QStringLiteral("foods_groceries")),
    };
    card.transactions.edit(0, [&](auto& t) { t.description = QStringLiteral("Coffee Shop"); });
    const auto byDay = cards::historyView(card, cards::kAllTime, QString(), locale::AppLanguage::en, {}, HistorySort::dateDesc, HistoryGrouping::byDate);
    // The view shares the line's storage instead of copying it. Its rows are indexes, so they must
    // be read against the view's own records.
    EXPECT_TRUE(byDay.records.isSharedWith(card.transactions));
    ASSERT_EQ(byDay.groups.size(), 3);
    EXPECT_EQ(byDay.groups[0].id, QStringLiteral("2025-03-02"));
    EXPECT_EQ(byDay.groups[1].rows, (std::vector<qsizetype>{3, 0}));  // the later stamp first
    const auto byCategory = cards::historyView(card, cards::kAllTime, QString(), locale::AppLanguage::en, {}, HistorySort::amountDesc, HistoryGrouping::category);
    ASSERT_EQ(byCategory.groups.size(), 3);
    EXPECT_EQ(byCategory.groups.last().id, QString());  // the largest sum, still last
    // Groceries sum to 80 and transport to 20. Within the group the rows follow the amount order,
    // coffee (50) before tea (30).
    EXPECT_EQ(byCategory.groups[0].id, QStringLiteral("foods_groceries"));
    EXPECT_EQ(byCategory.groups[0].rows, (std::vector<qsizetype>{0, 3}));
    const auto found = cards::historyView(card, QStringLiteral("2025-03"), QStringLiteral(" coffee "), locale::AppLanguage::en, {},
                                          HistorySort::dateDesc,
                                          HistoryGrouping::byDate);
    ASSERT_EQ(found.groups.size(), 1);
    // tea has the later stamp on the same day, so it would stand in front if the search had let it
    // through.
    EXPECT_EQ(found.records.at(found.groups[0].rows.front()).id, QStringLiteral("coffee"));
    // The overload that takes indexes must give the same text as the one that takes transactions:
    // rows 3 and 0 are tea and coffee, 80 in total.
    EXPECT_EQ(cards::signedAmountText(byDay.records, byDay.groups[1].rows, card, rates({})),
              cards::signedAmountText({card.transactions[3], card.transactions[0]}, card, rates({})));
}

}  // namespace cardHistoryTest
