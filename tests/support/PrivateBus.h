#pragma once

#include "privatebus/PrivateBus.h"

#include <QtCore/QString>

#include <memory>

namespace testsupport {

// A D-Bus message bus of the test's own (see privatebus/PrivateBus.h): the session bus or the
// system bus of a test's fake services.
using PrivateBus = pennrook::privatebus::PrivateBus;

// The session bus of a whole test program. Qt and GLib each keep the first session-bus connection
// of a process for the rest of its life, so when the tests of one program talk to services on the
// session bus (the private Secret Service), they all have to find them on one bus that lives as
// long as the program: the test main starts it, before anything connects, and points
// DBUS_SESSION_BUS_ADDRESS at it. Only the programs that ask for it pay for a bus.
namespace ProgramSessionBus {

// Asks for the bus; called before main, by a static initialiser of the support files that need it
// (so a program asks exactly when it links them). Returns true.
bool request();
// What the test main calls first: the bus when one was asked for, else nothing.
std::unique_ptr<PrivateBus> startIfRequested();
// The bus's address; empty when the program has none.
QString address();

}  // namespace ProgramSessionBus

}  // namespace testsupport
