#include "FuzzSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace pennrook::fuzz {

namespace {

void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::abort();
}

}  // namespace

void initialize()
{
    static bool done = false;
    if (done) return;
    done = true;

    // Lives as long as the process.
    static QTemporaryDir home;
    if (!home.isValid()) fail("no temporary folder");
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, home.path().toLocal8Bit());
    qInstallMessageHandler(quietMessages);

    static int argc = 1;
    static char name[] = "pennrook-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pennrook"));
}

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace pennrook::fuzz
