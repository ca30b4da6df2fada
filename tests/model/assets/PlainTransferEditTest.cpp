// The figures of editing a plain transfer to or from a holding: its direction, the room a holding
// has to give money back, what Save allows and the transaction a save writes.

#include "model/assets/PlainTransferEdit.h"

#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace plainTransferEditTest {

using namespace pennrook::model;
namespace Edit = pennrook::model::assets;

namespace {

// The id is the one transfer() puts into assetId, so the two belong together.
Asset holding(double value)
{
    Asset a = testdocs::asset(QStringLiteral("savings"), QStringLiteral("savings"), value);
    a.name = QStringLiteral("Savings");
    return a;
}

// Fills more fields than a plain transfer needs, such as foreign amount, reimbursement and
// category, so the tests can see which of them survive a save.
Transaction transfer(double amount, std::optional<double> fee = std::nullopt)
{
    Transaction t = testdocs::tx(QStringLiteral("t"), QStringLiteral("2025-03-01"), amount, QStringLiteral("transfer"));
    t.adminFee = fee;
    t.assetId = QStringLiteral("savings");
    t.createdAt = QStringLiteral("2025-03-01T02:00:00Z");
    t.description = QStringLiteral("Transfer to Savings");
    t.recordedByAccountId = 7;
    t.captureSource = QStringLiteral("shortcut");
    t.foreignCurrency = QStringLiteral("USD");
    t.foreignAmount = 60;
    t.reimbursedAmount = 1;
    return t;
}

}  // namespace

TEST(PlainTransferEdit, IntoTheHoldingTheFeeRidesOnTopAndNothingLimitsTheAmount)
{
    const Transaction opened = transfer(1'002'500, 2'500);
    const Asset asset = holding(3'000'000);
    EXPECT_TRUE(Edit::movesIntoAsset(opened));
    // The fee is taken off the card amount: 1'002'500 - 2'500.
    EXPECT_EQ(Edit::movedTransferAmount(opened), 1'000'000);
    // The amount is far above the holding's 3'000'000; going in, that value sets no limit.
    EXPECT_TRUE(Edit::canSavePlainTransfer(opened, asset, 900'000'000));

    const Transaction saved = Edit::editedTransfer(opened, asset, 1'200'000, 2'500, QStringLiteral("Top up"), QStringLiteral("2025-03-02"));
    // Built from an empty transaction instead of a copy of the opened one, so a field that should
    // have been cleared makes the comparison fail.
    Transaction expected;
    expected.id = QStringLiteral("t");
    expected.date = QStringLiteral("2025-03-02");
    expected.createdAt = opened.createdAt;
    expected.description = QStringLiteral("Top up");
    expected.amount = 1'202'500;
    expected.adminFee = 2'500;
    expected.recordedByAccountId = 7;
    expected.captureSource = QStringLiteral("shortcut");
    expected.assetId = QStringLiteral("savings");
    // Category, foreign amount and reimbursement go; the stamps and the link stay.
    EXPECT_EQ(saved, expected);

    // A removed fee row: the amount alone, no fee.
    const Transaction noFee = Edit::editedTransfer(opened, asset, 1'200'000, 0, {}, QStringLiteral("2025-03-02"));
    EXPECT_EQ(noFee.amount, 1'200'000);
    EXPECT_EQ(noFee.adminFee, std::nullopt);
}

TEST(PlainTransferEdit, OutOfTheHoldingNoMoreThanItHadAndNoFee)
{
    // Going out, the fee counts on top of what left the holding: the net is -300'000 - 1'000 =
    // -301'000.
    const Transaction opened = transfer(-300'000, 1'000);
    const Asset asset = holding(200'000);
    EXPECT_FALSE(Edit::movesIntoAsset(opened));
    // A transfer of 0 does not count as going in.
    EXPECT_FALSE(Edit::movesIntoAsset(transfer(0)));
    // The room is today's value plus what the opened transfer took out, since saving replaces that
    // transfer: 200'000 + 301'000.
    EXPECT_EQ(Edit::assetRoom(opened, asset), 501'000);
    const struct {
        std::optional<double> typed;
        // The limit itself may be saved and a cent more may not. Zero, negative and empty input
        // are refused as well.
        bool saves;
    } cases[] = {{501'000, true}, {501'000.01, false}, {0, false}, {-5, false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.value_or(-1));
        EXPECT_EQ(Edit::canSavePlainTransfer(opened, asset, c.typed), c.saves);
    }
    // The amount is typed as a positive number and the direction comes from the opened transfer,
    // so 500'000 is written as -500'000. The passed fee of 2'500 is dropped.
    const Transaction saved = Edit::editedTransfer(opened, asset, 500'000, 2'500, {}, QStringLiteral("2025-03-01"));
    EXPECT_EQ(saved.amount, -500'000);
    EXPECT_EQ(saved.adminFee, std::nullopt);
}

}  // namespace plainTransferEditTest
