/*
 * Keeps handlers by name and carries figures from a second copy of the program to the first:
 * childFigures starts the copy, runChildMode finds the handler there, and what it prints comes
 * back split at spaces.
 */
#include "ChildMode.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>

#include <cstring>
#include <map>
#include <string>

namespace pennrook::bench {

namespace {

std::map<std::string, ChildMode>& modes()
{
    // Local to the function, so it is built on first use, even when another source's static
    // initialiser registers before this one's statics are set up.
    static std::map<std::string, ChildMode> registered;
    return registered;
}

}  // namespace

bool registerChildMode(const char* name, ChildMode mode)
{
    modes()[name] = mode;
    return true;
}

int runChildMode(int argc, char** argv)
{
    if (argc < 3 || std::strcmp(argv[1], "--child") != 0) return -1;
    const auto it = modes().find(argv[2]);
    // Not -1: main takes a negative result as leave to go on to the benchmarks.
    if (it == modes().end()) return 2;
    QStringList args;
    for (int i = 3; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    return it->second(args);
}

QByteArrayList childFigures(const char* name, qsizetype count, const QProcessEnvironment& environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::fromLatin1(name)});
    child.waitForFinished(120'000);
    const QByteArrayList figures = child.readAllStandardOutput().trimmed().split(' ');
    return figures.size() == count ? figures : QByteArrayList();
}

}  // namespace pennrook::bench
