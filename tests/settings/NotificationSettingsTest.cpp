/*
 * Builds the notification settings page or its account inbox, works them by clicks, direct calls
 * and emitted signals, and checks what is stored, shown and sent to the server. Each page gets the
 * section context, a preferences file in a temporary folder and a fake desktop whose answers the
 * test sets; what a click stores is read back from those preferences, and a hook on the model
 * counts the reminder rebuilds asked for. The inbox tests talk to the development server, where a
 * model subclass can slip a notification in between fetching and marking. Loads and permission
 * questions finish asynchronously, so the tests wait for a count or a stored value before they
 * look at the rows.
 */
#include "app/AppModelTestSupport.h"
#include "model/reminders/ReminderPreferences.h"
#include "platform/UserDefaults.h"
#include "settings/AccountInbox.h"
#include "settings/NotificationCentre.h"
#include "settings/NotificationSettings.h"
#include "settings/SectionContext.h"
#include "settings/SettingsLinkButton.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryRows.h"
#include "ui/page/BillBrandIcon.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

namespace notificationSettingsTest {

using namespace apptest;
using namespace pennrook::settings;
using pennrook::model::reminders::NotificationPrefs;
using pennrook::model::reminders::ReminderSettings;

namespace {

// The desktop's answers, decided by the test.
class FakeCentre final : public NotificationCentre {
public:
    // Both the denied check and the permission request answer from this one flag, so they cannot
    // contradict each other. It is read when they run, so a test may flip it between two clicks on
    // the same page.
    bool allowed = true;
    bool agentInstalled = true;
    int questions = 0;
    int tests = 0;
    QCoro::Task<bool> isDenied() override { co_return !allowed; }
    QCoro::Task<bool> requestPermission() override
    {
        // Counted whatever the answer is, so a test can prove that an action asked nothing at all.
        ++questions;
        co_return allowed;
    }
    QCoro::Task<> sendTest() override
    {
        ++tests;
        co_return;
    }
    bool remindersWhileClosed() const override { return agentInstalled; }
};

// Posts `message` into the inbox of `email` through the development server's test route.
qint64 notify(const QUrl& server, const QString& email, const QString& message)
{
    static int probes = 0;
    ++probes;
    OtherAccount probe{server, QStringLiteral("inbox-probe%1@example.com").arg(probes), QStringLiteral("inboxprobe%1").arg(probes)};
    // The texts are put into the JSON as they are, so `email` and `message` must hold no quotes or
    // backslashes.
    const auto reply = probe.call("POST", QStringLiteral("/api/test/notifications"),
                                  QStringLiteral(R"({"email":"%1","type":"test","message":"%2"})").arg(email, message).toUtf8());
    return reply.as_object().at("id").as_int64();
}

// The model as the page sees it, with one notification arriving just before the page marks its
// fetched ones read: the moment the inbox must not lose.
class RacingModel : public pennrook::app::AppModel {
public:
    using AppModel::AppModel;
    // Runs at every marking, not just the first; a hook that should act once has to guard itself.
    std::function<void()> beforeMarking;
    QList<QList<qint64>> marked;
    QCoro::Task<Result<void>> markNotificationsRead(QList<qint64> ids) override
    {
        // Recorded before the hook runs and before `ids` is moved into the real call, after which
        // the list can no longer be relied on.
        marked.append(ids);
        if (beforeMarking) beforeMarking();
        // The real marking still happens, so the server's read state changes and the next load
        // sees it.
        co_return co_await AppModel::markNotificationsRead(std::move(ids));
    }
};

class NotificationSettingsTest : public settingstest::WithSectionContext<AppModelTest> {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        // GoogleTest makes a new fixture for each test, and with it a new folder, so no test sees
        // the preferences another one wrote.
        defaults = std::make_unique<pennrook::platform::UserDefaults>(folder.filePath(QStringLiteral("prefs.json")));
        pennrook::app::AppModel::ShellServices services;
        // The hook sits on the model that exists now. A test that puts another model in its place
        // gets no rebuild count unless it sets the services again.
        services.scheduleReminders = [this](const pennrook::model::AppData&, const auto&) { ++rebuilds; };
        model->setShellServices(services);
    }
    std::unique_ptr<NotificationSettings> page()
    {
        // Every call makes a new page over the same preferences and centre, which is how a test
        // checks that a choice outlives the page it was made on.
        auto made = std::make_unique<NotificationSettings>(context(), *defaults, centre);
        made->resize(720, 1400);
        return made;
    }
    static bool shown(QWidget* page, const char* name)
    {
        // isVisibleTo tells whether the widget would be visible if the page were, so this also
        // works for pages that are never shown. A widget that does not exist counts as not shown,
        // so a false answer does not tell hidden from absent, or from a mistyped name.
        auto* w = page->findChild<QWidget*>(QString::fromLatin1(name));
        return w && w->isVisibleTo(page);
    }
    static pennrook::ui::KitSwitch* toggleOf(QWidget* page, const QString& name)
    {
        auto* row = page->findChild<SettingsToggleRow*>(name);
        return row ? row->toggle() : nullptr;
    }
    static bool waitForCalls(AccountInbox* inbox, int count)
    {
        // The inbox counts its calls from its creation, so `count` is a running total and not the
        // number of new calls: after one load and one more, wait for 2.
        const bool done = QTest::qWaitFor([&] { return inbox->callsFinished() >= count; }, 15000);
        QCoreApplication::processEvents();  // the rows made meanwhile are shown
        return done;
    }
    static int dots(QWidget* inbox) { return int(inbox->findChildren<QWidget*>(QStringLiteral("inboxUnreadDot")).size()); }

    QTemporaryDir folder;
    std::unique_ptr<pennrook::platform::UserDefaults> defaults;
    FakeCentre centre;
    int rebuilds = 0;
};

}  // namespace

// Each switch of the preference blocks writes its own key and asks for one rebuild; a page made
// afterwards shows what was written.
TEST_F(NotificationSettingsTest, PreferenceSwitchesWriteTheirKeyAndAskForARebuild)
{
    // The member pointer ties each row to the one preference it must change, so a switch wired to
    // a neighbour's key fails here.
    struct Case {
        const char* row;
        bool NotificationPrefs::*field;
    };
    const Case cases[] = {
        {"pref.confirmPaid", &NotificationPrefs::confirmPaid},   {"pref.statementClosing", &NotificationPrefs::statementClosing},
        {"pref.limitAndBudget", &NotificationPrefs::limitAndBudget}, {"pref.dailyReminder", &NotificationPrefs::dailyReminder},
        {"pref.recaps", &NotificationPrefs::recaps},             {"pref.milestones", &NotificationPrefs::milestones},
        {"pref.hideAmounts", &NotificationPrefs::hideAmounts},
    };
    for (const Case& c : cases) {
        // Read afresh instead of assuming a default: a preference that starts on must end off, and
        // the other way round.
        const bool before = NotificationPrefs::read(*defaults).*c.field;
        const int rebuildsBefore = rebuilds;
        {
            // The page lives only in this inner block. It is gone before the preferences are read
            // again, so the result cannot come from the page's own state.
            auto settings = page();
            auto* toggle = toggleOf(settings.get(), QString::fromLatin1(c.row));
            ASSERT_NE(toggle, nullptr) << c.row;
            EXPECT_EQ(toggle->isChecked(), before) << c.row;
            toggle->click();
        }
        EXPECT_EQ(NotificationPrefs::read(*defaults).*c.field, !before) << c.row;
        EXPECT_EQ(rebuilds, rebuildsBefore + 1) << c.row;
        auto again = page();
        EXPECT_EQ(toggleOf(again.get(), QString::fromLatin1(c.row))->isChecked(), !before) << c.row;
    }

    // The pickers write the numbers; the hour picker is there only while the daily reminder is on.
    auto settings = page();
    // Every switch has been flipped once by the loop, so the hour row starts hidden only because
    // the daily reminder is on by default. Changing that default breaks the next check.
    auto* hour = settings->findChild<SettingsPickerRow*>(QStringLiteral("dailyHourRow"));
    auto* payday = settings->findChild<SettingsPickerRow*>(QStringLiteral("paydayRow"));
    EXPECT_FALSE(hour->isVisibleTo(settings.get()));  // switched off above
    toggleOf(settings.get(), QStringLiteral("pref.dailyReminder"))->click();
    EXPECT_TRUE(hour->isVisibleTo(settings.get()));
    hour->menu()->choose(QVariant(qint64(8)));
    payday->menu()->choose(QVariant(qint64(25)));
    EXPECT_EQ(NotificationPrefs::read(*defaults).dailyHour, 8);
    EXPECT_EQ(NotificationPrefs::read(*defaults).paydayDay, 25);
    // "Off" plus the days 1 to 31 makes 32 options.
    ASSERT_EQ(payday->menu()->options().size(), 32);
    EXPECT_EQ(payday->menu()->options().first().title, QStringLiteral("Off"));
    EXPECT_EQ(payday->menu()->options().last().title, QStringLiteral("Day 31"));
}

TEST_F(NotificationSettingsTest, PickerTitlesFollowTheLanguage)
{
    // Zero days has words of its own; other values are counted, as 3 gives "3d before".
    const std::pair<qint64, const char*> leadDays[] = {{0, "On the due date"}, {3, "3d before"}};
    for (const auto& [days, title] : leadDays) EXPECT_EQ(NotificationSettings::leadDayLabel(days), QString::fromUtf8(title));
    EXPECT_EQ(NotificationSettings::hourLabel(8), QStringLiteral("08:00"));
    // The language store is shared by the whole process. The hour keeps its two digits in both
    // languages and only the separator changes: 08:00 becomes 08.00.
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::id);
    EXPECT_EQ(NotificationSettings::hourLabel(8), QStringLiteral("08.00"));
    EXPECT_EQ(NotificationSettings::hourLabel(20), QStringLiteral("20.00"));
    // Set back for the tests that follow, which expect English texts. The checks before it are
    // EXPECTs, which carry on after a failure, so this line is still reached.
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
}

// Turning reminders on asks the desktop first; a refusal leaves them off with the warning and asks
// for no rebuild. Once allowed, the lead day and the test appear; a sent test greys its row until
// the next change.
TEST_F(NotificationSettingsTest, TheReminderSwitchFollowsThePermissionAndTheTestRowItsAnswer)
{
    auto settings = page();
    auto* reminders = toggleOf(settings.get(), QStringLiteral("remindersRow"));
    EXPECT_FALSE(reminders->isChecked());
    EXPECT_FALSE(shown(settings.get(), "leadDayRow"));

    centre.allowed = false;
    reminders->click();
    // The answer arrives through a coroutine, so the refusal is waited for before checking that
    // the switch has fallen back to off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings->permissionDenied(); }, 5000));
    EXPECT_FALSE(reminders->isChecked());
    EXPECT_FALSE(ReminderSettings::read(*defaults).isEnabled);
    EXPECT_TRUE(shown(settings.get(), "permissionDeniedFooter"));
    EXPECT_EQ(rebuilds, 0);

    centre.allowed = true;
    reminders->click();
    // Waits for the stored setting and not for the switch, since the setting is what a later page
    // starts from.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReminderSettings::read(*defaults).isEnabled; }, 5000));
    EXPECT_TRUE(reminders->isChecked());
    EXPECT_FALSE(settings->permissionDenied());
    EXPECT_FALSE(shown(settings.get(), "permissionDeniedFooter"));
    EXPECT_TRUE(shown(settings.get(), "leadDayRow"));
    // Waited for separately, so the test does not depend on the rebuild coming together with the
    // stored setting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rebuilds == 1; }, 5000));

    auto* test = settings->findChild<SettingsRow*>(QStringLiteral("sendTestRow"));
    EXPECT_EQ(test->titleLabel()->text(), QStringLiteral("Send test notification"));
    // The page is never shown here, so the row's signal is emitted directly instead of sending it
    // a mouse click.
    Q_EMIT test->clicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings->testSent(); }, 5000));
    EXPECT_EQ(centre.tests, 1);
    EXPECT_FALSE(test->isEnabled());
    EXPECT_EQ(test->titleLabel()->text(), QStringLiteral("Sent, check in a few seconds"));
    // Any change of the reminder settings would do for the test row; picking a lead day also
    // proves that the value is stored.
    settings->findChild<SettingsPickerRow*>(QStringLiteral("leadDayRow"))->menu()->choose(QVariant(qint64(3)));
    EXPECT_EQ(ReminderSettings::read(*defaults).leadDay, 3);
    EXPECT_FALSE(settings->testSent());
    EXPECT_TRUE(test->isEnabled());

    // Off: no question, the rows go.
    const int questions = centre.questions;
    // The count is compared with the one just before the click, so the questions asked while
    // turning reminders on do not matter.
    reminders->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ReminderSettings::read(*defaults).isEnabled; }, 5000));
    EXPECT_EQ(centre.questions, questions);
    EXPECT_FALSE(shown(settings.get(), "leadDayRow"));
    EXPECT_FALSE(shown(settings.get(), "sendTestRow"));
}

// Reminders arrive while the app is closed only through the agent beside it: without it the
// reminders block says so instead of promising them.
TEST_F(NotificationSettingsTest, TheRemindersBlockSaysWhetherRemindersComeWhileTheAppIsClosed)
{
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    for (const bool installed : {true, false}) {
        // Set before the page is made, with a new page for each round, so the hint is checked as
        // it is first built.
        centre.agentInstalled = installed;
        auto settings = page();
        auto* hint = settings->findChild<QLabel*>(QStringLiteral("remindersWhileClosedHint"));
        ASSERT_TRUE(hint);
        EXPECT_TRUE(shown(settings.get(), "remindersWhileClosedHint"));
        // The hint is there in both rounds and only its words differ: with the agent installed
        // neither phrase may appear, without it both must.
        EXPECT_EQ(hint->text().contains(QStringLiteral("only while the app is open")), !installed) << hint->text().toStdString();
        EXPECT_EQ(hint->text().contains(QStringLiteral("pennrook-reminders")), !installed);
    }
}

TEST_F(NotificationSettingsTest, DemonstrationModeShowsTheBlocksButLetsNothingChange)
{
    model->setDemo(true);
    auto settings = page();
    EXPECT_FALSE(settings->findChild<QWidget*>(QStringLiteral("remindersBlock"))->isEnabled());
    EXPECT_FALSE(settings->findChild<QWidget*>(QStringLiteral("privacyBlock"))->isEnabled());
    // Called directly because a disabled block takes no clicks: the method itself has to refuse in
    // demonstration mode, before the desktop is asked.
    settings->setRemindersEnabled(true);
    EXPECT_EQ(centre.questions, 0);
    EXPECT_FALSE(shown(settings.get(), "adminAlertsBlock"));
}

// The inbox: unread notifications get a dot that stays for the page's life; only the fetched ones
// are marked read, so one that arrives meanwhile shows unread at the next load.
TEST_F(NotificationSettingsTest, TheInboxMarksReadOnlyWhatItFetched)
{
    // Takes the place of the model made in SetUp. The plain pointer is kept because `model` only
    // knows the base type; it stays valid as long as `model` owns the object.
    auto racing = std::make_unique<RacingModel>(*client, *session, effects);
    RacingModel* raced = racing.get();
    model = std::move(racing);
    // The new model is bound, and the binding awaited, before a page is made, so that the page's
    // first load already runs for the account.
    model->bindAccount();
    run(awaitBinding());

    const qint64 first = notify(server.baseUrl(), QStringLiteral("ann@example.com"), QStringLiteral("Bob joined your household."));
    const qint64 second = notify(server.baseUrl(), QStringLiteral("ann@example.com"), QStringLiteral("Your statement is ready."));
    qint64 late = 0;
    // Runs when the list has been fetched but the marking has not been sent. The guard on `late`
    // lets just one notification in, although the hook is called again at the second load.
    raced->beforeMarking = [&] {
        if (late == 0)
            late = notify(server.baseUrl(), QStringLiteral("ann@example.com"), QStringLiteral("Arrived while marking."));
    };

    auto settings = page();
    settings->show();
    AccountInbox* inbox = settings->inbox();
    ASSERT_TRUE(waitForCalls(inbox, 1));
    EXPECT_EQ(inbox->inbox().size(), 2);
    // Both are marked read by now, yet their dots must remain.
    EXPECT_EQ(dots(inbox), 2);
    ASSERT_EQ(raced->marked.size(), 1);
    // Compared as sets, since the order of the ids is not what is tested.
    EXPECT_EQ(QSet<qint64>(raced->marked[0].begin(), raced->marked[0].end()), (QSet<qint64>{first, second}));
    EXPECT_TRUE(shown(settings.get(), "inboxBlock"));
    EXPECT_FALSE(shown(settings.get(), "allCaughtUpRow"));

    // The next load: the late one is still unread on the server, so it gets its dot too, and the
    // first two keep theirs.
    inbox->loadInbox();
    ASSERT_TRUE(waitForCalls(inbox, 2));
    ASSERT_EQ(inbox->inbox().size(), 3);
    // The first two were marked read at the first load, so they are here only because the page
    // adds to its set instead of replacing it: 2 kept plus 1 new.
    EXPECT_EQ(inbox->unreadOnOpen(), (QSet<qint64>{first, second, late}));
    EXPECT_EQ(dots(inbox), 3);
    ASSERT_EQ(raced->marked.size(), 2);
    EXPECT_EQ(raced->marked[1], QList<qint64>{late});

    // A load that finds nothing unread marks nothing.
    inbox->loadInbox();
    ASSERT_TRUE(waitForCalls(inbox, 3));
    // Still 2: with nothing unread there must be no call at all, not one with an empty list.
    EXPECT_EQ(raced->marked.size(), 2);

    // Deleting removes the row; the server refusing (already gone) keeps the rows and shows the error.
    const auto doomed = inbox->inbox().first();
    // `doomed` is a copy, so it can be passed a second time below, when its row is gone. The first
    // deletion leaves 3 - 1 = 2 rows; the second changes nothing but the error.
    inbox->deleteNotification(doomed);
    ASSERT_TRUE(waitForCalls(inbox, 4));
    EXPECT_EQ(inbox->inbox().size(), 2);
    EXPECT_FALSE(inbox->inboxError());
    inbox->deleteNotification(doomed);
    ASSERT_TRUE(waitForCalls(inbox, 5));
    EXPECT_EQ(inbox->inbox().size(), 2);
    EXPECT_EQ(inbox->inboxError(), QStringLiteral("Couldn't load notifications."));
    EXPECT_TRUE(shown(settings.get(), "inboxErrorLine"));
}

TEST_F(NotificationSettingsTest, AnEmptyInboxWithoutDuesIsAllCaughtUp)
{
    auto settings = page();
    settings->show();
    // The row may only be judged after the first load has finished, when the inbox is known to be
    // empty.
    ASSERT_TRUE(waitForCalls(settings->inbox(), 1));
    EXPECT_TRUE(shown(settings.get(), "allCaughtUpRow"));
    EXPECT_FALSE(shown(settings.get(), "inboxBlock"));
    EXPECT_FALSE(shown(settings.get(), "dueSoonBlock"));
}

// The dues fold at five rows; their pills say how far off each one is, in the colour of its urgency.
TEST_F(NotificationSettingsTest, DueSoonRowsFoldAtFiveAndNameTheirDays)
{
    // The inbox is made without a page and its due items are handed to it directly, so neither the
    // server nor the calendar decides the rows.
    AccountInbox inbox(context());
    QList<pennrook::model::calendar::UpcomingItem> items;
    for (const qint64 days : {-3, 0, 1, 5, 6, 7}) {
        pennrook::model::calendar::UpcomingItem item;
        item.id = QStringLiteral("bill-%1").arg(days);
        item.name = QStringLiteral("Electricity");
        item.category = pennrook::model::calendar::UpcomingCategory::creditCard;
        item.amount = 250'000;
        item.daysLeft = days;
        items.append(item);
    }
    // Exactly five, the largest number that needs no fold: every row is there and no toggle.
    inbox.setDueItems(items.mid(0, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(inbox.findChildren<QWidget*>(QStringLiteral("dueRow")).size(), 5);
    EXPECT_EQ(inbox.findChild<QWidget*>(QStringLiteral("dueFoldToggle")), nullptr);

    // With six items five rows stay, and the toggle names the total of 6, not the one row that is
    // hidden.
    inbox.setDueItems(items);
    QCoreApplication::processEvents();
    EXPECT_EQ(inbox.findChildren<QWidget*>(QStringLiteral("dueRow")).size(), 5);
    auto* fold = inbox.findChild<SettingsLinkButton*>(QStringLiteral("dueFoldToggle"));
    ASSERT_NE(fold, nullptr);
    EXPECT_EQ(fold->title(), QStringLiteral("Show all 6"));
    fold->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(inbox.findChildren<QWidget*>(QStringLiteral("dueRow")).size(), 6);
    // Looked up again instead of using `fold`, because the click may have made the rows and their
    // toggle anew.
    EXPECT_EQ(inbox.findChild<SettingsLinkButton*>(QStringLiteral("dueFoldToggle"))->title(), QStringLiteral("Show fewer"));

    namespace T = pennrook::ui::DesignTokens;
    // Overdue days are shown without their sign, so -3 gives "3d overdue". Today shares the
    // overdue colour, tomorrow has the warning colour, and 5 days is already neutral.
    const std::tuple<qint64, const char*, const pennrook::ui::AdaptiveColor*> pills[] = {
        {-3, "3d overdue", &T::negative()}, {0, "Today", &T::negative()}, {1, "Tomorrow", &T::warning()},
        {5, "5d left", &T::inkSecondary()},
    };
    for (const auto& [days, text, color] : pills) {
        EXPECT_EQ(AccountInbox::dueLabelText(days), QString::fromUtf8(text)) << days;
        EXPECT_EQ(AccountInbox::dueLabelColor(days), *color) << days;
    }
}

// A bill whose name names a brand shows that brand's icon, as the bills page does; a bill without
// one shows its category, and a due that is no bill its kind's badge.
TEST_F(NotificationSettingsTest, DueSoonRowsShowABillsBrandIcon)
{
    const auto bill = [](const char* id, const char* name) {
        pennrook::model::Bill b;
        b.id = QString::fromLatin1(id);
        b.name = QString::fromLatin1(name);
        b.category = QStringLiteral("entertainment");
        b.amount = 186'000;
        b.dueDay = 12;
        return b;
    };
    // The bills are in the store before the inbox is made. A due carries only an id, and the id
    // leads to the bill whose name may hold a brand.
    store().replaceState(pennrook::model::AppData::empty().withBills({bill("b-stream", "Netflix"), bill("b-rent", "Rent to Mama")}));
    const auto due = [](const char* id, const QString& category) {
        pennrook::model::calendar::UpcomingItem item;
        item.id = QString::fromLatin1(id);
        // The due's own name is just its id, so "b-stream" gives no hint of a brand: the icon can
        // come only from the bill in the store with that id.
        item.name = item.id;
        item.category = category;
        item.amount = 186'000;
        item.daysLeft = 2;
        return item;
    };
    AccountInbox inbox(context());
    inbox.setDueItems({due("b-stream", pennrook::model::calendar::UpcomingCategory::bill), due("b-rent", pennrook::model::calendar::UpcomingCategory::bill),
                       due("card-1", pennrook::model::calendar::UpcomingCategory::creditCard)});
    QCoreApplication::processEvents();
    const auto rows = inbox.findChildren<QWidget*>(QStringLiteral("dueRow"));
    ASSERT_EQ(rows.size(), 3);
    const auto brandIcon = [](QWidget* row) { return row->findChild<pennrook::features::BillBrandIcon*>(); };
    ASSERT_NE(brandIcon(rows[0]), nullptr);
    EXPECT_EQ(brandIcon(rows[0])->brand().id, QStringLiteral("netflix"));
    // The brand icon stands in place of the category tile, not beside it.
    EXPECT_EQ(rows[0]->findChild<pennrook::ui::IconTile*>(), nullptr);
    // Two different reasons for the tile: the rent is a bill whose name holds no brand, and the
    // card is no bill at all.
    for (QWidget* row : {rows[1], rows[2]}) {
        EXPECT_EQ(brandIcon(row), nullptr);
        EXPECT_NE(row->findChild<pennrook::ui::IconTile*>(), nullptr);
    }
}

}  // namespace notificationSettingsTest
