#include "app/admin/AdminConsoleBridge.h"

#include "app/admin/AdminApps.h"
#include "app/admin/AdminOpenConsole.h"
#include "app/admin/AdminStore.h"
#include "model/admin/AdminAccounts.h"

namespace pennrook::app::admin {

namespace {

// The console while none is open: every value its fallback (nothing loaded), and actions that do
// nothing or fail; what it lends the growth and users pages are the interface's closed accesses.
class ClosedAdminConsole final : public AdminConsoleAccess {
public:
    std::optional<QString> pageFailure(AdminPage) const override { return std::nullopt; }
    void setActionError(std::optional<QString>) override {}
    QCoro::Task<> refresh(AdminPage, bool, bool) override { co_return; }
    QCoro::Task<> reload(AdminPage) override { co_return; }

    void selectScope(const QString&) override {}
    bool acceptsAddress(const QString& typed) const override { return normalizedBaseURL(typed).has_value(); }
    QCoro::Task<QSet<QString>> appsWithKeys() override { co_return {}; }
    // An empty failure: the console went before anything was kept.
    QCoro::Task<std::expected<void, QString>> connectApp(AdminAppForm, std::optional<QString>,
                                                         platform::CancellationToken) override
    {
        co_return std::unexpected(QString());
    }
    // Nothing is left to remove, and no key failed to go.
    QCoro::Task<bool> removeApp(QString) override { co_return true; }
};

std::unique_ptr<AdminConsoleAccess> closedAdminConsole() { return std::make_unique<ClosedAdminConsole>(); }

}  // namespace

AdminConsoleBridge::AdminConsoleBridge(QObject* parent)
    : AdminConsoleAccess(parent),
      m_console(closedAdminConsole()),
      m_target(*this, *m_console),
      m_growth(m_console->growth()),
      m_users(m_console->users())
{
}

AdminConsoleBridge::~AdminConsoleBridge() = default;

void AdminConsoleBridge::attach(AdminStore* store)
{
    if (store == m_store) return;
    follow(store, store ? openAdminConsole(*store) : closedAdminConsole());
    // Every page shows another console now: the users and growth bridges tell their pages, then the
    // console tells the rest.
    Q_EMIT m_users.openChanged();
    Q_EMIT m_growth.downloadsChanged();
    Q_EMIT m_growth.retentionChanged();
    Q_EMIT m_growth.figuresChanged();
    Q_EMIT m_growth.testersChanged();
    Q_EMIT openChanged();
}

void AdminConsoleBridge::follow(AdminStore* store, std::unique_ptr<AdminConsoleAccess> console)
{
    disconnect(m_storeEnd);
    m_store = store;
    m_target.follow(*console);
    m_growth.follow(console->growth());
    m_users.follow(console->users());
    m_console = std::move(console);  // the one before goes once nothing answers from it
    if (!store) return;
    // The console is dropped without a word to the bridge: its store's end says so, and the open
    // console over it goes with it.
    m_storeEnd = connect(store, &QObject::destroyed, this, [this] {
        follow(nullptr, closedAdminConsole());
        Q_EMIT m_users.openChanged();
        Q_EMIT openChanged();
    });
}

}  // namespace pennrook::app::admin

#include "moc_AdminConsoleBridge.cpp"
