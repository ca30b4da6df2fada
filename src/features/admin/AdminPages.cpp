/*
 * Ties each console page to the function that builds its widget. The table is indexed by the
 * page's enum value, so finding a maker is one array access with no search, and a compile-time
 * check keeps index and value in step. makeAdminPageView passes page, context and parent to that
 * maker, or builds the empty scaffold when the entry has none.
 */
#include "features/admin/AdminPages.h"

#include "features/admin/AdminAlertsPage.h"
#include "features/admin/AdminDownloadsPage.h"
#include "features/admin/AdminErrorLogPage.h"
#include "features/admin/AdminFeedbackPage.h"
#include "features/admin/AdminOverviewPage.h"
#include "features/admin/AdminRetentionPage.h"
#include "features/admin/AdminRevenuePage.h"
#include "features/admin/AdminScaffold.h"
#include "features/admin/AdminSettingsPage.h"
#include "features/admin/AdminTestersPage.h"
#include "features/admin/AdminTransactionsPage.h"
#include "features/admin/AdminUsersView.h"
#include "interface/AdminPageTable.h"
#include "interface/WindowNavigation.h"

namespace pennrook::features::admin {

namespace {

using app::AdminPage;
using C = AdminPageContext;

// The lambdas capture nothing and take what they need from the context at the call, which lets the
// whole table be a compile-time constant.
constexpr AdminPageView kViews[] = {
    {AdminPage::overview,
     [](AdminPage, const C& c, QWidget* parent) -> QWidget* {
         return new AdminOverviewPage(c.console, c.navigation, parent, c.now);
     }},
    {AdminPage::users,
     [](AdminPage, const C& c, QWidget* parent) -> QWidget* { return new AdminUsersView(c.console, c.navigation, parent); }},
    {AdminPage::downloads,
     [](AdminPage, const C& c, QWidget* parent) -> QWidget* {
         auto* downloads = new AdminDownloadsPage(c.console, parent);
         // The lambda below runs long after this maker has returned, so it holds a pointer to the
         // navigation object and not the context reference. The navigation must outlive the page;
         // the page is also the connection's context object, so the link ends with it.
         app::WindowNavigation* navigation = &c.navigation;
         QObject::connect(downloads, &AdminDownloadsPage::retentionAsked, downloads,
                          [navigation] { navigation->setAdminPage(AdminPage::retention); });
         return downloads;
     }},
    {AdminPage::retention,
     [](AdminPage, const C& c, QWidget* parent) -> QWidget* { return new AdminRetentionPage(c.console, parent, c.now); }},
    {AdminPage::revenue,
     [](AdminPage, const C& c, QWidget* parent) -> QWidget* {
         return new AdminRevenuePage(c.console, c.navigation, parent, c.now);
     }},
    {AdminPage::transactions,
     [](AdminPage, const C& c, QWidget* parent) -> QWidget* {
         return new AdminTransactionsPage(c.console, c.navigation, parent, c.now);
     }},
    {AdminPage::alerts,
     [](AdminPage, const C& c, QWidget* parent) -> QWidget* { return new AdminAlertsPage(c.console, parent); }},
    {AdminPage::settings,
     [](AdminPage, const C& c, QWidget* parent) -> QWidget* {
         return new AdminSettingsPage(c.console, c.navigation, c.events, c.session, parent);
     }},
    {AdminPage::feedback,
     [](AdminPage, const C& c, QWidget* parent) -> QWidget* { return new AdminFeedbackPage(c.console, parent, c.now); }},
    {AdminPage::testers,
     [](AdminPage, const C& c, QWidget* parent) -> QWidget* { return new AdminTestersPage(c.console, parent); }},
    {AdminPage::errors,
     [](AdminPage, const C& c, QWidget* parent) -> QWidget* { return new AdminErrorLogPage(c.console, parent, c.now); }},
};

// One entry for each page, standing where the page's row stands, so a page's view is found by its
// value and a page added to the table without an entry here does not build. A page without a view
// of its own (no maker) shows its scaffold and its row's empty state.
constexpr bool oneViewPerPage()
{
    // The expected size comes from the last enum value, so errors has to stay last: with 11
    // entries it must be 10.
    if (std::size(kViews) != static_cast<std::size_t>(AdminPage::errors) + 1) return false;
    // Swapping the users and downloads entries, for example, would put value 2 at index 1 and stop
    // the build.
    for (std::size_t i = 0; i < std::size(kViews); ++i)
        if (static_cast<std::size_t>(kViews[i].page) != i) return false;
    return true;
}
static_assert(oneViewPerPage());

}  // namespace

std::span<const AdminPageView> adminPageViews() { return kViews; }

QWidget* makeAdminPageView(AdminPage page, const AdminPageContext& context, QWidget* parent)
{
    // The index is not range-checked here, so page must be one of the enum's named values.
    if (const AdminPageMaker make = kViews[static_cast<std::size_t>(page)].make) return make(page, context, parent);
    return makeEmptyAdminPage(context.console, page, parent);
}

}  // namespace pennrook::features::admin
