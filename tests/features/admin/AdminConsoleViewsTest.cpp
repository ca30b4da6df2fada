// The console's frame: the sidebar (rows, badges, scope menu, account block), the page scaffold's
// banners, the container's refresh loop, the settings page and the add-or-reconnect sheet, each
// over a real store reading fake admin servers.

#include "features/admin/AdminConsoleTestSupport.h"

#include "features/admin/AdminAppSheet.h"
#include "features/admin/AdminContainer.h"
#include "features/admin/AdminPages.h"
#include "features/admin/AdminScaffold.h"
#include "features/admin/AdminSettingsPage.h"
#include "features/admin/AdminSidebar.h"
#include "features/admin/AdminUsersView.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitInfo.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "features/admin/kit/AdminPageNames.h"
#include "locale/LanguageStore.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/entry/EntryRows.h"
#include "ui/entry/EntrySheet.h"
#include "ui/page/PageFrame.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QMenu>

namespace adminConsoleViewsTest {

using namespace admintest;
using namespace pennrook::features::admin;
using featuretest::eventually;
using featuretest::run;

// ---- pages

TEST(AdminPages, RawValuesMatchExactlyAndKeepTheSidebarOrder)
{
    // Pins the number of pages and both ends of the list, so a page added, dropped or moved to an
    // end fails here. In between, only settings standing before feedback is checked.
    EXPECT_EQ(allAdminPages().size(), 11);
    EXPECT_EQ(allAdminPages().front(), AdminPage::overview);
    EXPECT_EQ(allAdminPages().back(), AdminPage::errors);
    EXPECT_LT(allAdminPages().indexOf(AdminPage::settings), allAdminPages().indexOf(AdminPage::feedback));
    EXPECT_EQ(adminPageFromRawValue(QStringLiteral("users")), AdminPage::users);
    // The lookup is exact: a capital letter, a leading space, the empty string and a near miss
    // each give no page, not the closest one.
    for (const char* wrong : {"Overview", " users", "", "error"})
        EXPECT_EQ(adminPageFromRawValue(QString::fromLatin1(wrong)), std::nullopt) << wrong;
    // The round trip also keeps raw values distinct: if two pages shared one, the lookup could
    // give back only one of them and the other would fail.
    for (AdminPage page : allAdminPages()) EXPECT_EQ(adminPageFromRawValue(adminPageRawValue(page)), page);
    EXPECT_EQ(adminPageTitle(AdminPage::alerts), QStringLiteral("Notifications"));
    EXPECT_EQ(shownAdminPage(std::nullopt), AdminPage::revenue);
}

// ---- sidebar

class AdminSidebar : public ConsoleViewTest {};

TEST_F(AdminSidebar, OneAppHasNoScopeMenuAndBadgesComeFromTheSummary)
{
    app::admin::AdminStore& store = open();
    navigation().setAdminPage(AdminPage::settings);
    // The clock is passed as a function that reads console->clock on every call, so moving that
    // value further down changes the status line without making the sidebar again.
    AdminSidebarView sidebar(bridge, navigation(), events(), session(), nullptr, [this] { return console->clock; });
    sidebar.show();
    EXPECT_TRUE(sidebar.scopeMenu()->isHidden());
    EXPECT_EQ(sidebar.statusText(), QStringLiteral("Loading\u2026"));
    // Before the first summary a badge is empty, not "0".
    EXPECT_EQ(sidebar.row(AdminPage::feedback)->badgeText(), QString());

    // run waits for the refresh to finish, so the badges below are read from a complete summary.
    // Only the queues have counts: the same 5, 4 and 7 come back in the settings page's queue
    // lines.
    run(store.refresh(AdminPage::settings, false, false));
    EXPECT_EQ(sidebar.row(AdminPage::feedback)->badgeText(), QStringLiteral("5"));
    EXPECT_EQ(sidebar.row(AdminPage::testers)->badgeText(), QStringLiteral("4"));
    EXPECT_EQ(sidebar.row(AdminPage::errors)->badgeText(), QStringLiteral("7"));
    EXPECT_EQ(sidebar.row(AdminPage::alerts)->badgeText(), QString());
    EXPECT_EQ(sidebar.row(AdminPage::users)->badgeText(), QString());
    EXPECT_EQ(sidebar.statusText(), QStringLiteral("Updated just now"));
    // No refresh happens in between: the age is worked out when the text is asked for. 180 seconds
    // give 3 minutes.
    console->clock = console->clock.addSecs(180);
    EXPECT_EQ(sidebar.statusText(), QStringLiteral("Updated 3 minutes ago"));
    EXPECT_TRUE(sidebar.row(AdminPage::settings)->isSelected());
    EXPECT_EQ(sidebar.nameLine(), QStringLiteral("Administrator"));

    // A row chooses its page; the back row leaves the console.
    sidebar.row(AdminPage::errors)->click();
    // The click goes through the navigation and the sidebar's selection follows it, so both are
    // checked, as is the old row letting go of its selection.
    EXPECT_EQ(navigation().adminPage(), AdminPage::errors);
    EXPECT_TRUE(sidebar.row(AdminPage::errors)->isSelected());
    EXPECT_FALSE(sidebar.row(AdminPage::settings)->isSelected());
    sidebar.backRow()->click();
    // No page at all is how the navigation says that the console has been left.
    EXPECT_EQ(navigation().adminPage(), std::nullopt);
}

TEST_F(AdminSidebar, AFailureOfTheShownPageMakesTheStatusNotCurrent)
{
    // Every request gets the 403, so the refresh of settings, the page the navigation shows, has
    // to fail.
    app::admin::AdminStore& store = open([](const app::admin::AdminConsoleRequest&) -> FakeApp::Answer {
        return {403, R"({"error": "Forbidden"})"};
    });
    navigation().setAdminPage(AdminPage::settings);
    AdminSidebarView sidebar(bridge, navigation(), events(), session());
    run(store.refresh(AdminPage::settings, false, false));
    EXPECT_TRUE(sidebar.statusFailed());
    EXPECT_EQ(sidebar.statusText(), QStringLiteral("Not current"));
}

TEST_F(AdminSidebar, ThreeAppsShowTheScopeMenuWhichKeepsTheChoiceAndReloads)
{
    // Two added apps beside the built-in one make three, which is what brings the scope menu out
    // of hiding.
    app::admin::AdminStore& store = open(summaryOnly, {QStringLiteral("A"), QStringLiteral("B")});
    navigation().setAdminPage(AdminPage::users);
    AdminSidebarView sidebar(bridge, navigation(), events(), session());
    sidebar.show();
    ASSERT_FALSE(sidebar.scopeMenu()->isHidden());
    // With nothing chosen yet, the scope is the value "all", a word that stands beside the app ids
    // in the same setting.
    EXPECT_EQ(sidebar.scopeMenu()->selectedValue(), QStringLiteral("all"));
    EXPECT_EQ(sidebar.scopeMenu()->title(), QStringLiteral("All Apps"));

    // Built without a parent, the menu belongs to the unique_ptr, which also lets it be replaced
    // by a fresh one after the choice has changed.
    std::unique_ptr<QMenu> menu(sidebar.scopeMenu()->buildMenu(nullptr));
    QStringList items;
    // In a QMenu a section heading is itself a separator that carries text, so skipping separators
    // leaves the heading out of the list too.
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) items << a->text();
    // Under the section "Apps".
    EXPECT_EQ(items, (QStringList{QStringLiteral("All Apps"), QStringLiteral("Pennrook"),
                                  QStringLiteral("App A"), QStringLiteral("App B"), QStringLiteral("Manage Apps\u2026")}));
    // Each choice shows its picture where the platform would otherwise draw an empty check box:
    // the product's own app its brand mark, the others the app symbol.
    for (QAction* a : menu->actions()) {
        // Entries that can't be checked are not choices, so no picture is asked of them.
        if (!a->isCheckable()) continue;
        SCOPED_TRACE(a->text().toStdString());
        const QImage picture = a->icon().pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(picture.isNull());
        // A pixmap can have a size and still be wholly transparent, so one pixel with some alpha
        // is looked for. Both loops stop at the first.
        bool painted = false;
        for (int y = 0; y < picture.height() && !painted; ++y)
            for (int x = 0; x < picture.width() && !painted; ++x) painted = qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_TRUE(painted);
    }

    // Counted before the choice, because the reload runs on its own after choose returns. Only a
    // count above this one proves that B was asked again.
    const qsizetype before = console->remotes[QStringLiteral("B")]->requests.size();
    sidebar.scopeMenu()->choose(QStringLiteral("B"));
    EXPECT_EQ(sidebar.scopeMenu()->title(), QStringLiteral("App B"));
    // The choice is kept as the app's id, not its shown name: "B", where the menu's title says
    // "App B".
    EXPECT_EQ(console->defaults.stringValue(QStringLiteral("admin.scope")), QStringLiteral("B"));
    EXPECT_TRUE(eventually([&] { return console->remotes[QStringLiteral("B")]->requests.size() > before; }));
    // Lets the reload finish, so that none is still running while the menu is built again and the
    // sidebar goes away.
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));

    // "Manage Apps…" goes to the settings page and leaves the scope alone.
    menu.reset(sidebar.scopeMenu()->buildMenu(nullptr));
    // Relies on "Manage Apps…" being the last entry, as in the list above; an entry added after it
    // would be triggered instead.
    menu->actions().last()->trigger();
    EXPECT_EQ(navigation().adminPage(), AdminPage::settings);
    EXPECT_EQ(sidebar.scopeMenu()->selectedValue(), QStringLiteral("B"));
}

// ---- scaffold

class AdminScaffoldBanners : public ConsoleViewTest {};

TEST_F(AdminScaffoldBanners, FailureAndActionErrorShowInOrderAndDismissRemovesOnlyTheError)
{
    // The flag is shared with the answering function, which holds its own copy of the pointer.
    // Clearing it later brings the server back without replacing the function.
    auto down = std::make_shared<bool>(true);
    app::admin::AdminStore& store = open([down](const app::admin::AdminConsoleRequest& r) -> FakeApp::Answer {
        if (*down) return {500, R"({"error": "The console is down for maintenance <b>now</b>."})"};
        return summaryOnly(r);
    });
    AdminScaffold page(bridge, AdminPage::settings);
    page.show();
    // Nothing has been fetched or tried yet, so all three notes start hidden.
    EXPECT_TRUE(page.failureBanner()->isHidden());
    EXPECT_TRUE(page.actionErrorBanner()->isHidden());
    EXPECT_TRUE(page.rateNote()->isHidden());

    run(store.refresh(AdminPage::settings, false, false));
    // Set once the refresh has finished, so that both banners stand at the same time and their
    // order can be compared.
    store.setActionError(QStringLiteral("Couldn't mark it."));
    ASSERT_FALSE(page.failureBanner()->isHidden());
    // The server's text as plain text, markup and all.
    EXPECT_EQ(page.failureBanner()->text(), QStringLiteral("The console is down for maintenance <b>now</b>."));
    EXPECT_EQ(page.actionErrorBanner()->text(), QStringLiteral("Couldn't mark it."));
    auto* text = page.failureBanner()->findChild<QLabel*>(QStringLiteral("admin.bannerText"));
    ASSERT_NE(text, nullptr);
    // A QLabel left to detect its format would take the <b> for markup and show bold text; the
    // plain format keeps the server's characters as they came.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_LT(page.failureBanner()->y(), page.actionErrorBanner()->y());

    // Dismissing clears the action error alone. The failure tells how the last fetch went, so it
    // stays until one succeeds, as the next step shows.
    named<QAbstractButton>(&page, QStringLiteral("admin.dismiss"))->click();
    EXPECT_TRUE(page.actionErrorBanner()->isHidden());
    EXPECT_FALSE(page.failureBanner()->isHidden());

    // "Try Again" fetches the page afresh, and the banner goes once the server answers.
    *down = false;
    named<QAbstractButton>(&page, QStringLiteral("admin.tryAgain"))->click();
    EXPECT_TRUE(eventually([&] { return page.failureBanner()->isHidden(); }));
}

// The icon stands at the leading end and the text keeps clear of it, whichever way the text runs.
TEST(AdminBannerLayout, TheTextLeavesTheIconsRoomInBothDirections)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        // The text is Arabic in both rounds, so it is the widget's layout direction, not the
        // script of the text, that has to decide the icon's side.
        AdminBanner banner(QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("تعذر الوصول"),
                           consoleRed());
        banner.setLayoutDirection(direction);
        banner.resize(600, 60);
        banner.show();
        // The layout places the label only when its events are handled; read before this, the
        // geometry would not yet match the 600 by 60 size.
        QCoreApplication::processEvents();
        const QRect icon = banner.iconRect();
        const QRect text = banner.textLabel()->geometry();
        EXPECT_FALSE(text.intersects(icon)) << "icon " << icon.x() << ".." << icon.right() << ", text " << text.x() << ".."
                                            << text.right();
        // Not overlapping isn't enough, as the icon could still stand at the wrong end. Right to
        // left, it must lie wholly to the right of the text.
        if (direction == Qt::RightToLeft) EXPECT_GT(icon.left(), text.right());
        else EXPECT_LT(icon.right(), text.left());
    }
}

// Where a widget's text is inked, in `within`'s coordinates: the box of the pixels that differ from
// the picture's corner.
QRect inkIn(QWidget* widget, QWidget* within)
{
    // The widget is drawn into a picture because its box can be wider than its text; only the
    // pixels tell where the words really stand.
    const QImage picture = widget->grab().toImage();
    // The corner pixel is taken as the background, so the widget must have no ink at its top left
    // corner.
    const QRgb ground = picture.pixel(0, 0);
    QRect ink;
    // Each pixel whose grey differs from the background by more than 60 of 255 widens the box; the
    // faint edges of smoothed letters stay out. With no such pixel the box stays empty, which the
    // caller checks for.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAbs(qGray(picture.pixel(x, y)) - qGray(ground)) > 60) ink |= QRect(x, y, 1, 1);
    // The picture is in device pixels, the widgets in logical ones. At a ratio of 2, ink at x 101
    // and 41 wide becomes x 50 and 20 wide. The halves are cut off, one reason why the comparisons
    // below leave some slack.
    const qreal ratio = picture.devicePixelRatio();
    const QRect logical(int(ink.x() / ratio), int(ink.y() / ratio), int(ink.width() / ratio), int(ink.height() / ratio));
    return logical.translated(widget->mapTo(within, QPoint(0, 0)));
}

// The label–value rows of the Feedback and Testers cards and of the history event's sheet are one
// the other's mirror: the label at the leading edge, the value's lines at the trailing edge (the
// left, right to left) and its first line level with the label, a value of two lines too.
TEST(AdminLabelValueRows, AValueKeepsToTheTrailingEdgeLevelWithItsLabelInBothDirections)
{
    const QString longValue = QStringLiteral("a.very.long.address.of.someone@example-mail-provider.com");
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        const bool rtl = direction == Qt::RightToLeft;
        AdminInfoCard card;
        card.setLayoutDirection(direction);
        QWidget* shortValue = card.addRow(QStringLiteral("Sent"), QStringLiteral("Mar 21, 2025"));
        QWidget* twoLines = card.addRow(QStringLiteral("Email"), longValue);
        card.resize(320, 220);
        card.show();
        QCoreApplication::processEvents();
        AdminSheetRow row(QStringLiteral("Product"), longValue);
        row.setLayoutDirection(direction);
        row.resize(320, 120);
        row.show();
        QCoreApplication::processEvents();
        // Each value is paired with the widget its positions are measured in: the card for its two
        // rows, the sheet row for its own value. Value and label must share that widget, or their
        // coordinates couldn't be compared.
        const struct {
            QWidget* value;
            QWidget* within;
        } rows[] = {{shortValue, &card}, {twoLines, &card}, {row.valueLabel(), &row}};
        for (const auto& r : rows) {
            // Ink is compared with the value's own box: a text aligned to the wrong end of a wide
            // box would have the right geometry and still fail here.
            const QRect ink = inkIn(r.value, r.within);
            ASSERT_FALSE(ink.isEmpty());
            const QRect box(r.value->mapTo(r.within, QPoint(0, 0)), r.value->size());
            // Three pixels of slack cover the blank margin that letters carry and the rounding in
            // inkIn.
            if (rtl) EXPECT_LE(ink.left(), box.left() + 3) << "the value stands away from the left edge";
            else EXPECT_GE(ink.right(), box.right() - 3) << "the value stands away from the right edge";
            // Its label at the other end, its first line's ink level with the label's.
            QWidget* label = nullptr;
            // The label is found as the other QLabel with the same parent as the value.
            // findChildren also goes deeper, hence the check of the parent. If a row held several
            // such labels, the last would be taken.
            for (auto* l : r.value->parentWidget()->findChildren<QLabel*>())
                if (l != r.value && l->parentWidget() == r.value->parentWidget()) label = l;
            ASSERT_NE(label, nullptr);
            const QRect labelInk = inkIn(label, r.within);
            if (rtl) EXPECT_GT(labelInk.left(), ink.left());
            else EXPECT_LT(labelInk.right(), ink.right());
            // The top of the ink depends on which letters a line holds, so 4 pixels of difference
            // are allowed; a value standing a whole line lower would still be caught.
            EXPECT_NEAR(ink.top(), labelInk.top(), 4) << "the value sits lower than its label";
        }
    }
}

TEST_F(AdminScaffoldBanners, RefreshButtonIsUnavailableWhileTheStoreRefreshes)
{
    app::admin::AdminStore& store = open(summaryOnly);
    // The delay keeps the fetch under way long enough for the button to be seen switched off.
    console->builtIn->setDelay(80);
    AdminScaffold page(bridge, AdminPage::settings);
    EXPECT_TRUE(page.refreshButton()->isEnabled());
    // The store counts as refreshing as soon as refresh returns, before run drives the task to its
    // end; that is why the button is already off on the next line. The task is kept in a variable
    // to be handed on afterwards.
    auto refresh = store.refresh(AdminPage::settings, true, false);
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    run(std::move(refresh));
    EXPECT_TRUE(page.refreshButton()->isEnabled());
}

TEST(AdminScaffoldNote, UnpricedCountLeadsTheFixedSentence)
{
    EXPECT_EQ(AdminScaffold::unpricedNote(3),
              QStringLiteral("3 purchases have no available exchange rate. Their original prices are shown in the "
                             "details; they are excluded from converted totals."));
    // Only the number varies and the words after it are fixed, so one purchase reads "1 purchases"
    // as well.
    EXPECT_TRUE(AdminScaffold::unpricedNote(1).startsWith(QStringLiteral("1 purchases")));
}

// ---- container

class AdminContainerLoop : public ConsoleViewTest {};

TEST_F(AdminContainerLoop, FetchesNothingWhileInactiveAndClearsTheActionErrorOnAnotherPage)
{
    app::admin::AdminStore& store = open();
    // The container asks for this by reference at its wake-ups, so the test can switch it at any
    // time. Declared before the container, it also outlives it.
    bool active = false;
    store.setActionError(QStringLiteral("Couldn't delete it."));
    navigation().setAdminPage(AdminPage::settings);
    AdminContainer container(bridge, navigation(), events(), session(), &makeAdminPageView, nullptr, [&] { return active; });
    // A short interval lets several timed passes happen within the waits below.
    container.setInterval(std::chrono::milliseconds(20));
    container.show();
    // An error left from before the container was made does not carry over to the first page it
    // shows.
    EXPECT_EQ(store.actionError(), std::nullopt);
    // Waiting means the first load is over and the loop sleeps until its next pass. Counting
    // earlier would take late requests of the first load for timed ones.
    ASSERT_TRUE(eventually([&] { return container.isWaiting(); }));
    const qsizetype firstLoad = console->builtIn->requests.size();
    // The first load is made even though active is false; only the timed passes are held back by
    // it.
    EXPECT_GE(firstLoad, 1);

    // Several wake-ups while another application is in front: nothing is asked.
    QTest::qWait(120);
    // 120 ms are about six intervals of 20 ms, and still no request has been added.
    EXPECT_EQ(console->builtIn->requests.size(), firstLoad);
    EXPECT_TRUE(container.isWaiting());

    active = true;
    EXPECT_TRUE(eventually([&] { return console->builtIn->requests.size() > firstLoad; }));

    // An error left on this page stays through the timed passes; another page clears it.
    store.setActionError(QStringLiteral("Couldn't delete it."));
    QTest::qWait(60);
    // 60 ms are about three passes on the same page, so a timed refresh alone leaves the error
    // standing.
    EXPECT_EQ(store.actionError(), QStringLiteral("Couldn't delete it."));
    navigation().setAdminPage(AdminPage::feedback);
    EXPECT_EQ(store.actionError(), std::nullopt);
    EXPECT_EQ(container.shownPage(), AdminPage::feedback);
    // The view may be the named page itself or a widget around it, and findChild doesn't look at
    // the widget it is called on, so both forms are tried.
    EXPECT_TRUE(container.pageView()->objectName() == QStringLiteral("admin.page.feedback") ||
                container.pageView()->findChild<QWidget*>(QStringLiteral("admin.page.feedback")));
    // Passes are stopped before the wait, or a new one could begin just as the store falls idle
    // and still run while the container is destroyed.
    active = false;
    EXPECT_TRUE(eventually([&] { return !store.isRefreshing(); }));
}

// Made before the console is entered, the page area holds the overview and asks nothing; entered,
// it loads; left and entered again, it keeps its page and loads what went stale meanwhile.
TEST_F(AdminContainerLoop, MadeAheadAndKeptItLoadsOnlyWhileEntered)
{
    open();
    navigation().setAdminPage(std::nullopt);
    AdminContainer container(bridge, navigation(), events(), session(), &makeAdminPageView, nullptr, [] { return true; });
    container.setInterval(std::chrono::milliseconds(20));
    container.show();
    EXPECT_EQ(container.shownPage(), AdminPage::overview);
    // Kept to compare with later: entering the console, and entering it again, must show this same
    // widget and not a newly built one.
    QWidget* page = container.pageView();
    ASSERT_NE(page, nullptr);
    QTest::qWait(60);
    // The active function says yes throughout, so it is the missing page in the navigation alone
    // that holds the requests back for these three intervals.
    EXPECT_TRUE(console->builtIn->requests.isEmpty());

    navigation().setAdminPage(AdminPage::overview);
    ASSERT_TRUE(eventually([&] { return container.isWaiting(); }));
    EXPECT_EQ(container.pageView(), page);
    const qsizetype entered = console->builtIn->requests.size();
    EXPECT_GE(entered, 1);

    // Left: the console is hidden with it, and nothing is asked however long it waits.
    navigation().setAdminPage(std::nullopt);
    container.hide();
    // A request sent before leaving may still be under way, so the count is taken only once the
    // refresh has ended.
    EXPECT_TRUE(eventually([&] { return !bridge.isRefreshing(); }));
    const qsizetype left = console->builtIn->requests.size();
    QTest::qWait(80);
    EXPECT_EQ(console->builtIn->requests.size(), left);

    // What was loaded a moment ago would still be fresh on entering again; a minute on the
    // console's clock makes it old enough to be fetched.
    console->clock = console->clock.addSecs(60);
    container.show();
    navigation().setAdminPage(AdminPage::overview);
    EXPECT_TRUE(eventually([&] { return console->builtIn->requests.size() > left; }));
    EXPECT_EQ(container.pageView(), page);
    EXPECT_TRUE(eventually([&] { return !bridge.isRefreshing(); }));
}

TEST_F(AdminContainerLoop, EveryPageHasItsScaffoldWithARefreshButton)
{
    open();
    navigation().setAdminPage(AdminPage::overview);
    AdminContainer container(bridge, navigation(), events(), session(), &makeAdminPageView, nullptr, [] { return false; });
    for (AdminPage page : allAdminPages()) {
        navigation().setAdminPage(page);
        ASSERT_EQ(container.shownPage(), page);
        // The failure message names the page, since the loop would otherwise not tell which of
        // them lacks its button.
        EXPECT_NE(container.pageView()->findChild<AdminRefreshButton*>(QStringLiteral("admin.refresh")), nullptr)
            << adminPageRawValue(page).toStdString();
    }
    // Walking through the pages can leave loads under way, and they should end before the
    // container does.
    EXPECT_TRUE(eventually([&] { return !bridge.isRefreshing(); }));
}

TEST_F(AdminContainerLoop, EveryRowOfThePageTableMakesItsViewUnderItsTitle)
{
    open();
    const AdminPageContext context{bridge, navigation(), events(), session(), {}};
    for (const app::AdminPageRow& row : app::adminPageRows()) {
        SCOPED_TRACE(row.raw);
        // Made without a parent, each view belongs to the unique_ptr and is gone before the next
        // row's view is made.
        std::unique_ptr<QWidget> view(makeAdminPageView(row.page, context, nullptr));
        auto* scaffold = qobject_cast<AdminScaffold*>(view.get());
        // Some views may be the scaffold and others may hold one, so the view itself is tried
        // first and then what is inside it.
        if (!scaffold) scaffold = view->findChild<AdminScaffold*>();
        ASSERT_NE(scaffold, nullptr);
        EXPECT_EQ(scaffold->page(), row.page);
        // The object name is built from the raw value, "users" giving "admin.page.users". Other
        // tests find pages by these names, so a changed raw value changes them too.
        EXPECT_EQ(scaffold->objectName(), QStringLiteral("admin.page.") + QLatin1StringView(row.raw));
        const auto* title = scaffold->findChild<pennrook::features::PageTitle*>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QLatin1StringView(row.title));
    }
    EXPECT_TRUE(eventually([&] { return !bridge.isRefreshing(); }));
}

// ---- settings page

class AdminSettings : public ConsoleViewTest {};

TEST_F(AdminSettings, CountsAppsAndKeysAsTheRegistryAndTheSummarySay)
{
    app::admin::AdminStore& store = open(summaryOnly, {QStringLiteral("A")});
    // A second app without its key.
    console->addRemote(QStringLiteral("B"), summaryOnly, 0, false);
    console->make();
    // The console's store is made again so that it knows B. The bridge must then be attached to
    // the new one, and the lines below go through console->store instead of the reference from
    // open().
    bridge.attach(console->store.get());
    (void)store;
    AdminSettingsPage page(bridge, navigation(), events(), session());
    // Before a summary has come the line counts 0, where the sidebar's badge stays empty.
    EXPECT_EQ(page.queueDetail(AdminPage::feedback), QStringLiteral("0 open"));
    run(console->store->refresh(AdminPage::settings, false, false));
    EXPECT_EQ(page.queueDetail(AdminPage::feedback), QStringLiteral("5 open"));
    EXPECT_EQ(page.queueDetail(AdminPage::testers), QStringLiteral("4 new"));
    EXPECT_EQ(page.queueDetail(AdminPage::errors), QStringLiteral("7 in the last 24 hours"));
    // The built-in app, A and B: an app whose key is missing still counts as connected.
    EXPECT_EQ(page.appsDetail(), QStringLiteral("3 connected"));

    // The keys are read in the background, and until that is done the page can't tell a missing
    // key from one not yet read.
    ASSERT_TRUE(eventually([&] { return page.keysRead(); }));
    const QList<app::AdminAppEntry> apps = bridge.apps();
    ASSERT_EQ(apps.size(), 3);
    EXPECT_EQ(page.statusLine(apps[0]), QStringLiteral("Your admin account"));
    EXPECT_EQ(page.statusLine(apps[1]), QStringLiteral("Admin API key"));
    EXPECT_EQ(page.statusLine(apps[2]), QStringLiteral("Key missing: reconnect to read this app"));
    // Every app shown: no checkmark; "Show Only This" moves it and keeps the choice.
    for (const auto& app : apps) EXPECT_FALSE(page.isShowing(app));
    // Writes the same setting as the sidebar's scope menu, so both ways of choosing lead to one
    // kept scope.
    page.showOnly(apps[1]);
    EXPECT_TRUE(page.isShowing(apps[1]));
    EXPECT_FALSE(page.isShowing(apps[0]));
    EXPECT_EQ(console->defaults.stringValue(QStringLiteral("admin.scope")), QStringLiteral("A"));

    // A queue row opens its page.
    named<QAbstractButton>(&page, QStringLiteral("admin.queue.testers"))->click();
    EXPECT_EQ(navigation().adminPage(), AdminPage::testers);
    EXPECT_TRUE(eventually([&] { return !bridge.isRefreshing(); }));
}

// Two development servers on this computer differ only in their ports, which their lines show.
TEST_F(AdminSettings, AppsOnThisComputerAreToldApartByTheirPorts)
{
    open(summaryOnly, {QStringLiteral("A"), QStringLiteral("B")});
    QList<app::admin::AdminApp> stored = console->currentStored();
    // The built-in app is not in the stored list: three apps are shown, two are stored, and index
    // 0 here is A.
    ASSERT_EQ(stored.size(), 2);
    stored[0].baseURL = QUrl(QStringLiteral("http://127.0.0.1:8081"));
    stored[1].baseURL = QUrl(QStringLiteral("http://127.0.0.1:8082/"));
    console->writeStored(stored);
    console->make();
    // The list was changed behind the running store, so a new one has to read it and the bridge
    // has to follow.
    bridge.attach(console->store.get());
    AdminSettingsPage page(bridge, navigation(), events(), session());
    QStringList addresses;
    // fullText gives the whole address even if the label had to shorten it on screen. The slash
    // after 8082 is gone from the line, and the built-in app shows its host alone.
    for (const auto* line : page.findChildren<ui::ElidedLabel*>(QStringLiteral("admin.appAddress"))) addresses << line->fullText();
    EXPECT_EQ(addresses, (QStringList{QStringLiteral("pennrook.app"), QStringLiteral("127.0.0.1:8081"), QStringLiteral("127.0.0.1:8082")}));
}

TEST_F(AdminSettings, RemovingTheAppShownAloneGoesBackToAllApps)
{
    open(summaryOnly, {QStringLiteral("A")});
    AdminSettingsPage page(bridge, navigation(), events(), session());
    // Index 0 is the built-in app, so the added one is at 1.
    const app::AdminAppEntry a = bridge.apps()[1];
    page.showOnly(a);
    QMessageBox* ask = page.askToRemove(a);
    EXPECT_EQ(ask->text(), QStringLiteral("Remove App A?"));
    // The question doesn't block: askToRemove returns the box, and the click on its button stands
    // in for the answer.
    ask->findChild<QAbstractButton*>(QStringLiteral("confirmDelete"))->click();
    EXPECT_TRUE(eventually([&] { return bridge.apps().size() == 1; }));
    EXPECT_EQ(page.appsDetail(), QStringLiteral("1 connected"));
    // The single app left is marked as shown, whereas with three apps and no choice made none of
    // them was.
    EXPECT_TRUE(page.isShowing(bridge.apps()[0]));
    // The key is deleted apart from the list entry, so it gets its own wait. No key may stay
    // behind for an app that is gone.
    EXPECT_TRUE(eventually([&] { return !console->keys.read(QStringLiteral("A")).value().has_value(); }));
    EXPECT_TRUE(eventually([&] { return !bridge.isRefreshing(); }));
}

// The console speaks English in every language of the app: its questions in Arabic offer its own
// words on both buttons, never the app's Arabic "Cancel" beside an English "Remove".
TEST_F(AdminSettings, ItsQuestionsKeepToOneLanguageInArabic)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::ar);
    // The language is shared by the whole process. The guard sets English again however the test
    // ends, so later tests don't run in Arabic.
    const auto english = qScopeGuard([] { locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en); });
    open(summaryOnly, {QStringLiteral("A")});
    AdminSettingsPage settings(bridge, navigation(), events(), session());
    AdminUsersView users(bridge, navigation());
    model::admin::AdminUser anna;
    anna.id = 4;
    anna.username = QStringLiteral("anna");
    anna.email = QStringLiteral("anna@example.com");
    const auto buttons = [](QMessageBox* box) {
        QStringList titles;
        for (const QAbstractButton* b : box->buttons()) titles << b->text();
        // QMessageBox orders its buttons by the platform's habit, so the titles are sorted before
        // they are compared.
        titles.sort();
        box->deleteLater();
        return titles;
    };
    EXPECT_EQ(buttons(settings.askToRemove(bridge.apps()[1])), (QStringList{"Cancel", "Remove"}));
    EXPECT_EQ(buttons(users.confirmDelete(anna)), (QStringList{"Cancel", "Delete Account"}));
}

// ---- add or reconnect sheet

class AdminAppSheetTest : public ConsoleViewTest {
protected:
    // The server that answers the key check of an app being added.
    std::shared_ptr<FakeApp> checker(FakeApp::Answer answer)
    {
        auto app = std::make_shared<FakeApp>(QStringLiteral("Tamsel"),
                                             [answer](const app::admin::AdminConsoleRequest&) { return answer; });
        // The sheet's trial request goes to the remote filed under "check", as no app with an id
        // exists yet. It has to be called after open(), which sets up the console.
        console->remotes.insert(QStringLiteral("check"), app);
        return app;
    }
    // Only for the sheet that adds an app: when reconnecting, the name and server rows are null.
    void fill(AdminAppSheet& sheet, const QString& name, const QString& server, const QString& key)
    {
        sheet.nameRow()->setText(name);
        sheet.serverRow()->setText(server);
        sheet.keyRow()->field()->setText(key);
    }
    // Counts the calls of the sheet's finishing callback, so that a refusal can be told from a
    // success.
    int done = 0;
};

TEST_F(AdminAppSheetTest, AnAddressTheRuleRefusesKeepsSaveOffAndShowsTheHint)
{
    open();
    AdminAppSheet sheet(bridge, std::nullopt, [] {});
    struct Case {
        const char* server;
        bool accepted;
    };
    const Case cases[] = {
        {"admin.tamsel.app", true},       {"admin.tamsel.app/", true},    {"https://admin.tamsel.app", true},
        {"http://admin.tamsel.app", false}, {"https://a.example:8443", false}, {"https://a.example/api", false},
        {"https://a.example?q=1", false}, {"http://127.0.0.1:8080", true},
    };
    for (const Case& c : cases) {
        fill(sheet, QStringLiteral("Tamsel"), QString::fromLatin1(c.server), QStringLiteral("k"));
        EXPECT_EQ(sheet.canSave(), c.accepted) << c.server;
        // Name and key are filled in for every case, so Save and the hint depend on the address
        // alone and are each other's opposite.
        EXPECT_EQ(sheet.showsAddressHint(), !c.accepted) << c.server;
    }
    fill(sheet, QStringLiteral("  \t"), QStringLiteral("admin.tamsel.app"), QStringLiteral("k"));
    // Spaces and tabs count as no name, and below, a space and a line break count as no key.
    EXPECT_FALSE(sheet.canSave());
    fill(sheet, QStringLiteral("Tamsel"), QStringLiteral("admin.tamsel.app"), QStringLiteral(" \n"));
    EXPECT_FALSE(sheet.canSave());
    fill(sheet, QStringLiteral("Tamsel"), QString(), QStringLiteral("k"));
    // An address not typed yet is not a wrong one, so no hint appears.
    EXPECT_FALSE(sheet.showsAddressHint());
    // The key is typed into a masked field.
    EXPECT_EQ(sheet.keyRow()->field()->echoMode(), QLineEdit::Password);
}

TEST_F(AdminAppSheetTest, RefusalsKeepTheSheetOpenAndStoreNothing)
{
    struct Case {
        const char* what;
        FakeApp::Answer answer;
        bool secretStoreDown;
        const char* problem;
    };
    // A 200 alone isn't enough: isAdmin must be there and true. In the last case the server agrees
    // but the key can't be kept; its message isn't fixed here, so the null problem only asks for
    // some text.
    const Case cases[] = {
        {"not an admin key", {200, R"({"authenticated": true, "isAdmin": false})"}, false,
         "Tamsel answered, but this key isn't an admin key."},
        {"no isAdmin", {200, R"({"authenticated": true})"}, false, "Tamsel answered, but this key isn't an admin key."},
        {"server refuses", {500, "{}"}, false, "Tamsel answered 500."},
        {"key not kept", {200, R"({"isAdmin": true})"}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        checker(c.answer);
        // Set after open(), because the secret store belongs to the console which that call makes.
        console->secrets->setUnavailable(c.secretStoreDown);
        // On the heap, as the sheet may delete itself when it closes. The QPointer below then
        // turns null, and it is asked first so that a sheet already gone isn't touched.
        auto* sheet = new AdminAppSheet(bridge, std::nullopt, [this] { ++done; });
        sheet->present();
        fill(*sheet, QStringLiteral(" Tamsel "), QStringLiteral("admin.tamsel.app"), QStringLiteral("secret-key\n"));
        QPointer<AdminAppSheet> alive(sheet);
        sheet->saveButton()->click();
        ASSERT_TRUE(eventually([&] { return alive && !sheet->isChecking() && sheet->problem(); }));
        if (c.problem) EXPECT_EQ(*sheet->problem(), QString::fromUtf8(c.problem));
        else EXPECT_FALSE(sheet->problem()->isEmpty());
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(bridge.apps().size(), 1);
        EXPECT_EQ(done, 0);
        // Holds for the last case too: when its key can't be kept, the app isn't added either, so
        // no app is left without a key.
        EXPECT_EQ(console->secrets->itemCount(), 0);
        // The problem stays while the fields are edited.
        sheet->keyRow()->field()->setText(QStringLiteral("another"));
        EXPECT_TRUE(sheet->problem().has_value());
        sheet->close();
        console->secrets->setUnavailable(false);
        // The bridge lets go of the store before the console that owns it is destroyed; the next
        // round starts with a new one.
        bridge.attach(nullptr);
        console.reset();
    }
}

TEST_F(AdminAppSheetTest, AnAdminKeyAddsTheAppKeepsItsKeyAndCloses)
{
    open();
    auto server = checker({200, R"({"isAdmin": true})"});
    auto* sheet = new AdminAppSheet(bridge, std::nullopt, [this] { ++done; });
    sheet->present();
    fill(*sheet, QStringLiteral(" Tamsel "), QStringLiteral("admin.tamsel.app"), QStringLiteral("secret-key\n"));
    QPointer<AdminAppSheet> alive(sheet);
    sheet->saveButton()->click();
    // Closing may delete the sheet or only hide it, and either counts as closed.
    ASSERT_TRUE(eventually([&] { return !alive || !sheet->isVisible(); }));
    EXPECT_EQ(done, 1);
    ASSERT_EQ(bridge.apps().size(), 2);
    const app::AdminAppEntry added = bridge.apps()[1];
    EXPECT_EQ(added.name, QStringLiteral("Tamsel"));
    // A host typed without a scheme is stored as an https address.
    EXPECT_EQ(added.baseURL, QUrl(QStringLiteral("https://admin.tamsel.app")));
    // The line break that came with the pasted key is cut off before it is kept, and the check
    // below shows that the server was sent the same trimmed key.
    EXPECT_EQ(console->keys.read(added.id).value(), QStringLiteral("secret-key"));
    ASSERT_EQ(server->requests.size(), 1);
    EXPECT_EQ(server->requests[0].path, QStringLiteral("/api/auth/status"));
    EXPECT_EQ(console->keysSeen.value(QStringLiteral("check")), QStringLiteral("secret-key"));
}

TEST_F(AdminAppSheetTest, ReconnectShowsOnlyTheKeyAndKeepsTheApp)
{
    open(summaryOnly, {QStringLiteral("A")});
    const app::AdminAppEntry a = bridge.apps()[1];
    // Passing an existing app turns the sheet into a reconnect: its name and address are settled,
    // so there are no rows for them and a key alone is enough to save.
    AdminAppSheet sheet(bridge, a, [this] { ++done; });
    EXPECT_TRUE(sheet.isReconnect());
    EXPECT_EQ(sheet.nameRow(), nullptr);
    EXPECT_EQ(sheet.serverRow(), nullptr);
    EXPECT_FALSE(sheet.canSave());
    sheet.keyRow()->field()->setText(QStringLiteral("new-key"));
    EXPECT_TRUE(sheet.canSave());
    // Calls the step behind the Save button directly, so run can wait for its end instead of
    // polling the sheet.
    run(AdminAppSheet::checkAndSave(QPointer<AdminAppSheet>(&sheet)));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(console->keys.read(QStringLiteral("A")).value(), QStringLiteral("new-key"));
    EXPECT_EQ(bridge.apps().size(), 2);
    // The whole entry is compared, so a new key must change neither the app's id nor its name or
    // address, nor add a second entry.
    EXPECT_EQ(bridge.apps()[1], a);
}

}  // namespace adminConsoleViewsTest

namespace adminConsoleBridgeTest {

using namespace admintest;

class AdminConsoleBridgeFollows : public ConsoleViewTest {};

// The views' context lends the console the model made at its first opening, and hears when it goes.
TEST_F(AdminConsoleBridgeFollows, TheModelsConsoleFromItsOpeningToItsEnd)
{
    app::AdminConsoleAccess& access = areaContext().adminConsole();
    // Before the first opening there is an access object but no console behind it, and it answers
    // with an empty list.
    EXPECT_FALSE(access.isOpen());
    EXPECT_TRUE(access.apps().isEmpty());
    model->openAdminConsole(AdminPage::settings);
    ASSERT_TRUE(access.isOpen());
    ASSERT_EQ(access.apps().size(), 1);
    EXPECT_TRUE(access.apps()[0].builtIn);

    // A store that goes (the console dropped at sign-out) leaves the views a closed console.
    open();
    int changes = 0;
    QObject::connect(&bridge, &app::AdminConsoleAccess::openChanged, [&] { ++changes; });
    ASSERT_TRUE(bridge.isOpen());
    console->store.reset();
    EXPECT_FALSE(bridge.isOpen());
    // One notice, not several, for the one change from open to closed.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bridge.pageFailure(AdminPage::settings), std::nullopt);
    // With no store behind it, the bridge must still give back a refresh that ends, because views
    // may ask for one after the console has gone.
    featuretest::run(bridge.refresh(AdminPage::settings, false, false));
}

}  // namespace adminConsoleBridgeTest
