/*
 * Checks the rate shown for two transactions that together exchange one currency for another.
 * Every test starts from the same fixture, an outgoing rupiah leg and an incoming dollar leg on
 * two debit lines, and then changes its own copy. Both legs carry one creation stamp, as a leg
 * without a stamp gets no label. A text is expected where the pair counts as an exchange, an empty
 * optional where it does not.
 */
#include "model/currency/ExchangeRateLabel.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace exchangeRateLabelTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

const QString stamp = QStringLiteral("2025-03-05T10:00:00Z");

Transaction leg(const char* id, double amount)
{
    Transaction t = tx(QLatin1String(id), QStringLiteral("2025-03-05"), amount);
    t.createdAt = stamp;
    return t;
}

struct Exchange {
    AppData data;
    // The rate of the day differs from today's, so using the wrong one shows: 15,800,000 is 1,000
    // dollars at 15,800 but 987.5 at 16,000.
    pennrook::currency::FxRates rates = testdocs::rates({{"USD", 16'000}}, {{"USD", {{"2025-03-05", 15'800}}}});
};

Exchange exchange()
{
    Exchange e;
    CreditLine rupiah = line("idr", CreditLineType::debitCard, 0, {leg("out", -15'900'000)});
    rupiah.currency = QStringLiteral("IDR");
    CreditLine dollars = line("usd", CreditLineType::debitCard, 0, {leg("in", 15'800'000)});
    dollars.currency = QStringLiteral("USD");
    e.data.creditLines = {rupiah, dollars};
    return e;
}

}  // namespace

TEST(ExchangeRateLabel, RateOfBothLegs)
{
    const Exchange e = exchange();
    const auto& lines = e.data.creditLines;
    // 15,900,000 rupiah for 1,000 dollars gives 15,900, and asking from either leg gives the same
    // text.
    EXPECT_EQ(pennrook::model::currency::exchangeRateText(e.data, lines[0].transactions[0], lines[0], e.rates), std::optional<QString>("$1 = Rp15,900"));
    EXPECT_EQ(pennrook::model::currency::exchangeRateText(e.data, lines[1].transactions[0], lines[1], e.rates), std::optional<QString>("$1 = Rp15,900"));
    EXPECT_EQ(pennrook::model::currency::exchangeLegAmount(lines[1].transactions[0], lines[1], e.rates), 1'000);

    // Selling dollars for a cheaper currency names one unit of the dearer one too.
    Exchange back = exchange();
    back.data.creditLines[0].transactions.edit(0, [&](auto& t) { t.amount = 16'000'000; });
    back.data.creditLines[1].transactions.edit(0, [&](auto& t) { t.amount = -15'800'000; });
    // The dollar amount is recorded here instead of being derived, with the same sign as the
    // stored amount. 16,000,000 over 1,000 gives 16,000.
    back.data.creditLines[1].transactions.edit(0, [&](auto& t) { t.currencyAmount = -1'000; });
    EXPECT_EQ(pennrook::model::currency::exchangeRateText(back.data, back.data.creditLines[1].transactions[0], back.data.creditLines[1], back.rates),
              std::optional<QString>("$1 = Rp16,000"));
}

TEST(ExchangeRateLabel, AdminFeeOnTheIncomingLeg)
{
    Exchange e = exchange();
    // The fee comes off the dollars received: 990 are left, and 15,900,000 / 990 rounds to 16,061.
    e.data.creditLines[1].transactions.edit(0, [&](auto& t) { t.adminFee = 158'000; });  // 1 %
    const auto& lines = e.data.creditLines;
    EXPECT_EQ(pennrook::model::currency::exchangeRateText(e.data, lines[0].transactions[0], lines[0], e.rates), std::optional<QString>("$1 = Rp16,061"));
    // A fee larger than the incoming amount leaves no dollars to divide by, so there is no rate.
    e.data.creditLines[1].transactions.edit(0, [&](auto& t) { t.adminFee = 20'000'000; });
    EXPECT_EQ(pennrook::model::currency::exchangeRateText(e.data, lines[0].transactions[0], lines[0], e.rates), std::nullopt);
}

TEST(ExchangeRateLabel, WhatIsNotAnExchange)
{
    // The question is put from the first line's leg, so changes to the second line test what the
    // other leg must fulfil.
    const auto noLabel = [](const Exchange& e) {
        return !pennrook::model::currency::exchangeRateText(e.data, e.data.creditLines[0].transactions[0], e.data.creditLines[0], e.rates);
    };
    Exchange categorised = exchange();
    categorised.data.creditLines[0].transactions.edit(0, [&](auto& t) { t.category = QStringLiteral("fx"); });
    Exchange undated = exchange();
    undated.data.creditLines[0].transactions.edit(0, [&](auto& t) { t.createdAt.reset(); });
    Exchange sameCode = exchange();
    // Currency codes compare without regard to case, which makes this pair rupiah against rupiah.
    sameCode.data.creditLines[1].currency = QStringLiteral("idr");
    Exchange sameSign = exchange();
    sameSign.data.creditLines[1].transactions.edit(0, [&](auto& t) { t.amount = -1; });
    Exchange otherCategorised = exchange();
    otherCategorised.data.creditLines[1].transactions.edit(0, [&](auto& t) { t.category = QStringLiteral("x"); });
    Exchange creditCard = exchange();
    creditCard.data.creditLines[1].type = CreditLineType::creditCard;
    Exchange mainCurrency = exchange();  // a line without a currency counts in the main currency
    mainCurrency.data.creditLines[0].currency.reset();
    mainCurrency.rates.main = QStringLiteral("USD");
    for (const Exchange* e : {&categorised, &undated, &sameCode, &sameSign, &otherCategorised, &creditCard, &mainCurrency})
        EXPECT_TRUE(noLabel(*e));

    // The transaction asked about may sit on any line; only its other leg must be on a wallet.
    Exchange fromCard = exchange();
    fromCard.data.creditLines[0].type = CreditLineType::creditCard;
    EXPECT_FALSE(noLabel(fromCard));
}

}  // namespace exchangeRateLabelTest
