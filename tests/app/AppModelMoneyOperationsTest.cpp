/*
 * Checks the model calls that move money or change what an amount is based on: captures, cards,
 * loans, transfers, imports, categories, assets and lots. The fixture fixes the clock at 1 March
 * 2025 and replaces several outside effects with recorders, so a test can see what was requested
 * beyond the document. Tests place records with `apply`, call the model and read the result
 * through `doc()`. Many cases repeat a call or make it from an outdated view, to show that money
 * is counted once and that a refusal leaves the records alone. Currency quotes, category styles
 * and the valuation hook are shared outside the document, so they need setting or clearing on
 * their own.
 */
#include "AppModelTestSupport.h"

#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "model/assets/AssetChanges.h"
#include "model/categories/CategoryOverrideStores.h"
#include "model/document/CreditLineFigures.h"
#include "model/document/RecordPatch.h"
#include "model/loans/MortgageChanges.h"
#include "model/spending/SpendingDisplay.h"
#include "platform/AccountGeneration.h"

namespace appModelMoneyOperationsTest {

using namespace apptest;
using namespace pennrook::model;

namespace {

class AppModelMoneyOperations : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        model->setClockForTesting(calendar::Clock::atDay(QDate(2025, 3, 1)));
        // Starts from effects that do nothing and replaces the ones whose calls the tests want to
        // see.
        auto effects = pennrook::app::OutsideEffects::none();
        // A card without a picture would be recorded as an empty string, so the list also shows
        // that the call was made.
        effects.deleteUploadedCardArt = [this](const std::optional<QString>& url) { pictures.append(url.value_or(QString())); };
        effects.deleteSecureCardDetails = [this](const QString& card, const QString& account) {
            // Card and account are joined with "@", so one string shows both arguments.
            cardDetails.append(card + u'@' + account);
        };
        effects.removeCaptureRecord = [this](const QString& id) { captureRecords.append(id); };
        // Finishes at once without storing a quote. A test that needs a rate after the refresh has
        // to set it itself.
        effects.refreshQuotes = [this](QList<QString> symbols) -> QCoro::Task<> {
            refreshed.append(symbols);
            co_return;
        };
        model->setOutsideEffects(effects);
    }
    void TearDown() override
    {
        // The quotes are shared by the whole process. Left in place, a rate from one test would
        // let a conversion in another succeed.
        pennrook::currency::FxQuotes::shared().setQuotes({});
        AppModelTest::TearDown();
    }

    // Puts records straight into the document. A failure is reported here with the store's error
    // text, and the returned flag lets the caller stop with ASSERT_TRUE.
    bool apply(std::function<AppData(const AppData&)> f)
    {
        pennrook::store::AppDataStore::Change change = std::move(f);
        const bool done = run(model->applyChange(std::move(change)));
        EXPECT_TRUE(done) << store().saveError().value_or(QString()).toStdString();
        return done;
    }
    // Gives a reference to the current state, which must exist. A test that compares the document
    // before and after a change takes a copy.
    const AppData& doc() { return *store().state(); }

    // What the recorders were given, in the order of the calls. The lists start empty for each
    // test because GoogleTest builds a new fixture object every time.
    QStringList pictures, cardDetails, captureRecords, refreshed;
};

// The id doubles as the product name. No currency is set, so a test about foreign money has to add
// one.
CreditLine card(const char* id, CreditLineType type = CreditLineType::debitCard)
{
    CreditLine c;
    c.id = QLatin1String(id);
    c.type = type;
    c.bankName = QStringLiteral("Bank");
    c.productName = QLatin1String(id);
    c.dueDay = 25;
    c.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    return c;
}

// The capture names the card "debit", so a test that saves it as it is needs a card with that id
// in the document.
capture::CapturedTransaction incomeCapture()
{
    capture::CapturedTransaction c;
    c.id = QStringLiteral("6F1C2C1E-2D6B-4D43-9B11-6B0E1C2F3A4B");
    c.kind = SpendingType::income;
    c.amount = 250'000;
    c.description = QStringLiteral("Salary");
    c.date = QStringLiteral("2025-03-01");
    c.lineId = QStringLiteral("debit");
    c.category = QStringLiteral("salary");
    return c;
}

}  // namespace

TEST_F(AppModelMoneyOperations, ACaptureSavedTwiceAtOnceAddsOneEntryAndOneDeposit)
{
    ASSERT_TRUE(apply([](const AppData& d) { return d.withCreditLines({card("debit")}); }));
    // Both saves start before either is awaited, so neither can count on the other being finished.
    auto first = model->saveCapture(incomeCapture());
    auto second = model->saveCapture(incomeCapture());
    const auto a = run(std::move(first));
    const auto b = run(std::move(second));
    // The entry's id is "capture-" followed by the capture's own id. With a fixed id the second
    // save can recognise the entry instead of adding another.
    const QString id = QStringLiteral("capture-6F1C2C1E-2D6B-4D43-9B11-6B0E1C2F3A4B");
    EXPECT_EQ(a, id);
    EXPECT_EQ(b, id);
    EXPECT_EQ(doc().spendingEntries.size(), 1);
    EXPECT_EQ(doc().creditLines.first().transactions.size(), 1);
    // The deposit on the card takes its id from the entry's, so it too is there once.
    EXPECT_EQ(doc().creditLines.first().transactions.first().id, id + QStringLiteral("-deposit"));
    // Saving it once more finds it saved.
    EXPECT_EQ(run(model->saveCapture(incomeCapture())), id);
    EXPECT_EQ(doc().spendingEntries.size(), 1);
}

TEST_F(AppModelMoneyOperations, AForeignCaptureIsConvertedWithARefreshedRateOrRefused)
{
    // A credit card this time: the expense becomes a transaction on the card.
    ASSERT_TRUE(apply([](const AppData& d) { return d.withCreditLines({card("credit", CreditLineType::creditCard)}); }));
    capture::CapturedTransaction c = incomeCapture();
    c.kind = SpendingType::expense;
    c.lineId = QStringLiteral("credit");
    // Lower case on purpose: the refresh is asked for "fx:USD" and the transaction stores "USD".
    c.currency = QStringLiteral("usd");
    c.amount = 10;
    EXPECT_EQ(run(model->saveCapture(c)), std::nullopt);  // no USD rate anywhere
    EXPECT_EQ(refreshed, QStringList{QStringLiteral("fx:USD")});
    // The refresh brought no rate, so nothing is written. The unconverted 10 must not land on the
    // card as if it were rupiah.
    EXPECT_TRUE(doc().creditLines.first().transactions.isEmpty());

    pennrook::currency::FxQuoteMap quotes;
    // At 16,000 rupiah to the dollar, the 10 dollars become 160,000. The foreign amount and its
    // currency are kept beside the result.
    quotes.insert(QStringLiteral("fx:USD"), pennrook::currency::FxQuote{16000, QString()});
    pennrook::currency::FxQuotes::shared().setQuotes(quotes);
    ASSERT_TRUE(run(model->saveCapture(c)));
    const Transaction& t = doc().creditLines.first().transactions.first();
    EXPECT_EQ(t.amount, 160'000);
    EXPECT_EQ(t.foreignCurrency, QStringLiteral("USD"));
    EXPECT_EQ(t.foreignAmount, 10);

    // A new id, because the previous one is already saved and would simply be found again.
    c.id = QStringLiteral("huge");
    c.amount = 1e12;
    EXPECT_EQ(run(model->saveCapture(c)), std::nullopt);  // 1.6e16 rupiah is a misread
}

TEST_F(AppModelMoneyOperations, DeletingACardClearsWhatItOwnsOutsideTheDocumentOnlyAfterSuccess)
{
    CreditLine c = card("debit");
    c.imageUrl = QStringLiteral("https://example.com/api/card-art/own/picture.png");
    Transaction t;
    t.id = QStringLiteral("t1");
    t.date = QStringLiteral("2025-02-01");
    t.amount = 5;
    // The transaction is there so that the deletion has a capture record to remove.
    c.transactions = {t};
    ASSERT_TRUE(apply([c](const AppData& d) { return d.withCreditLines({c}); }));

    model->setLocked(true);
    EXPECT_FALSE(run(model->deleteCard(c)));
    // The lock refuses the deletion, and none of the three effects has run. Had the picture gone
    // first, the remaining card would point at nothing.
    EXPECT_TRUE(pictures.isEmpty() && cardDetails.isEmpty() && captureRecords.isEmpty());
    model->setLocked(false);

    ASSERT_TRUE(run(model->deleteCard(c)));
    EXPECT_TRUE(doc().creditLines.isEmpty());
    EXPECT_EQ(pictures, QStringList{c.imageUrl.value()});
    ASSERT_EQ(cardDetails.size(), 1);
    // The part after "@" is the account, which the test leaves open. It checks that the details
    // belong to this card.
    EXPECT_TRUE(cardDetails.first().startsWith(QStringLiteral("debit@")));
    // The ids handed over are those of the card's transactions, not the card's own.
    EXPECT_EQ(captureRecords, QStringList{QStringLiteral("t1")});

    // In demonstration mode the card goes from the document only.
    pictures.clear();
    model->setDemo(true);
    ASSERT_TRUE(apply([c](const AppData& d) { return d.withCreditLines({c}); }));
    ASSERT_TRUE(run(model->deleteCard(c)));
    EXPECT_TRUE(doc().creditLines.isEmpty());
    // The card is deleted from the document as before, but its picture is left alone because
    // demonstration data must not touch what is stored outside.
    EXPECT_TRUE(pictures.isEmpty());
}

TEST_F(AppModelMoneyOperations, LoanSheetsLearnWhetherTheirChangeWasApplied)
{
    Mortgage m;
    m.id = QStringLiteral("home");
    m.propertyName = QStringLiteral("Home");
    // Twelve months of 1,000,000 pay off 12,000,000 exactly, so each payment below lowers the
    // balance by a full million.
    m.originalLoan = 12'000'000;
    m.remainingBalance = 12'000'000;
    m.tenorMonths = 12;
    m.dueDay = 25;
    ASSERT_TRUE(apply([m](const AppData& d) { return d.withMortgages({m}); }));
    const QList<MortgageSchedulePeriod> periods{{QStringLiteral("Fixed"), 12, 0, 1'000'000, MortgageRateType::fixed}};
    // The first argument of `rateScheduleEdits` is the schedule the sheet was opened with. Here it
    // is none, as for a mortgage that has no schedule yet.
    const auto schedule = [](QList<MortgageSchedulePeriod> tiers) {
        return loans::rateScheduleEdits(std::nullopt, {QStringLiteral("2025-01-25"), 25, std::move(tiers)});
    };
    const pennrook::app::RecordSaveResult refused = run(model->saveMortgageSchedule(QStringLiteral("home"), schedule({})));
    EXPECT_FALSE(refused.saved);
    // An empty schedule is turned down without a refusal reason. The reason is set when the
    // mortgage does not exist, as the next call shows, or has changed.
    EXPECT_FALSE(refused.refusal);
    const pennrook::app::RecordSaveResult gone = run(model->saveMortgageSchedule(QStringLiteral("flat"), schedule(periods)));
    EXPECT_FALSE(gone.saved);
    EXPECT_EQ(gone.refusal, SaveOverRecordError::recordDeleted);
    ASSERT_TRUE(run(model->saveMortgageSchedule(QStringLiteral("home"), schedule(periods))).saved);
    {
        // A sheet opened on the one tier saves three, after another sheet (or a sync) made it two:
        // saving would undo the two in silence, so nothing is saved and the sheet says why.
        const QList<MortgageSchedulePeriod> two{{QStringLiteral("Fixed"), 6, 0, 1'000'000, MortgageRateType::fixed},
                                                {QStringLiteral("Floating"), 6, 0, 1'000'000, MortgageRateType::floating}};
        const QList<MortgageSchedulePeriod> three{{QStringLiteral("Fixed"), 4, 0, 1'000'000, MortgageRateType::fixed},
                                                  {QStringLiteral("Fixed"), 4, 0, 1'000'000, MortgageRateType::fixed},
                                                  {QStringLiteral("Floating"), 4, 0, 1'000'000, MortgageRateType::floating}};
        // What both sheets saw on opening: the single tier. The first save still matches the
        // document, but after it the document holds two tiers, so the second save from the same
        // starting point is outdated.
        const loans::RateScheduleFields opened{QStringLiteral("2025-01-25"), 25, periods};
        ASSERT_TRUE(run(model->saveMortgageSchedule(
                            QStringLiteral("home"), loans::rateScheduleEdits(opened, {QStringLiteral("2025-01-25"), 25, two})))
                        .saved);
        // Taken after the first sheet's save, so the comparison shows that its two tiers survive
        // the refused one.
        const AppData before = doc();
        const pennrook::app::RecordSaveResult stale = run(model->saveMortgageSchedule(
            QStringLiteral("home"), loans::rateScheduleEdits(opened, {QStringLiteral("2025-01-25"), 25, three})));
        EXPECT_FALSE(stale.saved);
        EXPECT_EQ(stale.refusal, SaveOverRecordError::changedMeanwhile);
        EXPECT_TRUE(stale.message().value_or(QString()).contains(u"another device")) << stale.message().value_or(QString()).toStdString();
        EXPECT_EQ(doc(), before);
        // Back to the one tier, for what follows.
        ASSERT_TRUE(run(model->saveMortgageSchedule(
                            QStringLiteral("home"), loans::rateScheduleEdits({{QStringLiteral("2025-01-25"), 25, two}},
                                                                             {QStringLiteral("2025-01-25"), 25, periods})))
                        .saved);
    }
    // A month shown paid is not there to unpay; shown unpaid it is paid, and a second click from
    // the same stale screen changes nothing.
    EXPECT_FALSE(run(model->recordMortgagePayment(QStringLiteral("m1"), true, QStringLiteral("home"))));
    // The flag says what the screen showed. Since false means shown unpaid, the call pays the
    // month, and repeating it with false is refused instead of undoing the payment.
    ASSERT_TRUE(run(model->recordMortgagePayment(QStringLiteral("m1"), false, QStringLiteral("home"))));
    EXPECT_FALSE(run(model->recordMortgagePayment(QStringLiteral("m1"), false, QStringLiteral("home"))));
    // 12,000,000 less one payment of 1,000,000. The two refused calls have changed nothing.
    EXPECT_EQ(doc().mortgages.first().remainingBalance, 11'000'000);
    // The spending entry's id joins the mortgage's id and the month's key, as the deletion of a
    // mortgage expects.
    EXPECT_EQ(doc().spendingEntries.first().id, QStringLiteral("mortgage-home-m1"));

    MortgagePrepayment p;
    p.id = QStringLiteral("P");
    p.date = QStringLiteral("2025-01-24");  // before the paid month's day
    p.principal = 1'000'000;
    // Month m1 is paid and falls on 25 January. A prepayment on the 24th would come before it and
    // is refused, while the 25th itself is accepted.
    EXPECT_FALSE(run(model->addMortgagePrepayment(p, QStringLiteral("home"))).saved);
    p.date = QStringLiteral("2025-01-25");
    EXPECT_EQ(run(model->addMortgagePrepayment(p, QStringLiteral("flat"))).refusal, SaveOverRecordError::recordDeleted);
    EXPECT_TRUE(run(model->addMortgagePrepayment(p, QStringLiteral("home"))).saved);
    const pennrook::app::RecordSaveResult again = run(model->addMortgagePrepayment(p, QStringLiteral("home")));  // the same id again
    EXPECT_FALSE(again.saved);
    // The same prepayment id is not added twice, and the reply carries no refusal reason, unlike
    // the unknown mortgage above.
    EXPECT_FALSE(again.refusal);
    // 11,000,000 less a single million, although the prepayment was sent twice.
    EXPECT_EQ(doc().mortgages.first().remainingBalance, 10'000'000);
    EXPECT_TRUE(run(model->deleteMortgagePrepayment(p, doc().mortgages.first())));
    // Deleting the prepayment adds its principal back to the balance.
    EXPECT_EQ(doc().mortgages.first().remainingBalance, 11'000'000);
}

TEST_F(AppModelMoneyOperations, WalletRefusalsLeaveTheDocumentAsItWas)
{
    // Give the second card a foreign currency, so the transfer runs between cards that count in
    // different money.
    CreditLine usd = card("usd");
    usd.currency = QStringLiteral("USD");
    ASSERT_TRUE(apply([usd](const AppData& d) { return d.withCreditLines({card("debit"), usd}); }));
    // Copied before the refused calls, so one comparison at the end covers all of them.
    const AppData before = doc();
    EXPECT_FALSE(run(model->transferBetweenCards(QStringLiteral("debit"), QStringLiteral("usd"), QDate(2025, 3, 1), 1'600'000, 0, 100)));
    EXPECT_FALSE(run(model->adjustBalance(QStringLiteral("gone"), 1, 1)).saved);
    EXPECT_FALSE(run(model->adjustPoints(QStringLiteral("debit"), 10)).saved);  // no points programme
    // An import without rows reports false, as nothing was added.
    EXPECT_FALSE(run(model->importStatementRows({}, QStringLiteral("debit"))));
    EXPECT_EQ(doc().creditLines, before.creditLines);

    // A transfer of nothing is refused as well.
    ASSERT_TRUE(run(model->transferBetweenCards(QStringLiteral("debit"), QStringLiteral("usd"), QDate(2025, 3, 1), 0, 0, 0)) == false);
    pennrook::app::AppModel::StatementImportRow row{QStringLiteral("2025-02-01"), QStringLiteral("Coffee"), 50'000, true,
                                                    QStringLiteral("food"), std::nullopt};
    // The two rows are equal in every field, as two coffees on one day may be. Both are kept and
    // each gets its own id.
    ASSERT_TRUE(run(model->importStatementRows({row, row}, QStringLiteral("debit"))));
    const TransactionList& imported = doc().creditLines.first().transactions;
    ASSERT_EQ(imported.size(), 2);
    EXPECT_NE(imported[0].id, imported[1].id);
    // The creation time comes from the model's clock, not from the row's date of 1 February.
    EXPECT_EQ(imported[0].createdAt, QStringLiteral("2025-03-01T12:00:00Z"));
}

// What the transfer sheet tells the user holds: a top-up of one's own wallet leaves the card (its
// used amount this month counts it) and is no spending (the month's spending rows leave it out).
TEST_F(AppModelMoneyOperations, AMoveToOnesOwnWalletIsUsedFromTheCardButNotCountedInSpending)
{
    CreditLine debit = card("debit");
    debit.totalLimit = 2'000'000;
    CreditLine wallet = card("wallet");
    // This flag marks the target as a wallet of one's own.
    wallet.cashWallet = true;
    ASSERT_TRUE(apply([debit, wallet](const AppData& d) { return d.withCreditLines({debit, wallet}); }));
    ASSERT_TRUE(run(model->transferBetweenCards(QStringLiteral("debit"), QStringLiteral("wallet"), QDate(2025, 3, 1),
                                                500'000, 2'500, 500'000)));

    const auto rates = pennrook::currency::FxContext::shared().snapshot();
    const auto [monthStart, used] = debitMonthFigures(doc().creditLines.first(), QDate(2025, 3, 1), *rates);
    // 500,000 moved plus 2,500 on top makes 502,500 used from the card.
    EXPECT_EQ(used, 502'500);
    // The figure for the start of the month stays at the full 2,000,000, because the move happened
    // within the month.
    EXPECT_EQ(monthStart, 2'000'000);
    EXPECT_TRUE(spending::displayEntries(doc(), *rates).isEmpty());
}

TEST_F(AppModelMoneyOperations, CSVEntriesAreAddedOnceAndOnlyWhileEditingIsAllowed)
{
    // The category is passed as written in the file, so "Pets" keeps its capital letter.
    const auto entry = [](const char* id, SpendingType type, const char* category) {
        SpendingEntry e;
        e.id = QLatin1String(id);
        e.type = type;
        e.category = QLatin1String(category);
        e.amount = 25'000;
        e.date = QStringLiteral("2025-02-10");
        return e;
    };
    const QList<SpendingEntry> entries{entry("csv-1", SpendingType::expense, "transportation"),
                                       entry("csv-2", SpendingType::expense, "Pets"),
                                       entry("csv-3", SpendingType::income, "salary")};
    // An empty import is refused even while editing is allowed.
    EXPECT_FALSE(run(model->importCSVEntries({})));
    model->setLocked(true);
    // The lock has to stop the entries and the category names together. The document must not
    // receive one without the other.
    EXPECT_FALSE(run(model->importCSVEntries(entries)));
    EXPECT_TRUE(doc().spendingEntries.isEmpty());
    model->setLocked(false);

    ASSERT_TRUE(run(model->importCSVEntries(entries)));
    ASSERT_EQ(doc().spendingEntries.size(), 3);
    // Every name the entries use goes into the lists once, built-in keys included, so that every
    // client importing the same file writes the same lists into the synced document.
    const QList<QString> expense{QStringLiteral("transportation"), QStringLiteral("Pets")};
    EXPECT_EQ(doc().customCategories.expense, expense);
    EXPECT_EQ(doc().customCategories.income, QList<QString>{QStringLiteral("salary")});

    // The same file again adds nothing.
    run(model->importCSVEntries(entries));
    // The entries come with their own ids, by which a repeated import recognises them. The reply
    // is not looked at here, since the unchanged document is what counts.
    EXPECT_EQ(doc().spendingEntries.size(), 3);
    EXPECT_EQ(doc().customCategories.expense, expense);
}

TEST_F(AppModelMoneyOperations, CategoryStylesFollowOnlyASavedChange)
{
    // Icons and colours live in shared stores outside the document, so the model has to keep them
    // in step with what was really saved.
    auto& icons = categories::CategoryIconStore::shared();
    model->setLocked(true);
    EXPECT_FALSE(run(model->addCategory(QStringLiteral(" Pets "), categories::CategoryKind::expense, QStringLiteral("pawprint"), 3)));
    // An icon stored before the refusal was known would belong to a category that does not exist.
    EXPECT_FALSE(icons.icon(categories::CategoryKind::expense, QStringLiteral("Pets")).has_value());
    model->setLocked(false);
    // Nothing is left of this name once the blanks are cut off, so it is refused although the lock
    // is open.
    EXPECT_FALSE(run(model->addCategory(QStringLiteral(" \t"), categories::CategoryKind::expense, QStringLiteral("pawprint"), 3)));

    ASSERT_TRUE(run(model->addCategory(QStringLiteral(" Pets "), categories::CategoryKind::expense, QStringLiteral("pawprint"), 3)));
    // The spaces around the name are removed before it is stored, and the style is found under the
    // trimmed name as well.
    EXPECT_TRUE(doc().customCategories.expense.contains(QStringLiteral("Pets")));
    EXPECT_EQ(icons.icon(categories::CategoryKind::expense, QStringLiteral("Pets")), QStringLiteral("pawprint"));
    // Colours are looked up by name alone, whereas icons also need the kind of category.
    EXPECT_EQ(categories::CategoryColorStore::shared().color(QStringLiteral("Pets")), 3);

    ASSERT_TRUE(run(model->renameCategory(categories::CategoryKind::expense, QStringLiteral("Pets"), QStringLiteral("Animals"),
                                          QStringLiteral("hare"), 4)).saved);
    // A rename removes the icon under the old name and sets the new one. Otherwise a later
    // category called "Pets" would inherit it.
    EXPECT_FALSE(icons.icon(categories::CategoryKind::expense, QStringLiteral("Pets")).has_value());
    EXPECT_EQ(icons.icon(categories::CategoryKind::expense, QStringLiteral("Animals")), QStringLiteral("hare"));
    EXPECT_TRUE(doc().customCategories.expense.contains(QStringLiteral("Animals")));
}

TEST_F(AppModelMoneyOperations, AssetOperationsAndPricesApplyOnce)
{
    Asset fund;
    fund.id = QStringLiteral("fund");
    fund.name = QStringLiteral("Fund");
    fund.category = QStringLiteral("funds");
    // The fund has a value but no units, so the lot below is the first thing to give it any.
    fund.value = 1000;
    fund.updatedAt = QStringLiteral("2025-01-01T00:00:00Z");
    ASSERT_TRUE(apply([fund](const AppData& d) { return d.withAssets({fund}); }));

    AssetLot lot;
    lot.id = QStringLiteral("L");
    lot.date = QStringLiteral("2025-02-01");
    lot.units = 1;
    lot.price = 1;
    // A lot without a card needs no price: its units replay into the holding, the value stays.
    ASSERT_TRUE(run(model->saveLot(lot, QStringLiteral("fund"))));
    EXPECT_EQ(doc().assets.first().units, 1);
    EXPECT_EQ(doc().assets.first().value, 1000);
    ASSERT_TRUE(run(model->deleteLot(QStringLiteral("L"), QStringLiteral("fund"))));
    // The list of lots is still there but empty, which is not the same as never having had one.
    EXPECT_TRUE(doc().assets.first().lots->isEmpty());

    // A price of zero is refused without a reason, while an unknown fund is reported as deleted.
    const pennrook::app::RecordSaveResult zero = run(model->setFundNAV(QStringLiteral("fund"), 0, QDate(2025, 3, 15)));
    EXPECT_FALSE(zero.saved);
    EXPECT_FALSE(zero.refusal);
    const pennrook::app::RecordSaveResult gone = run(model->setFundNAV(QStringLiteral("gone"), 10, QDate(2025, 3, 15)));
    EXPECT_FALSE(gone.saved);
    EXPECT_EQ(gone.refusal, SaveOverRecordError::recordDeleted);
    ASSERT_TRUE(run(model->setFundNAV(QStringLiteral("fund"), 10, QDate(2025, 3, 15))).saved);
    // The date is stored as given, even though 15 March is later than the clock's 1 March.
    EXPECT_EQ(doc().assets.first().manualPriceAt, QStringLiteral("2025-03-15"));

    model->setLocked(true);
    // With no updates there is nothing to write, so the call succeeds even under the lock.
    EXPECT_TRUE(run(model->applyPriceUpdates({})));
    model->setLocked(false);
    assets::Valuation v;
    v.value = 2000;
    v.price = 200;
    v.currency = QStringLiteral("IDR");
    // Starts from the model's current effects, because setting effects hands over a whole set and
    // the recorders should stay in it.
    auto effects = model->outsideEffects();
    effects.changedValuations = [v](const QList<Asset>& assets) {
        QList<assets::PendingUpdate> out;
        // Offers the same valuation of 2000 for every asset it is asked about, so only the model's
        // choice of assets decides what changes.
        for (const Asset& a : assets) out.append({a, v, a.value});
        return out;
    };
    model->setOutsideEffects(effects);
    run(model->applyPriceUpdate(QStringLiteral("other")));
    // No asset has the id "other", so the fund keeps its 1000 although the valuation on offer is
    // 2000.
    EXPECT_EQ(doc().assets.first().value, 1000);
    run(model->applyPriceUpdate(QStringLiteral("fund")));
    EXPECT_EQ(doc().assets.first().value, 2000);
    // The time of the price is taken from the model's clock.
    EXPECT_EQ(doc().assets.first().lastPriceAt, QStringLiteral("2025-03-01T12:00:00Z"));
}

TEST_F(AppModelMoneyOperations, LotsSavedAndDeletedWithTheirCardMirror)
{
    Asset stock;
    stock.id = QStringLiteral("bbca");
    stock.name = QStringLiteral("BBCA");
    stock.category = QStringLiteral("stocks");
    stock.updatedAt = QStringLiteral("2025-01-01T00:00:00Z");
    stock.instrument = AssetInstrument{InstrumentKind::stockId, QStringLiteral("BBCA"), QStringLiteral("BCA"), {}, {}, {}, {}, {}};
    // With automatic pricing the holding's value follows the valuation set up below, not the price
    // paid for a lot.
    stock.pricing = AssetPricingMode::automatic;
    ASSERT_TRUE(apply([stock](const AppData& d) { return d.withCreditLines({card("debit")}).withAssets({stock}); }));
    // The price service's valuation, as the application registers it at start.
    assets::setValuationSide({[](const Asset& a) -> std::optional<assets::Valuation> {
        // Values a holding at 9,250 a unit and treats missing units as none, which gives 0.
        return assets::Valuation{a.units.value_or(0) * 9250, 9250, QStringLiteral("IDR"), 1, QStringLiteral("2025-02-28"),
                                       {}, assets::Valuation::Status::ok};
    }});

    AssetLot lot;
    lot.id = QStringLiteral("L");
    lot.date = QStringLiteral("2025-02-01");
    lot.units = 10;
    lot.price = 1000;
    lot.fee = 2500;
    // Naming a card is what makes the purchase appear there as a transaction.
    lot.fromLineId = QStringLiteral("debit");

    model->setLocked(true);
    EXPECT_FALSE(run(model->saveLot(lot, QStringLiteral("bbca"))));
    // The lots are still unset and not merely empty, so the refused save has not touched the asset
    // at all.
    EXPECT_FALSE(doc().assets.first().lots);
    model->setLocked(false);

    ASSERT_TRUE(run(model->saveLot(lot, QStringLiteral("bbca"))));
    // A copy, since the deletion further down removes this transaction from the card.
    const Transaction mirror = doc().creditLines.first().transactions.first();
    EXPECT_EQ(mirror.description, QStringLiteral("Buy BBCA"));
    // 10 units at 1,000 come to 10,000, and the fee of 2,500 makes 12,500.
    EXPECT_EQ(mirror.amount, 12'500);
    EXPECT_EQ(mirror.createdAt, QStringLiteral("2025-03-01T12:00:00Z"));
    // The lot remembers the id of its transaction on the card, which links the two records.
    EXPECT_EQ(doc().assets.first().lots->first().fromTransactionId, mirror.id);
    // 10 units at the current 9,250, not at the 1,000 paid.
    EXPECT_EQ(doc().assets.first().value, 92'500);

    model->setLocked(true);
    EXPECT_FALSE(run(model->deleteLot(QStringLiteral("L"), QStringLiteral("bbca"))));
    model->setLocked(false);
    ASSERT_TRUE(run(model->deleteLot(QStringLiteral("L"), QStringLiteral("bbca"))));
    // Deleting the lot takes its purchase off the card too. Without that the card would still show
    // money spent on a holding that is gone.
    EXPECT_TRUE(doc().creditLines.first().transactions.isEmpty());
    EXPECT_TRUE(doc().assets.first().lots->isEmpty());
    EXPECT_EQ(doc().assets.first().units, 0);
    // No units at 9,250 each are worth 0, so the value follows the deletion.
    EXPECT_EQ(doc().assets.first().value, 0);
}

// A transfer edit says whether it was saved, lost a race to another change of the transfer, or could
// not be saved at all; only the first writes anything.
TEST_F(AppModelMoneyOperations, ATransferEditTellsALostRaceFromARefusal)
{
    using pennrook::app::TransferEditResult;
    Asset savings;
    savings.id = QStringLiteral("savings");
    savings.name = QStringLiteral("Savings");
    savings.category = QStringLiteral("savings");
    savings.value = 5'000'000;
    // The transfer as the sheet saw it on opening. It is sent along with the edit so that the
    // model can compare it with the stored one.
    Transaction opened;
    opened.id = QStringLiteral("t");
    opened.date = QStringLiteral("2025-02-20");
    opened.description = QStringLiteral("Transfer to Savings");
    opened.amount = 1'000'000;
    opened.assetId = savings.id;
    CreditLine debit = card("debit");
    debit.transactions = {opened};
    ASSERT_TRUE(apply([&](const AppData& d) { return d.withCreditLines({debit}).withAssets({savings}); }));
    Transaction after = opened;
    // Raises the transfer by 500,000 and leaves every other field as it was opened.
    after.amount = 1'500'000;

    model->setLocked(true);
    EXPECT_EQ(run(model->editAssetTransfer(QStringLiteral("debit"), opened, after)), TransferEditResult::notSaved);
    model->setLocked(false);

    // Someone else edited the transfer first: nothing of this edit is written.
    Transaction elsewhere = opened;
    // Only the description differs, not the amount, and that is enough for the edit to count as a
    // lost race.
    elsewhere.description = QStringLiteral("Edited on the phone");
    debit.transactions = {elsewhere};
    ASSERT_TRUE(apply([&](const AppData& d) { return d.withCreditLines({debit}); }));
    // Copied so that the check covers the card and the asset together: neither side of the
    // transfer may move alone.
    const AppData raced = doc();
    EXPECT_EQ(run(model->editAssetTransfer(QStringLiteral("debit"), opened, after)), TransferEditResult::changedElsewhere);
    EXPECT_EQ(doc(), raced);

    // Opened again from the document as stored (the store stamps who recorded it): it saves.
    const Transaction reopened = doc().creditLines.first().transactions.first();
    EXPECT_EQ(run(model->editAssetTransfer(QStringLiteral("debit"), reopened, after)), TransferEditResult::saved);
    ASSERT_EQ(doc().creditLines.first().transactions.size(), 1);
    EXPECT_EQ(doc().creditLines.first().transactions.first().amount, 1'500'000);
    // The edited transaction replaces the stored one as a whole. `after` was made from the first
    // opening, so its description returns in place of the one from the phone.
    EXPECT_EQ(doc().creditLines.first().transactions.first().description, opened.description);
    // The asset moves by the difference and not by the new amount: 5,000,000 + (1,500,000 -
    // 1,000,000) = 5,500,000.
    EXPECT_EQ(doc().assets.first().value, 5'500'000);
}

}  // namespace appModelMoneyOperationsTest
