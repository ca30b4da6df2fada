/*
 * Drives the card transaction form the way a user would and checks both what it shows and what
 * reaches the store. A test first commits its cards with put, opens a sheet on one of them, sets
 * fields, then runs save and reads the card again through stored. The order matters, because a
 * sheet is built from the card as it stands when it is opened. Some tests commit to the store
 * while a sheet is open, to see how a save treats data that has moved on. Amounts are typed as
 * text with comma grouping and compared as whole numbers once stored.
 */
#include "CardSheetTestSupport.h"
#include "currency/FxContext.h"
#include "features/cards/CardTransactionFormSheet.h"
#include "ui/page/WalletRows.h"
#include "ui/page/Registry.h"
#include "ui/page/services/CardServices.h"
#include "ui/page/SheetHost.h"
#include "model/calendar/Clock.h"
#include "store/prices/PriceService.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "locale/Localize.h"
#include "ui/entry/EntryRows.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace cardTransactionFormSheetTest {

using namespace apptest;
using namespace pennrook;
using features::CardTransactionFormSheet;
using model::CreditLine;
using model::CreditLineType;
using model::Transaction;
using model::cards::PaybackChoice;

namespace {

// Builds a card with no transactions, so the first one found later is the one the test saved. The
// id doubles as the product name.
CreditLine card(const char* id, CreditLineType type)
{
    CreditLine l;
    l.id = QLatin1String(id);
    l.type = type;
    l.bankName = QStringLiteral("Bank");
    l.productName = QLatin1String(id);
    l.totalLimit = 20'000'000;
    l.dueDay = 15;
    l.createdAt = QStringLiteral("2024-01-01T00:00:00Z");
    return l;
}

// Adds a way to open the form on a card that is already in the store. The id has to be committed
// first: stored answers an unknown one with a default CreditLine instead of failing. Leaving out
// the existing transaction opens the form for a new entry.
class CardTransactionFormSheetTest : public CardSheetTest {
protected:
    std::unique_ptr<CardTransactionFormSheet> open(const QString& id, std::optional<Transaction> existing = std::nullopt,
                                                   bool isPayment = false)
    {
        return std::make_unique<CardTransactionFormSheet>(context(), stored(id), std::move(existing), isPayment,
                                                          std::nullopt);
    }
};

}  // namespace

// A shared dinner: 100,000 with a 2,500 fee, 60,000 of it paid back onto a debit card.
TEST_F(CardTransactionFormSheetTest, AChargeWithItsFeeAndAFriendsShare)
{
    // The debit card has to be there too, since the payback is booked on it as a transaction of
    // its own.
    put({card("visa", CreditLineType::creditCard), card("bca", CreditLineType::debitCard)});
    auto sheet = open(QStringLiteral("visa"));
    EXPECT_FALSE(sheet->findChild<QWidget*>(QStringLiteral("deleteButton")));
    sheet->setAmountText(QStringLiteral("100,000"));
    EXPECT_FALSE(sheet->canSave());
    EXPECT_EQ(sheet->warningText(), QStringLiteral("Enter a description"));
    sheet->setDescription(QStringLiteral("Dinner"));
    EXPECT_TRUE(sheet->canSave());
    ASSERT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("adminFeeChip")));
    sheet->setShowAdminFee(true);
    sheet->setAdminFeeText(QStringLiteral("2,500"));
    sheet->setShowReimbursed(true);
    sheet->setReimbursedText(QStringLiteral("60,000"));
    sheet->setPaybackChoice(PaybackChoice::debit(QStringLiteral("bca")));
    EXPECT_FALSE(sheet->findChild<QWidget*>(QStringLiteral("extraChips")));
    auto* breakdown = sheet->findChild<QWidget*>(QStringLiteral("reimbursementBreakdown"));
    ASSERT_TRUE(breakdown);
    EXPECT_FALSE(breakdown->isHidden());
    // The fee is added to the typed amount, 100,000 + 2,500 = 102,500, and the payback comes off
    // that total: 102,500 - 60,000 = 42,500.
    EXPECT_EQ(sheet->breakdownCardText(), QStringLiteral("102,500 on the card"));
    EXPECT_EQ(sheet->yourShareText(), QStringLiteral("42,500"));
    auto* payback = sheet->findChild<ui::KitLabel*>(QStringLiteral("paybackText"));
    ASSERT_TRUE(payback);
    // The two escapes are Unicode's left-to-right isolate and its closing mark, which keep the
    // plus sign in front of the digits even inside right-to-left text.
    EXPECT_EQ(payback->text(), QStringLiteral("\u2066+60,000\u2069"));
    ASSERT_TRUE(run(sheet->save()));

    const Transaction charge = stored(QStringLiteral("visa")).transactions.first();
    // The stored amount already includes the fee, and adminFee records how much of it that was.
    // Adding the two together would count the fee twice.
    EXPECT_EQ(charge.amount, 102'500);
    EXPECT_EQ(charge.adminFee, 2'500);
    ASSERT_EQ(stored(QStringLiteral("bca")).transactions.size(), 1);
    // Money coming back is stored with a negative sign, on the card chosen for the payback.
    EXPECT_EQ(stored(QStringLiteral("bca")).transactions.first().amount, -60'000);

    // The form the card area lends the edit sheet opens it as it was typed, and its delete asks first.
    const features::CardServices* cards = features::Registry::active().services().cards();
    ASSERT_TRUE(cards);
    std::unique_ptr<QDialog> dialog(
        cards->transactionForm(areaContext(), store(), stored(QStringLiteral("visa")), charge, false, std::nullopt, nullptr));
    auto* edited = qobject_cast<CardTransactionFormSheet*>(dialog.get());
    ASSERT_TRUE(edited);
    // Opening the saved charge takes the fee out again, 102,500 - 2,500 = 100,000, so the field
    // holds what was typed and not the stored total.
    EXPECT_EQ(edited->findChild<ui::EntryHeroAmount*>(QStringLiteral("amountField"))->text(), QStringLiteral("100,000"));
    EXPECT_EQ(edited->findChild<ui::EntryMoneyRow*>(QStringLiteral("adminFeeRow"))->text(), QStringLiteral("2,500"));
    EXPECT_EQ(edited->yourShareText(), QStringLiteral("42,500"));
    EXPECT_FALSE(edited->findChild<QWidget*>(QStringLiteral("rewardChip")));
    edited->askDelete();
    ASSERT_TRUE(edited->deleteConfirmation());
    QPushButton* remove = nullptr;
    // The button is found by its role, so the wording or language of its label doesn't matter.
    for (QAbstractButton* b : edited->deleteConfirmation()->buttons())
        if (edited->deleteConfirmation()->buttonRole(b) == QMessageBox::DestructiveRole) remove = qobject_cast<QPushButton*>(b);
    ASSERT_TRUE(remove);
    remove->click();
    // The click hands back no result to run, so the test keeps the event loop going and reads the
    // store afresh until the charge is gone, for at most 15 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored(QStringLiteral("visa")).transactions.isEmpty(); }, 15000));
}

// A charge marked billed and given its points elsewhere while its form is open keeps both when the
// form saves only a new description; deleted meanwhile, the save brings nothing back and the sheet
// stays open and says so.
TEST_F(CardTransactionFormSheetTest, AnEditSavesOnlyWhatTheUserChangedAndNeverBringsAChargeBack)
{
    put({card("visa", CreditLineType::creditCard)});
    auto adding = open(QStringLiteral("visa"));
    adding->setAmountText(QStringLiteral("100,000"));
    adding->setDescription(QStringLiteral("Dinner"));
    ASSERT_TRUE(run(adding->save()));
    const Transaction charge = stored(QStringLiteral("visa")).transactions.first();

    // The sheet gets the charge as it was before the next commit, so its own copy knows nothing of
    // the billed mark or the points.
    auto sheet = open(QStringLiteral("visa"), charge);
    sheet->setDescription(QStringLiteral("Team dinner"));
    pennrook::store::AppDataStore::Change meanwhile = [](const model::AppData& d) {
        QList<CreditLine> lines = d.creditLines;
        lines[0].transactions.edit(0, [](Transaction& t) {
            t.billed = true;
            t.pointsOverride = 250;
        });
        return d.withCreditLines(lines);
    };
    ASSERT_TRUE(run(store().commit(std::move(meanwhile))));
    ASSERT_TRUE(run(sheet->save()));
    // Comparing the whole record, and not just three fields, also catches a save that disturbs
    // anything else in the charge.
    Transaction expected = charge;
    expected.billed = true;
    expected.pointsOverride = 250;
    expected.description = QStringLiteral("Team dinner");
    EXPECT_EQ(stored(QStringLiteral("visa")).transactions.first(), expected);

    auto late = open(QStringLiteral("visa"), stored(QStringLiteral("visa")).transactions.first());
    // Without being shown first, the sheet would fail the later isVisible check whatever the save
    // did.
    late->show();
    late->setDescription(QStringLiteral("Mine"));
    pennrook::store::AppDataStore::Change removing = [](const model::AppData& d) {
        QList<CreditLine> lines = d.creditLines;
        lines[0].transactions = {};
        return d.withCreditLines(lines);
    };
    ASSERT_TRUE(run(store().commit(std::move(removing))));
    // The failure has to come back as a false result, since the sheet's staying open and the empty
    // list are checked separately.
    EXPECT_FALSE(run(late->save()));
    EXPECT_TRUE(late->isVisible());
    EXPECT_TRUE(stored(QStringLiteral("visa")).transactions.isEmpty());
    auto* issue = late->findChild<ui::EntryIssueLine*>(QStringLiteral("amountIssue"));
    ASSERT_TRUE(issue);
    EXPECT_TRUE(issue->isVisibleTo(late.get()));
    EXPECT_EQ(issue->text(), locale::localize(u"forms.recordDeleted"));
}

// The description field is ringed in amber exactly while an amount is typed and no description.
TEST_F(CardTransactionFormSheetTest, TheDescriptionIsRingedOnlyWhileAnAmountWaitsForIt)
{
    put({card("visa", CreditLineType::creditCard)});
    auto sheet = open(QStringLiteral("visa"));
    auto* name = sheet->findChild<ui::EntryNameField*>(QStringLiteral("descriptionField"));
    ASSERT_TRUE(name);
    struct Case {
        const char* amount;
        const char* description;
        bool ringed;
    };
    // Zero and unreadable text count as no amount, and blanks alone count as no description. One
    // sheet runs through the whole table, so the step from the blank description to "Dinner" also
    // proves that the ring goes away again.
    const Case cases[] = {{"", "", false},          {"0", "", false},       {"100,000", "", true},
                          {"100,000", " \t ", true}, {"100,000", "Dinner", false}, {"abc", "", false}};
    for (const Case& c : cases) {
        sheet->setAmountText(QString::fromUtf8(c.amount));
        name->field()->setText(QString::fromUtf8(c.description));  // typed into the field itself
        EXPECT_EQ(name->hasWarningOutline(), c.ringed) << c.amount << " / \"" << c.description << '"';
        // The warning text has to appear and vanish together with the ring.
        EXPECT_EQ(!sheet->warningText().isEmpty(), c.ringed) << c.amount;
    }
}

// 100 dollars at 16,000 follow onto the card until the bill's own figure is typed.
TEST_F(CardTransactionFormSheetTest, AForeignChargeShowsTheRateItImplies)
{
    const currency::FxRates before = *currency::FxContext::shared().snapshot();
    // The rates are shared by the whole process, so the earlier ones are copied and put back on
    // leaving the test, including when an ASSERT returns early.
    const auto restore = qScopeGuard([&] { currency::FxContext::shared().update([&](const currency::FxRates&) { return before; }); });
    currency::FxContext::shared().update([](const currency::FxRates& held) {
        currency::FxRates r = held;
        r.today.insert(QStringLiteral("USD"), 16'000);
        r.todayDate = model::calendar::dayKey(QDate::currentDate());
        return r;
    });
    model->setDemo(true);  // no quote request
    put({card("visa", CreditLineType::creditCard)});
    auto sheet = open(QStringLiteral("visa"));
    sheet->setAmountText(QStringLiteral("100"));
    sheet->setDescription(QStringLiteral("Hotel"));
    sheet->pickCurrency(QStringLiteral("USD"));
    auto* charged = sheet->findChild<ui::EntryMoneyRow*>(QStringLiteral("chargedRow"));
    ASSERT_TRUE(charged);
    // 100 dollars × 16,000 = 1,600,000 rupiah, filled in without touching the row.
    EXPECT_EQ(charged->text(), QStringLiteral("1,600,000"));
    EXPECT_EQ(sheet->rateText(), QStringLiteral("today $1 = Rp16,000"));
    charged->setText(QStringLiteral("1,550,000"));
    EXPECT_TRUE(sheet->form().chargedEdited);
    // The rate is now worked back from the typed figure, 1,550,000 / 100 = 15,500, and no longer
    // carries the word "today".
    EXPECT_EQ(sheet->rateText(), QStringLiteral("$1 = Rp15,500"));
    ASSERT_TRUE(run(sheet->save()));
    const Transaction t = stored(QStringLiteral("visa")).transactions.first();
    // The card is charged the typed rupiah figure, while the foreign amount stays in dollars
    // beside it.
    EXPECT_EQ(t.amount, 1'550'000);
    EXPECT_EQ(t.foreignCurrency, QStringLiteral("USD"));
    EXPECT_EQ(t.foreignAmount, 100);

    // A payment shows none of the charge's parts.
    auto payment = open(QStringLiteral("visa"), std::nullopt, true);
    EXPECT_FALSE(payment->findChild<QWidget*>(QStringLiteral("currencyToken")));
    EXPECT_FALSE(payment->findChild<QWidget*>(QStringLiteral("extraChips")));
}

}  // namespace cardTransactionFormSheetTest
