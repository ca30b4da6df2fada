// An amount typed in another currency than a foreign card's reads back as typed, each record counts
// in its own currency, and a currency the user added is offered where an amount is typed.

#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "currency/MoneyText.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "model/TestDocuments.h"
#include "model/spending/SpendingDisplay.h"
#include "model/spending/SpendingEntryChanges.h"
#include "model/spending/SpendingEntryForm.h"
#include "model/currency/CurrencyLists.h"
#include "model/transactions/TransactionDetail.h"
#include "model/transactions/TransactionsPeriods.h"

#include <gtest/gtest.h>

namespace foreignCardAmountTest {

using namespace pennrook::model;
using pennrook::currency::FxContext;
using pennrook::currency::FxQuotes;
using pennrook::currency::FxRates;
using pennrook::currency::MoneyDisplay;

namespace {

const QDate kToday(2025, 6, 10);

// Shown in dollars, the dollar's rate fetched today.
class ForeignCardAmount : public ::testing::Test {
protected:
    void SetUp() override
    {
        pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
        auto& display = pennrook::locale::AmountDisplayStore::shared();
        display.setCurrencyCode(QStringLiteral("USD"));
        display.setShowCurrencySymbol(true);
        display.setShowDecimals(true);
        FxQuotes::shared().setQuotes({{QStringLiteral("fx:USD"), {16133.6, {}}}});
        FxContext::shared().update([&](const FxRates&) {
            FxRates r;
            r.main = QStringLiteral("USD");
            r.todayDate = QStringLiteral("2025-06-10");
            r.today.insert(QStringLiteral("USD"), 16133.6);
            return r;
        });
        CreditLine card = testdocs::line(QStringLiteral("usd-card"), CreditLineType::creditCard, 1e9);
        card.dueDay = 1;
        card.currency = QStringLiteral("USD");
        document.mainCurrency = QStringLiteral("USD");
        document.creditLines = {card};
    }

    spending::SpendingFormContext context(const QStringList& added = {}) const
    {
        spending::SpendingFormContext c;
        c.document = document;
        c.rates = FxContext::shared().rates();
        c.display = MoneyDisplay::current();
        c.usesMultipleCurrencies = pennrook::model::currency::usesMultipleCurrencies(document, {QStringLiteral("USD"), QStringLiteral("USD")}, added);
        return c;
    }

    // Types `text` paid in `paid` into the Add Transaction form, charged to the dollar card or to no
    // card, and saves it.
    AppData typed(const QString& text, const QString& paid, bool onCard, const QString& category = QStringLiteral("food"))
    {
        const spending::SpendingFormContext c = context({QStringLiteral("IDR")});
        auto form = spending::SpendingEntryForm::make(std::nullopt, SpendingType::expense, std::nullopt, false, c, std::nullopt, kToday);
        if (onCard) form.setExpenseCard(QStringLiteral("usd-card"), c);
        EXPECT_TRUE(form.showsCurrencyPicker(c));
        form.selectCurrency(paid, c);
        form.category = category;
        form.description = QStringLiteral("Taxi");
        form.setAmountText(text, c);
        EXPECT_TRUE(form.canSave(c)) << form.validationMessage(c).value_or(QString()).toStdString();
        const auto save = spending::prepareSpendingEntrySave(form.draft(c), c.rates, c.displayCode(), calendar::Clock::atDay(kToday),
                                                             pennrook::locale::AppLanguage::en);
        const auto saved = spending::applyingSpendingSave(document, save, c.rates);
        EXPECT_TRUE(saved.has_value());
        return saved.value_or(document);
    }

    AppData document;
};

}  // namespace

// A taxi of IDR 1,000,000 on a dollar card: the card is charged its dollars at today's rate, and the
// rupiah paid read back as typed, in the record, its detail and its row.
TEST_F(ForeignCardAmount, AnAmountPaidInAnotherCurrencyReadsBackAsTyped)
{
    const struct {
        const char* text;
        double rupiah;
        const char* dollars;
    } cases[] = {{"1,000,000", 1'000'000, "$61.98"}, {"35,000", 35'000, "$2.17"}, {"123,456,789", 123'456'789, "$7,652.15"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const AppData saved = typed(QString::fromLatin1(c.text), QStringLiteral("IDR"), true);
        ASSERT_EQ(saved.creditLines.front().transactions.size(), 1);
        const Transaction& t = saved.creditLines.front().transactions.first();
        EXPECT_EQ(t.amount, c.rupiah) << "the record's base amount";
        EXPECT_EQ(t.foreignCurrency, QStringLiteral("IDR"));
        EXPECT_EQ(t.foreignAmount, c.rupiah);
        const FxRates rates = FxContext::shared().rates();
        const auto detail = transactions::transactionDetailFigures(
            saved, transactions::TransactionTarget::card(QStringLiteral("usd-card"), t.id), rates, pennrook::locale::AppLanguage::en, {});
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->foreign, QStringLiteral("IDR ") + QLocale().toString(c.rupiah, 'f', 0)) << "the detail";
        const auto rows = spending::displayEntries(saved, rates);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().recordAmount(), c.rupiah) << "the row's record";
        EXPECT_EQ(pennrook::currency::formatMoney(rows.first().amount), QString::fromLatin1(c.dollars)) << "the row";
    }
}

// By currency counts each record in the currency it is kept in: the dollar card's charges in
// dollars, a phone bill typed in rupiah in rupiah.
TEST_F(ForeignCardAmount, ByCurrencyCountsEachRecordInItsOwnCurrency)
{
    document = typed(QStringLiteral("20"), QStringLiteral("USD"), true);
    document = typed(QStringLiteral("150,000"), QStringLiteral("IDR"), false, QStringLiteral("bills"));
    const FxRates rates = FxContext::shared().rates();
    const auto rows = spending::displayEntries(document, rates);
    ASSERT_EQ(rows.size(), 2);
    const QList<transactions::CurrencySum> sums = transactions::currencySums(rows, SpendingType::expense, QStringLiteral("USD"));
    ASSERT_EQ(sums.size(), 2);
    EXPECT_EQ(sums[0].code, QStringLiteral("USD"));
    EXPECT_NEAR(sums[0].base, 20 * 16133.6, 1e-6);
    EXPECT_EQ(sums[1].code, QStringLiteral("IDR"));
    EXPECT_DOUBLE_EQ(sums[1].native, 150'000);
    // One currency alone shows no section.
    document.spendingEntries.clear();
    EXPECT_TRUE(transactions::currencySums(spending::displayEntries(document, rates), SpendingType::expense, QStringLiteral("USD")).isEmpty());
}

// With dollars shown and no rupiah card, the form offers the currency chip once rupiah is added to
// the user's currencies, and a cash expense in rupiah can be typed.
TEST_F(ForeignCardAmount, ARupiahAddedOffersTheCurrencyChipWithoutACard)
{
    const auto form = spending::SpendingEntryForm::make(std::nullopt, SpendingType::expense, std::nullopt, false, context(), std::nullopt, kToday);
    EXPECT_FALSE(form.showsCurrencyPicker(context()));
    EXPECT_TRUE(form.showsCurrencyPicker(context({QStringLiteral("IDR")})));
    EXPECT_FALSE(pennrook::model::currency::usesMultipleCurrencies(document, {QStringLiteral("USD"), QStringLiteral("USD")}, {QStringLiteral("usd")}));
    const AppData saved = typed(QStringLiteral("150,000"), QStringLiteral("IDR"), false, QStringLiteral("bills"));
    ASSERT_EQ(saved.spendingEntries.size(), 1);
    EXPECT_EQ(saved.spendingEntries.first().amount, 150'000);
}

}  // namespace foreignCardAmountTest
