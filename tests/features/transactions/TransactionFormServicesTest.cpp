// The transaction sheets with the other areas' forms registered, as the application starts them.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "features/cards/CardTransactionFormSheet.h"
#include "features/categories/CategoryEditSheet.h"
#include "features/transactions/TransactionDetailSheet.h"
#include "features/transactions/TransactionFormServices.h"
#include "features/transactions/TransactionFormServicesSetup.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"
#include "ui/entry/EntryFields.h"

namespace transactionFormServicesTest {

using namespace featuretest;
using features::CardTransactionFormSheet;
using features::transactions::formServices;
using model::CreditLineType;
using model::TransactionTarget;

namespace {

class RegisteredServices : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        saved = formServices();
        features::registerTransactionFormServices();
    }
    void TearDown() override
    {
        // The base fixture is torn down first, so whatever it takes down still finds the
        // registered forms.
        SheetTest::TearDown();
        formServices() = saved;  // the other tests see the stand-ins again
    }
    // Reads the store anew on each call; the index has to exist in the installed document.
    const model::CreditLine& line(int index) { return store().state()->creditLines.at(index); }

    features::transactions::FormServices saved;
};

}  // namespace

TEST_F(RegisteredServices, EditingACardTransactionFromItsDetailOpensTheCardForm)
{
    // The id t2 is on both cards, at 250,000 on C and 70,000 on D, so the line in the target has
    // to decide which one is edited.
    install(testlite::withCategories(
        {testlite::card("C", CreditLineType::creditCard, std::nullopt,
                        {testlite::charge("t1", 100'000), testlite::charge("t2", 250'000)}),
         testlite::card("D", CreditLineType::debitCard, std::nullopt, {testlite::charge("t2", 70'000)})}));
    auto* detail =
        features::transactions::openTransactionDetailSheet(nullptr, *model, TransactionTarget::card(QStringLiteral("C"), QStringLiteral("t2")));
    ASSERT_TRUE(detail);
    detail->startEditing();
    // The cast gives null for a placeholder just as for no sheet at all, and the next check fails
    // in both cases.
    auto* form = qobject_cast<CardTransactionFormSheet*>(detail->editSheet());
    ASSERT_TRUE(form);  // not the "form unavailable" placeholder
    EXPECT_NE(form->objectName(), QStringLiteral("placeholderSheet"));
    EXPECT_EQ(form->form().line.id, QStringLiteral("C"));
    ASSERT_TRUE(form->form().existing);
    EXPECT_EQ(form->form().existing->id, QStringLiteral("t2"));
    EXPECT_EQ(form->findChild<ui::EntryHeroAmount*>(QStringLiteral("amountField"))->text(), QStringLiteral("250,000"));

    // Saving changes that transaction of that card and nothing else.
    form->setAmountText(QStringLiteral("300,000"));
    ASSERT_TRUE(run(form->save()));
    // Still two: the edit replaced t2 in its place instead of adding a transaction.
    ASSERT_EQ(line(0).transactions.size(), 2);
    EXPECT_EQ(line(0).transactions.at(0).amount, 100'000);
    EXPECT_EQ(line(0).transactions.at(1).id, QStringLiteral("t2"));
    EXPECT_EQ(line(0).transactions.at(1).amount, 300'000);
    // D's t2 shares the id but not the card, so it keeps its 70,000.
    EXPECT_EQ(line(1).transactions.first().amount, 70'000);
}

// The category editor reports the name as stored (trimmed) to the form, for either kind.
TEST_F(RegisteredServices, TheCategoryEditorReportsTheStoredName)
{
    install(testlite::withCategories({testlite::card("C")}));
    for (const bool income : {false, true}) {
        std::optional<QString> reported;
        // The sheet has no parent, so the pointer owns it. It is declared after the value its
        // callback writes to and is therefore destroyed before it.
        std::unique_ptr<QDialog> dialog(
            formServices().addCategorySheet(*model, income, [&](const QString& name) { reported = name; }, nullptr));
        auto* sheet = qobject_cast<features::categories::CategoryEditSheet*>(dialog.get());
        ASSERT_TRUE(sheet);
        // Loaded before the name is typed, so that loading cannot replace the typed text.
        sheet->loadInitialValues();
        sheet->nameField()->setText(QStringLiteral("  Pets "));
        // Emitting the signal stands for pressing Save, so the request takes the sheet's own path
        // to the store.
        Q_EMIT sheet->saveRequested();
        ASSERT_TRUE(eventually([&] { return reported.has_value(); })) << income;
        // The spaces typed around the name are gone: what is reported has to match what is stored,
        // or the form would select a category that does not exist.
        EXPECT_EQ(*reported, QStringLiteral("Pets"));
        const auto& custom = store().state()->customCategories;
        EXPECT_TRUE((income ? custom.income : custom.expense).contains(QStringLiteral("Pets"))) << income;
    }
}

// The folder follows the active account in the preferences: no key, no folder. The lookups here
// show it being worked out anew when the key changes, not fixed at registration.
TEST_F(RegisteredServices, ReceiptsLiveInTheActiveAccountsFolderOnly)
{
    auto& prefs = platform::UserDefaults::standard();
    prefs.remove(server::LocalAccountStorage::kActiveAccountKey);
    EXPECT_FALSE(formServices().receiptsFolder());
    const QString key(64, u'a');
    prefs.setString(server::LocalAccountStorage::kActiveAccountKey, key);
    EXPECT_EQ(formServices().receiptsFolder(), server::LocalAccountStorage::accountDirectory() + QStringLiteral("/Receipts"));
    // The account's key is part of the path, so two accounts do not share a receipts folder.
    EXPECT_TRUE(formServices().receiptsFolder()->contains(key));
    // The preferences outlive the test, so the key is taken out again for the tests that follow.
    prefs.remove(server::LocalAccountStorage::kActiveAccountKey);
}

}  // namespace transactionFormServicesTest
