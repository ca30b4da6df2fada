/*
 * Turns the command line into a running development server. It tunes the allocator, checks the
 * options into a `devserver::Settings`, opens the database, and then either makes one admin key
 * and exits or listens and runs the Qt event loop. The first failure ends the process: exit code 2
 * for an option value that does not pass its check, 1 when the database, the key or the socket
 * fails. The server is constructed from the settings, so they must be complete before that point.
 * Results for a calling program go to standard output, complaints to standard error.
 */
#include "ConsoleGate.h"
#include "DevServer.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>
#include <QtCore/QStandardPaths>

#include <csignal>
#include <malloc.h>
#include <cstdio>

#include <sys/socket.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // A push carries the whole document twice (tens of megabytes for a large account), and its
    // request builds several JSON trees of it, millions of small blocks. With the C library's
    // defaults the heap hands what a request freed back to the system (trimming its top, unmapping
    // large blocks), and the next request faults every page in afresh: on a virtual machine that
    // took most of a large push's time, and grew faster than the document. Kept in the process, the
    // memory of one request serves the next. The price is a process that stays at its peak.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Setting these thresholds by hand also turns off glibc's own adjustment of the mmap
    // threshold, so the values hold for the whole run.
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    // Each time the heap grows it asks for 64 MiB more than needed, so a run of small allocations
    // costs few system calls.
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);

    // Must exist before `parser.process(app)` and the socket notifier below, which both depend on
    // it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pennrook-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pennrook development server (loopback only)"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1; 0 picks a free one."),
                                        QStringLiteral("port"), QStringLiteral("8765"));
    // GenericDataLocation does not contain the application name, so the folder is appended by
    // hand; changing `setApplicationName` would not move the database.
    const QCommandLineOption dataOption(
        QStringLiteral("data-dir"), QStringLiteral("Folder of the server's database."), QStringLiteral("dir"),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/pennrook-devserver"));
    const QCommandLineOption testModeOption(
        QStringLiteral("test-mode"),
        QStringLiteral("Enable the routes under /api/test/ (mail outbox, clock, fixtures). For automated tests only."));
    // The default is read from a default-constructed Settings, here and for the limits below, so
    // the number stands in one place and the help text shows the real one. It passes through the
    // same check as a typed value.
    const QCommandLineOption iterationsOption(QStringLiteral("password-iterations"),
                                              QStringLiteral("PBKDF2 rounds for new password hashes."),
                                              QStringLiteral("count"),
                                              QString::number(devserver::Settings{}.passwordIterations));
    const QCommandLineOption idleOption(QStringLiteral("session-idle-days"),
                                        QStringLiteral("Days a session may go unused before it ends."),
                                        QStringLiteral("days"), QString::number(devserver::Settings{}.sessionIdleDays));
    const QCommandLineOption cardArtOption(QStringLiteral("card-art-per-account"),
                                           QStringLiteral("Card pictures one account may keep at once."),
                                           QStringLiteral("count"), QString::number(devserver::Settings{}.cardArtPerAccount));
    const QCommandLineOption cardArtBytesOption(QStringLiteral("card-art-mib-per-account"),
                                                QStringLiteral("Mebibytes of card pictures one account may keep at once."),
                                                QStringLiteral("MiB"), QString::number(devserver::Settings{}.cardArtMiBPerAccount));
    const QCommandLineOption consoleDemoOption(
        QStringLiteral("console-demo"),
        QStringLiteral("Made-up plans, purchases and revenue for the administration console's reports."));
    const QCommandLineOption demoAccountsOption(
        QStringLiteral("console-demo-accounts"),
        QStringLiteral("Make this many synthetic accounts at start-up, for the console's users page."),
        QStringLiteral("count"), QStringLiteral("0"));
    const QCommandLineOption firstAdminOption(
        QStringLiteral("first-account-admin"),
        QStringLiteral("The first account registered in an empty database becomes an administrator."));
    const QCommandLineOption newAdminKeyOption(
        QStringLiteral("new-admin-key"),
        QStringLiteral("Make an admin API key with this name, print it once and exit."), QStringLiteral("name"));
    const QCommandLineOption noAccountsOption(
        QStringLiteral("no-accounts"), QStringLiteral("Play an admin app without accounts (its console has no retention report)."));
    parser.addOption(noAccountsOption);
    parser.addOption(consoleDemoOption);
    parser.addOption(firstAdminOption);
    parser.addOption(demoAccountsOption);
    parser.addOption(newAdminKeyOption);
    parser.addOption(portOption);
    parser.addOption(cardArtOption);
    parser.addOption(cardArtBytesOption);
    parser.addOption(dataOption);
    parser.addOption(testModeOption);
    parser.addOption(iterationsOption);
    parser.addOption(idleOption);
    // For `--help`, an unknown option or a missing value this call ends the process itself; the
    // code below sees only a command line that parsed.
    parser.process(app);

    bool portOk = false;
    // The upper bound matters because the port is later narrowed to 16 bits: 65536 would turn into
    // 0 and silently pick a free port.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "devserver: invalid port %s\n", qPrintable(devserver::logText(parser.value(portOption))));
        return 2;
    }

    devserver::Settings settings;
    settings.testMode = parser.isSet(testModeOption);
    settings.consoleDemo = parser.isSet(consoleDemoOption);
    settings.noAccounts = parser.isSet(noAccountsOption);
    settings.firstAccountAdmin = parser.isSet(firstAdminOption);
    bool demoAccountsOk = false;
    settings.consoleDemoAccounts = parser.value(demoAccountsOption).toInt(&demoAccountsOk);
    // `toInt` gives 0 for text that is no number, and 0 is a valid count here, so only the flag
    // tells "abc" from "0".
    if (!demoAccountsOk || settings.consoleDemoAccounts < 0 || settings.consoleDemoAccounts > 1'000'000) {
        std::fprintf(stderr, "devserver: invalid number of demo accounts %s\n",
                     qPrintable(devserver::logText(parser.value(demoAccountsOption))));
        return 2;
    }
    bool iterationsOk = false;
    settings.passwordIterations = parser.value(iterationsOption).toInt(&iterationsOk);
    if (!iterationsOk || settings.passwordIterations < 1) {
        std::fprintf(stderr, "devserver: invalid password iteration count %s\n",
                     qPrintable(devserver::logText(parser.value(iterationsOption))));
        return 2;
    }
    bool idleOk = false;
    settings.sessionIdleDays = parser.value(idleOption).toInt(&idleOk);
    // Zero days is refused here, while the two card picture limits below accept zero.
    if (!idleOk || settings.sessionIdleDays < 1 || settings.sessionIdleDays > 3650) {
        std::fprintf(stderr, "devserver: invalid session idle days %s\n", qPrintable(devserver::logText(parser.value(idleOption))));
        return 2;
    }
    bool cardArtOk = false;
    settings.cardArtPerAccount = parser.value(cardArtOption).toInt(&cardArtOk);
    if (!cardArtOk || settings.cardArtPerAccount < 0) {
        std::fprintf(stderr, "devserver: invalid card picture count %s\n",
                     qPrintable(devserver::logText(parser.value(cardArtOption))));
        return 2;
    }
    bool cardArtBytesOk = false;
    settings.cardArtMiBPerAccount = parser.value(cardArtBytesOption).toInt(&cardArtBytesOk);
    // The largest value accepted, 1,048,576 MiB, is 2^40 bytes and does not fit an int, so code
    // that turns this setting into bytes has to calculate in 64 bits.
    if (!cardArtBytesOk || settings.cardArtMiBPerAccount < 0 || settings.cardArtMiBPerAccount > 1024 * 1024) {
        std::fprintf(stderr, "devserver: invalid card picture allowance %s\n",
                     qPrintable(devserver::logText(parser.value(cardArtBytesOption))));
        return 2;
    }
    if (settings.testMode) std::fprintf(stderr, "devserver: test mode: /api/test/ routes are enabled\n");

    devserver::DevServer server(settings);
    if (auto opened = server.open(parser.value(dataOption)); !opened) {
        std::fprintf(stderr, "devserver: %s\n", qPrintable(devserver::logText(opened.error())));
        return 1;
    }
    // Making a key needs the open database but no socket, so this branch comes after `open` and
    // before `listen` and does not occupy the port.
    if (parser.isSet(newAdminKeyOption)) {
        // Shown this once: the database keeps only its digest.
        const auto made = devserver::createAdminKey(server, parser.value(newAdminKeyOption));
        if (!made) {
            std::fprintf(stderr, "devserver: the admin key could not be stored\n");
            return 1;
        }
        std::printf("%s\n", made->key.constData());
        return 0;
    }
    // Returns the port really bound, which differs from the requested one when that was 0; the
    // line printed below must use this value.
    auto bound = server.listen(quint16(port));
    if (!bound) {
        std::fprintf(stderr, "devserver: %s\n", qPrintable(bound.error()));
        return 1;
    }
    // Whoever started us reads the chosen port from this line.
    std::printf("listening on http://127.0.0.1:%u\n", unsigned(*bound));
    // Standard output is fully buffered when it is a pipe, and `exec` below does not return until
    // shutdown, so without the flush a waiting parent process would not see the line.
    std::fflush(stdout);

    // Stop cleanly on SIGTERM/SIGINT so SQLite closes its journal: the handler only writes a byte
    // to a pipe, the event loop reads it and quits.
    static int signalPipe[2];
    // The array is static because a signal handler cannot capture anything. If the pair cannot be
    // made, no handlers are installed and both signals keep their default action, ending the
    // process at once.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        // Index 1 is the end watched here, index 0 the one written to. The byte is not taken out
        // of the socket: its arrival alone triggers `quit`. The notifier belongs to `app`.
        auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
        for (int sig : {SIGTERM, SIGINT})
            std::signal(sig, [](int) {
                // Only async-signal-safe calls are allowed in here; `write` is one, while Qt
                // functions and `printf` are not.
                const char b = 1;
                [[maybe_unused]] auto n = ::write(signalPipe[0], &b, 1);
            });
    }
    // After `quit` this returns and the locals are destroyed in reverse order, so the server is
    // torn down while the application object still exists.
    return app.exec();
}
