#pragma once

#include "interface/AdminPageTable.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::features::admin {

using app::AdminPage;
using app::kDefaultAdminPage;

// The names, symbols and groups of the console's pages, read from their rows.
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

}  // namespace pennrook::features::admin
