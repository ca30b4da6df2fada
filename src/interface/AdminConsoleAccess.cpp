#include "interface/AdminConsoleAccess.h"

#include "interface/AdminUsersAccess.h"

namespace pennrook::app {

namespace {

// No console behind it: every list is empty and every action fails.
class ClosedAdminUsers final : public AdminUsersAccess {
public:
    bool isOpen() const override { return false; }
    QList<model::admin::AdminUser> users() const override { return {}; }
    bool isLoadingUsers() const override { return false; }
    bool hasPendingUserPages() const override { return false; }
    QString userSearch() const override { return {}; }
    void setUserSearch(const QString&) override {}
    QCoro::Task<> reloadUsers() override { co_return; }
    std::optional<model::admin::AdminUser> knownUser(const QString&) const override { return std::nullopt; }
    std::optional<model::admin::AdminUserDetail> detail(qint64) const override { return std::nullopt; }
    std::optional<model::admin::AdminUserHistory> history(const QString&) const override { return std::nullopt; }
    std::optional<QString> historyFailure(const QString&) const override { return std::nullopt; }
    bool isLoadingDetail(const QString&) const override { return false; }
    bool hasLoadedDetail(const QString&) const override { return false; }
    QCoro::Task<> loadHistory(model::admin::AdminUser, bool) override { co_return; }
    QCoro::Task<> openUser(qint64) override { co_return; }
    QCoro::Task<std::optional<model::admin::AdminUser>> findAccount(model::admin::AdminActivityEvent) override
    {
        co_return std::nullopt;
    }
    bool canChange(const model::admin::AdminUser&) const override { return false; }
    QCoro::Task<bool> changeUsername(model::admin::AdminUser, QString) override { co_return false; }
    QCoro::Task<bool> setPassword(model::admin::AdminUser, QString) override { co_return false; }
    QCoro::Task<bool> deleteUser(model::admin::AdminUser) override { co_return false; }
};

}  // namespace

AdminUsersAccess& AdminConsoleAccess::users()
{
    static ClosedAdminUsers closed;
    return closed;
}

}  // namespace pennrook::app
