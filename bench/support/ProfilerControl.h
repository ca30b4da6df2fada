#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <cstdio>

namespace pennrook::bench {

// A profiler started disabled with a control pipe (perf record --control fifo:PATH -D -1) records
// only what the benchmark enables: PENNROOK_BENCH_PROFILER_CONTROL names that pipe. "enable" and
// "disable" are perf's own commands.
inline void tellProfiler(const char* command)
{
    const QByteArray path = qgetenv("PENNROOK_BENCH_PROFILER_CONTROL");
    if (path.isEmpty()) return;
    if (std::FILE* control = std::fopen(path.constData(), "w")) {
        std::fprintf(control, "%s\n", command);
        std::fclose(control);
    }
}

}  // namespace pennrook::bench
