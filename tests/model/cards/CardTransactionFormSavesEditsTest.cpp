// The card transaction form saves over a stored transaction only what its user changed, whatever
// reached the transaction while the form was open.

#include "model/TestDocuments.h"
#include "model/cards/CardTransactionForm.h"
#include "model/transactions/CardTransactionChanges.h"
#include "support/RecordPatchCases.h"

#include "currency/FxRates.h"

#include <gtest/gtest.h>

namespace cardTransactionFormSavesEditsTest {

using namespace pennrook::model;
using namespace pennrook::model::cards;
using namespace testdocs;

namespace {

const QDateTime kNow(QDate(2025, 3, 10), QTime(9, 0));
const calendar::Clock at = calendar::Clock::fixed(QDateTime(QDate(2025, 3, 10), QTime(8, 15), QTimeZone::utc()), QTimeZone::utc());

// A charge filled in every field; variant 1 differs from variant 0 in each. Both are funded from a
// debit line and paid back into another, as a charge the form edits can be.
Transaction filledCharge(int v)
{
    const bool a = v == 0;
    Transaction t;
    t.id = QStringLiteral("t");
    t.date = a ? QStringLiteral("2025-03-01") : QStringLiteral("2025-03-04");
    t.createdAt = a ? QStringLiteral("2025-03-01T01:00:00Z") : QStringLiteral("2025-03-04T02:00:00Z");
    t.description = a ? QStringLiteral("Dinner") : QStringLiteral("Theirs");
    t.amount = a ? 52'500 : 80'000;
    t.category = a ? QStringLiteral("foods_dining") : QStringLiteral("shopping");
    t.subcategory = a ? QStringLiteral("Coffee") : QStringLiteral("Shoes");
    t.earnsPoints = a;
    t.pointsOverride = a ? 12 : 40;
    t.doubledOverride = !a;
    t.foreignCurrency = a ? QStringLiteral("USD") : QStringLiteral("SGD");
    t.foreignAmount = a ? 3.5 : 7;
    t.channel = a ? QStringLiteral("online") : QStringLiteral("offline");
    t.earnsCashback = !a;
    t.cashbackOverride = a ? 100 : 700;
    t.fundedByDebitLineId = a ? QStringLiteral("D") : QStringLiteral("D2");
    t.fundedByDebitTransactionId = a ? QStringLiteral("mA") : QStringLiteral("mB");
    t.adminFee = a ? 2'500 : 4'000;
    t.reimbursedAmount = a ? 20'000 : 30'000;
    t.reimbursedPending.reset();  // paid back into a line, as the app records it
    t.reimbursedToLineId = QStringLiteral("R");
    t.reimbursedTransactionId = QStringLiteral("pA");
    t.reimbursedDate = QStringLiteral("2025-03-05");
    t.recordedByAccountId = a ? 7 : 8;
    t.captureSource = a ? QStringLiteral("bank-message") : QStringLiteral("receipt");
    t.billed = a;
    t.assetId = a ? QStringLiteral("asset-a") : QStringLiteral("asset-b");
    t.assetLotId = a ? QStringLiteral("lot-a") : QStringLiteral("lot-b");
    t.currencyAmount = a ? 3.25 : 5;
    return t;
}

// The payback's four links, which the save keeps in step with the payback transaction as one: a
// document that took some of them from another charge would be no charge the app writes.
const QStringList kPaybackLinks{"reimbursedPending", "reimbursedToLineId", "reimbursedTransactionId", "reimbursedDate"};

// The card "A" holding `charge` (when there is one), the debit lines that may fund it, each holding
// either mirror, and the line its payback went to.
AppData documentHolding(const std::optional<Transaction>& charge)
{
    AppData d;
    CreditLine card = line(QStringLiteral("A"), CreditLineType::creditCard, 50'000'000);
    card.bankName = QStringLiteral("Harbor");
    card.productName = QStringLiteral("Gold");
    if (charge) card.transactions = {*charge};
    d.creditLines.append(card);
    for (const char* id : {"D", "D2"})
        d.creditLines.append(line(QLatin1String(id), CreditLineType::debitCard, 0,
                                  {tx(QStringLiteral("mA"), QStringLiteral("2025-03-01"), 50'000),
                                   tx(QStringLiteral("mB"), QStringLiteral("2025-03-01"), 50'000)}));
    d.creditLines.append(line(QStringLiteral("R"), CreditLineType::debitCard, 0,
                              {tx(QStringLiteral("pA"), QStringLiteral("2025-03-05"), -20'000)}));
    return d;
}

CardTransactionForm::Inputs inputs(const AppData& d)
{
    CardTransactionForm::Inputs in;
    in.lines = d.creditLines;
    in.today = kNow.date();
    return in;
}

pennrook::currency::FxRates rates()
{
    return testdocs::rates({{"USD", 15'000}, {"SGD", 11'000}});
}

// The form opened on `opened` (as the document held it), edited by `edit` or not, saved over a
// document that holds `inDocument` now (or no charge at all).
SaveOverRecord saveForm(const Transaction& opened, const std::optional<Transaction>& inDocument,
                        const std::function<void(CardTransactionForm&)>& edit)
{
    const AppData then = documentHolding(opened);
    const CardTransactionForm opening =
        CardTransactionForm::open(then.creditLines.first(), opened, false, std::nullopt, inputs(then), rates(), kNow);
    CardTransactionForm form = opening;
    if (edit) edit(form);
    const AppData now = documentHolding(inDocument);
    auto draft = form.draft(inputs(now), rates());
    if (!draft) {
        ADD_FAILURE() << "the form did not save";
        return now;
    }
    if (auto first = opening.draft(inputs(now), rates()))
        draft->opening = std::make_shared<const transactions::CardTransactionDraft>(std::move(*first));
    const auto save = transactions::prepareCardTransactionSave(*draft, at, pennrook::locale::AppLanguage::en);
    return transactions::savingCardTransaction(now, save, rates(), at);
}

std::expected<Transaction, SaveOverRecordError> chargeIn(const SaveOverRecord& saved)
{
    if (!saved) return std::unexpected(saved.error());
    for (const Transaction& t : lineOf(*saved, "A").transactions)
        if (t.id == u"t") return t;
    ADD_FAILURE() << "the charge has gone from its card";
    return Transaction{};
}

}  // namespace

TEST(CardTransactionFormSavesEdits, OnlyTheUsersEditOverEveryFieldChangedMeanwhile)
{
    const auto edit = [](CardTransactionForm& f) { f.description = QStringLiteral("Edited"); };
    testsupport::FormSaveCheck<Transaction> check{
        .opened = filledCharge(0),
        .other = filledCharge(1),
        .save = [&](const Transaction& inDocument, bool withEdit) {
            return chargeIn(saveForm(filledCharge(0), inDocument, withEdit ? std::function(edit) : nullptr));
        },
        .edit = [](Transaction& t) { t.description = QStringLiteral("Edited"); },
        .fixed = QStringList{QStringLiteral("id")} + kPaybackLinks,
    };
    testsupport::expectSavesOnlyTheEdit(check);
}

// Where the payback went, changed on another device while the form was open, stays as it is when
// the user saves without picking another; a pick of their own is saved.
TEST(CardTransactionFormSavesEdits, APaybackRecordedMeanwhileStaysUnlessTheUserPicksAnother)
{
    Transaction opened = filledCharge(0);
    opened.reimbursedToLineId.reset();
    opened.reimbursedTransactionId.reset();
    opened.reimbursedDate.reset();
    opened.reimbursedPending = true;
    const Transaction meanwhile = filledCharge(0);  // paid back into R meanwhile
    const auto kept = chargeIn(saveForm(opened, meanwhile, nullptr));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, meanwhile);

    const auto cash = chargeIn(saveForm(opened, meanwhile, [](CardTransactionForm& f) { f.paybackChoice = PaybackChoice::cash(); }));
    ASSERT_TRUE(cash.has_value());
    EXPECT_FALSE(cash->reimbursedToLineId);
    EXPECT_FALSE(cash->reimbursedPending.value_or(false));
    EXPECT_TRUE(cash->reimbursedDate);
}

TEST(CardTransactionFormSavesEdits, AChargeDeletedMeanwhileIsNotBroughtBack)
{
    const auto saved = saveForm(filledCharge(0), std::nullopt, [](CardTransactionForm& f) { f.description = QStringLiteral("Edited"); });
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), SaveOverRecordError::recordDeleted);
}

}  // namespace cardTransactionFormSavesEditsTest
