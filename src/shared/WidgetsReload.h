#pragma once

#include <QtDBus/QDBusConnection>

namespace pennrook::shared {

// The application's request that the widget host re-reads the snapshot: a signal on the session
// bus, sent after every stored snapshot and every clearing. It carries nothing (the host reads the
// files again), so a host that missed one loses only a moment: it also watches the snapshot file.
struct WidgetsReload {
    static constexpr const char* kPath = "/org/pennrook/Widgets";
    static constexpr const char* kInterface = "org.pennrook.Widgets1";
    static constexpr const char* kSignal = "Reload";

    // Sends the signal on `bus`; false when the bus is not connected or refused it. Never waits.
    static bool send(const QDBusConnection& bus);
};

}  // namespace pennrook::shared
