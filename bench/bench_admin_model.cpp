// The console's figures at the sizes an operator meets, as the pages work them out on the GUI
// thread: the users page's order over 10,000 accounts (each of the four sorts, search included),
// the downloads scope of a year of reports over 50 countries and 3 apps with its growth tiles, and
// the overview's twelve key figures over five apps with three years of daily statistics each.
//
// Goal: under 8 ms each (the goal_ms counter).

#include "AdminBenchDays.h"
#include "model/admin/AdminDownloadsGrowth.h"
#include "model/admin/AdminDownloadsScope.h"
#include "model/admin/AdminOverviewFigures.h"
#include "model/admin/AdminUserOrder.h"

#include <QtCore/QTimeZone>

#include <benchmark/benchmark.h>

using namespace pennrook::model::admin;

namespace {

// adminVisibleUsers is handed this local type as it is, so a field that it reads has to keep its
// name and type here. An empty lastSeenAt stands for an account with no last visit on record.
struct BenchUser {
    qint64 id = 0;
    QString appID;
    QString username;
    QString email;
    QString createdAt;
    bool isOnline = false;
    std::optional<QString> lastSeenAt;
    QStringList supportIds;
};

// Built once, on the first call, and shared by reference. The benchmarks call it before their
// timed loops, so making the accounts is not part of their figures.
const QList<BenchUser>& tenThousandAccounts()
{
    static const QList<BenchUser> users = [] {
        QList<BenchUser> list;
        const QDateTime start(QDate(2023, 1, 1), QTime(8, 0), QTimeZone::utc());
        for (int i = 0; i < 10000; ++i) {
            BenchUser u;
            u.id = i + 1;
            u.appID = i % 5 == 0 ? QStringLiteral("other-app") : QStringLiteral("pennrook");
            // 7919 shares no factor with 10,000, so each i gets a number of its own and no two
            // usernames are equal, while their order differs from that of the ids: i = 1 gives
            // userh7919 and i = 2 gives usero5838.
            u.username = QStringLiteral("user%1%2").arg(QChar(u'a' + (i * 7) % 26)).arg((i * 7919) % 10000);
            u.email = u.username + QStringLiteral("@example.com");
            // Creation times rise with the id, 5,437 s apart, so the list starts out oldest first;
            // the last account falls on 2024-09-21.
            u.createdAt = start.addSecs(qint64(i) * 5437).toString(Qt::ISODate);
            u.isOnline = i % 37 == 0;
            // One account in four has no last visit, 2,500 in all. The remainder takes the others
            // out of id order: i = 7775 lies 59,999,675 s after the start, but i = 7777 wraps
            // round to 15,109 s.
            if (i % 4 != 0) u.lastSeenAt = start.addSecs(qint64(i) * 7717 % 60000000).toString(Qt::ISODate);
            u.supportIds = {QStringLiteral("PR-%1").arg(i, 6, 16, QChar(u'0'))};
            list.append(u);
        }
        return list;
    }();
    return users;
}

void BM_AdminUsersOrder(benchmark::State& state)
{
    const auto& users = tenThousandAccounts();
    // The argument is an index into kAdminUserSorts. DenseRange(0, 3) includes both ends, so the
    // table needs at least four entries.
    const auto sort = kAdminUserSorts[state.range(0)];
    const auto everyone = [](const BenchUser&) { return true; };
    for (auto _ : state) {
        auto visible = adminVisibleUsers(users, QString(), sort, everyone);
        const auto page = adminUsersPage(visible.size(), 3);
        // Reading an id from the sorted list keeps the work from being optimized away. It needs
        // page.from to lie inside the list; an empty result would leave nothing to index.
        benchmark::DoNotOptimize(visible[page.from].id);
    }
    state.SetLabel(rawText(sort).toStdString());
    state.counters["accounts"] = double(users.size());
    state.counters["goal_ms"] = 8;
}
BENCHMARK(BM_AdminUsersOrder)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_AdminUsersSearch(benchmark::State& state)
{
    const auto& users = tenThousandAccounts();
    const auto everyone = [](const BenchUser&) { return true; };
    for (auto _ : state) {
        auto visible = adminVisibleUsers(users, QStringLiteral("ser4"), AdminUserSort::lastOnline, everyone);
        benchmark::DoNotOptimize(visible.size());
    }
    state.counters["goal_ms"] = 8;
}
BENCHMARK(BM_AdminUsersSearch)->Unit(benchmark::kMillisecond);

// One 25-row table page: the slice of the visible list the table draws.
void BM_AdminUsersTablePage(benchmark::State& state)
{
    const auto& users = tenThousandAccounts();
    const auto everyone = [](const BenchUser&) { return true; };
    // Ordered once, outside the loop: the figure covers the page's bounds, its slice and its
    // footer, not the sort.
    const auto visible = adminVisibleUsers(users, QString(), AdminUserSort::newest, everyone);
    int stored = 0;
    for (auto _ : state) {
        // 10,000 accounts at 25 a page make 400 pages, so the remainder walks through page numbers
        // 0 to 399 and starts over. The end of a page is exclusive, as the length taken in the
        // next line shows.
        const auto page = adminUsersPage(visible.size(), stored++ % 400);
        auto rows = visible.mid(page.from, page.to - page.from);
        benchmark::DoNotOptimize(adminUsersPageFooter(page, visible.size()).size() + rows.size());
    }
    state.counters["goal_ms"] = 8;
}
BENCHMARK(BM_AdminUsersTablePage)->Unit(benchmark::kMicrosecond);

const AdminDownloads& yearOfDownloads()
{
    static const AdminDownloads report = [] {
        AdminDownloads d;
        // The range counts both its ends: 2025-03-20 is 364 days after 2024-03-21. The day count
        // here and the loop over the days have to change along with the dates.
        d.range = {QStringLiteral("2024-03-21"), QStringLiteral("2025-03-20"), 365};
        const QStringList ids{QStringLiteral("6479462721"), QStringLiteral("6502817736"), QStringLiteral("1500000003")};
        d.apps = {{ids[0], QStringLiteral("Pennrook"), 40000, 900, 90000, {}},
                  {ids[1], QStringLiteral("Tamsel"), 20000, 400, 50000, {}},
                  {ids[2], QStringLiteral("Budget Pal"), 5000, 100, 9000, {}}};
        const QDate first(2024, 3, 21);
        for (int day = 0; day < 365; ++day) {
            QMap<QString, qint64> counts;
            // The counts use the same ids as d.apps. A multiplier per app gives each its own
            // curve: on day 40 the first gets 120 % 97 = 23 and the third 200 % 97 = 6, while day
            // 0 is zero for all three.
            for (int a = 0; a < 3; ++a) counts.insert(ids[a], (day * (a + 3)) % 97);
            d.daily.append({first.addDays(day).toString(Qt::ISODate), counts});
        }
        const QStringList codes = QStringLiteral("ID MY SG TH VN PH US GB DE FR NL BE ES IT PT SE NO DK FI PL CZ AT CH IE "
                                                 "AU NZ CA MX BR AR CL CO PE JP KR CN HK TW IN PK BD LK AE SA TR EG ZA "
                                                 "NG KE KW")
                                      .split(u' ');
        // The loop that follows indexes codes up to 49, so the list has to keep at least that many
        // entries.
        Q_ASSERT(codes.size() == 50);
        for (int c = 0; c < 50; ++c) {
            QMap<QString, qint64> counts;
            for (int a = 0; a < 3; ++a) counts.insert(ids[a], (c * 31 + a * 7) % 400);
            d.countries.append({codes[c], counts, 0});
        }
        d.configured = true;
        return d;
    }();
    return report;
}

void BM_AdminDownloadsScope(benchmark::State& state)
{
    const AdminDownloads& report = yearOfDownloads();
    const AdminScopeApp builtIn{QStringLiteral("pennrook"), QStringLiteral("Pennrook")};
    // These apps share their names with the report's apps but not their ids, so a changed name has
    // to be changed in both places.
    const QList<AdminScopeApp> registered{builtIn, {QStringLiteral("T"), QStringLiteral("Tamsel")},
                                          {QStringLiteral("B"), QStringLiteral("Budget Pal")}};
    const bool combined = state.range(0) == 1;
    for (auto _ : state) {
        // The scope feeds the growth tiles, so the two are timed together as one piece of work.
        const auto scope = AdminDownloadsScope::make(report, registered, combined, builtIn);
        const auto tiles = adminDownloadsGrowthMetrics(scope, {AdminDownloadsRange::year, builtIn.name, 1200, {}});
        benchmark::DoNotOptimize(scope.bars.size() + tiles.size());
    }
    state.SetLabel(combined ? "all apps" : "one app");
    state.counters["goal_ms"] = 8;
}
BENCHMARK(BM_AdminDownloadsScope)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

const QList<QList<AdminDayFigures>>& fiveAppsOfDailyStatistics()
{
    static const QList<QList<AdminDayFigures>> apps = [] {
        QList<QList<AdminDayFigures>> all;
        const QDate last(2025, 3, 20);
        for (int a = 0; a < 5; ++a) all.append(adminbench::adminBenchDays<AdminDayFigures>(last, 3 * 365, a));
        return all;
    }();
    return apps;
}

void BM_AdminOverviewFigures(benchmark::State& state)
{
    const auto& daily = fiveAppsOfDailyStatistics();
    const QDateTime now(QDate(2025, 3, 20), QTime(12, 0), QTimeZone::utc());
    const bool rolling = state.range(0) == 1;
    QStringList windowDates;
    // Thirty dates, oldest first and ending today: 2025-02-19 to 2025-03-20. They are made outside
    // the loop and passed in for the month as well.
    for (int i = 29; i >= 0; --i) windowDates.append(now.date().addDays(-i).toString(Qt::ISODate));
    for (auto _ : state) {
        AdminOverviewInputs in;
        in.rolling = rolling;
        in.period = rolling ? AdminChartPeriod{} : AdminChartPeriod{AdminChartMonth{2025, 3}};
        in.now = now;
        // The series are made anew in each pass, so their construction counts towards the figure
        // along with the metrics.
        for (const auto& days : daily) in.apps.append(AdminDailySeries(days));
        in.windowDates = windowDates;
        const auto metrics = adminOverviewMetrics(in);
        benchmark::DoNotOptimize(metrics.size());
    }
    state.SetLabel(rolling ? "last 30 days" : "one month");
    state.counters["goal_ms"] = 8;
}
BENCHMARK(BM_AdminOverviewFigures)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
