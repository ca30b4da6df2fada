/*
 * Checks how exchange rates to IDR are looked up by day, used to convert card amounts, and shared
 * through FxContext. FxRates is a plain value that combines a person's own rates, today's rates
 * and a history by day. FxContext hands out snapshots of it and replaces them through update,
 * announcing real changes with a signal. The last tests cover how the display currency picks the
 * main currency and how rates are read out of quotes.
 */
#include "currency/CardCurrency.h"
#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "locale/AmountDisplayStore.h"

#include <QtCore/QThread>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace fxRatesTest {

using namespace pennrook::currency;

namespace {

// todayDate 2025-03-10, a today rate of 16000 and two history days.
FxRates usdRates(bool withToday = true)
{
    FxRates r;
    r.todayDate = QStringLiteral("2025-03-10");
    if (withToday) r.today.insert(QStringLiteral("USD"), 16000);
    // The history is given newest first on purpose; lookups by day have to work whatever order
    // makeDays receives.
    r.makeDays({{QStringLiteral("USD"), {{QStringLiteral("2025-03-05"), 15900}, {QStringLiteral("2025-03-01"), 15800}}}});
    return r;
}

}  // namespace

TEST(FxRates, RatesByDay)
{
    const FxRates r = usdRates();
    struct Case {
        const char* day;
        double expected;
    };
    // Today and later days use today's rate. A past day uses the last history day on or before it,
    // so the 7th gives the 15900 of the 5th and the 4th gives the 15800 of the 1st. A day before
    // the whole history falls back on the current rate, not on the oldest one.
    const Case cases[] = {{"2025-03-10", 16000}, {"2025-04-01", 16000}, {"2025-03-07T12:00:00Z", 15900},
                          {"2025-03-05", 15900}, {"2025-03-04", 15800}, {"2025-02-20", 16000}};
    for (const auto& c : cases) EXPECT_EQ(r.rate(QStringLiteral("usd"), QString::fromUtf8(c.day)), c.expected) << c.day;
    // All rates are counted in IDR, so IDR itself is 1 on any day and needs no entry.
    EXPECT_EQ(r.currentRate(QStringLiteral("idr")), 1.0);
    EXPECT_EQ(r.rate(QStringLiteral("IDR"), u"1999-01-01"), 1.0);

    const FxRates noToday = usdRates(false);
    // With no rate for today, the newest history day stands in as the current rate.
    EXPECT_EQ(noToday.currentRate(QStringLiteral("USD")), 15900);
    EXPECT_EQ(noToday.rate(QStringLiteral("USD"), u"2025-03-03"), 15800);
}

TEST(FxRates, PastDaysAreFoundByTheirTextWhateverTheHistoryHolds)
{
    // A loaded history is taken as it stands, so it may hold texts that are not plain day keys; the
    // day asked for may be any text too. The answer is always the last history day whose text is on
    // or before the day's first ten characters.
    FxRates r;
    // Far in the future, so every day asked for below counts as past and goes through the history.
    r.todayDate = QStringLiteral("2099-01-01");
    // Text order differs from calendar order here: "2025-3-9" and "2025/04/01" both sort after
    // "2025-05-01", because 3 comes after 0 and the slash after the hyphen.
    r.makeDays({{QStringLiteral("USD"),
                 {{QStringLiteral("2025-03-01"), 1}, {QStringLiteral("2025-03-05"), 2}, {QStringLiteral("2025-03-05x"), 3},
                  {QStringLiteral("2025-3-9"), 4}, {QStringLiteral("2025-03-20"), 5}, {QStringLiteral("2025/04/01"), 6},
                  {QStringLiteral("2025-04-0a"), 7}, {QStringLiteral("2025-05-01"), 8}}}});
    const QList<FxDay>& days = r.days.value(QStringLiteral("USD"));
    // A plain scan that serves as the reference for the real lookup. Keeping the last match is
    // right only because the list is in rising text order.
    const auto byText = [&](const QString& day) -> double {
        const QString d = day.left(10);
        double found = days.last().rate;  // before the first day: the current rate
        for (const FxDay& x : days)
            if (x.date <= d) found = x.rate;
        return found;
    };
    for (const char* day : {"2025-03-01", "2025-03-04", "2025-03-05", "2025-03-05T10:00:00Z", "2025-03-06", "2025-03-09",
                            "2025-03-10", "2025-03-19", "2025-03-20", "2025-03-31", "2025-04-01", "2025-04-02", "2025-04-30",
                            "2025-05-01", "2026-01-01", "2025-02-28", "2025-3-9", "2025-3-10", "2025/04/01", "2025-04-0a",
                            "2025-04-0b", "abc", ""}) {
        const QString d = QString::fromUtf8(day);
        EXPECT_EQ(r.rate(QStringLiteral("USD"), d), byText(d)) << day;
    }
    // Plain day keys read as their numbers, anything else as none.
    EXPECT_EQ(FxDay::dayNumber(u"2025-03-05"), 20250305);
    for (const char16_t* bad : {u"2025-03-5", u"2025/03/05", u"2025-03-05T", u"2025-0a-05", u""})
        EXPECT_EQ(FxDay::dayNumber(bad), 0);
    EXPECT_EQ((FxDay{QStringLiteral("2025-03-05"), 2}), (FxDay{QStringLiteral("2025-03-05"), 2}));
}

TEST(FxRates, UnusableRatesAndHistoryRules)
{
    FxRates r = usdRates();
    // Own entries with 0 or NaN are present but unusable, so hasRate and the rate itself answer
    // differently for them.
    r.own.insert(QStringLiteral("EUR"), 0);
    r.own.insert(QStringLiteral("JPY"), std::nan(""));
    // A currency with an empty history counts as having no rate.
    r.days.insert(QStringLiteral("GBP"), {});
    EXPECT_EQ(r.currentRate(QStringLiteral("EUR")), std::nullopt);
    EXPECT_EQ(r.rate(QStringLiteral("JPY"), u"2025-03-10"), std::nullopt);
    EXPECT_TRUE(r.hasRate(QStringLiteral("EUR"), u"2000-01-01"));  // an own entry counts whatever its value
    EXPECT_FALSE(r.hasRate(QStringLiteral("GBP"), u"2025-03-10"));
    EXPECT_EQ(r.currentRate(QStringLiteral("GBP")), std::nullopt);
    EXPECT_TRUE(r.hasRate(QStringLiteral("USD"), u"2025-03-01"));
    // hasRate is stricter than rate: before the first history day it says no, although rate would
    // still fall back on the current one.
    EXPECT_FALSE(r.hasRate(QStringLiteral("USD"), u"2025-02-28"));
    r.own.insert(QStringLiteral("USD"), 15000);  // own wins on every day
    EXPECT_EQ(r.rate(QStringLiteral("USD"), u"2025-03-01"), 15000);

    FxRates m;
    // None of the SGD days is usable and all are dropped, but the currency keeps its empty list.
    m.makeDays({{QStringLiteral("SGD"),
                 {{QStringLiteral("2025-01-01"), 0}, {QStringLiteral("2025-01-02"), -3},
                  {QStringLiteral("2025-01-03"), INFINITY}}},
                {QStringLiteral("USD"), {{QStringLiteral("2025-01-01"), 1}}}});
    EXPECT_TRUE(m.days.contains(QStringLiteral("SGD")));
    EXPECT_TRUE(m.days.value(QStringLiteral("SGD")).isEmpty());
}

TEST(FxRates, RateChangeGain)
{
    FxRates r = usdRates();
    r.main = QStringLiteral("IDR");
    // 100 USD held: 16000 now against 15800 on 2025-03-01.
    EXPECT_DOUBLE_EQ(*r.rateChangeGain({{QStringLiteral("usd"), 100}}, u"2025-03-01"), 100 * (16000.0 - 15800.0));
    // Money in the main currency and zero amounts can't gain from a rate change. The answer is no
    // value rather than 0, so "nothing to show" stays apart from "no change".
    EXPECT_EQ(r.rateChangeGain({{QStringLiteral("IDR"), 5}, {QStringLiteral("USD"), 0}}, u"2025-03-01"), std::nullopt);
    EXPECT_EQ(r.rateChangeGain({{QStringLiteral("EUR"), 10}}, u"2025-03-01"), std::nullopt);
    // Falling back on the current rate here would compare 16000 with itself and report a gain of
    // 0, so a day before the history gives no value.
    EXPECT_EQ(r.rateChangeGain({{QStringLiteral("USD"), 10}}, u"2025-02-01"), std::nullopt);  // before the history
}

TEST(FxRates, CardConversions)
{
    const FxRates r = usdRates();
    const CardCurrency usd{QStringLiteral("usd")};
    const CardCurrency none{};
    const CardCurrency idr{QStringLiteral("IDR")};
    // An amount already stored in the card's currency wins over any conversion; without one,
    // 159000 / 15900 gives 10. A card with no currency of its own stays in IDR and ignores the
    // stored amount.
    EXPECT_EQ(usd.amountInCardCurrency(159000, 99, u"2025-03-05", r), 99);  // never reconverted
    EXPECT_EQ(usd.amountInCardCurrency(159000, std::nullopt, u"2025-03-05", r), 10);
    EXPECT_EQ(none.amountInCardCurrency(159000, 99, u"2025-03-05", r), 159000);
    EXPECT_EQ(idr.amountInCardCurrency(5000, std::nullopt, u"2025-03-05", r), 5000);
    // The time is cut off the day, and 1580000 / 15800 gives 100.
    EXPECT_EQ(usd.limitInCardCurrency(1580000, std::nullopt, u"2025-03-01T08:00:00Z", r), 100);

    EXPECT_EQ(none.filledCurrencyAmount(100, std::nullopt, u"2025-03-05", r), std::nullopt);
    EXPECT_EQ(usd.filledCurrencyAmount(100, 7, u"2025-03-05", r), 7);
    EXPECT_EQ(usd.filledCurrencyAmount(159000, std::nullopt, u"2025-03-05", r), 10);
    // Without a rate the amount stays empty rather than being filled with a wrong number.
    EXPECT_EQ(CardCurrency{QStringLiteral("EUR")}.filledCurrencyAmount(1, std::nullopt, u"2025-03-05", r), std::nullopt);

    // Limits use the current rate: 32000000 / 16000 is 2000, which replaces the 5 passed in. With
    // no rate, as for EUR below, the 5 is kept.
    EXPECT_EQ(usd.currencyLimitFor(32000000, 5, r), 2000);
    EXPECT_EQ(CardCurrency{QStringLiteral("EUR")}.currencyLimitFor(32000000, 5, r), 5);

    const auto valuer = usd.currentRateValuer(r);
    // Stored foreign amounts are valued at today's rate and the IDR amounts beside them are
    // ignored: (10 + 5) × 16000 = 240000.
    EXPECT_EQ(valuer.value(1, 10, u"2025-03-01") + valuer.value(2, 5, u"2025-03-01"), 240000);
    // With no foreign amount, the IDR amount is first turned back at its own day's rate: 158000 /
    // 15800 = 10, and 10 × 16000 = 160000.
    EXPECT_EQ(valuer.value(158000, std::nullopt, u"2025-03-01"), 160000);
    EXPECT_EQ(none.currentRateValuer(r).value(123, 1, u"2025-03-01"), 123);
}

TEST(FxContext, ReplacesOnlyRealChangesAndAnnouncesOnTheMainThread)
{
    FxContext context;
    QSignalSpy changed(&context, &FxContext::ratesChanged);
    const auto before = context.snapshot();
    EXPECT_EQ(before->main, QStringLiteral("IDR"));
    // Returning equal rates is no change: no signal goes out, and the snapshot stays the very same
    // object.
    EXPECT_FALSE(context.update([](const FxRates& held) { return held; }));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(context.snapshot(), before);

    EXPECT_TRUE(context.update([](FxRates held) {
        held.today.insert(QStringLiteral("USD"), 16000);
        return held;
    }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(before->today.size(), 0);  // a held copy never changes

    Qt::HANDLE emittedOn = nullptr;
    // A direct connection runs the lambda on whichever thread emits. A queued one would run on the
    // context's own thread and prove nothing.
    QObject::connect(&context, &FxContext::ratesChanged, &context, [&] { emittedOn = QThread::currentThreadId(); },
                     Qt::DirectConnection);
    std::thread worker([&] {
        context.update([](FxRates held) {
            held.own.insert(QStringLiteral("EUR"), 17000);
            return held;
        });
    });
    worker.join();
    // The change made on the worker is announced through this thread's event loop, which runs only
    // inside wait; joining the worker first is therefore fine.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(emittedOn, QThread::currentThreadId());
}

TEST(FxContext, FollowsTheDisplayCurrencyWhenARateIsKnown)
{
    FxContext& context = FxContext::shared();
    pennrook::locale::AmountDisplayStore& display = pennrook::locale::AmountDisplayStore::shared();
    // The context, the quotes and the display store are shared by the whole process, so the test
    // clears the quotes first and puts IDR and empty quotes back at the end.
    FxQuotes::shared().setQuotes({});
    display.setCurrencyCode(QStringLiteral("usd"));
    EXPECT_EQ(context.snapshot()->main, QStringLiteral("IDR"));  // no rate known: stays on IDR
    EXPECT_EQ(display.currencyCode(), QStringLiteral("usd"));    // the preference keeps the choice

    FxQuotes::shared().setQuotes({{QStringLiteral("fx:USD"), FxQuote{16000, {}}}});
    // Created after the quotes are set, so it counts only the change of the main currency.
    QSignalSpy changed(&context, &FxContext::ratesChanged);
    // The stored preference is the same as before, but a rate is known now, so choosing it again
    // takes effect.
    display.setCurrencyCode(QStringLiteral("usd"));
    EXPECT_EQ(context.snapshot()->main, QStringLiteral("USD"));
    EXPECT_EQ(changed.count(), 1);
    // Codes are compared without regard to case, so USD after usd is no change and sends no second
    // signal.
    display.setCurrencyCode(QStringLiteral("USD"));
    EXPECT_EQ(changed.count(), 1);

    display.setCurrencyCode(QStringLiteral("IDR"));
    FxQuotes::shared().setQuotes({});
    EXPECT_EQ(context.snapshot()->main, QStringLiteral("IDR"));
}

TEST(FxQuotes, RatesFromQuotes)
{
    const FxQuoteMap quotes{{QStringLiteral("fx:USD"), FxQuote{16000, QStringLiteral("stale")}},
                            {QStringLiteral("fx:SGD"), FxQuote{12000, {}}},
                            {QStringLiteral("fx:EUR"), FxQuote{0, {}}},
                            {QStringLiteral("fx:JPY"), FxQuote{std::nullopt, {}}}};
    // IDR needs no quote. A stale quote is still used and passes its mark on, while a price of 0
    // or none gives no rate.
    EXPECT_EQ(rateToIDR(QStringLiteral("idr"), quotes)->rate, 1);
    EXPECT_TRUE(rateToIDR(QStringLiteral("usd"), quotes)->stale);
    EXPECT_FALSE(rateToIDR(QStringLiteral("EUR"), quotes));
    EXPECT_FALSE(rateToIDR(QStringLiteral("JPY"), quotes));
    // Goes through IDR: 16000 / 12000 is about 1.33 SGD for one USD. One stale side is enough to
    // mark the result stale.
    const auto usdToSgd = fxRate(QStringLiteral("USD"), QStringLiteral("sgd"), quotes);
    EXPECT_DOUBLE_EQ(usdToSgd->rate, 16000.0 / 12000.0);
    EXPECT_TRUE(usdToSgd->stale);
    EXPECT_DOUBLE_EQ(fxRate(QStringLiteral("IDR"), QStringLiteral("SGD"), quotes)->rate, 1.0 / 12000);
    // The same code on both sides gives 1 even when no quote knows it.
    EXPECT_EQ(fxRate(QStringLiteral("XYZ"), QStringLiteral("xyz"), quotes)->rate, 1);
}

}  // namespace fxRatesTest
