#pragma once

#include "agent/ReminderAgent.h"
#include "platform/DesktopNotifications.h"
#include "platform/Timers.h"
#include "support/PrivateBus.h"

#include <memory>

namespace apptest {

// A reminders agent of its own on a private bus, as the desktop runs one beside the application:
// its own connection and notification layer, its files in a folder of the test's.
struct ReminderAgentOnBus {
    QDBusConnection bus{QString()};
    std::unique_ptr<pennrook::platform::DesktopNotifications> notifications;
    std::unique_ptr<pennrook::agent::ReminderAgent> agent;

    // False when the agent could not take its name.
    bool start(testsupport::PrivateBus& privateBus, pennrook::platform::Timers& timers, const QString& folder)
    {
        agent.reset();
        notifications.reset();
        bus = privateBus.connect(QStringLiteral("agent"));
        notifications = std::make_unique<pennrook::platform::DesktopNotifications>(bus, QStringLiteral("Pennrook"), QString(),
                                                                                   timers);
        agent = std::make_unique<pennrook::agent::ReminderAgent>(bus, *notifications, timers,
                                                                 pennrook::agent::ReminderStore(folder));
        return agent->start();
    }
};

}  // namespace apptest
