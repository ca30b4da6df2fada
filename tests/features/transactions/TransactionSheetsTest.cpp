// Which form the new- and edit-transaction sheets open, the hand-over from the entry form to the
// card form, and the transaction form parts' own rules.

#include "features/FeatureDocuments.h"
#include "features/transactions/TxOwnerAvatar.h"
#include "ui/page/TxCategoryChips.h"
#include "features/FeaturesTestSupport.h"

#include "features/spending/SpendingEntryFormSheet.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/page/TxCardThumb.h"
#include "ui/page/TxCardToken.h"
#include "ui/RowContent.h"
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
    QString lineId;
    // Set when a transaction is being edited, empty for a new one.
    std::optional<model::Transaction> existing;
    bool isPayment = false;
    // What the entry form had already taken down when it handed over, such as the amount text;
    // empty when the form is opened directly.
    std::optional<model::spending::CardFormSeed> seed;
};

// The card area with its transaction form stood in for; the rest is the card area's own.
class RecordingCards final : public features::CardServices {
public:
    // Keeps a reference to the real card services and a pointer to the caller's list, owning
    // neither, so both have to outlive this object.
    RecordingCards(const features::CardServices& cards, QList<CardFormCall>& calls) : m_cards(cards), m_calls(&calls) {}

    QDialog* transactionForm(app::AreaContext&, app::DocumentView&, const model::CreditLine& line,
                             const std::optional<model::Transaction>& existing, bool isPayment,
                             const std::optional<model::spending::CardFormSeed>& seed, QWidget* parent) const override
    {
        // The call is const, yet it can add to the list because the list belongs to the fixture
        // and is reached through a pointer.
        m_calls->append({line.id, existing, isPayment, seed});
        // A bare dialog with a known name, so a test can tell that the sheet it was handed came
        // from here. With no parent given, the caller has to delete it.
        auto* form = new QDialog(parent);
        form->setObjectName(QStringLiteral("cardForm"));
        return form;
    }
    // This and the members below pass straight on to the real services, so faces and other card
    // sheets behave as registered.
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

// Card faces drawn flat in one colour, noting which lines they were drawn for.
class FaceRecorder final : public features::CardServices {
public:
    // Null is enough for the forms and views, since the tests using this recorder only have faces
    // drawn.
    QDialog* transactionForm(app::AreaContext&, app::DocumentView&, const model::CreditLine&,
                             const std::optional<model::Transaction>&, bool,
                             const std::optional<model::spending::CardFormSeed>&, QWidget*) const override
    {
        return nullptr;
    }
    QDialog* cardForm(app::AreaContext&, const std::optional<model::CreditLine>&, QWidget*) const override { return nullptr; }
    void paintFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line, const ui::PaintContext&) const override
    {
        painted.append(line.id);
        painter.fillRect(rect, Qt::green);
    }
    QWidget* faceView(const model::CreditLine&, QWidget*) const override { return nullptr; }
    QDialog* debitTransferSheet(app::AreaContext&, app::DocumentView&, QList<model::CreditLine>, QWidget*) const override
    {
        return nullptr;
    }

    // Written from the const paintFace, and reached through a recorder that is itself const, hence
    // mutable.
    mutable QStringList painted;
};

// Replaces the card area's transaction form for the length of each test, so that opening it leaves
// an entry in calls instead of building the real form.
class Sheets : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        const features::Registry& registered = features::Registry::active();
        // The services are dereferenced just below. A fatal failure here also keeps the test body
        // from running without its document.
        ASSERT_TRUE(registered.services().cards());
        cardArea.emplace(registered.replacing<features::CardServices>(
            std::make_shared<RecordingCards>(*registered.services().cards(), calls)));
        // The debit card comes first, so a test expecting the first credit card cannot be
        // satisfied by simply taking the first line.
        install(testlite::withCategories({testlite::card("debit", CreditLineType::debitCard),
                                          testlite::card("credit", CreditLineType::creditCard, std::nullopt,
                                                         {testlite::charge("c1", 5'000)})}));
    }
    void TearDown() override
    {
        // Released before the base fixture is torn down, in the reverse order of SetUp.
        cardArea.reset();
        SheetTest::TearDown();
    }
    // Declared before cardArea, so it is destroyed after it: the recording services hold a pointer
    // to this list.
    QList<CardFormCall> calls;
    // Optional because it can only be built in SetUp, once the base fixture is ready and the
    // registered services can be read.
    std::optional<ActiveRegistry> cardArea;
};

}  // namespace

TEST_F(Sheets, NewTransactionOpensTheFormThatFits)
{
    // No line: the entry form for a new expense.
    QDialog* entry = features::transactions::makeNewTransactionSheet(nullptr, areaContext(), {});
    ASSERT_TRUE(qobject_cast<SpendingEntryFormSheet*>(entry));
    // An empty request carries no type of its own here, and expense is what the form starts with.
    EXPECT_EQ(static_cast<SpendingEntryFormSheet*>(entry)->form().type, model::SpendingType::expense);
    // The sheets are made without a parent, so each is deleted by hand before the next is made.
    delete entry;
    // Income into a debit card: the entry form with the card as its deposit.
    QDialog* income = features::transactions::makeNewTransactionSheet(
        nullptr, areaContext(), NewTransactionRequest{QStringLiteral("debit"), model::SpendingType::income, false});
    ASSERT_TRUE(qobject_cast<SpendingEntryFormSheet*>(income));
    // The debit card is where the income goes, so it appears as the deposit line, and the card
    // area's form is not asked for.
    EXPECT_EQ(static_cast<SpendingEntryFormSheet*>(income)->form().depositCreditLineId, QStringLiteral("debit"));
    delete income;
    // A payment without a line: the first credit card's form, as a payment.
    QDialog* payment = features::transactions::makeNewTransactionSheet(
        nullptr, areaContext(), NewTransactionRequest{std::nullopt, model::SpendingType::expense, true});
    // One call in total also shows that the two entry forms above did not go through the card
    // area.
    ASSERT_EQ(calls.size(), 1);
    // The request names no line. The debit card stands first in the document and is passed over,
    // since the payment is for a credit card.
    EXPECT_EQ(calls.first().lineId, QStringLiteral("credit"));
    EXPECT_TRUE(calls.first().isPayment);
    EXPECT_EQ(payment->objectName(), QStringLiteral("cardForm"));
    delete payment;
}

// The entry form gives up its place to the card form and passes on what was typed. Nothing reaches
// the store on the way, so the expense cannot end up recorded twice.
TEST_F(Sheets, MoreCardOptionsHandsTheExpenseToTheCardForm)
{
    QDialog* first = features::transactions::openNewTransactionSheet(nullptr, areaContext(), {});
    auto* form = qobject_cast<SpendingEntryFormSheet*>(first);
    ASSERT_TRUE(form);
    // The entry form may be deleted during the hand-over; the pointer then turns null and can
    // still be asked about below.
    QPointer<QDialog> entryForm(first);
    // The amount is typed as keystrokes into the focused field, so it passes through the field's
    // own formatting.
    form->amountField()->field()->setFocus();
    QTest::keyClicks(form->amountField()->field(), QStringLiteral("42000"));
    form->chooseExpenseCard(QStringLiteral("credit"));
    form->moreCardOptions();
    // Lets the events queued by the hand-over run, so that the card form has been asked for before
    // the calls are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().lineId, QStringLiteral("credit"));
    EXPECT_FALSE(calls.first().isPayment);
    ASSERT_TRUE(calls.first().seed);
    // The seed carries the text as the field shows it: 42000 typed becomes "42,000", separator
    // included.
    EXPECT_EQ(calls.first().seed->amountText, QStringLiteral("42,000"));
    EXPECT_TRUE(!entryForm || !entryForm->isVisible());  // nothing was saved; the entry form went
    EXPECT_TRUE(store().state()->spendingEntries.isEmpty());
}

TEST_F(Sheets, EditOpensTheRecordsFormOrSaysItIsGone)
{
    // A copy of the present document, so the cards from SetUp stay in place and only the manual
    // entry is added.
    model::AppData d = *store().state();
    d.spendingEntries = {testlite::entry("e", 10'000)};
    install(d);
    QDialog* manual = features::transactions::makeEditTransactionSheet(nullptr, areaContext(), TransactionTarget::manual(QStringLiteral("e")));
    ASSERT_TRUE(qobject_cast<SpendingEntryFormSheet*>(manual));
    // The record was found: the form is editing e, not starting a new entry.
    EXPECT_TRUE(static_cast<SpendingEntryFormSheet*>(manual)->form().isEditing());
    // The hand-over to the card form is for new expenses; an entry being edited does not offer it.
    EXPECT_FALSE(static_cast<SpendingEntryFormSheet*>(manual)->form().offersMoreCardOptions);
    delete manual;

    // The line "stale" does not exist, so c1 is found by its id and the form is opened with the
    // credit card that really holds it.
    QDialog* card = features::transactions::makeEditTransactionSheet(
        nullptr, areaContext(), TransactionTarget::card(QStringLiteral("stale"), QStringLiteral("c1")));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().lineId, QStringLiteral("credit"));
    // Checked before it is dereferenced. An empty value would mean that the form was opened for a
    // new transaction instead of c1.
    ASSERT_TRUE(calls.first().existing);
    EXPECT_EQ(calls.first().existing->id, QStringLiteral("c1"));
    delete card;

    // A deleted entry: the placeholder, whose Done closes it.
    QDialog* gone = features::transactions::openEditTransactionSheet(nullptr, areaContext(), TransactionTarget::manual(QStringLiteral("gone")));
    // A missing record still gets a sheet of its own, with a title to read, instead of a null
    // pointer or an empty form.
    ASSERT_TRUE(qobject_cast<ui::DetailSheet*>(gone));
    EXPECT_EQ(static_cast<ui::DetailSheet*>(gone)->titleView()->title(), QStringLiteral("No transactions"));
    QPointer<QDialog> guard(gone);
    gone->findChild<QAbstractButton*>(QStringLiteral("placeholderDone"))->click();
    // Accepts both outcomes of closing: the sheet is deleted, which empties the guard, or it is
    // merely hidden.
    ASSERT_TRUE(eventually([&] { return !guard || !guard->isVisible(); }));
}

TEST(FormParts, ChipsAndBadges)
{
    using features::transactions::TxCategoryChips;
    const QStringList six = {"a", "b", "c", "d", "e", "f"};
    const QStringList nine = six + QStringList{"g", "h", "i"};
    // Exactly six is still within the limit, so nothing is held back.
    EXPECT_EQ(TxCategoryChips::visibleCategories(six, std::nullopt, false), six);
    EXPECT_EQ(TxCategoryChips::visibleCategories(nine, std::nullopt, false), six);
    // The chosen i lies past the cut and is placed after the first six, making seven chips; g and
    // h stay out.
    EXPECT_EQ(TxCategoryChips::visibleCategories(nine, QStringLiteral("i"), false), six + QStringList{"i"});
    // Shown in full, the list keeps its order and has i once.
    EXPECT_EQ(TxCategoryChips::visibleCategories(nine, QStringLiteral("i"), true), nine);

    // Set explicitly because the name "You" checked below depends on the language, which is shared
    // across tests.
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    using features::transactions::TxOwnerAvatar;
    const model::SyncPartnerRef partner{9, QStringLiteral("budi")};
    // The owner's id matches the partner's, so the letter comes from the partner's name and not
    // from the "A" passed for the user.
    EXPECT_EQ(TxOwnerAvatar(partner, 9, QStringLiteral("A")).letter(), QStringLiteral("B"));
    EXPECT_EQ(TxOwnerAvatar(partner, std::nullopt, QStringLiteral("A")).letter(), QStringLiteral("A"));
    // An id other than the partner's is taken as the user.
    EXPECT_EQ(TxOwnerAvatar(partner, 3, QStringLiteral("A")).accessibleName(), QStringLiteral("You"));
    // Here the owner is the partner but the name is empty, so there is no first letter to take.
    EXPECT_EQ(TxOwnerAvatar({9, QString()}, 9, QStringLiteral("A")).letter(), QStringLiteral("?"));
}

TEST(FormParts, CardFacesAreDrawnByTheCardServicesTheyAreGiven)
{
    const FaceRecorder faces;
    const model::CreditLine line = testlite::card("debit", CreditLineType::debitCard);
    features::transactions::TxCardThumb thumb(&faces, line, 38);
    QImage shown(thumb.size(), QImage::Format_ARGB32_Premultiplied);
    // Cleared so that the green looked for at the centre cannot be left-over memory.
    shown.fill(Qt::transparent);
    thumb.render(&shown);
    // A face may be painted in bands, one call each: what counts is that the services given paint
    // it, and only this line's.
    const auto paintedOnlyThisLine = [&faces] {
        // Requires at least one call and then that every noted id is "debit"; without the first
        // part, a widget that painted nothing would pass.
        const bool onlyThisLine = !faces.painted.isEmpty() && faces.painted.count(QStringLiteral("debit")) == faces.painted.size();
        faces.painted.clear();
        return onlyThisLine;
    };
    EXPECT_TRUE(paintedOnlyThisLine());
    // Sampled at the centre, where the face has to cover the thumb whatever happens at its edges.
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::green));

    // A token's chosen line, and the leading piece of a form's token.
    features::transactions::TxCardToken token(&faces);
    token.setState({line}, QStringLiteral("debit"), std::nullopt, std::nullopt, false, QStringLiteral("Card"), false);
    // The token is never laid out, so it takes its own preferred size before being rendered.
    token.resize(token.sizeHint());
    QImage tokenShown(token.size(), QImage::Format_ARGB32_Premultiplied);
    token.render(&tokenShown);
    EXPECT_TRUE(paintedOnlyThisLine());
    const ui::RowPiece piece = features::transactions::cardFacePiece(line, 26, ui::PaintContext::current(), &faces);
    QImage pieceShown(26, 17, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&pieceShown);
    // Painted directly, without a row around it, so the calls noted come from the piece alone.
    piece.paintPicture(painter, QRectF(0, 0, 26, 17));
    painter.end();
    EXPECT_TRUE(paintedOnlyThisLine());
}

TEST(FormParts, CategoryChipsChooseAndToggle)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    features::transactions::TxCategoryChips chips(nullptr, model::SpendingType::expense);
    std::optional<QString> category;
    std::optional<QString> subcategory;
    chips.setOnChange([&](std::optional<QString> c, std::optional<QString> s) {
        category = c;
        subcategory = s;
    });
    chips.setState(model::SpendingType::expense, {QStringLiteral("food"), QStringLiteral("fun")}, QStringLiteral("food"),
                   QStringLiteral("Coffee"), {QStringLiteral("Coffee"), QStringLiteral("Tea")});
    // Coffee is already chosen, so clicking it clears it rather than choosing it anew.
    chips.findChild<QAbstractButton*>(QStringLiteral("subcategory:Coffee"))->click();  // toggles off
    EXPECT_EQ(category, QStringLiteral("food"));
    EXPECT_FALSE(subcategory);
    // The click causes a rebuild; this lets it finish before Tea is looked for.
    QCoreApplication::processEvents();
    // The chips are rebuilt after each choice; the ones replaced are hidden until they go.
    const auto shown = [&chips](const char* name) -> QAbstractButton* {
        for (auto* b : chips.findChildren<QAbstractButton*>(QLatin1String(name)))
            if (b->isVisibleTo(&chips)) return b;
        return nullptr;
    };
    ASSERT_TRUE(shown("subcategory:Tea"));
    shown("subcategory:Tea")->click();
    EXPECT_EQ(subcategory, QStringLiteral("Tea"));
    QCoreApplication::processEvents();
    // The chosen category again, without clearing allowed: nothing changes.
    category.reset();
    ASSERT_TRUE(shown("category:food"));
    shown("category:food")->click();
    // Nothing new was reported: the variable was reset before the click and a report of food would
    // have filled it again.
    EXPECT_FALSE(category);
    // Another category clears the subcategory.
    ASSERT_TRUE(shown("category:fun"));
    shown("category:fun")->click();
    EXPECT_EQ(category, QStringLiteral("fun"));
    // It still held Tea before this click, so the new category must have been reported without a
    // subcategory.
    EXPECT_FALSE(subcategory);
}

}  // namespace transactionSheetsTest
