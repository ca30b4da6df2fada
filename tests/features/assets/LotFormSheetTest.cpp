// The purchase-lot form as a user fills it: what it starts with, when Save is offered, the total
// and its caption as the fields change, the optional rows, what a save hands over and what a
// refused save or delete leaves.

#include "features/FeaturesTestSupport.h"

#include "features/assets/LotFormSheet.h"
#include "support/TypedAmounts.h"
#include "model/document/RecordPatch.h"
#include "ui/page/AssetFaces.h"
#include "locale/AmountDisplayStore.h"
#include "locale/Localize.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <functional>

namespace lotFormSheetTest {

using namespace featuretest;
using features::assets::LotFormSheet;
using locale::localize;
using model::AssetLot;
using model::AssetLotKind;

namespace {

// Drives a real LotFormSheet through its widgets, with the save and delete callbacks replaced by
// coroutines that write into a Calls record. The fixture's open() builds the inputs from holding()
// and wallet(), wires the callbacks and shows the sheet; a test then fills fields, saves or clicks
// a button, and reads both the sheet and the record. What the form hands over is judged from that
// record and not from a stored document. A test sets the answer or the refusal before it saves,
// since the callbacks read them at that moment.
model::Asset holding()
{
    model::Asset a;
    a.id = QStringLiteral("bbca");
    a.name = QStringLiteral("BBCA");
    a.category = QStringLiteral("stock");
    a.instrument = model::AssetInstrument{};
    a.instrument->symbol = QStringLiteral("stock:BBCA");
    // Sales are measured against these 8 units: a new sale of 10 is too many, while a stored sale
    // of 2 may grow to 10.
    a.units = 8;
    return a;
}

// The one debit card the sheet is offered. Its id is what setWallet() takes and what a saved lot
// carries in fromLineId.
model::CreditLine wallet()
{
    model::CreditLine l;
    l.id = QStringLiteral("payroll");
    l.type = model::CreditLineType::debitCard;
    l.bankName = QStringLiteral("BCA");
    l.productName = QStringLiteral("Payroll");
    return l;
}

// What the form handed over, and the answers it gets.
struct Calls {
    QList<AssetLot> saved;
    QList<QStringList> edited;  // the rows each save of an edited lot changed
    // Empty means an edit is accepted; a value makes answerEdits() fail the save with that reason.
    std::optional<model::SaveOverRecordError> refusal;
    int deletes = 0;
    // Shared by answerSave() and answerDelete(), so false refuses both; edits go by the refusal
    // instead.
    bool answer = true;
};

// A QCoro task starts running when it is called, so the lot is recorded before the call returns
// and a test may look at calls.saved right after save(). The lot is taken by value so that it
// lives in the coroutine's own frame.
QCoro::Task<bool> answerSave(Calls* calls, AssetLot lot)
{
    calls->saved.append(std::move(lot));
    co_return calls->answer;
}

// Keeps the names of the changed fields, not their values. Without a refusal the result is {true,
// nullopt}; with recordDeleted it is {false, recordDeleted}, so the flag and the reason cannot
// disagree.
QCoro::Task<pennrook::app::RecordSaveResult> answerEdits(Calls* calls, model::RecordPatch<AssetLot> edits)
{
    calls->edited.append(edits.changedKeys());
    co_return pennrook::app::RecordSaveResult{!calls->refusal, calls->refusal};
}

QCoro::Task<bool> answerDelete(Calls* calls)
{
    ++calls->deletes;
    co_return calls->answer;
}

class LotFormViews : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // The display store is one shared object, so the currency is set anew for each test rather
        // than left to whatever ran earlier.
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
    }
    // Without a lot the sheet opens for a new purchase, with one it opens that lot for editing.
    // Passing no current price takes away the button that fills it in. The fixed clock supplies
    // the day a new lot is dated, 2025-03-10.
    std::unique_ptr<LotFormSheet> open(std::optional<AssetLot> lot, std::optional<double> currentPrice = 9'250)
    {
        LotFormSheet::Inputs inputs;
        inputs.asset = holding();
        inputs.currentPrice = currentPrice;
        inputs.currency = QStringLiteral("IDR");
        inputs.lot = lot;
        inputs.debitCards = {wallet()};
        // The callbacks hold a pointer to the fixture's record. The tests keep the sheet in a
        // local, so it is gone before the fixture is.
        Calls* c = &calls;
        inputs.onSave = [c](AssetLot built) { return answerSave(c, std::move(built)); };
        // Delete and edit callbacks are given for a stored lot alone: a new one then has no delete
        // button, and an edit goes out as a patch instead of a whole lot.
        if (lot) inputs.onDelete = [c]() { return answerDelete(c); };
        if (lot) inputs.onSaveEdits = [c](model::RecordPatch<AssetLot> edits) { return answerEdits(c, std::move(edits)); };
        auto sheet = std::make_unique<LotFormSheet>(std::move(inputs), model::calendar::Clock::atDay(QDate(2025, 3, 10)));
        sheet->show();
        return sheet;
    }
    Calls calls;
};

}  // namespace

TEST_F(LotFormViews, ANewPurchaseIsTypedAndSaved)
{
    auto sheet = open(std::nullopt);
    EXPECT_FALSE(sheet->canSave());
    EXPECT_FALSE(sheet->deleteButton());
    EXPECT_EQ(sheet->totalFigure()->caption(), localize(u"price.lotTotal") + QStringLiteral(" \u00B7 BBCA"));
    EXPECT_EQ(sheet->walletRow()->label(), localize(u"spending.paidFrom"));

    sheet->unitsRow()->field()->setText(QStringLiteral("10"));
    // Units alone are not enough while the price is still empty.
    EXPECT_FALSE(sheet->canSave());
    sheet->useCurrentPriceButton()->click();
    EXPECT_EQ(sheet->priceRow()->text(), QStringLiteral("9,250"));
    EXPECT_TRUE(sheet->canSave());
    EXPECT_EQ(sheet->totalFigure()->text(), currency::formatMoney(92'500));
    EXPECT_TRUE(sheet->totalFigure()->caption().startsWith(QStringLiteral("BBCA \u00B7 10")));

    // The fee row comes with its chip, counts for a purchase and goes with its text.
    sheet->showFee(true);
    EXPECT_TRUE(sheet->feeRow()->isVisibleTo(sheet.get()));
    sheet->feeRow()->field()->setText(QStringLiteral("2500"));
    EXPECT_EQ(sheet->totalFigure()->text(), currency::formatMoney(95'000));
    sheet->setKind(AssetLotKind::sell);
    // A fee raises what a purchase costs and lowers what a sale brings: 92,500 + 2,500 = 95,000
    // before, 92,500 - 2,500 = 90,000 now.
    EXPECT_EQ(sheet->totalFigure()->text(), currency::formatMoney(90'000));
    EXPECT_EQ(sheet->walletRow()->label(), localize(u"spending.receivedIn"));
    // Selling more than is held into a listed wallet is refused; to another account it is not.
    sheet->setWallet(QStringLiteral("payroll"));
    EXPECT_FALSE(sheet->canSave());
    sheet->setWallet(QString());
    EXPECT_TRUE(sheet->canSave());
    // The limit on units held is for sales, so 10 can be bought from the same wallet that was just
    // refused.
    sheet->setKind(AssetLotKind::buy);
    sheet->setWallet(QStringLiteral("payroll"));

    sheet->save();
    ASSERT_EQ(calls.saved.size(), 1);
    const AssetLot& lot = calls.saved.front();
    EXPECT_FALSE(lot.id.isEmpty());
    EXPECT_EQ(lot.date, QStringLiteral("2025-03-10"));
    EXPECT_EQ(lot.units, 10);
    EXPECT_EQ(lot.price, 9'250);
    EXPECT_EQ(lot.fee, 2'500);
    EXPECT_EQ(lot.fromLineId, QStringLiteral("payroll"));
    EXPECT_EQ(lot.fxRate, std::nullopt);
    // The sheet closes after the answer has come back, so this waits instead of checking at once.
    EXPECT_TRUE(eventually([&] { return !sheet->isVisible(); }));
}

// Units and price are typed in the app's number form, grouped as the user types them, and the
// price's currency stands before the field rather than inside its prompt.
TEST_F(LotFormViews, FiguresAreGroupedAsTheyAreTyped)
{
    auto sheet = open(std::nullopt, std::nullopt);
    QLineEdit* units = sheet->unitsRow()->field();
    QLineEdit* price = sheet->priceRow()->field();
    EXPECT_EQ(price->placeholderText(), QStringLiteral("0"));
    // Sent as single key presses, unlike setText(), so the field regroups its text while the
    // cursor is in it.
    QTest::keyClicks(units, QStringLiteral("1500"));
    QTest::keyClicks(price, QStringLiteral("9500.5"));
    EXPECT_EQ(units->text(), QStringLiteral("1,500"));
    EXPECT_EQ(price->text(), QStringLiteral("9,500.5"));
    EXPECT_EQ(sheet->draft().priceText, QStringLiteral("9,500.5"));
    EXPECT_EQ(sheet->totalFigure()->text(), currency::formatMoney(1'500 * 9'500.5));
    sheet->save();
    ASSERT_EQ(calls.saved.size(), 1);
    EXPECT_EQ(calls.saved.front().units, 1'500);
    EXPECT_EQ(calls.saved.front().price, 9'500.5);
}

// Every figure of 10,000 or more, typed key by key, pasted or mended in the middle as a user does:
// the form keeps the text each field shows, reads it, totals it and offers Save.
TEST_F(LotFormViews, AFigureTypedKeyByKeyIsTheOneTheFormKeeps)
{
    for (const bool intoPrice : {false, true})
        for (const auto& c : testsupport::typedAmounts()) {
            SCOPED_TRACE(std::string(intoPrice ? "price: " : "units: ") + c.what);
            // A fresh sheet for each case, so no text or cursor position carries over from the one
            // before.
            auto sheet = open(std::nullopt, std::nullopt);
            QLineEdit* typed = (intoPrice ? sheet->priceRow() : sheet->unitsRow())->field();
            QLineEdit* other = (intoPrice ? sheet->unitsRow() : sheet->priceRow())->field();
            // The other figure is 2, so the total expected below is twice the case's value
            // whichever field is being tested. Save needs both fields filled.
            other->setFocus();
            QTest::keyClicks(other, QStringLiteral("2"));
            typed->setFocus();
            c.type(typed);
            EXPECT_EQ(typed->text(), QString::fromUtf8(c.shown));
            EXPECT_EQ(intoPrice ? sheet->draft().priceText : sheet->draft().unitsText, typed->text());
            const auto* issue = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("lotIssue"));
            ASSERT_NE(issue, nullptr);
            EXPECT_FALSE(issue->isVisibleTo(sheet.get())) << issue->text().toStdString();
            EXPECT_TRUE(sheet->canSave());
            EXPECT_EQ(sheet->totalFigure()->text(), currency::formatMoney(2 * c.value));
            sheet->save();
            ASSERT_EQ(calls.saved.size(), 1);
            EXPECT_EQ(intoPrice ? calls.saved.front().price : calls.saved.front().units, c.value);
            // The record belongs to the fixture and outlives this sheet. Without clearing it, the
            // next case would find two lots and fail the size check.
            calls.saved.clear();
        }
}

TEST_F(LotFormViews, ARefusedSaveKeepsTheSheetAndItsValues)
{
    calls.answer = false;
    auto sheet = open(std::nullopt, std::nullopt);
    EXPECT_FALSE(sheet->useCurrentPriceButton());
    sheet->unitsRow()->field()->setText(QStringLiteral("1.5"));
    sheet->priceRow()->field()->setText(QStringLiteral("1000"));
    sheet->save();
    ASSERT_EQ(calls.saved.size(), 1);
    EXPECT_EQ(calls.saved.front().units, 1.5);
    // Gives a queued close the chance to run; otherwise the sheet could look open here merely
    // because its events were still waiting.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->isVisible());
    // The refusal has to end the saving state too, so that the user can try again with the same
    // values.
    EXPECT_FALSE(sheet->isSavingLot());
    EXPECT_EQ(sheet->unitsRow()->text(), QStringLiteral("1.5"));
    EXPECT_TRUE(sheet->canSave());
}

TEST_F(LotFormViews, AStoredLotOpensWithItsValuesAndIsDeletedAfterAsking)
{
    AssetLot stored;
    stored.id = QStringLiteral("lot-1");
    stored.date = QStringLiteral("2025-02-01");
    stored.type = AssetLotKind::sell;
    stored.units = 2;
    stored.price = 10'000;
    stored.note = QStringLiteral("rebalance");
    stored.fromLineId = QStringLiteral("payroll");
    auto sheet = open(stored);
    EXPECT_EQ(sheet->draft().kind, AssetLotKind::sell);
    EXPECT_EQ(sheet->unitsRow()->text(), QStringLiteral("2"));
    EXPECT_EQ(sheet->priceRow()->text(), QStringLiteral("10,000"));
    EXPECT_EQ(sheet->walletRow()->selection().toString(), QStringLiteral("payroll"));
    // This lot has a note and no fee, so one optional row is shown and the other is not.
    // isVisibleTo() asks about the row within the sheet.
    EXPECT_TRUE(sheet->noteRow()->isVisibleTo(sheet.get()));
    EXPECT_FALSE(sheet->feeRow()->isVisibleTo(sheet.get()));
    // Up to the 8 held and the 2 this sale already took.
    sheet->unitsRow()->field()->setText(QStringLiteral("10"));
    EXPECT_TRUE(sheet->canSave());
    sheet->unitsRow()->field()->setText(QStringLiteral("10.5"));
    EXPECT_FALSE(sheet->canSave());

    ASSERT_TRUE(sheet->deleteButton());
    sheet->deleteButton()->click();
    // The click only opens the question; the delete callback waits for its confirm button.
    EXPECT_TRUE(sheet->confirmingDelete());
    EXPECT_EQ(calls.deletes, 0);
    // The box and its button are found by object name, so renaming either one breaks this step.
    auto* box = sheet->findChild<QMessageBox*>(QStringLiteral("deleteLotConfirmation"));
    ASSERT_TRUE(box);
    box->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    ASSERT_TRUE(eventually([&] { return calls.deletes == 1; }));
    EXPECT_TRUE(eventually([&] { return !sheet->isVisible(); }));
}

// An edited lot hands over what the user changed; a lot deleted meanwhile keeps the sheet open
// saying why.
TEST_F(LotFormViews, AnEditedLotHandsOverItsChangeAndSaysWhenTheLotWasDeleted)
{
    AssetLot stored;
    stored.id = QStringLiteral("lot-1");
    stored.date = QStringLiteral("2025-02-01");
    stored.units = 2;
    stored.price = 10'000;
    calls.refusal = model::SaveOverRecordError::recordDeleted;
    auto sheet = open(stored);
    sheet->unitsRow()->field()->setText(QStringLiteral("3"));
    sheet->save();
    ASSERT_TRUE(eventually([&] { return !sheet->isSavingLot(); }));
    // One save with one changed field: units went from 2 to 3, while the date and price stayed as
    // stored and are left out.
    EXPECT_EQ(calls.edited, (QList<QStringList>{{QStringLiteral("units")}}));
    // An edit must not go through onSave as well, which would hand over the whole lot.
    EXPECT_TRUE(calls.saved.isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    auto* issue = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("lotIssue"));
    ASSERT_TRUE(issue);
    EXPECT_EQ(issue->text(), localize(u"forms.recordDeleted"));
}

}  // namespace lotFormSheetTest
