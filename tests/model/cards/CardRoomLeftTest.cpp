// A card's room left is one figure wherever it is shown: the card's page and the widget (the
// wallet's figures), the card pickers and the notice at 80 % of the limit.

#include "currency/CardCurrency.h"
#include "currency/FxContext.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/TestDocuments.h"
#include "model/cards/CardInspection.h"
#include "model/document/CreditLineFigures.h"
#include "model/reminders/ReminderEvents.h"
#include "model/transactions/TransactionTexts.h"
#include "../reminders/ReminderTestSupport.h"

#include <gtest/gtest.h>

namespace cardRoomLeftTest {

using namespace pennrook::model;
using pennrook::currency::FxContext;
using pennrook::currency::FxRates;

namespace {

const QDate kToday(2026, 3, 10);

// The dollar was 15,000 when the cards were made and is 16,000 today.
FxRates todaysRates()
{
    FxRates r = testdocs::rates({{"USD", 16'000}}, {{"USD", {{"2025-01-01", 15'000}, {"2026-03-02", 15'500}}}}, "2026-03-10");
    r.main = QStringLiteral("IDR");
    return r;
}

// A charge in the card's currency, valued in the base currency at the rate of its day.
Transaction dollarCharge(const char* id, double dollars)
{
    Transaction t = testdocs::tx(QLatin1String(id), QStringLiteral("2026-03-02"), dollars * 15'500);
    t.currencyAmount = dollars;
    return t;
}

struct Case {
    const char* name;
    AppData document;
    const char* lineId;
    double limit;  // in the base currency, at today's rate
    double used;
};

QList<Case> cases()
{
    QList<Case> out;
    {
        // A dollar card of $3,000 whose stored limit is the rupiah of its creation day.
        CreditLine usd = testdocs::line(QStringLiteral("usd"), CreditLineType::creditCard, 45'000'000,
                                        {dollarCharge("taxi", 691.30)});
        usd.currency = QStringLiteral("USD");
        usd.currencyLimit = 3'000;
        AppData d;
        d.creditLines = {usd};
        out.append({"dollar card", d, "usd", 3'000 * 16'000.0, 691.30 * 16'000});
    }
    {
        // The same card with $2,500 charged: past 80 %.
        CreditLine usd = testdocs::line(QStringLiteral("usd"), CreditLineType::creditCard, 45'000'000,
                                        {dollarCharge("flight", 2'500)});
        usd.currency = QStringLiteral("USD");
        usd.currencyLimit = 3'000;
        AppData d;
        d.creditLines = {usd};
        out.append({"dollar card near its limit", d, "usd", 3'000 * 16'000.0, 2'500 * 16'000.0});
    }
    {
        // A rupiah card with an instalment plan charged to it.
        CreditLine idr = testdocs::line(QStringLiteral("idr"), CreditLineType::creditCard, 10'000'000,
                                        {testdocs::tx(QStringLiteral("a"), QStringLiteral("2026-03-01"), 7'000'000)});
        AppData d;
        d.creditLines = {idr};
        d.installments = {testdocs::installment(QStringLiteral("tv"), 1'500'000, QStringLiteral("idr"))};
        out.append({"rupiah card with a plan", d, "idr", 10'000'000, 8'500'000});
    }
    {
        // Two cards sharing a limit: each shows the group's (a card of its own beside them).
        CreditLine a = testdocs::line(QStringLiteral("a"), CreditLineType::creditCard, 1'000,
                                      {testdocs::tx(QStringLiteral("t1"), QStringLiteral("2026-03-01"), 600)});
        CreditLine b = testdocs::line(QStringLiteral("b"), CreditLineType::paylater, 1'000,
                                      {testdocs::tx(QStringLiteral("t2"), QStringLiteral("2026-03-01"), 250)});
        a.sharedLimitGroupId = b.sharedLimitGroupId = QStringLiteral("grp");
        CreditLine other = testdocs::line(QStringLiteral("other"), CreditLineType::creditCard, 1'000,
                                          {testdocs::tx(QStringLiteral("t3"), QStringLiteral("2026-03-01"), 100)});
        AppData d;
        d.creditLines = {other, a, b};
        d.sharedLimitGroups = {SharedLimitGroup{QStringLiteral("grp"), QStringLiteral("Family"), 4'000, std::nullopt}};
        out.append({"shared limit", d, "b", 4'000, 850});
    }
    {
        // Over its limit: the room left is below zero, not floored.
        CreditLine over = testdocs::line(QStringLiteral("over"), CreditLineType::paylater, 1'000'000,
                                         {testdocs::tx(QStringLiteral("a"), QStringLiteral("2026-03-01"), 1'200'000)});
        AppData d;
        d.creditLines = {over};
        out.append({"over its limit", d, "over", 1'000'000, 1'200'000});
    }
    return out;
}

}  // namespace

TEST(CardRoomLeft, EveryPlaceShowsTheWalletsFigure)
{
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    const FxRates rates = todaysRates();
    FxContext::shared().update([&](const FxRates&) { return rates; });
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const CreditLine& line = testdocs::lineOf(c.document, c.lineId);
        // The card's page and the widget: the wallet's figures of every line.
        const auto all = CreditLineFigures::build(c.document.creditLines, c.document.sharedLimitGroups,
                                                  c.document.installments, kToday, rates);
        ASSERT_TRUE(all.byID.contains(line.id));
        const CreditLineFigures::Figure figure = all.byID.value(line.id);
        EXPECT_NEAR(figure.limit, c.limit, 1e-6);
        EXPECT_NEAR(figure.blocked, c.used, 1e-6);
        EXPECT_NEAR(figure.remaining, c.limit - c.used, 1e-6);
        EXPECT_DOUBLE_EQ(cards::shownLimit(line, figure), figure.limit);
        EXPECT_DOUBLE_EQ(cards::usedLimit(line, figure), figure.blocked);
        // One line's figure alone is the same.
        EXPECT_EQ(CreditLineFigures::of(line, c.document.creditLines, c.document.sharedLimitGroups, c.document.installments,
                                        kToday, rates),
                  figure);

        // The pickers, in the card's currency.
        const QString left = pennrook::currency::CardCurrency{line.currency}.formatAmount(c.limit - c.used);
        EXPECT_EQ(transactions::cardPickerDetail(line, c.document, rates),
                  pennrook::locale::localize(u"cards.pickerLeft", {{u"amount", left}}));

        // The notice at 80 % of the limit: the same limit and use, or no notice below it.
        remindertest::Rebuild rebuild(c.document, {}, remindertest::clockAt(kToday, 9));
        rebuild.rates = rates;
        const QList<reminders::ReminderEvent> events = reminders::budgetEvents(rebuild.context());
        const auto limitEvent = std::find_if(events.cbegin(), events.cend(),
                                             [](const reminders::ReminderEvent& e) { return e.key.startsWith(u"limit|"); });
        if (c.used / c.limit >= 0.8) {
            ASSERT_NE(limitEvent, events.cend());
            const auto money = [&](double v) { return pennrook::currency::formatMoney(v, pennrook::currency::MoneyDisplay{}); };
            EXPECT_EQ(limitEvent->body, pennrook::locale::localize(u"notifications.limitBody",
                                                                   {{u"used", money(c.used)}, {u"limit", money(c.limit)}}));
        } else {
            EXPECT_EQ(limitEvent, events.cend());
        }
    }
    FxContext::shared().update([](const FxRates&) { return FxRates(); });
}

TEST(CardRoomLeft, ADebitCardsPickerShowsItsBalanceAtTodaysRate)
{
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    const FxRates rates = todaysRates();
    FxContext::shared().update([&](const FxRates&) { return rates; });
    CreditLine debit = testdocs::line(QStringLiteral("debit"), CreditLineType::debitCard, 15'000'000, {dollarCharge("a", 200)});
    debit.currency = QStringLiteral("USD");
    debit.currencyLimit = 1'000;
    AppData d;
    d.creditLines = {debit};
    const auto figure = CreditLineFigures::of(debit, d.creditLines, {}, {}, kToday, rates);
    EXPECT_NEAR(figure.remaining, 800 * 16'000.0, 1e-6);
    EXPECT_EQ(transactions::cardPickerDetail(debit, d, rates),
              pennrook::locale::localize(u"cards.pickerBalance",
                                         {{u"amount", pennrook::currency::CardCurrency{debit.currency}.formatAmount(800 * 16'000.0)}}));
    FxContext::shared().update([](const FxRates&) { return FxRates(); });
}

}  // namespace cardRoomLeftTest
