// What the rewards page works out on a redraw after a change: 20 credit cards with points and
// cashback (caps, minimum spend, doubled categories, annual fees and miles programmes), each with
// 10,000 purchases over four years. The store keeps each card's figures until the card or the day
// changes, so a first redraw computes all twenty; the page then orders, sums and lists them.

#include "model/calendar/Clock.h"
#include "model/document/AppData.h"
#include "model/rewards/LoyaltyFigures.h"
#include "model/rewards/RewardsOverview.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "support/ProfilerControl.h"

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;

namespace {

const QDate kRewardsBenchToday(2026, 3, 10);
const calendar::Clock kRewardsBenchClock = calendar::Clock::atDay(kRewardsBenchToday);

AppData rewardsHousehold(int cards, int purchases)
{
    const QStringList categories{"foods_groceries", "transportation", "shopping", "entertainment", "travel"};
    AppData d;
    for (int c = 0; c < cards; ++c) {
        CreditLine l;
        l.id = QStringLiteral("card%1").arg(c);
        l.type = CreditLineType::creditCard;
        l.bankName = QStringLiteral("Bank %1").arg(c % 7);
        l.productName = QStringLiteral("Card %1").arg(c);
        l.totalLimit = 50'000'000;
        l.dueDay = 1 + c % 28;
        l.statementDay = 1 + (c + 20) % 28;
        l.createdAt = QStringLiteral("2022-01-01T00:00:00Z");
        if (c % 3 != 1) {
            l.pointsProgram = PointsProgram{};
            l.pointsProgram->enabled = true;
            l.pointsProgram->pointsPerAmount = 2'500;
            l.pointsProgram->doubleCategories = QList<QString>{"travel"};
        }
        if (c % 3 != 0) {
            l.cashbackProgram = CashbackProgram{};
            l.cashbackProgram->enabled = true;
            l.cashbackProgram->ratePercent = 1.5;
            l.cashbackProgram->minMonthlySpend = 1'000'000;
            l.cashbackProgram->monthlyCap = 250'000;
        }
        if (c % 2 == 0) {
            l.annualFee = 500'000 + 50'000 * c;
            l.annualFeeDueMonth = 1 + c % 12;
            l.annualFeeDueDay = 1 + (c * 5) % 28;
        }
        l.milesPrograms = QList<CardMilesProgram>{{QStringLiteral("m%1").arg(c), QStringLiteral("krisflyer"), 2.5}};
        l.transactions.reserve(purchases);
        for (int i = 0; i < purchases; ++i) {
            Transaction t;
            t.id = l.id + QStringLiteral("-t%1").arg(i);
            t.date = kRewardsBenchToday.addDays(-(i * 1460 / purchases)).toString(Qt::ISODate);
            t.description = QStringLiteral("Purchase %1").arg(i);
            t.amount = 25'000 + (i * 7'919) % 900'000;
            t.category = categories[(i + c) % categories.size()];
            l.transactions.append(t);
        }
        d.creditLines.append(l);
    }
    return d;
}

// The cards of the page and what it asks of the store for them: every card's figures at once.
QList<const CreditLine*> cardsOf(const QList<CreditLine>& perks)
{
    QList<const CreditLine*> lines;
    for (const CreditLine& line : perks) lines.append(&line);
    return lines;
}

// Everything the page derives from the document on a redraw, with every card's figures computed
// afresh (the store's per-card cache empty, as after a change to every card or a new day): the
// store works the cards out at once, on the pool's free threads and the GUI thread. A profiler can be
// kept to the timed redraws (bench::tellProfiler).
void pageFiguresCold(benchmark::State& state, const AppData& d)
{
    bench::tellProfiler("enable");
    for (auto _ : state) {
        const QList<CreditLine> perks = rewards::perkCards(&d);
        const QList<rewards::RewardCard> cards =
            rewards::rewardCards(perks, rewards::rewardFiguresOfCards(cardsOf(perks), kRewardsBenchToday), kRewardsBenchClock);
        benchmark::DoNotOptimize(rewards::orderedRewardCards(cards));
        benchmark::DoNotOptimize(rewards::rewardsSummary(cards));
        benchmark::DoNotOptimize(rewards::loyaltyTotals(&d));
    }
    bench::tellProfiler("disable");
    state.SetLabel("20 cards, goal < 8 ms");
}

// The document as the application holds it after reading its cache (each card's records together
// in their stored order, the texts that recur, such as the days, shared): what the page reads.
void BM_RewardsPageFiguresCold(benchmark::State& state)
{
    const AppData d =
        platform::decodeJson<AppData>(platform::encodeJson(rewardsHousehold(20, int(state.range(0))), 1 << 24).value()).value();
    pageFiguresCold(state, d);
}
BENCHMARK(BM_RewardsPageFiguresCold)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on the generated document, whose every record has texts of its own.
void BM_RewardsPageFiguresColdGenerated(benchmark::State& state)
{
    pageFiguresCold(state, rewardsHousehold(20, int(state.range(0))));
}
BENCHMARK(BM_RewardsPageFiguresColdGenerated)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the cards worked out one after another on one thread: what each card costs alone.
void BM_RewardsPageFiguresColdOneCardAtATime(benchmark::State& state)
{
    const AppData d = rewardsHousehold(20, int(state.range(0)));
    for (auto _ : state) {
        const QList<CreditLine> perks = rewards::perkCards(&d);
        const QList<rewards::RewardCard> cards = rewards::rewardCards(
            perks, [](const CreditLine& line) { return rewards::rewardFigures(line, kRewardsBenchToday); }, kRewardsBenchClock);
        benchmark::DoNotOptimize(rewards::orderedRewardCards(cards));
        benchmark::DoNotOptimize(rewards::rewardsSummary(cards));
        benchmark::DoNotOptimize(rewards::loyaltyTotals(&d));
    }
    state.SetLabel("20 cards");
}
BENCHMARK(BM_RewardsPageFiguresColdOneCardAtATime)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The same redraw with the figures already kept: what the order and the tiles cost on their own.
void BM_RewardsPageFiguresCached(benchmark::State& state)
{
    const AppData d = rewardsHousehold(20, int(state.range(0)));
    QHash<QString, rewards::RewardFigures> kept;
    for (const CreditLine& line : d.creditLines) kept.insert(line.id, rewards::rewardFigures(line, kRewardsBenchToday));
    for (auto _ : state) {
        const QList<CreditLine> perks = rewards::perkCards(&d);
        const QList<rewards::RewardCard> cards = rewards::rewardCards(
            perks, [&kept](const CreditLine& line) { return kept.value(line.id); }, kRewardsBenchClock);
        benchmark::DoNotOptimize(rewards::orderedRewardCards(cards));
        benchmark::DoNotOptimize(rewards::rewardsSummary(cards));
        benchmark::DoNotOptimize(rewards::loyaltyTotals(&d));
    }
}
BENCHMARK(BM_RewardsPageFiguresCached)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
