#include "AdminFakeApps.h"

#include "support/Await.h"

#include <gtest/gtest.h>

#include <optional>

namespace adminStoreDailyTest {

using namespace adminFakeApps;
using pennrook::app::AdminPage;
using testsupport::run;

// The combined daily series over a fan-out whose second app fails now and then: an app that fails
// keeps counting with the series it sent last, and its failure is shown beside the figures.
TEST(AdminStoreDaily, AnAppThatFailsKeepsItsPreviousSeriesInTheCombinedOne)
{
    int builtInSignups = 1;
    std::optional<int> remoteSignups = 2;  // none: the app fails
    Console console([&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path == QLatin1String("/api/console/stats/daily")) return {200, dailyReply("2025-03-01", builtInSignups)};
        return {404, {}};
    });
    console.addRemote(QStringLiteral("A"), [&](const AdminConsoleRequest& r) -> FakeApp::Answer {
        if (r.path != QLatin1String("/api/console/stats/daily")) return {404, {}};
        if (!remoteSignups) return {500, {}};
        return {200, dailyReply("2025-03-01", *remoteSignups)};
    });
    AdminStore& store = console.make();

    struct Round {
        const char* what;
        int builtIn;
        std::optional<int> remote;
        qint64 combined;   // the day's sign-ups over both apps
        qint64 remoteKept; // what the combined series counts for app A
        bool remoteFailed;
    };
    const Round rounds[] = {
        {"both answer", 1, 2, 3, 2, false},
        {"A fails: its last series still counts", 5, std::nullopt, 7, 2, true},
        {"A fails again", 6, std::nullopt, 8, 2, true},
        {"A answers again", 6, 4, 10, 4, false},
    };
    for (const Round& round : rounds) {
        builtInSignups = round.builtIn;
        remoteSignups = round.remote;
        run(store.loadDaily(false));
        ASSERT_EQ(store.daily().size(), 1) << round.what;
        EXPECT_EQ(store.daily()[0].newSignups, round.combined) << round.what;
        ASSERT_TRUE(store.dailyByApp().contains(QStringLiteral("A"))) << round.what;
        EXPECT_EQ(store.dailyByApp().value(QStringLiteral("A")).value(0).newSignups, round.remoteKept) << round.what;
        EXPECT_EQ(store.failures().contains(QStringLiteral("daily:A")), round.remoteFailed) << round.what;
        EXPECT_EQ(store.isFresh(pennrook::app::AdminResource::daily), !round.remoteFailed) << round.what;
        if (round.remoteFailed) {
            EXPECT_EQ(store.pageFailure(AdminPage::overview), QStringLiteral("App A answered 500.")) << round.what;
        }
    }
}

}  // namespace adminStoreDailyTest
