#include "FuzzSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace pennrook::fuzz {

namespace {

void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::abort();
}

// The application object is made on first use, so a target that asks for the Gui one must ask
// before anything else.
void start(bool gui)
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
    static const std::unique_ptr<QCoreApplication> app =
        gui ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pennrook"));
}

}  // namespace

void initialize() { start(false); }

void initializeGui() { start(true); }

QString emptyFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid()) fail("no temporary folder");
    // By its whole path: QDir takes a name that starts with ":" for one of its resources.
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden)) QFile::remove(folder.path() + u'/' + name);
    return folder.path();
}

void writeFile(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
        fail("cannot write the input's file");
}

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace pennrook::fuzz
