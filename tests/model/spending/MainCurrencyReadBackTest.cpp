// An amount typed in the main currency reads back as typed on every page that shows it, whichever
// rate the currency has: one rate per currency makes the figure and prints it.

#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "currency/MoneyText.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "model/TestDocuments.h"
#include "model/budgets/BudgetPeriod.h"
#include "model/budgets/Budgets.h"
#include "model/spending/SpendingDisplay.h"
#include "model/spending/SpendingEntryChanges.h"
#include "model/spending/SpendingEntryForm.h"
#include "model/statistics/StatsFigures.h"
#include "model/transactions/TransactionDetail.h"
#include "model/tray/TrayFigures.h"

#include <gtest/gtest.h>

namespace mainCurrencyReadBackTest {

using namespace pennrook::model;
using pennrook::currency::FxContext;
using pennrook::currency::FxQuotes;
using pennrook::currency::FxRates;
using pennrook::currency::MoneyDisplay;

namespace {

const QDate kToday(2025, 6, 10);
const QString kTodayKey = QStringLiteral("2025-06-10");

// The rates as the app holds them: the display currency USD, its quote (also today's fetched
// rate) and, when set, the user's own rate, in the shared rates and in the document.
void holdRates(double quote, std::optional<double> own)
{
    FxQuotes::shared().setQuotes({{QStringLiteral("fx:USD"), {quote, {}}}});
    FxContext::shared().update([&](const FxRates&) {
        FxRates r;
        r.main = QStringLiteral("USD");
        r.todayDate = kTodayKey;
        r.today.insert(QStringLiteral("USD"), quote);
        if (own) r.own.insert(QStringLiteral("USD"), *own);
        return r;
    });
}

AppData documentWithRate(AppData d, std::optional<double> own)
{
    d.mainCurrency = QStringLiteral("USD");
    if (own)
        d.currencyRates = QMap<QString, double>{{QStringLiteral("USD"), *own}};
    else
        d.currencyRates.reset();
    return d;
}

// Types `text` into the Add Transaction form (an expense in the display currency, or charged to
// `card`) and saves it into `d`.
AppData typed(const AppData& d, const QString& text, std::optional<QString> card = std::nullopt)
{
    spending::SpendingFormContext context;
    context.document = d;
    context.rates = FxContext::shared().rates();
    context.display = MoneyDisplay::current();
    context.usesMultipleCurrencies = true;
    spending::SpendingEntryForm form =
        spending::SpendingEntryForm::make(std::nullopt, SpendingType::expense, std::nullopt, false, context, std::nullopt, kToday);
    if (card) form.setExpenseCard(card, context);
    form.category = QStringLiteral("food");
    form.description = QStringLiteral("Laptop");
    form.setAmountText(text, context);
    EXPECT_TRUE(form.canSave(context)) << form.validationMessage(context).value_or(QString()).toStdString();
    const auto clock = calendar::Clock::atDay(kToday);
    const auto save = spending::prepareSpendingEntrySave(form.draft(context), context.rates, context.displayCode(), clock,
                                                         pennrook::locale::AppLanguage::en);
    const auto saved = spending::applyingSpendingSave(d, save, context.rates);
    EXPECT_TRUE(saved.has_value());
    return saved.value_or(d);
}

// What each page shows of the document's one expense, as money text.
struct Shown {
    QString list, detail, budget, tray, statistics;
};

Shown shownOnEveryPage(const AppData& d)
{
    const FxRates rates = FxContext::shared().rates();
    const MoneyDisplay display = MoneyDisplay::current();
    const auto text = [&](double amount) { return pennrook::currency::formatMoney(amount, display); };
    const QList<spending::SpendingDisplayEntry> rows = spending::displayEntries(d, rates);
    Shown s;
    if (rows.size() != 1) return s;
    s.list = text(rows.front().amount);

    const spending::SpendingDisplayEntry::Source source = rows.front().source();
    const auto target = source.isCard ? transactions::TransactionTarget::card(source.lineId, source.transactionId)
                                      : transactions::TransactionTarget::manual(rows.front().id());
    if (const auto detail = transactions::transactionDetailFigures(d, target, rates, pennrook::locale::AppLanguage::en, {}))
        s.detail = text(detail->amount);

    const budgets::BudgetPeriod month = budgets::BudgetPeriod::containing(kToday, budgets::BudgetCycle::monthly);
    s.budget = text(budgets::spent(rows, QStringLiteral("food"), month));
    s.tray = text(tray::spentToday(rows, std::nullopt, kToday));

    statistics::StatsContext context;
    context.today = kToday;
    const auto period = statistics::StatsPeriod::make(statistics::StatsPeriodKind::month, 0, kToday);
    const auto figures = statistics::StatsFigures::build(period, spending::countedEntries(rows, std::nullopt), {},
                                                          d.creditLines, context);
    s.statistics = text(figures.expense);
    return s;
}

void expectShownEverywhere(const AppData& d, const QString& expected)
{
    const Shown s = shownOnEveryPage(d);
    EXPECT_EQ(s.list, expected) << "the spending list";
    EXPECT_EQ(s.detail, expected) << "the transaction detail";
    EXPECT_EQ(s.budget, expected) << "the budget";
    EXPECT_EQ(s.tray, expected) << "the tray";
    EXPECT_EQ(s.statistics, expected) << "the statistics";
}

class MainCurrencyReadBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
        auto& display = pennrook::locale::AmountDisplayStore::shared();
        display.setCurrencyCode(QStringLiteral("USD"));
        display.setShowCurrencySymbol(true);
        display.setShowDecimals(true);
    }
};

}  // namespace

// The rates while the amount is typed, and after: an own rate beside a quote, none, the quote
// moving, the own rate taken away or set later.
TEST_F(MainCurrencyReadBack, AnAmountTypedInTheMainCurrencyReadsBackOnEveryPageWhateverTheRate)
{
    struct Rates {
        double quote;
        std::optional<double> own;
    };
    struct Case {
        const char* name;
        Rates typing, reading;
    };
    const Case cases[] = {
        {"an own rate beside the quote", {16133.6, 15968.42}, {16133.6, 15968.42}},
        {"the quote alone", {16133.6, std::nullopt}, {16133.6, std::nullopt}},
        {"the quote moving after the amount was typed", {16133.6, std::nullopt}, {16421.05, std::nullopt}},
        {"the own rate moving", {16133.6, 15968.42}, {16133.6, 16500}},
        {"the own rate taken away", {16133.6, 15968.42}, {16133.6, std::nullopt}},
        {"an own rate set later", {16133.6, std::nullopt}, {16133.6, 15968.42}},
    };
    for (const Case& c : cases) {
        for (const auto& [text, shown] : {std::pair{"22222", "$22,222.00"}, std::pair{"123", "$123.00"}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + text);
            holdRates(c.typing.quote, c.typing.own);
            const AppData saved = typed(documentWithRate(AppData{}, c.typing.own), QString::fromLatin1(text));
            ASSERT_EQ(saved.spendingEntries.size(), 1);

            holdRates(c.reading.quote, c.reading.own);
            expectShownEverywhere(documentWithRate(saved, c.reading.own), QString::fromLatin1(shown));
        }
    }
}

// A charge to a card kept in the main currency holds its amount in that currency: it too reads back
// as typed after either rate moves.
TEST_F(MainCurrencyReadBack, AChargeToACardKeptInTheMainCurrencyReadsBackAsTyped)
{
    CreditLine card = testdocs::line(QStringLiteral("usd-card"), CreditLineType::creditCard, 1e9);
    card.dueDay = 1;
    card.currency = QStringLiteral("USD");
    AppData d;
    d.creditLines = {card};
    for (const auto& [typing, reading] : {std::pair{std::optional<double>(15968.42), std::optional<double>()},
                                          std::pair{std::optional<double>(), std::optional<double>(15968.42)}}) {
        SCOPED_TRACE(typing ? "typed at an own rate" : "typed at the quote");
        holdRates(16133.6, typing);
        const AppData saved = typed(documentWithRate(d, typing), QStringLiteral("22222"), card.id);
        ASSERT_EQ(saved.creditLines.front().transactions.size(), 1);
        holdRates(16421.05, reading);
        expectShownEverywhere(documentWithRate(saved, reading), QStringLiteral("$22,222.00"));
    }
}

}  // namespace mainCurrencyReadBackTest
