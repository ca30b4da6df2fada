/*
 * Checks the built-in currency table, the lookup by code and the two code sets kept beside it. The
 * sizes are pinned, so adding or removing a currency means changing the numbers here as well.
 */
#include "currency/Currency.h"

#include <gtest/gtest.h>

namespace currencyTest {

using pennrook::currency::Currency;

TEST(Currency, CatalogueRows)
{
    const auto& all = Currency::all();
    ASSERT_EQ(all.size(), 154);
    EXPECT_EQ(all.first().code, QStringLiteral("AED"));
    EXPECT_EQ(all.last(), (Currency{"ZWL", "Zimbabwean Dollar", "Z$"}));
    // Strictly rising codes prove both the order and that no code appears twice.
    for (qsizetype i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].code, all[i].code);
    for (const Currency& c : all) {
        EXPECT_FALSE(c.name.isEmpty()) << c.code.toStdString();
        EXPECT_GE(c.symbol.size(), 1) << c.code.toStdString();
        EXPECT_LE(c.symbol.size(), 4) << c.code.toStdString();
        // Compares addresses: lookup has to return the table's own row, not a copy, so callers can
        // hold the pointer.
        EXPECT_EQ(Currency::lookup(c.code), &c);
    }
}

TEST(Currency, FixedRowsAndLookup)
{
    const std::tuple<const char*, const char*, const char*> fixed[] = {
        {"AED", "UAE Dirham", "د.إ"},          {"AUD", "Australian Dollar", "$"}, {"CHF", "Swiss Franc", "CHF"},
        {"IDR", "Indonesian Rupiah", "Rp"},    {"KGS", "Kyrgystani Som", "с"},     {"OMR", "Omani Rial", "﷼"},
        {"TWD", "New Taiwan Dollar", "NT$"},   {"USD", "US Dollar", "$"},          {"VND", "Vietnamese Dong", "₫"},
    };
    for (const auto& [code, name, symbol] : fixed) {
        const Currency* c = Currency::lookup(QString::fromUtf8(code));
        ASSERT_NE(c, nullptr) << code;
        EXPECT_EQ(c->name, QString::fromUtf8(name));
        EXPECT_EQ(c->symbol, QString::fromUtf8(symbol));
    }
    // Lookup takes the exact code only. Small letters, an unknown code, an empty one and a longer
    // one that starts with a known code all give null.
    EXPECT_EQ(Currency::lookup(u"usd"), nullptr);
    EXPECT_EQ(Currency::lookup(u"XYZ"), nullptr);
    EXPECT_EQ(Currency::lookup(u""), nullptr);
    EXPECT_EQ(Currency::lookup(u"USDX"), nullptr);
    int dollars = 0;
    for (const Currency& c : Currency::all()) dollars += c.symbol == u"$";
    EXPECT_GT(dollars, 3);  // a symbol alone never identifies a currency
}

TEST(Currency, CodeSets)
{
    // The sets are independent of each other: IDR is in both, while USD is not a zero-decimal
    // code.
    EXPECT_EQ(Currency::zeroDecimalCodes().size(), 10);
    EXPECT_EQ(Currency::supportedRateCodes().size(), 138);
    EXPECT_TRUE(Currency::isZeroDecimal(u"HUF"));
    EXPECT_TRUE(Currency::isZeroDecimal(u"TWD"));
    EXPECT_FALSE(Currency::isZeroDecimal(u"USD"));
    EXPECT_FALSE(Currency::hasSupportedRate(u"BGN"));
    EXPECT_TRUE(Currency::hasSupportedRate(u"IDR"));
    EXPECT_TRUE(Currency::isZeroDecimal(u"IDR"));
    EXPECT_TRUE(Currency::hasSupportedRate(u"KES"));
}

}  // namespace currencyTest
