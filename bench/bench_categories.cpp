#include "model/categories/CategoryChanges.h"
#include "model/categories/SubcategoryChanges.h"
#include "support/DocumentGenerator.h"

#include <benchmark/benchmark.h>

using namespace pennrook;

// Renaming a category rewrites every record of its kind that names it: on a heavy document (40,000
// card transactions, 5,000 entries) the rename must stay well inside a frame's worth of waiting.
//
// Nearly all of the cost is the copy of the transaction lists of every card that names the
// category (about 26 MB for this document). Where the allocator hands that memory back to the
// system after each run, taking it again costs a page fault per page, which on a virtual machine
// outweighs the copy itself many times over. The application keeps freed memory in its heap
// (platform::keepFreedHeapMemory at the start of main, as here); PENNROOK_BENCH_SYSTEM_HEAP=1 runs
// with the C library's defaults instead.

namespace {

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
    for (auto _ : state) {
        model::AppData renamed =
            model::categories::renamingCategory(document, model::categories::CategoryKind::expense, from, QStringLiteral("Renamed"));
        benchmark::DoNotOptimize(renamed);
    }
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
    for (auto _ : state) {
        model::AppData renamed = model::categories::renamingSubcategory(document, category, QStringLiteral("Coffee"), QStringLiteral("Kopi"));
        benchmark::DoNotOptimize(renamed);
    }
}
BENCHMARK(BM_RenameSubcategoryOn40kTransactions)->Unit(benchmark::kMillisecond);
