#pragma once

#include "interface/AdminPage.h"
#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminConsoleFigures.h"
#include "model/admin/AdminDownloads.h"
#include "model/admin/AdminInbox.h"
#include "model/admin/AdminPeriod.h"
#include "model/admin/AdminRetention.h"
#include "model/admin/AdminRevenue.h"
#include "model/admin/AdminRevenueFigures.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <optional>

// The values the console's views read, each one line: its type, its name and what it is while no
// reader gives it (a closed console, a fake that leaves it out). A value is read through the
// object's readers, one function per value, which the open console sets over its store and a
// bridge takes from the console it follows; a new value is a line here and its reader there.

namespace pennrook::app {

// One admin app as the console's views show it.
struct AdminAppEntry {
    QString id;
    QString name;
    QUrl baseURL;
    bool hasUsers = true;
    bool builtIn = false;
    bool operator==(const AdminAppEntry&) const = default;
};

// What one app in scope earned in the period.
struct AdminAppRevenue {
    AdminAppEntry app;
    double amount = 0;
    std::optional<model::admin::AdminRevenue> report;
    bool operator==(const AdminAppRevenue&) const = default;
};

using AdminDailyByApp = QMap<QString, QList<model::admin::AdminDailyPoint>>;

}  // namespace pennrook::app

// The console's own values: the store's state, the apps, revenue and purchases, the inboxes.
#define PENNROOK_ADMIN_CONSOLE_VALUES(X)                                                                    \
    X(bool, isOpen, false)                                                                                  \
    X(std::optional<model::admin::AdminSummary>, summary, std::nullopt)                                     \
    X(std::optional<model::admin::AdminRevenue>, revenue, std::nullopt)                                     \
    X(std::optional<QString>, actionError, std::nullopt)                                                    \
    X(std::optional<QDateTime>, lastUpdated, std::nullopt)                                                  \
    X(bool, isRefreshing, false)                                                                            \
    X(AdminPage, currentPage, AdminPage::revenue)                                                           \
    X(bool, isFixture, false)                                                                               \
    /* in registry order, the built-in app first */                                                         \
    X(QList<AdminAppEntry>, apps, )                                                                         \
    X(bool, appsAreFixture, false)                                                                          \
    X(bool, showsAllApps, false)                                                                            \
    /* the app the scope names, else the built-in one */                                                    \
    X(QString, currentAppId, model::admin::builtInAppId())                                                  \
    /* the daily statistics of the apps in scope, merged by day */                                          \
    X(QList<model::admin::AdminDailyPoint>, daily, )                                                        \
    /* what each app in scope earned in the period, in scope order */                                       \
    X(QList<AdminAppRevenue>, revenueByApp, )                                                               \
    /* the period total of the report in scope, and each app's amount and share in revenueByApp's order */ \
    X(model::admin::RevenueFigures, revenueFigures, )                                                       \
    /* the purchases loaded so far, newest first, each marked with its app */                               \
    X(QList<model::admin::AdminActivityEvent>, activity, )                                                  \
    X(bool, hasMoreActivity, false)                                                                         \
    /* the web payments whose banner the administrator closed (kept while the console lives) */             \
    X(QSet<QString>, dismissedPendingPayments, )                                                            \
    X(model::admin::AdminQueueStats, queueStats, )                                                          \
    /* one load-more at a time across every list of the console */                                          \
    X(bool, isLoadingMore, false)                                                                           \
    X(QList<model::admin::AdminAlert>, alerts, )                                                            \
    X(std::optional<qint64>, alertsCursor, std::nullopt)                                                    \
    X(QList<model::admin::AdminFeedbackItem>, feedback, )                                                   \
    X(std::optional<model::admin::AdminFeedbackStats>, feedbackStats, std::nullopt)                         \
    X(std::optional<qint64>, feedbackCursor, std::nullopt)                                                  \
    X(QList<model::admin::AdminErrorEntry>, errors, )                                                       \
    X(std::optional<model::admin::AdminErrorStats>, errorStats, std::nullopt)                               \
    X(std::optional<qint64>, errorsCursor, std::nullopt)                                                    \
    X(model::admin::AdminPeriod, period, model::admin::AdminPeriod::allTime())

// The overview, downloads, retention and testers pages' values.
#define PENNROOK_ADMIN_GROWTH_VALUES(X)                                                                     \
    X(std::optional<model::admin::AdminDownloads>, downloads, std::nullopt)                                 \
    X(model::admin::AdminDownloadsRange, downloadsRange, model::admin::AdminDownloadsRange::month)          \
    X(std::optional<model::admin::AdminRetention>, retention, std::nullopt)                                 \
    /* the server answered that it does not offer these reports (yet) */                                    \
    X(bool, growthUnavailable, false)                                                                       \
    X(AdminDailyByApp, dailyByApp, )                                                                        \
    X(QList<model::admin::AdminDailyPoint>, daily, )                                                        \
    X(std::optional<model::admin::AdminTierCounts>, tierCounts, std::nullopt)                               \
    X(std::optional<qint64>, totalAccounts, std::nullopt)                                                   \
    X(std::optional<qint64>, online, std::nullopt)                                                          \
    X(bool, hasRevenueForAllApps, false)                                                                    \
    /* what the overview covers: the last 30 days (rolling), else the report period */                      \
    X(bool, overviewRolling, true)                                                                          \
    X(model::admin::AdminPeriod, period, model::admin::AdminPeriod::allTime())                              \
    X(QList<model::admin::AdminTester>, testers, )                                                          \
    X(std::optional<model::admin::AdminTesterStats>, testerStats, std::nullopt)                             \
    X(bool, hasMoreTesters, false)                                                                          \
    X(bool, isLoadingMoreTesters, false)

// The users page's values.
#define PENNROOK_ADMIN_USERS_VALUES(X)                                                                      \
    X(bool, isOpen, false)                                                                                  \
    X(QList<model::admin::AdminUser>, users, )                                                              \
    X(bool, isLoadingUsers, false)                                                                          \
    /* some app's list stopped before its last page */                                                      \
    X(bool, hasPendingUserPages, false)                                                                     \
    X(QString, userSearch, )

#define PENNROOK_ADMIN_VALUE_READER(Type, name, ...) std::function<Type()> name;
#define PENNROOK_ADMIN_VALUE_GETTER(Type, name, ...)      \
    Type name() const                                     \
    {                                                     \
        const std::function<Type()>& read = readers().name; \
        return read ? read() : Type{__VA_ARGS__};         \
    }

namespace pennrook::app {

// One reader per value; an empty one gives the value's fallback.
struct AdminConsoleReaders {
    PENNROOK_ADMIN_CONSOLE_VALUES(PENNROOK_ADMIN_VALUE_READER)
};
struct AdminGrowthReaders {
    PENNROOK_ADMIN_GROWTH_VALUES(PENNROOK_ADMIN_VALUE_READER)
};
struct AdminUsersReaders {
    PENNROOK_ADMIN_USERS_VALUES(PENNROOK_ADMIN_VALUE_READER)
};

// The values as the views call them (`console.summary()`), each through its reader. The object
// gives its readers; none set (the default) gives every value's fallback.
template <class Readers>
class AdminValueSource {
public:
    virtual ~AdminValueSource() = default;
    virtual const Readers& readers() const
    {
        static const Readers none;
        return none;
    }
};

class AdminConsoleValues : public AdminValueSource<AdminConsoleReaders> {
public:
    PENNROOK_ADMIN_CONSOLE_VALUES(PENNROOK_ADMIN_VALUE_GETTER)
};
class AdminGrowthValues : public AdminValueSource<AdminGrowthReaders> {
public:
    PENNROOK_ADMIN_GROWTH_VALUES(PENNROOK_ADMIN_VALUE_GETTER)
};
class AdminUsersValues : public AdminValueSource<AdminUsersReaders> {
public:
    PENNROOK_ADMIN_USERS_VALUES(PENNROOK_ADMIN_VALUE_GETTER)
};

}  // namespace pennrook::app
