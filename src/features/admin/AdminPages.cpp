#include "features/admin/AdminPages.h"

namespace pennrook::features::admin {

namespace {

struct PageRow {
    AdminPage page;
    const char* raw;
    const char* title;
    const char* symbol;
};

constexpr PageRow kPages[] = {
    {AdminPage::overview, "overview", "Overview", "square.grid.2x2"},
    {AdminPage::users, "users", "Users", "person.2"},
    {AdminPage::downloads, "downloads", "Downloads", "arrow.down.circle"},
    {AdminPage::retention, "retention", "Retention", "person.crop.circle.badge.checkmark"},
    {AdminPage::revenue, "revenue", "Revenue", "chart.line.uptrend.xyaxis"},
    {AdminPage::transactions, "transactions", "Transactions", "list.bullet.rectangle"},
    {AdminPage::alerts, "alerts", "Notifications", "bell.badge"},
    {AdminPage::settings, "settings", "Settings", "gearshape"},
    {AdminPage::feedback, "feedback", "Feedback", "lightbulb"},
    {AdminPage::testers, "testers", "Android Testers", "iphone"},
    {AdminPage::errors, "errors", "Error Log", "exclamationmark.triangle"},
};

const PageRow& rowOf(AdminPage page)
{
    for (const PageRow& row : kPages)
        if (row.page == page) return row;
    return kPages[4];
}

}  // namespace

const QList<AdminPage>& allAdminPages()
{
    static const QList<AdminPage> pages = [] {
        QList<AdminPage> list;
        for (const PageRow& row : kPages) list.append(row.page);
        return list;
    }();
    return pages;
}

QString adminPageRawValue(AdminPage page) { return QString::fromLatin1(rowOf(page).raw); }

std::optional<AdminPage> adminPageFromRawValue(const QString& raw)
{
    for (const PageRow& row : kPages)
        if (raw == QLatin1StringView(row.raw)) return row.page;
    return std::nullopt;
}

QString adminPageTitle(AdminPage page) { return QString::fromLatin1(rowOf(page).title); }
QString adminPageSymbol(AdminPage page) { return QString::fromLatin1(rowOf(page).symbol); }

const QList<AdminPageGroup>& adminPageGroups()
{
    static const QList<AdminPageGroup> groups{
        {QStringLiteral("Workspace"),
         {AdminPage::overview, AdminPage::users, AdminPage::downloads, AdminPage::retention, AdminPage::revenue,
          AdminPage::transactions, AdminPage::alerts, AdminPage::settings}},
        {QStringLiteral("Manage"), {AdminPage::feedback, AdminPage::testers, AdminPage::errors}},
    };
    return groups;
}

bool adminPageShowsCurrency(AdminPage page)
{
    return page == AdminPage::overview || page == AdminPage::users || page == AdminPage::revenue ||
           page == AdminPage::transactions;
}

}  // namespace pennrook::features::admin
