// Every console route of a server with made-up customers, asked as the console asks them, for a
// spread of customers (the first and the last, with a plan and without, in a trial, refunded): each
// answer must be one the console reads, with its own decoders, and must not lie in the future.

#include "DevServerApi.h"

#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminDownloads.h"
#include "model/admin/AdminInbox.h"
#include "model/admin/AdminRetention.h"
#include "model/admin/AdminRevenue.h"
#include "platform/JsonReader.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QSet>

namespace consoleRouteSweepTest {

using devservertest::Reply;
namespace json = boost::json;
using namespace pennrook::model::admin;

constexpr int kDemoAccounts = 120;

class ConsoleRouteSweep : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.setExtraArguments({QStringLiteral("--test-mode"), QStringLiteral("--console-demo"),
                                  QStringLiteral("--console-demo-accounts"), QString::number(kDemoAccounts)});
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        const QByteArray admin = api.registerAccount(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        ASSERT_FALSE(admin.isEmpty());
        ASSERT_EQ(api.post(QStringLiteral("/api/test/admin"), json::object{{"email", "ann@example.com"}, {"isAdmin", true}}).status,
                  200);
        const Reply made = api.post(QStringLiteral("/api/test/admin-keys"), json::object{{"name", "sweep"}});
        ASSERT_EQ(made.status, 200);
        key = made.text("key").toUtf8();
        const Reply clock = api.post(QStringLiteral("/api/test/clock"), json::object{{"advanceSeconds", 0}});
        now = QDateTime::fromString(clock.text("now"), Qt::ISODate);
        sinceNow.start();
        ASSERT_TRUE(now.isValid()) << clock.body.constData();
    }

    // The route's answer, read by the console's decoder of it; a failed test when it is none.
    template <class Record>
    std::optional<Record> read(const QString& pathAndQuery)
    {
        SCOPED_TRACE(pathAndQuery.toStdString());
        const Reply r = api.get(pathAndQuery, key);
        EXPECT_EQ(r.status, 200) << r.body.left(300).constData();
        if (r.status != 200) return std::nullopt;
        auto decoded = pennrook::platform::decodeJson<Record>(r.body);
        EXPECT_TRUE(decoded.has_value()) << (decoded ? std::string() : decoded.error().message().toStdString());
        if (!decoded) return std::nullopt;
        return std::move(*decoded);
    }

    // A time of an answer: readable, and not after the server's clock. That clock runs on while the
    // sweep reads (synthetic accounts are seen meanwhile): it stands as far on as the time since it
    // was read, and a second more for the whole seconds it is read in.
    void expectPast(const QString& at, const char* what)
    {
        const QDateTime t = QDateTime::fromString(at, Qt::ISODate);
        EXPECT_TRUE(t.isValid()) << what << " " << at.toStdString();
        const QDateTime clock = now.addMSecs(sinceNow.elapsed() + 1000);
        EXPECT_LE(t, clock) << what << " " << at.toStdString() << " is after the server's clock "
                            << clock.toString(Qt::ISODate).toStdString();
    }

    testsupport::DevServerProcess server;
    devservertest::Api api{server};
    QByteArray key;
    QDateTime now;
    QElapsedTimer sinceNow;
};

TEST_F(ConsoleRouteSweep, EveryRouteAnswersEveryKindOfCustomerInAFormTheConsoleReads)
{
    // The users list, in pages as the console asks for them.
    QList<qint64> ids;
    std::optional<qint64> cursor;
    for (int pages = 0; pages < 10; ++pages) {
        const auto page = read<AdminUsersResponse>(QStringLiteral("/api/console/users?limit=50") +
                                                   (cursor ? QStringLiteral("&cursor=") + QString::number(*cursor) : QString()));
        ASSERT_TRUE(page);
        for (const AdminUser& u : page->users)
            if (!u.isAdmin) ids.append(u.id);
        cursor = page->nextCursor;
        if (!cursor) break;
    }
    ASSERT_EQ(ids.size(), kDemoAccounts);
    ASSERT_TRUE(read<AdminUsersResponse>(QStringLiteral("/api/console/users?q=demo0001")));

    // Every customer in depth and with their history; what kinds of customer the spread held.
    QSet<QString> kinds;
    for (const qint64 id : ids) {
        SCOPED_TRACE(id);
        const QString path = QStringLiteral("/api/console/users/") + QString::number(id);
        const auto detail = read<AdminUserDetail>(path);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->id, id);
        const auto history = read<AdminUserHistory>(path + QStringLiteral("/history"));
        ASSERT_TRUE(history) << "the server may have gone down on this customer";
        kinds.insert(history->subscription ? QStringLiteral("plan") : QStringLiteral("no plan"));
        QSet<QString> eventIds;
        for (const auto& e : history->events) {
            kinds.insert(e.type);
            expectPast(e.at, "a history event");
            EXPECT_FALSE(eventIds.contains(e.id)) << e.id.toStdString();
            eventIds.insert(e.id);
        }
    }
    for (const char* kind : {"plan", "no plan", "trial_started", "purchased", "renewed", "refunded"})
        EXPECT_TRUE(kinds.contains(QLatin1String(kind))) << "no customer of the spread has " << kind;

    // The reports.
    ASSERT_TRUE(read<AdminSummary>(QStringLiteral("/api/console/summary")));
    ASSERT_TRUE(read<AdminDaily>(QStringLiteral("/api/console/stats/daily")));
    ASSERT_TRUE(read<AdminRetention>(QStringLiteral("/api/console/retention")));
    for (const char* days : {"7", "30", "90", "365", "all"}) {
        const auto downloads = read<AdminDownloads>(QStringLiteral("/api/console/downloads?days=") + QLatin1String(days));
        ASSERT_TRUE(downloads);
        ASSERT_TRUE(downloads->updatedAt);
        expectPast(*downloads->updatedAt, "the downloads' last reading");
    }
    ASSERT_TRUE(read<AdminDownloads>(QStringLiteral("/api/console/downloads?days=30&country=id")));

    // Revenue of all time and of every month of the last year, and every purchase page by page.
    QStringList periods{QString()};
    for (int back = 0; back < 13; ++back) {
        const QDate month = now.date().addMonths(-back);
        periods << QStringLiteral("year=%1&month=%2").arg(month.year()).arg(month.month());
    }
    for (const QString& period : periods) {
        const auto revenue = read<AdminRevenue>(QStringLiteral("/api/console/revenue") + (period.isEmpty() ? QString() : u'?' + period));
        ASSERT_TRUE(revenue);
        for (const auto& p : revenue->pendingLynkPurchases.value_or(QList<AdminRevenue::Pending>()))
            expectPast(p.receivedAt, "a waiting web payment");
    }
    int purchases = 0;
    std::optional<QString> activityCursor;
    for (int pages = 0; pages < 100; ++pages) {
        const auto page = read<AdminActivityPage>(QStringLiteral("/api/console/activity?limit=200") +
                                                  (activityCursor ? QStringLiteral("&cursor=") + *activityCursor : QString()));
        ASSERT_TRUE(page);
        for (const auto& e : page->events) expectPast(e.date, "a purchase");
        purchases += int(page->events.size());
        activityCursor = page->nextCursor;
        if (!activityCursor) break;
    }
    EXPECT_GT(purchases, 0);

    // The inboxes.
    ASSERT_TRUE(read<AdminTestersResponse>(QStringLiteral("/api/console/testers?limit=10")));
    ASSERT_TRUE(read<AdminFeedbackResponse>(QStringLiteral("/api/console/feature-requests")));
    ASSERT_TRUE(read<AdminErrorResponse>(QStringLiteral("/api/console/error-log")));
    const auto alerts = read<AdminAlertsResponse>(QStringLiteral("/api/console/alerts"));
    ASSERT_TRUE(alerts);
    EXPECT_FALSE(alerts->notifications.isEmpty());
}

}  // namespace consoleRouteSweepTest
