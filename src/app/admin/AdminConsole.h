#pragma once

#include <memory>

namespace pennrook::platform {
class UserDefaults;
}
namespace pennrook::server {
class APIClient;
}

namespace pennrook::app::admin {

class AdminApps;
class AdminKeyStore;
class AdminStore;

// What the console keeps while it is open for one signed-in administrator: the registry of admin
// apps and the store of their figures. The app model makes it when the console is first opened (or
// a moment ahead of that, for the window to make its views while it is quiet; nothing is loaded
// until the console is entered) and drops it at sign-out and at an account switch, so one
// administrator's view of other people's accounts never outlives the session.
class AdminConsole {
public:
    AdminConsole(server::APIClient& client, platform::UserDefaults& defaults, AdminKeyStore& keys);
    ~AdminConsole();

    AdminApps& apps() const { return *m_apps; }
    AdminStore& store() const { return *m_store; }

private:
    class StillMemory;
    std::unique_ptr<AdminApps> m_apps;
    std::unique_ptr<AdminStore> m_store;
    std::unique_ptr<StillMemory> m_stillMemory;
};

}  // namespace pennrook::app::admin
