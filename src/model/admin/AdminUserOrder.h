#pragma once

#include "model/admin/AdminDates.h"
#include "platform/JsonReader.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <limits>
#include <optional>

// The users page's list: the four orders (online accounts always first), the search over names,
// e-mail addresses and support IDs, the table pages of 25, and the merge of a server's account
// pages by their cursors. The templates take any account record with the fields the console's
// account rows have (`id`, `appID`, `username`, `email`, `createdAt`, `isOnline`, `lastSeenAt`,
// `supportIds`) and any page with `users` and `nextCursor`.
namespace pennrook::model::admin {

enum class AdminUserSort { lastOnline, newest, oldest, name };
inline constexpr AdminUserSort kAdminUserSorts[] = {AdminUserSort::lastOnline, AdminUserSort::newest,
                                                    AdminUserSort::oldest, AdminUserSort::name};
QString rawText(AdminUserSort sort);  // "Last online", "Newest", "Oldest", "Name"
std::optional<AdminUserSort> adminUserSortFromRaw(const QString& raw);
QString adminUserSortLabel(AdminUserSort sort);  // "Newest · online first", …

// What an order compares of one account, read once per sort.
struct AdminUserSortKey {
    bool online = false;
    std::optional<qint64> lastSeen;  // milliseconds since 1970; absent when never seen
    qint64 joined = 0;               // the distant past when unreadable
    qint64 id = 0;
    QString appID;
    QString username;
};
inline constexpr qint64 kAdminDistantPast = std::numeric_limits<qint64>::min();

// The positions of `keys` in the order of the sort (a stable order): online first, then by the
// sort, then the later join, the higher id, the smaller app id. Names compare by the user's locale,
// ignoring case.
QList<qsizetype> adminUserOrder(const QList<AdminUserSortKey>& keys, AdminUserSort sort);

// The search text as the page uses it: spaces and tabs trimmed from both ends (line breaks kept).
QString adminUserSearchText(const QString& typed);
// What a server is sent of a search: its first 120 characters (code points, never half of one).
inline constexpr int kAdminSearchLimit = 120;
QString adminSearchQuery(const QString& trimmed, int limit = kAdminSearchLimit);
// Whether any of the texts contains the (trimmed, non-empty) search, ignoring case.
bool adminUserTextsMatch(const QString& search, const QString& username, const QString& email,
                         const QStringList& supportIds);

template <class User>
AdminUserSortKey adminUserSortKey(const User& u)
{
    const auto lastSeen = cachedAdminDate(u.lastSeenAt);
    const auto joined = cachedAdminDate(u.createdAt);
    return {u.isOnline,
            lastSeen ? std::optional<qint64>(lastSeen->toMSecsSinceEpoch()) : std::nullopt,
            joined ? joined->toMSecsSinceEpoch() : kAdminDistantPast,
            u.id,
            u.appID,
            u.username};
}

template <class User>
QList<User> adminSortedUsers(const QList<User>& users, AdminUserSort sort)
{
    QList<AdminUserSortKey> keys;
    keys.reserve(users.size());
    for (const User& u : users) keys.append(adminUserSortKey(u));
    QList<User> sorted;
    sorted.reserve(users.size());
    for (const qsizetype i : adminUserOrder(keys, sort)) sorted.append(users[i]);
    return sorted;
}

// The positions in `users` of the accounts that pass `keep` (the page's tier filter) and the
// search, in the sort's order. Nothing is copied but what the sort compares.
template <class User, class Keep>
QList<qsizetype> adminVisibleOrder(const QList<User>& users, const QString& typedSearch, AdminUserSort sort, Keep&& keep)
{
    const QString search = adminUserSearchText(typedSearch);
    QList<qsizetype> kept;
    QList<AdminUserSortKey> keys;
    kept.reserve(users.size());
    keys.reserve(users.size());
    for (qsizetype i = 0; i < users.size(); ++i) {
        const User& u = users[i];
        if (keep(u) && (search.isEmpty() || adminUserTextsMatch(search, u.username, u.email, u.supportIds))) {
            kept.append(i);
            keys.append(adminUserSortKey(u));
        }
    }
    QList<qsizetype> order = adminUserOrder(keys, sort);
    for (qsizetype& k : order) k = kept[k];
    return order;
}

// The accounts that pass `keep` and the search, in the sort's order. Each account is copied once,
// into the result.
template <class User, class Keep>
QList<User> adminVisibleUsers(const QList<User>& users, const QString& typedSearch, AdminUserSort sort, Keep&& keep)
{
    const QList<qsizetype> order = adminVisibleOrder(users, typedSearch, sort, std::forward<Keep>(keep));
    QList<User> visible;
    visible.reserve(order.size());
    for (const qsizetype i : order) visible.append(users[i]);
    return visible;
}

// One table page of the visible accounts.
struct AdminUsersPage {
    int pageCount = 1;
    int pageIndex = 0;  // the stored page, held to the last page
    qsizetype from = 0;
    qsizetype to = 0;  // exclusive
    bool operator==(const AdminUsersPage&) const = default;
};
inline constexpr int kAdminUsersPageSize = 25;
AdminUsersPage adminUsersPage(qsizetype visibleCount, int storedPage, int pageSize = kAdminUsersPageSize);

// "Showing 26–50 of 1,234".
QString adminUsersPageFooter(const AdminUsersPage& page, qsizetype visibleCount);

// Merges the pages of one app's account list as they arrive: accounts told apart by id, the first
// occurrence kept; the other fields are the first page's. The loader asks `next()` before each
// request and stops on `done` or `repeatedCursor`; on a failed page it keeps what it has, whose
// `nextCursor` then names the page that failed.
template <class Page>
class AdminUserPageMerge {
public:
    enum class Next { done, request, repeatedCursor };

    explicit AdminUserPageMerge(Page first) : m_merged(std::move(first))
    {
        auto users = std::move(m_merged.users);
        m_merged.users = {};
        appendUsers(users);
    }

    // What to do next, and for `request` the cursor to send (noted as asked).
    std::pair<Next, qint64> next()
    {
        if (!m_merged.nextCursor) return {Next::done, 0};
        const qint64 cursor = *m_merged.nextCursor;
        if (m_asked.contains(cursor)) return {Next::repeatedCursor, cursor};
        m_asked.insert(cursor);
        return {Next::request, cursor};
    }

    void append(const Page& page)
    {
        appendUsers(page.users);
        m_merged.nextCursor = page.nextCursor;
    }

    const Page& merged() const { return m_merged; }

private:
    template <class Users>
    void appendUsers(const Users& users)
    {
        for (const auto& u : users)
            if (!m_ids.contains(u.id)) {
                m_ids.insert(u.id);
                m_merged.users.append(u);
            }
    }

    Page m_merged;
    QSet<qint64> m_ids;
    QSet<qint64> m_asked;
};

// The query of a further page: the first request's parameters with "cursor" set.
QMap<QString, QString> adminUsersPageQuery(const QMap<QString, QString>& query, qint64 cursor);
inline constexpr auto kAdminRepeatedCursorText = "Couldn't load all users because the server repeated a page. Try again.";

// The account edit sheets: a username keeps only ASCII lower-case letters, digits, "_" and "-",
// at most 20 of them, and needs at least 3; a password 8 to 1024 characters as people count them.
QString adminNormalizedUsername(const QString& typed);
bool adminUsernameIsValid(const QString& username);
bool adminPasswordCanSave(const QString& password, const QString& confirm);
bool adminPasswordMismatch(const QString& password, const QString& confirm);

}  // namespace pennrook::model::admin

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::admin::AdminUserSort> {
    using E = pennrook::model::admin::AdminUserSort;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::lastOnline, "Last online"}, {E::newest, "Newest"}, {E::oldest, "Oldest"}, {E::name, "Name"}};
};
