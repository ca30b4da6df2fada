// The console's feedback page over a real store reading a fake product server.

#include "features/admin/AdminConsoleTestSupport.h"

#include "features/admin/AdminFeedbackPage.h"
#include "features/admin/AdminScaffold.h"
#include "features/admin/kit/AdminKitInbox.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace adminFeedbackPageTest {

using namespace admintest;
using namespace pennrook::features::admin;
using featuretest::eventually;
using featuretest::run;

// Drives the feedback page with real clicks, keys and filter changes, and checks both what it
// shows and what it sends. Rows built as JSON text are served by a fake server that the fixture
// holds and each test hands to the console by reference. A refresh brings them through the store
// to the page. Changes made on the page come back as recorded requests, which the tests wait for
// before reading them. The server's list never changes in response to an action.
QByteArray item(qint64 id, const char* kind, const char* status, const char* user = nullptr)
{
    QString row = QStringLiteral(R"({"id": %1, "message": "Message %1 <i>as typed</i>", "status": "%2", "kind": "%3",
                                     "created_at": "2025-03-09T10:20:00Z")")
                      .arg(id)
                      .arg(QString::fromLatin1(status), QString::fromLatin1(kind));
    if (user) row += QStringLiteral(R"(, "username": "%1", "email": "%1@example.com")").arg(QString::fromLatin1(user));
    return (row + u'}').toUtf8();
}

// Actions on one item are told from the list by the slash after the path, so that prefix is tested
// before the exact list path. The stats deliberately disagree with the four rows (6 completed, 1
// feature), so figures counted from the rows would differ from them. The nextCursor is what makes
// "load more" appear.
struct FeedbackServer {
    QByteArray page = "{\"requests\": [" + item(1, "issue", "OPEN", "ann") + "," + item(2, "feature", "DONE") + "," +
                      item(3, "feature", "OPEN", "bob") + "," + item(4, "issue", "open") +
                      R"(], "stats": {"total": 4, "features": 1, "issues": 1, "completed": 6}, "nextCursor": 1})";
    FakeApp::Answer operator()(const pennrook::app::admin::AdminConsoleRequest& r)
    {
        if (r.path.startsWith(QLatin1String("/api/console/feature-requests/"))) return {200, R"({"ok": true})"};
        if (r.path == QLatin1String("/api/console/feature-requests")) return {200, page};
        return summaryOnly(r);
    }
};

class AdminFeedbackPageView : public ConsoleViewTest {
protected:
    QList<qint64> visibleIds(const AdminFeedbackPage& page)
    {
        QList<qint64> ids;
        for (const auto& i : page.visible()) ids << i.id;
        return ids;
    }
    // Walks back from the newest request past the GETs, and gives null when nothing but GETs was
    // sent. The pointer goes into the request list, which may grow, so callers ask again instead
    // of keeping it.
    const pennrook::app::admin::AdminConsoleRequest* lastAction()
    {
        for (qsizetype i = console->builtIn->requests.size() - 1; i >= 0; --i)
            if (console->builtIn->requests[i].method != "GET") return &console->builtIn->requests[i];
        return nullptr;
    }
    // Nothing may be left on its way when the fake server goes.
    void TearDown() override
    {
        if (console) {
            EXPECT_TRUE(eventually([&] { return console->builtIn->inFlight == 0; }));
        }
        ConsoleViewTest::TearDown();
    }
    // Passed with std::ref, so a test may change its page and the console sees it. As a member of
    // this fixture it is destroyed before the base class's members, hence the wait in TearDown.
    FeedbackServer server;
};

TEST_F(AdminFeedbackPageView, FiltersOrderOpenFirstAndTheDetailFollowsTheSelection)
{
    app::admin::AdminStore& store = open(std::ref(server));
    AdminFeedbackPage page(bridge);
    page.resize(1200, 800);
    page.show();
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("admin-feedback-list.empty"))->isVisible());
    EXPECT_EQ(page.shown(), std::nullopt);

    run(store.refresh(AdminPage::feedback, false, false));
    // Open ones first, the larger id first; "open" in small letters counts as done.
    EXPECT_EQ(visibleIds(page), (QList<qint64>{3, 1, 4, 2}));
    // The list card takes the page's height beside the detail, however few the items.
    QCoreApplication::processEvents();
    auto* frame = page.findChild<AdminListDetail*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->height(), 300);
    EXPECT_EQ(named<QWidget>(&page, QStringLiteral("admin-feedback-list"))->height(), frame->height());
    struct Case {
        const char* filter;
        const char* title;
        QList<qint64> ids;
    };
    // Item 1 stands before item 4 under "issue" despite its smaller id, because 4 sorts as done.
    // "idea" must act exactly as "feature" does. "all" comes last so that the row checks below
    // start unfiltered.
    const Case cases[] = {{"issue", "Issue reports", {1, 4}}, {"feature", "Feature requests", {3, 2}},
                          {"idea", "Feature requests", {3, 2}}, {"all", "All feedback", {3, 1, 4, 2}}};
    for (const Case& c : cases) {
        page.setFilter(QString::fromLatin1(c.filter));
        EXPECT_EQ(visibleIds(page), c.ids) << c.filter;
        EXPECT_EQ(AdminFeedbackPage::filterTitle(QString::fromLatin1(c.filter)), QString::fromLatin1(c.title));
    }

    auto* list = named<AdminInboxList>(&page, QStringLiteral("admin-feedback-list.rows"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->highlighted(), 0);  // nothing selected: the first row
    EXPECT_EQ(page.shown()->id, 3);
    EXPECT_EQ(list->rows()[0].title, QStringLiteral("Message 3 <i>as typed</i>"));
    // The first two fields are compared and whatever follows them in the meta line is left out.
    EXPECT_EQ(list->rows()[1].meta.section(QStringLiteral(" \u00B7 "), 0, 1), QStringLiteral("Issue report \u00B7 @ann"));
    EXPECT_EQ(list->rows()[2].meta.section(QStringLiteral(" \u00B7 "), 1, 1), QStringLiteral("Signed out"));

    // A click on a row picks it; a filter that hides it shows the first item and highlights none.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(1).center());
    EXPECT_EQ(page.shown()->id, 1);
    EXPECT_EQ(list->highlighted(), 1);
    page.setFilter(QStringLiteral("feature"));
    EXPECT_EQ(page.shown()->id, 3);
    EXPECT_EQ(list->highlighted(), std::nullopt);
    page.setFilter(QStringLiteral("all"));
    EXPECT_EQ(page.shown()->id, 1);
    EXPECT_EQ(list->highlighted(), 1);

    // The figures are the server's.
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("admin-feedback-list.loadMore"))->isVisible());
    EXPECT_TRUE(named<QWidget>(&page, QStringLiteral("admin.feedbackDetail"))->isVisible());
}

TEST_F(AdminFeedbackPageView, StatusChangesAndDeletionGoToTheServer)
{
    app::admin::AdminStore& store = open(std::ref(server));
    AdminFeedbackPage page(bridge);
    page.show();
    run(store.refresh(AdminPage::feedback, false, false));

    // The shown item (3, open) is marked done from the detail pane.
    named<QAbstractButton>(&page, QStringLiteral("admin.feedbackStatus"))->click();
    ASSERT_TRUE(eventually([&] { return lastAction() != nullptr; }));
    EXPECT_EQ(lastAction()->path, QStringLiteral("/api/console/feature-requests/3"));
    EXPECT_EQ(lastAction()->body, QByteArray(R"({"status":"DONE"})"));

    // Item 4's "open" counts as done: its menu offers "Reopen", which sends OPEN.
    page.select(4);
    // The row is looked up, not written as a number, because marking 3 done reorders the list: {3,
    // 1, 4, 2} becomes {1, 4, 3, 2}, which moves item 4 from row 2 to row 1.
    QMenu* menu = page.rowMenu(page.visible().indexOf(*page.shown()));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Reopen"));
    menu->actions()[0]->trigger();
    // An action for item 3 is already recorded, so waiting for a non-null result would pass too
    // early; the path tells the new one apart.
    ASSERT_TRUE(eventually([&] { return lastAction()->path.endsWith(QLatin1String("/4")); }));
    EXPECT_EQ(lastAction()->body, QByteArray(R"({"status":"OPEN"})"));
    delete menu;

    // Cancelling the question sends nothing; confirming deletes the item it was asked for.
    const auto actions = [&] {
        qsizetype n = 0;
        for (const auto& r : console->builtIn->requests) n += r.method != "GET" ? 1 : 0;
        return n;
    };
    const qsizetype before = actions();
    QMessageBox* ask = page.askToDelete(*page.shown());
    EXPECT_EQ(ask->text(), QStringLiteral("Delete this feedback?"));
    ask->reject();
    // Runs the event loop briefly, so that a request sent by mistake would be recorded before the
    // count is compared.
    QTest::qWait(20);
    EXPECT_EQ(actions(), before);
    // Return where the focus is keeps the item too.
    ask = page.askToDelete(*page.shown());
    ask->open();
    // The key goes to the button that holds the focus, or to the box itself when no child has it.
    QTest::keyClick(ask->focusWidget() ? ask->focusWidget() : ask, Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_EQ(actions(), before);
    ask = page.askToDelete(*page.shown());
    ask->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    // Waits on the method, since reopening item 4 already left a request with this same path.
    ASSERT_TRUE(eventually([&] { return lastAction()->method == "DELETE"; }));
    EXPECT_EQ(lastAction()->path, QStringLiteral("/api/console/feature-requests/4"));
    // The fake server would still list 4 and give 3 as open, so this order comes from the changes
    // applied on the console's side.
    EXPECT_TRUE(eventually([&] { return visibleIds(page) == QList<qint64>{1, 3, 2}; }));  // 3 done, 4 gone
}

TEST_F(AdminFeedbackPageView, FiguresComeFromThePageThenTheSummaryElseZero)
{
    // Without stats or a cursor the page has no figures of its own, and "load more" has nothing to
    // fetch.
    server.page = R"({"requests": []})";
    app::admin::AdminStore& store = open(std::ref(server));
    AdminFeedbackPage page(bridge);
    // Reads the cards afresh on each call, so the same check serves before and after the refresh.
    auto figures = [&] {
        QStringList values;
        for (auto* card : page.findChildren<AdminStatCard*>()) values << card->value();
        return values;
    };
    // Nothing has been loaded yet, neither the page nor the summary, so the cards fall back to
    // zero.
    EXPECT_EQ(figures(), (QStringList{"0", "0", "0"}));
    run(store.refresh(AdminPage::feedback, false, false));
    EXPECT_EQ(figures(), (QStringList{"2", "3", "4"}));  // the summary's
    // The page is never shown in this test, so isVisible() would be false in any case;
    // isVisibleTo() asks whether the button would appear if the page did.
    EXPECT_FALSE(named<QWidget>(&page, QStringLiteral("admin-feedback-list.loadMore"))->isVisibleTo(&page));
    EXPECT_EQ(page.shown(), std::nullopt);
}

}  // namespace adminFeedbackPageTest
