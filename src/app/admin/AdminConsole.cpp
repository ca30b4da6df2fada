#include "app/admin/AdminConsole.h"

#include "app/admin/AdminApps.h"
#include "app/admin/AdminStore.h"
#include "platform/HeapTuning.h"

#include <QtCore/QThreadPool>
#include <QtCore/QTimer>

namespace pennrook::app::admin {

namespace {
// How long the console's figures stay still after a refresh before the memory it freed goes back.
constexpr int kConsoleStillMs = 1000;
}  // namespace

// A refresh reads every app's reports again (the accounts' pages, the revenue, the daily series)
// beside the ones shown, and frees the old ones once the new are in: the heap, told to keep what it
// frees for the next allocations (keepFreedHeapMemory), then held that peak resident, a few
// megabytes more after each refresh though every refresh brought the same figures. Once the
// console is still after a refresh, the free memory goes back to the system, off the GUI thread.
class AdminConsole::StillMemory {
public:
    explicit StillMemory(AdminStore& store)
    {
        m_still.setSingleShot(true);
        m_still.setInterval(kConsoleStillMs);
        QObject::connect(&m_still, &QTimer::timeout, [] { QThreadPool::globalInstance()->start([] { platform::returnFreedHeapMemory(); }); });
        QObject::connect(&store, &AdminStore::progressChanged, &m_still, [this, &store] {
            if (store.isRefreshing() || store.isLoadingUsers()) {
                m_still.stop();
                m_loaded = true;
            } else if (std::exchange(m_loaded, false)) {
                m_still.start();
            }
        });
    }

private:
    QTimer m_still;
    bool m_loaded = false;  // a load ran since the memory last went back
};

AdminConsole::AdminConsole(server::APIClient& client, platform::UserDefaults& defaults, AdminKeyStore& keys)
    : m_apps(std::make_unique<AdminApps>(defaults, keys)),
      m_store(std::make_unique<AdminStore>(std::make_shared<BuiltInRequester>(client), *m_apps, defaultRemoteRequesters())),
      m_stillMemory(std::make_unique<StillMemory>(*m_store))
{
}

// The store goes first: its loads still in flight end when it does.
AdminConsole::~AdminConsole()
{
    m_stillMemory.reset();
    m_store.reset();
}

}  // namespace pennrook::app::admin
