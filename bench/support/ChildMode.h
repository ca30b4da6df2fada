#pragma once

#include <QtCore/QByteArrayList>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStringList>

namespace pennrook::bench {

// Some figures are only honest in a fresh process (a cold start: nothing of the heap touched yet).
// A benchmark program starts itself again as `PROGRAM --child NAME ARGS...`; its main() then runs
// the handler registered under NAME instead of the benchmarks, and the handler prints its figures
// on standard output for the parent to read.
using ChildMode = int (*)(const QStringList& args);

// Registers `mode` under `name` (call it from a static initialiser); returns true.
bool registerChildMode(const char* name, ChildMode mode);

// Runs the child mode named in argv when the program was started as a child; -1 when it was not.
int runChildMode(int argc, char** argv);

// Starts this program again as the child mode `name` (in `environment`), waits for it and gives the
// figures it printed, split at spaces; fewer than `count` when it printed fewer or failed.
QByteArrayList childFigures(const char* name, qsizetype count,
                            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

}  // namespace pennrook::bench
