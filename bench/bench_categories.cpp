#include "model/categories/CategoryChanges.h"
#include "model/categories/SubcategoryChanges.h"
#include "model/document/AppData.h"
#include "support/DocumentGenerator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

using namespace pennrook;

// Renaming a category rewrites every record of its kind that names it: on a heavy document (40,000
// card transactions, 5,000 entries) the rename must stay well inside a frame's worth of waiting.
//
// The rename walks every card's records and copies those it renames and the handles of the blocks
// they sit in; every other record stays shared with the document it came
// from. Where the allocator hands the freed memory back to the system after each run, taking it
// again costs a page fault per page, which on a virtual machine outweighs the copy itself many
// times over. The application keeps freed memory in its heap
// (platform::keepFreedHeapMemory at the start of main, as here); PENNROOK_BENCH_SYSTEM_HEAP=1 runs
// with the C library's defaults instead.
//
// The time shown lets go of each renamed document as well. In the app the rename runs inside the
// store's commit lock on the GUI thread, and the document that gives way is let go of later on the
// cache writer (the writer's memos of the documents it wrote and stamped hold its cards past the
// GUI's last copy), so the GUI thread's share is the rename alone: "change_only_ms", beside its
// goal "goal_ms".

namespace {

void measure(benchmark::State& state, const std::function<model::AppData()>& change)
{
    state.counters["goal_ms"] = 2;
    std::chrono::nanoseconds changing{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        model::AppData renamed = change();
        changing += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(renamed);
    }
    if (state.iterations() > 0)
        state.counters["change_only_ms"] = double(changing.count()) / 1e6 / double(state.iterations());
}

model::AppData documentWithOwnCategory(const QString& name)
{
    model::AppData document = bench::generateDocument();
    if (!document.customCategories.expense.contains(name)) document.customCategories.expense.append(name);
    return document;
}

// The category most transactions carry, so the rename touches as many records as it can.
QString busiestCategory(const model::AppData& document)
{
    QHash<QString, int> counts;
    for (const auto& line : document.creditLines)
        for (const auto& t : line.transactions)
            if (t.category) ++counts[*t.category];
    QString best;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (best.isEmpty() || it.value() > counts.value(best)) best = it.key();
    return best;
}

}  // namespace

static void BM_RenameCategoryOn40kTransactions(benchmark::State& state)
{
    const QString from = busiestCategory(bench::generateDocument());
    const model::AppData document = documentWithOwnCategory(from);
    qsizetype named = 0;
    for (const auto& line : document.creditLines)
        for (const auto& t : line.transactions) named += t.category == from;
    state.counters["records_renamed"] = double(named);
    measure(state, [&] {
        return model::categories::renamingCategory(document, model::categories::CategoryKind::expense, from, QStringLiteral("Renamed"));
    });
}
BENCHMARK(BM_RenameCategoryOn40kTransactions)->Unit(benchmark::kMillisecond);

static void BM_RenameSubcategoryOn40kTransactions(benchmark::State& state)
{
    const QString category = busiestCategory(bench::generateDocument());
    model::AppData document = documentWithOwnCategory(category);
    // Every transaction of the category carries the subcategory.
    for (auto& line : document.creditLines)
        line.transactions.editEach([&](const model::Transaction& t) { return t.category == category; },
                                   [](model::Transaction& t) { t.subcategory = QStringLiteral("Coffee"); });
    document.customSubcategories.insert(category, {QStringLiteral("Coffee")});
    measure(state, [&] { return model::categories::renamingSubcategory(document, category, QStringLiteral("Coffee"), QStringLiteral("Kopi")); });
}
BENCHMARK(BM_RenameSubcategoryOn40kTransactions)->Unit(benchmark::kMillisecond);
