#pragma once

#include "interface/AdminPage.h"

#include <QtCore/QString>

#include <array>
#include <initializer_list>
#include <optional>
#include <span>

namespace pennrook::app {

// What the console reads and keeps, each loaded, kept fresh and failed on its own; users, revenue
// and daily once for every app in scope. `activity` is the purchases list paged from the revenue.
enum class AdminResource { summary, users, revenue, daily, downloads, retention, alerts, feedback, testers, errors, activity };

// The resource's name in the store's failure and freshness keys ("users", and "users:<app id>" for
// one app's).
QString adminResourceKey(AdminResource resource);

// A few resources in the order they are tried.
class AdminResources {
public:
    constexpr AdminResources() = default;
    constexpr AdminResources(std::initializer_list<AdminResource> items)
    {
        for (AdminResource item : items) m_items[m_size++] = item;
    }
    constexpr const AdminResource* begin() const { return m_items.data(); }
    constexpr const AdminResource* end() const { return m_items.data() + m_size; }
    constexpr bool contains(AdminResource resource) const
    {
        for (AdminResource item : *this)
            if (item == resource) return true;
        return false;
    }

private:
    std::array<AdminResource, 6> m_items{};
    std::size_t m_size = 0;
};

enum class AdminPageGroup { workspace, manage };

// One console page: what the sidebar and its toolbar show and what it reads. The area adds the
// view that draws it.
struct AdminPageRow {
    AdminPage page;
    const char* raw;  // its name in routes and object names; only this exact, case-sensitive text names it
    const char* title;
    const char* symbol;
    AdminPageGroup group;
    // The empty state of a page without a view of its own; none for one that never stands empty.
    const char* emptyTitle;
    const char* emptyBody;
    bool showsCurrency;  // its toolbar carries the display-currency menu
    bool showsRateNote;  // it notes the purchases without an exchange rate
    AdminResources shows;  // whose failures it shows
    AdminResources loads;  // what a refresh loads beside the summary
    // The list that, once paged past its first page, a timed refresh leaves as the administrator
    // paged it (only the summary moves).
    std::optional<AdminResource> pagedList;
    // A console notification naming it (by its raw name) opens it; one naming any other page, or
    // none, opens the notifications.
    bool noticeOpens;
};

// Every page in the sidebar's order.
std::span<const AdminPageRow> adminPageRows();
const AdminPageRow& adminPageRow(AdminPage page);
// "Workspace" and "Manage".
QString adminPageGroupTitle(AdminPageGroup group);

// The page shown when the window holds none.
inline constexpr AdminPage kDefaultAdminPage = AdminPage::revenue;

}  // namespace pennrook::app
