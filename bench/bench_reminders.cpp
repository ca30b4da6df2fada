// A full rebuild of the reminders on the generated household (20 cards, 40,000 card transactions)
// with 300 monthly bills: the worker's part (due items, spending list, every builder) and what the
// GUI thread does around it (reading the preferences and the ledger, turning the plan into the
// agent's requests and their bus form, writing the ledger).

#include "support/DocumentGenerator.h"

#include "app/ReminderScheduler.h"
#include "model/reminders/DueReminders.h"
#include "model/reminders/HabitReminders.h"
#include "model/reminders/UpcomingDues.h"
#include "model/spending/SpendingDisplay.h"
#include "platform/UserDefaults.h"

#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pennrook;

namespace {

// Three benchmarks time a reminder rebuild from different sides, over one household, one fixed
// moment and one set of inputs and preferences, so their figures can be set against each other.
// The first times buildPlan as a whole, and the second times one stage of it per argument. The
// third builds its plan once before the loop and times the reads, the conversion and the ledger
// write around it. Setup stays outside the timed loops.
const QDateTime kRemindersBenchNow(QDate(2025, 3, 20), QTime(10, 0), QTimeZone::utc());

model::AppData remindersHousehold()
{
    bench::DocumentShape shape;
    // The generator is asked for no bills, so the loop below decides how many there are and when
    // they fall due.
    shape.bills = 0;
    model::AppData data = bench::generateDocument(shape);
    for (int i = 0; i < 300; ++i) {
        model::Bill b;
        b.id = QStringLiteral("bill%1").arg(i);
        b.name = QStringLiteral("Bill %1").arg(i);
        b.category = QStringLiteral("utilities");
        b.amount = 50'000 + 1'000 * i;
        // Days stay within 1 to 28, which every month has: i = 27 gives 28 and i = 28 starts again
        // at 1. With 300 bills, days 1 to 20 get eleven each and days 21 to 28 get ten.
        b.dueDay = 1 + i % 28;
        data.bills.append(b);
    }
    return data;
}

app::ReminderScheduler::Inputs remindersInputs()
{
    // The values go in by position, so their order must match the fields of Inputs. The fixed
    // clock keeps the due items from shifting with the day of the run.
    return {{}, {}, model::calendar::Clock::fixed(kRemindersBenchNow, QTimeZone::utc()), QStringLiteral("local-1"), {}, {}};
}

model::reminders::ReminderPreferences remindersOnPreferences()
{
    model::reminders::ReminderPreferences preferences;
    preferences.reminders.isEnabled = true;
    preferences.notifications.paydayDay = 25;
    return preferences;
}

void BM_ReminderRebuildOnWorker(benchmark::State& state)
{
    const model::AppData data = remindersHousehold();
    const auto inputs = remindersInputs();
    const auto preferences = remindersOnPreferences();
    const std::optional<QDateTime> firstSeen = kRemindersBenchNow.addDays(-400);
    // The ledger starts empty and is const, so each pass rebuilds from the same state.
    const model::reminders::SentEvents sent{{}, true};
    qsizetype requests = 0;
    for (auto _ : state) {
        const model::reminders::ReminderPlan plan = app::ReminderScheduler::buildPlan(data, inputs, preferences, firstSeen, sent);
        // The plan dies with each pass, so its size is kept here for the counter.
        requests = plan.requests.size();
        benchmark::DoNotOptimize(plan);
    }
    state.counters["requests"] = double(requests);
}
BENCHMARK(BM_ReminderRebuildOnWorker)->Unit(benchmark::kMillisecond);

// The worker's part piece by piece: what the builders read, then the builders themselves.
void BM_ReminderRebuildParts(benchmark::State& state)
{
    const model::AppData data = remindersHousehold();
    const auto inputs = remindersInputs();
    const auto upcoming = model::reminders::upcomingItems(data, inputs.rates, inputs.clock);
    const auto spending = model::spending::displayEntries(data, inputs.rates);
    // Both lists are made once before the loop, so cases 2 to 5 time a builder alone, while cases
    // 0 and 1 time making the lists again.
    const model::reminders::ReminderContext context{data, upcoming, spending, inputs.rates, remindersOnPreferences(), inputs.clock, inputs.money, {}, {}, {}};
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: benchmark::DoNotOptimize(model::reminders::upcomingItems(data, inputs.rates, inputs.clock)); break;
        case 1: benchmark::DoNotOptimize(model::spending::displayEntries(data, inputs.rates)); break;
        case 2: benchmark::DoNotOptimize(model::reminders::dueReminders(context)); break;
        case 3: benchmark::DoNotOptimize(model::reminders::confirmPaidReminders(context)); break;
        case 4: benchmark::DoNotOptimize(model::reminders::habitReminders(context, kRemindersBenchNow.addDays(-400))); break;
        default: benchmark::DoNotOptimize(model::reminders::budgetEvents(context));
        }
    }
    // Indexed by the benchmark's argument: the labels, the switch cases and the DenseRange bounds
    // must change together.
    static const char* const labels[] = {"due items", "spending list", "due reminders", "payment checks", "habit notes",
                                         "once-only events"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_ReminderRebuildParts)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_ReminderRebuildGuiThreadPart(benchmark::State& state)
{
    // Declared before the defaults, so the folder is removed only after they are destroyed.
    QTemporaryDir dir;
    platform::UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    // Stored up front so that the timed read finds real preferences.
    remindersOnPreferences().reminders.write(defaults);
    remindersOnPreferences().notifications.write(defaults);
    const model::AppData data = remindersHousehold();
    const auto inputs = remindersInputs();
    const model::reminders::ReminderPlan plan = app::ReminderScheduler::buildPlan(
        data, inputs, remindersOnPreferences(), kRemindersBenchNow.addDays(-400), model::reminders::SentEvents{{}, true});
    for (auto _ : state) {
        // Before the worker: the inputs and a copy of the document.
        const model::AppData copy = data;
        const auto preferences = model::reminders::ReminderPreferences::read(defaults);
        const auto firstSeen = model::reminders::firstSeenDate(defaults, inputs.account, inputs.clock);
        const auto sent = model::reminders::readSentEvents(defaults, inputs.account);
        // After it: the hand-over's requests in their bus form, then the ledger.
        const QList<platform::AgentRequest> requests = app::ReminderScheduler::forAgent(plan.requests);
        QList<QVariantMap> maps;
        maps.reserve(requests.size());
        for (const platform::AgentRequest& request : requests) maps.append(request.toMap());
        // Each pass writes the same ledger, so from the second pass on readSentEvents reads what
        // the previous one wrote.
        model::reminders::writeSentEvents(defaults, inputs.account, plan.sent);
        benchmark::DoNotOptimize(copy);
        benchmark::DoNotOptimize(preferences);
        benchmark::DoNotOptimize(firstSeen);
        benchmark::DoNotOptimize(sent);
        benchmark::DoNotOptimize(maps);
    }
    state.counters["requests"] = double(plan.requests.size());
}
BENCHMARK(BM_ReminderRebuildGuiThreadPart)->Unit(benchmark::kMillisecond);

}  // namespace
