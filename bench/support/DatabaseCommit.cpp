#include "support/DatabaseCommit.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

namespace pennrook::bench {

std::optional<double> databaseCommitMedianMs(const std::vector<double>& pausesMs)
{
    QTemporaryDir folder;
    static const char* script = R"py(
import sqlite3, statistics, sys, time
con = sqlite3.connect(sys.argv[1], isolation_level=None)
con.execute("PRAGMA journal_mode=WAL")
con.execute("PRAGMA synchronous=FULL")
con.execute("CREATE TABLE t(id INTEGER PRIMARY KEY, date TEXT, description TEXT, amount REAL)")
con.execute("BEGIN")
con.executemany("INSERT INTO t VALUES(?,?,?,?)",
                ((i, "2025-03-31", "Transaction %d" % i, i * 1.5) for i in range(45000)))
con.execute("COMMIT")
times = []
pauses = [float(p) / 1000 for p in sys.argv[3].split(",")] if len(sys.argv) > 3 and sys.argv[3] else []
for r in range(len(pauses) if pauses else int(sys.argv[2])):
    if pauses:
        time.sleep(pauses[r])
    t0 = time.perf_counter()
    con.execute("UPDATE t SET description=? WHERE id=?", ("Edited %d" % r, (r * 7919) % 45000))
    times.append((time.perf_counter() - t0) * 1000)
print("%.4f" % statistics.median(times))
)py";
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList pauses;
    for (const double ms : pausesMs) pauses.append(QString::number(ms, 'f', 3));
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script),
                                             folder.filePath(QStringLiteral("bench.sqlite")), QStringLiteral("31"),
                                             pauses.join(u',')});
    bool ok = python.waitForFinished(120000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    const double ms = ok ? python.readAllStandardOutput().trimmed().toDouble(&ok) : 0;
    if (!ok) return std::nullopt;
    return ms;
}

}  // namespace pennrook::bench
