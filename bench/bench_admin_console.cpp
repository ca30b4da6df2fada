// The console's replies decoded at the sizes an operator meets, and a fan-out over five admin apps.

#include "app/admin/AdminApps.h"
#include "app/admin/AdminKeyStore.h"
#include "app/admin/AdminStore.h"
#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminRevenue.h"
#include "model/admin/AdminRevenueTotals.h"
#include "platform/AsyncSleep.h"
#include "platform/UserDefaults.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::app::admin;
using namespace pennrook::model::admin;

namespace {

// The values cycle with i so the rows differ: row 10 is not premium (10 % 3 is 1), its premium
// month is 1 + 10 % 9 = 2, its sign-up day is 10 + 10 % 18 = 20 and its size is 10000 bytes. The
// month stays within 1 to 9, as the text already holds its leading zero, and the day within 10 to
// 27, so the dates remain valid for any count.
QByteArray usersPage(int count)
{
    QByteArray json = R"({"users": [)";
    for (int i = 0; i < count; ++i) {
        if (i) json += ',';
        // Each arg() fills the lowest-numbered marker left, in all its places, so the calls must
        // keep the order of the markers; the first one sets the id, the email, the username and
        // the support id together.
        json += QStringLiteral(R"({"id": %1, "email": "user%1@example.com", "username": "user%1", "isPremium": %2,
            "premiumUntil": "2026-0%3-01T00:00:00Z", "createdAt": "2025-01-%4T08:30:00.123Z", "isOnline": false,
            "lastSeenAt": "2025-03-01 10:00:00", "dataSizeBytes": %5, "country": "IDN", "platform": "macos",
            "appVersion": "2.4.1", "appBuild": "241", "supportIds": ["S%1"], "futureField": {"x": [1, 2]}})")
                    .arg(i)
                    .arg(i % 3 == 0 ? "true" : "false")
                    .arg(1 + i % 9)
                    .arg(10 + i % 18)
                    .arg(1000 * i)
                    .toUtf8();
    }
    // The totals and the cursor are fixed and do not follow count; the four tiers add up to the
    // total of 10000.
    json += R"(], "tierCounts": {"total": 10000, "lifetime": 10, "premium": 3000, "trial": 100, "free": 6890},
        "stats": {"total": 10000}, "online": 12, "nextCursor": 201})";
    return json;
}

// One pass fills both arrays, so entry i of the activity and entry i of the series share a day.
// With no events both arrays are empty and the JSON is still well formed.
QByteArray revenueReport(int events)
{
    QByteArray activity;
    QByteArray series;
    for (int i = 0; i < events; ++i) {
        if (i) {
            activity += ',';
            series += ',';
        }
        // The days wrap after a year: event 365 falls on 2025-01-01 again, so 1000 events cover
        // 365 different days, the first 270 of them three times and the others twice.
        const QString day = QDate(2025, 1, 1).addDays(i % 365).toString(Qt::ISODate);
        activity += QStringLiteral(R"({"id": "e%1", "account": "user%1", "plan": "monthly", "source": "apple",
            "date": "%2T10:00:00Z", "amount": 49000, "grandTotal": 49000, "storefront": "IDN", "accountId": %1})")
                        .arg(i)
                        .arg(day)
                        .toUtf8();
        series += QStringLiteral(R"({"date": "%1", "plan": "monthly", "source": "apple", "amount": 49000})").arg(day).toUtf8();
    }
    return R"({"mrrEstimate": 1000000, "activeSubscribers": {"total": 100, "monthly": 80, "yearly": 15, "lifetime": 5},
        "newSubscribers": {"thisMonth": 10, "lastMonth": 8}, "trial": {"active": 3}, "churn": {"churned": 2, "decisions": 20},
        "bySource": {"lynk": {"subscribers": 10, "revenueEstimate": 1}, "apple": {"subscribers": 90, "revenueEstimate": 2}},
        "eventCounts": {"total": 1000, "monthly": 800, "yearly": 150, "lifetime": 50}, "recentActivity": [)" +
           activity + R"(], "revenueSeries": [)" + series + "]}";
}

void BM_DecodeUsersPage(benchmark::State& state)
{
    // Built before the loop, so the time measured is the decoding and not the making of the text.
    const QByteArray page = usersPage(int(state.range(0)));
    for (auto _ : state) {
        auto decoded = platform::decodeJson<AdminUsersResponse>(page);
        benchmark::DoNotOptimize(decoded);
    }
    // Every pass reads the same bytes, so passes times the page size gives the throughput.
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_DecodeUsersPage)->ArgName("users")->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_DecodeRevenue(benchmark::State& state)
{
    const QByteArray report = revenueReport(int(state.range(0)));
    for (auto _ : state) {
        auto decoded = platform::decodeJson<AdminRevenue>(report);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * report.size());
}
BENCHMARK(BM_DecodeRevenue)->ArgName("events")->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MergeRevenueOfApps(benchmark::State& state)
{
    // Decoded once outside the loop, so that merging alone is timed; the list repeats this one
    // report, and five apps bring 5000 activity entries to merge.
    const auto one = *platform::decodeJson<AdminRevenue>(revenueReport(1000));
    const QList<AdminRevenue> reports(state.range(0), one);
    for (auto _ : state) {
        auto combined = merged(reports);
        benchmark::DoNotOptimize(combined);
    }
}
BENCHMARK(BM_MergeRevenueOfApps)->ArgName("apps")->Arg(5)->Unit(benchmark::kMicrosecond);

// An admin app that answers every request after a fixed wait.
class SlowApp final : public AdminRequesting {
public:
    SlowApp(QByteArray body, int ms) : m_body(std::move(body)), m_ms(ms) {}
    QCoro::Task<std::expected<AdminReplyBody, AdminRequestError>> send(AdminConsoleRequest request) override
    {
        // The request is taken by value, so its cancellation lives in the coroutine through the
        // wait. The body is read after the wait, so this object must outlive its pending sends.
        const int ms = m_ms;
        co_await platform::sleepFor(std::chrono::milliseconds(ms), request.cancellation);
        co_return AdminReplyBody{m_body};
    }
    AdminRequestError unreadable(const platform::DecodeError&) const override
    {
        return AdminRemoteError{AdminRemoteError::Kind::server, QStringLiteral("unreadable")};
    }

private:
    QByteArray m_body;
    int m_ms;
};

// Five apps answering in 50 ms each: the load takes about as long as the slowest, not the sum.
void BM_FanOutOverApps(benchmark::State& state)
{
    const int apps = int(state.range(0));
    // Declared first and so destroyed last: the directory outlasts the defaults whose file lies in
    // it.
    QTemporaryDir dir;
    platform::UserDefaults defaults(dir.path() + QStringLiteral("/defaults.json"));
    AdminKeyStore keys(std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("bench.admin-apps"));
    AdminApps registry(defaults, keys);
    // Starts at 1 because the store is handed one requester directly: for five apps, APP1 to APP4
    // are registered here.
    for (int i = 1; i < apps; ++i) {
        const QString id = QStringLiteral("APP%1").arg(i);
        (void)keys.save(id, QStringLiteral("key"));
        registry.append(AdminApp{id, id, QUrl(QStringLiteral("https://app%1.example").arg(i)), true});
    }
    // A single point keeps the decoding small beside the 50 ms wait.
    const QByteArray daily = R"({"points": [{"date": "2025-03-01", "newSignups": 3, "revenue": 10}]})";
    auto slow = std::make_shared<SlowApp>(daily, 50);
    // Every registered app gets the same object whatever its key. Overlapping sends do not disturb
    // each other, as each has its own wait and the members are not changed.
    RemoteRequesterFactory remote = [slow](const AdminApp&, const QString&) -> std::shared_ptr<AdminRequesting> { return slow; };
    AdminStore store(slow, registry, remote);
    for (auto _ : state) {
        QCoro::waitFor(store.loadDaily(false));
        benchmark::DoNotOptimize(store.daily());
    }
    state.counters["apps"] = apps;
}
// Real time is what counts here, since waiting uses hardly any processor time. The fixed 20 passes
// keep the run near one second when the waits overlap; one after another, five waits would take
// 250 ms a pass.
BENCHMARK(BM_FanOutOverApps)->ArgName("apps")->Arg(5)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
