#include "AdminFakeApps.h"

#include "model/document/KeptResultsOwner.h"
#include "support/Await.h"

#include <gtest/gtest.h>

namespace adminStoreSameRepliesTest {

using namespace adminFakeApps;
using testsupport::run;

// The console reloads its pages every 30 seconds, and mostly the server has nothing new: a reload
// that brings what the store holds keeps what it holds, so the lists shown and the replies kept
// share one copy of their texts (a reply taken in its place would keep a second copy of every
// account and purchase for as long as nothing changes). A reply that differs is taken.
TEST(AdminStore, AReloadThatBringsTheSameRepliesKeepsWhatItHolds)
{
    QByteArray users = R"({"users": [{"id": 1, "email": "ada@example.com", "username": "ada"}]})";
    QByteArray revenue = revenueReply(100, "2025-03-01");
    Console console([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/users")) return {200, users};
        if (r.path == QLatin1String("/api/console/revenue")) return {200, revenue};
        return {404, {}};
    });
    AdminStore& store = console.make();
    const QString app = AdminApp::builtIn().id;

    // What the store holds of each resource: the text in the reply kept and the one in the list shown.
    struct Resource {
        const char* name;
        std::function<QCoro::Task<>()> load;
        std::function<QString()> kept;
        std::function<QString()> shown;
        std::function<void()> change;
    };
    const Resource resources[] = {
        {"users", [&] { return store.loadUsers(QString(), false); },
         [&] { return store.userPages().value(app).users.value(0).email; },
         [&] { return store.users().value(0).email; },
         [&] { users.replace("ada@", "grace@"); }},
        {"revenue", [&] { return store.loadRevenue(false); },
         [&] { return store.revenuePages().value(app).recentActivity.value(0).id; },
         [&] { return store.activity().value(0).id; },
         [&] { revenue = revenueReply(250, "2025-03-01"); }},
    };
    for (const Resource& resource : resources) {
        SCOPED_TRACE(resource.name);
        run(resource.load());
        const QString before = resource.kept();
        ASSERT_FALSE(before.isEmpty());
        ASSERT_TRUE(resource.shown().isSharedWith(before));

        run(resource.load());
        EXPECT_TRUE(resource.kept().isSharedWith(before)) << "the same reply replaced the one held";
        EXPECT_TRUE(resource.shown().isSharedWith(resource.kept()));

        resource.change();
        run(resource.load());
        EXPECT_NE(resource.kept(), before);
        EXPECT_EQ(resource.shown(), resource.kept());
    }
    // One app's accounts are shown from its page's own list, not from a copy of every row.
    EXPECT_EQ(store.users().constData(), store.userPages().value(app).users.constData());
}

}  // namespace adminStoreSameRepliesTest
