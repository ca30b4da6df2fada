// The merge of a refused push with the server's copy (`mergedDocuments`) where every spending entry
// collides: two offline devices each renamed the category all the entries are in, differently. With
// 10,000, 20,000 and 40,000 entries, and once with only a thousand of 40,000 entries changed on both
// sides; the time grows with the entries the merge reads, not with the square of the collisions.
//
// Budget: from 10,000 to 40,000 colliding entries the time grows by an exponent of at most 1.1.

#include "support/DocumentGenerator.h"

#include "model/calendar/Clock.h"
#include "model/document/AppData.h"
#include "model/sync/DocumentMerge.h"

#include <QtCore/QTimeZone>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace pennrook;
using namespace pennrook::model;

namespace {

struct SyncMergeBenchSides {
    AppData base, mine, theirs;
};

// The document with `entries` spending entries, and each side's rename of the category of the first
// `changed` of them.
SyncMergeBenchSides syncMergeBenchSides(int entries, int changed)
{
    sample::DocumentShape shape;
    shape.spendingEntries = entries;
    shape.transactions = 1000;
    SyncMergeBenchSides sides;
    sides.base = bench::generateDocument(shape);
    sides.mine = sides.base;
    sides.theirs = sides.base;
    const qsizetype n = std::min<qsizetype>(changed, sides.base.spendingEntries.size());
    for (qsizetype i = 0; i < n; ++i) {
        sides.mine.spendingEntries[i].category = QStringLiteral("groceries_renamed_here");
        sides.theirs.spendingEntries[i].category = QStringLiteral("groceries_renamed_there");
    }
    return sides;
}

void SyncMergeEveryEntryColliding(benchmark::State& state)
{
    const int entries = int(state.range(0));
    const int changed = int(state.range(1));
    const SyncMergeBenchSides sides = syncMergeBenchSides(entries, changed);
    const calendar::Clock clock = calendar::Clock::atDay(QDate(2025, 3, 31), QTimeZone::utc());
    qsizetype collisions = 0;
    for (auto _ : state) {
        const sync::MergedDocument merged = sync::mergedDocuments(sides.base, sides.mine, sides.theirs, MergeSide::mine, clock);
        collisions = merged.collisions.size();
        benchmark::DoNotOptimize(merged.document.spendingEntries.constData());
    }
    state.counters["collisions"] = double(collisions);
}

}  // namespace

BENCHMARK(SyncMergeEveryEntryColliding)
    ->Args({10'000, 10'000})
    ->Args({20'000, 20'000})
    ->Args({40'000, 40'000})
    ->Args({40'000, 1'000})
    ->Unit(benchmark::kMillisecond);
