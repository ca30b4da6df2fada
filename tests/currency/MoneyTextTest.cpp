/*
 * Checks how stored rupiah amounts become display text and are read back, and how amounts in other
 * currencies and on cards are written. Some tests pass an explicit MoneyDisplay and so need no
 * settings; the others fill the shared AmountDisplayStore, FxQuotes or FxContext and then read the
 * defaults. Those shared objects outlive a single test, so a test that changes them ends by
 * restoring plain IDR settings, empty quotes or fresh rates. The checks are EXPECT rather than
 * ASSERT, which lets that clean-up run even after a failed check.
 */
#include "currency/CardCurrency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "currency/MoneyText.h"
#include "locale/AmountDisplayStore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace moneyTextTest {

using namespace pennrook::currency;

namespace {

// The rate of 1.0 leaves the amount as it is, so the expected text depends on the two flags alone.
MoneyDisplay idr(bool symbol, bool decimals) { return MoneyDisplay{QStringLiteral("IDR"), 1.0, symbol, decimals}; }

}  // namespace

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The sign survives when the digits
// round to zero, so -0.4 reads -Rp0. NaN, infinity and amounts beyond the limit give a bare dash,
// without a symbol even when symbols are on.
TEST(MoneyText, FormatMoneyRoundsHalvesToEven)
{
    struct Case {
        double base;
        const char *symbolNoDecimals, *symbolDecimals, *plain;
    };
    const Case cases[] = {
        {1234567, "Rp1,234,567", "Rp1,234,567.00", "1,234,567"},
        {-1234567, "-Rp1,234,567", "-Rp1,234,567.00", "-1,234,567"},
        {1234.5, "Rp1,234", "Rp1,234.50", "1,234"},
        {0, "Rp0", "Rp0.00", "0"},
        {-0.4, "-Rp0", "-Rp0.40", "-0"},
        {2.5, "Rp2", "Rp2.50", "2"},
        {3.5, "Rp4", "Rp3.50", "4"},
        {NAN, "-", "-", "-"},
        {INFINITY, "-", "-", "-"},
        {2e18, "-", "-", "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatMoney(c.base, idr(true, false)), QString::fromUtf8(c.symbolNoDecimals)) << c.base;
        EXPECT_EQ(formatMoney(c.base, idr(true, true)), QString::fromUtf8(c.symbolDecimals)) << c.base;
        EXPECT_EQ(formatMoney(c.base, idr(false, false)), QString::fromUtf8(c.plain)) << c.base;
    }
    // 1e18 is still written out while 2e18 in the table is not, which brackets the size limit.
    EXPECT_EQ(formatMoney(1e18, idr(false, false)), QStringLiteral("1,000,000,000,000,000,000"));
    // The fraction comes without its point and the minus sign apart from the symbol; put together
    // they read -Rp1,234.50.
    EXPECT_EQ(currencyParts(-1234.5, idr(true, true)),
              (CurrencyParts{QStringLiteral("-"), QStringLiteral("Rp"), QStringLiteral("1,234"), QStringLiteral("50")}));
    // The number of decimals is clamped at both ends: asking for 12 gives ten, asking for -1 gives
    // none. 0.125 is exact in binary, so the last check is a true tie and goes to the even 0.12.
    EXPECT_EQ(MoneyNumberFormatters::format(1.23456789012345, 12), QStringLiteral("1.2345678901"));
    EXPECT_EQ(MoneyNumberFormatters::format(1234.5, -1), QStringLiteral("1,234"));
    EXPECT_EQ(MoneyNumberFormatters::format(0.125, 2), QStringLiteral("0.12"));
}

// The stored currency choice counts only while a quote backs it; without one, amounts fall back to
// rupiah.
TEST(MoneyText, DisplayCurrencyFollowsTheQuotes)
{
    auto& store = pennrook::locale::AmountDisplayStore::shared();
    store.setCurrencyCode(QStringLiteral("USD"));
    store.setShowCurrencySymbol(true);
    store.setShowDecimals(true);
    // One dollar is quoted at 16000 IDR, so 160000 shows as $10.00 and a typed 10 is stored as
    // 160000.
    FxQuotes::shared().setQuotes({{QStringLiteral("fx:USD"), FxQuote{16000, {}}}});
    EXPECT_EQ(displayCurrencyCode(), QStringLiteral("USD"));
    EXPECT_EQ(formatMoney(160000), QStringLiteral("$10.00"));
    EXPECT_EQ(parseMoneyInput(QStringLiteral("10")), 160000.0);
    EXPECT_EQ(moneyInputText(160000), QStringLiteral("10"));
    // The store still says USD here. Only the currency falls back: the symbol and decimals flags
    // stay in force, hence the Rp and the two decimals.
    FxQuotes::shared().setQuotes({});
    EXPECT_EQ(displayCurrencyCode(), QStringLiteral("IDR"));
    EXPECT_EQ(formatMoney(160000), QStringLiteral("Rp160,000.00"));
    store.setCurrencyCode(QStringLiteral("IDR"));
    store.setShowCurrencySymbol(false);
    store.setShowDecimals(false);
}

// The display currency is shown at the rate its figures are made at: the user's own rate when it is
// usable, else the quote; the quotes alone say whether the currency can be shown at all.
TEST(MoneyText, TheDisplayRateIsTheOwnRateWhenOneIsSet)
{
    auto& store = pennrook::locale::AmountDisplayStore::shared();
    store.setCurrencyCode(QStringLiteral("USD"));
    store.setShowCurrencySymbol(true);
    store.setShowDecimals(true);
    // Starts from a copy of the held rates, so main currency, today's rates and days stay
    // untouched while the own rates are replaced. An empty optional leaves no own rate.
    const auto own = [](std::optional<double> rate) {
        FxContext::shared().update([&](const FxRates& held) {
            FxRates next = held;
            next.own.clear();
            if (rate) next.own.insert(QStringLiteral("USD"), *rate);
            return next;
        });
    };
    FxQuotes::shared().setQuotes({{QStringLiteral("fx:USD"), FxQuote{16000, {}}}});
    struct Case {
        std::optional<double> own;
        double idrPerUsd;  // what every figure and text takes
    };
    // An own rate of 0 or below counts as not set, so those cases take the quoted 16000 just as
    // the empty one does.
    for (const Case& c : {Case{15000, 15000}, Case{std::nullopt, 16000}, Case{0, 16000}, Case{-3, 16000}}) {
        // The -1 only labels the case without an own rate in failure output.
        SCOPED_TRACE(c.own ? *c.own : -1);
        own(c.own);
        EXPECT_EQ(idrPerUnit(QStringLiteral("usd")), c.idrPerUsd);
        // MoneyDisplay holds the inverse rate, display units per rupiah: at 16000 it is 0.0000625.
        EXPECT_DOUBLE_EQ(MoneyDisplay::current().rate, 1 / c.idrPerUsd);
        EXPECT_EQ(formatMoney(10 * c.idrPerUsd), QStringLiteral("$10.00"));
        // At 15000 this is 333,330,000. The comparison is exact, so a result that is off in the
        // last bit fails.
        EXPECT_EQ(parseMoneyInput(QStringLiteral("22222")), 22222 * c.idrPerUsd);
    }
    EXPECT_EQ(idrPerUnit(QStringLiteral("IDR")), 1.0);
    // An own rate without a quote: the currency is not shown (the main currency stays IDR, as the
    // figures' does), yet a capture in it converts at the own rate.
    own(15000);
    FxQuotes::shared().setQuotes({});
    EXPECT_EQ(displayCurrencyCode(), QStringLiteral("IDR"));
    EXPECT_EQ(idrPerUnit(QStringLiteral("USD")), 15000.0);
    // With neither own rate nor quote the answer is empty, not 1 or 0, so a caller can tell that
    // no conversion is possible. This also leaves no own rate behind for later tests.
    own(std::nullopt);
    EXPECT_EQ(idrPerUnit(QStringLiteral("USD")), std::nullopt);
    store.setCurrencyCode(QStringLiteral("IDR"));
    store.setShowCurrencySymbol(false);
    store.setShowDecimals(false);
}

// 999,999 is still written in full, while millions and billions are shortened to one decimal. That
// decimal does not depend on the decimals flag: 2.0B appears with it on and off.
TEST(MoneyText, CompactMoneyAndDisplaySymbol)
{
    const MoneyDisplay d = idr(true, false);
    EXPECT_EQ(formatCompactMoney(999999, d), QStringLiteral("Rp999,999"));
    EXPECT_EQ(formatCompactMoney(1500000, d), QStringLiteral("Rp1.5M"));
    EXPECT_EQ(formatCompactMoney(-1500000, d), QStringLiteral("-Rp1.5M"));
    EXPECT_EQ(formatCompactMoney(2000000000, d), QStringLiteral("Rp2.0B"));
    EXPECT_EQ(formatCompactMoney(2000000000, idr(false, true)), QStringLiteral("2.0B"));
    EXPECT_EQ(formatCompactMoney(NAN, d), QStringLiteral("-"));
    // The symbol goes between the minus sign and the digits, and a code without a symbol of its
    // own, such as XYZ, serves as the symbol.
    EXPECT_EQ(withDisplaySymbol(QStringLiteral("-12"), MoneyDisplay{QStringLiteral("XYZ"), 1, true, false}),
              QStringLiteral("-XYZ12"));
}

TEST(MoneyText, TypedTextToStoredAmount)
{
    // Read as every amount field reads (the one reading of typed amounts) with the display
    // currency's decimals: none in rupiah, where "1.234" can only group thousands.
    const MoneyDisplay d = idr(false, false);
    // Outer spaces and a leading minus are accepted; exponents, hex, symbols and stray separators
    // are not. 1e15 typed with grouping is accepted and 1e16 refused, so the limit for typed
    // amounts is lower than the one for display.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1,234,567", 1234567},  {"12.5", std::nullopt}, {"1,234.50", std::nullopt}, {"abc", std::nullopt},
        {"1,234", 1234},         {"1.234", 1234},        {"1e3", std::nullopt},      {"-12", -12},
        {"", std::nullopt},      {" 12", 12},            {"12 ", 12},                {"nan", std::nullopt},
        {"inf", std::nullopt},   {"2e16", std::nullopt}, {"1,000,000,000,000,000", 1e15},
        {"0x10", std::nullopt},  {"1.2.3", std::nullopt}, {"Rp12", std::nullopt},    {",", std::nullopt},
        {"1.250.000", 1250000},  {"10,000,000,000,000,000", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseMoneyInput(QString::fromUtf8(text), std::nullopt, d), expected) << text;
    // Only the code changes, and with it the reading: 1,234.50 now has valid cents, while 1.234 is
    // refused because a dollar amount has no third decimal.
    MoneyDisplay dollars = d;
    dollars.code = QStringLiteral("USD");
    EXPECT_EQ(parseMoneyInput(QStringLiteral("1,234.50"), std::nullopt, dollars), 1234.5);
    EXPECT_EQ(parseMoneyInput(QStringLiteral("1.234"), std::nullopt, dollars), std::nullopt);
    // At a rate: 10 units of a currency worth 16000 IDR each.
    EXPECT_EQ(parseMoneyInput(QStringLiteral("10"), 1.0 / 16000, d), 160000.0);
    // A rate of zero would mean dividing by zero, so the input is refused instead.
    EXPECT_EQ(parseMoneyInput(QStringLiteral("10"), 0.0, d), std::nullopt);
    // The field text of a stored amount reads back to the amount.
    for (const double amount : {12.0, 1234567.0})
        EXPECT_EQ(parseMoneyInput(moneyInputText(amount, std::nullopt, d), std::nullopt, d), amount);
    // Cents survive the round trip in dollars; the rupiah loop above keeps to whole amounts
    // because its reader takes no decimals.
    for (const double amount : {1234.57, 12.0, 1234567.0, 0.5})
        EXPECT_EQ(parseMoneyInput(moneyInputText(amount, std::nullopt, dollars), std::nullopt, dollars), amount);
}

// Field text carries no symbol and no grouping even with both flags on, and drops a fraction of
// zero. Its halves round away from zero, so 0.125 gives 0.13 where the formatter above gives 0.12.
TEST(MoneyText, MoneyInputText)
{
    const MoneyDisplay d = idr(true, true);
    EXPECT_EQ(moneyInputText(1234.567, std::nullopt, d), QStringLiteral("1234.57"));
    EXPECT_EQ(moneyInputText(12, std::nullopt, d), QStringLiteral("12"));
    EXPECT_EQ(moneyInputText(1234567, std::nullopt, d), QStringLiteral("1234567"));
    EXPECT_EQ(moneyInputText(0.125, std::nullopt, d), QStringLiteral("0.13"));  // halves away from zero
    EXPECT_EQ(moneyInputText(-0.125, std::nullopt, d), QStringLiteral("-0.13"));
    // An amount that is not a number leaves the field empty instead of putting the display dash
    // into it.
    EXPECT_EQ(moneyInputText(NAN, std::nullopt, d), QString());
    EXPECT_EQ(moneyInputText(160000, 1.0 / 16000, d), QStringLiteral("10"));
}

// Codes match in either case, and an unknown code is returned as its own symbol. Unlike
// formatMoney, formatAmountNumber rounds halves away from zero (2.5 gives 3) and drops the minus
// sign when nothing is left: -0.004 gives 0.00.
TEST(ForeignMoney, SymbolsAndNumbers)
{
    const std::pair<const char*, const char*> symbols[] = {{"sgd", "S$"}, {"USD", "$"}, {"KES", "KSh"},
                                                           {"XYZ", "XYZ"}, {"idr", "Rp"}, {"CNY", "CN¥"}};
    for (const auto& [code, symbol] : symbols) EXPECT_EQ(currencySymbol(QString::fromUtf8(code)), QString::fromUtf8(symbol));

    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case numbers[] = {{-0.004, 2, "0.00"}, {-1234.5, 0, "-1,235"}, {1e18, 2, "1,000,000,000,000,000,000.00"},
                            {2e18, 2, "-"},      {0.05, 2, "0.05"},      {2.5, 0, "3"},
                            {123, 0, "123"},     {1234567.891, 2, "1,234,567.89"}, {NAN, 2, "-"}};
    for (const auto& c : numbers) EXPECT_EQ(formatAmountNumber(c.value, c.decimals), QString::fromUtf8(c.text)) << c.value;
}

// The currency decides the decimals: IDR, JPY, KRW and HUF show none, so 1234.5 won reads 1,235.
// Symbols such as CHF, kr, lei and Ft are set off by a space, while Rp, R and S$ are not. An
// infinite amount keeps its symbol before the dash.
TEST(ForeignMoney, MoneyInCurrency)
{
    const std::tuple<const char*, double, const char*> cases[] = {
        {"USD", 12.5, "$12.50"},  {"IDR", 1234567, "Rp1,234,567"}, {"JPY", -1500, "-¥1,500"},
        {"CHF", 12.5, "CHF 12.50"}, {"NOK", 99, "kr 99.00"},       {"SGD", 10, "S$10.00"},
        {"EUR", 0.005, "€0.01"},  {"ZAR", 12, "R12.00"},            {"RON", 12, "lei 12.00"},
        {"AED", 12, "د.إ12.00"},  {"KRW", 1234.5, "₩1,235"},        {"HUF", 10, "Ft 10"},
        {"XYZ", 5, "XYZ 5.00"},   {"USD", INFINITY, "$-"},          {"usd", -2.5, "-$2.50"},
    };
    for (const auto& [code, amount, text] : cases)
        EXPECT_EQ(formatMoneyInCurrency(QString::fromUtf8(code), amount), QString::fromUtf8(text)) << code;

    // The display settings apply only when the amount's currency is the display currency: IDR
    // loses its symbol here, while USD keeps its own style.
    const MoneyDisplay plain = idr(false, false);
    EXPECT_EQ(formatNativeMoney(QStringLiteral("idr"), 1234567, plain), QStringLiteral("1,234,567"));
    EXPECT_EQ(formatNativeMoney(QStringLiteral("USD"), 12, plain), QStringLiteral("$12.00"));
    // The amount is already in dollars, so the rate is not applied to it. With decimals off, 12.5
    // follows formatMoney's rounding to even and gives 12.
    const MoneyDisplay usd{QStringLiteral("USD"), 1.0 / 16000, true, false};
    EXPECT_EQ(formatNativeMoney(QStringLiteral("usd"), 12.5, usd), QStringLiteral("$12"));
}

// A card without a currency follows the display currency, and a card with one converts at the
// shared rates. The hint restates a transaction in the main currency and is absent when it would
// add nothing.
TEST(ForeignMoney, CardMoneyReadsTheSharedRates)
{
    FxContext& context = FxContext::shared();
    context.update([](FxRates r) {
        r.main = QStringLiteral("IDR");
        r.todayDate = QStringLiteral("2025-03-10");
        r.today = {{QStringLiteral("USD"), 16000}};
        // The rate of 1 March differs from today's 16000, so a hint that used the wrong day would
        // show a different amount.
        r.makeDays({{QStringLiteral("USD"), {{QStringLiteral("2025-03-01"), 15000}}}});
        return r;
    });
    const CardCurrency usd{QStringLiteral("USD")};
    EXPECT_EQ(usd.formatAmount(160000), QStringLiteral("$10.00"));
    EXPECT_DOUBLE_EQ(usd.entryRate(), 0.0000625);
    EXPECT_EQ(CardCurrency{}.entryRate(), displayRate());
    EXPECT_EQ(CardCurrency{}.formatAmount(1234567), formatMoney(1234567));
    // A card in a currency without any rate never shows the rupiah number under its own code.
    const CardCurrency unknown{QStringLiteral("CHF")};
    EXPECT_EQ(unknown.formatAmount(1'500'000), formatMoney(1'500'000));
    // Under the card's code the figure would read as 1.5 million francs, though the stored number
    // is rupiah.
    EXPECT_NE(unknown.formatAmount(1'500'000), formatMoneyInCurrency(QStringLiteral("CHF"), 1'500'000));
    // The hint drops the sign: -150000 is shown as 150000.
    EXPECT_EQ(usd.mainAmountHint(-150000, u"2025-03-01"), formatMoney(150000));  // main is IDR
    EXPECT_EQ(CardCurrency{}.mainAmountHint(5, u"2025-03-01"), std::nullopt);

    context.update([](FxRates r) {
        r.main = QStringLiteral("USD");
        r.today.insert(QStringLiteral("SGD"), 12000);
        return r;
    });
    // An SGD transaction of 150000 IDR on a day when USD stood at 15000, in today's USD.
    const CardCurrency sgd{QStringLiteral("sgd")};
    // 150000 at that day's 15000 is 10 USD, and 10 USD at today's 16000 is 160000 IDR, which
    // formatMoney then shows in the display currency.
    EXPECT_EQ(sgd.mainAmountHint(-150000, u"2025-03-01"), formatMoney(160000));
    EXPECT_EQ(usd.mainAmountHint(-150000, u"2025-03-01"), std::nullopt);  // the card is in the main currency
    // Replaces everything but today's date with defaults, so the rates, days and main currency set
    // here do not reach other tests.
    context.update([](const FxRates& held) {
        FxRates fresh;
        fresh.todayDate = held.todayDate;
        return fresh;
    });
}

}  // namespace moneyTextTest
