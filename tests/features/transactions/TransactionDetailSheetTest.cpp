// The transaction detail sheet as a user drives it: paybacks, billing marks, deletion, a
// transaction that disappears, and the capture it came from.

#include "features/FeatureDocuments.h"
#include "features/FeaturesTestSupport.h"

#include "features/transactions/TransactionDetailSheet.h"
#include "support/areas/ActiveRegistry.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CaptureServices.h"
#include "ui/page/services/TransactionServices.h"
#include "ui/page/Registry.h"
#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "ui/entry/EntryFields.h"

#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace transactionDetailSheetTest {

using namespace featuretest;
using features::transactions::TransactionDetailSheet;
using model::AppData;
using model::CreditLineType;
using model::transactions::TransactionTarget;
using Kind = model::transactions::TransactionDetailRow::Kind;

namespace {

// One credit card C whose single charge of 100,000 has 30,000 still to come back, followed by two
// empty debit lines. The order matters: charge() reads the first line, and the tests reach D1 as
// index 1.
AppData household()
{
    model::Transaction dinner = testlite::charge("t", 100'000);
    dinner.reimbursedAmount = 30'000;
    dinner.reimbursedPending = true;
    // An explicit false, not an unset value: billed is optional, and BilledOnAndOffAgain expects
    // this same explicit false after marking the charge on and off.
    dinner.billed = false;
    return testlite::withCategories({testlite::card("C", CreditLineType::creditCard, std::nullopt, {dinner}),
                                     testlite::card("D1", CreditLineType::debitCard),
                                     testlite::card("D2", CreditLineType::debitCard)});
}

class DetailSheet : public SheetTest {
protected:
    // Opens the sheet through the same function the application code offers, then lets queued
    // events run so that callers see a settled sheet. The target may name a line that does not
    // hold the transaction; two tests rely on that.
    TransactionDetailSheet* open(const TransactionTarget& target)
    {
        auto* sheet = features::transactions::openTransactionDetailSheet(nullptr, areaContext(), target);
        // An ASSERT returns without a value and so cannot be used in a function that returns one.
        // A null sheet is recorded as a failure and still handed back to the caller.
        EXPECT_TRUE(sheet);
        QCoreApplication::processEvents();
        return sheet;
    }
    // Finds a button that is on offer, not merely present: a sheet can hold several children of
    // the same name, some of them hidden. Visibility is asked relative to the sheet, so the answer
    // does not depend on the sheet's own window being shown. Null means no visible button has that
    // name.
    static QAbstractButton* button(QWidget* sheet, const QString& name)
    {
        for (auto* b : sheet->findChildren<QAbstractButton*>(name))
            if (b->isVisibleTo(sheet)) return b;
        return nullptr;
    }
    // Goes back to the store on each call, so a check made after a click reads the document as it
    // is then. The first line must still have a transaction, which is why the deletion test looks
    // at the list itself.
    const model::Transaction& charge() { return store().state()->creditLines.first().transactions.first(); }
    // Asks the sheet's list of rows rather than its widgets, so a row counts by its kind whatever
    // it is drawn with.
    static bool has(const TransactionDetailSheet* sheet, Kind kind)
    {
        for (const auto& r : sheet->shownRows())
            if (r.kind == kind) return true;
        return false;
    }
};

}  // namespace

// A charge a friend paid back whole leaves the user's share at nothing: the hero reads "0", with no
// minus before it; what is left of a charge paid back in part keeps its minus.
TEST_F(DetailSheet, AChargePaidBackWholeReadsZeroWithoutASign)
{
    // Each call installs a fresh document and opens a new sheet on it, so the two amounts do not
    // influence each other.
    const auto heroFor = [&](double reimbursed) {
        model::Transaction dinner = testlite::charge("t", 100'000);
        dinner.reimbursedAmount = reimbursed;
        install(testlite::withCategories({testlite::card("C", CreditLineType::creditCard, std::nullopt, {dinner})}));
        TransactionDetailSheet* sheet = open(TransactionTarget::card(QStringLiteral("C"), QStringLiteral("t")));
        const auto* hero = sheet ? sheet->findChild<ui::EntryHeroFigure*>(QStringLiteral("heroFigure")) : nullptr;
        // A missing figure gives an empty string, which has no minus either; the check for the
        // formatted zero is there to tell the two apart.
        return hero ? hero->text() : QString();
    };
    const QString whole = heroFor(100'000);
    EXPECT_FALSE(whole.contains(u'-')) << whole.toStdString();
    EXPECT_TRUE(whole.contains(currency::formatMoney(0))) << whole.toStdString();
    const QString part = heroFor(30'000);
    // 100,000 less the 30,000 paid back leaves 70,000, and the minus has to stand directly before
    // the amount.
    EXPECT_TRUE(part.contains(QStringLiteral("-") + currency::formatMoney(70'000))) << part.toStdString();
}

// Goes the whole way round: pending, destination chosen, payback recorded in D1, then undone. Each
// click is followed by a wait for the button of the next state, since the buttons change only once
// the work behind the click is done.
TEST_F(DetailSheet, PaybackIntoAnotherDebitLineAndBack)
{
    install(household());
    TransactionDetailSheet* sheet = open(TransactionTarget::card(QStringLiteral("C"), QStringLiteral("t")));
    ASSERT_TRUE(button(sheet, QStringLiteral("markReceived")));
    EXPECT_FALSE(has(sheet, Kind::receivedIn));
    button(sheet, QStringLiteral("markReceived"))->click();
    QCoreApplication::processEvents();
    // Every other debit line, then this card, then cash.
    for (const char* name : {"payback:D1", "payback:D2", "payback:C", "payback:cash"})
        EXPECT_TRUE(button(sheet, QLatin1String(name))) << name;
    // While the destinations are on offer, the button that opened them is gone from view.
    EXPECT_FALSE(button(sheet, QStringLiteral("markReceived")));

    button(sheet, QStringLiteral("payback:D1"))->click();
    ASSERT_TRUE(eventually([&] { return button(sheet, QStringLiteral("undoReceived")) != nullptr; }));
    EXPECT_EQ(charge().reimbursedToLineId, QStringLiteral("D1"));
    // Index 1 is D1 in household(). The list was empty before, so its single entry is the payback.
    const auto& d1 = store().state()->creditLines.at(1).transactions;
    ASSERT_EQ(d1.size(), 1);
    // Charges are positive on a line, so money coming in is recorded as a negative amount: 30,000
    // received is -30,000.
    EXPECT_EQ(d1.first().amount, -30'000);
    // The charge keeps the id of the entry made in D1. This link ties the two records together,
    // and the undo below has to clear both sides.
    EXPECT_EQ(d1.first().id, charge().reimbursedTransactionId);
    EXPECT_TRUE(has(sheet, Kind::receivedIn));
    EXPECT_FALSE(sheet->isChoosingPayback());

    button(sheet, QStringLiteral("undoReceived"))->click();
    ASSERT_TRUE(eventually([&] { return button(sheet, QStringLiteral("markReceived")) != nullptr; }));
    // Compared with an engaged optional, so an unset flag would fail here: undoing has to return
    // the charge to pending, not to having no payback state.
    EXPECT_EQ(charge().reimbursedPending, std::optional(true));
    EXPECT_TRUE(store().state()->creditLines.at(1).transactions.isEmpty());
}

TEST_F(DetailSheet, AChoiceWhileEditingIsRefusedLeavesTheChooserOpen)
{
    install(household());
    TransactionDetailSheet* sheet = open(TransactionTarget::card(QStringLiteral("C"), QStringLiteral("t")));
    // The chooser is opened while changes are still allowed and the permission is taken away
    // afterwards, so the refusal is met when the destination is recorded, not when the chooser
    // opens.
    sheet->startChoosingPayback();
    model->setDemo(false);  // nobody signed in: nothing may change
    run(sheet->recordDestination(model::transactions::ReimbursementDestination::cash()));
    EXPECT_TRUE(sheet->isChoosingPayback());
    // A refusal has to end the work as well; otherwise the sheet would stay busy with the chooser
    // still open.
    EXPECT_FALSE(sheet->isWorking());
    EXPECT_EQ(charge().reimbursedPending, std::optional(true));
}

TEST_F(DetailSheet, BilledOnAndOffAgain)
{
    install(household());
    TransactionDetailSheet* sheet = open(TransactionTarget::card(QStringLiteral("C"), QStringLiteral("t")));
    const auto pill = [&] { return sheet->findChild<features::transactions::BillingPill*>(); };
    // The pill is looked up again for each step instead of being kept, because a change to the
    // charge can replace it and leave the old one hidden among the children.
    const auto pillVisible = [&] {
        for (auto* p : sheet->findChildren<features::transactions::BillingPill*>())
            if (p->isVisibleTo(sheet)) return p;
        // The cast keeps both returns of the lambda at one type; a bare nullptr would make the
        // deduced return types disagree.
        return static_cast<features::transactions::BillingPill*>(nullptr);
    };
    ASSERT_TRUE(pill());
    EXPECT_TRUE(pillVisible()->isUnbilled());
    // The menu's first action is the change to the other state: here it marks the charge billed,
    // and the same position marks it unbilled further down.
    pillVisible()->menu()->actions().first()->trigger();
    // The null check comes first because there may be no visible pill at the moment of a poll.
    ASSERT_TRUE(eventually([&] { return pillVisible() && !pillVisible()->isUnbilled(); }));
    EXPECT_EQ(charge().billed, std::optional(true));
    pillVisible()->menu()->actions().first()->trigger();
    ASSERT_TRUE(eventually([&] { return pillVisible() && pillVisible()->isUnbilled(); }));
    EXPECT_EQ(charge().billed, std::optional(false));  // marked, not left to the statement
    // Debit lines and payments show no status.
    AppData d = household();
    d.creditLines[1].transactions = {testlite::charge("onDebit", 5'000)};
    install(d);
    auto* other = open(TransactionTarget::card(QStringLiteral("D1"), QStringLiteral("onDebit")));
    EXPECT_FALSE(has(other, Kind::billingStatus));
}

// The target names a line that is not in the document. The sheet still finds the charge by its id,
// and deleting has to act on C, where the charge is, not on the line named.
TEST_F(DetailSheet, DeletingAStaleTargetDeletesWhereTheTransactionIs)
{
    install(household());
    TransactionDetailSheet* sheet = open(TransactionTarget::card(QStringLiteral("moved-away"), QStringLiteral("t")));
    ASSERT_TRUE(sheet->detail());
    // Becomes null if the sheet is deleted on closing, so the wait below can accept either a
    // hidden sheet or a destroyed one without touching freed memory.
    QPointer<TransactionDetailSheet> guard(sheet);
    // Only asks: nothing is removed until the confirmation's own button is clicked.
    sheet->askDelete();
    ASSERT_TRUE(sheet->deleteConfirmation());
    EXPECT_EQ(sheet->deleteConfirmation()->text(), QStringLiteral("Delete this transaction?"));
    sheet->deleteConfirmation()->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    ASSERT_TRUE(eventually([&] { return !guard || !guard->isVisible(); }));
    EXPECT_TRUE(store().state()->creditLines.first().transactions.isEmpty());
}

TEST_F(DetailSheet, ClosesWhenItsTransactionDisappearsButNotUnderTheEditSheet)
{
    AppData d = household();
    install(d);
    TransactionDetailSheet* sheet = open(TransactionTarget::card(QStringLiteral("C"), QStringLiteral("t")));
    QPointer<TransactionDetailSheet> guard(sheet);
    sheet->startEditing();
    ASSERT_TRUE(sheet->editSheet());
    // A copy, so that d keeps the charge and can be installed again for the second half.
    AppData gone = d;
    gone.creditLines[0].transactions.clear();
    store().replaceState(gone);
    // Gives the sheet the chance to close, without which finding it still visible would prove
    // little.
    QCoreApplication::processEvents();
    EXPECT_TRUE(guard && guard->isVisible());  // the edit sheet is still open
    // Leaving the edit sheet removes what held the detail sheet open, so it now closes on its own.
    sheet->editSheet()->reject();
    ASSERT_TRUE(eventually([&] { return !guard || !guard->isVisible(); }));

    install(d);
    sheet = open(TransactionTarget::card(QStringLiteral("C"), QStringLiteral("t")));
    guard = sheet;
    // The same disappearance with no edit sheet open: the detail sheet closes without further
    // input.
    store().replaceState(gone);
    ASSERT_TRUE(eventually([&] { return !guard || !guard->isVisible(); }));

    // Opened on a transaction that never existed: an empty sheet that stays, its edit disabled.
    sheet = open(TransactionTarget::card(QStringLiteral("C"), QStringLiteral("none")));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->findChild<QAbstractButton*>(QStringLiteral("edit"))->isEnabled());
}

TEST_F(DetailSheet, ShowsTheCaptureItCameFromWithItsReceipt)
{
    // The folder and its picture are removed when this goes out of scope, so it is declared before
    // the services and the sheet that read from it.
    QTemporaryDir receipts;
    QImage picture(40, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(receipts.filePath(QStringLiteral("r1.png"))));
    // A capture inbox that filed the transaction, and its folder of receipts.
    struct FiledCapture final : features::CaptureServices {
        std::optional<features::CaptureRecordView> record(const QString& id) const override
        {
            if (id != u"t") return std::nullopt;
            // The source is a key, which the card shows as "Apple Pay". The receipt is a bare file
            // name, found in the folder that receiptsFolder() reports.
            return features::CaptureRecordView{QStringLiteral("apple_pay"), QStringLiteral("Paid Rp100.000"),
                                               QStringLiteral("r1.png")};
        }
    };
    // Wraps the registered transaction services: opening a detail sheet is passed on, and only the
    // receipts folder is replaced. It keeps a reference, so the wrapped services have to outlive
    // it.
    struct ReceiptsIn final : features::TransactionServices {
        ReceiptsIn(const features::TransactionServices& transactions, QString folder)
            : transactions(transactions), folder(std::move(folder))
        {
        }
        QDialog* openDetail(app::AreaContext& app, const model::transactions::TransactionTarget& target, QWidget* parent) const override
        {
            return transactions.openDetail(app, target, parent);
        }
        std::optional<QString> receiptsFolder() const override { return folder; }
        const features::TransactionServices& transactions;
        QString folder;
    };
    const features::Registry& registered = features::Registry::active();
    ASSERT_TRUE(registered.services().transactions());
    const ActiveRegistry captures(
        registered.replacing<features::CaptureServices>(std::make_shared<FiledCapture>())
            .replacing<features::TransactionServices>(
                std::make_shared<ReceiptsIn>(*registered.services().transactions(), receipts.path())));

    // The capture store answers only for a store bound to the session that is signed in now.
    keychain.hold().save(QStringLiteral("token-1"), platform::SessionKeychain::kSessionToken);
    // The token is saved before this store is built, so that the store belongs to the signed-in
    // session. The folder here is the fixture's, not the receipts folder. The household is
    // installed afterwards, to land in the store now shown.
    model->showDemo(std::make_unique<store::AppDataStore>(client, model->storeEffects(), folder.path()));
    install(household());
    // Looked up under the transaction's id, even through a stale line.
    TransactionDetailSheet* sheet = open(TransactionTarget::card(QStringLiteral("stale"), QStringLiteral("t")));
    ASSERT_TRUE(sheet->captureRecord());
    ASSERT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("captureCard")));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("captureSource"))->text(),
              QStringLiteral("Apple Pay"));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("captureText"))->text(), QStringLiteral("Paid Rp100.000"));
    // The picture is not there at once after opening, so it is waited for; its 40 by 60 size then
    // shows that it came from r1.png.
    ASSERT_TRUE(eventually([&] { return sheet->receiptImage().has_value(); }));
    EXPECT_EQ(sheet->receiptImage()->size(), QSize(40, 60));

    // Signed out, or nobody may edit: no capture card.
    keychain.hold().remove(platform::SessionKeychain::kSessionToken);
    // The open sheet answers by the session as it is now, not as it was when the sheet opened.
    EXPECT_FALSE(sheet->captureRecord());
    keychain.hold().save(QStringLiteral("token-1"), platform::SessionKeychain::kSessionToken);
    // The record is back once the token is, so the refusal that follows comes from leaving demo
    // mode alone.
    ASSERT_TRUE(sheet->captureRecord());
    model->setDemo(false);
    EXPECT_FALSE(sheet->captureRecord());
}

}  // namespace transactionDetailSheetTest
