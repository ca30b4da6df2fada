// The transaction sheets with the other areas' forms registered, as the application starts them (the
// test program registers every area before its first test).

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "features/cards/CardTransactionFormSheet.h"
#include "features/categories/CategoryEditSheet.h"
#include "features/spending/SpendingEntryFormSheet.h"
#include "features/transactions/TransactionDetailSheet.h"
#include "interface/AreaContext.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CategoryServices.h"
#include "ui/page/services/TransactionServices.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"

namespace transactionFormServicesTest {

using namespace featuretest;
using features::CardTransactionFormSheet;
using model::CreditLineType;
using model::transactions::TransactionTarget;

namespace {

// Shortcuts to the document in the store and to the services of the registered areas.
class RegisteredServices : public SheetTest {
protected:
    // Needs a document in the store, so install() comes first. The line is looked up on every
    // call, which lets a check after a save read the current state and not an older reference.
    const model::CreditLine& line(int index) { return store().state()->creditLines.at(index); }
    const features::AreaServices& services() { return areaContext().services(); }
};

}  // namespace

// Follows the edit path from the detail sheet to the form it opens, then through the save to the
// stored document.
TEST_F(RegisteredServices, EditingACardTransactionFromItsDetailOpensTheCardForm)
{
    // Both cards hold a transaction t2, 250,000 on C and 70,000 on D. A lookup by transaction id
    // alone could hit the wrong card, and the amounts reveal which one was taken.
    install(testlite::withCategories(
        {testlite::card("C", CreditLineType::creditCard, std::nullopt,
                        {testlite::charge("t1", 100'000), testlite::charge("t2", 250'000)}),
         testlite::card("D", CreditLineType::debitCard, std::nullopt, {testlite::charge("t2", 70'000)})}));
    auto* detail =
        features::transactions::openTransactionDetailSheet(nullptr, areaContext(), TransactionTarget::card(QStringLiteral("C"), QStringLiteral("t2")));
    ASSERT_TRUE(detail);
    detail->startEditing();
    // The cast gives null for any other kind of sheet, so the assertion below also proves the
    // type.
    auto* form = qobject_cast<CardTransactionFormSheet*>(detail->editSheet());
    ASSERT_TRUE(form);  // not the "form unavailable" placeholder
    EXPECT_NE(form->objectName(), QStringLiteral("placeholderSheet"));
    EXPECT_EQ(form->form().line.id, QStringLiteral("C"));
    ASSERT_TRUE(form->form().existing);
    EXPECT_EQ(form->form().existing->id, QStringLiteral("t2"));
    EXPECT_EQ(form->findChild<ui::EntryHeroAmount*>(QStringLiteral("amountField"))->text(), QStringLiteral("250,000"));

    // Saving changes that transaction of that card and nothing else.
    form->setAmountText(QStringLiteral("300,000"));
    // run() waits for the save to end, so the checks below see its result.
    ASSERT_TRUE(run(form->save()));
    // Still two transactions: the edit replaced t2 and was not appended as a third. The assertion
    // also guards the access at index 1.
    ASSERT_EQ(line(0).transactions.size(), 2);
    EXPECT_EQ(line(0).transactions.at(0).amount, 100'000);
    EXPECT_EQ(line(0).transactions.at(1).id, QStringLiteral("t2"));
    EXPECT_EQ(line(0).transactions.at(1).amount, 300'000);
    EXPECT_EQ(line(1).transactions.first().amount, 70'000);
}

// The category editor reports the name as stored (trimmed) to the form, for either kind.
TEST_F(RegisteredServices, TheCategoryEditorReportsTheStoredName)
{
    // Installed once for both passes. The first stores Pets as an expense category, the second
    // stores the same name as an income category beside it.
    install(testlite::withCategories({testlite::card("C")}));
    for (const bool income : {false, true}) {
        // Fresh in each pass, so the income pass cannot succeed on the name reported for the
        // expense one. It is declared before the dialog, whose callback refers to it, and so
        // outlives it.
        std::optional<QString> reported;
        std::unique_ptr<QDialog> dialog(
            services().categories()->addCategorySheet(areaContext(), income, [&](const QString& name) { reported = name; }, nullptr));
        auto* sheet = qobject_cast<features::categories::CategoryEditSheet*>(dialog.get());
        ASSERT_TRUE(sheet);
        // Loading comes before typing, as initial values arriving later could overwrite the name.
        sheet->loadInitialValues();
        sheet->nameField()->setText(QStringLiteral("  Pets "));
        Q_EMIT sheet->saveRequested();
        // The report may come after the signal returns, so it is awaited, and asserted before it
        // is dereferenced.
        ASSERT_TRUE(eventually([&] { return reported.has_value(); })) << income;
        EXPECT_EQ(*reported, QStringLiteral("Pets"));
        const auto& custom = store().state()->customCategories;
        EXPECT_TRUE((income ? custom.income : custom.expense).contains(QStringLiteral("Pets"))) << income;
    }
}

// A new account has no categories yet: every form that chooses one still offers to add the first,
// and the category added there becomes the form's choice.
TEST_F(RegisteredServices, EveryFormWithCategoriesOffersANewAccountItsFirstOne)
{
    // Built by hand so that the custom category lists start empty. The one card is there for the
    // card form, which needs a line to charge.
    model::AppData empty;
    empty.creditLines = {testlite::card("C")};
    install(empty);
    // Returns a function that opens the form later. The seed is captured by value because this
    // local one is gone by the time the function runs.
    const auto entryForm = [this](model::SpendingType type) {
        features::spending::EntryFormSeed seed;
        seed.type = type;
        return [this, seed] { return static_cast<QDialog*>(features::spending::openEntryForm(nullptr, areaContext(), seed)); };
    };
    // The cases share one document and each opens its form only on its turn. Their names differ,
    // so a chip for Gifts cannot stem from the Pets case before it.
    const struct {
        const char* form;
        const char* added;
        bool income;
        std::function<QDialog*()> open;
    } cases[] = {
        {"card charge", "Pets", false,
         [this] {
             QDialog* form = features::makeCardTransactionFormSheet(areaContext(), store(), line(0), std::nullopt, false,
                                                                    std::nullopt, nullptr);
             // A child counts as visible only when its window is shown, and the check on the add
             // button relies on that.
             form->show();
             return form;
         }},
        {"expense entry", "Gifts", false, entryForm(model::SpendingType::expense)},
        {"income entry", "Bonus", true, entryForm(model::SpendingType::income)},
    };
    for (const auto& c : cases) {
        // Becomes null if the form is deleted meanwhile, which is why the polling below and the
        // final close test it first.
        QPointer<QDialog> form = c.open();
        ASSERT_TRUE(form) << c.form;
        auto* add = form->findChild<QAbstractButton*>(QStringLiteral("addCategory"));
        ASSERT_TRUE(add) << c.form;
        EXPECT_TRUE(add->isVisible()) << c.form;
        add->click();
        // The editor is searched for right after the click and among the form's children, so it
        // must open at once and belong to the form.
        auto* editor = form->findChild<features::categories::CategoryEditSheet*>();
        ASSERT_TRUE(editor) << c.form;
        editor->loadInitialValues();
        editor->nameField()->setText(QLatin1String(c.added));
        Q_EMIT editor->saveRequested();
        const QString chip = QStringLiteral("category:") + QLatin1String(c.added);
        // The chip is looked up again in each round, since it may appear only after the save.
        // Being present is not enough: a selected chip shows that the form took the new category
        // as its choice.
        EXPECT_TRUE(eventually([&] {
            auto* chosen = form ? form->findChild<ui::EntrySelectChip*>(chip) : nullptr;
            return chosen && chosen->isVisible() && chosen->isSelected();
        })) << c.form;
        const auto& custom = store().state()->customCategories;
        EXPECT_TRUE((c.income ? custom.income : custom.expense).contains(QLatin1String(c.added))) << c.form;
        if (form) form->close();
    }
}

// Without an active account there is no receipts folder at all, rather than a common one.
TEST_F(RegisteredServices, ReceiptsLiveInTheActiveAccountsFolderOnly)
{
    auto& prefs = platform::UserDefaults::standard();
    prefs.remove(server::LocalAccountStorage::kActiveAccountKey);
    EXPECT_FALSE(services().transactions()->receiptsFolder());
    const QString key(64, u'a');
    prefs.setString(server::LocalAccountStorage::kActiveAccountKey, key);
    EXPECT_EQ(services().transactions()->receiptsFolder(), server::LocalAccountStorage::accountDirectory() + QStringLiteral("/Receipts"));
    // The comparison above would also hold if both paths ignored the key. Finding the key in the
    // path ties the folder to this account.
    EXPECT_TRUE(services().transactions()->receiptsFolder()->contains(key));
    // Leaves no active account behind for whatever runs next.
    prefs.remove(server::LocalAccountStorage::kActiveAccountKey);
}

}  // namespace transactionFormServicesTest
