/*
 * Answers questions about the console's pages by reading the rows of one shared table, so order,
 * raw values, titles and groups come from the same place. The two lists are built from it once, on
 * first use.
 */
#include "features/admin/kit/AdminPageNames.h"

namespace pennrook::features::admin {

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
            // A new group starts where the title changes, so the rows of a group must stand
            // together: titles A, A, B give two groups, while A, B, A would give three, with A
            // twice.
            if (list.isEmpty() || list.back().title != title) list.append({title, {}});
            list.back().pages.append(row.page);
        }
        return list;
    }();
    return groups;
}

bool adminPageShowsCurrency(AdminPage page) { return app::adminPageRow(page).showsCurrency; }

}  // namespace pennrook::features::admin
