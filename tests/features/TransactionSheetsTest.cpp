// Which form the new- and edit-transaction sheets open, and the hand-over from the entry form to the
// card form: the transactions area's sheets with the spending and cards areas' forms.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"
#include "features/cards/CardSheetTestSupport.h"

#include "features/cards/CardTransactionFormSheet.h"
#include "features/spending/SpendingEntryFormSheet.h"
#include "ui/page/TransactionFormParts.h"
#include "support/areas/ActiveRegistry.h"
#include "ui/page/services/CardServices.h"
#include "ui/page/Registry.h"
#include "features/transactions/TransactionSheets.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntrySheet.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>

namespace transactionSheetsTest {

using namespace featuretest;
using features::spending::SpendingEntryFormSheet;
using features::transactions::NewTransactionRequest;
using model::CreditLineType;
using model::transactions::TransactionTarget;

namespace {

// Stands in for the card area's form and notes what it was opened with.
struct CardFormCall {
    // Just the id is kept, so a check tells which card was picked without comparing whole lines.
    QString lineId;
    // Filled when a recorded transaction is opened for editing; the edit test reads the
    // transaction's id back from here.
    std::optional<model::Transaction> existing;
    bool isPayment = false;
    // Carries what the user had already typed in the entry form. The hand-over test reads its
    // amount text back.
    std::optional<model::spending::CardFormSeed> seed;
};

// The card area with its transaction form stood in for; the rest is the card area's own.
class RecordingCards final : public features::CardServices {
public:
    // Keeps a reference to the wrapped services and a pointer to the caller's list and owns
    // neither, so both must outlive this object.
    RecordingCards(const features::CardServices& cards, QList<CardFormCall>& calls) : m_cards(cards), m_calls(&calls) {}

    // The one call that is intercepted. It records its arguments and returns an empty dialog, so a
    // test sees which form was asked for without building the real one; the other overrides pass
    // straight through to the wrapped services.
    QDialog* transactionForm(app::AreaContext&, app::DocumentView&, const model::CreditLine& line,
                             const std::optional<model::Transaction>& existing, bool isPayment,
                             const std::optional<model::spending::CardFormSeed>& seed, QWidget* parent) const override
    {
        // The braces fill CardFormCall by position, so this order must match the order of its
        // fields.
        m_calls->append({line.id, existing, isPayment, seed});
        // The dialog belongs to the parent when there is one. With a null parent the caller has to
        // delete it, as the tests do.
        auto* form = new QDialog(parent);
        // The name is how a test tells this dialog from another one that a factory might return.
        form->setObjectName(QStringLiteral("cardForm"));
        return form;
    }
    QDialog* cardForm(app::AreaContext& app, const std::optional<model::CreditLine>& line, QWidget* parent) const override
    {
        return m_cards.cardForm(app, line, parent);
    }
    void paintFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line,
                   const ui::PaintContext& context) const override
    {
        m_cards.paintFace(painter, rect, line, context);
    }
    QWidget* faceView(const model::CreditLine& line, QWidget* parent) const override { return m_cards.faceView(line, parent); }
    QDialog* debitTransferSheet(app::AreaContext& app, app::DocumentView& store, QList<model::CreditLine> cards,
                                QWidget* parent) const override
    {
        return m_cards.debitTransferSheet(app, store, std::move(cards), parent);
    }

private:
    const features::CardServices& m_cards;
    QList<CardFormCall>* m_calls;
};

// Fixture whose active registry answers card form requests with RecordingCards. The tests
// therefore check the choice made by the transactions area and the arguments it passes on, not the
// card form itself.
class Sheets : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // Taken before the replacement below, so RecordingCards wraps the services the program
        // registered and not itself.
        const features::Registry& registered = features::Registry::active();
        // The services are dereferenced just below. A fatal failure here skips the test body, but
        // TearDown still runs, where resetting an empty optional does nothing.
        ASSERT_TRUE(registered.services().cards());
        cardArea.emplace(registered.replacing<features::CardServices>(
            std::make_shared<RecordingCards>(*registered.services().cards(), calls)));
        // The debit card comes first on purpose for the payment case: picking "credit" there shows
        // that the type decides, not the position. The charge "c1" sits on the credit card and is
        // what the edit test looks up.
        install(testlite::withCategories({testlite::card("debit", CreditLineType::debitCard),
                                          testlite::card("credit", CreditLineType::creditCard, std::nullopt,
                                                         {testlite::charge("c1", 5'000)})}));
    }
    void TearDown() override
    {
        // The replacement registry goes before the base fixture is torn down, the reverse of the
        // order in SetUp.
        cardArea.reset();
        SheetTest::TearDown();
    }
    // Declared before cardArea, so it is destroyed after the registry whose RecordingCards points
    // at it.
    QList<CardFormCall> calls;
    std::optional<ActiveRegistry> cardArea;
};

// Ann's document on the development server, with the card area's own form.
class WithTheCardForm : public apptest::CardSheetTest {
protected:
    // The sheet the main window opens for a request, through the registry as the program filled it.
    QDialog* windowSheet(const app::SheetRoute& sheet)
    {
        // The lookup gives a pointer to a factory, null for a kind without one. The helper then
        // returns null, and the cast in the test fails its assertion instead of crashing.
        const auto* make = features::Registry::active().sheet(sheet.kind);
        return make ? (*make)(areaContext(), store(), sheet, nullptr) : nullptr;
    }
};

}  // namespace

// Goes through three requests in turn: an empty one, income into a debit card, and a card payment
// that names no card. The first two must end in the entry form and the last in the card form.
TEST_F(Sheets, NewTransactionOpensTheFormThatFits)
{
    // No line: the entry form for a new expense.
    QDialog* entry = features::transactions::makeNewTransactionSheet(nullptr, areaContext(), {});
    ASSERT_TRUE(qobject_cast<SpendingEntryFormSheet*>(entry));
    // The static cast relies on the assertion above, which ends the test if the dialog has another
    // type.
    EXPECT_EQ(static_cast<SpendingEntryFormSheet*>(entry)->form().type, model::SpendingType::expense);
    // The sheet was made without a parent, so nothing else deletes it.
    delete entry;
    // Income into a debit card: the entry form with the card as its deposit.
    QDialog* income = features::transactions::makeNewTransactionSheet(
        nullptr, areaContext(), NewTransactionRequest{QStringLiteral("debit"), model::SpendingType::income, false});
    ASSERT_TRUE(qobject_cast<SpendingEntryFormSheet*>(income));
    // The line id of the request ends up as the deposit side of the income, not as the card an
    // expense is charged to.
    EXPECT_EQ(static_cast<SpendingEntryFormSheet*>(income)->form().depositCreditLineId, QStringLiteral("debit"));
    delete income;
    // A payment without a line: the first credit card's form, as a payment.
    QDialog* payment = features::transactions::makeNewTransactionSheet(
        nullptr, areaContext(), NewTransactionRequest{std::nullopt, model::SpendingType::expense, true});
    // The list is not cleared between requests, so a count of one also shows that the two entry
    // forms above did not ask for a card form.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().lineId, QStringLiteral("credit"));
    EXPECT_TRUE(calls.first().isPayment);
    EXPECT_EQ(payment->objectName(), QStringLiteral("cardForm"));
    delete payment;
}

TEST_F(Sheets, MoreCardOptionsHandsTheExpenseToTheCardForm)
{
    QDialog* first = features::transactions::openNewTransactionSheet(nullptr, areaContext(), {});
    auto* form = qobject_cast<SpendingEntryFormSheet*>(first);
    ASSERT_TRUE(form);
    // The hand-over may delete the entry form, and a plain pointer would then dangle. The guard
    // turns null instead.
    QPointer<QDialog> entryForm(first);
    form->amountField()->field()->setFocus();
    // Typed as key presses so that the field formats the digits as it would for a user; 42000
    // becomes the text 42,000 checked below.
    QTest::keyClicks(form->amountField()->field(), QStringLiteral("42000"));
    form->chooseExpenseCard(QStringLiteral("credit"));
    form->moreCardOptions();
    // Lets work that the hand-over left in the event queue run before the results are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().lineId, QStringLiteral("credit"));
    EXPECT_FALSE(calls.first().isPayment);
    ASSERT_TRUE(calls.first().seed);
    // The seed holds the text as the field showed it, with its grouping comma, and not a bare
    // number.
    EXPECT_EQ(calls.first().seed->amountText, QStringLiteral("42,000"));
    EXPECT_TRUE(!entryForm || !entryForm->isVisible());  // nothing was saved; the entry form went
    EXPECT_TRUE(store().state()->spendingEntries.isEmpty());
}

TEST_F(Sheets, EditOpensTheRecordsFormOrSaysItIsGone)
{
    // Works on a copy of the current document, so the cards from SetUp stay in place beside the
    // new entry.
    model::AppData d = *store().state();
    d.spendingEntries = {testlite::entry("e", 10'000)};
    install(d);
    QDialog* manual = features::transactions::makeEditTransactionSheet(nullptr, areaContext(), TransactionTarget::manual(QStringLiteral("e")));
    ASSERT_TRUE(qobject_cast<SpendingEntryFormSheet*>(manual));
    EXPECT_TRUE(static_cast<SpendingEntryFormSheet*>(manual)->form().isEditing());
    // An entry that is already recorded is edited where it is, so the way over to the card form is
    // not offered.
    EXPECT_FALSE(static_cast<SpendingEntryFormSheet*>(manual)->form().offersMoreCardOptions);
    delete manual;

    QDialog* card = features::transactions::makeEditTransactionSheet(
        nullptr, areaContext(), TransactionTarget::card(QStringLiteral("stale"), QStringLiteral("c1")));
    // The target names the line "stale", which no card has, yet the form opens for "credit": the
    // transaction is found by its own id "c1" when the line id no longer fits.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().lineId, QStringLiteral("credit"));
    ASSERT_TRUE(calls.first().existing);
    EXPECT_EQ(calls.first().existing->id, QStringLiteral("c1"));
    delete card;

    // A deleted entry: the placeholder, whose Done closes it.
    QDialog* gone = features::transactions::openEditTransactionSheet(nullptr, areaContext(), TransactionTarget::manual(QStringLiteral("gone")));
    ASSERT_TRUE(qobject_cast<ui::DetailSheet*>(gone));
    EXPECT_EQ(static_cast<ui::DetailSheet*>(gone)->titleView()->title(), QStringLiteral("No transactions"));
    QPointer<QDialog> guard(gone);
    gone->findChild<QAbstractButton*>(QStringLiteral("placeholderDone"))->click();
    // Closing may finish after the click returns, so the check is repeated, and both a deleted and
    // a hidden sheet count as closed.
    ASSERT_TRUE(eventually([&] { return !guard || !guard->isVisible(); }));
}

TEST_F(WithTheCardForm, TheWindowRoutesCardRequestsToTheForm)
{
    // One card of each type, so a payment without a line has a single credit card to choose, and
    // the debit card can be tried with income and with an expense.
    put({testlite::card("bca", CreditLineType::debitCard), testlite::card("visa", CreditLineType::creditCard)});
    const auto build = [&](model::transactions::NewTransactionRequest request) {
        // The sheet is built without a parent, so the unique pointer is its owner.
        return std::unique_ptr<QDialog>(windowSheet(app::SheetRoute::newTransaction(request)));
    };
    model::transactions::NewTransactionRequest payment;
    payment.isCardPayment = true;
    auto paying = build(payment);
    auto* form = qobject_cast<features::CardTransactionFormSheet*>(paying.get());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->form().line.id, QStringLiteral("visa"));
    EXPECT_EQ(form->form().kind, model::transactions::CardTransactionKind::payment);
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("fundingMenu")));

    model::transactions::NewTransactionRequest income;
    income.lineID = QStringLiteral("bca");
    income.type = model::SpendingType::income;
    // The temporary owner lives until the end of the full expression, so the raw pointer is still
    // valid while it is cast. Income into the debit card must not open the card form.
    EXPECT_FALSE(qobject_cast<features::CardTransactionFormSheet*>(build(income).get()));
    income.type = model::SpendingType::expense;
    // The same request with just its type changed to expense does open the card form, so for a
    // debit card the type decides the route.
    EXPECT_TRUE(qobject_cast<features::CardTransactionFormSheet*>(build(income).get()));
}

}  // namespace transactionSheetsTest
