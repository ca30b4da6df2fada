/*
 * Starts a private bus and keyring if a benchmark asked for them during static initialisation, and
 * keeps the first error for main to print once the application object exists.
 */
#include "PrivateSecretService.h"

#include <cstring>

namespace pennrook::bench {

namespace {

bool& secretServiceRequested()
{
    static bool requested = false;
    return requested;
}

}  // namespace

PrivateSecretService::PrivateSecretService()
{
    if (!m_bus.isReady()) {
        m_error = m_bus.error();
        return;
    }
    // In the environment, the address reaches this program's later connections and the child
    // processes that inherit it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    m_keyring = std::make_unique<privatebus::UnlockedKeyring>(m_bus.address(), "pennrook-bench");
    if (!m_keyring->isStarted()) m_error = m_keyring->error();
}

PrivateSecretService::~PrivateSecretService() = default;

bool PrivateSecretService::waitUntilReady()
{
    // Also covers a bus that did not start, in which case `m_keyring` is still null.
    if (!m_error.isEmpty()) return false;
    // Over a connection of its own: the program's default connection is the benchmarks' to make.
    if (!m_keyring->waitUntilServing()) m_error = m_keyring->error();
    return m_error.isEmpty();
}

bool requestPrivateSecretService()
{
    secretServiceRequested() = true;
    return true;
}

std::unique_ptr<PrivateSecretService> startPrivateSecretServiceIfRequested(int argc, char** argv)
{
    if (!secretServiceRequested()) return nullptr;
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return nullptr;
    return std::make_unique<PrivateSecretService>();
}

}  // namespace pennrook::bench
