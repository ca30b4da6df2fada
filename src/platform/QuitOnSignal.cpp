#include "platform/QuitOnSignal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pennrook::platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The write end the handler reaches; a handler may only touch what is async-signal-safe.
volatile std::sig_atomic_t writeEnd = -1;

void onSignal(int signal)
{
    const char byte = char(signal);
    if (writeEnd >= 0) (void)!::write(writeEnd, &byte, 1);
}

}  // namespace

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_ends) != 0) {
        std::perror("Pennrook: signals end the program without its quit");
        m_ends[0] = m_ends[1] = -1;
        return;
    }
    writeEnd = m_ends[1];
    m_notifier = new QSocketNotifier(m_ends[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignal::takeSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Once only: the second of a kind ends the program the usual way.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : kSignals) {
        // A signal ignored from the start (SIGINT of a program a script started in the background)
        // stays ignored.
        struct sigaction before = {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
        m_taken |= 1u << signal;
    }
}

QuitOnSignal::~QuitOnSignal()
{
    if (m_ends[0] < 0) return;
    for (const int signal : kSignals)
        if (m_taken & (1u << signal)) std::signal(signal, SIG_DFL);
    writeEnd = -1;
    ::close(m_ends[0]);
    ::close(m_ends[1]);
}

void QuitOnSignal::takeSignal()
{
    char bytes[16];
    while (::read(m_ends[0], bytes, sizeof bytes) > 0) {
    }
    QCoreApplication::quit();
}

}  // namespace pennrook::platform

#include "moc_QuitOnSignal.cpp"
