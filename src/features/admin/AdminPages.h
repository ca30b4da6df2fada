#pragma once

#include "interface/AdminPageTable.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

class QWidget;

namespace pennrook::app {
class AdminConsoleAccess;
class AppEvents;
class SessionState;
class WindowNavigation;
}  // namespace pennrook::app

namespace pennrook::features::admin {

using app::AdminPage;
using app::kDefaultAdminPage;

// Every console page in the sidebar's order.
const QList<AdminPage>& allAdminPages();
QString adminPageRawValue(AdminPage page);
// Only an exact, case-sensitive raw value names a page.
std::optional<AdminPage> adminPageFromRawValue(const QString& raw);
QString adminPageTitle(AdminPage page);
QString adminPageSymbol(AdminPage page);

struct AdminPageGroup {
    QString title;
    QList<AdminPage> pages;
};
// "Workspace" and "Manage".
const QList<AdminPageGroup>& adminPageGroups();

inline AdminPage shownAdminPage(const std::optional<AdminPage>& page) { return page.value_or(kDefaultAdminPage); }

// The pages whose toolbar carries the display-currency menu.
bool adminPageShowsCurrency(AdminPage page);

// What a page's view is made with.
struct AdminPageContext {
    app::AdminConsoleAccess& console;
    app::WindowNavigation& navigation;
    app::AppEvents& events;
    app::SessionState& session;
    std::function<QDateTime()> now;  // the pages' clock; the system's when empty
};

// The view of the page; a page without a view of its own shows its scaffold and empty state.
QWidget* makeAdminPageView(AdminPage page, const AdminPageContext& context, QWidget* parent);

}  // namespace pennrook::features::admin
