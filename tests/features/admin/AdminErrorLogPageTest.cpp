// The console's error log page over a real store reading a fake product server, and its timeline's
// CSV export.

#include "features/admin/AdminConsoleTestSupport.h"

#include "features/admin/AdminErrorLogPage.h"
#include "features/admin/kit/AdminKitCsv.h"
#include "features/admin/kit/AdminKitInbox.h"
#include "features/admin/kit/AdminKitInfo.h"
#include "features/admin/kit/AdminKitTimeline.h"
#include "ui/controls/ElidedLabel.h"
#include "model/admin/AdminInboxLists.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <sys/stat.h>

namespace adminErrorLogPageTest {

using namespace admintest;
using namespace pennrook::features::admin;
using featuretest::eventually;
using featuretest::run;

// Builds one log entry as JSON text. The context is pasted in as a ready JSON value, so a string
// must bring its own quotes, and a null QString leaves the key out altogether. The extra text
// follows the created_at value directly and so has to start with a comma.
QString entry(qint64 id, const char* source, const QString& context = {}, const char* extra = "")
{
    // The first arg fills both %1 places, so id 5 gets the message "Failure 5". The two-string arg
    // then fills %2 and %3 in one pass, so a percent sign inside the source is not taken for a
    // place marker.
    QString row = QStringLiteral(R"({"id": %1, "source": "%2", "message": "Failure %1", "created_at": "2025-03-09T10:20:00Z"%3)")
                      .arg(id)
                      .arg(QString::fromLatin1(source), QString::fromLatin1(extra));
    if (!context.isNull()) row += QStringLiteral(R"(, "context": )") + context;
    return row + u'}';
}

struct ErrorServer {
    QString stats = QStringLiteral(R"({"total": 10, "recent": 1, "client": 4, "top": "-", "daily": [{"date": "2025-03-09", "count": 3}]})");
    bool cleared = false;
    FakeApp::Answer operator()(const pennrook::app::admin::AdminConsoleRequest& r)
    {
        // Deletes are told apart before the paths are, because clearing uses the same path as
        // reading the list. Only the bare path sets cleared; deleting a single entry is answered
        // with ok, and its row stays in the list sent here.
        if (r.method == "DELETE") {
            if (r.path == QLatin1String("/api/console/error-log")) cleared = true;
            return {200, R"({"ok": true})"};
        }
        const QString clearedStats = QStringLiteral(R"({"total": 0, "recent": 0, "client": 0, "daily": []})");
        // The summary counts the log as its list does.
        if (r.path == QLatin1String("/api/console/summary"))
            return {200, (QStringLiteral(R"({"errors": )") + (cleared ? clearedStats : stats) + u'}').toUtf8()};
        // From here on the request reads the log itself; other paths get the common answer of the
        // test support.
        if (r.path != QLatin1String("/api/console/error-log")) return summaryOnly(r);
        if (cleared) return {200, (QStringLiteral(R"({"errors": [], "stats": )") + clearedStats + u'}').toUtf8()};
        const QString oneMegabyte = u'"' + QString(1024 * 1024, u'x') + u'"';
        // A context is JSON text inside a JSON string: the backslashes survive the raw literal,
        // and the reply's parser turns them into plain quotes. The first entry's extra needs the j
        // delimiter, because its stack ends in a bracket and a quote, which would close an
        // ordinary raw literal early.
        const QStringList rows{
            entry(5, "client:ios", QStringLiteral(R"("{\"screen\": \"cards\", \"appVersion\": \"2.1\"}")"),
                  R"j(, "username": "ann", "stack": "at main()\nat run()")j"),
            entry(4, "client-android", QStringLiteral(R"("[1, 2]")")),
            entry(3, "client", QStringLiteral(R"("{not json")")),
            entry(2, "Client:ios", oneMegabyte),
            entry(1, "server"),
        };
        return {200, (QStringLiteral(R"({"errors": [)") + rows.join(u',') + QStringLiteral(R"(], "stats": )") + stats +
                      QStringLiteral(R"(, "nextCursor": 1})"))
                         .toUtf8()};
    }
};

class AdminErrorLogPageView : public ConsoleViewTest {
protected:
    void TearDown() override
    {
        // The handler refers to the server member of this fixture, so requests still under way are
        // waited for before the base class takes its part down.
        if (console) {
            EXPECT_TRUE(eventually([&] { return console->builtIn->inFlight == 0; }));
        }
        ConsoleViewTest::TearDown();
    }
    // Keeps the page's order, so comparing with a list checks the sorting as well as the filter.
    QList<qint64> visibleIds(const AdminErrorLogPage& page)
    {
        QList<qint64> ids;
        for (const auto& e : page.visible()) ids << e.id;
        return ids;
    }
    ErrorServer server;
};

TEST_F(AdminErrorLogPageView, OriginsFiguresAndTheShownEntry)
{
    // Passed by reference, so that the store's requests and the test work on the same server
    // object. With a copy, cleared would stay false here however the page behaved.
    app::admin::AdminStore& store = open(std::ref(server));
    // The page takes its time from the console's clock, which keeps texts that depend on the date
    // independent of the day the test runs.
    AdminErrorLogPage page(bridge, nullptr, [this] { return console->clock; });
    page.resize(1300, 900);
    page.show();
    EXPECT_EQ(page.figures(), (QStringList{"0", "0 / 0", "\u2014"}));
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("admin.noErrorHistory"))->isVisibleTo(&page));
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("admin.clearErrorLog"))->isVisibleTo(&page));

    run(store.refresh(AdminPage::errors, false, false));
    // The figures come from the server's stats and not from the five rows: 10 in total less 4 from
    // clients leaves 6 for the server. A top of "-" is shown as the dash used for no value.
    EXPECT_EQ(page.figures(), (QStringList{"1", "4 / 6", "\u2014"}));
    EXPECT_TRUE(page.timeline()->isVisibleTo(&page));
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("admin.clearErrorLog"))->isVisibleTo(&page));
    struct Case {
        const char* origin;
        QList<qint64> ids;
    };
    // "Client:ios" (a capital C) is the server's.
    const Case cases[] = {{"all", {5, 4, 3, 2, 1}}, {"client", {5, 4, 3}}, {"server", {2, 1}},
                          {"iOS", {5}},              {"Android", {4}},      {"Web", {3}}};
    // The client and server origins split the log without overlap, 5, 4, 3 and 2, 1, and the three
    // platforms split the client part again. A plain "client" with no platform counts as Web.
    for (const Case& c : cases) {
        page.setOrigin(QString::fromLatin1(c.origin));
        EXPECT_EQ(visibleIds(page), c.ids) << c.origin;
    }
    // The last case left the origin at Web, where entry 3 would be the one shown.
    page.setOrigin(QStringLiteral("all"));

    // The first entry is shown: its context as rows in key order, monospaced, and its stack.
    ASSERT_EQ(page.shown()->id, 5);
    auto* info = named<AdminInfoCard>(&page, QStringLiteral("admin.errorInfo"));
    ASSERT_NE(info, nullptr);
    // Three rows that the entries without a usable context have too, and two for the context's
    // keys, screen and appVersion.
    EXPECT_EQ(info->rowCount(), 5);
    EXPECT_NE(named<QWidget>(&page, QStringLiteral("admin.errorStack")), nullptr);

    // A context that is no object, not JSON at all, or a megabyte long gives no rows.
    for (qint64 id : {4, 3, 2}) {
        page.select(id);
        // Looked up again after each selection, so the check does not depend on the earlier card
        // outliving the change.
        info = named<AdminInfoCard>(&page, QStringLiteral("admin.errorInfo"));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->rowCount(), 3) << id;
        EXPECT_EQ(named<QWidget>(&page, QStringLiteral("admin.errorStack")), nullptr);
    }

    // A selection the origin hides shows the first visible entry and highlights nothing.
    auto* list = named<AdminInboxList>(&page, QStringLiteral("admin-error-list.rows"));
    // The loop above ended with entry 2 selected, which belongs to the server, so this origin
    // hides it.
    page.setOrigin(QStringLiteral("client"));
    EXPECT_EQ(page.shown()->id, 5);
    EXPECT_EQ(list->highlighted(), std::nullopt);
    page.setOrigin(QStringLiteral("Web"));
    EXPECT_EQ(page.shown()->id, 3);
    EXPECT_EQ(list->rows()[0].trailing, QStringLiteral("Web"));
    // Only the first two parts of the meta line are compared. The raw source stays "client" there
    // while the trailing text names the platform, and an entry without a username reads as not
    // signed in.
    EXPECT_EQ(list->rows()[0].meta.section(QStringLiteral(" \u00B7 "), 0, 1), QStringLiteral("client \u00B7 Not signed in"));
}

// The most frequent error is a text the server passes on from whoever sent it: a right-to-left
// override in it would turn the words after it around on the tile, as it never does in the list.
TEST_F(AdminErrorLogPageView, TheMostFrequentErrorLosesItsDirectionControls)
{
    // The escapes stay as written in the raw literal and become characters when the reply is
    // parsed: an override, the mark that ends it, and an isolate.
    server.stats = QStringLiteral(
        R"({"total": 3, "recent": 3, "client": 3, "top": "Sync \u202Edeliaf\u202C 0001 amount\u2067", "daily": []})");
    app::admin::AdminStore& store = open(std::ref(server));
    AdminErrorLogPage page(bridge, nullptr, [this] { return console->clock; });
    page.resize(1300, 900);
    page.show();
    run(store.refresh(AdminPage::errors, false, false));
    auto* top = named<ui::ElidedLabel>(&page, QStringLiteral("admin.mostFrequent"));
    ASSERT_NE(top, nullptr);
    // Just the three controls go. The letters between them keep the order they were sent in, so
    // "deliaf" is not turned into "failed".
    EXPECT_EQ(top->fullText(), QStringLiteral("Sync deliaf 0001 amount"));
    EXPECT_EQ(top->toolTip(), QStringLiteral("Sync deliaf 0001 amount"));
}

// However few or many entries there are, the list card takes the page's height beside the detail,
// so a long log is read through a full window and not through a strip of a row and a half.
TEST_F(AdminErrorLogPageView, TheListTakesThePagesHeight)
{
    app::admin::AdminStore& store = open(std::ref(server));
    AdminErrorLogPage page(bridge, nullptr, [this] { return console->clock; });
    page.resize(1300, 900);
    page.show();
    run(store.refresh(AdminPage::errors, false, false));
    // Lets the pending layout work run, since the heights below are final only after it.
    QCoreApplication::processEvents();
    auto* card = named<QWidget>(&page, QStringLiteral("admin-error-list"));
    auto* frame = page.findChild<AdminListDetail*>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(frame, nullptr);
    // Guards the comparisons that follow: two collapsed widgets would be equal in height as well.
    EXPECT_GT(frame->height(), 400);
    EXPECT_EQ(card->height(), frame->height());
    EXPECT_EQ(card->height(), frame->pane()->height());
}

TEST_F(AdminErrorLogPageView, CopyDeleteAndClearAll)
{
    // A total of 1 beside five listed rows shows which number the clear question uses, and brings
    // out its singular wording.
    server.stats = QStringLiteral(R"({"total": 1, "recent": 0, "client": 1, "daily": []})");
    app::admin::AdminStore& store = open(std::ref(server));
    AdminErrorLogPage page(bridge);
    page.show();
    run(store.refresh(AdminPage::errors, false, false));

    named<QAbstractButton>(&page, QStringLiteral("admin.errorCopy"))->click();
    EXPECT_TRUE(page.copied());
    const auto shown = *page.shown();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              pennrook::model::admin::adminErrorCopyText(shown.source, shown.message, shown.createdAt, shown.username,
                                                         shown.context, shown.stack));
    EXPECT_EQ(named<ui::PNCapsuleButton>(&page, QStringLiteral("admin.errorCopy"))->label(), QStringLiteral("Copied"));
    // A click on a row takes the mark away.
    auto* list = named<AdminInboxList>(&page, QStringLiteral("admin-error-list.rows"));
    // Row 1 is the second row, entry 4. The click goes to the list widget itself, at a point in
    // its own coordinates.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(1).center());
    EXPECT_FALSE(page.copied());
    EXPECT_EQ(page.shown()->id, 4);

    named<QAbstractButton>(&page, QStringLiteral("admin.errorDelete"))->click();
    // The deletion is answered asynchronously. The list is checked for being empty first, because
    // shown() is dereferenced right after.
    ASSERT_TRUE(eventually([&] { return !page.visible().isEmpty() && page.shown()->id != 4; }));
    EXPECT_EQ(page.shown()->id, 5);  // the first visible one, the selection kept
    EXPECT_EQ(list->highlighted(), std::nullopt);

    // Return where the focus is keeps the log; the question counts the server's total; its answer
    // clears and shows what the server sends next.
    QPointer<QMessageBox> kept = page.askToClear();
    // open() returns at once, where exec() would block the test until someone answered. The
    // QPointer turns null if the box deletes itself on closing, which is why a missing box also
    // passes below.
    kept->open();
    QTest::keyClick(kept->focusWidget() ? kept->focusWidget() : kept.data(), Qt::Key_Return);
    // Leaves time for a clear request to reach the server, so that the next check would notice
    // one.
    QTest::qWait(20);
    EXPECT_FALSE(server.cleared);
    EXPECT_TRUE(!kept || !kept->isVisible());
    QMessageBox* ask = page.askToClear();
    // Reads the question from whichever of the two text fields the box uses.
    EXPECT_EQ(ask->informativeText().isEmpty() ? ask->text() : ask->informativeText(), AdminErrorLogPage::clearQuestion(1));
    EXPECT_EQ(AdminErrorLogPage::clearQuestion(1), QStringLiteral("Delete all 1 entry? This can't be undone."));
    EXPECT_EQ(AdminErrorLogPage::clearQuestion(0), QStringLiteral("Delete all 0 entries? This can't be undone."));
    ask->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    ASSERT_TRUE(eventually([&] { return page.visible().isEmpty(); }));
    // Reading the text as a property spares the test from knowing the widget's class.
    EXPECT_EQ(named<QWidget>(&page, QStringLiteral("admin-error-list.empty"))->property("text").toString(),
              QStringLiteral("No errors logged."));
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("admin.clearErrorLog"))->isVisibleTo(&page));
}

TEST(AdminErrorTimelineExport, TheCsvIsWrittenOwnerOnlyWithEveryDay)
{
    QTemporaryDir dir;
    QString failure;
    // The callback writes into failure, which is declared before the timeline and so outlives it.
    // The second function fixes now at noon UTC on 10 March 2025, the last day of the window.
    AdminErrorTimeline timeline([&](QString text) { failure = text; },
                                [] { return QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC); });
    // One day is keyed by a plain date and one by a full timestamp a minute before midnight; both
    // forms have to be accepted.
    timeline.setCounts({{QStringLiteral("2025-03-10"), 2}, {QStringLiteral("2025-03-09T23:59:00Z"), 1}});
    EXPECT_EQ(timeline.readout(), QStringLiteral("All sources \u00B7 last 30 days \u00B7 UTC"));
    const QString path = dir.filePath(QStringLiteral("error-counts.csv"));
    ASSERT_TRUE(run(timeline.exportButton()->exportTo(path)).has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    // A heading and 30 days, 9 February to 10 March. Only two days have counts, so the days
    // without errors are written as well. Trimming first keeps the final line break from adding an
    // empty line.
    EXPECT_EQ(lines.size(), 31);
    EXPECT_TRUE(lines.back().contains("2025-03-10")) << lines.back().toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type bits. With a common umask of 022 a file created the ordinary
    // way would be 0644, readable by other users.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A folder where the file should go: the failure is told.
    EXPECT_FALSE(run(timeline.exportButton()->exportTo(dir.path())).has_value());
    // Only the beginning is compared, as the words after it may depend on the path and the
    // system's error.
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Couldn't save "))) << failure.toStdString();
}

}  // namespace adminErrorLogPageTest

#include "features/admin/kit/AdminKitPeriodMenu.h"

#include <QtWidgets/QMenu>

namespace adminPeriodMenuTest {

using namespace admintest;
using namespace pennrook::features::admin;
using featuretest::eventually;

class AdminPeriodMenuView : public ConsoleViewTest {};

TEST_F(AdminPeriodMenuView, ThirteenChoicesAndTheTitleFollowsTheStore)
{
    app::admin::AdminStore& store = open();
    // A January date makes the second month cross into the previous year.
    AdminPeriodMenu menu(bridge, nullptr, [] { return QDate(2025, 1, 15); });
    EXPECT_EQ(menu.title(), QStringLiteral("All time"));
    const QList<QAction*> items = menu.menu()->actions();
    // The clock's month stands at index 1 and earlier months follow. actions() counts separators
    // too, so adding one would shift these positions.
    ASSERT_EQ(items.size(), 13);
    EXPECT_EQ(items[1]->text(), QStringLiteral("January 2025"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("December 2024"));
    items[2]->trigger();
    EXPECT_EQ(store.period(), pennrook::model::admin::AdminPeriod::monthOf(2024, 12));
    EXPECT_EQ(menu.title(), QStringLiteral("December 2024"));
    // Choosing a month starts a refresh. It is waited for here, because this fixture has no
    // waiting TearDown of its own and the menu and store must not go away under a running request.
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
    EXPECT_TRUE(eventually([&] { return console->builtIn->inFlight == 0; }));
}

}  // namespace adminPeriodMenuTest

namespace adminMetricHistoryTest {

using namespace pennrook;
using namespace pennrook::features::admin;
using featuretest::run;
using model::admin::AdminMetricPoint;

// Midnight UTC on a day of March 2025. Pinned days are compared with these exact values, time and
// zone included.
QDateTime day(int d) { return QDateTime(QDate(2025, 3, d), QTime(0, 0), Qt::UTC); }

TEST(AdminMetricHistory, TheFigureFollowsThePointedDayElseTheLatestAndTheHistoryExports)
{
    AdminMetricHistorySheet sheet(QStringLiteral("New sign-ups"), QStringLiteral("Available daily history \u00B7 UTC"),
                                  {{day(1), 4}, {day(2), 1250.5}, {day(3), 7}}, ui::DesignTokens::positive(), false, {});
    // The latest value and not the largest: the middle day's 1250.5 is there to tell the two
    // apart.
    EXPECT_EQ(sheet.heroText(), QStringLiteral("7"));
    EXPECT_TRUE(sheet.heroCaption().endsWith(QStringLiteral(" \u00B7 UTC")));
    // With nothing pinned, "next" lands on the first day, then moves on.
    sheet.bars()->step(1);
    EXPECT_EQ(sheet.heroText(), QStringLiteral("4"));
    sheet.bars()->step(1);
    EXPECT_EQ(sheet.bars()->selection().pinned, day(2));
    // From the second of three days, five steps would end far past the last one; the selection
    // stops there instead of wrapping round or being dropped.
    sheet.bars()->step(5);  // held at the end
    EXPECT_EQ(sheet.bars()->selection().pinned, day(3));
    sheet.bars()->clearSelection();
    EXPECT_EQ(sheet.heroText(), QStringLiteral("7"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("metric-history.csv"));
    ASSERT_TRUE(run(sheet.exportButton()->exportTo(path)).has_value());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    // A heading and the three given points. It is an ASSERT because the lines are indexed next.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].contains("date_utc") && lines[0].contains("metric")) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].contains("1250.5")) << lines[2].toStdString();
}

TEST(AdminMetricHistory, NoHistorySaysSo)
{
    AdminMetricHistorySheet sheet(QStringLiteral("Revenue"), {}, {}, ui::DesignTokens::positive(), true, {});
    // An empty history shows a dash and not a zero, which would read as a measured value.
    EXPECT_EQ(sheet.heroText(), QStringLiteral("\u2014"));
    EXPECT_EQ(sheet.heroCaption(), QStringLiteral("No daily history available"));
}

}  // namespace adminMetricHistoryTest
