// The console's inboxes at the sizes an operator meets: an error log of 10,000 entries read in 50
// pages of 200 (each page appended with its repeats left out), the list of those entries scrolled,
// a CSV of 10,000 rows, the context rows of a 16 KiB context, and a history of 1,000 alerts laid
// out and painted. Goals: a page's figures under 8 ms, a repaint under 16 ms on the GUI thread.

#include "app/admin/AdminApps.h"
#include "app/admin/AdminInboxLoader.h"
#include "app/admin/AdminKeyStore.h"
#include "app/admin/AdminStore.h"
#include "features/admin/kit/AdminKitInbox.h"
#include "model/admin/AdminCsv.h"
#include "model/admin/AdminDisplay.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pennrook;

namespace {

constexpr int kPages = 50;
constexpr int kPageSize = 200;

// Serves the error log by cursor: page n holds ids 10,000 − 200n down, repeating the last entry of
// the page before (as a server does when a row arrives between two pages).
class ErrorLogApp final : public app::admin::AdminRequesting {
public:
    QCoro::Task<std::expected<app::admin::AdminReplyBody, app::admin::AdminRequestError>> send(
        app::admin::AdminConsoleRequest request) override
    {
        const qint64 cursor = request.query.value(QStringLiteral("cursor"), QStringLiteral("10001")).toLongLong();
        QByteArray body = "{\"errors\": [";
        const qint64 first = std::min<qint64>(10000, cursor);  // the cursor's own row again
        const qint64 last = std::max<qint64>(1, cursor - kPageSize);
        for (qint64 id = first; id >= last; --id) {
            if (id != first) body += ',';
            body += "{\"id\": " + QByteArray::number(id) +
                    R"(, "source": "client:ios", "message": "Sync failed: the connection was reset", "created_at": "2025-03-09T10:20:00Z", "username": "maya", "context": "{\"screen\": \"sync\"}"})";
        }
        body += "]";
        if (last > 1) body += ", \"nextCursor\": " + QByteArray::number(last);
        body += ", \"stats\": {\"total\": 10000, \"recent\": 3, \"client\": 9000, \"daily\": []}}";
        co_return app::admin::AdminReplyBody{body};
    }
    app::admin::AdminRequestError unreadable(const platform::DecodeError&) const override
    {
        return app::admin::AdminRemoteError{app::admin::AdminRemoteError::Kind::server, QStringLiteral("unreadable")};
    }
};

struct Console {
    QTemporaryDir dir;
    platform::UserDefaults defaults{dir.path() + QStringLiteral("/defaults.json")};
    app::admin::AdminKeyStore keys{std::make_shared<platform::InMemorySecretStore>(), QStringLiteral("bench.admin")};
    app::admin::AdminApps apps{defaults, keys};
    app::admin::AdminStore store{std::make_shared<ErrorLogApp>(), apps, {}};
};

void AdminErrorLogFiftyPages(benchmark::State& state)
{
    for (auto _ : state) {
        Console console;
        QCoro::waitFor(console.store.inbox().loadErrors(false));
        for (int page = 1; page < kPages; ++page) QCoro::waitFor(console.store.inbox().loadMoreErrors());
        if (console.store.inbox().errors().size() != 10000) state.SkipWithError("the log did not add up");
    }
    state.counters["pages"] = kPages;
    state.counters["goal_ms_per_page"] = 8;
}
BENCHMARK(AdminErrorLogFiftyPages)->Unit(benchmark::kMillisecond);

// bodyLines −1: no body (the error log's and the feedback inbox's rows: title, trailing and meta);
// titleLines 2: the message as those pages show it, over two lines at most.
QList<features::admin::AdminInboxRow> rows(int count, int bodyLines, int titleLines = 1)
{
    QList<features::admin::AdminInboxRow> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        features::admin::AdminInboxRow row;
        row.symbol = QStringLiteral("iphone");
        row.title = QStringLiteral("Sync failed: the server closed the connection before the document was sent ") +
                    QString::number(i);
        row.unread = i % 3 == 0;
        row.titleLines = titleLines;
        row.trailing = QStringLiteral("Mar 9, 10:20");
        if (bodyLines >= 0) {
            row.body = QStringLiteral("The connection was reset by the peer after %1 seconds while the document was on its "
                                      "way; the app will try again when it is online.")
                           .arg(i);
            row.bodyLines = bodyLines;
        }
        row.meta = QStringLiteral("client:ios \u00B7 @maya \u00B7 3h ago");
        out.append(std::move(row));
    }
    return out;
}

// A list laid out at its width again after its rows were set anew (as a page does on a selection,
// a page more or a read mark), or, `firstTime`, a new list that has measured nothing yet.
void layOutList(benchmark::State& state, int count, int bodyLines, bool firstTime = false, int titleLines = 1)
{
    const auto made = rows(count, bodyLines, titleLines);
    auto list = std::make_unique<features::admin::AdminInboxList>();
    list->resize(800, 100);
    if (!firstTime) {
        list->setRows(made);
        benchmark::DoNotOptimize(list->heightForWidth(800));
    }
    for (auto _ : state) {
        if (firstTime) {
            state.PauseTiming();
            list = std::make_unique<features::admin::AdminInboxList>();
            list->resize(800, 100);
            state.ResumeTiming();
        }
        list->setRows(made);
        benchmark::DoNotOptimize(list->heightForWidth(800));
    }
    state.counters["rows"] = count;
    state.counters["goal_ms"] = 8;
}

// A window of 900 points of a laid-out list painted at ten scroll positions: one repaint each.
void scrollList(benchmark::State& state, int count, int bodyLines, int titleLines = 1)
{
    features::admin::AdminInboxList list;
    list.setRows(rows(count, bodyLines, titleLines));
    const int height = list.heightForWidth(800);
    list.resize(800, height);
    QImage image(800, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int step = 0; step < 10; ++step) {
            const int top = std::max(0, (height - 900) * step / 10);
            QPainter painter(&image);
            list.render(&painter, QPoint(), QRegion(0, top, 800, 900));
        }
    }
    state.counters["repaints"] = 10;
    state.counters["goal_ms_per_repaint"] = 16;
}

// One repaint of 900 points of the error log's list at its top (where the card's corners are) and
// in its middle, at 1,000 and 10,000 rows: a repaint costs what it shows, however long the list.
void AdminErrorListRepaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    features::admin::AdminInboxList list;
    list.setRows(rows(count, -1, 2));
    const int height = list.heightForWidth(800);
    list.resize(800, height);
    const int top = state.range(1) == 0 ? 0 : std::max(0, (height - 900) / 2);
    QImage image(800, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        list.render(&painter, QPoint(), QRegion(0, top, 800, 900));
    }
    state.counters["rows"] = count;
    state.counters["goal_ms"] = 16;
}
BENCHMARK(AdminErrorListRepaint)->ArgsProduct({{1000, 10000}, {0, 1}})->ArgNames({"rows", "middle"})->Unit(benchmark::kMillisecond);

void AdminErrorListLayout(benchmark::State& state) { layOutList(state, 10000, 2); }
BENCHMARK(AdminErrorListLayout)->Unit(benchmark::kMillisecond);

void AdminErrorListFirstLayout(benchmark::State& state) { layOutList(state, 10000, 2, true); }
BENCHMARK(AdminErrorListFirstLayout)->Unit(benchmark::kMillisecond);

void AdminErrorListScroll(benchmark::State& state) { scrollList(state, 10000, 2); }
BENCHMARK(AdminErrorListScroll)->Unit(benchmark::kMillisecond);

// The error log page's own rows, all of one height.
void AdminErrorPageListLayout(benchmark::State& state) { layOutList(state, 10000, -1); }
BENCHMARK(AdminErrorPageListLayout)->Unit(benchmark::kMillisecond);

void AdminErrorPageListScroll(benchmark::State& state) { scrollList(state, 10000, -1); }
BENCHMARK(AdminErrorPageListScroll)->Unit(benchmark::kMillisecond);

// The same rows with their messages over two lines, as the error log and feedback pages show them.
void AdminErrorPageTwoLineFirstLayout(benchmark::State& state) { layOutList(state, 10000, -1, true, 2); }
BENCHMARK(AdminErrorPageTwoLineFirstLayout)->Unit(benchmark::kMillisecond);

void AdminErrorPageTwoLineScroll(benchmark::State& state) { scrollList(state, 10000, -1, 2); }
BENCHMARK(AdminErrorPageTwoLineScroll)->Unit(benchmark::kMillisecond);

void AdminAlertsThousandLayout(benchmark::State& state) { layOutList(state, 1000, 0); }
BENCHMARK(AdminAlertsThousandLayout)->Unit(benchmark::kMillisecond);

void AdminAlertsThousandFirstLayout(benchmark::State& state) { layOutList(state, 1000, 0, true); }
BENCHMARK(AdminAlertsThousandFirstLayout)->Unit(benchmark::kMillisecond);

void AdminAlertsThousandScroll(benchmark::State& state) { scrollList(state, 1000, 0); }
BENCHMARK(AdminAlertsThousandScroll)->Unit(benchmark::kMillisecond);

void AdminCsvTenThousandRows(benchmark::State& state)
{
    QList<QStringList> table;
    table.reserve(10000);
    for (int i = 0; i < 10000; ++i)
        table.append({QStringLiteral("2025-03-09"), QString::number(i), QStringLiteral("=HYPERLINK(\"x\")"),
                      QStringLiteral("-5"), QStringLiteral("@maya")});
    const QStringList header{QStringLiteral("date"), QStringLiteral("count"), QStringLiteral("note"),
                             QStringLiteral("change"), QStringLiteral("user")};
    for (auto _ : state) benchmark::DoNotOptimize(model::admin::csvDocument(header, table, {1, 3}));
    state.counters["goal_ms"] = 8;
}
BENCHMARK(AdminCsvTenThousandRows)->Unit(benchmark::kMillisecond);

void AdminContextRowsSixteenKiB(benchmark::State& state)
{
    QString context = QStringLiteral("{");
    for (int i = 0; context.size() < 16 * 1024; ++i)
        context += QStringLiteral("\"field%1\": \"value number %1 of the context\", ").arg(i);
    context += QStringLiteral("\"last\": 1}");
    for (auto _ : state) benchmark::DoNotOptimize(model::admin::adminContextRows(context));
    state.counters["goal_ms"] = 8;
}
BENCHMARK(AdminContextRowsSixteenKiB)->Unit(benchmark::kMicrosecond);

}  // namespace
