/*
 * Holds the console's fixed page descriptions and resource names as compile-time tables, and
 * answers lookups into them. A page or resource is found by using its enum value as an index, so
 * no search runs and no lookup can report a miss. That makes the order of the tables part of their
 * meaning, and compile-time checks guard it as far as they can. Nothing here changes at run time,
 * so the rows handed out stay valid for the whole run.
 */
#include "interface/AdminPageTable.h"

namespace pennrook::app {

namespace {

using R = AdminResource;
using G = AdminPageGroup;

// Fields are filled by position: the two flags after the empty texts are showsCurrency then
// showsRateNote, and the two lists are shows then loads. Swapping either pair still compiles. A
// list holds at most six resources; a seventh fails the build, since the table is constexpr.
constexpr AdminPageRow kPages[] = {
    {AdminPage::overview, "overview", "Overview", "square.grid.2x2", G::workspace, "No figures yet",
     "The key figures appear once the server has answered.", true, true, {R::summary, R::users, R::revenue, R::daily},
     {R::users, R::revenue, R::daily, R::downloads, R::retention}, std::nullopt, false},
    {AdminPage::users, "users", "Users", "person.2", G::workspace, "No users", "No accounts match.", true, false,
     {R::summary, R::users, R::daily}, {R::users, R::daily}, std::nullopt, false},
    {AdminPage::downloads, "downloads", "Downloads", "arrow.down.circle", G::workspace, "No downloads",
     "No downloads in this range.", false, false, {R::summary, R::downloads}, {R::downloads, R::daily}, std::nullopt, false},
    {AdminPage::retention, "retention", "Retention", "person.crop.circle.badge.checkmark", G::workspace,
     "No retention data yet", "Retention appears once accounts have come back.", false, false,
     {R::summary, R::retention, R::downloads, R::daily}, {R::retention, R::downloads, R::revenue, R::daily}, std::nullopt, false},
    {AdminPage::revenue, "revenue", "Revenue", "chart.line.uptrend.xyaxis", G::workspace, "No revenue yet",
     "No purchases in this period.", true, true, {R::summary, R::revenue, R::daily}, {R::revenue, R::daily}, R::activity, false},
    {AdminPage::transactions, "transactions", "Transactions", "list.bullet.rectangle", G::workspace, "No transactions",
     "No purchases in this period.", true, true, {R::summary, R::revenue, R::daily}, {R::revenue, R::daily}, R::activity, true},
    {AdminPage::alerts, "alerts", "Notifications", "bell.badge", G::workspace, "No notifications",
     "Sign-ups, feedback and tester sign-ups appear here.", false, false, {R::alerts}, {R::alerts}, std::nullopt, false},
    {AdminPage::settings, "settings", "Settings", "gearshape", G::workspace, nullptr, nullptr, false, false, {R::summary},
     {}, std::nullopt, false},
    {AdminPage::feedback, "feedback", "Feedback", "lightbulb", G::manage, "No feedback",
     "Feature requests and issue reports appear here.", false, false, {R::summary, R::feedback}, {R::feedback}, R::feedback, true},
    {AdminPage::testers, "testers", "Android Testers", "iphone", G::manage, "No testers yet",
     "Sign-ups for the Android test appear here.", false, false, {R::summary, R::testers}, {R::testers}, R::testers, true},
    {AdminPage::errors, "errors", "Error Log", "exclamationmark.triangle", G::manage, "No errors", "Nothing was logged.",
     false, false, {R::summary, R::errors}, {R::errors}, R::errors, true},
};

// The rows stand in the enum's order, so a page's row is found by its value.
constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < std::size(kPages); ++i)
        if (static_cast<std::size_t>(kPages[i].page) != i) return false;
    return true;
}
// The count relies on errors being the last page; a page added after it must take its place here.
static_assert(inEnumOrder() && std::size(kPages) == static_cast<std::size_t>(AdminPage::errors) + 1);

// Only the number of names is checked, not their order: downloads has value 4 and must stay the
// fifth entry.
constexpr const char* kResourceKeys[] = {"summary",  "users",    "revenue", "daily",  "downloads", "retention",
                                         "alerts",   "feedback", "testers", "errors", "activity"};
static_assert(std::size(kResourceKeys) == static_cast<std::size_t>(AdminResource::activity) + 1);

}  // namespace

QString adminResourceKey(AdminResource resource)
{
    return QString::fromLatin1(kResourceKeys[static_cast<std::size_t>(resource)]);
}

std::span<const AdminPageRow> adminPageRows() { return kPages; }

// Transactions, value 5, gives the sixth row. The index is not checked, so the page must be a
// declared enumerator.
const AdminPageRow& adminPageRow(AdminPage page) { return kPages[static_cast<std::size_t>(page)]; }

// Each group other than workspace gets the second title, so a new group needs its own case.
QString adminPageGroupTitle(AdminPageGroup group)
{
    return group == AdminPageGroup::workspace ? QStringLiteral("Workspace") : QStringLiteral("Manage");
}

}  // namespace pennrook::app
