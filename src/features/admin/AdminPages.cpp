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
#include "interface/WindowNavigation.h"

namespace pennrook::features::admin {

namespace {

using Maker = QWidget* (*)(const AdminPageContext&, QWidget*);

// The view of each page, in the page table's order.
constexpr Maker kMakers[] = {
    [](const AdminPageContext& c, QWidget* parent) -> QWidget* {
        return new AdminOverviewPage(c.console, c.navigation, parent, c.now);
    },
    [](const AdminPageContext& c, QWidget* parent) -> QWidget* { return new AdminUsersView(c.console, c.navigation, parent); },
    [](const AdminPageContext& c, QWidget* parent) -> QWidget* {
        auto* downloads = new AdminDownloadsPage(c.console, parent);
        app::WindowNavigation* navigation = &c.navigation;
        QObject::connect(downloads, &AdminDownloadsPage::retentionAsked, downloads,
                         [navigation] { navigation->setAdminPage(AdminPage::retention); });
        return downloads;
    },
    [](const AdminPageContext& c, QWidget* parent) -> QWidget* { return new AdminRetentionPage(c.console, parent, c.now); },
    [](const AdminPageContext& c, QWidget* parent) -> QWidget* {
        return new AdminRevenuePage(c.console, c.navigation, parent, c.now);
    },
    [](const AdminPageContext& c, QWidget* parent) -> QWidget* {
        return new AdminTransactionsPage(c.console, c.navigation, parent, c.now);
    },
    [](const AdminPageContext& c, QWidget* parent) -> QWidget* { return new AdminAlertsPage(c.console, parent); },
    [](const AdminPageContext& c, QWidget* parent) -> QWidget* {
        return new AdminSettingsPage(c.console, c.navigation, c.events, c.session, parent);
    },
    [](const AdminPageContext& c, QWidget* parent) -> QWidget* { return new AdminFeedbackPage(c.console, parent, c.now); },
    [](const AdminPageContext& c, QWidget* parent) -> QWidget* { return new AdminTestersPage(c.console, parent); },
    [](const AdminPageContext& c, QWidget* parent) -> QWidget* { return new AdminErrorLogPage(c.console, parent, c.now); },
};
static_assert(std::size(kMakers) == static_cast<std::size_t>(AdminPage::errors) + 1);

}  // namespace

const QList<AdminPage>& allAdminPages()
{
    static const QList<AdminPage> pages = [] {
        QList<AdminPage> list;
        for (const app::AdminPageRow& row : app::adminPageRows()) list.append(row.page);
        return list;
    }();
    return pages;
}

QString adminPageRawValue(AdminPage page) { return QString::fromLatin1(app::adminPageRow(page).raw); }

std::optional<AdminPage> adminPageFromRawValue(const QString& raw)
{
    for (const app::AdminPageRow& row : app::adminPageRows())
        if (raw == QLatin1StringView(row.raw)) return row.page;
    return std::nullopt;
}

QString adminPageTitle(AdminPage page) { return QString::fromLatin1(app::adminPageRow(page).title); }
QString adminPageSymbol(AdminPage page) { return QString::fromLatin1(app::adminPageRow(page).symbol); }

const QList<AdminPageGroup>& adminPageGroups()
{
    static const QList<AdminPageGroup> groups = [] {
        QList<AdminPageGroup> list;
        for (const app::AdminPageRow& row : app::adminPageRows()) {
            const QString title = app::adminPageGroupTitle(row.group);
            if (list.isEmpty() || list.back().title != title) list.append({title, {}});
            list.back().pages.append(row.page);
        }
        return list;
    }();
    return groups;
}

bool adminPageShowsCurrency(AdminPage page) { return app::adminPageRow(page).showsCurrency; }

QWidget* makeAdminPageView(AdminPage page, const AdminPageContext& context, QWidget* parent)
{
    if (const Maker make = kMakers[static_cast<std::size_t>(page)]) return make(context, parent);
    return makeEmptyAdminPage(context.console, page, parent);
}

}  // namespace pennrook::features::admin
