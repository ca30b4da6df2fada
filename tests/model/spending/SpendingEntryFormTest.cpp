// The manual entry form's rules: what it opens with, how its amounts become base amounts in the
// currency they are typed in, when it may save, and what the save stores.

#include "model/TestDocuments.h"
#include "model/spending/SpendingEntryForm.h"
#include "locale/LanguageStore.h"

#include "locale/Localize.h"

#include <gtest/gtest.h>

namespace spendingEntryFormTest {

using namespace pennrook::model;
using namespace testdocs;
using pennrook::currency::FxRates;
using pennrook::currency::MoneyDisplay;

namespace {

const QDate today(2025, 3, 10);

// Holds language, display currency and day steady, because the expected texts and dates depend on
// them.
class SpendingEntryFormTest : public ::testing::Test {
protected:
    // The language store is shared by the whole process, so it is set before each test and not
    // taken as another test left it.
    void SetUp() override { pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en); }

    // The rates are empty unless a test passes some, so a foreign amount has nothing to be
    // converted with by default.
    spending::SpendingFormContext context(const AppData& document, FxRates rates = {}) const
    {
        spending::SpendingFormContext c;
        c.document = document;
        c.rates = std::move(rates);
        c.display = MoneyDisplay{QStringLiteral("IDR"), 1.0, false, false};
        c.usesMultipleCurrencies = spending::entryUsesMultipleCurrencies(c.document, c.displayCode());
        return c;
    }

    // What a save of the form stores, as the model applies it on the day of the form.
    AppData saved(const AppData& document, const spending::SpendingEntryForm& form, const spending::SpendingFormContext& c) const
    {
        const spending::SpendingEntrySave save = spending::prepareSpendingEntrySave(form.draft(c), c.rates, c.displayCode(),
                                                                calendar::Clock::atDay(today), pennrook::locale::AppLanguage::en);
        // A refused save gives back the document unchanged, which looks like a save without
        // effect; the tests therefore check canSave before they call this.
        return spending::applyingSpendingSave(document, save, c.rates).value_or(document);
    }
};

AppData withCategories(QList<CreditLine> lines = {})
{
    AppData d;
    // The order counts: a new form picks the first category of its type, foods_dining for an
    // expense and salary for an income.
    d.customCategories.expense = {QStringLiteral("foods_dining"), QStringLiteral("shopping")};
    d.customCategories.income = {QStringLiteral("salary")};
    d.customSubcategories.insert(QStringLiteral("foods_dining"), {QStringLiteral("Coffee")});
    d.creditLines = std::move(lines);
    return d;
}

// A card without a currency counts as a rupiah card in these tests; beside the IDR display it does
// not bring up the currency picker.
CreditLine card(const char* id, std::optional<QString> currency = std::nullopt,
                CreditLineType type = CreditLineType::creditCard)
{
    CreditLine l = line(QLatin1String(id), type, 10'000'000);
    l.currency = std::move(currency);
    return l;
}

spending::SpendingEntryForm newForm(const spending::SpendingFormContext& c, SpendingType type = SpendingType::expense,
                          std::optional<QString> lineID = std::nullopt)
{
    return spending::SpendingEntryForm::make(std::nullopt, type, lineID, true, c, std::nullopt, today);
}

}  // namespace

TEST_F(SpendingEntryFormTest, NewcomersPathStoresTheNetAndReopensOnWhatWasTyped)
{
    const AppData start = withCategories();
    const auto c = context(start);
    spending::SpendingEntryForm f = newForm(c);
    EXPECT_EQ(f.category, QStringLiteral("foods_dining"));
    EXPECT_EQ(f.entryCurrency, QStringLiteral("IDR"));
    EXPECT_FALSE(f.canSave(c));      // nothing typed
    // An empty form can't be saved, but it doesn't complain before the user has typed anything.
    EXPECT_FALSE(f.validationMessage(c));

    f.setAmountText(QStringLiteral("100,000"), c);
    f.showAdminFee = true;
    f.adminFee.text = QStringLiteral("5,000");
    f.showReimbursed = true;
    f.reimbursed.text = QStringLiteral("30,000");
    ASSERT_TRUE(f.canSave(c));
    const AppData first = saved(start, f, c);
    ASSERT_EQ(first.spendingEntries.size(), 1);
    const SpendingEntry stored = first.spendingEntries[0];
    // The net is stored, 100,000 + 5,000 - 30,000 = 75,000, with fee and reimbursement kept beside
    // it so that the typed amount can be worked out again.
    EXPECT_EQ(stored.amount, 75'000);
    EXPECT_EQ(stored.adminFee, 5'000.0);
    EXPECT_EQ(stored.reimbursedAmount, 30'000.0);

    // Reopened, the form shows the amount as typed, and saving it untouched changes nothing.
    spending::SpendingEntryForm edit = spending::SpendingEntryForm::make(stored, SpendingType::expense, std::nullopt, false,
                                                     context(first), std::nullopt, today);
    // Worked back from the stored net: 75,000 - 5,000 + 30,000 = 100,000. Showing the net itself
    // would apply the fee and the reimbursement a second time on the next save.
    EXPECT_EQ(edit.amount.text, QStringLiteral("100,000"));
    EXPECT_TRUE(edit.showAdminFee && edit.showReimbursed);
    EXPECT_EQ(edit.reimbursed.text, QStringLiteral("30,000"));
    ASSERT_TRUE(edit.canSave(context(first)));
    // Compares the whole document, so a changed id, timestamp or category list would fail too.
    EXPECT_EQ(saved(first, edit, context(first)), first);

    // A reimbursement above amount plus fee cannot be saved, and says why; exactly equal can.
    edit.reimbursed.text = QStringLiteral("105,001");
    EXPECT_FALSE(edit.canSave(context(first)));
    EXPECT_EQ(edit.validationMessage(context(first)), QStringLiteral("The reimbursed part can't be more than the amount and the admin fee together."));
    edit.reimbursed.text = QStringLiteral("105,000");
    // At 105,000 the net is 100,000 + 5,000 - 105,000 = 0, which is the limit: a net of zero is
    // accepted, a negative one is not.
    EXPECT_TRUE(edit.canSave(context(first)));
}

TEST_F(SpendingEntryFormTest, AnUntouchedAmountKeepsItsStoredValueExactly)
{
    SpendingEntry e;
    e.id = QStringLiteral("e");
    e.category = QStringLiteral("foods_dining");
    e.amount = 12'345.678;  // not a whole number of cents at any display rate
    e.date = QStringLiteral("2025-03-01");
    AppData d = withCategories();
    d.spendingEntries = {e};
    auto c = context(d);
    // At this rate the amount is about 0.7716 dollars. Read back from a text in cents, 0.77 x
    // 16,000 would give 12,320 and the entry would change without an edit.
    c.display = MoneyDisplay{QStringLiteral("USD"), 1.0 / 16'000, false, true};
    spending::SpendingEntryForm f = spending::SpendingEntryForm::make(e, SpendingType::expense, std::nullopt, false, c, std::nullopt, today);
    f.entryCurrency = QStringLiteral("USD");
    EXPECT_EQ(f.amountBase(c), 12'345.678);
    // Adds a character and takes it away again. The stored value has to survive this, so what
    // counts is whether the text equals the opening text, not whether the field was touched.
    f.amount.text += QStringLiteral("0");
    f.amount.text.chop(1);  // typed back to the same text
    EXPECT_EQ(f.amountBase(c), 12'345.678);
}

TEST_F(SpendingEntryFormTest, PayingInAnotherCurrencyThanTheCards)
{
    // Rupiah per unit. JPY 1,000 is 100,000 rupiah, which is 100,000 / 16,000 = 6.25 dollars or
    // 100,000 / 12 = 8,333 won; won are shown without decimals.
    const FxRates r = rates({{"JPY", 100}, {"USD", 16'000}, {"KRW", 12}});
    for (const auto& [cardCurrency, charged] : {std::pair{"USD", "6.25"}, std::pair{"KRW", "8,333"}}) {
        const AppData start = withCategories({card("C", QLatin1String(cardCurrency))});
        const auto c = context(start, r);
        spending::SpendingEntryForm f = newForm(c);
        f.description = QStringLiteral("Ramen");
        f.setExpenseCard(QStringLiteral("C"), c);
        // Choosing a card is not enough; a currency other than the card's has to be picked as
        // well.
        EXPECT_FALSE(f.paidInOtherCurrency(c));
        // Returns the normalised code, here JPY for jpy, as the currency whose rate is to be asked
        // for.
        EXPECT_EQ(f.selectCurrency(QStringLiteral("jpy"), c), QStringLiteral("JPY"));
        f.setAmountText(QStringLiteral("1,000"), c);
        ASSERT_TRUE(f.paidInOtherCurrency(c));
        EXPECT_EQ(f.heroCurrency(c), QStringLiteral("JPY"));
        EXPECT_EQ(f.chargedText, QLatin1String(charged)) << cardCurrency;
        // Both cards check the suggested charge; the steps below use dollar figures and run for
        // the dollar card alone.
        if (QLatin1String(cardCurrency) != u"USD") continue;

        ASSERT_TRUE(f.canSave(c));
        const auto draft = f.draft(c);
        // With a card, the typed pair is what the card is charged, and the foreign pair is what
        // was paid at the till. Swapping them would book yen as dollars.
        EXPECT_EQ(draft.typedCurrency, QStringLiteral("USD"));
        EXPECT_EQ(draft.typedAmount, 6.25);
        EXPECT_EQ(draft.foreignCurrency, QStringLiteral("JPY"));
        EXPECT_EQ(draft.foreignAmount, 1'000.0);
        const AppData after = saved(start, f, c);
        ASSERT_EQ(after.creditLines[0].transactions.size(), 1);
        const Transaction t = after.creditLines[0].transactions[0];
        EXPECT_EQ(t.currencyAmount, 6.25);
        // The base amount follows from the charge, 6.25 x 16,000 = 100,000.
        EXPECT_EQ(t.amount, 100'000);
        EXPECT_EQ(t.foreignCurrency, QStringLiteral("JPY"));
        EXPECT_EQ(t.foreignAmount, 1'000.0);
        EXPECT_TRUE(after.spendingEntries.isEmpty());

        // The rate line: today's rate, then the rate the typed charge implies.
        EXPECT_EQ(f.rateText(c), QStringLiteral("today $1 = \u00a5160.00"));
        // From here the charge is the user's own, so a new amount must not overwrite it. Had it
        // still followed, 2,000 yen would have made it 12.50.
        f.setChargedText(QStringLiteral("6.40"));
        f.setAmountText(QStringLiteral("2,000"), c);
        EXPECT_EQ(f.chargedText, QStringLiteral("6.40"));  // typed: no longer follows
        // The implied rate is the paid amount over the charge, 2,000 / 6.40 = 312.50 yen to the
        // dollar, and the word today is gone because it is no longer the day's rate.
        EXPECT_EQ(f.rateText(c), QStringLiteral("$1 = \u00a5312.50"));
        // Picking the card's own currency drops the paid currency and the charge.
        f.selectCurrency(QStringLiteral("USD"), c);
        EXPECT_FALSE(f.paidCurrency);
        EXPECT_TRUE(f.chargedText.isEmpty());
    }
}

TEST_F(SpendingEntryFormTest, AnAmountWithoutAKnownRateIsNeverSavedAsRupiah)
{
    const AppData start = withCategories({card("C", QStringLiteral("USD"))});
    const auto c = context(start);  // no rates at all
    spending::SpendingEntryForm f = newForm(c);
    f.description = QStringLiteral("Books");
    f.setExpenseCard(QStringLiteral("C"), c);
    f.setAmountText(QStringLiteral("10"), c);
    // The card decides the currency the amount is in, so USD is missing although no currency was
    // picked.
    EXPECT_EQ(f.missingRateCurrency(c), QStringLiteral("USD"));
    EXPECT_FALSE(f.canSave(c));
    ASSERT_TRUE(f.validationMessage(c));
    EXPECT_TRUE(f.validationMessage(c)->contains(QStringLiteral("USD")));

    // The same without a card, typed in a remembered currency whose rate is gone.
    spending::SpendingEntryForm plain = newForm(c);
    // The currency can be picked without a rate; it is the save that is held back.
    plain.selectCurrency(QStringLiteral("EUR"), c);
    plain.setAmountText(QStringLiteral("10"), c);
    EXPECT_FALSE(plain.canSave(c));
    // Once a rate is known, it saves at that rate.
    const auto withRate = context(start, rates({{"EUR", 17'000}}));
    // The same form becomes valid with a new context, because the rate is read from the context on
    // each call and not kept in the form: 10 x 17,000 = 170,000.
    EXPECT_TRUE(plain.canSave(withRate));
    EXPECT_EQ(plain.amountBase(withRate), 170'000);
    // Picking a currency asks for its rate; IDR never does.
    EXPECT_FALSE(plain.selectCurrency(QStringLiteral("idr"), c));
    // The currency is noted on the form even though this context has no rate for it.
    plain.rateChecked(QStringLiteral("CHF"), c);
    EXPECT_EQ(plain.rateCurrency, QStringLiteral("CHF"));
}

TEST_F(SpendingEntryFormTest, WhatOpensAndWhatAChangeOfTypeClears)
{
    AppData d = withCategories({card("K"), card("D", std::nullopt, CreditLineType::debitCard),
                                card("P", std::nullopt, CreditLineType::paylater)});
    SpendingEntry usd;
    // A stored entry with awkward values: a category no longer in the lists, a currency in lower
    // case, a day that does not exist and a fee of zero. The form has to open on it all the same.
    usd.id = QStringLiteral("usd");
    usd.category = QStringLiteral("removed_category");
    usd.amount = 160'000;
    usd.foreignCurrency = QStringLiteral("usd");
    usd.foreignAmount = 10;
    usd.date = QStringLiteral("2025-02-30");
    usd.adminFee = 0;
    d.spendingEntries = {usd};
    const auto c = context(d, rates({{"USD", 16'000}}));

    const spending::SpendingEntryForm edit = spending::SpendingEntryForm::make(usd, SpendingType::expense, std::nullopt, false, c, std::nullopt, today);
    EXPECT_EQ(edit.entryCurrency, QStringLiteral("USD"));
    EXPECT_EQ(edit.amount.text, QStringLiteral("10"));
    EXPECT_TRUE(edit.amount.initialText.isEmpty());  // read again on save
    EXPECT_EQ(edit.date, today);                     // no such day: today
    // A stored fee of zero counts as no fee, so its field stays closed.
    EXPECT_FALSE(edit.showAdminFee);
    // A category that has left the lists is still offered for the entry that uses it, so that
    // editing something else does not force a new choice.
    EXPECT_EQ(edit.categoryOptions(c).first(), QStringLiteral("removed_category"));
    EXPECT_FALSE(edit.showsMoreCardOptions());

    // A new income asked for with a debit card deposits there; a new expense ignores the card.
    EXPECT_EQ(newForm(c, SpendingType::income, QStringLiteral("D")).depositCreditLineId, QStringLiteral("D"));
    // A line handed to a new form is taken up only as a deposit for an income; for an expense the
    // user has to choose the card.
    EXPECT_FALSE(newForm(c, SpendingType::expense, QStringLiteral("D")).expenseCreditLineId);
    QStringList offered;
    for (const CreditLine& l : spending::SpendingEntryForm::expenseLines(c)) offered << l.id;
    EXPECT_EQ(offered, (QStringList{"K", "D"}));  // no pay-later or loan lines

    spending::SpendingEntryForm f = newForm(c);
    f.setAmountText(QStringLiteral("50"), c);
    f.selectCurrency(QStringLiteral("USD"), c);
    f.setExpenseCard(QStringLiteral("K"), c);
    f.subcategory = QStringLiteral("Coffee");
    EXPECT_TRUE(f.showsMoreCardOptions());
    // Category, subcategory and cards belong to the old type and are replaced or cleared, while
    // the amount and its currency still hold and stay.
    f.setType(SpendingType::income, c);
    EXPECT_EQ(f.category, QStringLiteral("salary"));
    EXPECT_FALSE(f.subcategory || f.expenseCreditLineId || f.depositCreditLineId || f.paidCurrency);
    EXPECT_EQ(f.amount.text, QStringLiteral("50"));
    EXPECT_EQ(f.entryCurrency, QStringLiteral("USD"));
    EXPECT_FALSE(f.showsMoreCardOptions());
    EXPECT_TRUE(f.subcategoryOptions(c).isEmpty());

    // The remembered currency of the last entry counts only while its rate is known.
    EXPECT_EQ(spending::SpendingEntryForm::initialEntryCurrency(std::nullopt, QStringLiteral("IDR"), QStringLiteral("usd"), c.rates),
              QStringLiteral("USD"));
    // Opening in CHF without a rate would give a form that can't be saved, so the display currency
    // is used instead.
    EXPECT_EQ(spending::SpendingEntryForm::initialEntryCurrency(std::nullopt, QStringLiteral("IDR"), QStringLiteral("CHF"), c.rates),
              QStringLiteral("IDR"));
}

TEST_F(SpendingEntryFormTest, CardExpensesNeedADescriptionAndACategory)
{
    const AppData d = withCategories({card("K")});
    const auto c = context(d);
    spending::SpendingEntryForm f = newForm(c);
    f.setAmountText(QStringLiteral("20,000"), c);
    EXPECT_TRUE(f.canSave(c));
    EXPECT_EQ(f.descriptionPromptKey(), QStringLiteral("spending.descriptionOptional"));

    f.setExpenseCard(QStringLiteral("K"), c);
    // Blank text counts as no description, so the check has to work on the trimmed text.
    f.description = QStringLiteral(" \t ");
    EXPECT_TRUE(f.needsDescription());
    // The field is outlined because an amount is typed and the description is what still holds the
    // save back.
    EXPECT_TRUE(f.outlinesDescription(c));
    EXPECT_FALSE(f.canSave(c));
    EXPECT_EQ(f.validationMessage(c), QStringLiteral("Enter a description"));
    EXPECT_EQ(f.descriptionPromptKey(), QStringLiteral("spending.descriptionPlaceholder"));
    f.description = QStringLiteral("  Groceries\t");
    EXPECT_TRUE(f.canSave(c));
    EXPECT_EQ(f.draft(c).description, QStringLiteral("Groceries"));

    f.category.clear();
    EXPECT_FALSE(f.canSave(c));
    // A missing category holds Save back and says so, once an amount is typed.
    EXPECT_EQ(f.validationMessage(c), pennrook::locale::localize(u"spending.chooseCategory"));
    // Without an amount the message goes away again, although the category is still missing.
    f.setAmountText(QString(), c);
    EXPECT_FALSE(f.validationMessage(c));

    // An income ignores fee and reimbursement entirely.
    spending::SpendingEntryForm income = newForm(c, SpendingType::income);
    income.setAmountText(QStringLiteral("100"), c);
    income.showReimbursed = true;
    // 999 against an amount of 100 would stop an expense; an income still saves, and its draft
    // carries no reimbursement.
    income.reimbursed.text = QStringLiteral("999");
    EXPECT_TRUE(income.canSave(c));
    EXPECT_FALSE(income.draft(c).reimbursedAmount || income.draft(c).typedReimbursed);

    // Zero, nothing, a number above the accepted range and plain letters: none can be saved, and
    // none brings up a message.
    for (const char* amount : {"0", "", "2,000,000,000,000,000", "abc"}) {
        spending::SpendingEntryForm z = newForm(c);
        z.setAmountText(QLatin1String(amount), c);
        EXPECT_FALSE(z.canSave(c)) << amount;
        EXPECT_FALSE(z.validationMessage(c)) << amount;
    }
}

TEST_F(SpendingEntryFormTest, CurrencyPickerAndHandOverToTheCardForm)
{
    const AppData idrOnly = withCategories({card("K")});
    auto c = context(idrOnly);
    spending::SpendingEntryForm f = newForm(c);
    EXPECT_FALSE(f.showsCurrencyPicker(c));
    // The picker has to appear here although the document holds a single currency, or the user
    // could not get back to rupiah.
    f.entryCurrency = QStringLiteral("USD");
    EXPECT_TRUE(f.showsCurrencyPicker(c));  // typed in another currency than the display one
    const AppData multi = withCategories({card("K"), card("U", QStringLiteral("USD"), CreditLineType::debitCard)});
    EXPECT_TRUE(newForm(context(multi)).showsCurrencyPicker(context(multi)));
    spending::SpendingEntryForm income = newForm(context(multi), SpendingType::income);
    // The deposit goes to a dollar card, so the amount is in dollars and there is no currency left
    // to choose.
    income.setDepositCard(QStringLiteral("U"));
    EXPECT_FALSE(income.showsCurrencyPicker(context(multi)));  // a deposit card decides the currency
    EXPECT_EQ(income.accountCurrency(context(multi)), QStringLiteral("USD"));

    const auto r = rates({{"JPY", 100}, {"USD", 16'000}});
    c = context(multi, r);
    spending::SpendingEntryForm e = newForm(c);
    e.setExpenseCard(QStringLiteral("U"), c);
    e.selectCurrency(QStringLiteral("JPY"), c);
    e.setAmountText(QStringLiteral("1,000"), c);
    e.description = QStringLiteral("Ramen");
    e.showAdminFee = true;
    e.adminFee.text = QStringLiteral("1");
    const spending::CardFormSeed seed = e.cardFormSeed(c);
    // The card form gets the charge in the card's currency as its amount, 1,000 x 100 / 16,000 =
    // 6.25, and the yen paid as the foreign amount. The fee goes over as the text that was typed.
    EXPECT_EQ(seed.amountText, QStringLiteral("6.25"));
    EXPECT_EQ(seed.foreignCurrency, QStringLiteral("JPY"));
    EXPECT_EQ(seed.foreignAmountText, QStringLiteral("1,000"));
    EXPECT_EQ(seed.adminFeeText, QStringLiteral("1"));
    EXPECT_EQ(seed.date, today);
    // Choosing a card in the paid currency drops it; clearing the card too.
    e.setExpenseCard(QStringLiteral("K"), c);
    // K is a rupiah card, so the yen still differ from its currency and stay.
    EXPECT_EQ(e.paidCurrency, QStringLiteral("JPY"));
    e.setExpenseCard(std::nullopt, c);
    // Without a card there is no charge in a second currency, so nothing is left for a paid
    // currency to stand beside.
    EXPECT_FALSE(e.paidCurrency);
}

}  // namespace spendingEntryFormTest
