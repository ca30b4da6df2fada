// The sheet that edits money moved between a wallet and a holding without lots: what it opens
// with each way, what Save allows, what a save writes, and a save that lost to another change of
// the same transfer.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "currency/MoneyText.h"
#include "features/assets/PlainAssetTransferSheet.h"
#include "locale/Localize.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryRows.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

namespace plainAssetTransferSheetTest {

using namespace featuretest;
using features::assets::PlainAssetTransferSheet;
using model::AppData;
using model::Asset;
using model::Transaction;

namespace {

// Opens the sheet on a transfer that is already in the store, edits it through its fields and
// compares the stored document afterwards. The transfer sits among a wallet's transactions and
// names the holding by its id, so a save has two places to change: the transaction's amount and
// the holding's value. The fixture's open() installs that document and shows the sheet,
// typeAmount() enters a figure, saveAndWait() returns the result the sheet reports, and stored()
// reads the transfer back. A document must be installed before stored() is called, since it takes
// the first transaction of the first wallet.
Asset savingsHolding(double value)
{
    Asset a;
    a.id = QStringLiteral("savings");
    a.name = QStringLiteral("Emergency fund");
    a.category = QStringLiteral("savings");
    a.value = value;
    a.updatedAt = QStringLiteral("2025-01-01T00:00:00Z");
    return a;
}

// A positive amount moves money from the wallet into the holding, a negative one brings it back.
// The amount includes the fee: 1,002,500 with a fee of 2,500 means that 1,000,000 reached the
// holding.
Transaction transferOf(double amount, std::optional<double> fee = std::nullopt)
{
    Transaction t = testlite::charge("move", amount, "2025-03-01");
    t.category.reset();
    t.description = QStringLiteral("Transfer to Emergency fund");
    t.adminFee = fee;
    t.assetId = QStringLiteral("savings");
    return t;
}

class PlainAssetTransferSheetTest : public SheetTest {
protected:
    // The wallet, transfer and holding handed to the sheet match the document just installed, so a
    // save finds them unchanged unless a test installs another one in between.
    PlainAssetTransferSheet* open(const Transaction& transfer, double assetValue)
    {
        model::CreditLine wallet = testlite::card("wallet", model::CreditLineType::debitCard);
        wallet.transactions = {transfer};
        AppData d = testlite::withCategories({wallet});
        d.assets = {savingsHolding(assetValue)};
        install(d);
        auto* sheet = new PlainAssetTransferSheet(areaContext(), wallet, transfer, d.assets.first());
        // Closing the sheet deletes it, so after a save that succeeds a test must not rely on the
        // plain pointer.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->show();
        QCoreApplication::processEvents();
        return sheet;
    }
    void typeAmount(PlainAssetTransferSheet* sheet, const char* text)
    {
        // Clearing comes first because keyClicks() with an empty text presses nothing; without it
        // the empty case would leave the old amount standing.
        sheet->amountField()->selectAll();
        QTest::keyClick(sheet->amountField(), Qt::Key_Backspace);
        QTest::keyClicks(sheet->amountField(), QString::fromUtf8(text));
    }
    bool saveAndWait(PlainAssetTransferSheet* sheet)
    {
        bool done = false;
        bool written = false;
        // Connected before save() so that a result reported at once is not missed. If no result
        // comes, the wait fails the test and false is returned.
        QObject::connect(sheet, &PlainAssetTransferSheet::saved, [&](bool result) {
            done = true;
            written = result;
        });
        sheet->save();
        EXPECT_TRUE(eventually([&] { return done; }));
        return written;
    }
    const Transaction& stored() { return store().state()->creditLines.first().transactions.first(); }
};

}  // namespace

TEST_F(PlainAssetTransferSheetTest, IntoTheHoldingItOpensWithTheMovedAmountAndFeeAndSavesBoth)
{
    PlainAssetTransferSheet* sheet = open(transferOf(1'002'500, 2'500), 3'000'000);
    EXPECT_TRUE(sheet->movesIntoAsset());
    EXPECT_EQ(sheet->amountField()->text(), QStringLiteral("1,000,000"));
    ASSERT_TRUE(sheet->feeRow());
    EXPECT_EQ(sheet->feeRow()->text(), QStringLiteral("2,500"));
    EXPECT_FALSE(sheet->feeChip());
    ASSERT_TRUE(sheet->noteRow());
    EXPECT_EQ(sheet->noteRow()->text(), QStringLiteral("Transfer to Emergency fund"));
    EXPECT_EQ(sheet->receivedText(), QStringLiteral("+") + currency::formatMoney(1'000'000));

    typeAmount(sheet, "1200000");
    EXPECT_EQ(sheet->amountField()->text(), QStringLiteral("1,200,000"));
    EXPECT_EQ(sheet->receivedText(), QStringLiteral("+") + currency::formatMoney(1'200'000));
    EXPECT_TRUE(sheet->canSave());
    // The sheet may already have deleted itself when the last check runs; a QPointer turns null
    // then and counts as closed.
    QPointer<PlainAssetTransferSheet> alive(sheet);
    ASSERT_TRUE(saveAndWait(sheet));
    EXPECT_EQ(stored().amount, 1'202'500);
    EXPECT_EQ(stored().adminFee, std::optional(2'500.0));
    // The holding gains the difference, not the whole new amount: 3,000,000 + (1,200,000 -
    // 1,000,000) = 3,200,000. The wallet's side keeps the fee on top, 1,200,000 + 2,500.
    EXPECT_EQ(store().state()->assets.first().value, 3'200'000);
    EXPECT_TRUE(eventually([&] { return !alive || !alive->isVisible(); }));
}

// The sheet opens with the keyboard in the amount it moves.
TEST_F(PlainAssetTransferSheetTest, TheSheetOpensTypingItsAmount)
{
    const Transaction transfer = transferOf(500'000);
    model::CreditLine wallet = testlite::card("wallet", model::CreditLineType::debitCard);
    wallet.transactions = {transfer};
    AppData d = testlite::withCategories({wallet});
    d.assets = {savingsHolding(2'000'000)};
    install(d);
    // Built on the stack and not through open(), whose WA_DeleteOnClose would delete an object
    // that was never made with new.
    PlainAssetTransferSheet sheet(areaContext(), wallet, transfer, d.assets.first());
    sheet.present();
    // Qt reports no focus widget until one of the application's windows is active, so this wait
    // has to come before the focus check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    ASSERT_TRUE(eventually([&] { return QApplication::focusWidget() == sheet.amountField(); }));
    sheet.amountField()->selectAll();
    // The keys go to the window and not to the field, so the digits land wherever the focus really
    // is. The first one replaces the selected 500,000.
    for (const char key : {'7', '5', '0', '0', '0', '0'}) QTest::keyClick(sheet.windowHandle(), key);
    EXPECT_EQ(sheet.amountField()->text(), QStringLiteral("750,000"));
}

TEST_F(PlainAssetTransferSheetTest, OutOfTheHoldingNoFeeAndNoMoreThanItHad)
{
    PlainAssetTransferSheet* sheet = open(transferOf(-300'000), 200'000);
    EXPECT_FALSE(sheet->movesIntoAsset());
    EXPECT_FALSE(sheet->feeRow());
    EXPECT_FALSE(sheet->feeChip());
    // The limit is what the holding has now plus what this transfer already took out: 200,000 +
    // 300,000 = 500,000, so one more is refused.
    const struct {
        const char* typed;
        bool saves;
    } cases[] = {{"500000", true}, {"500001", false}, {"0", false}, {"", false}, {"abc", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeAmount(sheet, c.typed);
        EXPECT_EQ(sheet->canSave(), c.saves);
    }

    // The note row goes with its text; the chip brings it back empty.
    ASSERT_TRUE(sheet->noteRow());
    Q_EMIT sheet->noteRow()->removeRequested();
    EXPECT_FALSE(sheet->showsNote());
    ASSERT_TRUE(sheet->noteChip());
    sheet->noteChip()->click();
    ASSERT_TRUE(sheet->noteRow());
    EXPECT_EQ(sheet->noteRow()->text(), QString());
}

// Another change of the same transfer landed while the sheet was open: the save writes nothing,
// and the sheet stays with what was typed and says why instead of closing as if saved.
TEST_F(PlainAssetTransferSheetTest, AnEditThatLostARaceKeepsTheSheetOpenWithAMessage)
{
    PlainAssetTransferSheet* sheet = open(transferOf(1'000'000), 3'000'000);
    // A copy of the document, so the sheet still holds the transfer as it was when the store gets
    // the renamed one.
    AppData elsewhere = *store().state();
    elsewhere.creditLines[0].transactions.edit(0, [&](auto& t) { t.description = QStringLiteral("Renamed on the phone"); });
    install(elsewhere);

    typeAmount(sheet, "1500000");
    // The sheet reports a lost save through the same signal, with false; without that the wait
    // would run out.
    EXPECT_FALSE(saveAndWait(sheet));
    // Comparing the whole document shows that neither the amount nor the holding's value was
    // written and that the other change survived.
    EXPECT_EQ(*store().state(), elsewhere);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->saving());
    EXPECT_EQ(sheet->amountField()->text(), QStringLiteral("1,500,000"));
    EXPECT_EQ(sheet->issue(), locale::localize(u"mac.assetTransferChangedElsewhere"));
    sheet->close();
}

}  // namespace plainAssetTransferSheetTest
