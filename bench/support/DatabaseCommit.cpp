/*
 * Times a database's commits in a python3 process and sets them beside a benchmark's own edits.
 * Both measuring functions go through runScript, which passes the steps as text and reads back one
 * median per kind. The paced one first checks the kinds and repeats the pauses until the rarest
 * kind has enough commits; reportDatabaseAtTheEditsPace turns its medians into counters and
 * ratios. A failed run gives nullopt, and then no counters are set.
 */
#include "support/DatabaseCommit.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <algorithm>

namespace pennrook::bench {

namespace {

// Prints the median of the commits after each kind of pause, kinds in order, apart by spaces; with
// no pauses, 31 commits one after another, as one kind.
const char* const kScript = R"py(
import sqlite3, statistics, sys, time
con = sqlite3.connect(sys.argv[1], isolation_level=None)
con.execute("PRAGMA journal_mode=WAL")
con.execute("PRAGMA synchronous=FULL")
con.execute("CREATE TABLE t(id INTEGER PRIMARY KEY, date TEXT, description TEXT, amount REAL)")
con.execute("BEGIN")
con.executemany("INSERT INTO t VALUES(?,?,?,?)",
                ((i, "2025-03-31", "Transaction %d" % i, i * 1.5) for i in range(45000)))
con.execute("COMMIT")
kinds = int(sys.argv[2])
steps = [(float(p) / 1000, int(k)) for p, k in (s.split(":") for s in sys.argv[3].split(","))] if sys.argv[3] else []
times = [[] for _ in range(kinds)]
for r, (pause, kind) in enumerate(steps if steps else [(None, 0)] * 31):
    if pause is not None:
        time.sleep(pause)
    t0 = time.perf_counter()
    con.execute("UPDATE t SET description=? WHERE id=?", ("Edited %d" % r, (r * 7919) % 45000))
    times[kind].append((time.perf_counter() - t0) * 1000)
print(" ".join("%.4f" % statistics.median(t) for t in times))
)py";

// `steps` holds pause:kind pairs, the pause in milliseconds: "12.500:0,3.000:1" is a commit of
// kind 0 after 12.5 ms, then one of kind 1 after 3 ms.
std::optional<std::vector<double>> runScript(const QString& steps, int kinds)
{
    // Declared before the process, so destroyed after it: a script still running at the timeout is
    // killed by QProcess's destructor before its database's folder is removed.
    QTemporaryDir folder;
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kScript),
                                             folder.filePath(QStringLiteral("bench.sqlite")), QString::number(kinds),
                                             steps});
    if (!python.waitForFinished(300000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return std::nullopt;
    const QStringList printed = QString::fromUtf8(python.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (printed.size() != kinds) return std::nullopt;
    std::vector<double> medians;
    for (const QString& text : printed) {
        bool ok = false;
        medians.push_back(text.toDouble(&ok));
        if (!ok) return std::nullopt;
    }
    return medians;
}

}  // namespace

std::optional<double> databaseCommitMedianMs()
{
    const auto medians = runScript(QString(), 1);
    if (!medians) return std::nullopt;
    return medians->front();
}

std::optional<std::vector<double>> databaseCommitMediansAtPaceMs(const std::vector<PausedCommit>& pauses, int kinds,
                                                                 int atLeast)
{
    std::vector<int> perRun(size_t(std::max(kinds, 0)), 0);
    for (const PausedCommit& p : pauses) {
        if (p.kind < 0 || p.kind >= kinds) return std::nullopt;
        ++perRun[size_t(p.kind)];
    }
    // A kind without a pause would leave the script a median of nothing to take, and its zero
    // would be the divisor below.
    if (kinds <= 0 || std::ranges::find(perRun, 0) != perRun.end()) return std::nullopt;
    const int fewest = *std::ranges::min_element(perRun);
    // Rounded up for the rarest kind: with 21 wanted and 4 of it per pass, (21 + 4 - 1) / 4 = 6
    // passes give 24 commits, where 5 would give only 20.
    const int runs = (std::max(atLeast, 1) + fewest - 1) / fewest;
    QStringList steps;
    for (int run = 0; run < runs; ++run)
        for (const PausedCommit& p : pauses)
            steps.append(QString::number(p.pauseMs, 'f', 3) + u':' + QString::number(p.kind));
    return runScript(steps.join(u','), kinds);
}

void reportDatabaseAtTheEditsPace(benchmark::State& state, const std::vector<PausedCommit>& pauses,
                                  const std::vector<std::string>& kindNames, const std::vector<EditMedian>& medians)
{
    const int kinds = int(kindNames.size());
    const auto database = databaseCommitMediansAtPaceMs(pauses, kinds);
    if (!database) return;
    for (int kind = 0; kind < kinds; ++kind) {
        std::vector<double> own;
        for (const PausedCommit& p : pauses)
            if (p.kind == kind) own.push_back(p.pauseMs);
        std::ranges::sort(own);
        const size_t n = own.size();
        const std::string& name = kindNames[size_t(kind)];
        // `own` is not empty here, as a kind without pauses gave nullopt above. An even count
        // takes the mean of the middle two: 10, 20, 30, 40 gives 25.
        state.counters[name + "_pause_median_ms"] = n % 2 ? own[n / 2] : (own[n / 2 - 1] + own[n / 2]) / 2;
        state.counters["database_after_" + name + "_pause_ms"] = (*database)[size_t(kind)];
    }
    for (const EditMedian& m : medians) {
        // The script prints four decimals, so a tiny median can read as 0, which must not become a
        // divisor.
        if (m.kind < 0 || m.kind >= kinds || (*database)[size_t(m.kind)] <= 0) continue;
        state.counters["x_database_after_" + kindNames[size_t(m.kind)] + "_pause" + m.stage] =
            m.ms / (*database)[size_t(m.kind)];
    }
    state.counters["goal_x_database_after_its_pause"] = 2;
}

}  // namespace pennrook::bench
