/*
 * Supplies the fallback objects behind growth() and users(), so views can call either on a console
 * that overrides neither and need no null check. The two closed classes hold no state of their
 * own: lookups come back empty, setters drop their argument and coroutines finish at once. A
 * console with real pages overrides the accessors and these objects are then not reached through
 * it.
 */
#include "interface/AdminConsoleAccess.h"

#include "interface/AdminGrowthAccess.h"
#include "interface/AdminUsersAccess.h"

namespace pennrook::app {

namespace {

// No console behind it: every value its fallback (no accounts), and every action fails.
class ClosedAdminUsers final : public AdminUsersAccess {
public:
    void setUserSearch(const QString&) override {}
    // The co_return makes this a coroutine that completes without doing any work, so a caller
    // awaiting it simply carries on.
    QCoro::Task<> reloadUsers() override { co_return; }
    std::optional<model::admin::AdminUser> knownUser(const QString&) const override { return std::nullopt; }
    std::optional<model::admin::AdminUserDetail> detail(qint64) const override { return std::nullopt; }
    std::optional<model::admin::AdminUserHistory> history(const QString&) const override { return std::nullopt; }
    // No failure is reported even though history() is empty too: nothing was requested, so there
    // is no error to show.
    std::optional<QString> historyFailure(const QString&) const override { return std::nullopt; }
    bool isLoadingDetail(const QString&) const override { return false; }
    bool hasLoadedDetail(const QString&) const override { return false; }
    QCoro::Task<> loadHistory(model::admin::AdminUser, bool) override { co_return; }
    // False is the result for an action not carried out, so callers take their failure path; no
    // error text is set here.
    QCoro::Task<bool> openUser(QString) override { co_return false; }
    QCoro::Task<std::optional<model::admin::AdminUser>> findAccount(model::admin::AdminActivityEvent) override
    {
        co_return std::nullopt;
    }
    bool canChange(const model::admin::AdminUser&) const override { return false; }
    QCoro::Task<bool> changeUsername(model::admin::AdminUser, QString) override { co_return false; }
    QCoro::Task<bool> setPassword(model::admin::AdminUser, QString) override { co_return false; }
    QCoro::Task<bool> deleteUser(model::admin::AdminUser) override { co_return false; }
};

// No console behind it: every value its fallback (no reports, figures or testers), and operations
// that do nothing.
class ClosedAdminGrowth final : public AdminGrowthAccess {
public:
    QCoro::Task<> setDownloadsRange(model::admin::AdminDownloadsRange) override { co_return; }
    std::optional<model::admin::AdminDownloads> countryDownloads(const QString&) const override { return std::nullopt; }
    QCoro::Task<> loadCountryDownloads(QString) override { co_return; }
    std::optional<model::admin::AdminRevenue> revenuePage(const QString&) const override { return std::nullopt; }
    void setOverviewRolling(bool) override {}
    QCoro::Task<> selectPeriod(model::admin::AdminPeriod) override { co_return; }
    QCoro::Task<> loadMoreTesters() override { co_return; }
    QCoro::Task<bool> markTestersAdded(QList<qint64>) override { co_return false; }
    QCoro::Task<bool> sendInstallEmail(QList<qint64>) override { co_return false; }
    QCoro::Task<bool> deleteTester(qint64) override { co_return false; }
};

}  // namespace

// The static is built on the first call and lives until the program ends, so the reference
// outlasts the console it came from. All consoles using this default share the one object, which
// is harmless only while it stays stateless.
AdminGrowthAccess& AdminConsoleAccess::growth()
{
    static ClosedAdminGrowth closed;
    return closed;
}

AdminUsersAccess& AdminConsoleAccess::users()
{
    static ClosedAdminUsers closed;
    return closed;
}

}  // namespace pennrook::app

#include "moc_AdminConsoleAccess.cpp"
