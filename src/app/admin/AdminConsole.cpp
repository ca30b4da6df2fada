#include "app/admin/AdminConsole.h"

#include "app/admin/AdminApps.h"
#include "app/admin/AdminStore.h"

namespace pennrook::app::admin {

AdminConsole::AdminConsole(server::APIClient& client, platform::UserDefaults& defaults, AdminKeyStore& keys)
    : m_apps(std::make_unique<AdminApps>(defaults, keys)),
      m_store(std::make_unique<AdminStore>(std::make_shared<BuiltInRequester>(client), *m_apps, defaultRemoteRequesters()))
{
}

// The store goes first: its loads still in flight end when it does.
AdminConsole::~AdminConsole() { m_store.reset(); }

}  // namespace pennrook::app::admin
