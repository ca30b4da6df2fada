// The data store at realistic sizes: what a commit costs the person who pressed Save (its latency
// from the change to a durable cache file with the push body ready, and how much of the GUI thread
// it takes), where that time goes phase by phase, the limit the disk sets (writing and fsyncing the
// same cache bytes once), a push's round trip to the development server, and start-up from a full
// cache file to the installed document, in this process (warm) and in a fresh one (cold).
//
// Figures that the goals are read from are medians over the iterations, with the machine's load
// average beside them: the machine is shared.

#include "support/ChildMode.h"
#include "platform/JsonReader.h"
#include "support/DevServerLaunch.h"
#include "support/DocumentGenerator.h"
#include "support/DatabaseCommit.h"
#include "support/Growth.h"
#include "support/PrivateSecretService.h"

#include "model/calendar/Clock.h"
#include "platform/JsonWriter.h"
#include "platform/PhaseProbe.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/Account.h"
#include "store/AppDataStore.h"
#include "store/CacheFile.h"
#include "store/CacheJournal.h"

#include <QCoro/QCoroTask>
#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QUuid>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace pennrook;
using bench::databaseCommitMedianMs;
using model::AppData;
using store::AppDataStore;

namespace {

// The session checks read the token from a Secret Service: the program brings one of its own, on a
// session bus of its own, wherever it runs.
[[maybe_unused]] const bool kStoreBenchBringsSecretService = pennrook::bench::requestPrivateSecretService();

// Documents by transaction count, built once per run.
const AppData& document(int transactions)
{
    static std::map<int, AppData> built;
    auto it = built.find(transactions);
    if (it == built.end()) {
        bench::DocumentShape shape;
        shape.transactions = transactions;
        it = built.emplace(transactions, bench::generateDocument(shape)).first;
    }
    return it->second;
}

qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

qint64 wallNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// How long this thread has been runnable but waiting for a processor, from the scheduler's own
// account; 0 where the system keeps none.
qint64 threadRunQueueWaitNs()
{
    thread_local const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[96];
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    text[n] = 0;
    unsigned long long ran = 0, waited = 0;
    return std::sscanf(text, "%llu %llu", &ran, &waited) == 2 ? qint64(waited) : 0;
}

// The time the host took the processors this process may run on away from this machine, summed
// over them, in the kernel's ticks (10 ms). On a virtual machine a thread's CPU clock counts such a
// stretch as the thread's own: a block's CPU that grows in steps of a few milliseconds while this
// grows is the host's, not the program's.
double stolenMsOnOurProcessors()
{
    cpu_set_t ours;
    CPU_ZERO(&ours);
    if (sched_getaffinity(0, sizeof ours, &ours) != 0) return 0;
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const double msPerTick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    double stolen = 0;
    for (const QByteArray& line : stat.readAll().split('\n')) {
        int cpu = -1;
        unsigned long long v[8] = {};
        if (std::sscanf(line.constData(), "cpu%d %llu %llu %llu %llu %llu %llu %llu %llu", &cpu, &v[0], &v[1], &v[2],
                        &v[3], &v[4], &v[5], &v[6], &v[7]) == 9
            && cpu >= 0 && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &ours))
            stolen += double(v[7]) * msPerTick;
    }
    return stolen;
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The store's named phases (platform::PhaseProbe) as this program sees them: per phase, the time
// spent in it since the last `take`, on the thread that ran it (thread CPU for the GUI thread's
// phases, wall time for the writer's, where the disk's waits count).
struct PhaseTotals {
    std::map<std::string, double> ms;
    qint64 pushBodyReadyNs = 0;  // when the last push body was ready
    // The processor the writer ended its last journal flush on, and the one the GUI thread began
    // its last install on (-1 for none): whether the two threads of an edit shared a processor.
    int journalSyncCpu = -1;
    int installCpu = -1;
};

class PhaseTimes {
public:
    using Totals = PhaseTotals;

    static void install() { platform::PhaseProbe::install(&hook); }
    static void uninstall() { platform::PhaseProbe::install(nullptr); }
    static Totals take()
    {
        std::lock_guard lock(s_mutex);
        return std::exchange(s_totals, Totals{});
    }
    // Whether a push body was made ready since the last `take`.
    static bool pushBodyReady()
    {
        std::lock_guard lock(s_mutex);
        return s_totals.pushBodyReadyNs != 0;
    }

private:
    struct Open {
        const char* phase;
        qint64 start;
    };
    static bool byCpu(const char* phase) { return std::strncmp(phase, "gui.", 4) == 0; }
public:
    // The GUI phase that began last, to say what a long block came after.
    static const char* lastGuiPhase() { return s_lastGuiPhase.load(std::memory_order_relaxed); }
    // Until the next GUI phase begins, a block comes after none.
    static void forgetLastGuiPhase() { s_lastGuiPhase.store("", std::memory_order_relaxed); }

private:
    static void hook(const char* phase, bool begin)
    {
        thread_local std::vector<Open> open;
        const bool gui = byCpu(phase);
        const qint64 now = gui ? threadCpuNs() : wallNs();
        if (begin) {
            if (gui) s_lastGuiPhase.store(phase, std::memory_order_relaxed);
            if (std::strcmp(phase, "gui.install") == 0) {
                const int cpu = sched_getcpu();
                std::lock_guard lock(s_mutex);
                s_totals.installCpu = cpu;
            }
            open.push_back({phase, now});
            return;
        }
        if (open.empty() || std::strcmp(open.back().phase, phase) != 0) return;
        const qint64 spent = now - open.back().start;
        open.pop_back();
        std::lock_guard lock(s_mutex);
        s_totals.ms[phase] += spent / 1e6;
        if (std::strcmp(phase, "writer.journalSync") == 0) s_totals.journalSyncCpu = sched_getcpu();
        // The body is ready once joined (after the writer's part).
        if (std::strcmp(phase, "writer.pushBody") == 0 || std::strcmp(phase, "pool.pushBody.join") == 0)
            s_totals.pushBodyReadyNs = wallNs();
    }

    static inline std::mutex s_mutex;
    static inline Totals s_totals;
    static inline std::atomic<const char*> s_lastGuiPhase{""};
};

// Per-iteration samples of named figures, reported as medians (and the largest where asked).
class Samples {
public:
    void add(const std::string& name, double value) { m_values[name].push_back(value); }
    void addPhases(const PhaseTimes::Totals& totals)
    {
        for (const auto& [phase, ms] : totals.ms) m_phases[phase].push_back(ms);
        ++m_iterations;
    }
    double medianOf(const std::string& name) const
    {
        const auto it = m_values.find(name);
        return it == m_values.end() ? 0 : median(it->second);
    }
    double meanOf(const std::string& name) const
    {
        const auto it = m_values.find(name);
        if (it == m_values.end() || it->second.empty()) return 0;
        double sum = 0;
        for (double v : it->second) sum += v;
        return sum / double(it->second.size());
    }
    double maxOf(const std::string& name) const
    {
        const auto it = m_values.find(name);
        return it == m_values.end() || it->second.empty() ? 0 : *std::max_element(it->second.begin(), it->second.end());
    }
    // Each phase's median per iteration (an iteration without the phase counts as 0), as
    // "<prefix><phase>_ms".
    void reportPhases(benchmark::State& state, const std::string& prefix = "phase:") const
    {
        for (auto [phase, values] : m_phases) {
            values.resize(size_t(m_iterations), 0.0);
            state.counters[prefix + phase + "_ms"] = median(values);
        }
    }

private:
    std::map<std::string, std::vector<double>> m_values;
    std::map<std::string, std::vector<double>> m_phases;
    int m_iterations = 0;
};

// What the GUI thread spends: its own CPU time, and the longest stretch in which a timer due every
// millisecond could not run (the longest the window could not have redrawn). Asked to, it also
// splits the longest stretch into the thread's CPU and its wait for a processor (a few
// microseconds a tick, so only where asked).
class GuiBusyMeter {
public:
    explicit GuiBusyMeter(bool splitLongest = false)
        : m_cpuStart(threadCpuNs()), m_split(splitLongest), m_lastWait(splitLongest ? threadRunQueueWaitNs() : 0)
    {
        m_clock.start();
        m_last = 0;
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { tick(); });
        m_tick.start(1);
    }
    void finish()
    {
        tick();
        m_tick.stop();
        m_cpuNs = threadCpuNs() - m_cpuStart;
    }
    double cpuMs() const { return m_cpuNs / 1e6; }
    double longestMs() const { return m_longestNs / 1e6; }
    double elapsedMs() const { return m_last / 1e6; }
    // When the longest block ended, from the meter's start.
    double longestEndedAtMs() const { return m_longestEndNs / 1e6; }
    // The GUI phase that had begun last when the longest block ended.
    const char* longestAfter() const { return m_longestAfter; }

    // The most CPU the thread spent between two ticks: on a loaded machine a long block may be the
    // scheduler's wait rather than the thread's own work, and this tells them apart.
    double busiestBlockCpuMs() const { return m_busiestCpuNs / 1e6; }
    // The longest block's own CPU, and its wait for a processor (0 unless asked to split); the
    // rest of it the thread slept past the tick.
    double longestBlockCpuMs() const { return m_longestCpuNs / 1e6; }
    double longestBlockRunQueueMs() const { return m_longestWaitNs / 1e6; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        const qint64 waited = m_split ? threadRunQueueWaitNs() : 0;
        if (now - m_last > m_longestNs) {
            m_longestNs = now - m_last;
            m_longestAfter = PhaseTimes::lastGuiPhase();
            m_longestEndNs = now;
            m_longestCpuNs = cpu - m_lastCpu;
            m_longestWaitNs = waited - m_lastWait;
        }
        m_busiestCpuNs = std::max(m_busiestCpuNs, cpu - m_lastCpu);
        m_last = now;
        m_lastCpu = cpu;
        m_lastWait = waited;
    }

    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestEndNs = 0;
    qint64 m_cpuStart = 0;
    qint64 m_cpuNs = 0;
    const char* m_longestAfter = "";
    qint64 m_lastCpu = threadCpuNs();
    qint64 m_busiestCpuNs = 0;
    bool m_split = false;
    qint64 m_lastWait = 0;
    qint64 m_longestCpuNs = 0;
    qint64 m_longestWaitNs = 0;
};

// A signed-in computer whose cache holds `doc` as synchronised.
// The program's own Secret Service when it answers (see kStoreBenchBringsSecretService), else a
// keychain in memory.
std::shared_ptr<platform::SecretStore> benchSecrets()
{
    auto system = platform::SecretStore::system();
    if (system->checkAvailable()) return system;
    return std::make_shared<platform::InMemorySecretStore>();
}

// The store's outside effects cost nothing here: the services behind them are not what is measured.
struct StoreNoEffects final : store::StoreEffects {
    void scheduleWidgetSnapshot(const std::optional<AppData>&) override {}
    void clearWidgetSnapshot() override {}
    void prefetchCardArt(const QStringList&) override {}
    void resetCardArt(bool) override {}
    void setCategoryOverrides(const model::BuiltInCategoryOverrides&) override {}
    void applyDocumentCurrencies(const AppData&) override {}
};

struct Computer {
    std::shared_ptr<platform::SecretStore> secrets;
    platform::SessionKeychain keychain;
    server::APIClient client;
    QTemporaryDir ownFolder;
    QString folder;

    Computer(const QUrl& server, const QString& token, std::shared_ptr<platform::SecretStore> store = benchSecrets(),
             std::optional<QString> at = std::nullopt)
        : secrets(std::move(store)),
          keychain(secrets, QStringLiteral("bench.%1.session").arg(QUuid::createUuid().toString(QUuid::Id128))),
          client(server, keychain),
          folder(at ? *at : ownFolder.path())
    {
        keychain.hold().save(token, platform::SessionKeychain::kSessionToken);
    }
    ~Computer() { keychain.hold().remove(platform::SessionKeychain::kSessionToken); }
    QString cacheFile() const { return QDir(folder).filePath(store::kCacheFileName); }
    bool realKeyring() const { return !dynamic_cast<platform::InMemorySecretStore*>(secrets.get()); }
    void seed(const AppData& doc, std::optional<model::SyncRevisions> revisions)
    {
        store::writeCacheFile(cacheFile(), store::Cache{doc, doc, revisions, false, std::nullopt}, false, QString());
    }
    std::unique_ptr<AppDataStore> open()
    {
        auto s = std::make_unique<AppDataStore>(client, std::make_shared<StoreNoEffects>(), folder);
        QCoro::waitFor(s->awaitCacheRestore());
        return s;
    }
};

// One edit as a page makes it: a new description for one transaction of the first card.
// One transaction of the first card edited: its first, or its last, which every comparison of the
// card's two versions from the front reaches only at the end.
AppDataStore::Change editOneTransaction(int round, bool last = false)
{
    return [round, last](const AppData& d) {
        auto lines = d.creditLines;
        auto& line = lines.first();
        line.transactions.edit(last ? line.transactions.size() - 1 : 0, [&](auto& t) { t.description = QStringLiteral("Edited %1").arg(round); });
        return d.withCreditLines(lines);
    };
}

// Waits without spinning: the event loop sleeps between checks, as an idle window would.
template <class F>
void waitUntil(F done)
{
    if (done()) return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(2);
    loop.exec();
}

QCoro::Task<> awaitTask(platform::SharedTask<> task)
{
    co_await task;
}

// ---- The limit: the same cache bytes written and fsynced once --------------------------------------

// Median of writing and fsyncing the cache bytes of a commit at each size, for the ratios below.
std::map<int, double>& diskLimitMs()
{
    static std::map<int, double> limits;
    return limits;
}

// The bytes a commit writes (its document and the baseline), to a new file that is fsynced and then
// renamed over the old one: what the disk itself costs for the cache file, with nothing encoded.
void BM_WriteFsyncCacheBytes(benchmark::State& state)
{
    const int transactions = int(state.range(0));
    const AppData& doc = document(transactions);
    const QByteArray bytes = *store::encodeCache(
        store::Cache{editOneTransaction(-1)(doc).value(), doc, model::SyncRevisions{QStringLiteral("r1"), std::nullopt},
                     true, std::nullopt});
    QTemporaryDir folder;
    const QByteArray target = QFile::encodeName(folder.filePath(store::kCacheFileName));
    const QByteArray temporary = target + ".new";
    std::vector<double> ms;
    for (auto _ : state) {
        const qint64 t0 = wallNs();
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool ok = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size()
                        && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!ok || ::rename(temporary.constData(), target.constData()) != 0) {
            state.SkipWithError("the cache bytes could not be written");
            return;
        }
        ms.push_back((wallNs() - t0) / 1e6);
    }
    diskLimitMs()[transactions] = median(ms);
    state.counters["median_ms"] = median(ms);
    state.counters["cache_MB"] = double(bytes.size()) / 1e6;
    state.counters["load_avg"] = loadAverage();
}
BENCHMARK(BM_WriteFsyncCacheBytes)
    ->ArgName("transactions")->Arg(1000)->Arg(10000)->Arg(40000)
    ->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- What other durable commits cost on the same disk ---------------------------------------------

// The medians of the database's commit and of one 4 KiB write, measured in this run, for the
// ratios of the commit and the compaction below.
double& databaseCommitMs()
{
    static double ms = 0;
    return ms;
}
double& small4KiBWriteMs()
{
    static double ms = 0;
    return ms;
}

void BM_DatabaseCommit(benchmark::State& state)
{
    for (auto _ : state) {
        const auto ms = databaseCommitMedianMs();
        if (!ms) {
            state.SkipWithError("python3 with sqlite3 did not run");
            return;
        }
        databaseCommitMs() = *ms;
        state.SetIterationTime(*ms / 1e3);
    }
    state.counters["median_ms"] = databaseCommitMs();
    state.counters["load_avg"] = loadAverage();
}
BENCHMARK(BM_DatabaseCommit)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// One 4 KiB write at the end of a file and its fdatasync: the least a durable commit can cost here.
void BM_Write4KiBFdatasync(benchmark::State& state)
{
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("small")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const QByteArray block(4096, 'x');
    std::vector<double> ms;
    for (auto _ : state) {
        const qint64 t0 = wallNs();
        if (fd < 0 || ::write(fd, block.constData(), size_t(block.size())) != block.size() || ::fdatasync(fd) != 0) {
            state.SkipWithError("the block could not be written");
            break;
        }
        ms.push_back((wallNs() - t0) / 1e6);
    }
    if (fd >= 0) ::close(fd);
    small4KiBWriteMs() = median(ms);
    state.counters["median_ms"] = median(ms);
    state.counters["load_avg"] = loadAverage();
}
BENCHMARK(BM_Write4KiBFdatasync)->Iterations(31)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ratios of a median to the two figures above, where they ran.
void reportAgainstOtherCommits(benchmark::State& state, double ms)
{
    if (databaseCommitMs() > 0) state.counters["x_database_commit"] = ms / databaseCommitMs();
    if (small4KiBWriteMs() > 0) state.counters["x_4KiB_write"] = ms / small4KiBWriteMs();
}

// ---- Commits --------------------------------------------------------------------------------------

// One commit from the change to a durable cache file with the push body ready (the server is
// unreachable, so the push fails at once after its body is built and every figure is the store's
// own), the GUI thread's CPU for it (its push's start and failure included), and each phase's share.
//
// The timed iterations run with nothing else on the GUI thread, so their CPU figure is the commit's
// alone. The GUI thread's longest block is read afterwards over as many commits again, with a timer
// due every millisecond: the longest wait for it (wall time, which on a loaded machine includes the
// scheduler's waits) and the most CPU the thread spent between two of its ticks (the thread's own
// work in one block).
void commitToDurable(benchmark::State& state, bool editLast)
{
    const int transactions = int(state.range(0));
    const AppData& doc = document(transactions);
    Computer computer(QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("token"));
    computer.seed(doc, model::SyncRevisions{QStringLiteral("r1"), std::nullopt});
    auto store = computer.open();
    // Today's history entries are recorded by the first commit; keep that out of the figures.
    QCoro::waitFor(store->commit(editOneTransaction(-1)));
    QCoro::waitFor(awaitTask(store->pushTask()));

    // The disk's load moves within seconds: the database's commit is measured again just before
    // these commits and just after them, and the ratio is also given against the mean of the two.
    const auto databaseBefore = databaseCommitMedianMs();

    PhaseTimes::install();
    PhaseTimes::take();
    Samples samples;
    int round = 0;
    // What an edit puts on the disk: the journal's record (the room written ahead of it is not the
    // edit's), or the whole file when it is rewritten.
    const QString journal = store::journalPathFor(computer.cacheFile());
    const auto diskBytes = [&] { return QFileInfo(journal).size() + QFileInfo(computer.cacheFile()).size(); };
    for (auto _ : state) {
        const qint64 bytesBefore = diskBytes();
        const qint64 cpu0 = threadCpuNs();
        const qint64 t0 = wallNs();
        const bool saved = QCoro::waitFor(store->commit(editOneTransaction(round++, editLast)));
        const qint64 committed = wallNs();
        const qint64 bytesAfter = diskBytes();
        // A rewrite of the whole file writes all of it. The journal is the writer's, which is idle
        // once the commit is acknowledged.
        if (const auto& edits = store->journalForTesting())
            samples.add("bytes", double(edits->lastWriteBytes()));
        else
            samples.add("bytes", double(bytesAfter >= bytesBefore ? bytesAfter - bytesBefore
                                                                  : QFileInfo(computer.cacheFile()).size()));
        QCoro::waitFor(awaitTask(store->pushTask()));  // its push, failing offline, included
        const qint64 cpu = threadCpuNs() - cpu0;
        const PhaseTimes::Totals phases = PhaseTimes::take();
        if (!saved || phases.pushBodyReadyNs == 0) {
            state.SkipWithError("commit failed or sent no push");
            break;
        }
        samples.add("ready", (phases.pushBodyReadyNs - t0) / 1e6);
        samples.add("committed", (committed - t0) / 1e6);
        samples.add("gui_cpu", cpu / 1e6);
        samples.addPhases(phases);
    }
    // The blocks, measured apart.
    std::map<std::string, int> longBlocksAfter;
    for (int i = 0; i < int(state.iterations()); ++i) {
        GuiBusyMeter meter;
        const bool saved = QCoro::waitFor(store->commit(editOneTransaction(round++, editLast)));
        QCoro::waitFor(awaitTask(store->pushTask()));
        meter.finish();
        PhaseTimes::take();
        if (!saved) break;
        samples.add("gui_block_wall", meter.longestMs());
        samples.add("gui_block_cpu", meter.busiestBlockCpuMs());
        if (meter.longestMs() > 4) ++longBlocksAfter[meter.longestAfter()];
    }
    PhaseTimes::uninstall();
    if (const auto databaseAfter = databaseCommitMedianMs(); databaseBefore && databaseAfter) {
        const double beside = (*databaseBefore + *databaseAfter) / 2;
        state.counters["database_beside_ms"] = beside;
        state.counters["x_database_beside"] = samples.medianOf("committed") / beside;
    }
    // The goal figures: the median latency to the push body, its ratio to the disk's own cost for the
    // same bytes (when that ran first), and the GUI thread's median CPU and longest block.
    state.counters["ready_median_ms"] = samples.medianOf("ready");
    state.counters["committed_median_ms"] = samples.medianOf("committed");
    state.counters["bytes_per_edit"] = samples.medianOf("bytes");
    state.counters["edit_journal"] = store->usesEditJournal() ? 1 : 0;
    reportAgainstOtherCommits(state, samples.medianOf("committed"));
    if (const auto limit = diskLimitMs().find(transactions); limit != diskLimitMs().end() && limit->second > 0) {
        state.counters["limit_ms"] = limit->second;
        state.counters["x_limit"] = samples.medianOf("ready") / limit->second;
    }
    state.counters["gui_cpu_median_ms"] = samples.medianOf("gui_cpu");
    state.counters["gui_cpu_max_ms"] = samples.maxOf("gui_cpu");
    state.counters["gui_longest_block_wall_ms"] = samples.maxOf("gui_block_wall");
    state.counters["gui_block_wall_median_ms"] = samples.medianOf("gui_block_wall");
    state.counters["gui_longest_block_cpu_ms"] = samples.maxOf("gui_block_cpu");
    // Blocks over 4 ms (wall) by the GUI phase they came after.
    for (const auto& [phase, count] : longBlocksAfter) state.counters["blocks_over_4ms_after:" + phase] = count;
    samples.reportPhases(state);
    state.counters["real_keyring"] = computer.realKeyring() ? 1 : 0;
    state.counters["load_avg"] = loadAverage();
}
void BM_Commit(benchmark::State& state) { commitToDurable(state, false); }
BENCHMARK(BM_Commit)
    ->ArgName("transactions")->Arg(1000)->Arg(10000)->Arg(40000)
    ->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same with the card's last transaction edited.
void BM_CommitEditingTheLast(benchmark::State& state) { commitToDurable(state, true); }
BENCHMARK(BM_CommitEditingTheLast)
    ->ArgName("transactions")->Arg(1000)->Arg(10000)->Arg(40000)
    ->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

// The development server with one account.
struct DevServer {
    QProcess process;
    QTemporaryDir data;
    QUrl url;
    QString token;

    DevServer()
    {
        url = bench::startDevServer(process, QStringLiteral(PENNROOK_DEVSERVER_PATH),
                                    {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"),
                                     data.path(), QStringLiteral("--password-iterations"), QStringLiteral("1000")});
        platform::SessionKeychain keychain(std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("x"));
        server::APIClient client(url, keychain);
        auto request = server::APIRequest::post(QStringLiteral("/api/auth/register")).unauthenticated();
        request.body = QByteArray(R"({"email":"bench@example.com","username":"bench","password":"correct horse battery",)"
                                  R"("deviceName":"Bench","deviceId":"bench","client":"macos"})");
        auto reply = QCoro::waitFor(client.request<server::LoginResponse>(std::move(request)));
        if (reply && reply->token) token = *reply->token;
    }
    ~DevServer()
    {
        process.terminate();
        process.waitForFinished(5000);
    }

    // The server process's CPU time so far (every thread's time on a core, in ms, to the
    // nanosecond, which the clock ticks of /proc/<pid>/stat are too coarse for: a push at 1,000
    // transactions takes about one tick) and its minor page faults. On a shared machine its
    // wall-clock time also holds the waits for a core.
    struct Usage {
        double cpuMs = 0;
        double faults = 0;
    };
    Usage usage() const
    {
        Usage u;
        const QString process = QStringLiteral("/proc/%1").arg(this->process.processId());
        const QStringList threads = QDir(process + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& thread : threads) {
            QFile schedstat(process + QStringLiteral("/task/") + thread + QStringLiteral("/schedstat"));
            if (schedstat.open(QIODevice::ReadOnly)) u.cpuMs += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
        }
        QFile stat(process + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) return u;
        const QByteArray text = stat.readAll();
        // The fields after the command name, which is in parentheses and may hold spaces.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 7) u.faults = fields[7].toDouble();
        return u;
    }
    // What one push cost the server: `work` runs between two readings of its usage.
    template <class Work>
    Usage usageOf(Work&& work) const
    {
        const Usage before = usage();
        work();
        const Usage after = usage();
        return {.cpuMs = after.cpuMs - before.cpuMs, .faults = after.faults - before.faults};
    }
};

// Pushes `doc` through a store of `computer`'s and gives the document the store then holds (and the
// server stored); nullopt when the push did not settle.
std::optional<AppData> storedOnServer(Computer& computer, const AppData& doc)
{
    auto store = computer.open();
    QCoro::waitFor(store->load());
    QCoro::waitFor(store->commit([&doc](const AppData&) { return doc; }));
    waitUntil([&] { return !store->hasPendingChanges() && !store->isSaving(); });
    if (store->saveError()) return std::nullopt;
    return store->state();
}

// Pushes made before a push benchmark's figures are taken.
constexpr int kWarmUpPushes = 3;

// The growth exponent of a figure between two medians, against the bytes they were taken at.
double exponentBetween(double smaller, double larger, double smallerBytes, double largerBytes)
{
    return std::log(larger / smaller) / std::log(largerBytes / smallerBytes);
}

// The sizes a push bench times in turns at its largest size (see reportInTurns), and how many rounds.
constexpr int kTurnsFrom = 10000;
constexpr int kTurnsTo = 40000;
constexpr int kTurnRounds = 15;

// A push bench's growth exponents at 40,000 transactions taken in turns: each round makes one push
// at 10,000 transactions and one at 40,000, each to a server of its own, so that a shared machine
// whose load changes over the seconds between two sizes' runs moves both alike; each exponent is
// that of the two sizes' medians over the rounds. `push` makes one push on a rig and gives its
// figures by name; each named figure `f` is reported as "<f>_growth_exponent", beside its goal (the
// exponents of the sizes' own runs, which such a change moves, stay as "<f>_growth_exponent_apart").
template <class Rig, class Push>
void reportInTurns(benchmark::State& state, Rig& smaller, Rig& larger, Push&& push)
{
    std::map<std::string, std::vector<double>> small;
    std::map<std::string, std::vector<double>> large;
    for (int i = 0; i < kTurnRounds; ++i) {
        for (const auto& [name, value] : push(smaller)) small[name].push_back(value);
        for (const auto& [name, value] : push(larger)) large[name].push_back(value);
    }
    for (const auto& [name, values] : large) {
        const std::string counter = name + "_growth_exponent";
        if (const auto apart = state.counters.find(counter); apart != state.counters.end())
            state.counters[counter + "_apart"] = apart->second;
        state.counters[counter] = exponentBetween(median(small[name]), median(values), smaller.bytes(), larger.bytes());
        state.counters["goal_" + counter] = 1;
        state.counters["turns_" + name + "_ms_" + std::to_string(kTurnsFrom)] = median(small[name]);
        state.counters["turns_" + name + "_ms_" + std::to_string(kTurnsTo)] = median(values);
    }
}

// One account's app pushing its document to a development server of its own. The store takes the
// document in and pushes it; then a few pushes warm the server up (a fresh server process faults in
// its heap over its first pushes, which at the largest size made the figures grow faster than the
// document).
struct PushRig {
    DevServer server;
    std::optional<Computer> computer;
    std::unique_ptr<AppDataStore> store;
    int round = 0;

    explicit PushRig(const AppData& doc)
    {
        if (server.token.isEmpty()) return;
        computer.emplace(server.url, server.token);
        store = computer->open();
        QCoro::waitFor(store->load());
        QCoro::waitFor(store->commit([&doc](const AppData&) { return doc; }));
        settle();
        for (int i = 0; i < kWarmUpPushes && ready(); ++i) push();
    }
    bool ready() const { return store && !store->saveError(); }
    void settle() const
    {
        waitUntil([&] { return !store->hasPendingChanges() && !store->isSaving(); });
    }
    // The bytes of the document pushed: the store's, not the generated one (see BM_DevServerPut).
    double bytes() const { return double(platform::encodeJson(store->state().value()).value().size()); }

    struct Push {
        double commitMs = 0;
        double roundTripMs = 0;
        double guiCpuMs = 0;  // the GUI thread's CPU over the round trip
        DevServer::Usage server;
    };
    // One edit committed, then its push's round trip; the bench's clock, when given, runs only
    // over the round trip.
    Push push(benchmark::State* state = nullptr)
    {
        Push p;
        const DevServer::Usage before = server.usage();
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(store->commit(editOneTransaction(round++)));
        p.commitMs = clock.nsecsElapsed() / 1e6;
        if (state) state->ResumeTiming();
        clock.restart();
        const qint64 cpu0 = threadCpuNs();
        settle();
        p.roundTripMs = clock.nsecsElapsed() / 1e6;
        p.guiCpuMs = (threadCpuNs() - cpu0) / 1e6;
        if (state) state->PauseTiming();
        const DevServer::Usage after = server.usage();
        p.server = {after.cpuMs - before.cpuMs, after.faults - before.faults};
        return p;
    }
};

// From a committed edit to the server's answer installed: the push's round trip, the server's own
// work included, and the GUI thread's CPU over it.
void BM_PushRoundTrip(benchmark::State& state)
{
    PushRig rig(document(int(state.range(0))));
    if (!rig.ready()) {
        state.SkipWithError("the development server did not start, or its first push did not settle");
        return;
    }
    double commitMs = 0;
    // The writer's share of building each push body: after an accepted push the store settles, and
    // the next body is written into the storage kept from the last one, or into new storage.
    PhaseTimes::install();
    PhaseTimes::take();
    Samples samples;
    for (auto _ : state) {
        state.PauseTiming();
        const PushRig::Push p = rig.push(&state);
        commitMs += p.commitMs;
        samples.add("roundTrip", p.roundTripMs);
        samples.add("guiCpu", p.guiCpuMs);
        samples.add("serverCpu", p.server.cpuMs);
        samples.add("serverFaults", p.server.faults);
        samples.add("pushBody", PhaseTimes::take().ms["writer.pushBody"]);
        state.ResumeTiming();
        if (rig.store->saveError()) {
            state.SkipWithError(qPrintable(*rig.store->saveError()));
            break;
        }
    }
    PhaseTimes::uninstall();
    state.counters["writer_push_body_median_ms"] = samples.medianOf("pushBody");
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["commit_ms"] = commitMs / n;
    state.counters["round_trip_median_ms"] = samples.medianOf("roundTrip");
    state.counters["gui_cpu_median_ms"] = samples.medianOf("guiCpu");
    state.counters["server_cpu_ms"] = samples.medianOf("serverCpu");
    state.counters["server_faults"] = samples.medianOf("serverFaults");
    state.counters["load_avg"] = loadAverage();
    const double bytes = rig.bytes();
    state.counters["state_MB"] = bytes / 1e6;
    bench::reportGrowth(state, "BM_PushRoundTrip", state.range(0), bytes, samples.medianOf("roundTrip") / 1e3);
    bench::reportGrowth(state, "BM_PushRoundTrip", state.range(0), bytes, samples.medianOf("serverCpu") / 1e3,
                        "server_cpu_growth_exponent");
    if (state.range(0) == kTurnsTo) {
        // The round trip's exponent is "growth_exponent", as every bench's.
        if (const auto apart = state.counters.find("growth_exponent"); apart != state.counters.end())
            state.counters["round_trip_growth_exponent"] = apart->second;
        PushRig smaller(document(kTurnsFrom));
        if (!smaller.ready()) return;
        reportInTurns(state, smaller, rig, [](PushRig& r) {
            const PushRig::Push p = r.push();
            return std::map<std::string, double>{{"round_trip", p.roundTripMs}, {"server_cpu", p.server.cpuMs}};
        });
        state.counters["growth_exponent_apart"] = state.counters["round_trip_growth_exponent_apart"];
        state.counters["growth_exponent"] = state.counters["round_trip_growth_exponent"];
    }
}
// Each size's figures are medians of a fixed number of pushes, so that the largest does not rest
// on the one or two iterations its time alone would give.
BENCHMARK(BM_PushRoundTrip)->ArgName("transactions")->Arg(1000)->Arg(10000)->Arg(40000)->Iterations(21)->Unit(benchmark::kMillisecond)->UseRealTime();

// An edit committed while the store is online, from the change to the durable write, as BM_Commit
// times it offline, beside the database's commit measured just before and just after: "answered",
// an edit made once the server's answer to the last push is installed, and "in_flight", the next
// edit, made as soon as the push of the first one has left (its body built). Then both pushes are answered, and
// the next round begins. The phases are those of the answered edit; "writer_push_body" is the
// writer's share of building each push body; "in_flight_phase:" those of the in-flight edit (with
// whatever else ran meanwhile: the push's own phases). The database's commit is also measured at the edits'
// own pace: the same pauses in the same order, one commit after each, and each kind of edit is set
// beside the database's commits after its own kind of pause (an answered edit comes after the push's
// round trip, an in-flight one a few milliseconds after the edit before it, and a sync after a long
// pause costs the disk more): "x_database_after_answered_pause" and
// "x_database_after_in_flight_pause", with the pauses' medians beside them. Each is split in two
// beside the same commits, as what moves it from run to run lies in either part: the edit's flush
// of its journal record ("_sync", the disk's), and the rest of it ("_off_disk": its work on the GUI
// thread and the writer and the hand-overs between them, which slow down together on a busy host),
// with the GUI thread's wait for a processor over the in-flight edit beside them, and how often the
// edit's two threads ran on one processor ("in_flight_writer_on_gui_processor_share").
void BM_CommitOnline(benchmark::State& state)
{
    PushRig rig(document(int(state.range(0))));
    if (!rig.ready()) {
        state.SkipWithError("the development server did not start, or its first push did not settle");
        return;
    }
    const auto databaseBefore = databaseCommitMedianMs();
    PhaseTimes::install();
    PhaseTimes::take();
    Samples samples;
    // The in-flight edit's phases, from its change to its end, apart from the answered edit's.
    Samples inFlightSamples;
    // The pause before each edit, since the end of the one before, and its kind: the pace of the
    // database's commits measured at the edits' pace.
    enum Kind { answeredEdit, inFlightEdit };
    std::vector<bench::PausedCommit> pauses;
    qint64 lastEnd = 0;
    const auto timedCommit = [&](Kind kind) {
        const qint64 t0 = wallNs();
        if (lastEnd) pauses.push_back({(t0 - lastEnd) / 1e6, kind});
        const bool saved = QCoro::waitFor(rig.store->commit(editOneTransaction(rig.round++)));
        lastEnd = wallNs();
        return saved ? std::optional((lastEnd - t0) / 1e6) : std::nullopt;
    };
    // The GUI thread's wait for a processor over the in-flight edit.
    qint64 guiWaitedNs = 0;
    for (auto _ : state) {
        const auto answered = timedCommit(answeredEdit);
        const PhaseTimes::Totals phases = PhaseTimes::take();
        waitUntil([&] { return PhaseTimes::pushBodyReady() || !rig.store->hasPendingChanges(); });
        PhaseTimes::Totals rest = PhaseTimes::take();
        const qint64 waitedBefore = threadRunQueueWaitNs();
        const auto inFlight = timedCommit(inFlightEdit);
        guiWaitedNs = threadRunQueueWaitNs() - waitedBefore;
        const PhaseTimes::Totals inFlightPhases = PhaseTimes::take();
        rig.settle();
        for (const PhaseTimes::Totals& more : {inFlightPhases, PhaseTimes::take()})
            for (const auto& [phase, ms] : more.ms) rest.ms[phase] += ms;
        double pushBody = phases.ms.contains("writer.pushBody") ? phases.ms.at("writer.pushBody") : 0;
        pushBody += rest.ms["writer.pushBody"];
        if (!answered || !inFlight || rig.store->saveError()) {
            state.SkipWithError(rig.store->saveError() ? qPrintable(*rig.store->saveError()) : "a commit failed");
            break;
        }
        samples.add("answered", *answered);
        samples.add("inFlight", *inFlight);
        // Each edit's flush of its journal record, and the rest of it (its work on both threads and
        // the hand-overs between them), to be set apart beside the database's commit.
        const auto synced = [](const PhaseTimes::Totals& t) {
            const auto it = t.ms.find("writer.journalSync");
            return it == t.ms.end() ? 0.0 : it->second;
        };
        samples.add("answeredSync", synced(phases));
        samples.add("answeredOffDisk", *answered - synced(phases));
        samples.add("inFlightSync", synced(inFlightPhases));
        samples.add("inFlightOffDisk", *inFlight - synced(inFlightPhases));
        samples.add("inFlightGuiWait", guiWaitedNs / 1e6);
        if (inFlightPhases.journalSyncCpu >= 0 && inFlightPhases.installCpu >= 0)
            samples.add("inFlightOneCore", inFlightPhases.journalSyncCpu == inFlightPhases.installCpu ? 1 : 0);
        // Two pushes a round.
        samples.add("pushBody", pushBody / 2);
        // Reading each answer, off the commit's way: the whole document, and what it shares with the
        // one sent found.
        samples.add("replyRead", rest.ms["pool.reply.read"] / 2);
        samples.add("replyShare", rest.ms["pool.reply.share"] / 2);
        samples.addPhases(phases);
        inFlightSamples.addPhases(inFlightPhases);
    }
    PhaseTimes::uninstall();
    state.counters["answered_median_ms"] = samples.medianOf("answered");
    state.counters["answered_max_ms"] = samples.maxOf("answered");
    state.counters["in_flight_median_ms"] = samples.medianOf("inFlight");
    state.counters["in_flight_max_ms"] = samples.maxOf("inFlight");
    state.counters["answered_sync_median_ms"] = samples.medianOf("answeredSync");
    state.counters["answered_off_disk_median_ms"] = samples.medianOf("answeredOffDisk");
    state.counters["in_flight_sync_median_ms"] = samples.medianOf("inFlightSync");
    state.counters["in_flight_off_disk_median_ms"] = samples.medianOf("inFlightOffDisk");
    state.counters["in_flight_gui_run_queue_wait_median_ms"] = samples.medianOf("inFlightGuiWait");
    // The share of in-flight edits whose writer ended its flush on the processor the GUI thread then
    // installed the result on: where the scheduler put the edit's two threads among the pinned ones.
    state.counters["in_flight_writer_on_gui_processor_share"] = samples.meanOf("inFlightOneCore");
    state.counters["writer_push_body_median_ms"] = samples.medianOf("pushBody");
    state.counters["pool_reply_read_median_ms"] = samples.medianOf("replyRead");
    state.counters["pool_reply_share_median_ms"] = samples.medianOf("replyShare");
    if (const auto databaseAfter = databaseCommitMedianMs(); databaseBefore && databaseAfter) {
        const double beside = (*databaseBefore + *databaseAfter) / 2;
        state.counters["database_beside_ms"] = beside;
        state.counters["x_database_beside_answered"] = samples.medianOf("answered") / beside;
        state.counters["x_database_beside_in_flight"] = samples.medianOf("inFlight") / beside;
        state.counters["goal_x_database_beside"] = 2;
    }
    bench::reportDatabaseAtTheEditsPace(state, pauses, {"answered", "in_flight"},
                                        {{answeredEdit, "", samples.medianOf("answered")},
                                         {answeredEdit, "_sync", samples.medianOf("answeredSync")},
                                         {answeredEdit, "_off_disk", samples.medianOf("answeredOffDisk")},
                                         {inFlightEdit, "", samples.medianOf("inFlight")},
                                         {inFlightEdit, "_sync", samples.medianOf("inFlightSync")},
                                         {inFlightEdit, "_off_disk", samples.medianOf("inFlightOffDisk")}});
    samples.reportPhases(state);
    inFlightSamples.reportPhases(state, "in_flight_phase:");
    state.counters["load_avg"] = loadAverage();
    const double bytes = rig.bytes();
    state.counters["state_MB"] = bytes / 1e6;
    bench::reportGrowth(state, "BM_CommitOnline", state.range(0), bytes, samples.medianOf("answered") / 1e3);
}
BENCHMARK(BM_CommitOnline)->ArgName("transactions")->Arg(1000)->Arg(10000)->Arg(40000)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

// A development server of its own taking puts of one account's document, put together beforehand.
// Puts alternate between two versions of the document, each naming the revision the one before it
// was stored under, so every put is stored.
struct PutRig {
    DevServer server;
    std::optional<Computer> computer;
    QByteArray versions[2];
    QString revision;
    int pushes = 0;

    explicit PutRig(const AppData& doc)
    {
        if (server.token.isEmpty()) return;
        computer.emplace(server.url, server.token);
        // The document as the app pushes it: what its store holds once it has taken the document in
        // (the day's snapshot recorded, the histories as the app keeps them: some 0.6 MB smaller
        // than the generated document at every size), so that both push benches send the same
        // bodies and measure their growth against the same bytes.
        const std::optional<AppData> held = storedOnServer(*computer, doc);
        if (!held) return;
        versions[0] = platform::encodeJson(editOneTransaction(1)(*held).value()).value();
        versions[1] = platform::encodeJson(editOneTransaction(2)(*held).value()).value();
        // The revision the store's push left on the server, which the first put builds on.
        if (auto pulled = QCoro::waitFor(computer->client.send(server::APIRequest::get(QStringLiteral("/api/sync"))))) {
            if (auto r = revisionIn(*pulled)) revision = *r;
        }
        // As in BM_PushRoundTrip: the pushes that fault in a fresh server's heap are not counted.
        for (int i = 0; i < kWarmUpPushes && ready(); ++i)
            if (!put()) revision.clear();
    }
    bool ready() const { return !revision.isEmpty(); }
    double bytes() const { return double(versions[0].size()); }

    QByteArray bodyFor(int push) const
    {
        const QByteArray& mine = versions[push % 2];
        const QByteArray& base = versions[(push + 1) % 2];
        QByteArray body = "{\"state\":" + mine + ",\"baseRevisions\":{\"own\":\"" + revision.toLatin1() + "\"}";
        if (push > 0) body += ",\"baseState\":" + base;
        body += "}";
        return body;
    }
    static std::optional<QString> revisionIn(const server::RawReply& reply)
    {
        static const QRegularExpression own(QStringLiteral(R"re("revisions":\{[^}]*"own":"([0-9a-f]+)")re"));
        const auto m = own.match(QString::fromLatin1(reply.body.left(400)));
        return m.hasMatch() ? std::optional(m.captured(1)) : std::nullopt;
    }

    struct Put {
        double wallMs = 0;
        qint64 bodyBytes = 0;
        DevServer::Usage server;
    };
    // One put and its raw reply (nothing decoded); the bench's clock, when given, runs only over
    // the request.
    std::expected<Put, QString> put(benchmark::State* state = nullptr)
    {
        server::APIRequest request = server::APIRequest::put(QStringLiteral("/api/sync"));
        request.body = bodyFor(pushes);
        Put p;
        p.bodyBytes = request.body->size();
        std::expected<server::RawReply, server::APIError> reply;
        QElapsedTimer clock;
        p.server = server.usageOf([&] {
            if (state) state->ResumeTiming();
            clock.start();
            reply = QCoro::waitFor(computer->client.send(std::move(request)));
            p.wallMs = clock.nsecsElapsed() / 1e6;
            if (state) state->PauseTiming();
        });
        if (!reply) return std::unexpected(reply.error().message());
        const auto r = revisionIn(*reply);
        if (!r) return std::unexpected(QStringLiteral("the reply names no revision"));
        revision = *r;
        ++pushes;
        return p;
    }
};

// The development server's own share of a push: each iteration sends a body put together
// beforehand and reads the raw reply (nothing decoded), so the figure is the server's work and the
// transfer.
void BM_DevServerPut(benchmark::State& state)
{
    PutRig rig(document(int(state.range(0))));
    if (!rig.ready()) {
        state.SkipWithError("the development server did not start, or its first pushes were not stored");
        return;
    }
    qint64 bytes = 0;
    Samples samples;
    for (auto _ : state) {
        state.PauseTiming();
        const auto p = rig.put(&state);
        if (!p) {
            state.SkipWithError(qPrintable(p.error()));
            break;
        }
        bytes += p->bodyBytes;
        samples.add("serverCpu", p->server.cpuMs);
        samples.add("serverFaults", p->server.faults);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
    state.counters["body_MB"] = rig.bytes() * 2 / 1e6;
    state.counters["state_MB"] = rig.bytes() / 1e6;
    state.counters["server_cpu_ms"] = samples.medianOf("serverCpu");
    state.counters["server_faults"] = samples.medianOf("serverFaults");
    state.counters["load_avg"] = loadAverage();
    bench::reportGrowth(state, "BM_DevServerPut", state.range(0), rig.bytes(), samples.medianOf("serverCpu") / 1e3,
                        "server_cpu_growth_exponent");
    if (state.range(0) == kTurnsTo) {
        PutRig smaller(document(kTurnsFrom));
        if (!smaller.ready()) return;
        reportInTurns(state, smaller, rig, [](PutRig& r) {
            const auto p = r.put();
            return p ? std::map<std::string, double>{{"server_cpu", p->server.cpuMs}} : std::map<std::string, double>{};
        });
    }
}
BENCHMARK(BM_DevServerPut)->ArgName("transactions")->Arg(1000)->Arg(10000)->Arg(40000)->Iterations(21)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 40,000-transaction document with longer descriptions, so that its cache file (document and
// baseline) comes close to the 40,000,000-byte limit.
const AppData& nearlyFullDocument()
{
    static const AppData padded = [] {
        AppData d = document(40000);
        auto lines = d.creditLines;
        for (auto& line : lines) {
            auto transactions = line.transactions;
            for (qsizetype i = 0; i < transactions.size(); ++i) transactions.edit(i, [&](auto& t) { t.description += QString(275, QLatin1Char('x')); });
            line.transactions = transactions;
        }
        return d.withCreditLines(lines);
    }();
    return padded;
}

// ---- Start-up from the cache file -----------------------------------------------------------------

// The restore's own figures in the process that runs it: to the installed document, the GUI
// thread's CPU and longest block meanwhile, and the phases.
struct StoreStartFigures {
    double ms = 0;
    double guiCpuMs = 0;
    double guiBlockMs = 0;
    double guiBlockCpuMs = 0;
    double guiBlockEndedAtMs = 0;
    double guiBlockOwnCpuMs = 0;    // the longest block's own CPU
    double guiBlockRunQueueMs = 0;  // and its wait for a processor
    double stolenMs = 0;            // the host's steal on this process's processors meanwhile
    // The GUI phase that had begun last when the longest block ended.
    std::string guiBlockAfter;
    PhaseTimes::Totals phases;
    bool restored = false;
};

StoreStartFigures startOnce(Computer& computer)
{
    PhaseTimes::take();
    PhaseTimes::forgetLastGuiPhase();
    StoreStartFigures f;
    const double stolenBefore = stolenMsOnOurProcessors();
    GuiBusyMeter meter(true);
    const qint64 t0 = wallNs();
    auto store = computer.open();
    f.ms = (wallNs() - t0) / 1e6;
    meter.finish();
    f.stolenMs = stolenMsOnOurProcessors() - stolenBefore;
    f.guiBlockOwnCpuMs = meter.longestBlockCpuMs();
    f.guiBlockRunQueueMs = meter.longestBlockRunQueueMs();
    f.guiCpuMs = meter.cpuMs();
    f.guiBlockMs = meter.longestMs();
    f.guiBlockAfter = meter.longestAfter();
    f.guiBlockCpuMs = meter.busiestBlockCpuMs();
    f.guiBlockEndedAtMs = meter.longestEndedAtMs();
    f.phases = PhaseTimes::take();
    f.restored = store->state().has_value();
    return f;
}

// The same meter over an event loop with nothing to do for `ms`, while two threads stream through
// `bytes` of memory as the restore's two do: what the machine itself puts into the GUI thread's
// blocks in this phase. On a virtual machine the host stalls a processor for milliseconds at a
// time, and the stalled thread's CPU clock counts the stall as its own.
struct ControlFigures {
    double blockMs = 0;
    double blockCpuMs = 0;
};

ControlFigures controlOnce(double ms, qint64 bytes)
{
    std::atomic<bool> stop{false};
    auto stream = [&stop, bytes] {
        std::vector<char> buffer(size_t(std::max<qint64>(bytes / 2, 1)));
        char fill = 0;
        while (!stop.load(std::memory_order_relaxed)) std::memset(buffer.data(), ++fill, buffer.size());
    };
    std::thread first(stream);
    std::thread second(stream);
    GuiBusyMeter meter(true);
    QEventLoop loop;
    QTimer::singleShot(int(std::lround(ms)), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    meter.finish();
    stop = true;
    first.join();
    second.join();
    return {.blockMs = meter.longestMs(), .blockCpuMs = meter.busiestBlockCpuMs()};
}

// Child mode: one start-up from the cache file in the folder given, in this fresh process, printed
// as "name=value" pairs.
int coldStartChild(const QStringList& args)
{
    if (args.isEmpty()) return 2;
    Computer computer(QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("token"),
                      std::make_shared<platform::InMemorySecretStore>(), args.first());
    PhaseTimes::install();
    // Pages the process touches for the first time: what makes a cold start slower than a warm one.
    const auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_minflt + usage.ru_majflt);
    };
    const double faultsBefore = faults();
    const StoreStartFigures f = startOnce(computer);
    if (!f.restored) return 3;
    std::printf("ms=%.3f gui_cpu_ms=%.3f gui_block_ms=%.3f page_faults=%.0f", f.ms, f.guiCpuMs, f.guiBlockMs,
                faults() - faultsBefore);
    for (const auto& [phase, ms] : f.phases.ms) std::printf(" phase:%s_ms=%.3f", phase.c_str(), ms);
    std::printf("\n");
    return 0;
}
const bool coldStartRegistered = bench::registerChildMode("cold-start", coldStartChild);

// Child mode: a synchronised cache of the generated document of the given transaction count written
// into the folder given, to profile a start-up from it by hand (`--child cold-start` over that folder).
int seedCacheChild(const QStringList& args)
{
    if (args.size() < 2) return 2;
    bool ok = false;
    const int transactions = args.at(1).toInt(&ok);
    if (!ok || transactions <= 0) return 2;
    const AppData& doc = document(transactions);
    const QString file = QDir(args.first()).filePath(store::kCacheFileName);
    const auto written = store::writeCacheFile(
        file, store::Cache{doc, doc, model::SyncRevisions{QStringLiteral("r1"), std::nullopt}, false, std::nullopt}, false,
        QString());
    return written ? 0 : 3;
}
const bool seedCacheRegistered = bench::registerChildMode("seed-cache", seedCacheChild);

// One cold start: this program run again as a child over the same folder.
std::optional<std::map<std::string, double>> coldStart(const QString& folder)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--child"), QStringLiteral("cold-start"), folder});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    std::map<std::string, double> figures;
    for (const QByteArray& pair : child.readAllStandardOutput().trimmed().split(' ')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0) figures[pair.left(eq).toStdString()] = pair.mid(eq + 1).toDouble();
    }
    if (!figures.contains("ms")) return std::nullopt;
    return figures;
}

// Start-up: a store created over a full cache file until its document is installed. The cache is
// synchronised, so it holds the document twice (as the state and as the baseline). Warm: again and
// again in this process; cold: in a fresh process (this program started as a child), where every
// page of the heap is touched for the first time. Each iteration takes one of each, one after the
// other, so that both see the same load on a shared machine. Both are medians.
void startFromCache(benchmark::State& state, const AppData& doc)
{
    Computer computer(QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("token"));
    computer.seed(doc, model::SyncRevisions{QStringLiteral("r1"), std::nullopt});
    const qint64 bytes = QFileInfo(computer.cacheFile()).size();
    PhaseTimes::install();
    startOnce(computer);  // the file in the page cache, the code paged in
    Samples warm;
    Samples cold;
    std::map<std::string, int> longestAfter;
    StoreStartFigures longestOfAll;  // the start with the longest block of all
    Samples control;            // the meter beside each start, with no store at all
    for (auto _ : state) {
        const StoreStartFigures f = startOnce(computer);
        if (!f.restored) {
            state.SkipWithError("nothing restored");
            break;
        }
        warm.add("ms", f.ms);
        warm.add("gui_cpu", f.guiCpuMs);
        warm.add("gui_block", f.guiBlockMs);
        warm.add("gui_block_cpu", f.guiBlockCpuMs);
        warm.add("gui_block_ended_at", f.guiBlockEndedAtMs);
        warm.add("gui_block_own_cpu", f.guiBlockOwnCpuMs);
        warm.add("gui_block_run_queue", f.guiBlockRunQueueMs);
        warm.add("stolen", f.stolenMs);
        if (f.guiBlockMs >= warm.maxOf("gui_block")) longestOfAll = f;
        ++longestAfter[f.guiBlockAfter.empty() ? "none" : f.guiBlockAfter];
        warm.addPhases(f.phases);
        state.PauseTiming();  // the benchmark's own time is the warm one
        const ControlFigures c = controlOnce(f.ms, bytes);
        control.add("block", c.blockMs);
        control.add("block_cpu", c.blockCpuMs);
        const auto figures = coldStart(computer.folder);
        state.ResumeTiming();
        if (!figures) {
            state.SkipWithError("the cold start in a fresh process failed");
            break;
        }
        for (const auto& [name, value] : *figures) cold.add(name, value);
    }
    PhaseTimes::uninstall();
    if (state.error_occurred()) return;
    state.counters["cache_MB"] = double(bytes) / 1e6;
    state.counters["documents_in_cache"] = 2;
    state.counters["warm_median_ms"] = warm.medianOf("ms");
    state.counters["cold_median_ms"] = cold.medianOf("ms");
    state.counters["x_cold_over_warm"] = cold.medianOf("ms") / std::max(warm.medianOf("ms"), 1e-9);
    state.counters["cold_page_faults"] = cold.medianOf("page_faults");
    state.counters["gui_cpu_median_ms"] = warm.medianOf("gui_cpu");
    state.counters["gui_longest_block_ms"] = warm.maxOf("gui_block");
    state.counters["gui_block_median_ms"] = warm.medianOf("gui_block");
    state.counters["gui_block_goal_ms"] = 8;
    // The most CPU the thread spent in one block: its own work, apart from the scheduler's waits.
    state.counters["gui_busiest_block_cpu_ms"] = warm.maxOf("gui_block_cpu");
    state.counters["gui_block_ended_at_median_ms"] = warm.medianOf("gui_block_ended_at");
    // What the blocks are made of: the thread's own CPU, its wait for one of the processors (held
    // by the restore's threads and whatever else the machine runs on them), the rest slept past the
    // tick; for the longest of all and as medians of each start's longest.
    state.counters["gui_longest_block_own_cpu_ms"] = longestOfAll.guiBlockOwnCpuMs;
    state.counters["gui_longest_block_run_queue_ms"] = longestOfAll.guiBlockRunQueueMs;
    state.counters["gui_block_own_cpu_median_ms"] = warm.medianOf("gui_block_own_cpu");
    state.counters["gui_block_run_queue_median_ms"] = warm.medianOf("gui_block_run_queue");
    // The host's steal on this process's processors during a start (to 10 ms): where it is high the
    // CPU figures above hold time the machine did not have.
    state.counters["stolen_median_ms"] = warm.medianOf("stolen");
    state.counters["stolen_max_ms"] = warm.maxOf("stolen");
    // The meter over as long as each start took, with no store but two threads streaming through as
    // much memory as the cache holds: the floor of the block figures on this machine in this phase.
    state.counters["control_longest_block_ms"] = control.maxOf("block");
    state.counters["control_block_median_ms"] = control.medianOf("block");
    state.counters["control_busiest_block_cpu_ms"] = control.maxOf("block_cpu");
    // Each start's longest block, by the GUI phase it came after.
    for (const auto& [phase, count] : longestAfter) state.counters["longest_block_after:" + phase] = count;
    for (const char* phase : {"restore.read", "restore.decodeSynchronised", "restore.parse", "restore.decode",
                              "restore.validate", "gui.restoreInstall"})
        state.counters[std::string("cold:") + phase + "_ms"] = cold.medianOf(std::string("phase:") + phase + "_ms");
    warm.reportPhases(state);
    state.counters["load_avg"] = loadAverage();
}

void BM_StartFromCacheHoldingDocumentTwice(benchmark::State& state)
{
    startFromCache(state, document(int(state.range(0))));
}
BENCHMARK(BM_StartFromCacheHoldingDocumentTwice)
    ->ArgName("transactions")->Arg(1000)->Arg(10000)->Arg(40000)
    ->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 40,000 transactions with long descriptions: a cache of nearly 40 MB, the largest allowed.
void BM_StartFromNearlyFullCache(benchmark::State& state)
{
    startFromCache(state, nearlyFullDocument());
}
BENCHMARK(BM_StartFromNearlyFullCache)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- The edit journal ------------------------------------------------------------------------------

// A synchronised cache file of `doc` with `records` edits in the journal beside it (each a new
// description of one transaction, as a page makes it), written as the store writes them.
void seedJournal(const QString& folder, const AppData& doc, int records)
{
    const QString file = QDir(folder).filePath(store::kCacheFileName);
    const model::SyncRevisions revisions{QStringLiteral("r1"), std::nullopt};
    store::writeCacheFile(file, store::Cache{doc, doc, revisions, false, std::nullopt}, false, QString());
    store::CacheJournal journal(file, QFileInfo(folder).fileName());
    journal.restore();
    store::EncodedDocumentMemo memo;
    AppData current = doc;
    for (int i = 0; i < records; ++i) {
        current = editOneTransaction(i)(current).value();
        if (!journal.write(store::Cache{current, doc, revisions, true, std::nullopt}, true, QString(), {}, memo)) return;
    }
}

// Copies the cache file and its journal into a fresh folder of the same name under `parent`: a
// start that ends compacts its journal, so each start gets its own copy.
QString copyOfFolder(const QString& from, QTemporaryDir& parent, int n)
{
    const QString to = QDir(parent.path()).filePath(QStringLiteral("%1/%2").arg(n).arg(QFileInfo(from).fileName()));
    QDir().mkpath(to);
    for (const QString& name : {store::kCacheFileName, store::kJournalFileName}) {
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
        // On the disk before the start is timed, so that no write-back of the copy runs beside it.
        const int fd = ::open(QFile::encodeName(QDir(to).filePath(name)).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    return to;
}

// The journal written into the cache file whole at 40,000 transactions, after one edit, next to the
// same bytes written and fsynced once (BM_WriteFsyncCacheBytes) and the other commits.
void BM_CompactJournal(benchmark::State& state)
{
    const int transactions = int(state.range(0));
    const AppData& doc = document(transactions);
    Computer computer(QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("token"));
    computer.seed(doc, model::SyncRevisions{QStringLiteral("r1"), std::nullopt});
    auto store = computer.open();
    std::vector<double> ms;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QCoro::waitFor(store->commit(editOneTransaction(round++)));
        QCoro::waitFor(awaitTask(store->pushTask()));
        state.ResumeTiming();
        const qint64 t0 = wallNs();
        QCoro::waitFor(store->compactJournal());
        ms.push_back((wallNs() - t0) / 1e6);
    }
    state.counters["median_ms"] = median(ms);
    if (const auto limit = diskLimitMs().find(transactions); limit != diskLimitMs().end() && limit->second > 0)
        state.counters["x_limit"] = median(ms) / limit->second;
    reportAgainstOtherCommits(state, median(ms));
    state.counters["load_avg"] = loadAverage();
}
BENCHMARK(BM_CompactJournal)->ArgName("transactions")->Arg(40000)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up from a synchronised cache file with a journal of 1,000 edits beside it, warm and cold as
// above, next to the same start without a journal.
void BM_StartWithThousandRecordJournal(benchmark::State& state)
{
    const AppData& doc = document(int(state.range(0)));
    QTemporaryDir seeded;
    const QString withJournal = QDir(seeded.path()).filePath(QStringLiteral("journal/account"));
    const QString without = QDir(seeded.path()).filePath(QStringLiteral("plain/account"));
    QDir().mkpath(withJournal);
    QDir().mkpath(without);
    seedJournal(withJournal, doc, 1000);
    seedJournal(without, doc, 0);
    const qint64 journalBytes = QFileInfo(QDir(withJournal).filePath(store::kJournalFileName)).size();
    QTemporaryDir copies;
    int n = 0;
    const auto warmStart = [&](const QString& from) {
        Computer computer(QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("token"),
                          std::make_shared<platform::InMemorySecretStore>(), copyOfFolder(from, copies, ++n));
        return startOnce(computer);
    };
    PhaseTimes::install();
    warmStart(withJournal);  // the files in the page cache, the code paged in
    Samples samples;
    for (auto _ : state) {
        const StoreStartFigures warm = warmStart(withJournal);
        const StoreStartFigures plain = warmStart(without);
        state.PauseTiming();
        const auto cold = coldStart(copyOfFolder(withJournal, copies, ++n));
        state.ResumeTiming();
        if (!warm.restored || !plain.restored || !cold) {
            state.SkipWithError("nothing restored");
            break;
        }
        samples.add("warm", warm.ms);
        samples.add("plain", plain.ms);
        samples.add("cold", cold->at("ms"));
        samples.add("replay", cold->contains("phase:restore.journal_ms") ? cold->at("phase:restore.journal_ms") : 0);
    }
    PhaseTimes::uninstall();
    if (state.error_occurred()) return;
    state.counters["journal_MB"] = double(journalBytes) / 1e6;
    state.counters["warm_median_ms"] = samples.medianOf("warm");
    state.counters["cold_median_ms"] = samples.medianOf("cold");
    state.counters["cold_replay_median_ms"] = samples.medianOf("replay");
    state.counters["x_cold_over_warm"] = samples.medianOf("cold") / std::max(samples.medianOf("warm"), 1e-9);
    state.counters["x_warm_over_no_journal"] = samples.medianOf("warm") / std::max(samples.medianOf("plain"), 1e-9);
    state.counters["load_avg"] = loadAverage();
}
BENCHMARK(BM_StartWithThousandRecordJournal)
    ->ArgName("transactions")->Arg(40000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// The session check every step of a commit, pull and push makes: one read of the session token
// from the secret store, the program's own Secret Service (an error when it did not start).
void BM_SessionCheck(benchmark::State& state)
{
    auto secrets = platform::SecretStore::system();
    if (!secrets->checkAvailable()) {
        state.SkipWithError("no Secret Service on this session bus");
        return;
    }
    platform::SessionKeychain keychain(secrets, QStringLiteral("bench.%1.session").arg(QUuid::createUuid().toString(QUuid::Id128)));
    keychain.hold().save(QStringLiteral("token"), platform::SessionKeychain::kSessionToken);
    server::APIClient client(QUrl(QStringLiteral("http://127.0.0.1:1")), keychain);
    QTemporaryDir folder;
    AppDataStore store(client, std::make_shared<StoreNoEffects>(), folder.path());
    for (auto _ : state) benchmark::DoNotOptimize(store.isSessionCurrent());
    keychain.hold().remove(platform::SessionKeychain::kSessionToken);
}
BENCHMARK(BM_SessionCheck)->Unit(benchmark::kMicrosecond);

// Today's date on the system clock, which the writer asks for at every commit (today's history
// entries, the derived caches), beside making the system's zone as Qt does, which it once did each time.
void BM_SystemClockToday(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(model::calendar::Clock::system().today());
}
BENCHMARK(BM_SystemClockToday)->Unit(benchmark::kMicrosecond);
void BM_MakingTheSystemZone(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(QTimeZone::systemTimeZone());
}
BENCHMARK(BM_MakingTheSystemZone)->Unit(benchmark::kMicrosecond);

}  // namespace
