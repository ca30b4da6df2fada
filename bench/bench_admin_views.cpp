// The console's frame on the GUI thread: entering the console (its sidebar and first page built
// and painted) and moving from one console page to the next with its repaint, against the
// page-switch goal of 16 ms.

#include "AdminBenchDays.h"
#include "app/AppModel.h"
#include "app/admin/AdminApps.h"
#include "app/admin/AdminConsoleBridge.h"
#include "app/admin/AdminKeyStore.h"
#include "app/admin/AdminStore.h"
#include "features/admin/AdminContainer.h"
#include "features/admin/AdminPages.h"
#include "features/admin/AdminSidebar.h"
#include "features/admin/kit/AdminPageNames.h"
#include "model/admin/AdminChartFigures.h"
#include "model/admin/AdminOverviewInputs.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>
#include <QtWidgets/QHBoxLayout>

#include <benchmark/benchmark.h>

using namespace pennrook;
using app::AdminPage;

namespace {

// Answers every console request at once with a summary (the pages' own replies come later).
class InstantApp final : public app::admin::AdminRequesting {
public:
    QCoro::Task<std::expected<app::admin::AdminReplyBody, app::admin::AdminRequestError>> send(
        app::admin::AdminConsoleRequest) override
    {
        co_return app::admin::AdminReplyBody{QByteArray(
            R"({"online": 12, "feedback": {"total": 40, "features": 6, "issues": 4, "completed": 30},
                "errors": {"total": 900, "recent": 17, "client": 40, "daily": []},
                "testers": {"total": 30, "new": 5, "added": 20, "emailed": 5, "needed": 12}})")};
    }
    app::admin::AdminRequestError unreadable(const platform::DecodeError&) const override
    {
        return app::admin::AdminRemoteError{app::admin::AdminRemoteError::Kind::server, QStringLiteral("unreadable")};
    }
};

struct ConsoleSetup {
    ConsoleSetup()
    {
        model.setDemoAdmin(true);
        bridge.attach(&store);
    }
    ~ConsoleSetup() { bridge.attach(nullptr); }

    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("bench.admin.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    app::AppModel model{client, session};
    QTemporaryDir dir;
    platform::UserDefaults defaults{dir.path() + QStringLiteral("/defaults.json")};
    app::admin::AdminKeyStore keys{secrets, QStringLiteral("bench.admin-apps")};
    app::admin::AdminApps apps{defaults, keys};
    app::admin::AdminStore store{std::make_shared<InstantApp>(), apps, [](const app::admin::AdminApp&, const QString&) {
                                     return std::shared_ptr<app::admin::AdminRequesting>(std::make_shared<InstantApp>());
                                 }};
    app::admin::AdminConsoleBridge bridge;
};

// The console's window part: its sidebar beside its page area.
struct ConsoleWindow {
    explicit ConsoleWindow(ConsoleSetup& s)
    {
        window.resize(1440, 900);
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new features::admin::AdminSidebarView(s.bridge, s.model, s.model, s.model, &window));
        container = new features::admin::AdminContainer(s.bridge, s.model, s.model, s.model, &features::admin::makeAdminPageView, &window,
                                                        [] { return false; });
        row->addWidget(container, 1);
    }
    QWidget window;
    features::admin::AdminContainer* container;
};

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Entering the console: the sidebar and the overview built, shown and painted once.
void AdminConsoleOpen(benchmark::State& state)
{
    ConsoleSetup s;
    for (auto _ : state) {
        s.model.setAdminPage(AdminPage::overview);
        ConsoleWindow w(s);
        w.window.show();
        w.window.repaint();
        state.PauseTiming();
        w.window.hide();
        s.model.setAdminPage(std::nullopt);
        settle();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 16;
}
BENCHMARK(AdminConsoleOpen)->Unit(benchmark::kMillisecond);

// One console page to the next (through the settings page, the page with most of its own
// views), with the repaint of the window.
void AdminConsolePageSwitch(benchmark::State& state)
{
    ConsoleSetup s;
    s.model.setAdminPage(AdminPage::overview);
    ConsoleWindow w(s);
    w.window.show();
    settle();
    const QList<AdminPage>& pages = features::admin::allAdminPages();
    qsizetype next = 0;
    for (auto _ : state) {
        next = (next + 1) % pages.size();
        s.model.setAdminPage(pages[next]);
        w.window.repaint();
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 16;
}
BENCHMARK(AdminConsolePageSwitch)->Unit(benchmark::kMillisecond);

// The overview's twelve key figures as the page builds them on every store change: five apps of
// 730 daily points each (two years) gathered into the figures' inputs (one date index per app),
// the twelve figures with their nine trends, and the days their tiles' histories open on. Over
// the last 30 days, a month, and all time (whose trends run over the combined series' days).
void AdminOverviewKeyFigures(benchmark::State& state)
{
    using namespace model::admin;
    const QDateTime now(QDate(2025, 3, 20), QTime(12, 0), QTimeZone::utc());
    AdminOverviewState base;
    base.now = now;
    base.showsAllApps = true;
    QList<QList<AdminDailyPoint>> perApp;
    for (int a = 0; a < 5; ++a) {
        const QList<AdminDailyPoint> days = adminbench::adminBenchDays<AdminDailyPoint>(now.date(), 730, a);
        perApp.append(days);
        base.apps.append({QStringLiteral("app%1").arg(a), QStringLiteral("App %1").arg(a), days, std::nullopt});
    }
    base.daily = AdminDailyPoint::mergedByDate(perApp);
    base.tiers = AdminTierCounts{};
    base.totalAccounts = 50000;
    const int which = int(state.range(0));
    base.rolling = which == 0;
    base.period = which == 1 ? AdminPeriod::monthOf(2025, 2) : AdminPeriod::allTime();
    qsizetype trendDays = 0;
    for (auto _ : state) {
        const AdminOverviewInputs in = adminOverviewInputs(base);
        const auto metrics = adminOverviewMetrics(in);
        const auto dates = adminTrendDates(in.windowDates);
        trendDays = metrics.front().trend.size();
        benchmark::DoNotOptimize(metrics.size() + dates.size());
    }
    state.SetLabel(which == 0 ? "last 30 days" : which == 1 ? "one month" : "all time");
    state.counters["trend_days"] = double(trendDays);
    state.counters["goal_ms"] = 8;
}
BENCHMARK(AdminOverviewKeyFigures)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
