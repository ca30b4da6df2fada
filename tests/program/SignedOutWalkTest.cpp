// The program as main() puts it together, from the first start to the home page with the keyboard
// alone: the screen shown while the session is checked, the lock screen, the sign-in screen in each
// of its modes, the settings window of a signed-out user, a sign-in, a sign-out, a sign-up and the
// question a new account is asked. Each of them, as it comes up, has the keys where the user goes
// first, is walked by Tab and Shift+Tab over every control a click reaches, and costs nothing while
// it is left alone. The screens and modes come from the code's own lists, so one added later is
// walked too, or the walk fails.

#include "features/shell/AppLockTestSupport.h"

#include "features/login/FirstStepSheet.h"
#include "features/login/LoginView.h"
#include "features/shell/LockScreen.h"
#include "features/shell/MainWindow.h"
#include "features/shell/RootView.h"
#include "features/shell/SidebarView.h"
#include "program/Composition.h"
#include "settings/SettingsSections.h"
#include "settings/SettingsWindow.h"
#include "support/FakeHttpServer.h"
#include "support/IdleProbe.h"
#include "support/KeyWalk.h"
#include "ui/controls/GlassControls.h"

#include <QtCore/QMetaEnum>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <set>

namespace signedOutWalkTest {

using namespace shelltest;
using pennrook::features::FirstStepSheet;
using pennrook::features::LoginView;
using pennrook::features::RootView;
using Screen = RootView::Screen;
using Mode = LoginView::Mode;
using Field = LoginView::Field;
using testsupport::FakeHttpServer;
using Answer = testsupport::FakePolkitAuthority::Answer;

namespace {

class SignedOutWalk : public AppLockShellTest {
protected:
    void SetUp() override
    {
        AppLockShellTest::SetUp();
        // The client talks to the development server through a stand-in that can hold the
        // server's answer to the session check, so that the screen shown meanwhile stays up.
        model.reset();
        session.reset();
        client = std::make_unique<pennrook::server::APIClient>(forwarder.url(), keychain);
        session = std::make_unique<pennrook::server::SessionStore>(*client);
        model = std::make_unique<pennrook::app::AppModel>(*client, *session);
        model->attachAppLock(&lock);
        // A caret that blinks repaints its field twice a second; held steady, the idle probe sees
        // only what should not be there.
        flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
        windows.reset();
        forwarder.releaseHeld();
        QApplication::setCursorFlashTime(flashTime);
        AppLockShellTest::TearDown();
    }

    void openWindows()
    {
        windows = std::make_unique<pennrook::program::Windows>(*model);
        windows->main().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows->main()));
    }

    RootView* root() const { return windows->main().rootView(); }
    LoginView* login() const { return qobject_cast<LoginView*>(root()->loginView()); }
    bool onScreen(Screen screen) const { return root()->screen() == screen; }
    FirstStepSheet* firstStep() const
    {
        for (FirstStepSheet* sheet : windows->main().findChildren<FirstStepSheet*>())
            if (sheet->isVisible()) return sheet;
        return nullptr;
    }
    static QWidget* keys() { return QApplication::focusWidget(); }

    // A key as the user presses it: to whatever has the keys, else to the active window.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* to = keys() ? keys() : QApplication::activeWindow();
        ASSERT_NE(to, nullptr) << "no window takes the keys";
        QTest::keyClick(to, key, modifiers);
        settle();
    }
    static void type(const QString& text)
    {
        ASSERT_NE(keys(), nullptr) << "nothing has the keys for \"" << text.toStdString() << '"';
        QTest::keyClicks(keys(), text);
        settle();
    }
    // Tab until `target` has the keys, as a user without a mouse gets there.
    static void tabTo(const QWidget* target, const std::string& what)
    {
        for (int i = 0; i < 60 && keys() != target; ++i) press(Qt::Key_Tab);
        ASSERT_EQ(keys(), target) << "Tab never reaches " << what;
    }
    // A window closed: the desktop makes the main window under it active again.
    void backToMain()
    {
        windows->main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&windows->main()));
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // What came up has the keys on `home` (a stop of its own when none is named), is walked by
    // keys alone and, unless it shows work under way, costs nothing while it is left alone.
    void expectAtRest(const std::string& how, QWidget* window, QWidget* home, bool working = false)
    {
        if (home) {
            EXPECT_TRUE(eventually([&] { return keys() == home; }, 3000))
                << how << " opens with the keys on " << testsupport::widgetName(keys()).toStdString() << ", not on "
                << testsupport::widgetName(home).toStdString();
        }
        if (!working) {
            const testsupport::IdleReport idle = testsupport::idleAfterSettling();
            EXPECT_TRUE(idle.quiet()) << how << " left alone keeps working, " << idle.describe();
        }
        const testsupport::KeyWalkReport walked = testsupport::walkByKeys(window);
        EXPECT_TRUE(walked.holds()) << how << " by keys alone:" << walked.describe();
        if (!walked.stops.isEmpty() && !home) {
            EXPECT_TRUE(keys() && window->isAncestorOf(keys())) << how << " leaves the keys outside the window";
        }
    }

    // The screen the root shows now, walked; `home` is where the keys must be.
    void walkScreen(const std::string& how, QWidget* home, bool working = false)
    {
        walkedScreens.insert(root()->screen());
        expectAtRest(how, &windows->main(), home, working);
    }
    void walkLogin(const std::string& how)
    {
        ASSERT_NE(login(), nullptr);
        walkedModes.insert(login()->mode());
        walkScreen(how, login()->field(Field::email));
    }

    // The main window shows the home page with the keys on the sidebar's row of the page shown.
    void expectHome(const std::string& how)
    {
        ASSERT_TRUE(eventually([&] { return onScreen(Screen::main) && loaded(); })) << how;
        pennrook::features::SidebarView* sidebar = root()->mainWindow()->sidebar();
        walkScreen(how, sidebar->row(sidebar->selection()));
    }

    testsupport::FakeHttpServer forwarder{[this](const FakeHttpServer::Request& request) {
        return FakeHttpServer::forwarded(request, server.baseUrl());
    }};
    std::unique_ptr<pennrook::program::Windows> windows;
    std::set<Screen> walkedScreens;
    std::set<Mode> walkedModes;
    int flashTime = 0;
};

bool isSessionCheck(const FakeHttpServer::Request& request) { return request.target.startsWith("/api/auth/status"); }

}  // namespace

TEST_F(SignedOutWalk, EveryScreenFromTheFirstStartToTheHomePageGoesByKeysAlone)
{
    // ---- A start with a session to check: the progress screen while the server is asked.
    registerDirectly(QStringLiteral("walk@example.com"), QStringLiteral("walker"));
    forwarder.setHolding(true, isSessionCheck);
    openWindows();
    ASSERT_TRUE(eventually([&] { return forwarder.heldCount() > 0; }));
    ASSERT_TRUE(onScreen(Screen::progress));
    walkScreen("the progress screen", nullptr, /*working=*/true);
    forwarder.releaseHeld();
    expectHome("the home page after the session check");

    // ---- The lock: it asks at once; refused, it waits with the keys on Unlock.
    QCoro::waitFor(lock.setEnabled(true));
    ASSERT_TRUE(lock.enabled());
    authority.answer = Answer::dismiss;
    model->lockApp();
    ASSERT_TRUE(eventually([&] { return onScreen(Screen::lock) && !lock.authenticating() && lock.errorMessage().has_value(); }));
    walkScreen("the lock screen", root()->lockScreen()->unlockButton());
    // Return unlocks from there.
    authority.answer = Answer::authorize;
    press(Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return !lock.isLocked(); })) << "Return on Unlock does not unlock";
    expectHome("the home page after unlocking");
    // Locked again, the user signs out from the lock screen by keys.
    authority.answer = Answer::dismiss;
    model->lockApp();
    ASSERT_TRUE(eventually([&] { return onScreen(Screen::lock) && !lock.authenticating() && lock.errorMessage().has_value(); }));
    EXPECT_TRUE(eventually([&] { return keys() == root()->lockScreen()->unlockButton(); }))
        << "after a refused prompt the keys are on " << testsupport::widgetName(keys()).toStdString();
    tabTo(root()->lockScreen()->signOutButton(), "Sign Out on the lock screen");
    press(Qt::Key_Return);

    // ---- The sign-in screen, then the settings window a signed-out user has, every section of it.
    ASSERT_TRUE(eventually([&] { return onScreen(Screen::login) && login(); })) << "Sign Out by keys does not sign out";
    EXPECT_EQ(login()->mode(), Mode::login);
    // The lock goes off here: a sign-in with it on opens on the lock screen again.
    authority.answer = Answer::authorize;
    QCoro::waitFor(lock.setEnabled(false));
    ASSERT_FALSE(lock.enabled());
    walkLogin("the sign-in screen after signing out");
    windows->main().commands()->fileMenu()->findChild<QAction*>(QStringLiteral("command.settings"))->trigger();
    pennrook::settings::SettingsWindow* settingsWindow = windows->settings();
    ASSERT_NE(settingsWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));
    QList<pennrook::app::SettingsSection> sections;
    for (const auto& group : pennrook::settings::sidebarGroups(false)) sections += group;
    ASSERT_FALSE(sections.isEmpty());
    // From the first section, Down goes through the others.
    settingsWindow->close();
    model->setSettingsSection(sections.first());
    windows->openSettings();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const std::string how = "settings of a signed-out user: " + pennrook::settings::rawValue(sections[i]).toStdString();
        ASSERT_TRUE(eventually([&] {
            return model->settingsSection() == sections[i] && settingsWindow->page() &&
                   settingsWindow->showing() == pennrook::settings::SettingsWindow::Showing::page;
        })) << how;
        QWidget* row = find(settingsWindow, QStringLiteral("settingsSidebarRow.") + pennrook::settings::rawValue(sections[i]));
        expectAtRest(how, settingsWindow, row);
        // The walk left the keys where it started; they go back to the section's row.
        tabTo(row, how + " sidebar row");
        if (i + 1 < sections.size()) press(Qt::Key_Down);
    }
    press(Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return !settingsWindow->isVisible(); })) << "Escape leaves the settings window open";
    backToMain();
    EXPECT_TRUE(eventually([&] { return keys() == login()->field(Field::email); }))
        << "back from the settings, the keys are on " << testsupport::widgetName(keys()).toStdString();

    // ---- Signing in by keys: the name, Tab, the password, Return.
    type(QStringLiteral("walker"));
    press(Qt::Key_Tab);
    EXPECT_EQ(keys(), login()->field(Field::password));
    type(kPassword);
    press(Qt::Key_Return);
    expectHome("the home page after signing in");
    QTest::qWait(pennrook::app::FirstStep::kPresentDelayMs + 300);
    EXPECT_EQ(firstStep(), nullptr) << "a sign-in asks the new account's question";

    // ---- Signing out by keys from the settings window's account section.
    model->setSettingsSection(pennrook::app::SettingsSection::account);
    windows->openSettings();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));
    QWidget* signOut = nullptr;
    ASSERT_TRUE(eventually([&] { return (signOut = find(settingsWindow, QStringLiteral("signOutRow"))) && signOut->isVisible(); }));
    tabTo(signOut, "Sign Out in the account settings");
    press(Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return onScreen(Screen::login) && login(); })) << "Return on Sign Out does not sign out";
    press(Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return !settingsWindow->isVisible(); }));
    backToMain();
    walkLogin("the sign-in screen after signing out from the settings");

    // ---- Every mode of the sign-in screen, reached from the one before by its switch; Escape goes
    // back from any but the first, keeping what was typed.
    type(QStringLiteral("new@example.com"));
    const QMetaEnum modes = QMetaEnum::fromType<Mode>();
    for (int i = 1; i < modes.keyCount(); ++i) {
        const std::string how = std::string("the sign-in screen's mode ") + modes.key(i);
        tabTo(login()->modeButton(), how + "'s switch");
        press(Qt::Key_Return);
        ASSERT_EQ(int(login()->mode()), modes.value(i)) << how;
        walkLogin(how);
        EXPECT_EQ(login()->field(Field::email)->text(), QStringLiteral("new@example.com")) << how;
        press(Qt::Key_Escape);
        EXPECT_EQ(int(login()->mode()), modes.value(i - 1)) << how << ": Escape does not go back";
        EXPECT_EQ(keys(), login()->field(Field::email)) << how << ": back with the keys on " << testsupport::widgetName(keys()).toStdString();
        EXPECT_EQ(login()->field(Field::email)->text(), QStringLiteral("new@example.com")) << how;
    }
    // Escape on the first mode leaves it as it is.
    press(Qt::Key_Escape);
    EXPECT_EQ(login()->mode(), Mode::login);
    EXPECT_EQ(login()->field(Field::email)->text(), QStringLiteral("new@example.com"));

    // ---- Signing up by keys: the switch, every field with Tab, Return in the last one.
    tabTo(login()->modeButton(), "the switch to sign up");
    press(Qt::Key_Space);
    ASSERT_EQ(login()->mode(), Mode::signUp);
    EXPECT_EQ(keys(), login()->field(Field::email));
    press(Qt::Key_Tab);
    type(QStringLiteral("newcomer"));
    press(Qt::Key_Tab);
    type(kPassword);
    press(Qt::Key_Tab);
    type(kPassword);
    press(Qt::Key_Return);
    expectHome("the home page after signing up");

    // ---- The new account's question: the keys on its first answer, Escape is "Maybe later".
    FirstStepSheet* sheet = nullptr;
    ASSERT_TRUE(eventually([&] { return (sheet = firstStep()) != nullptr; }, 5000)) << "a sign-up asks no first step";
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    expectAtRest("the first-step question", sheet, find(sheet, QStringLiteral("firstStep.card")));
    press(Qt::Key_Escape);
    EXPECT_TRUE(eventually([&] { return firstStep() == nullptr; })) << "Escape leaves the first-step question open";
    EXPECT_FALSE(model->addForm());
    backToMain();
    expectHome("the home page after the first-step question");

    // Every screen of the root and every mode of the sign-in screen was walked.
    const QMetaEnum screens = QMetaEnum::fromType<Screen>();
    for (int i = 0; i < screens.keyCount(); ++i)
        EXPECT_TRUE(walkedScreens.count(Screen(screens.value(i)))) << "the screen " << screens.key(i) << " is never walked by keys";
    for (int i = 0; i < modes.keyCount(); ++i)
        EXPECT_TRUE(walkedModes.count(Mode(modes.value(i)))) << "the sign-in mode " << modes.key(i) << " is never walked by keys";
}

}  // namespace signedOutWalkTest
