/*
 * Plays a person filling in a card transaction form and checks what the form shows, what it drafts
 * and what ends up stored. A test opens a form on a card, writes its fields as text, then asks for
 * totals, labels or a draft. The form is a plain value: the cards, the day and the rates are
 * handed in again with the calls that need them, so the same form can be read against other inputs
 * or copied to try a variation. Two of the tests carry the draft on through
 * prepareCardTransactionSave and savingCardTransaction into a document. The last ones cover the
 * free functions for labels, captions and decimals.
 */
#include "model/cards/CardTransactionForm.h"
#include "model/transactions/TransactionDetail.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace cardTransactionFormTest {

using namespace pennrook::model;
using namespace pennrook::model::cards;
using namespace testdocs;

namespace {

// The form's idea of now. Its time of day matters as well as its date: a seed that brings only a
// day is given this 9:00.
const QDateTime kNow(QDate(2025, 3, 10), QTime(9, 0));
// The clock for the save functions, pinned to UTC so that what is saved does not depend on the
// machine's zone or on when the test runs.
const calendar::Clock at = calendar::Clock::fixed(QDateTime(QDate(2025, 3, 10), QTime(8, 15), QTimeZone::utc()), QTimeZone::utc());

// Builds the inputs around the given cards and leaves the rest at its defaults. The day is taken
// from kNow so that the form and its inputs agree on today.
CardTransactionForm::Inputs inputs(QList<CreditLine> lines)
{
    CardTransactionForm::Inputs in;
    in.lines = std::move(lines);
    in.today = kNow.date();
    return in;
}

// Opens an empty charge: no stored transaction, not a payment, no seed. The rates may be left out
// where the card and what is typed are both in rupiah, since nothing is converted then.
CardTransactionForm newCharge(const CardTransactionForm::Inputs& in, const CreditLine& card,
                              const pennrook::currency::FxRates& r = {})
{
    return CardTransactionForm::open(card, std::nullopt, false, std::nullopt, in, r, kNow);
}

// A card awarding 2 points for each full 1,000,000 spent. Without the argument the card names no
// list of doubled categories at all, which is a different state from an empty list.
CreditLine pointsCard(std::optional<QList<QString>> doubles = std::nullopt)
{
    CreditLine c = line(QStringLiteral("gold"), CreditLineType::creditCard, 50'000'000);
    c.bankName = QStringLiteral("Gold");
    c.productName = QStringLiteral("Card");
    PointsProgram p;
    p.enabled = true;
    p.pointsPerAmount = 1'000'000;
    p.pointsAwarded = 2;
    p.doubleCategories = std::move(doubles);
    c.pointsProgram = p;
    return c;
}

}  // namespace

// The whole road of a shared dinner: typed with its fee and the friend's share coming back to a
// debit card, saved through the model's writer, then opened again as it was typed.
TEST(CardTransactionForm, AChargeWithFeeAndReimbursedShareSavesAndReopens)
{
    AppData d;
    d.creditLines = {line(QStringLiteral("A")), line(QStringLiteral("D"), CreditLineType::debitCard, 5'000'000)};
    const auto in = inputs(d.creditLines);
    CardTransactionForm f = newCharge(in, lineOf(d, "A"));
    f.amount.text = QStringLiteral("100,000");
    f.description = QStringLiteral("Dinner");
    f.showAdminFee = true;
    f.adminFee.text = QStringLiteral("2,500");
    f.showReimbursed = true;
    f.reimbursed.text = QStringLiteral("60,000");
    f.paybackChoice = PaybackChoice::debit(QStringLiteral("D"));
    // 100,000 plus the 2,500 fee is what the card carries; taking off the friend's 60,000 leaves
    // 42,500.
    EXPECT_EQ(f.chargeTotal(in, {}), 102'500);
    EXPECT_EQ(f.yourShare(in, {}), 42'500);
    EXPECT_TRUE(f.hasReimbursedShare(in, {}));

    const auto draft = f.draft(in, {});
    ASSERT_TRUE(draft);
    // The draft keeps the amount and the fee apart, while the stored transaction holds their sum,
    // 102,500, with the fee noted beside it. Reading one as the other would count the fee twice or
    // lose it.
    EXPECT_EQ(draft->amount, 100'000);
    EXPECT_EQ(draft->adminFee, 2'500);
    EXPECT_EQ(draft->reimbursedAmount, 60'000);
    EXPECT_EQ(draft->destination, transactions::ReimbursementDestination::line(QStringLiteral("D")));
    const auto out = transactions::savingCardTransaction(d, transactions::prepareCardTransactionSave(*draft, at, pennrook::locale::AppLanguage::en), {}, at);
    ASSERT_TRUE(out);
    const Transaction stored = lineOf(*out, "A").transactions.first();
    EXPECT_EQ(stored.amount, 102'500);
    EXPECT_EQ(stored.adminFee, 2'500);
    // The payback is a transaction of its own on the debit card, negative because the money comes
    // in. The charge holds its id, which ties the two records together.
    ASSERT_EQ(lineOf(*out, "D").transactions.size(), 1);
    const Transaction payback = lineOf(*out, "D").transactions.first();
    EXPECT_EQ(payback.amount, -60'000);
    EXPECT_EQ(stored.reimbursedTransactionId, payback.id);

    // The inputs are built again from the saved document, because the earlier ones still hold the
    // cards as they were before the save.
    const auto again = inputs(out->creditLines);
    const CardTransactionForm reopened =
        CardTransactionForm::open(lineOf(*out, "A"), stored, false, std::nullopt, again, {}, kNow);
    EXPECT_EQ(reopened.kind, transactions::CardTransactionKind::charge);
    // Opening undoes the sum made on saving: 102,500 less the 2,500 fee gives back the 100,000
    // that was typed, both as text and as the initial value.
    EXPECT_EQ(reopened.amount.text, QStringLiteral("100,000"));
    EXPECT_EQ(reopened.amount.initialValue, 100'000);
    EXPECT_EQ(reopened.adminFee.text, QStringLiteral("2,500"));
    EXPECT_TRUE(reopened.showAdminFee);
    EXPECT_EQ(reopened.paybackChoice, PaybackChoice::debit(QStringLiteral("D")));
    EXPECT_EQ(reopened.chargeTotal(again, {}), 102'500);
    EXPECT_EQ(reopened.yourShare(again, {}), 42'500);

    // Without the fee row the card carries the bare amount; a share above it leaves nothing to pay.
    CardTransactionForm noFee = f;
    // Hiding the row is enough to drop the fee, even though its text is still filled in: 100,000
    // less 60,000 leaves 40,000.
    noFee.showAdminFee = false;
    EXPECT_EQ(noFee.chargeTotal(in, {}), 100'000);
    EXPECT_EQ(noFee.yourShare(in, {}), 40'000);
    noFee.reimbursed.text = QStringLiteral("150,000");
    EXPECT_EQ(noFee.yourShare(in, {}), 0);
    // Text that is not a number counts as no share at all, although the row itself is still
    // showing.
    noFee.reimbursed.text = QStringLiteral("abc");
    EXPECT_FALSE(noFee.hasReimbursedShare(in, {}));
}

// A form opened on a charge, saved after the charge was marked billed from elsewhere (a sync,
// another window): the save changes what the form shows and keeps the mark.
TEST(CardTransactionForm, SavingAnOpenFormKeepsWhatReachedTheTransactionMeanwhile)
{
    Transaction opened = tx(QStringLiteral("t1"), QStringLiteral("2025-03-01"), 100'000);
    // Set outright so that the mark made below is a real change from what the form saw when it
    // opened.
    opened.billed = false;
    AppData d;
    d.creditLines = {line(QStringLiteral("A"))};
    d.creditLines[0].transactions = {opened};
    const auto in = inputs(d.creditLines);
    CardTransactionForm f = CardTransactionForm::open(lineOf(d, "A"), opened, false, std::nullopt, in, {}, kNow);
    f.description = QStringLiteral("Groceries");
    const auto draft = f.draft(in, {});
    ASSERT_TRUE(draft);

    // The draft was taken before this step and knows nothing of the mark. The save below must
    // therefore run against this newer document; run against the old one, there would be no mark
    // to keep.
    const AppData meanwhile = transactions::applyBilled(d, QStringLiteral("A"), QStringLiteral("t1"), true);
    const auto out = transactions::savingCardTransaction(
        meanwhile, transactions::prepareCardTransactionSave(*draft, at, pennrook::locale::AppLanguage::en), {}, at);
    ASSERT_TRUE(out);
    // Still one transaction: the save replaced t1 and did not add a second record beside it.
    ASSERT_EQ(lineOf(*out, "A").transactions.size(), 1);
    const Transaction saved = lineOf(*out, "A").transactions.first();
    EXPECT_EQ(saved.description, QStringLiteral("Groceries"));
    EXPECT_EQ(saved.billed, std::optional(true));
}

// 100 dollars at 16,000 a dollar follow onto a rupiah card until the bill's own figure is typed,
// after which the rate row shows the rate that figure implies.
TEST(CardTransactionForm, AForeignChargeFollowsTheRateUntilTheChargedAmountIsTyped)
{
    const CreditLine card = line(QStringLiteral("A"));
    const auto in = inputs({card});
    const auto r = rates({{"USD", 16'000}});
    CardTransactionForm f = newCharge(in, card, r);
    f.amount.text = QStringLiteral("100");
    f.description = QStringLiteral("Hotel");
    // The code is accepted in lower case and drafted as USD. Picking it moves the typed 100 into
    // the foreign field and fills the amount with 100 x 16,000 = 1,600,000.
    EXPECT_TRUE(f.pickCurrency(in, QStringLiteral("usd"), r));
    EXPECT_TRUE(f.isForeignCharge());
    EXPECT_EQ(f.foreignAmountText, QStringLiteral("100"));
    EXPECT_EQ(f.amount.text, QStringLiteral("1,600,000"));
    EXPECT_EQ(f.rateText(in, r), QStringLiteral("today $1 = Rp16,000"));
    EXPECT_TRUE(f.doublePointsState(in));

    // From here the charged figure belongs to the user: entering the foreign amount again no
    // longer recalculates it. The rate row turns round to 1,550,000 / 100 = 15,500 and loses the
    // word today.
    f.setChargedText(QStringLiteral("1,550,000"));
    f.setForeignAmountText(in, QStringLiteral("100"), r);
    EXPECT_EQ(f.amount.text, QStringLiteral("1,550,000"));
    EXPECT_EQ(f.rateText(in, r), QStringLiteral("$1 = Rp15,500"));
    const auto draft = f.draft(in, r);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->amount, 1'550'000);
    EXPECT_EQ(draft->foreignCurrency, QStringLiteral("USD"));
    EXPECT_EQ(draft->foreignAmount, 100);

    // While the charge follows the rate, what was paid is the amount typed: a rupiah amount on a
    // dollar card keeps its rupiah exactly, the dollars cut to cents beside it.
    const CreditLine dollars = [&] {
        CreditLine l = line(QStringLiteral("U"));
        l.currency = QStringLiteral("USD");
        return l;
    }();
    const auto usdIn = inputs({dollars});
    // An uneven rate, so that going through cents shows. 1,000,000 / 16,133.6 is cut to 61.98
    // dollars, which would come back as about 999,960 rupiah; 35,000 becomes 2.17 dollars and
    // would come back as about 35,010.
    const auto quoted = rates({{"USD", 16'133.6}});
    for (const auto& [typed, rupiah] : {std::pair{"1,000,000", 1'000'000.0}, std::pair{"35,000", 35'000.0}}) {
        SCOPED_TRACE(typed);
        CardTransactionForm taxi = newCharge(usdIn, dollars, quoted);
        taxi.description = QStringLiteral("Taxi");
        taxi.amount.text = QString::fromLatin1(typed);
        taxi.pickCurrency(usdIn, QStringLiteral("IDR"), quoted);  // the base currency: no rate to fetch
        ASSERT_TRUE(taxi.isForeignCharge());
        const auto paid = taxi.draft(usdIn, quoted);
        ASSERT_TRUE(paid);
        EXPECT_EQ(paid->amount, rupiah);
        EXPECT_EQ(paid->foreignAmount, rupiah);
        // Half a cent is the most that rounding to cents can move the figure. A missing currency
        // amount reads as 0 and fails for both typed values.
        EXPECT_NEAR(paid->currencyAmount.value_or(0), rupiah / 16'133.6, 0.005);
    }

    // Without a positive foreign amount nothing saves; without a rate the charged figure waits.
    CardTransactionForm missing = newCharge(in, card, r);
    missing.description = QStringLiteral("Hotel");
    // The rates hold only USD, so there is nothing to work the euro charge out with and the amount
    // stays empty until it is typed.
    missing.pickCurrency(in, QStringLiteral("EUR"), r);
    missing.setForeignAmountText(in, QStringLiteral("50"), r);
    EXPECT_EQ(missing.amount.text, QString());
    missing.setChargedText(QStringLiteral("900,000"));
    // The charged figure is filled in by now, so the zero foreign amount is what the warning is
    // about.
    missing.setForeignAmountText(in, QStringLiteral("0"), r);
    EXPECT_EQ(missing.warningKey(in, r), QStringLiteral("cards.enterForeignAmount"));
    EXPECT_FALSE(missing.canSave(in, r));

    // Back to the card's own currency: the foreign figure becomes the amount.
    f.pickCurrency(in, QStringLiteral("IDR"), r);
    EXPECT_FALSE(f.isForeign);
    EXPECT_EQ(f.amount.text, QStringLiteral("100"));
    EXPECT_EQ(f.foreignAmountText, QString());
}

// On a card kept in dollars every field is typed in dollars: what the form shows reads them at
// today's rate, what it saves at the rate of the day, and a stored amount left alone is saved as
// it was stored even after the day's rate has changed.
TEST(CardTransactionForm, CardCurrencyFieldsReadInTheCardsCurrency)
{
    CreditLine card = pointsCard();
    card.currency = QStringLiteral("USD");
    const auto in = inputs({card});
    // Two rates for the dollar: 16,000 today and 15,000 recorded for 1 March. The gap between them
    // tells which one a figure was worked out with.
    const auto r = rates({{"USD", 16'000}}, {{"USD", {{"2025-03-01", 15'000}}}});
    CardTransactionForm f = newCharge(in, card, r);
    f.amount.text = QStringLiteral("100");
    f.description = QStringLiteral("Books");
    f.showReimbursed = true;
    f.reimbursed.text = QStringLiteral("40");
    EXPECT_EQ(f.moneyValue(f.amount, in, r), 1'600'000);
    // The share is taken in dollars and then converted: (100 - 40) x 16,000 = 960,000.
    EXPECT_EQ(f.yourShare(in, r), 960'000);
    EXPECT_TRUE(f.reachesPointStep(in, r));
    // Points are counted on the full charge, not on the share. 1,600,000 holds one full million
    // and earns 2; the share of 960,000 would earn none.
    EXPECT_EQ(f.estimatedPoints(in, r), 2);
    // There is no rate recorded for 2 March itself, so the one of 1 March applies: 100 x 15,000 =
    // 1,500,000 and 40 x 15,000 = 600,000.
    f.date = QDateTime(QDate(2025, 3, 2), QTime(10, 0));
    const auto draft = f.draft(in, r);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->amount, 1'500'000);
    EXPECT_EQ(draft->currencyAmount, 100);
    EXPECT_EQ(draft->reimbursedAmount, 600'000);

    // Stored at 16,160 a dollar: 101 dollars including a one-dollar fee.
    Transaction stored = tx(QStringLiteral("t"), QStringLiteral("2025-03-02"), 1'632'160);
    stored.description = QStringLiteral("Books");
    stored.currencyAmount = 101;
    stored.adminFee = 16'160;
    card.transactions = {stored};
    const auto again = inputs({card});
    const CardTransactionForm edit = CardTransactionForm::open(card, stored, false, std::nullopt, again, r, kNow);
    EXPECT_EQ(edit.amount.text, QStringLiteral("100"));
    EXPECT_EQ(edit.adminFee.text, QStringLiteral("1"));
    const auto same = edit.draft(again, r);
    ASSERT_TRUE(same);
    // The stored total less its fee, 1,632,160 - 16,160. Converting the shown 100 dollars again
    // would give 1,500,000 at the day's rate.
    EXPECT_EQ(same->amount, 1'616'000);
    EXPECT_EQ(same->adminFee, 16'160);
    EXPECT_EQ(same->currencyAmount, 101);

    CardTransactionForm typed = edit;
    typed.amount.text = QStringLiteral("200");
    const auto changed = typed.draft(again, r);
    ASSERT_TRUE(changed);
    // Once the text differs from what was opened, the amount is converted at the day's rate: 200 x
    // 15,000. The card's own figure is the new 200 plus the one-dollar fee.
    EXPECT_EQ(changed->amount, 3'000'000);
    ASSERT_TRUE(changed->currencyAmount);
    EXPECT_NEAR(*changed->currencyAmount, 201, 1e-9);
}

TEST(CardTransactionForm, AnUntouchedAmountSavesTheStoredValue)
{
    CreditLine card = line(QStringLiteral("A"));
    // Has more digits than a dollar field can show. 77.16 dollars would read back as 1,234,560 at
    // 16,000 or 1,311,720 at 17,000, so an exact match means the stored value was used and not the
    // text.
    Transaction stored = tx(QStringLiteral("t"), QStringLiteral("2025-03-02"), 1'234'567.891);
    stored.description = QStringLiteral("Laptop");
    stored.foreignCurrency = QStringLiteral("USD");
    stored.foreignAmount = 77.16;
    card.transactions = {stored};
    auto in = inputs({card});
    in.displayRate = 1.0 / 16'000;  // shown in dollars
    const auto r = rates({{"USD", 17'000}});
    const CardTransactionForm f = CardTransactionForm::open(card, stored, false, std::nullopt, in, r, kNow);
    // A stored foreign charge opens as already edited, so that today's rate does not overwrite
    // what the card was really charged.
    EXPECT_TRUE(f.chargedEdited);
    EXPECT_EQ(f.foreignAmountText, QStringLiteral("77.16"));
    const auto draft = f.draft(in, r);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->amount, 1'234'567.891);
}

TEST(CardTransactionForm, TypedNumbersReadAsPlainDecimals)
{
    CreditLine card = pointsCard();
    CashbackProgram cashback;
    cashback.enabled = true;
    card.cashbackProgram = cashback;
    card.pointsProgram->rupiahPerPoint = 1;
    // The card has no transactions, so this adjustment alone makes up its balance of 12,000
    // points, each worth one rupiah.
    card.pointsProgram->adjustment = 12'000;
    const auto in = inputs({card});
    CardTransactionForm f = newCharge(in, card);
    // Some number parsers take this as hexadecimal 16. The amount, the points and the reward
    // fields must all refuse it, while commas between thousands are accepted.
    f.amount.text = QStringLiteral("0x10");
    EXPECT_FALSE(f.moneyValue(f.amount, in, {}));
    f.pointsOverrideText = QStringLiteral("0x10");
    EXPECT_FALSE(f.typedPoints());
    f.pointsOverrideText = QStringLiteral("1,000");
    EXPECT_EQ(f.typedPoints(), 1000);
    f.pointsOverrideText = QStringLiteral("1.2.3");
    EXPECT_FALSE(f.typedPoints());
    f.pointsOverrideText = QStringLiteral("1.5");
    EXPECT_EQ(f.typedPoints(), 1.5);

    ASSERT_TRUE(f.canPayWithPoints(in));
    f.setUsePointsOrCashback(in, true);
    // Both programmes are switched on for this card, so the test names the one to pay from.
    f.setRewardSource(RewardSource::points);
    f.rewardAmountText = QStringLiteral("1.5");
    EXPECT_EQ(f.typedRewardAmount(in), 1.5);
    f.rewardAmountText = QStringLiteral("20,000");
    EXPECT_EQ(f.rewardAmountToUse(in), 12'000);  // no more than the card holds
    EXPECT_EQ(f.rewardPaymentValue(in), 12'000);
    f.rewardAmountText = QStringLiteral("0x10");
    EXPECT_FALSE(f.typedRewardAmount(in));
}

// Two points per million: the label, the estimate, the doubling and a typed exact figure.
TEST(CardTransactionForm, PointsFollowTheProgrammeUntilTyped)
{
    const CreditLine card = pointsCard(QList<QString>{QStringLiteral("travel")});
    const auto in = inputs({card});
    CardTransactionForm f = newCharge(in, card);
    // Only full millions count: 2,500,000 holds two, giving 4 points, and a doubled category makes
    // them 8.
    f.amount.text = QStringLiteral("2,500,000");
    EXPECT_TRUE(f.earnsPointsState(in, {}));
    EXPECT_EQ(f.pointsLabel(in, {}), QStringLiteral("Earns points +4 pts"));
    f.category = QStringLiteral("travel");
    EXPECT_EQ(f.pointsLabel(in, {}), QStringLiteral("Earns points +8 pts · 2x"));
    EXPECT_EQ(f.doubleHintKey(in), QStringLiteral("cards.alreadyDoubled"));
    // A typed figure is taken as final. The category is still a doubled one, but 5 stays 5 and the
    // 2x mark goes away.
    f.pointsOverrideText = QStringLiteral("5");
    EXPECT_EQ(f.pointsLabel(in, {}), QStringLiteral("Earns points +5 pts"));
    f.pointsOverrideText = QStringLiteral("1.5");
    EXPECT_EQ(f.pointsLabel(in, {}), QStringLiteral("Earns points +1.5 pts"));

    f.pointsOverrideText.clear();
    // Below the first million nothing is earned, so the label drops its count but still tells that
    // the category doubles.
    f.amount.text = QStringLiteral("900,000");
    EXPECT_FALSE(f.earnsPointsState(in, {}));
    EXPECT_EQ(f.pointsLabel(in, {}), QStringLiteral("Earns points · 2x"));
    // Switching earning on by hand does not round a part of a million up, so the estimate stays 0.
    // Switched off, even 9,000,000, which would otherwise give 9 x 2 x 2 = 36, earns nothing.
    f.earnsPointsOverride = true;
    EXPECT_EQ(f.estimatedPoints(in, {}), 0);
    f.amount.text = QStringLiteral("9,000,000");
    f.earnsPointsOverride = false;
    EXPECT_EQ(f.estimatedPoints(in, {}), 0);
    f.kind = transactions::CardTransactionKind::payment;
    EXPECT_FALSE(f.showsPoints(in));
}

TEST(CardTransactionForm, OpeningAStoredTransactionFillsEveryField)
{
    CreditLine card = line(QStringLiteral("A"));
    const CreditLine debit = line(QStringLiteral("D"), CreditLineType::debitCard);
    const auto in = inputs({card, debit});

    // The sign decides the kind: a negative amount opens as a payment although the payment
    // argument is false, and the field shows it without the minus.
    Transaction payment = tx(QStringLiteral("p"), QStringLiteral("2025-02-03"), -500'000);
    payment.channel = QStringLiteral("offline");
    const CardTransactionForm p = CardTransactionForm::open(card, payment, false, std::nullopt, in, {}, kNow);
    EXPECT_EQ(p.kind, transactions::CardTransactionKind::payment);
    EXPECT_EQ(p.amount.text, QStringLiteral("500,000"));
    EXPECT_EQ(p.date.date(), QDate(2025, 2, 3));
    EXPECT_FALSE(p.isOnline);
    EXPECT_EQ(p.paybackChoice, PaybackChoice::notYet());
    EXPECT_TRUE(p.showsFunding(in));

    struct Case {
        std::optional<bool> pending;
        std::optional<QString> toLine;
        std::optional<QString> date;
        std::optional<PaybackChoice> choice;
    };
    // The stored fields are read as follows: pending means not yet paid back, a line id equal to
    // the card's own means this card, another id means that debit card, and a date without a line
    // means cash. With none of them the choice stays empty, though the share is still shown.
    const Case cases[] = {
        {true, std::nullopt, std::nullopt, PaybackChoice::notYet()},
        {std::nullopt, QStringLiteral("A"), QStringLiteral("2025-02-04"), PaybackChoice::thisCard()},
        {std::nullopt, QStringLiteral("D"), QStringLiteral("2025-02-04"), PaybackChoice::debit(QStringLiteral("D"))},
        {std::nullopt, std::nullopt, QStringLiteral("2025-02-04"), PaybackChoice::cash()},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Transaction t = tx(QStringLiteral("c"), QStringLiteral("2025-02-03"), 300'000);
        t.reimbursedAmount = 100'000;
        t.reimbursedPending = c.pending;
        t.reimbursedToLineId = c.toLine;
        t.reimbursedDate = c.date;
        const CardTransactionForm f = CardTransactionForm::open(card, t, false, std::nullopt, in, {}, kNow);
        EXPECT_EQ(f.paybackChoice, c.choice);
        EXPECT_TRUE(f.showReimbursed);
    }

    Transaction foreign = tx(QStringLiteral("f"), QStringLiteral("2025-02-03"), 150'000);
    foreign.foreignCurrency = QStringLiteral("jpy");
    foreign.foreignAmount = 1'500;
    // Points switched off on the stored charge make the form open with its points options showing,
    // so the setting is not hidden from the user.
    foreign.earnsPoints = false;
    const CardTransactionForm yen = CardTransactionForm::open(card, foreign, false, std::nullopt, in, {}, kNow);
    // The decimals follow the currency: yen has none, while 12.5 euros is padded to 12.50. No
    // rates are passed, so the text can only come from the stored foreign amount.
    EXPECT_EQ(yen.foreignAmountText, QStringLiteral("1,500"));
    EXPECT_TRUE(yen.isForeign);
    EXPECT_TRUE(yen.showPointsOptions);
    foreign.foreignCurrency = QStringLiteral("EUR");
    foreign.foreignAmount = 12.5;
    EXPECT_EQ(CardTransactionForm::open(card, foreign, false, std::nullopt, in, {}, kNow).foreignAmountText,
              QStringLiteral("12.50"));
}

TEST(CardTransactionForm, ASeedCarriesWhatWasTyped)
{
    const CreditLine card = line(QStringLiteral("A"));
    const auto in = inputs({card});
    spending::CardFormSeed seed;
    seed.amountText = QStringLiteral("1,600,000");
    seed.description = QStringLiteral("Hotel");
    seed.category = QStringLiteral("travel");
    seed.date = QDate(2025, 3, 1);
    seed.foreignCurrency = QStringLiteral("USD");
    seed.foreignAmountText = QStringLiteral("100");
    seed.chargedEdited = true;
    const CardTransactionForm f = CardTransactionForm::open(card, std::nullopt, true, seed, in, {}, kNow);
    EXPECT_EQ(f.kind, transactions::CardTransactionKind::payment);  // the opener passes false with a seed
    EXPECT_TRUE(f.isForeign);
    EXPECT_TRUE(f.chargedEdited);
    EXPECT_EQ(f.amount.text, QStringLiteral("1,600,000"));
    // Seeded text has no stored value behind it, so there is no initial value to fall back on when
    // saving.
    EXPECT_FALSE(f.amount.initialValue);
    EXPECT_EQ(f.date, QDateTime(QDate(2025, 3, 1), kNow.time()));  // the seed's day at the form's time

    // The foreign amount and the edited mark mean something only together with a currency. With
    // that gone, both are dropped from the seed, and USD is merely the currency the form has
    // ready.
    seed.foreignCurrency.reset();
    const CardTransactionForm plain = CardTransactionForm::open(card, std::nullopt, false, seed, in, {}, kNow);
    EXPECT_FALSE(plain.isForeign);
    EXPECT_EQ(plain.foreignCurrency, QStringLiteral("USD"));
    EXPECT_EQ(plain.foreignAmountText, QString());
    EXPECT_FALSE(plain.chargedEdited);
}

TEST(CardTransactionForm, PickingACardInTheForeignCurrencyEndsTheForeignAmount)
{
    CreditLine idr = line(QStringLiteral("idr"), CreditLineType::debitCard);
    CreditLine usd = line(QStringLiteral("usd"), CreditLineType::debitCard);
    // Lower case on purpose: the card's currency must still match the USD picked below.
    usd.currency = QStringLiteral("usd");
    const auto in = inputs({idr, usd, line(QStringLiteral("credit"))});
    const auto r = rates({{"USD", 16'000}});
    CardTransactionForm f = newCharge(in, idr, r);
    // The two debit cards, with the charged one among them; the credit card is left out.
    EXPECT_EQ(f.sameTypeLines(in).size(), 2);
    f.amount.text = QStringLiteral("25");
    f.pickCurrency(in, QStringLiteral("USD"), r);
    EXPECT_EQ(f.amount.text, QStringLiteral("400,000"));
    // The charge is now in the new card's own currency, so the 25 typed at first becomes the
    // amount again and the converted 400,000 is discarded.
    f.selectLine(in, QStringLiteral("usd"), r);
    EXPECT_FALSE(f.isForeign);
    EXPECT_EQ(f.amount.text, QStringLiteral("25"));
    EXPECT_EQ(f.paybackLines(in).size(), 1);  // the charged card itself is "this card"
    EXPECT_FALSE(f.showsFunding(in));
}

TEST(CardTransactionForm, MaskedLabelAddsTheLastDigits)
{
    CreditLine c = line(QStringLiteral("A"), CreditLineType::debitCard);
    c.bankName = QStringLiteral("Everyday");
    c.productName = QStringLiteral("Debit");
    EXPECT_EQ(maskedLabel(c), QStringLiteral("Everyday Debit"));
    // The digits follow a space and two bullets; with none set, the label ends at the product name
    // with nothing trailing.
    c.last4 = QStringLiteral("4821");
    EXPECT_EQ(maskedLabel(c), QStringLiteral("Everyday Debit \u2022\u20224821"));
}

// The caption under an amount typed in another currency: the amount in the display currency at
// today's rate, and nothing where that would mislead.
TEST(CardTransactionForm, TypedAmountShowsInTheDisplayCurrency)
{
    const auto r = rates({{"USD", 16'000}});
    struct Case {
        const char* typed;
        const char* code;
        const char* display;
        // The expected figure is in rupiah, the base currency, whatever the display currency is:
        // 12.5 x 16,000 = 200,000, and 50,000 rupiah shown in USD stays 50,000. Turning it into
        // display units is left to the caller.
        std::optional<double> shown;
    };
    const Case cases[] = {
        {"100", "USD", "IDR", 1'600'000},
        {"12.5", "USD", "IDR", 200'000},
        {"1,000", "USD", "IDR", 16'000'000},
        {"100", "USD", "usd", std::nullopt},  // the display currency itself, in any case
        {"0", "USD", "IDR", std::nullopt},
        {"", "USD", "IDR", std::nullopt},
        {"abc", "USD", "IDR", std::nullopt},
        {"-5", "USD", "IDR", std::nullopt},
        {"100", "EUR", "IDR", std::nullopt},  // no rate known
        {"50,000", "IDR", "USD", 50'000},     // the base currency's rate is 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(typedAmountInDisplay(QString::fromUtf8(c.typed), QString::fromUtf8(c.code), QString::fromUtf8(c.display), r),
                  c.shown)
            << c.typed << " " << c.code << " shown in " << c.display;
}

TEST(CardTransactionForm, RewardPointsShowADecimalOnlyWhenNotWhole)
{
    // The second number is how many decimals to print, not a yes or no. Zero and very large whole
    // balances get none; 2.5 and 0.1 get one.
    const std::pair<double, int> cases[] = {{12'000, 0}, {0, 0}, {2.5, 1}, {0.1, 1}, {1e9, 0}};
    for (const auto& [points, decimals] : cases) EXPECT_EQ(rewardPointsDecimals(points), decimals) << points;
}

}  // namespace cardTransactionFormTest
