#pragma once

#include "interface/Sections.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::features::admin {

using app::AdminPage;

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

// The page shown when the window holds none.
inline constexpr AdminPage kDefaultAdminPage = AdminPage::revenue;
inline AdminPage shownAdminPage(const std::optional<AdminPage>& page) { return page.value_or(kDefaultAdminPage); }

// The pages whose toolbar carries the display-currency menu.
bool adminPageShowsCurrency(AdminPage page);

}  // namespace pennrook::features::admin
