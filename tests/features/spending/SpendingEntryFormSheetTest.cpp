// The entry form as a user drives it: keystrokes in its fields, its chips and buttons, and what
// reaches the document.

#include "features/FeaturesTestSupport.h"

#include "ui/page/TxWarningHint.h"
#include "features/spending/SpendingEntryFormSheet.h"
#include "ui/page/TransactionFormParts.h"
#include "features/FeatureDocuments.h"
#include "locale/Localize.h"
#include "platform/UserDefaults.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace spendingEntryFormSheetTest {

using namespace featuretest;
using model::AppData;
using model::SpendingType;
using features::spending::SpendingEntryFormSheet;

namespace {

// Tests install a document first, then open the form on it, reach its controls by object name or
// section id, and read the outcome from store().state(). Visibility is asked with
// isVisibleTo(sheet), which tells whether a part is hidden within the sheet.
class EntryForm : public SheetTest {
protected:
    // The check is EXPECT because ASSERT can't be used in a function that returns a value. Events
    // are processed before returning so that work queued while opening is done before a test
    // touches the widgets.
    SpendingEntryFormSheet* open(features::spending::EntryFormSeed seed = {})
    {
        auto* sheet = features::spending::openEntryForm(nullptr, areaContext(), std::move(seed));
        EXPECT_TRUE(sheet);
        QCoreApplication::processEvents();
        return sheet;
    }
    // Keys go in one at a time, as from a keyboard, so the field's own formatting and the form's
    // updates run along the way. The field is not cleared first.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    static QLineEdit* field(QWidget* sheet, const char* name) { return sheet->findChild<QLineEdit*>(QLatin1String(name)); }
    // A missing button fails here by name instead of crashing, but ASSERT leaves only this helper;
    // the calling test goes on.
    static void click(QWidget* sheet, const char* name)
    {
        auto* button = sheet->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        button->click();
        QCoreApplication::processEvents();
    }
    static bool saveEnabled(SpendingEntryFormSheet* sheet) { return sheet->saveButton()->isEnabled(); }
    // A hidden hint counts as no hint, whatever text its label still holds.
    static QString hint(SpendingEntryFormSheet* sheet)
    {
        if (!sheet->section(QStringLiteral("hint"))->isVisibleTo(sheet)) return {};
        return sheet->findChild<features::transactions::TxWarningHint*>(QStringLiteral("hintText"))->text();
    }
};

}  // namespace

TEST_F(EntryForm, NewcomersPathThroughTheForm)
{
    install(testlite::withCategories());
    SpendingEntryFormSheet* sheet = open();
    EXPECT_FALSE(saveEnabled(sheet));
    type(sheet->amountField()->field(), QStringLiteral("100000"));
    // The field groups the digits itself while they are typed.
    EXPECT_EQ(sheet->amountField()->text(), QStringLiteral("100,000"));
    click(sheet, "adminFeeChip");
    type(field(sheet, "adminFeeField"), QStringLiteral("5000"));
    click(sheet, "reimbursedChip");
    type(field(sheet, "reimbursedField"), QStringLiteral("30000"));
    ASSERT_TRUE(saveEnabled(sheet));
    // The sheet may be deleted once it closes, so the raw pointer can't be asked afterwards.
    // QPointer turns null on deletion, and the wait below accepts either a deleted or a hidden
    // sheet.
    QPointer<SpendingEntryFormSheet> guard(sheet);
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return !guard || !guard->isVisible(); }));
    ASSERT_EQ(store().state()->spendingEntries.size(), 1);
    const model::SpendingEntry saved = store().state()->spendingEntries.first();
    // The entry stores what was really spent: 100,000 plus the 5,000 fee, less 30,000 reimbursed,
    // is 75,000.
    EXPECT_EQ(saved.amount, 75'000);

    // Reopened on the entry: the amount as typed; saved untouched, nothing changes.
    const AppData before = *store().state();
    features::spending::EntryFormSeed seed;
    seed.entry = saved;
    sheet = open(seed);
    // The form works back from the stored sum: 75,000 less the 5,000 fee, plus 30,000 reimbursed,
    // is the 100,000 first typed. Showing 75,000 here would count the fee and the reimbursement
    // twice on the next save.
    EXPECT_EQ(sheet->amountField()->text(), QStringLiteral("100,000"));
    EXPECT_EQ(field(sheet, "reimbursedField")->text(), QStringLiteral("30,000"));
    guard = sheet;
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return !guard || !guard->isVisible(); }));
    // Compares the whole document, so a stray change outside this entry would fail too.
    EXPECT_EQ(*store().state(), before);

    // 105,001 reimbursed cannot be saved, and the hint says why.
    sheet = open(seed);
    QLineEdit* back = field(sheet, "reimbursedField");
    // Selecting the text makes the typed digits replace 30,000 instead of joining it.
    back->selectAll();
    // One above the limit: the amount of 100,000 and the fee of 5,000 allow 105,000 at most.
    type(back, QStringLiteral("105001"));
    EXPECT_FALSE(saveEnabled(sheet));
    EXPECT_EQ(hint(sheet), QStringLiteral("The reimbursed part can't be more than the amount and the admin fee together."));
    QTest::keyClick(sheet, Qt::Key_Return);  // Return does nothing while it cannot save
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(*store().state(), before);
}

TEST_F(EntryForm, YenOnADollarCardIsChargedInDollarsAndKeepsTheYen)
{
    // Rates are rupiah for one unit: 1,000 yen are 100,000 rupiah, which at 16,000 to the dollar
    // makes 6.25 dollars. The same two rates give 16,000 / 100 = 160 yen to the dollar. They are
    // set before the form opens and held for the whole test.
    const ScopedRates rates(testlite::rates({{"JPY", 100}, {"USD", 16'000}}));
    install(testlite::withCategories({testlite::card("usd", model::CreditLineType::creditCard, QStringLiteral("USD"))}));
    SpendingEntryFormSheet* sheet = open();
    sheet->chooseExpenseCard(QStringLiteral("usd"));
    // The charged amount appears only once the entry's currency differs from the card's.
    EXPECT_FALSE(sheet->section(QStringLiteral("charged"))->isVisibleTo(sheet));
    sheet->pickCurrency(QStringLiteral("JPY"));
    type(sheet->amountField()->field(), QStringLiteral("1000"));
    ASSERT_TRUE(sheet->section(QStringLiteral("charged"))->isVisibleTo(sheet));
    EXPECT_EQ(field(sheet, "chargedField")->text(), QStringLiteral("6.25"));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("rateText"))->text(), QStringLiteral("today $1 = \u00a5160.00"));
    // A card expense needs a description before it saves.
    EXPECT_FALSE(saveEnabled(sheet));
    EXPECT_TRUE(sheet->isDescriptionOutlined());
    EXPECT_EQ(hint(sheet), QStringLiteral("Enter a description"));
    type(sheet->descriptionField()->field(), QStringLiteral("Ichiran"));
    ASSERT_TRUE(saveEnabled(sheet));
    QPointer<SpendingEntryFormSheet> guard(sheet);
    sheet->saveButton()->click();
    ASSERT_TRUE(eventually([&] { return !guard || !guard->isVisible(); }));
    // Paying by card puts the expense among the card's transactions. It carries three amounts:
    // 6.25 in the card's currency, 100,000 in rupiah, and the 1,000 yen as typed.
    const model::Transaction t = store().state()->creditLines.first().transactions.first();
    EXPECT_EQ(t.currencyAmount, 6.25);
    EXPECT_EQ(t.amount, 100'000);
    EXPECT_EQ(t.foreignCurrency, QStringLiteral("JPY"));
    EXPECT_EQ(t.foreignAmount, 1'000.0);
    // Saved with a card: the remembered currency of card-less entries stays as it was.
    EXPECT_FALSE(platform::UserDefaults::standard().stringValue(features::spending::kLastEntryCurrencyKey));
}

TEST_F(EntryForm, TenOnADollarCardWithoutARateIsNeverStoredAsRupiah)
{
    // An empty set of rates, so dollars can't be turned into rupiah.
    const ScopedRates rates(currency::FxRates{});
    install(testlite::withCategories({testlite::card("usd", model::CreditLineType::creditCard, QStringLiteral("USD"))}));
    SpendingEntryFormSheet* sheet = open();
    sheet->chooseExpenseCard(QStringLiteral("usd"));
    // The description is filled in first, because a card expense without one can't be saved
    // either; this leaves the missing rate as the only obstacle.
    type(sheet->descriptionField()->field(), QStringLiteral("Books"));
    type(sheet->amountField()->field(), QStringLiteral("10"));
    EXPECT_FALSE(saveEnabled(sheet));
    EXPECT_EQ(hint(sheet), QStringLiteral("No exchange rate for USD yet. Add one to save this amount."));
    QTest::keyClick(sheet, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Return must not get past the disabled button: a saved 10 would have no rupiah value to go
    // with it.
    EXPECT_TRUE(store().state()->creditLines.first().transactions.isEmpty());
}

TEST_F(EntryForm, AnEntryChangedElsewhereIsNotOverwrittenUnseen)
{
    AppData d = testlite::withCategories();
    model::SpendingEntry e = testlite::entry("e", 50'000);
    d.spendingEntries = {e};
    install(d);
    features::spending::EntryFormSeed seed;
    seed.entry = e;
    SpendingEntryFormSheet* sheet = open(seed);
    type(sheet->descriptionField()->field(), QStringLiteral("Mine"));

    // A sync brings the partner's edit while the form is open.
    model::SpendingEntry theirs = e;
    // The partner changes two fields: the description, which the user has also typed over, and the
    // amount, which the user left alone. The second save must treat them differently.
    theirs.amount = 80'000;
    theirs.description = QStringLiteral("Theirs");
    store().replaceState(d.withSpendingEntries({theirs}));
    // The first save finds that the stored entry no longer matches the one the form was opened on,
    // so it writes nothing and only shows the hint.
    sheet->saveButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(store().state()->spendingEntries.first().description, QStringLiteral("Theirs"));
    EXPECT_EQ(hint(sheet), QStringLiteral("This transaction was just changed elsewhere. Check it and save again."));

    // Saving again, having seen it, goes ahead with what the user typed, and keeps the partner's
    // amount the user did not touch.
    QPointer<SpendingEntryFormSheet> guard(sheet);
    sheet->saveButton()->click();
    ASSERT_TRUE(eventually([&] { return !guard || !guard->isVisible(); }));
    EXPECT_EQ(store().state()->spendingEntries.first().description, QStringLiteral("Mine"));
    // The 50,000 the form was opened with must not be written back over the newer 80,000.
    EXPECT_EQ(store().state()->spendingEntries.first().amount, 80'000);
}

// Deleted by a sync while the form is open: nothing is saved, no entry is added anew, and the form
// stays open with what was typed and says why.
TEST_F(EntryForm, AnEntryDeletedWhileTheFormIsOpenIsNotBroughtBack)
{
    AppData d = testlite::withCategories();
    model::SpendingEntry e = testlite::entry("e", 50'000);
    d.spendingEntries = {e};
    install(d);
    features::spending::EntryFormSeed seed;
    seed.entry = e;
    SpendingEntryFormSheet* sheet = open(seed);
    type(sheet->descriptionField()->field(), QStringLiteral("Mine"));
    store().replaceState(d.withSpendingEntries({}));
    // Two attempts, because for an entry that was merely changed the second save goes through. For
    // a deleted one it must be refused again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sheet->saveButton()->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_TRUE(store().state()->spendingEntries.isEmpty());
        auto* issue = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("amountIssue"));
        ASSERT_TRUE(issue);
        EXPECT_TRUE(issue->isVisibleTo(sheet));
        EXPECT_EQ(issue->text(), locale::localize(u"forms.recordDeleted"));
        EXPECT_EQ(sheet->descriptionField()->field()->text(), QStringLiteral("Mine"));
    }
}

TEST_F(EntryForm, SectionsComeAndGoWithTheTypeAndTheCard)
{
    install(testlite::withCategories({testlite::card("k", model::CreditLineType::creditCard)}));
    features::spending::EntryFormSeed seed;
    bool handedOver = false;
    // The callback writes to a local through a reference, so it may only run while this test does.
    // It has to be in the seed before the form opens, as open() takes the seed by value.
    seed.onMoreCardOptions = [&](const QString& lineId, const model::spending::CardFormSeed& cardSeed) {
        // The amount is handed over as the field shows it, grouped: 20000 typed arrives as
        // "20,000".
        handedOver = lineId == u"k" && cardSeed.amountText == u"20,000";
    };
    SpendingEntryFormSheet* sheet = open(seed);
    const auto visible = [&](const char* id) { return sheet->section(QLatin1String(id))->isVisibleTo(sheet); };
    EXPECT_TRUE(visible("extras"));
    EXPECT_FALSE(sheet->findChild<QWidget*>(QStringLiteral("moreCardOptions"))->isVisibleTo(sheet));
    // With no entry in the seed there is nothing to delete, so the section isn't there at all,
    // rather than hidden. Calling visible("delete") here would read through a null pointer.
    EXPECT_EQ(sheet->section(QStringLiteral("delete")), nullptr);
    type(sheet->amountField()->field(), QStringLiteral("20000"));
    sheet->chooseExpenseCard(QStringLiteral("k"));
    EXPECT_EQ(sheet->descriptionField()->field()->placeholderText(), QStringLiteral("Weekly groceries"));
    ASSERT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("moreCardOptions"))->isVisibleTo(sheet));
    click(sheet, "moreCardOptions");
    EXPECT_TRUE(handedOver);

    // Changing the type drops the parts that belong to expenses and moves the category to one for
    // income, but the typed amount has to survive.
    sheet->setType(SpendingType::income);
    EXPECT_FALSE(visible("extras"));
    EXPECT_FALSE(visible("charged"));
    EXPECT_FALSE(sheet->findChild<QWidget*>(QStringLiteral("moreCardOptions"))->isVisibleTo(sheet));
    EXPECT_EQ(sheet->form().category, QStringLiteral("salary"));
    EXPECT_EQ(sheet->amountField()->text(), QStringLiteral("20,000"));
}

TEST_F(EntryForm, DeletingAsksFirstAndAFailedDeletionKeepsTheSheet)
{
    AppData d = testlite::withCategories();
    const model::SpendingEntry e = testlite::entry("e", 50'000);
    d.spendingEntries = {e};
    install(d);
    features::spending::EntryFormSeed seed;
    seed.entry = e;
    SpendingEntryFormSheet* sheet = open(seed);
    ASSERT_TRUE(sheet->section(QStringLiteral("delete")));

    // Removed elsewhere meanwhile: the deletion fails and the sheet stays.
    store().replaceState(d.withSpendingEntries({}));
    // This only brings up the question; the deletion starts when its confirm button is pressed.
    sheet->confirmDelete();
    ASSERT_TRUE(sheet->deleteConfirmation());
    sheet->deleteConfirmation()->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->isVisible());

    // With the entry back in the document, the same sheet must be able to ask again and succeed,
    // so the failed attempt may not leave it stuck.
    store().replaceState(d);
    QPointer<SpendingEntryFormSheet> guard(sheet);
    sheet->confirmDelete();
    sheet->deleteConfirmation()->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    ASSERT_TRUE(eventually([&] { return !guard || !guard->isVisible(); }));
    EXPECT_TRUE(store().state()->spendingEntries.isEmpty());
}

}  // namespace spendingEntryFormSheetTest
