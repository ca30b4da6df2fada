#pragma once

#include "ConsoleDownloads.h"
#include "ConsolePurchases.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QUrlQuery>
#include <QtCore/QVariantList>

#include <optional>

// The query parameters of the console's routes, read from the query alone (the routes then ask
// the database with what comes out, never with the text itself). Each reader gives the values a
// route works with, or nothing for a query the route answers 400.
namespace devserver::console_query {

// A page of a list: `limit` rows after `cursor`.
struct Paging {
    qint64 limit = 50;
    std::optional<qint64> cursor;
};
// How a list route pages: the page size without "limit", the largest one ("limit" is clamped into
// 1...it), and the lowest cursor it takes. A "limit" or "cursor" that is not a number is refused,
// as is a cursor below the lowest, and with `limitFitsInt` a "limit" beyond an int's range.
struct PagingRule {
    qint64 defaultLimit = 50;
    qint64 maxLimit = 200;
    qint64 lowestCursor = 0;
    bool limitFitsInt = false;
};
std::optional<Paging> paging(const QUrlQuery& query, const PagingRule& rule);

// The condition of a search over the accounts table (aliased `a`) and its values: the text is
// only ever a value of the statement, matched as it is (`%`, `_` and `\` included).
struct AccountFilter {
    QString sql;
    QVariantList values;
};
AccountFilter accountSearchFilter(const QString& search);

// The users list: its page (cursor 0 and up) and the search "q", cut to its first 120 characters
// (code points).
inline constexpr int kUserPageLimit = 200;
inline constexpr int kUserSearchLimit = 120;
struct UserSearch {
    Paging paging;
    bool firstPage = true;  // no cursor: the figures of every account found come with the page
    QString search;
};
std::optional<UserSearch> userSearch(const QUrlQuery& query);

// The downloads report: "days" ("7", "30", "90", "365" or "all") and an optional two-letter
// "country" (upper-cased).
std::optional<downloads::Query> downloadsQuery(const QUrlQuery& query);

// The days of a money report: one month ("year" 2000...2100 and "month" 1...12, both or neither)
// up to `today`, or all time.
struct Period {
    std::optional<QDate> first;  // none: all time
    QDate last;
    bool contains(const QDate& day) const { return day <= last && (!first || day >= *first); }
};
std::optional<Period> period(const QUrlQuery& query, const QDate& today);

// The purchases list after its "cursor" (the exact shape of one, else refused), "limit" events at
// a time (1...200; 50 without one or for one that is not a number).
inline constexpr int kActivityPage = 50;
inline constexpr int kActivityMaxPage = 200;
struct ActivityPaging {
    std::optional<demo::ActivityCursor> after;
    int limit = kActivityPage;
};
std::optional<ActivityPaging> activityPaging(const QUrlQuery& query);

}  // namespace devserver::console_query
