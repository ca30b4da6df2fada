#include "platform/UserDefaults.h"

#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

using pennrook::platform::UserDefaults;

// Reading a preference is on many paint paths: it must stay a hash lookup.
static void BM_DefaultsBoolRead(benchmark::State& state)
{
    QTemporaryDir dir;
    UserDefaults d(dir.filePath(QStringLiteral("d.json")));
    d.setBool(QStringLiteral("app.pennrook.showDecimals"), true);
    const QString key = QStringLiteral("app.pennrook.showDecimals");
    for (auto _ : state) benchmark::DoNotOptimize(d.boolValue(key));
}
BENCHMARK(BM_DefaultsBoolRead);

// Every write replaces the file atomically.
static void BM_DefaultsWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    UserDefaults d(dir.filePath(QStringLiteral("d.json")));
    for (int i = 0; i < 50; ++i) d.setString(QStringLiteral("key.%1").arg(i), QStringLiteral("value"));
    qint64 n = 0;
    for (auto _ : state) d.setInt(QStringLiteral("counter"), ++n);
}
BENCHMARK(BM_DefaultsWrite);
