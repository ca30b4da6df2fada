/*
 * Checks the changes a currency setting makes to a document: own rates, the main currency, and the
 * conversion of existing records into a new currency. The functions take a document and return a
 * changed one, so results are compared with the untouched input. Conversion divides stored amounts
 * by a rate that depends on the record: the rate of its day for cards, transactions and entries,
 * today's for budgets. Which records take part depends on their owner, on shared limits and on
 * whether they already have a currency.
 */
#include "model/currency/CurrencySettings.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

#include <limits>

namespace currencySettingsTest {

using namespace pennrook::model;
using namespace testdocs;

TEST(CurrencySettings, OwnRatesAndMainCurrency)
{
    // The code is upper-cased before it becomes a key, so "usd" and "USD" share one rate.
    const AppData d = pennrook::model::currency::settingCurrencyRate(AppData{}, QStringLiteral("usd"), 15'900);
    EXPECT_EQ(d.currencyRates, std::optional(QMap<QString, double>{{"USD", 15'900}}));
    // A missing, zero, negative or infinite rate removes the stored one. As USD was the only key,
    // the whole map becomes nullopt instead of staying behind empty.
    for (std::optional<double> bad : {std::optional<double>(), std::optional(0.0), std::optional(-1.0),
                                      std::optional(std::numeric_limits<double>::infinity())})
        EXPECT_EQ(pennrook::model::currency::settingCurrencyRate(d, QStringLiteral("USD"), bad).currencyRates, std::nullopt);
    // Removing a code that has no rate leaves the others alone.
    EXPECT_EQ(pennrook::model::currency::settingCurrencyRate(d, QStringLiteral("EUR"), std::nullopt).currencyRates, d.currencyRates);
    AppData emptyMap;
    // An empty map is turned into nullopt even when there was nothing to remove, so "no own rates"
    // ends up in one form.
    emptyMap.currencyRates = QMap<QString, double>{};
    EXPECT_EQ(pennrook::model::currency::settingCurrencyRate(emptyMap, QStringLiteral("EUR"), std::nullopt).currencyRates, std::nullopt);

    EXPECT_EQ(pennrook::model::currency::withMainCurrency(AppData{}, QStringLiteral("eur")).mainCurrency, std::optional<QString>("EUR"));
    EXPECT_EQ(pennrook::model::currency::withMainCurrency(d, std::nullopt).mainCurrency, std::nullopt);
    // Clearing the main currency does not discard the user's own rates.
    EXPECT_EQ(pennrook::model::currency::withMainCurrency(d, std::nullopt).currencyRates, d.currencyRates);
}

TEST(CurrencySettings, ConvertedAmounts)
{
    // 25 / 10 = 2.5 becomes 3 and, below, -2.5 becomes -3: halves round away from zero. Yen and
    // forint are kept in whole units.
    EXPECT_EQ(pennrook::model::currency::convertedAmount(25, 10, QStringLiteral("JPY")), 3);
    EXPECT_EQ(pennrook::model::currency::convertedAmount(-25, 10, QStringLiteral("jpy")), -3);
    EXPECT_EQ(pennrook::model::currency::convertedAmount(25, 10, QStringLiteral("HUF")), 3);
    // 100,000 / 15,873 is about 6.30001, rounded to two decimals for the dollar.
    EXPECT_EQ(pennrook::model::currency::convertedAmount(100'000, 15'873, QStringLiteral("USD")), 6.3);
}

TEST(CurrencySettings, ExactCurrencyConversion)
{
    // Today's rate is 16,000; the history holds 15,000 from January 1 and 15,500 from March 1. The
    // three values differ so that the results reveal which one was used.
    const auto r = rates({{"USD", 16'000}}, {{"USD", {{"2025-01-01", 15'000}, {"2025-03-01", 15'500}}}}, "2025-03-10");
    AppData d;
    d.mainCurrency = QStringLiteral("EUR");
    CreditLine own = line("own", CreditLineType::creditCard, 1'500'000, {tx("t1", "2025-03-02", 31'000)});
    own.transactions.edit(0, [&](auto& t) { t.currencyAmount = 999; });  // replaced
    CreditLine grouped = line("grouped", CreditLineType::creditCard, 1'000);
    // A card in a shared-limit group must come through unchanged.
    grouped.sharedLimitGroupId = QStringLiteral("G");
    CreditLine partner = line("partner", CreditLineType::creditCard, 1'000);
    // Owned by another account, so it is left alone when no account id is given.
    partner.ownerAccountId = 8;
    CreditLine already = line("eur", CreditLineType::creditCard, 1'000);
    // A card that already has a currency keeps it; it is not converted a second time.
    already.currency = QStringLiteral("EUR");
    d.creditLines = {own, grouped, partner, already};
    SpendingEntry mine, theirs;
    mine.id = QStringLiteral("e1");
    mine.amount = 15'000;
    mine.date = QStringLiteral("2025-01-05");
    // A copy of the first entry, so only the id and the owner can explain a different outcome.
    theirs = mine;
    theirs.id = QStringLiteral("e2");
    theirs.ownerAccountId = 3;
    d.spendingEntries = {mine, theirs};
    Budget budget;
    budget.amount = 160'000;
    d.budgets = {budget};

    // The rates are quoted in IDR, so there is nothing to convert; for SGD below no rate is known.
    // Either way the document comes back equal, with EUR still its main currency.
    EXPECT_EQ(pennrook::model::currency::applyingExactCurrency(d, QStringLiteral("IDR"), r, std::nullopt), d);
    EXPECT_EQ(pennrook::model::currency::applyingExactCurrency(d, QStringLiteral("SGD"), r, std::nullopt), d);

    const AppData c = pennrook::model::currency::applyingExactCurrency(d, QStringLiteral("usd"), r, std::nullopt);
    EXPECT_EQ(c.mainCurrency, std::optional<QString>("USD"));
    EXPECT_EQ(c.creditLines[0].currency, std::optional<QString>("USD"));
    EXPECT_EQ(c.creditLines[0].currencyLimit, std::optional(100.0));  // at the creation day's 15,000
    // The converted limit is stored beside the old one; totalLimit itself is not rewritten.
    EXPECT_EQ(c.creditLines[0].totalLimit, 1'500'000);
    EXPECT_EQ(c.creditLines[0].transactions[0].currencyAmount, std::optional(2.0));  // 31,000 at 15,500
    EXPECT_EQ(c.creditLines[1], grouped);
    EXPECT_EQ(c.creditLines[2], partner);
    EXPECT_EQ(c.creditLines[3], already);
    EXPECT_EQ(c.spendingEntries[0].foreignCurrency, std::optional<QString>("USD"));
    // January 5 has no rate of its own and takes the one from January 1: 15,000 / 15,000 = 1.
    EXPECT_EQ(c.spendingEntries[0].foreignAmount, std::optional(1.0));
    EXPECT_EQ(c.spendingEntries[1], theirs);
    // 160,000 / 16,000 = 10.
    EXPECT_EQ(c.budgets[0].currencyAmount, std::optional(10.0));  // today's rate

    // With the account id, that account's records are the user's too.
    EXPECT_EQ(pennrook::model::currency::applyingExactCurrency(d, QStringLiteral("USD"), r, 3).spendingEntries[1].foreignAmount, std::optional(1.0));
}

TEST(CurrencySettings, ConvertibleRecords)
{
    AppData d;
    d.creditLines = {line("a")};
    // Nothing needs converting into IDR, and the code is recognised in lower case too.
    EXPECT_FALSE(pennrook::model::currency::hasConvertibleRecords(d, QStringLiteral("idr"), std::nullopt));
    EXPECT_TRUE(pennrook::model::currency::hasConvertibleRecords(d, QStringLiteral("USD"), std::nullopt));
    // The only card now belongs to a group and no longer counts. It stays in the document, so the
    // results below rest on the budget alone.
    d.creditLines[0].sharedLimitGroupId = QStringLiteral("G");
    EXPECT_FALSE(pennrook::model::currency::hasConvertibleRecords(d, QStringLiteral("USD"), std::nullopt));
    Budget b;
    b.ownerAccountId = 4;
    d.budgets = {b};
    EXPECT_FALSE(pennrook::model::currency::hasConvertibleRecords(d, QStringLiteral("USD"), std::nullopt));
    // The same budget counts once its owner's account id is passed, matching the ownership rule of
    // the conversion itself.
    EXPECT_TRUE(pennrook::model::currency::hasConvertibleRecords(d, QStringLiteral("USD"), 4));
}

}  // namespace currencySettingsTest
