// A start of the application itself, as the person who opens it has it: from the exec of the
// program to the first painted main window showing the account's document, with a 40,000-transaction
// document in the account's cache file, each start a fresh process. The computer around the program
// is made up once per run: a home of its own, a session bus of its own with a Secret Service holding
// the session token, and the development server holding the same document, so the start checks the
// session, restores the cache and pulls as it does on a user's computer.
//
// The program says when it painted that frame (PENNROOK_STARTUP_PROBE, see program/StartupProbe.h);
// the time is read on the monotonic clock both sides share. Figures are medians, with the machine's
// load average beside them: the machine is shared.

#include "support/ChildMode.h"
#include "support/DatabaseCommit.h"
#include "support/DocumentGenerator.h"
#include "support/ProfilerControl.h"

#include "app/AppModel.h"
#include "interface/Page.h"
#include "server/APIClient.h"
#include "server/LocalAccountStorage.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/CacheFile.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace pennrook;

namespace {

constexpr int kStartTransactions = 40000;
const QString kStartEmail = QStringLiteral("start@example.com");

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

double medianOf(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double loadAverageNow()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Runs the event loop until `done`, looking every `every`; false when `limit` passed first.
template <class F>
bool waitUntil(F done, std::chrono::milliseconds every, std::chrono::milliseconds limit)
{
    if (done()) return true;
    QDeadlineTimer deadline(limit);
    QEventLoop loop;
    QTimer check;
    bool met = false;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) met = true;
        if (met || deadline.hasExpired()) loop.quit();
    });
    check.start(every);
    loop.exec();
    return met;
}

void stopChild(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// The CPU time the process `pid` has used so far, in milliseconds.
double cpuMsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    const double ticks = fields[11].toDouble() + fields[12].toDouble();  // utime, stime
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The CPU time all threads of the process `pid` have used so far, in milliseconds, to the
// nanosecond the scheduler counts (the clock ticks of /proc/PID/stat are 10 ms apart).
double scheduledCpuMsOf(qint64 pid)
{
    double ns = 0;
    bool any = false;
    for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(task));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        ns += stat.readAll().split(' ').value(0).toDouble();
        any = true;
    }
    return any ? ns / 1e6 : -1;
}

// ---- the made-up computer -------------------------------------------------------------------------

class StartComputer {
public:
    // `serverArguments` go to the development server after the ones every start uses.
    explicit StartComputer(QStringList serverArguments = {}) : m_serverArguments(std::move(serverArguments))
    {
        if (!m_home.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return;
        }
        makeHome();
        if (startBus() && startSecretService() && startServer()) seed();
    }
    ~StartComputer()
    {
        stopChild(m_server);
        stopChild(m_keyring);
        stopChild(m_bus);
    }

    const QString& error() const { return m_error; }
    const QProcessEnvironment& environment() const { return m_env; }
    QString socketFile() const { return m_runtime + QStringLiteral("/pennrook/pennrook.sock"); }
    QString logFile() const { return m_home.filePath(QStringLiteral("program.log")); }

private:
    void makeHome()
    {
        const QString root = m_home.path();
        m_runtime = root + QStringLiteral("/runtime");
        m_env = QProcessEnvironment::systemEnvironment();
        const std::pair<const char*, QString> folders[] = {
            {"HOME", root},
            {"XDG_CONFIG_HOME", root + QStringLiteral("/.config")},
            {"XDG_DATA_HOME", root + QStringLiteral("/.local/share")},
            {"XDG_CACHE_HOME", root + QStringLiteral("/.cache")},
            {"XDG_STATE_HOME", root + QStringLiteral("/.local/state")},
            {"XDG_RUNTIME_DIR", m_runtime},
        };
        for (const auto& [name, path] : folders) {
            QDir().mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            m_env.insert(QString::fromLatin1(name), path);
        }
        // Off screen, unless a display is asked for (PENNROOK_BENCH_QPA=xcb inside a desktop session).
        const QString platform = qEnvironmentVariable("PENNROOK_BENCH_QPA", QStringLiteral("offscreen"));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        m_env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_env.remove(QStringLiteral("PENNROOK_APP_ID"));
    }

    bool startBus()
    {
        m_bus.setProcessEnvironment(m_env);
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000)) return fail(QStringLiteral("dbus-daemon did not start"));
        m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
        if (m_busAddress.isEmpty()) return fail(QStringLiteral("dbus-daemon printed no address"));
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        return true;
    }

    bool startSecretService()
    {
        // --unlock reads the login keyring's password from standard input: the keyring is made
        // unlocked, without a prompt.
        m_keyring.setProcessEnvironment(m_env);
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"), {QStringLiteral("--foreground"),
                                                               QStringLiteral("--components=secrets"),
                                                               QStringLiteral("--unlock")});
        if (!m_keyring.waitForStarted(5000)) return fail(QStringLiteral("gnome-keyring-daemon did not start"));
        m_keyring.write("pennrook-bench");
        m_keyring.waitForBytesWritten(5000);
        m_keyring.closeWriteChannel();
        const QString name = QStringLiteral("pennrook-bench-probe");
        bool ready = false;
        {
            QDBusConnection probe = QDBusConnection::connectToBus(m_busAddress, name);
            QDeadlineTimer deadline(10000);
            while (!ready && !deadline.hasExpired()) {
                ready = probe.isConnected() &&
                        probe.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
                if (!ready) QThread::msleep(50);
            }
        }
        QDBusConnection::disconnectFromBus(name);
        return ready || fail(QStringLiteral("no Secret Service appeared on the private bus"));
    }

public:
    // The server again on its port and data, with other arguments from now on.
    bool restartServer(QStringList serverArguments)
    {
        stopChild(m_server);
        m_serverArguments = std::move(serverArguments);
        return startServer(QString::number(QUrl(m_env.value(QStringLiteral("PENNROOK_SERVER_URL"))).port()));
    }

private:
    bool startServer(const QString& port = QStringLiteral("0"))
    {
        m_server.setProcessEnvironment(m_env);
        m_server.start(QStringLiteral(PENNROOK_DEVSERVER_PATH),
                       QStringList{QStringLiteral("--port"), port, QStringLiteral("--data-dir"),
                                   m_home.filePath(QStringLiteral("server")), QStringLiteral("--password-iterations"),
                                   QStringLiteral("1000")} +
                           m_serverArguments);
        if (!m_server.waitForStarted(10000)) return fail(QStringLiteral("the development server did not start"));
        const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)"));
        while (m_server.waitForReadyRead(10000)) {
            while (m_server.canReadLine()) {
                const auto match = listening.match(QString::fromUtf8(m_server.readLine()));
                if (match.hasMatch()) {
                    m_env.insert(QStringLiteral("PENNROOK_SERVER_URL"), match.captured(1));
                    return true;
                }
            }
        }
        return fail(QStringLiteral("the development server named no address"));
    }

    // The account, its document on the server and in its cache file: this program again, as a
    // child in the made-up computer's environment.
    void seed()
    {
        QProcess child;
        child.setProcessEnvironment(m_env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), QStringLiteral("startup-seed"), QString::number(kStartTransactions)});
        if (!child.waitForFinished(300'000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            stopChild(child);
            fail(QStringLiteral("the account could not be prepared (exit code %1)").arg(child.exitCode()));
        }
    }

    bool fail(QString why)
    {
        if (m_error.isEmpty()) m_error = std::move(why);
        return false;
    }

    QTemporaryDir m_home{QDir::tempPath() + QStringLiteral("/pennrook-bench-start-XXXXXX")};
    QStringList m_serverArguments;
    QString m_runtime;
    QString m_busAddress;
    QProcessEnvironment m_env;
    QProcess m_bus;
    QProcess m_keyring;
    QProcess m_server;
    QString m_error;
};

// Child mode: registers the account on the development server (its token goes to the Secret
// Service), binds it as the application does, commits the generated document and waits until it
// is synchronised: pushed, and in the cache file with the server's revision and nothing pending.
int seedChild(const QStringList& args)
{
    const int transactions = args.value(0).toInt();
    if (transactions <= 0) return 2;
    // The folders are the program's own: its cache lands where the program reads it at start.
    QCoreApplication::setApplicationName(QStringLiteral("Pennrook"));
    server::APIClient& client = server::APIClient::shared();
    server::SessionStore session(client);
    const auto registered = QCoro::waitFor(
        session.registerAccount(kStartEmail, QStringLiteral("start"), QStringLiteral("correct horse battery")));
    if (!registered) {
        std::fprintf(stderr, "startup-seed: registration failed: %s\n", qPrintable(registered.error().message()));
        return 3;
    }
    app::AppModel model(client, session);
    model.bindAccount();
    store::AppDataStore* store = model.store();
    if (!store) return 4;
    QCoro::waitFor(store->awaitCacheRestore());
    if (!waitUntil([&] { return store->state() && !store->isLoading(); }, std::chrono::milliseconds(20),
                   std::chrono::seconds(60)))
        return 5;

    bench::DocumentShape shape;
    shape.transactions = transactions;
    const model::AppData document = bench::generateDocument(shape);
    auto replace = [document](const model::AppData&) { return document; };
    if (!QCoro::waitFor(store->commit(std::move(replace)))) return 6;

    const QString cacheFile = QDir(server::LocalAccountStorage::accountDirectory()).filePath(store::kCacheFileName);
    const auto synchronised = [&] {
        if (store->hasPendingChanges() || store->isSaving()) return false;
        const store::CacheRestore cached = store::readCache(cacheFile);
        if (cached.kind != store::CacheRestore::Kind::cached || !cached.cache->revisions || cached.cache->pending) return false;
        qsizetype count = 0;
        for (const auto& line : cached.cache->state.creditLines) count += line.transactions.size();
        return count == transactions;
    };
    if (!waitUntil(synchronised, std::chrono::milliseconds(250), std::chrono::seconds(240))) {
        std::fprintf(stderr, "startup-seed: the document was not synchronised: %s\n",
                     qPrintable(store->saveError().value_or(QStringLiteral("no error reported"))));
        return 7;
    }
    return 0;
}
const bool seedRegistered = bench::registerChildMode("startup-seed", seedChild);

struct StartupStartFigures {
    double windowMs = -1;  // exec to the first painted main window, whatever it showed
    QString firstScreen;   // what it showed
    double ms = 0;         // exec to the first painted main window with the document
    double cpuMs = 0;      // the program's CPU time by then
    qint64 transactions = 0;
    bool fromCache = false;  // the document shown came from the seeded cache, before the first pull answered
};

// Whether the computer was made ready; if not, the benchmark is skipped with the reason.
bool readyOrSkipped(const StartComputer& computer, benchmark::State& state)
{
    if (computer.error().isEmpty()) return true;
    state.SkipWithError(qPrintable(computer.error()));
    return false;
}

// The program started with `env` reads the frame probe's commands and tells of its frames.
void withFrameProbe(QProcessEnvironment& env)
{
    // With the frames listed (PENNROOK_BENCH_FRAMES=widgets), each names every widget it painted.
    const bool names = qEnvironmentVariable("PENNROOK_BENCH_FRAMES") == u"widgets";
    env.insert(QStringLiteral("PENNROOK_FRAME_PROBE"), names ? QStringLiteral("widgets") : QStringLiteral("1"));
}

// One start of the program in `environment` (the computer's when none); none when it painted no
// main window with the document in time. `whileShown` runs once it shows the document, before the
// program is stopped.
std::optional<StartupStartFigures> startProgramOnce(const StartComputer& computer, std::optional<QProcessEnvironment> environment = {},
                                             const std::function<void(QProcess&)>& whileShown = {})
{
    // A start after the last instance quit: its socket went with it.
    QFile::remove(computer.socketFile());
    QProcessEnvironment env = environment.value_or(computer.environment());
    env.insert(QStringLiteral("PENNROOK_STARTUP_PROBE"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setStandardErrorFile(computer.logFile(), QIODevice::Append);
    program.setProgram(QStringLiteral(PENNROOK_PROGRAM_PATH));
    const QRegularExpression windowLine(QStringLiteral("^pennrook-startup window-frame-ns=(\\d+) screen=(\\w+)"));
    const QRegularExpression documentLine(QStringLiteral("^pennrook-startup document-frame-ns=(\\d+) transactions=(\\d+) from-cache=(\\d)"));

    const qint64 started = monotonicNs();
    program.start();
    StartupStartFigures f;
    bool done = false;
    QDeadlineTimer deadline(60'000);
    while (!done && !deadline.hasExpired() && program.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
        while (!done && program.canReadLine()) {
            const QString line = QString::fromUtf8(program.readLine());
            if (const auto window = windowLine.match(line); window.hasMatch()) {
                f.windowMs = double(window.captured(1).toLongLong() - started) / 1e6;
                f.firstScreen = window.captured(2);
            } else if (const auto document = documentLine.match(line); document.hasMatch()) {
                f.ms = double(document.captured(1).toLongLong() - started) / 1e6;
                f.cpuMs = cpuMsOf(program.processId());
                f.transactions = document.captured(2).toLongLong();
                f.fromCache = document.captured(3) == u'1';
                done = true;
            }
        }
    }
    if (done && whileShown) whileShown(program);
    stopChild(program);
    if (!done) return std::nullopt;
    return f;
}

// From the exec of the program to its first painted main window showing the cached document.
void BM_FreshProcessStartToFirstPaintedMainWindow(benchmark::State& state)
{
    StartComputer computer;
    if (!readyOrSkipped(computer, state)) return;
    // The program and its libraries in the page cache, as after any earlier start.
    if (!startProgramOnce(computer)) {
        state.SkipWithError(qPrintable(QStringLiteral("the program painted no main window with the document; see ") +
                                       computer.logFile()));
        return;
    }
    std::vector<double> ms;
    std::vector<double> windowMs;
    std::vector<double> cpuMs;
    qint64 transactions = 0;
    for (auto _ : state) {
        const auto figures = startProgramOnce(computer);
        if (!figures) {
            state.SkipWithError("a start painted no main window with the document");
            break;
        }
        // A start timed over a document pulled from the server would time the wrong path.
        if (!figures->fromCache || figures->transactions != kStartTransactions) {
            const std::string why = "a start did not show the seeded cache file's document before the first pull answered (" +
                                    std::to_string(figures->transactions) + " transactions, from the cache: " +
                                    (figures->fromCache ? "yes" : "no") + ")";
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime(figures->ms / 1000.0);
        ms.push_back(figures->ms);
        windowMs.push_back(figures->windowMs);
        cpuMs.push_back(figures->cpuMs);
        transactions = figures->transactions;
    }
    if (state.error_occurred()) return;
    state.counters["median_ms"] = medianOf(ms);
    state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
    // The first frame of the window, before the session check and the cache decide what it shows.
    state.counters["window_median_ms"] = medianOf(windowMs);
    state.counters["cpu_median_ms"] = medianOf(cpuMs);
    state.counters["transactions"] = double(transactions);
    state.counters["goal_ms"] = 500;
    state.counters["load_avg"] = loadAverageNow();
}
BENCHMARK(BM_FreshProcessStartToFirstPaintedMainWindow)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- memory of the running program

// The resident set of the process `pid` and its anonymous part (the heap, not the mapped program
// and libraries), in MB, as the system counts them.
struct Resident {
    double totalMB = -1;
    double anonymousMB = -1;
};

Resident residentOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return {};
    Resident r;
    const auto megabytes = [](const QByteArray& line, qsizetype from) {
        return line.mid(from).trimmed().split(' ').value(0).toDouble() / 1024;
    };
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) r.totalMB = megabytes(line, 6);
        else if (line.startsWith("RssAnon:")) r.anonymousMB = megabytes(line, 8);
    }
    return r;
}

// The running program's memory on the 40,000-transaction document: after its start has settled
// (the first pull answered), after each page a link of the application's scheme opens was shown
// (a later start hands the link to the running one, as the desktop does; the other pages have no
// link), and after a second and a third round of them, which should add nothing. The page shown
// is given a second to be made and painted. Goal: under 200 MB after every page.
void BM_RunningProgramResident(benchmark::State& state)
{
    StartComputer computer;
    if (!readyOrSkipped(computer, state)) return;
    QProcessEnvironment env = computer.environment();
    const QString scheme = QStringLiteral("pennrook-bench-links");
    env.insert(QStringLiteral("PENNROOK_URL_SCHEME"), scheme);
    const QStringList places = {QStringLiteral("spending"), QStringLiteral("bills"), QStringLiteral("budget"),
                                QStringLiteral("cards"), QStringLiteral("dashboard")};
    constexpr unsigned long kSettleMs = 1000;
    const auto open = [&](const QString& place) {
        QProcess link;
        link.setProcessEnvironment(env);
        link.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        link.start(QStringLiteral(PENNROOK_PROGRAM_PATH), {scheme + QStringLiteral("://") + place});
        if (!link.waitForFinished(20'000)) stopChild(link);
        QThread::msleep(kSettleMs);
    };
    for (auto _ : state) {
        Resident started;
        Resident visited;
        Resident again;
        Resident third;
        double largestMB = 0;
        std::string largest;
        const auto figures = startProgramOnce(computer, env, [&](const QProcess& program) {
            QThread::msleep(3 * kSettleMs);
            started = residentOf(program.processId());
            for (const QString& place : places) {
                const double before = residentOf(program.processId()).totalMB;
                open(place);
                const double added = residentOf(program.processId()).totalMB - before;
                state.counters[QStringLiteral("+%1").arg(place).toStdString()] = added;
                if (added > largestMB) {
                    largestMB = added;
                    largest = place.toStdString();
                }
            }
            visited = residentOf(program.processId());
            for (const QString& place : places) open(place);
            again = residentOf(program.processId());
            // A third round tells memory kept up to a bound (which the second round may still be
            // filling) from memory that grows with every round.
            for (const QString& place : places) open(place);
            third = residentOf(program.processId());
        });
        if (!figures) {
            state.SkipWithError(qPrintable(QStringLiteral("the program painted no main window with the document; see ") +
                                           computer.logFile()));
            return;
        }
        state.counters["transactions"] = double(figures->transactions);
        state.counters["startMB"] = started.totalMB;
        state.counters["startAnonMB"] = started.anonymousMB;
        state.counters["pagesMB"] = visited.totalMB;
        state.counters["pagesAnonMB"] = visited.anonymousMB;
        state.counters["secondRoundMB"] = again.totalMB;
        state.counters["thirdRoundMB"] = third.totalMB;
        state.counters["goal_MB"] = 200;
        state.counters["load_avg"] = loadAverageNow();
        state.SetLabel("largest growth: " + largest);
    }
}
BENCHMARK(BM_RunningProgramResident)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- page switches in the running program

// What one switch cost the program, from the command to the window being still.
struct SwitchFigures {
    bool known = false;    // the program has the command
    double cpuMs = 0;      // the GUI thread's CPU from the command to the end of the last frame
    double firstCpuMs = 0;  // ... to the end of the first frame
    double settledCpuMs = 0;  // ... to the end of the quiet that followed (timers and work unseen on screen)
    int frames = 0;
    double lastFrameMs = 0;   // from the command to the end of the last frame
    int lateFrames = 0;       // frames begun later than kLateFrameMs after the command
    std::string lateFirst;    // the first widget painted in the first late frame
    // As the user sees it: from the command to the end of the first frame (the window's, or a
    // fade's step the display drew), and each fade step's lateness: how much later than a 60 Hz
    // frame after the step before (the fade's start for the first) it was on screen.
    double firstChangedMs = 0;
    int steps = 0;
    double stepLateMaxMs = 0;
    int stepsLateOverFrame = 0;  // later than one frame
};

constexpr double kFrameSlotMs = 1000.0 / 60.0;

// A switch's steps and frames as the probe told them, in nanoseconds of its monotonic clock.
struct SwitchTimeline {
    qint64 fadeStartNs = -1;
    std::vector<std::pair<qint64, bool>> steps;  // when issued; drawn by the display
    std::vector<qint64> drawnNs;                 // when the display answered after a step it drew
    std::vector<qint64> frameEndsNs;
};

// The user's figures of one switch from its timeline: a step the display drew is on screen when
// the display answered after it, one the window paints at the end of the window's next frame.
void addUserFigures(SwitchFigures& f, const SwitchTimeline& t, qint64 goNs)
{
    std::vector<qint64> shown;
    size_t drawn = 0;
    for (const auto& [issued, byDisplay] : t.steps) {
        qint64 at = -1;
        if (byDisplay) {
            while (drawn < t.drawnNs.size() && t.drawnNs[drawn] < issued) ++drawn;
            at = drawn < t.drawnNs.size() ? t.drawnNs[drawn++] : issued;
        } else {
            const auto frame = std::lower_bound(t.frameEndsNs.begin(), t.frameEndsNs.end(), issued);
            if (frame != t.frameEndsNs.end()) at = *frame;
        }
        if (at >= 0) shown.push_back(at);
    }
    qint64 first = t.frameEndsNs.empty() ? -1 : t.frameEndsNs.front();
    if (!shown.empty() && (first < 0 || shown.front() < first)) first = shown.front();
    f.firstChangedMs = first >= 0 ? double(first - goNs) / 1e6 : 0;
    f.steps = int(shown.size());
    qint64 before = t.fadeStartNs >= 0 ? t.fadeStartNs : goNs;
    for (const qint64 at : shown) {
        const double late = std::max(0.0, double(at - before) / 1e6 - kFrameSlotMs);
        f.stepLateMaxMs = std::max(f.stepLateMaxMs, late);
        if (late > kFrameSlotMs) ++f.stepsLateOverFrame;
        before = at;
    }
}

constexpr double kLateFrameMs = 300;

// Triggers the command `name` in the program (its frame probe reading standard input) and reads its
// frames until none came for `quietMs`, or `limitMs` passed.
SwitchFigures switchOnce(QProcess& program, const QString& name, int quietMs = 600, int limitMs = 4000)
{
    SwitchFigures f;
    // Whatever the program told before belongs to no switch.
    program.readAll();
    program.write(("go " + name + u'\n').toUtf8());
    const QRegularExpression told(QStringLiteral("^pennrook-frame (go|go-unknown|cpu) ns=(\\d+) cpu-ns=(\\d+)"));
    const QRegularExpression frame(
        QStringLiteral("^pennrook-frame paint start-ns=(\\d+) end-ns=(\\d+) cpu-ns=(\\d+) widgets=(\\d+) first=(.*)"));
    const QRegularExpression fade(QStringLiteral("^pennrook-frame fade (start|step by=display|step by=window|drawn) ns=(\\d+)"));
    SwitchTimeline timeline;
    qint64 goNs = -1, goCpu = 0, lastEndNs = 0, lastCpu = 0, previousCpu = 0;
    bool settled = false;
    QDeadlineTimer limit(limitMs);
    QDeadlineTimer quiet(limitMs);
    bool askedCpu = false;
    while (!settled && !limit.hasExpired()) {
        const int wait = int(std::max<qint64>(1, std::min(limit.remainingTime(), quiet.remainingTime())));
        if (!program.waitForReadyRead(wait) && !program.canReadLine()) {
            if (program.state() == QProcess::NotRunning) break;
            if (goNs >= 0 && quiet.hasExpired() && !askedCpu) {
                program.write("cpu\n");
                askedCpu = true;
            }
            continue;
        }
        while (program.canReadLine()) {
            const QString line = QString::fromUtf8(program.readLine());
            if (const auto t = told.match(line); t.hasMatch()) {
                const QString what = t.captured(1);
                if (what == u"go-unknown") return f;
                if (what == u"go") {
                    f.known = true;
                    goNs = t.captured(2).toLongLong();
                    goCpu = t.captured(3).toLongLong();
                    lastCpu = goCpu;
                    previousCpu = goCpu;
                    quiet.setRemainingTime(quietMs);
                } else if (askedCpu) {
                    f.settledCpuMs = double(t.captured(3).toLongLong() - goCpu) / 1e6;
                    settled = true;
                }
            } else if (const auto d = fade.match(line); d.hasMatch() && goNs >= 0 && !askedCpu) {
                const QString what = d.captured(1);
                const qint64 ns = d.captured(2).toLongLong();
                if (what == u"start") {
                    if (timeline.fadeStartNs < 0) timeline.fadeStartNs = ns;
                } else if (what == u"drawn") {
                    timeline.drawnNs.push_back(ns);
                } else {
                    timeline.steps.emplace_back(ns, what.endsWith(u"display"));
                }
            } else if (const auto p = frame.match(line); p.hasMatch() && goNs >= 0 && !askedCpu) {
                const qint64 startNs = p.captured(1).toLongLong();
                lastEndNs = p.captured(2).toLongLong();
                timeline.frameEndsNs.push_back(lastEndNs);
                lastCpu = p.captured(3).toLongLong();
                if (++f.frames == 1) f.firstCpuMs = double(lastCpu - goCpu) / 1e6;
                if (qEnvironmentVariableIsSet("PENNROOK_BENCH_FRAMES"))
                    std::fprintf(stderr, "  frame %2d at %6.1f ms: %5.2f ms CPU, %s widgets, %s\n", f.frames,
                                 double(startNs - goNs) / 1e6, double(lastCpu - previousCpu) / 1e6, qPrintable(p.captured(4)),
                                 qPrintable(p.captured(5).trimmed()));
                previousCpu = lastCpu;
                if (double(startNs - goNs) / 1e6 > kLateFrameMs && f.lateFrames++ == 0) f.lateFirst = p.captured(5).trimmed().toStdString();
                quiet.setRemainingTime(quietMs);
            }
        }
        if (goNs >= 0 && quiet.hasExpired() && !askedCpu) {
            program.write("cpu\n");
            askedCpu = true;
        }
    }
    f.cpuMs = double(lastCpu - goCpu) / 1e6;
    f.lastFrameMs = lastEndNs > goNs ? double(lastEndNs - goNs) / 1e6 : 0;
    if (goNs >= 0) addUserFigures(f, timeline, goNs);
    return f;
}

// Switching pages in the running program on the 40,000-transaction document, each page's command
// triggered as its shortcut (Ctrl+1…9) or the Go menu does: per switch the GUI thread's CPU until the
// window is still (its last frame; and with the quiet after it), the frames painted and any frame
// begun later than 300 ms after the command. First a round of first visits, then a round of
// revisits. The start page is visited last in the first round, so it is no first visit. Goals: a
// revisit under 16 ms of CPU and a first visit under 33 ms (medians over the pages), with no late
// frame. On an X display the fade's steps are drawn by the display (see DisplayFade), so they are
// no frames of the window's own: a switch then paints the page's picture, the fade's first frame
// and the page at its end. With PENNROOK_BENCH_FRAMES set, each frame is
// listed with the CPU since the one before and the widget it began with (set to "widgets", with
// every widget it painted too); a profiler can be kept to
// the revisits (tellProfiler), or with PENNROOK_BENCH_PROFILE_FIRST_VISIT set to a page's name
// ("debitCards") to that page's first visit.
void BM_RunningProgramPageSwitch(benchmark::State& state)
{
    StartComputer computer;
    if (!readyOrSkipped(computer, state)) return;
    QProcessEnvironment env = computer.environment();
    withFrameProbe(env);
    const QList<app::Page> order = app::Pages::sidebarOrder();
    QList<app::Page> round = order.mid(1);
    round.append(order.first());
    for (auto _ : state) {
        std::vector<double> firstCpu, againCpu;
        int lateFrames = 0;
        bool unknown = false;
        std::map<app::Page, SwitchFigures> first;
        const auto figures = startProgramOnce(computer, env, [&](QProcess& program) {
            // The start settled: the first pull answered and the tray followed.
            QThread::msleep(3000);
            for (int pass = 0; pass < 2; ++pass) {
                if (pass == 1 && !qEnvironmentVariableIsSet("PENNROOK_BENCH_PROFILE_FIRST_VISIT")) bench::tellProfiler("enable");
                for (app::Page page : round) {
                    const QString raw = app::Pages::rawValue(page);
                    const bool profiled = pass == 0 && qEnvironmentVariable("PENNROOK_BENCH_PROFILE_FIRST_VISIT") == raw;
                    if (profiled) bench::tellProfiler("enable");
                    const SwitchFigures f = switchOnce(program, QStringLiteral("command.page.") + raw);
                    if (profiled) bench::tellProfiler("disable");
                    if (!f.known) {
                        unknown = true;
                        return;
                    }
                    (pass == 0 ? firstCpu : againCpu).push_back(f.cpuMs);
                    lateFrames += f.lateFrames;
                    if (pass == 0) {
                        first[page] = f;
                        continue;
                    }
                    const SwitchFigures& was = first[page];
                    std::fprintf(stderr,
                                 "page %-16s first: %6.1f ms CPU (%6.1f settled) %2d frames, last %6.0f ms, late %d %s | "
                                 "again: %6.1f ms CPU (%6.1f settled) %2d frames, last %6.0f ms, late %d %s\n",
                                 qPrintable(raw), was.cpuMs, was.settledCpuMs, was.frames, was.lastFrameMs, was.lateFrames,
                                 was.lateFirst.c_str(), f.cpuMs, f.settledCpuMs, f.frames, f.lastFrameMs, f.lateFrames,
                                 f.lateFirst.c_str());
                    const std::string key = raw.toStdString();
                    state.counters[key + ".again_cpu_ms"] = f.cpuMs;
                }
            }
            bench::tellProfiler("disable");
        });
        if (!figures) {
            state.SkipWithError(qPrintable(QStringLiteral("the program painted no main window with the document; see ") +
                                           computer.logFile()));
            return;
        }
        if (unknown || againCpu.empty()) {
            state.SkipWithError("the program has no command for a page (or no frame probe)");
            return;
        }
        state.counters["transactions"] = double(figures->transactions);
        state.counters["first_cpu_median_ms"] = medianOf(firstCpu);
        state.counters["first_cpu_max_ms"] = *std::max_element(firstCpu.begin(), firstCpu.end());
        state.counters["again_cpu_median_ms"] = medianOf(againCpu);
        state.counters["again_cpu_max_ms"] = *std::max_element(againCpu.begin(), againCpu.end());
        state.counters["late_frames"] = lateFrames;
        state.counters["goal_again_cpu_ms"] = 16;
        state.counters["goal_first_cpu_ms"] = 33;
        state.counters["load_avg"] = loadAverageNow();
    }
}
BENCHMARK(BM_RunningProgramPageSwitch)->Iterations(1)->Unit(benchmark::kMillisecond);

// The next line of the program's that `pattern` matches, within `ms`.
std::optional<QRegularExpressionMatch> nextLineMatching(QProcess& program, const QRegularExpression& pattern, int ms)
{
    QDeadlineTimer deadline(ms);
    while (true) {
        while (program.canReadLine())
            if (auto m = pattern.match(QString::fromUtf8(program.readLine())); m.hasMatch()) return m;
        if (deadline.hasExpired() || program.state() == QProcess::NotRunning) return std::nullopt;
        program.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
}

// One edit in the running program while it is online, made through the frame probe as a user's
// edit of one transaction's description, in three stages from the command: "synced", the edit
// durable on this computer, with "flush", the disk's part of it (the flush of the write, which
// costs two to three times as much after a quiet of tens of milliseconds as right after another
// write, as the database's commit after the same pause does); "back", its result back on the GUI
// thread, which is where the store bench's commit ends (that bench has no views to tell); and the
// whole, once every view has the new document (the counters without a stage). "answered": made once the push of the edit before is answered (asked every 2 ms, as
// the store bench's edits follow their pushes); "in_flight": the next edit, 30 ms later, while that
// push is out. Beside the database's commit measured just before and just after, one after
// another, and at the edits' own pace, each kind of edit beside the database's commits after its own
// kind of pause, as in the store bench ("x_database_after_answered_pause",
// "x_database_after_in_flight_pause", each with its "_back" stage). With PENNROOK_BENCH_QPA=xcb inside a
// desktop session the program runs on a real display. A profiler can be kept to the edits
// (tellProfiler), with PENNROOK_BENCH_PROFILE_EDIT set ("answered", "in_flight") to one kind of them.
void BM_RunningProgramOnlineEdit(benchmark::State& state)
{
    StartComputer computer;
    if (!readyOrSkipped(computer, state)) return;
    QProcessEnvironment env = computer.environment();
    withFrameProbe(env);
    const QRegularExpression edited(
        QStringLiteral("^pennrook-frame edit start-ns=(\\d+) synced-ns=(\\d+) flush-ns=(\\d+) installing-ns=(\\d+) end-ns=(\\d+) saved=(\\d)"));
    const QRegularExpression synced(QStringLiteral("^pennrook-frame sync ns=\\d+ saving=(\\d) pending=(\\d)"));
    constexpr int kRounds = 15;
    const QString profiledKind = qEnvironmentVariable("PENNROOK_BENCH_PROFILE_EDIT");
    const auto databaseBefore = bench::databaseCommitMedianMs();
    for (auto _ : state) {
        // Per edit, its stages in milliseconds from the command.
        struct Stages {
            std::vector<double> synced, flush, back, whole;
        };
        Stages answered, inFlight;
        enum Kind { answeredEdit, inFlightEdit };
        std::vector<bench::PausedCommit> pauses;
        int notOut = 0;
        const char* failure = nullptr;
        qint64 lastEnd = 0;
        const auto figures = startProgramOnce(computer, env, [&](QProcess& program) {
            // The start settled: the first pull answered and the tray followed.
            QThread::msleep(3000);
            program.readAll();
            const auto editOnce = [&](Stages& into, Kind kind) {
                const bool profiled = profiledKind.isEmpty() || profiledKind == (kind == answeredEdit ? u"answered" : u"in_flight");
                if (profiled) bench::tellProfiler("enable");
                program.write("edit\n");
                const auto m = nextLineMatching(program, edited, 10000);
                if (profiled) bench::tellProfiler("disable");
                if (!m || m->captured(6) != u"1") return false;
                const qint64 start = m->captured(1).toLongLong();
                const qint64 synced = m->captured(2).toLongLong();
                const qint64 flush = m->captured(3).toLongLong();
                const qint64 installing = m->captured(4).toLongLong();
                const qint64 end = m->captured(5).toLongLong();
                // A saved edit was written and installed after its command, in that order.
                if (synced < start || installing < synced || end < installing) return false;
                if (lastEnd) pauses.push_back({double(start - lastEnd) / 1e6, kind});
                lastEnd = end;
                into.synced.push_back(double(synced - start) / 1e6);
                into.flush.push_back(double(flush) / 1e6);
                into.back.push_back(double(installing - start) / 1e6);
                into.whole.push_back(double(end - start) / 1e6);
                return true;
            };
            const auto settled = [&] {
                QDeadlineTimer limit(30000);
                while (!limit.hasExpired()) {
                    program.write("sync\n");
                    const auto m = nextLineMatching(program, synced, 5000);
                    if (!m) return false;
                    if (m->captured(1) == u"0" && m->captured(2) == u"0") return true;
                    QThread::msleep(2);
                }
                return false;
            };
            for (int round = 0; round < kRounds; ++round) {
                if (!settled()) {
                    failure = "the program's pushes did not settle";
                    return;
                }
                if (!editOnce(answered, answeredEdit)) {
                    failure = "an edit was not saved";
                    return;
                }
                QThread::msleep(30);
                program.write("sync\n");
                if (const auto m = nextLineMatching(program, synced, 5000); !m || m->captured(1) != u"1") ++notOut;
                if (!editOnce(inFlight, inFlightEdit)) {
                    failure = "an edit was not saved";
                    return;
                }
            }
        });
        if (!figures) {
            state.SkipWithError(qPrintable(QStringLiteral("the program painted no main window with the document; see ") +
                                           computer.logFile()));
            return;
        }
        if (failure || answered.whole.empty()) {
            state.SkipWithError(failure ? failure : "the program has no frame probe");
            return;
        }
        state.counters["transactions"] = double(figures->transactions);
        const auto report = [&](const char* name, const Stages& stages) {
            const std::string n = name;
            state.counters[n + "_synced_median_ms"] = medianOf(stages.synced);
            state.counters[n + "_flush_median_ms"] = medianOf(stages.flush);
            state.counters[n + "_back_median_ms"] = medianOf(stages.back);
            state.counters[n + "_median_ms"] = medianOf(stages.whole);
        };
        report("answered", answered);
        report("in_flight", inFlight);
        // In-flight edits made when the push of the one before was no longer out.
        state.counters["in_flight_without_a_push_out"] = notOut;
        const auto against = [&](const char* measure, double databaseMs) {
            const std::string m = measure;
            state.counters["database_" + m + "_ms"] = databaseMs;
            for (const auto& [name, stages] : {std::pair{"answered", &answered}, std::pair{"in_flight", &inFlight}}) {
                state.counters["x_database_" + m + "_" + name + "_back"] = medianOf(stages->back) / databaseMs;
                state.counters["x_database_" + m + "_" + name] = medianOf(stages->whole) / databaseMs;
            }
        };
        if (const auto databaseAfter = bench::databaseCommitMedianMs(); databaseBefore && databaseAfter) {
            against("beside", (*databaseBefore + *databaseAfter) / 2);
            state.counters["goal_x_database_beside"] = 2;
        }
        bench::reportDatabaseAtTheEditsPace(state, pauses, {"answered", "in_flight"},
                                            {{answeredEdit, "", medianOf(answered.whole)},
                                             {answeredEdit, "_back", medianOf(answered.back)},
                                             {inFlightEdit, "", medianOf(inFlight.whole)},
                                             {inFlightEdit, "_back", medianOf(inFlight.back)}});
        state.counters["load_avg"] = loadAverageNow();
    }
}
BENCHMARK(BM_RunningProgramOnlineEdit)->Iterations(1)->Unit(benchmark::kMillisecond);

// A computer whose development server runs the made-up console (10,000 accounts, plans and
// revenue): the account registered first administers it, and the made-up accounts come after it.
// Starts its server once more with them, unless the first start failed.
void serveTheConsoleDemo(StartComputer& computer)
{
    if (computer.error().isEmpty())
        computer.restartServer({QStringLiteral("--console-demo"), QStringLiteral("--console-demo-accounts"), QStringLiteral("10000")});
}
const QStringList kConsoleDemoFirstStart{QStringLiteral("--console-demo"), QStringLiteral("--first-account-admin")};

// Entering the administration console in the running program, as its sidebar row and Ctrl+0 do,
// for an administrator of the development server's made-up console (10,000 accounts, plans and
// revenue): the GUI thread's CPU from the command to the console's first frame and to the end of
// its last, and the frames painted; five entries, each from the personal page the program starts
// on (the first builds the console, the others show it again). Goal: the first frame under 16 ms of
// CPU. With PENNROOK_BENCH_QPA=xcb inside a desktop session it paints on a real display.
void BM_RunningProgramEntersTheConsole(benchmark::State& state)
{
    StartComputer computer(kConsoleDemoFirstStart);
    serveTheConsoleDemo(computer);
    if (!readyOrSkipped(computer, state)) return;
    QProcessEnvironment env = computer.environment();
    withFrameProbe(env);
    const QString back = QStringLiteral("command.page.") + app::Pages::rawValue(app::Pages::sidebarOrder().first());
    for (auto _ : state) {
        std::vector<double> firstFrame, lastFrame, againFirst, againLast;
        int firstEntryFrames = 0, firstEntryLateFrames = 0;
        bool unknown = false;
        const auto figures = startProgramOnce(computer, env, [&](QProcess& program) {
            QThread::msleep(3000);  // the start settled: the first pull answered and the tray followed
            for (int entry = 0; entry < 5; ++entry) {
                const SwitchFigures in = switchOnce(program, QStringLiteral("command.admin"), 1500, 8000);
                if (!in.known || in.frames == 0) {
                    unknown = true;
                    return;
                }
                if (entry == 0) {
                    firstEntryFrames = in.frames;
                    firstEntryLateFrames = in.lateFrames;
                }
                (entry == 0 ? firstFrame : againFirst).push_back(in.firstCpuMs);
                (entry == 0 ? lastFrame : againLast).push_back(in.cpuMs);
                std::fprintf(stderr, "entry %d: first frame %6.1f ms CPU, last %6.1f ms CPU (%6.1f settled), %2d frames, late %d %s\n",
                             entry, in.firstCpuMs, in.cpuMs, in.settledCpuMs, in.frames, in.lateFrames, in.lateFirst.c_str());
                if (!switchOnce(program, back).known) {
                    unknown = true;
                    return;
                }
            }
        });
        if (!figures) {
            state.SkipWithError(qPrintable(QStringLiteral("the program painted no main window with the document; see ") + computer.logFile()));
            return;
        }
        if (unknown || againFirst.empty()) {
            state.SkipWithError("the program did not enter the console (no command, no frame, or no administrator)");
            return;
        }
        state.counters["first_entry_first_frame_cpu_ms"] = firstFrame.front();
        state.counters["first_entry_last_frame_cpu_ms"] = lastFrame.front();
        state.counters["first_entry_frames"] = firstEntryFrames;
        state.counters["first_entry_late_frames"] = firstEntryLateFrames;
        state.counters["again_first_frame_cpu_median_ms"] = medianOf(againFirst);
        state.counters["again_last_frame_cpu_median_ms"] = medianOf(againLast);
        state.counters["goal_first_frame_cpu_ms"] = 16;
        state.counters["load_avg"] = loadAverageNow();
    }
}
BENCHMARK(BM_RunningProgramEntersTheConsole)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- memory of the running program on a display

// A virtual screen of its own (Xvfb) with a window manager (openbox, when installed), so that the
// program runs on the X11 platform, with its window on screen, active, as a user has it: the size
// of the window, its backing store and the window system's parts are what the figures show.
class PrivateDisplay {
public:
    explicit PrivateDisplay(QSize size = {1600, 1000})
    {
        // -displayfd: the server picks a free display and writes its number once it accepts clients.
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_server.waitForStarted(5000)) {
            m_error = QStringLiteral("Xvfb did not start (is it installed?)");
            return;
        }
        QDeadlineTimer deadline(10000);
        while (!m_server.canReadLine() && !deadline.hasExpired()) m_server.waitForReadyRead(int(deadline.remainingTime()));
        const QString number = QString::fromUtf8(m_server.readLine()).trimmed();
        if (number.isEmpty()) {
            m_error = QStringLiteral("Xvfb named no display");
            return;
        }
        m_display = u':' + number;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_windowManager.setProcessEnvironment(env);
        m_windowManager.setStandardOutputFile(QProcess::nullDevice());
        m_windowManager.setStandardErrorFile(QProcess::nullDevice());
        m_windowManager.start(QStringLiteral("openbox"), {});
        if (m_windowManager.waitForStarted(5000)) QThread::msleep(500);  // it has taken the screen
    }
    ~PrivateDisplay()
    {
        stopChild(m_windowManager);
        stopChild(m_server);
    }
    const QString& error() const { return m_error; }
    bool hasWindowManager() const { return m_windowManager.state() == QProcess::Running; }
    qint64 serverPid() const { return m_server.processId(); }
    // The computer's environment with the program on this display.
    QProcessEnvironment environmentFor(QProcessEnvironment env) const
    {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        return env;
    }

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    QString m_error;
};

// The memory of the running program: as the system counts it, and as its heap does (told by the
// frame probe).
struct ProgramMemory {
    Resident resident;
    double heapInUseMB = -1;  // the blocks the program holds
    double heapFreeMB = -1;   // freed memory the heap keeps for later allocations
    qint64 widgets = -1;
};

// Lets the program run for `ms`, dropping what it tells meanwhile (its frames), so that its output
// never fills the pipe and stops it.
void idle(QProcess& program, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        program.waitForReadyRead(int(std::max<qint64>(1, std::min<qint64>(deadline.remainingTime(), 500))));
        program.readAll();
    }
}

ProgramMemory memoryOf(QProcess& program)
{
    ProgramMemory m;
    m.resident = residentOf(program.processId());
    program.write("memory\n");
    const QRegularExpression told(
        QStringLiteral("^pennrook-frame memory ns=\\d+ heap-in-use=(-?\\d+) heap-free=(-?\\d+) heap-mapped=-?\\d+ widgets=(\\d+)"));
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (!program.canReadLine() && !program.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) break;
        while (program.canReadLine()) {
            if (const auto t = told.match(QString::fromUtf8(program.readLine())); t.hasMatch()) {
                m.heapInUseMB = t.captured(1).toDouble() / (1024 * 1024);
                m.heapFreeMB = t.captured(2).toDouble() / (1024 * 1024);
                m.widgets = t.captured(3).toLongLong();
                return m;
            }
        }
    }
    return m;
}

void printMemory(const char* what, const ProgramMemory& m)
{
    std::fprintf(stderr, "%-28s %7.1f MB resident (%6.1f MB anonymous), heap %6.1f MB in use + %6.1f MB kept free, %6lld widgets\n",
                 what, m.resident.totalMB, m.resident.anonymousMB, m.heapInUseMB, m.heapFreeMB, static_cast<long long>(m.widgets));
}

// The running program's memory on the 40,000-transaction document, taken through every page of the
// sidebar twice (each as its shortcut or Go menu item opens it) and given 1.5 s after the switch for
// what the page makes once it is quiet: its resident set after the start has settled and after
// every page, with what its heap holds beside it. On a display of its own (`display` 1, the X11
// platform, 1600×1000 with a window manager) or off screen (0), so the two tell what the display
// path adds. Goal: under 200 MB after every page, and a second round that adds nothing.
void BM_RunningProgramResidentEveryPage(benchmark::State& state)
{
    const bool onDisplay = state.range(0) != 0;
    std::optional<PrivateDisplay> display;
    if (onDisplay) {
        display.emplace();
        if (!display->error().isEmpty()) {
            state.SkipWithError(qPrintable(display->error()));
            return;
        }
    }
    StartComputer computer;
    if (!readyOrSkipped(computer, state)) return;
    QProcessEnvironment env = computer.environment();
    if (display) env = display->environmentFor(env);
    withFrameProbe(env);
    const QList<app::Page> order = app::Pages::sidebarOrder();
    // The page the program starts on comes last, so that each visit of the first round is a first one.
    QList<app::Page> round = order.mid(1);
    round.append(order.first());
    for (auto _ : state) {
        ProgramMemory started;
        std::vector<ProgramMemory> rounds[2];
        std::string largestPage;
        double largestMB = 0;
        bool unknown = false;
        const auto figures = startProgramOnce(computer, env, [&](QProcess& program) {
            QThread::msleep(3000);  // the start settled: the first pull answered and the tray followed
            started = memoryOf(program);
            printMemory("started", started);
            double before = started.resident.totalMB;
            for (int pass = 0; pass < 2; ++pass) {
                for (app::Page page : round) {
                    const QString raw = app::Pages::rawValue(page);
                    if (!switchOnce(program, QStringLiteral("command.page.") + raw).known) {
                        unknown = true;
                        return;
                    }
                    idle(program, 1500);
                    const ProgramMemory m = memoryOf(program);
                    rounds[pass].push_back(m);
                    printMemory(qPrintable(QStringLiteral("round %1 %2").arg(pass + 1).arg(raw)), m);
                    if (pass == 0 && m.resident.totalMB - before > largestMB) {
                        largestMB = m.resident.totalMB - before;
                        largestPage = raw.toStdString();
                    }
                    before = m.resident.totalMB;
                }
            }
        });
        if (!figures) {
            state.SkipWithError(qPrintable(QStringLiteral("the program painted no main window with the document; see ") +
                                           computer.logFile()));
            return;
        }
        if (unknown || rounds[1].empty()) {
            state.SkipWithError("the program has no command for a page (or no frame probe)");
            return;
        }
        const auto largest = [](const std::vector<ProgramMemory>& pass) {
            double most = 0;
            for (const ProgramMemory& m : pass) most = std::max(most, m.resident.totalMB);
            return most;
        };
        int over = 0;
        for (const auto& pass : rounds)
            for (const ProgramMemory& m : pass) over += m.resident.totalMB >= 200;
        state.counters["transactions"] = double(figures->transactions);
        state.counters["startMB"] = started.resident.totalMB;
        state.counters["firstRoundMaxMB"] = largest(rounds[0]);
        state.counters["firstRoundEndMB"] = rounds[0].back().resident.totalMB;
        state.counters["secondRoundMaxMB"] = largest(rounds[1]);
        state.counters["secondRoundEndMB"] = rounds[1].back().resident.totalMB;
        state.counters["secondRoundAddedMB"] = rounds[1].back().resident.totalMB - rounds[0].back().resident.totalMB;
        state.counters["endHeapInUseMB"] = rounds[1].back().heapInUseMB;
        state.counters["endHeapFreeMB"] = rounds[1].back().heapFreeMB;
        state.counters["pagesOverGoal"] = over;
        state.counters["goal_MB"] = 200;
        state.counters["load_avg"] = loadAverageNow();
        state.SetLabel(std::string(onDisplay ? "on a display" : "off screen") + (display && !display->hasWindowManager() ? " without a window manager" : "") +
                       "; largest growth: " + largestPage);
    }
}
BENCHMARK(BM_RunningProgramResidentEveryPage)->ArgName("display")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- page switches as the user sees them

// Switching pages in the running program on the 40,000-transaction document as in
// BM_RunningProgramPageSwitch, a round of first visits and a round of revisits, measured as the
// user sees them: per switch the time from the command to its first changed frame, and each step
// of the fade against its 60 Hz slot (later than a frame after the step before it), with the CPU
// the display's server spent beside the program's GUI thread. `path`: 0 an X display whose server
// draws the fade's steps from memory it shares with the program (DisplayFade), 1 the same display
// without shared memory (QT_XCB_NO_MITSHM=1, as where the display has none: the window paints
// every step and sends its pixels), 2 off screen (no display at all). A step the display draws is
// timed when the display answers a request sent after it. Goals: the first changed frame within
// 16 ms on a revisit and 33 ms on a first visit (medians over the pages), no step late by more than
// a frame (steps_late_over_frame 0).
void BM_RunningProgramPageSwitchFrames(benchmark::State& state)
{
    const int path = int(state.range(0));
    std::optional<PrivateDisplay> display;
    if (path < 2) {
        display.emplace();
        if (!display->error().isEmpty()) {
            state.SkipWithError(qPrintable(display->error()));
            return;
        }
    }
    StartComputer computer;
    if (!readyOrSkipped(computer, state)) return;
    QProcessEnvironment env = display ? display->environmentFor(computer.environment()) : computer.environment();
    if (path == 1) env.insert(QStringLiteral("QT_XCB_NO_MITSHM"), QStringLiteral("1"));
    withFrameProbe(env);
    const QList<app::Page> order = app::Pages::sidebarOrder();
    QList<app::Page> round = order.mid(1);
    round.append(order.first());
    const qint64 server = display ? display->serverPid() : 0;
    for (auto _ : state) {
        std::vector<double> firstChanged[2], guiCpu[2], serverCpu[2];
        double stepLateMax = 0;
        int stepsLate = 0, steps = 0;
        bool unknown = false;
        const auto figures = startProgramOnce(computer, env, [&](QProcess& program) {
            QThread::msleep(3000);  // the start settled: the first pull answered and the tray followed
            for (int pass = 0; pass < 2; ++pass) {
                for (app::Page page : round) {
                    const QString raw = app::Pages::rawValue(page);
                    const double serverBefore = server ? scheduledCpuMsOf(server) : 0;
                    const SwitchFigures f = switchOnce(program, QStringLiteral("command.page.") + raw);
                    const double serverMs = server ? scheduledCpuMsOf(server) - serverBefore : 0;
                    if (!f.known) {
                        unknown = true;
                        return;
                    }
                    firstChanged[pass].push_back(f.firstChangedMs);
                    guiCpu[pass].push_back(f.cpuMs);
                    serverCpu[pass].push_back(serverMs);
                    stepLateMax = std::max(stepLateMax, f.stepLateMaxMs);
                    stepsLate += f.stepsLateOverFrame;
                    steps += f.steps;
                    std::fprintf(stderr,
                                 "%s %-16s first changed frame %6.1f ms, %2d steps, latest %5.1f ms late (%d over a frame), "
                                 "GUI %6.1f ms CPU, X server %6.1f ms CPU\n",
                                 pass == 0 ? "first" : "again", qPrintable(raw), f.firstChangedMs, f.steps, f.stepLateMaxMs,
                                 f.stepsLateOverFrame, f.cpuMs, serverMs);
                }
            }
        });
        if (!figures) {
            state.SkipWithError(qPrintable(QStringLiteral("the program painted no main window with the document; see ") +
                                           computer.logFile()));
            return;
        }
        if (unknown || firstChanged[1].empty()) {
            state.SkipWithError("the program has no command for a page (or no frame probe)");
            return;
        }
        state.counters["first_changed_first_median_ms"] = medianOf(firstChanged[0]);
        state.counters["first_changed_first_max_ms"] = *std::max_element(firstChanged[0].begin(), firstChanged[0].end());
        state.counters["first_changed_again_median_ms"] = medianOf(firstChanged[1]);
        state.counters["first_changed_again_max_ms"] = *std::max_element(firstChanged[1].begin(), firstChanged[1].end());
        state.counters["steps"] = steps;
        state.counters["step_late_max_ms"] = stepLateMax;
        state.counters["steps_late_over_frame"] = stepsLate;
        state.counters["gui_cpu_first_median_ms"] = medianOf(guiCpu[0]);
        state.counters["gui_cpu_again_median_ms"] = medianOf(guiCpu[1]);
        if (server) {
            state.counters["x_cpu_first_median_ms"] = medianOf(serverCpu[0]);
            state.counters["x_cpu_again_median_ms"] = medianOf(serverCpu[1]);
        }
        state.counters["goal_first_changed_again_ms"] = 16;
        state.counters["goal_first_changed_first_ms"] = 33;
        state.counters["load_avg"] = loadAverageNow();
        state.SetLabel(path == 0 ? "X display, shared memory" : path == 1 ? "X display, no shared memory" : "off screen");
    }
}
BENCHMARK(BM_RunningProgramPageSwitchFrames)->ArgName("path")->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// The console's memory while its overview stays open, in the running program on a display of its
// own, for an administrator of the development server's made-up console (10,000 accounts, plans and
// revenue): after the console's first load, then halfway between each of its timed refreshes (every
// 30 s, the refresh the console makes by itself), `refreshes` of them. The console is entered once
// the program has been up for 70 s, after the rate and price refresh it makes a minute after its
// start (a commit and its push of the whole document), which is no part of the console's figures.
// The server's figures stay the same all along, so every refresh brings what the one before
// brought. Goal: a refresh that brings the same figures keeps the same memory
// (laterRefreshesAddedMB and laterRefreshesAddedAnonymousMB near 0).
void BM_RunningProgramConsoleMemoryOverRefreshes(benchmark::State& state)
{
    const int refreshes = int(state.range(0));
    PrivateDisplay display;
    if (!display.error().isEmpty()) {
        state.SkipWithError(qPrintable(display.error()));
        return;
    }
    StartComputer computer(kConsoleDemoFirstStart);
    serveTheConsoleDemo(computer);
    if (!readyOrSkipped(computer, state)) return;
    QProcessEnvironment env = display.environmentFor(computer.environment());
    withFrameProbe(env);
    constexpr int kIntervalMs = 30'000;
    for (auto _ : state) {
        ProgramMemory before;
        std::vector<ProgramMemory> samples;  // after the first load, then after each refresh
        bool entered = false;
        const auto figures = startProgramOnce(computer, env, [&](QProcess& program) {
            idle(program, 70'000);
            before = memoryOf(program);
            printMemory("personal pages", before);
            const SwitchFigures in = switchOnce(program, QStringLiteral("command.admin"), 1500, 8000);
            if (!in.known || in.frames == 0) return;
            entered = true;
            // Halfway to the first timed refresh, then a refresh later each time.
            idle(program, kIntervalMs / 2);
            for (int i = 0; i <= refreshes; ++i) {
                if (i) idle(program, kIntervalMs);
                samples.push_back(memoryOf(program));
                printMemory(i ? qPrintable(QStringLiteral("after refresh %1").arg(i)) : "console loaded", samples.back());
            }
        });
        if (!figures) {
            state.SkipWithError(qPrintable(QStringLiteral("the program painted no main window with the document; see ") + computer.logFile()));
            return;
        }
        if (!entered || samples.size() < 2) {
            state.SkipWithError("the program did not enter the console (no command, no frame, or no administrator)");
            return;
        }
        state.counters["personalMB"] = before.resident.totalMB;
        state.counters["loadedMB"] = samples.front().resident.totalMB;
        state.counters["lastMB"] = samples.back().resident.totalMB;
        state.counters["firstRefreshAddedMB"] = samples[1].resident.totalMB - samples[0].resident.totalMB;
        state.counters["laterRefreshesAddedMB"] = samples.back().resident.totalMB - samples[1].resident.totalMB;
        state.counters["heapInUseAddedMB"] = samples.back().heapInUseMB - samples.front().heapInUseMB;
        // The program's own memory alone: the system may drop file pages (the libraries' code) of a
        // program that waits, which the total counts.
        state.counters["firstRefreshAddedAnonymousMB"] = samples[1].resident.anonymousMB - samples[0].resident.anonymousMB;
        state.counters["laterRefreshesAddedAnonymousMB"] = samples.back().resident.anonymousMB - samples[1].resident.anonymousMB;
        state.counters["load_avg"] = loadAverageNow();
        state.SetLabel(display.hasWindowManager() ? "on a display" : "on a display without a window manager (no timed refresh may run)");
    }
}
BENCHMARK(BM_RunningProgramConsoleMemoryOverRefreshes)->ArgName("refreshes")->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
