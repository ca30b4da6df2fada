// The account document's life cycle at realistic sizes: every start-up decodes it, every commit
// validates, writes and compares it, and every edit builds a new one. Each byte-rate figure is also
// given as a ratio to a plain simdjson parse of the same bytes, the fastest JSON reading there is.

#include "support/DocumentGenerator.h"
#include "support/Growth.h"
#include "support/HeapPeak.h"
#include "support/ProfilerControl.h"

#include "model/document/AppData.h"
#include "model/document/EncodedCards.h"
#include "model/document/EncodedText.h"
#include "model/document/StateValidation.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <algorithm>

using namespace pennrook;
using model::AppData;

namespace {

struct Fixture {
    AppData document;
    QByteArray json;
    double simdjsonSeconds = 0;  // one parse of `json`
};

// Documents by transaction count, built once per program run.
const Fixture& fixture(int transactions)
{
    static std::map<int, Fixture> built;
    auto it = built.find(transactions);
    if (it != built.end()) return it->second;
    bench::DocumentShape shape;
    shape.transactions = transactions;
    Fixture f;
    f.document = bench::generateDocument(shape);
    f.json = platform::encodeJson(f.document, 1 << 20).value();
    if (!model::StateValidation::validate(f.document)) qFatal("generated document fails validation");

    simdjson::dom::parser parser;
    const simdjson::padded_string padded(f.json.constData(), size_t(f.json.size()));
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        auto doc = parser.parse(padded);
        benchmark::DoNotOptimize(doc);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    f.simdjsonSeconds = times[times.size() / 2];
    return built.emplace(transactions, std::move(f)).first->second;
}

// Bytes per second, megabytes of the document, how many times simdjson's parse of the same bytes
// this takes, and at the largest size how the figure grew from 10,000 transactions against the
// document's bytes (see Growth.h).
void reportRate(benchmark::State& state, const char* name, const Fixture& f, double secondsPerIteration)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * f.json.size());
    state.counters["MB"] = double(f.json.size()) / 1e6;
    state.counters["times_simdjson"] = secondsPerIteration / f.simdjsonSeconds;
    bench::reportGrowth(state, name, state.range(0), double(f.json.size()), secondsPerIteration);
}

// Times `work`; what it returns is freed after the clock stops, so the figures are of the work
// itself and not of releasing its result. Answers the median of the iterations (the machine is
// shared; simdjson's figure is a median too). A profiler given a control pipe records only these
// iterations (see ProfilerControl.h).
template <class Work>
double measure(benchmark::State& state, Work&& work)
{
    std::vector<double> times;
    bench::tellProfiler("enable");
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto result = work();
        benchmark::DoNotOptimize(result);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        { [[maybe_unused]] auto released = std::move(result); }
        state.ResumeTiming();
    }
    bench::tellProfiler("disable");
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The growth exponent from 10,000 to 40,000 transactions timed in turns: each round runs `work` once
// on each size's document, so that a shared machine whose load changes over the seconds between two
// sizes' runs moves both figures alike, and the exponent is that of the two sizes' medians over
// `rounds` rounds against the documents' bytes. Reported at the larger size as "growth_exponent"
// (the exponent of the two sizes' own runs, which such a change moves, stays as
// "growth_exponent_apart").
template <class Work>
void reportGrowthInTurns(benchmark::State& state, const AppData& smaller, const AppData& larger, Work&& work,
                         int rounds = 41)
{
    if (state.range(0) != 40000) return;
    const auto once = [&](const AppData& document) {
        const auto t0 = std::chrono::steady_clock::now();
        auto result = work(document);
        benchmark::DoNotOptimize(result);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    std::vector<double> small;
    std::vector<double> large;
    for (int i = 0; i < rounds; ++i) {
        small.push_back(once(smaller));
        large.push_back(once(larger));
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double bytesRatio = double(fixture(40000).json.size()) / double(fixture(10000).json.size());
    if (const auto apart = state.counters.find("growth_exponent"); apart != state.counters.end())
        state.counters["growth_exponent_apart"] = apart->second;
    state.counters["growth_exponent"] = std::log(median(large) / median(small)) / std::log(bytesRatio);
    state.counters["goal_growth_exponent"] = 1;
    state.counters["turns_ms_10000"] = median(small) * 1e3;
    state.counters["turns_ms_40000"] = median(large) * 1e3;
}

template <class Work>
void reportPeak(benchmark::State& state, Work&& work)
{
    bench::HeapPeak::start();
    work();
    state.counters["peak_MB"] = double(bench::HeapPeak::stop()) / 1e6;
}

void BM_SimdjsonParse(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(f.json.constData(), size_t(f.json.size()));
    const double s = measure(state, [&] { return parser.parse(padded).error(); });
    reportRate(state, "BM_SimdjsonParse", f, s);
}

// JSON text to a tree, without records.
void BM_ParseTree(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const double s = measure(state, [&] { return platform::JsonDocument::parse(f.json); });
    reportRate(state, "BM_ParseTree", f, s);
    reportPeak(state, [&] { benchmark::DoNotOptimize(platform::JsonDocument::parse(f.json)); });
}

// One object of 100,000 keys alike in length and first character ("a000000", "a000001", …), as a
// hostile cache, backup or reply could hold: finding repeated keys must stay linear in their number.
void BM_ParseManySimilarKeys(benchmark::State& state)
{
    static const QByteArray json = [] {
        QByteArray text = "{";
        char key[32];
        for (int i = 0; i < 100000; ++i) {
            std::snprintf(key, sizeof key, "%s\"a%06d\":%d", i ? "," : "", i, i);
            text += key;
        }
        text += '}';
        return text;
    }();
    if (const auto parsed = platform::JsonDocument::parse(json); !parsed || parsed->root().size() != 100000)
        return state.SkipWithError("the object does not parse");
    measure(state, [&] { return platform::JsonDocument::parse(json); });
    state.SetBytesProcessed(int64_t(state.iterations()) * json.size());
}

// CPU time of the whole process (every thread's), in seconds.
double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// JSON text to records: what a cache restore or a sync pull costs. A large document's cards,
// entries and asset history are decoded on other threads while its text is still being parsed, so
// the figures are the wall time (what a restore waits) and, beside it, the CPU time of all threads
// together against simdjson's (which runs on one).
void BM_Decode(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const double s = measure(state, [&] { return platform::decodeJson<AppData>(f.json); });
    reportRate(state, "BM_Decode", f, s);
    std::vector<double> cpu;
    for (int i = 0; i < 7; ++i) {
        const double c0 = processCpuSeconds();
        auto decoded = platform::decodeJson<AppData>(f.json);
        cpu.push_back(processCpuSeconds() - c0);
        benchmark::DoNotOptimize(decoded);
    }
    std::sort(cpu.begin(), cpu.end());
    state.counters["all_threads_cpu_ms"] = cpu[cpu.size() / 2] * 1e3;
    state.counters["times_simdjson_cpu"] = cpu[cpu.size() / 2] / f.simdjsonSeconds;
    reportPeak(state, [&] { benchmark::DoNotOptimize(platform::decodeJson<AppData>(f.json)); });
}

// The 40,000-transaction document as a newer version may have written it: a member this version
// does not know in every record, first (where that version put it) or last (where this version
// writes it back after its own). Each figure beside the plain document's: `times_plain`.
struct NewerFixture {
    QByteArray first, last;
    AppData decoded;
};
const NewerFixture& newerFixture()
{
    static const NewerFixture built = [] {
        NewerFixture f;
        f.first = fixture(40000).json;
        f.first.replace("{\"id\":", "{\"futureNote\":{\"v\":1},\"id\":");
        f.decoded = platform::decodeJson<AppData>(f.first).value();
        f.last = platform::encodeJson(f.decoded, 1 << 20).value();
        return f;
    }();
    return built;
}

// How many times `work(with)` takes `work(plain)`, the two run in turns (so that a change of the
// machine's load over the seconds of a run moves both alike): the ratio of their medians over
// `rounds` rounds, in wall time and in the CPU time of all the process's threads. What each returns
// is freed after its clocks stop, as in `measure`.
struct TimesPlain {
    double wall = 0;
    double cpu = 0;
};
template <class Input, class Work>
TimesPlain timesPlainInTurns(const Input& with, const Input& plain, Work&& work, int rounds = 41)
{
    std::vector<double> wall[2];
    std::vector<double> cpu[2];
    const auto once = [&](const Input& input, int which) {
        const double c0 = processCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        auto result = work(input);
        benchmark::DoNotOptimize(result);
        wall[which].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        cpu[which].push_back(processCpuSeconds() - c0);
        { [[maybe_unused]] auto released = std::move(result); }
    };
    for (int i = 0; i < rounds; ++i) {
        once(with, 0);
        once(plain, 1);
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(wall[0]) / median(wall[1]), median(cpu[0]) / median(cpu[1])};
}

// The same text parsed into a tree alone: the part of a decode that no record's reading changes.
void BM_ParseTreeWithNewerMembers(benchmark::State& state)
{
    const NewerFixture& n = newerFixture();
    const QByteArray& json = state.range(0) == 0 ? n.first : n.last;
    const auto parse = [](const QByteArray& text) { return platform::JsonDocument::parse(text); };
    measure(state, [&] { return parse(json); });
    state.counters["times_plain"] = timesPlainInTurns(json, fixture(40000).json, parse).wall;
}

void BM_DecodeWithNewerMembers(benchmark::State& state)
{
    const NewerFixture& n = newerFixture();
    const Fixture& f = fixture(40000);
    const QByteArray& json = state.range(0) == 0 ? n.first : n.last;
    const auto decode = [](const QByteArray& text) { return platform::decodeJson<AppData>(text); };
    const double s = measure(state, [&] { return decode(json); });
    const TimesPlain times = timesPlainInTurns(json, f.json, decode);
    state.counters["times_plain"] = times.wall;
    state.counters["times_plain_all_threads_cpu"] = times.cpu;
    state.counters["times_simdjson"] = s / f.simdjsonSeconds;
    state.counters["bytes_vs_plain"] = double(json.size()) / double(f.json.size());
}

void BM_EncodeWithNewerMembers(benchmark::State& state)
{
    const NewerFixture& n = newerFixture();
    const AppData plainDocument = platform::decodeJson<AppData>(fixture(40000).json).value();
    const auto encode = [](const AppData& document) { return platform::encodeJson(document, 1 << 16); };
    measure(state, [&] { return encode(n.decoded); });
    state.counters["times_plain"] = timesPlainInTurns(n.decoded, plainDocument, encode).wall;
}

// The whole validation of a document: write, read back, check.
void BM_Validate(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const double s = measure(state, [&] { return model::StateValidation::validate(f.document); });
    reportRate(state, "BM_Validate", f, s);
    reportPeak(state, [&] { benchmark::DoNotOptimize(model::StateValidation::validate(f.document)); });
}

// The same, of the document as the app holds it (see BM_EncodeDecoded).
void BM_ValidateDecoded(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const AppData decoded = platform::decodeJson<AppData>(f.json).value();
    const double s = measure(state, [&] { return model::StateValidation::validate(decoded); });
    reportRate(state, "BM_ValidateDecoded", f, s);
}

// The check alone, on a parsed tree (the backup reader's first step).
void BM_CheckTree(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const auto tree = platform::JsonDocument::parse(f.json).value();
    const double s =
        measure(state, [&] { return model::StateValidation::checkDocument(tree.root(), false); });
    reportRate(state, "BM_CheckTree", f, s);
}

// Records to JSON text checked on the same pass: what a commit does with its document.
void BM_EncodeValidated(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const double s = measure(state, [&] { return model::StateValidation::encodeValidated(f.document, f.json.size() + 65536); });
    reportRate(state, "BM_EncodeValidated", f, s);
}

// What a commit writes after an edit of one transaction: the cards the document shares with the one
// written before stand in its text shared, with their part of the check replayed; the edited card is
// written and checked, copying its unchanged transactions. The goal is to follow the edit, not the
// document: "growth_exponent" against the document's bytes from 10,000 to 40,000 transactions,
// beside its goal of at most 1.
void BM_EncodeValidatedAfterOneEdit(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    model::StateValidation::EncodedCards cards;
    model::EncodedText text = model::StateValidation::encodeValidatedInPieces(f.document, cards).value();
    AppData current = f.document;
    qsizetype n = 0;
    std::vector<double> times;
    qsizetype reused = 0;
    qsizetype transactionsReused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The document before stays until the write is done, as the store's memo holds it: the
        // records only it holds are not freed inside the write.
        AppData before = current;
        QList<model::CreditLine> lines = current.creditLines;
        model::CreditLine& line = lines[n % lines.size()];
        line.transactions.edit((n * 7) % line.transactions.size(), [&](auto& t) { t.description = QStringLiteral("Edited %1").arg(n); });
        current = current.withCreditLines(std::move(lines));
        ++n;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        auto written = model::StateValidation::encodeValidatedInPieces(current, cards);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!written) return state.SkipWithError("the edited document fails");
        // The text before goes after the clock too.
        state.PauseTiming();
        text = std::move(*written);
        before = AppData();
        state.ResumeTiming();
        reused += cards.reusedByLastWrite();
        transactionsReused += cards.transactionsReusedByLastWrite();
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    reportRate(state, "BM_EncodeValidatedAfterOneEdit", f, median);
    state.counters["cards_reused"] = double(reused) / double(std::max<int64_t>(state.iterations(), 1));
    // Of the edited card's transactions, how many were copied from its earlier version.
    state.counters["transactions_reused"] = double(transactionsReused) / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["pieces"] = double(text.pieces().size());
    // What is left grows with the edited card (a card holds a twentieth of the transactions, so it
    // grows by 4 from 10,000 to 40,000 transactions while the document's bytes grow by about 2.5),
    // reported against its transactions as "card_growth_exponent".
    const qsizetype cardTransactions = f.document.creditLines.isEmpty() ? 0 : f.document.creditLines.first().transactions.size();
    state.counters["card_transactions"] = double(cardTransactions);
    bench::reportGrowth(state, "BM_EncodeValidatedAfterOneEdit", state.range(0), double(cardTransactions),
                        std::max(median, 1e-9), "card_growth_exponent");

    // A push sends the whole text in one piece: the pieces joined into storage written before (as
    // the push body is), with the cache filled by other memory first ("join_cold_ms"), as between
    // a user's edits, and not ("join_ms").
    QByteArray joined(text.size(), '\0');
    std::vector<char> elsewhere(size_t(64) << 20);
    const auto joinOnce = [&](bool cold) {
        if (cold) std::memset(elsewhere.data(), int(elsewhere.size() & 0xff), elsewhere.size());
        benchmark::ClobberMemory();
        const auto t0 = std::chrono::steady_clock::now();
        joined.resize(0);
        text.appendTo(joined);
        benchmark::DoNotOptimize(joined.data());
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    const auto medianOf = [&](bool cold) {
        std::vector<double> joins;
        for (int i = 0; i < 9; ++i) joins.push_back(joinOnce(cold));
        std::sort(joins.begin(), joins.end());
        return joins[joins.size() / 2];
    };
    state.counters["join_ms"] = medianOf(false) * 1e3;
    state.counters["join_cold_ms"] = medianOf(true) * 1e3;
    if (joined != model::StateValidation::encodeValidated(current).value()) state.SkipWithError("the joined text differs");
    if (state.range(0) != 40000) return;

    // A write after one edit takes tens of microseconds, so a page fault or a busier moment in one
    // size's run moves an exponent taken from runs apart: the two sizes' edits are also written in
    // turns, and that exponent is the one reported (the one from the runs apart as "_apart").
    struct Edited {
        AppData current;
        model::StateValidation::EncodedCards cards;
        qsizetype n = 0;
        double writeOnce()
        {
            QList<model::CreditLine> lines = current.creditLines;
            model::CreditLine& line = lines[n % lines.size()];
            line.transactions.edit((n * 7) % line.transactions.size(), [&](auto& t) { t.description = QStringLiteral("Turn %1").arg(n); });
            AppData before = std::exchange(current, current.withCreditLines(std::move(lines)));
            ++n;
            const auto t0 = std::chrono::steady_clock::now();
            auto written = model::StateValidation::encodeValidatedInPieces(current, cards);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            benchmark::DoNotOptimize(written);
            return took;
        }
    };
    Edited smaller{fixture(10000).document, {}};
    Edited larger{f.document, {}};
    smaller.writeOnce();
    larger.writeOnce();
    std::vector<double> small;
    std::vector<double> large;
    for (int i = 0; i < 81; ++i) {
        small.push_back(smaller.writeOnce());
        large.push_back(larger.writeOnce());
    }
    std::sort(small.begin(), small.end());
    std::sort(large.begin(), large.end());
    const double ratio = large[large.size() / 2] / small[small.size() / 2];
    const double bytesRatio = double(fixture(40000).json.size()) / double(fixture(10000).json.size());
    const double cardRatio = double(cardTransactions) / double(fixture(10000).document.creditLines.first().transactions.size());
    for (const char* name : {"growth_exponent", "card_growth_exponent"})
        if (const auto apart = state.counters.find(name); apart != state.counters.end())
            state.counters[std::string(name) + "_apart"] = apart->second;
    state.counters["growth_exponent"] = std::log(ratio) / std::log(bytesRatio);
    state.counters["card_growth_exponent"] = std::log(ratio) / std::log(cardRatio);
    state.counters["turns_ms_10000"] = small[small.size() / 2] * 1e3;
    state.counters["turns_ms_40000"] = large[large.size() / 2] * 1e3;
}

// The document as the app holds it once it has read its cache: the cache reader's parse (the cards
// decoded on other threads as their records are parsed), then the decode. Built once per size.
const AppData& heldAfterReadingTheCache(int transactions)
{
    static std::map<int, AppData> held;
    if (const auto it = held.find(transactions); it != held.end()) return it->second;
    const auto parsed = platform::JsonDocument::parse(fixture(transactions).json, platform::JsonDocument::maxDepth - 1,
                                                      AppData::earlyLists());
    return held.emplace(transactions, parsed.value().decode<AppData>().value()).first->second;
}

const auto encodeDocument = [](const AppData& document) { return platform::encodeJson(document, 1 << 16); };

// Records to JSON text: every cache write and push, of the document as the app holds it.
void BM_Encode(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const AppData& document = heldAfterReadingTheCache(int(state.range(0)));
    const double s = measure(state, [&] { return encodeDocument(document); });
    reportRate(state, "BM_Encode", f, s);
    reportGrowthInTurns(state, heldAfterReadingTheCache(10000), document, encodeDocument);
    reportPeak(state, [&] { benchmark::DoNotOptimize(encodeDocument(document)); });
}

// The same, of the document as the generator builds it: each card's transactions appended in turns,
// so each card's records and texts lie scattered across the heap, as no document the app reads does.
void BM_EncodeAsGenerated(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const double s = measure(state, [&] { return encodeDocument(f.document); });
    reportRate(state, "BM_EncodeAsGenerated", f, s);
    reportGrowthInTurns(state, fixture(10000).document, f.document, encodeDocument);
}

// The same, of the document read from its JSON on this thread alone, so every text lies in memory in
// the order the writer reaches it (see BM_EncodeAsGenerated for the generator's own layout).
void BM_EncodeDecoded(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const AppData decoded = platform::decodeJson<AppData>(f.json).value();
    const double s = measure(state, [&] { return encodeDocument(decoded); });
    reportRate(state, "BM_EncodeDecoded", f, s);
    if (state.range(0) == 40000)
        reportGrowthInTurns(state, platform::decodeJson<AppData>(fixture(10000).json).value(), decoded, encodeDocument);
}

// Writing k times the bytes over the same texts: the 10,000-transaction document read from its JSON,
// each card's transactions repeated k times (the copies share their texts). Its time per byte
// staying put as k grows shows the writer's own work is linear; a larger document costs more per
// byte only where it makes the writer reach more memory.
void BM_EncodeSameTextsRepeated(benchmark::State& state)
{
    const Fixture& f = fixture(10000);
    const AppData decoded = platform::decodeJson<AppData>(f.json).value();
    QList<model::CreditLine> lines = decoded.creditLines;
    for (auto& line : lines) {
        const model::TransactionList once = line.transactions;
        for (int64_t i = 1; i < state.range(0); ++i) line.transactions += once;
    }
    const AppData repeated = decoded.withCreditLines(std::move(lines));
    const qsizetype bytes = platform::encodeJson(repeated, 1 << 16).value().size();
    const double s = measure(state, [&] { return platform::encodeJson(repeated, 1 << 16); });
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["ns_per_byte"] = s * 1e9 / double(bytes);
}

// The change test of an edit that changed nothing: storage is shared all the way down.
void BM_EqualShared(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const AppData copy = f.document;
    for (auto _ : state) benchmark::DoNotOptimize(copy == f.document);
}

// Two equal documents that share nothing (one decoded from the other's JSON): every value compared.
void BM_EqualSeparate(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    const AppData other = platform::decodeJson<AppData>(f.json).value();
    if (!(other == f.document)) state.SkipWithError("documents differ");
    for (auto _ : state) benchmark::DoNotOptimize(other == f.document);
}

// The edit a transaction sheet makes (one field of one transaction of one card) and the change test
// that follows it.
void BM_EditOneTransactionAndCompare(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    qsizetype n = 0;
    for (auto _ : state) {
        QList<model::CreditLine> lines = f.document.creditLines;
        model::CreditLine& line = lines[n % lines.size()];
        line.transactions.edit((n * 7) % line.transactions.size(), [&](auto& t) { t.subcategory = QStringLiteral("Edited"); });
        const AppData edited = f.document.withCreditLines(std::move(lines));
        benchmark::DoNotOptimize(edited == f.document);
        ++n;
    }
    reportPeak(state, [&] {
        QList<model::CreditLine> lines = f.document.creditLines;
        lines[0].transactions.edit(0, [&](auto& t) { t.subcategory = QStringLiteral("Edited"); });
        const AppData edited = f.document.withCreditLines(std::move(lines));
        benchmark::DoNotOptimize(edited == f.document);
    });
}

// Every transaction of the 40,000-transaction document on one card: as the card keeps them (shared
// records) and as a plain list of values, the layout a card had before.
struct OneCard {
    model::TransactionList shared;
    QList<model::Transaction> plain;
};

const OneCard& oneCard()
{
    static const OneCard card = [] {
        OneCard c;
        for (const auto& line : fixture(40000).document.creditLines) c.shared.append(line.transactions);
        c.plain = c.shared.toList();
        return c;
    }();
    return card;
}

// A card's transactions copied and one of them changed, as every edit of a transaction does (the
// copy let go of at the end, as the previous document is): shared records (1) against plain values (0).
void BM_CardCopyAndEdit(benchmark::State& state)
{
    const OneCard& card = oneCard();
    qsizetype n = 0;
    for (auto _ : state) {
        const qsizetype i = (n++ * 7919) % card.plain.size();
        if (state.range(0) == 1) {
            model::TransactionList copy = card.shared;
            copy.edit(i, [&](auto& t) { t.subcategory = QStringLiteral("Edited"); });
            benchmark::DoNotOptimize(copy);
        } else {
            QList<model::Transaction> copy = card.plain;
            copy[i].subcategory = QStringLiteral("Edited");
            benchmark::DoNotOptimize(copy);
        }
    }
    state.counters["transactions"] = double(card.plain.size());
}

// A walk over every transaction of the card, reading a few fields: shared records (1) against plain values (0).
void BM_CardReadWalk(benchmark::State& state)
{
    const OneCard& card = oneCard();
    const auto walk = [](const auto& list) {
        double sum = 0;
        qsizetype days = 0;
        for (const model::Transaction& t : list) {
            sum += t.amount;
            days += t.date.size();
        }
        return sum + double(days);
    };
    for (auto _ : state) benchmark::DoNotOptimize(state.range(0) == 1 ? walk(card.shared) : walk(card.plain));
}

}  // namespace

// Sizes by the generated document's transactions (its megabytes are in each line's "MB").
#define PENNROOK_SIZES ->ArgName("transactions")->Arg(2000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_SimdjsonParse) PENNROOK_SIZES;
BENCHMARK(BM_ParseTree) PENNROOK_SIZES;
BENCHMARK(BM_ParseManySimilarKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode) PENNROOK_SIZES;
BENCHMARK(BM_ParseTreeWithNewerMembers)->ArgName("last")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWithNewerMembers)->ArgName("last")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeWithNewerMembers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Validate) PENNROOK_SIZES;
BENCHMARK(BM_ValidateDecoded) PENNROOK_SIZES;
BENCHMARK(BM_CheckTree) PENNROOK_SIZES;
BENCHMARK(BM_EncodeValidated) PENNROOK_SIZES;
BENCHMARK(BM_EncodeValidatedAfterOneEdit) PENNROOK_SIZES;
BENCHMARK(BM_Encode) PENNROOK_SIZES;
BENCHMARK(BM_EncodeDecoded) PENNROOK_SIZES;
BENCHMARK(BM_EncodeAsGenerated) PENNROOK_SIZES;
BENCHMARK(BM_EncodeSameTextsRepeated)->ArgName("times")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EqualShared)->Arg(40000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_EqualSeparate)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditOneTransactionAndCompare)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardCopyAndEdit)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CardReadWalk)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
