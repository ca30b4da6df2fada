#include "currency/FxRates.h"
#include "model/document/AppData.h"
#include "model/document/BackupArchive.h"
#include "model/document/BackupOwners.h"
#include "model/document/StateValidation.h"
#include "model/importing/CSVMapping.h"
#include "model/importing/CSVReading.h"
#include "model/importing/StatementExtraction.h"
#include "model/importing/StatementReview.h"
#include "model/importing/StatementParser.h"
#include "support/DocumentGenerator.h"
#include "support/HeapPeak.h"
#include "platform/JsonWriter.h"

// The statement PDFs the tests read, made on the spot.
#include "../tests/support/StatementPdfs.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <thread>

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
model::importing::CSVTable csvTable()
{
    auto table = model::importing::read(csvFile());
    if (!table) qFatal("the benchmark file is refused: %s", qPrintable(table.error().message));
    return *table;
}

pennrook::currency::FxRates importRates()
{
    pennrook::currency::FxRates rates;
    rates.days.insert(QStringLiteral("USD"), {pennrook::currency::FxDay{QStringLiteral("2023-12-01"), 15'500}});
    return rates;
}

void BM_CsvRead(benchmark::State& state)
{
    const QByteArray& data = csvFile();
    for (auto _ : state) benchmark::DoNotOptimize(model::importing::read(data));
    state.counters["bytes"] = double(data.size());
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_CsvRead)->Unit(benchmark::kMillisecond);

void BM_CsvPreview(benchmark::State& state)
{
    const auto table = csvTable();
    const auto options = model::importing::suggestedOptions(table, QStringLiteral("IDR"));
    const pennrook::currency::FxRates rates = importRates();
    for (auto _ : state) benchmark::DoNotOptimize(model::importing::preview(table, options, {}, rates));
}
BENCHMARK(BM_CsvPreview)->Unit(benchmark::kMillisecond);

// A second import of the same file: every row is a duplicate.
void BM_CsvPreviewAllDuplicates(benchmark::State& state)
{
    const auto table = csvTable();
    const auto options = model::importing::suggestedOptions(table, QStringLiteral("IDR"));
    const pennrook::currency::FxRates rates = importRates();
    const auto first = model::importing::preview(table, options, {}, rates);
    for (auto _ : state) benchmark::DoNotOptimize(model::importing::preview(table, options, first->entries, rates));
}
BENCHMARK(BM_CsvPreviewAllDuplicates)->Unit(benchmark::kMillisecond);

void BM_CsvMerge(benchmark::State& state)
{
    const auto table = csvTable();
    const auto options = model::importing::suggestedOptions(table, QStringLiteral("IDR"));
    const auto preview = model::importing::preview(table, options, {}, importRates());
    const model::AppData document;
    for (auto _ : state) benchmark::DoNotOptimize(model::importing::merge(preview->entries, document));
}
BENCHMARK(BM_CsvMerge)->Unit(benchmark::kMillisecond);

// --- Commits and backups of a 40,000-transaction document, beside the cache write every commit
// makes (the limit these steps are held against: each runs at most a few times per user action).

const model::AppData& largeDocument()
{
    static const model::AppData document = [] {
        bench::DocumentShape shape;
        shape.transactions = 40'000;
        return bench::generateDocument(shape);
    }();
    return document;
}

QByteArray encodedArchive(const model::BackupArchive& archive)
{
    platform::JsonWriter writer(qsizetype(1) << 20);
    archive.encode(writer);
    return writer.finish().value();
}

// What a cache write costs: the document's JSON, checked as it is written.
void BM_CacheWrite40k(benchmark::State& state)
{
    const model::AppData& document = largeDocument();
    for (auto _ : state) benchmark::DoNotOptimize(platform::encodeJson(document, 1 << 20));
}
BENCHMARK(BM_CacheWrite40k)->Unit(benchmark::kMillisecond);

// The CSV import's commit: the 50,000 previewed entries merged into the document and the result
// checked, as the store's commit does before it writes.
void BM_CsvCommitInto40k(benchmark::State& state)
{
    const auto table = csvTable();
    const auto options = model::importing::suggestedOptions(table, QStringLiteral("IDR"));
    const auto preview = model::importing::preview(table, options, {}, importRates());
    const model::AppData& document = largeDocument();
    for (auto _ : state) {
        const model::AppData merged = model::importing::merge(preview->entries, document);
        benchmark::DoNotOptimize(model::StateValidation::validate(merged));
    }
}
BENCHMARK(BM_CsvCommitInto40k)->Unit(benchmark::kMillisecond);

// An export's own work: encoding the archive and reading it back to prove it.
void BM_BackupExport40k(benchmark::State& state)
{
    model::BackupArchive archive;
    archive.data = largeDocument();
    archive.localFiles = QMap<QString, QByteArray>{{QStringLiteral("automation.json"), QByteArray(R"({"inbox":[],"records":{},"settings":{}})")}};
    for (auto _ : state) {
        const QByteArray bytes = encodedArchive(archive);
        benchmark::DoNotOptimize(model::BackupArchive::read(bytes));
        state.counters["bytes"] = double(bytes.size());
    }
    bench::HeapPeak::start();
    benchmark::DoNotOptimize(model::BackupArchive::read(encodedArchive(archive)));
    state.counters["heap_peak_MB"] = double(bench::HeapPeak::stop()) / 1e6;
}
BENCHMARK(BM_BackupExport40k)->Unit(benchmark::kMillisecond);

// A restore's own work for a backup of another account: reading it, dropping the owner markers and
// the commit's check of the document.
void BM_BackupRestore40k(benchmark::State& state)
{
    model::BackupArchive archive;
    archive.data = largeDocument();
    const QByteArray bytes = encodedArchive(archive);
    for (auto _ : state) {
        auto read = model::BackupArchive::read(bytes);
        auto owned = model::documentWithoutOwners(read->data);
        benchmark::DoNotOptimize(model::StateValidation::validate(*owned));
    }
}
BENCHMARK(BM_BackupRestore40k)->Unit(benchmark::kMillisecond);

// --- Statement PDFs, read as the import sheet reads them: on a worker thread, page by page.

QList<QStringList> benchStatementPages(int pages, int rowsPerPage)
{
    QList<QStringList> out;
    const char* shops[] = {"GRAB*FOOD JAKARTA", "TOKOPEDIA", "INDOMARET CIPUTAT", "STARBUCKS PLAZA", "PERTAMINA", "SHOPEE"};
    for (int p = 0; p < pages; ++p) {
        QStringList lines{"NORTHWIND BANK\t\tCREDIT CARD STATEMENT", "Statement Date\t15 Jan 2024",
                          "Transaction Date\tDescription\tAmount (IDR)"};
        for (int r = 0; r < rowsPerPage; ++r)
            lines.append(QStringLiteral("%1/01\t%2\t%3,000.00").arg(1 + (p * rowsPerPage + r) % 28, 2, 10, QChar(u'0')).arg(shops[r % 6]).arg(15 + r * 7));
        lines.append(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        out.append(lines);
    }
    return out;
}

// Reads `path` on its own thread, as the sheet's worker does, and reports the peak heap growth.
void benchReadStatement(benchmark::State& state, const QByteArray& pdf, const model::importing::PageRecognizer& recognize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statement.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) qFatal("cannot write the statement");
    file.close();
    std::size_t peak = 0;
    qsizetype lines = 0;
    for (auto _ : state) {
        bench::HeapPeak::start();
        model::importing::PDFLines read;
        std::thread worker([&] { read = model::importing::readPDF(path, std::nullopt, recognize); });
        worker.join();
        peak = std::max(peak, bench::HeapPeak::stop());
        lines = read.lines.size();
        benchmark::DoNotOptimize(read);
    }
    state.counters["peak_MB"] = double(peak) / 1e6;
    state.counters["lines"] = double(lines);
    state.counters["pdf_KB"] = double(pdf.size()) / 1e3;
}

void BM_StatementPdfText10Pages(benchmark::State& state)
{
    static const QByteArray pdf = pennrook::testing::statementPdfs::textStatementPdf(benchStatementPages(10, 30));
    benchReadStatement(state, pdf, model::importing::platformPageRecognizer());
}
BENCHMARK(BM_StatementPdfText10Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatementPdfScanned5Pages(benchmark::State& state)
{
    static const QByteArray pdf = pennrook::testing::statementPdfs::scannedStatementPdf(benchStatementPages(5, 30), 200);
    benchReadStatement(state, pdf, model::importing::platformPageRecognizer());
}
BENCHMARK(BM_StatementPdfScanned5Pages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// --- Pasted statement text as the sheet reads it (its lines, the year, the rows) when one line is
// a long run of numbers after a date keyword: every number there starts a possible date.
void BM_StatementTextLongLineOfNumbers(benchmark::State& state)
{
    QString text = QStringLiteral("Periode");
    for (int i = 0; i < 4000; ++i) text += QStringLiteral(" 1");
    text += QStringLiteral("\n05/01 GRAB*FOOD JAKARTA 45,000.00\n");
    namespace SP = model::importing;
    for (auto _ : state) {
        const QStringList lines = SP::pastedTextLines(text);
        benchmark::DoNotOptimize(SP::parseRows(lines, SP::inferYear(lines)));
    }
}
BENCHMARK(BM_StatementTextLongLineOfNumbers)->Unit(benchmark::kMillisecond);

// --- The review of a 200-page statement (22,000 rows) against a card with 5,000 transactions: the
// duplicate search runs on the reading worker before the review shows, so it holds the sheet's
// reading state for as long as it takes.

const char* const kReviewShops[] = {"GRAB*FOOD JAKARTA", "TOKOPEDIA", "INDOMARET CIPUTAT", "STARBUCKS PLAZA", "PERTAMINA", "SHOPEE"};

const model::CreditLine& busyCard()
{
    static const model::CreditLine line = [] {
        model::CreditLine l;
        l.id = QStringLiteral("visa");
        l.last4 = QStringLiteral("1234");
        const QDate first(2024, 1, 1);
        for (int i = 0; i < 5'000; ++i) {
            model::Transaction t;
            t.id = QStringLiteral("t%1").arg(i);
            t.date = first.addDays(i % 366).toString(Qt::ISODate);
            t.description = QString::fromUtf8(kReviewShops[i % 6]);
            t.amount = 15'000 + (i * 7'919) % 480'000;
            l.transactions.append(t);
        }
        return l;
    }();
    return line;
}

// Every fourth row is already on the card; the rest share its days, shops and amount range.
QList<model::importing::ParsedStatementRow> longStatementRows()
{
    QList<model::importing::ParsedStatementRow> rows;
    const model::CreditLine& line = busyCard();
    const QDate first(2024, 1, 1);
    for (int i = 0; i < 22'000; ++i) {
        if (i % 4 == 0) {
            const model::Transaction& t = line.transactions[(i / 4) % line.transactions.size()];
            rows.append({t.date, t.description.toLower(), t.amount, QString(), line.last4});
        } else {
            rows.append({first.addDays(i % 366).toString(Qt::ISODate), QString::fromUtf8(kReviewShops[i % 6]), 15'000.0 + (i * 104'729) % 480'000,
                         QString(), i % 9 == 0 ? QStringLiteral("5678") : *line.last4});
        }
    }
    return rows;
}

void BM_StatementDuplicates22kBy5k(benchmark::State& state)
{
    const auto rows = longStatementRows();
    const model::CreditLine& line = busyCard();
    const pennrook::currency::FxRates rates;
    qsizetype found = 0;
    for (auto _ : state) {
        const QSet<qsizetype> duplicates = model::importing::duplicateIndices(rows, line, rates);
        found = duplicates.size();
        benchmark::DoNotOptimize(duplicates);
    }
    state.counters["duplicates"] = double(found);
}
BENCHMARK(BM_StatementDuplicates22kBy5k)->Unit(benchmark::kMillisecond);

// The whole review the worker builds: the duplicate search and one row per statement line.
void BM_StatementReviewRows22kBy5k(benchmark::State& state)
{
    const auto rows = longStatementRows();
    const model::CreditLine& line = busyCard();
    const pennrook::currency::FxRates rates;
    int next = 0;
    const auto newId = [&next] { return QString::number(++next); };
    for (auto _ : state) benchmark::DoNotOptimize(model::importing::makeRows(rows, line, {}, rates, newId));
}
BENCHMARK(BM_StatementReviewRows22kBy5k)->Unit(benchmark::kMillisecond);
// Pasted text is read whole, however it was pasted: one line of 100,000 characters full of places
// where a date could start (a column of numbers that lost its line breaks) must read in time that
// grows with its length, not with its square.
void BM_StatementPastedLongLine(benchmark::State& state)
{
    const QString text = QStringLiteral("Periode ") + QStringLiteral("1.000 ").repeated(16'000);
    for (auto _ : state) {
        const QStringList lines = model::importing::pastedTextLines(text);
        auto rows = model::importing::parseRows(lines, model::importing::inferYear(lines));
        benchmark::DoNotOptimize(rows);
    }
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_StatementPastedLongLine)->Unit(benchmark::kMillisecond);

}  // namespace
