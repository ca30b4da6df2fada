/*
 * Holds one flag and one address for the process, and starts a bus only when the flag was set
 * before.
 */
#include "support/PrivateBus.h"

namespace testsupport {

namespace ProgramSessionBus {

namespace {

// Built on first call, so a static initialiser in another source file can set it whatever the
// initialisation order.
bool& requested()
{
    static bool asked = false;
    return asked;
}

QString& programBusAddress()
{
    static QString address;
    return address;
}

}  // namespace

bool request()
{
    requested() = true;
    return true;
}

std::unique_ptr<PrivateBus> startIfRequested()
{
    if (!requested()) return nullptr;
    auto bus = std::make_unique<PrivateBus>(PrivateBus::Kind::session);
    if (!bus->isReady()) {
        qWarning("the test program's session bus did not start: %s", qPrintable(bus->error()));
        return nullptr;
    }
    // Stored only once the bus is ready; after a failed start address() stays empty.
    programBusAddress() = bus->address();
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address().toUtf8());
    return bus;
}

QString address() { return programBusAddress(); }

}  // namespace ProgramSessionBus

}  // namespace testsupport
