/*
 * Checks the form that moves money between two wallets: which ends it picks, how it fills in the
 * received amount, and when it can be saved. `TransferForm::open` chooses the ends from the
 * presets; after that the tests write the text fields directly, as typing would, and call
 * `refreshReceived` to bring the received amount up to date. The lines and rates are passed into
 * the calls instead of being kept in the form, so the same inputs must go along each time.
 */
#include "model/cards/TransferForm.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace transferFormTest {

using namespace pennrook::model;
using namespace pennrook::model::cards;
using namespace testdocs;

namespace {

CreditLine wallet(const char* id, std::optional<QString> currency = std::nullopt)
{
    CreditLine l = line(QLatin1String(id), CreditLineType::debitCard, 10'000'000);
    l.currency = std::move(currency);
    return l;
}

// Every line is also offered, so the choice of ends in these tests is narrowed by currency and
// presets alone.
TransferForm::Inputs inputs(QList<CreditLine> lines)
{
    TransferForm::Inputs in;
    in.lines = lines;
    in.offered = lines;
    return in;
}

}  // namespace

TEST(TransferForm, PresetsPickTheirEnds)
{
    // The currency codes differ in case on purpose: `USD` and `usd` have to count as one currency.
    const auto in = inputs({wallet("idr"), wallet("usd", QStringLiteral("USD")), wallet("usd2", QStringLiteral("usd"))});
    const TransferForm exchange = TransferForm::open(in, std::nullopt, QStringLiteral("usd"), std::nullopt);
    EXPECT_EQ(exchange.fromId, QStringLiteral("idr"));  // the other dollar card is never the source
    EXPECT_EQ(exchange.toId, QStringLiteral("usd"));
    const TransferForm transfer = TransferForm::open(in, QStringLiteral("usd"), std::nullopt, std::nullopt);
    EXPECT_EQ(transfer.toId, QStringLiteral("usd2"));  // the same currency first

    auto alone = inputs({wallet("cash")});
    const TransferForm topUp = TransferForm::open(alone, std::nullopt, std::nullopt, QStringLiteral("cash"));
    EXPECT_EQ(topUp.fromId, topUp.toId);
    alone.isTopUp = true;
    TransferForm t = topUp;
    // An amount is filled in so that an empty one cannot be what stops the save; source and target
    // are still the same wallet.
    t.amountText = QStringLiteral("100");
    EXPECT_FALSE(t.canSave(alone, rates({})));
}

// 100 dollars at 16,000 bring 1,600,000 rupiah; typed 1,550,000 stays typed until another target
// is picked, and the 50,000 short reads as 3.1 %.
TEST(TransferForm, AnExchangeConvertsUntilTheReceivedAmountIsTyped)
{
    auto in = inputs({wallet("usd", QStringLiteral("USD")), wallet("idr"), wallet("idr2")});
    const auto r = rates({{"USD", 16'000}});
    TransferForm f = TransferForm::open(in, QStringLiteral("usd"), std::nullopt, std::nullopt);
    f.setTo(in, QStringLiteral("idr"), r);
    ASSERT_TRUE(f.isExchange(in));
    EXPECT_TRUE(f.showsModeSwitch(in));
    f.amountText = QStringLiteral("100");
    // Writing `amountText` converts nothing by itself; the received amount follows only with this
    // call.
    f.refreshReceived(in, r);
    EXPECT_EQ(f.receivedText, QStringLiteral("1,600,000"));
    EXPECT_EQ(f.dailyRateText(in, r), QStringLiteral("$1 = Rp16,000"));
    EXPECT_FALSE(f.exchangeCostText(in, r));

    f.receivedText = QStringLiteral("1,550,000");
    // The flag is what guards the typed amount. Without it the refresh below would replace
    // 1,550,000 with 101 times 16,000, which is 1,616,000.
    f.receivedEdited = true;
    f.amountText = QStringLiteral("101");
    f.refreshReceived(in, r);
    EXPECT_EQ(f.receivedText, QStringLiteral("1,550,000"));
    f.amountText = QStringLiteral("100");
    // The form's own rate comes from the two typed amounts, 1,550,000 over 100, while the cost
    // compares them with the daily rate: 50,000 of 1,600,000.
    EXPECT_EQ(f.ownRateText(in, r), QStringLiteral("$1 = Rp15,500"));
    EXPECT_TRUE(f.exchangeCostText(in, r)->endsWith(QStringLiteral(" · 3.1%")));
    EXPECT_TRUE(f.canSave(in, r));
    // The base amount follows the daily rate on the amount sent, not the 1,550,000 typed as
    // received.
    EXPECT_DOUBLE_EQ(*f.amountBase(in, r), 1'600'000);

    // Picking another target drops the typed amount and converts afresh.
    f.setTo(in, QStringLiteral("idr2"), r);
    EXPECT_EQ(f.receivedText, QStringLiteral("1,600,000"));

    f.receivedText = QStringLiteral("1,599,500");  // 0.03 % short: not worth a word
    EXPECT_FALSE(f.exchangeCostText(in, r));
}

TEST(TransferForm, ModesAndTheSaveRule)
{
    auto in = inputs({wallet("a"), wallet("b"), wallet("usd", QStringLiteral("USD"))});
    const auto r = rates({{"USD", 16'000}});
    TransferForm f = TransferForm::open(in, QStringLiteral("a"), std::nullopt, std::nullopt);
    EXPECT_EQ(f.toId, QStringLiteral("b"));
    // Switching the mode moves the target to a wallet that fits it: one in another currency for an
    // exchange, one in the same currency for a transfer.
    f.selectMode(in, TransferForm::Mode::exchange, r);
    EXPECT_EQ(f.toId, QStringLiteral("usd"));
    f.selectMode(in, TransferForm::Mode::transfer, r);
    EXPECT_EQ(f.toId, QStringLiteral("b"));

    // A grouping comma is accepted, while hexadecimal text is refused rather than read as 16.
    const std::pair<const char*, bool> amounts[] = {{"", false}, {"0", false}, {"0x10", false}, {"-5", false}, {"1,500", true}};
    for (const auto& [text, ok] : amounts) {
        f.amountText = QLatin1String(text);
        EXPECT_EQ(f.canSave(in, r), ok) << text;
    }
    // The amount is still `1,500` from the last case, so the negative fee alone blocks the save;
    // it is cleared again before the equal ends are tried.
    f.feeText = QStringLiteral("-1");
    EXPECT_FALSE(f.canSave(in, r));
    f.feeText.clear();
    f.toId = f.fromId;
    EXPECT_FALSE(f.canSave(in, r));
}

}  // namespace transferFormTest
