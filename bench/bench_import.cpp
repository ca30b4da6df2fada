#include "currency/FxRates.h"
#include "model/AppData.h"
#include "model/importing/CSVMapping.h"
#include "model/importing/CSVReading.h"

#include <benchmark/benchmark.h>

using namespace pennrook;

// The largest CSV file the data-transfer section accepts: 50,000 spending rows in close to 10 MiB.
// Reading splits the whole text once per candidate delimiter; the preview re-runs on every option
// change off the GUI thread, so both must stay well under a second; the merge runs under the
// store's commit lock.

namespace {

QByteArray largestCsvFile()
{
    QByteArray data = "Date,Amount,Type,Category,Subcategory,Payee,Note,Account,Currency,Reference\r\n";
    const char* categories[] = {"foods_groceries", "transportation", "Pets", "salary", "Side job"};
    for (int i = 0; i < 50'000; ++i) {
        const bool income = i % 7 == 0;
        QByteArray row = QStringLiteral("2024-%1-%2,\"%3\",%4,%5,%6,\"Warung Kopi %7, Jl. Sudirman\",")
                             .arg(1 + i % 12, 2, 10, QChar(u'0'))
                             .arg(1 + i % 28, 2, 10, QChar(u'0'))
                             .arg(QStringLiteral("%1,%2.50").arg(1 + i % 900).arg(100 + i % 900))
                             .arg(income ? "income" : "expense")
                             .arg(categories[i % 5])
                             .arg(income ? "" : "Coffee")
                             .arg(i)
                             .toUtf8();
        row += "Lunch with the team after the quarterly review; paid by card and split later with friends over coffee.";
        row += QStringLiteral(",BCA %1,%2,REF-%3\r\n").arg(i % 4).arg(i % 10 == 0 ? "USD" : "IDR").arg(i, 8, 10, QChar(u'0')).toUtf8();
        data += row;
    }
    return data;
}

const QByteArray& csvFile()
{
    static const QByteArray data = largestCsvFile();
    return data;
}

// The table of the file; the benchmarks measure nothing when the file is refused.
model::CSVImport::Table csvTable()
{
    auto table = model::CSVImport::read(csvFile());
    if (!table) qFatal("the benchmark file is refused: %s", qPrintable(table.error().message));
    return *table;
}

currency::FxRates benchRates()
{
    currency::FxRates rates;
    rates.days.insert(QStringLiteral("USD"), {currency::FxDay{QStringLiteral("2023-12-01"), 15'500}});
    return rates;
}

void BM_CsvRead(benchmark::State& state)
{
    const QByteArray& data = csvFile();
    for (auto _ : state) benchmark::DoNotOptimize(model::CSVImport::read(data));
    state.counters["bytes"] = double(data.size());
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_CsvRead)->Unit(benchmark::kMillisecond);

void BM_CsvPreview(benchmark::State& state)
{
    const auto table = csvTable();
    const auto options = model::CSVImport::suggestedOptions(table, QStringLiteral("IDR"));
    const currency::FxRates rates = benchRates();
    for (auto _ : state) benchmark::DoNotOptimize(model::CSVImport::preview(table, options, {}, rates));
}
BENCHMARK(BM_CsvPreview)->Unit(benchmark::kMillisecond);

// A second import of the same file: every row is a duplicate.
void BM_CsvPreviewAllDuplicates(benchmark::State& state)
{
    const auto table = csvTable();
    const auto options = model::CSVImport::suggestedOptions(table, QStringLiteral("IDR"));
    const currency::FxRates rates = benchRates();
    const auto first = model::CSVImport::preview(table, options, {}, rates);
    for (auto _ : state) benchmark::DoNotOptimize(model::CSVImport::preview(table, options, first->entries, rates));
}
BENCHMARK(BM_CsvPreviewAllDuplicates)->Unit(benchmark::kMillisecond);

void BM_CsvMerge(benchmark::State& state)
{
    const auto table = csvTable();
    const auto options = model::CSVImport::suggestedOptions(table, QStringLiteral("IDR"));
    const auto preview = model::CSVImport::preview(table, options, {}, benchRates());
    const model::AppData document;
    for (auto _ : state) benchmark::DoNotOptimize(model::CSVImport::merge(preview->entries, document));
}
BENCHMARK(BM_CsvMerge)->Unit(benchmark::kMillisecond);

}  // namespace
