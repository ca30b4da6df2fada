// From start to work and back: the sign-in view, registration, the main window on the account's
// empty document, the first-step question, signing out and in again.

#include "features/shell/ShellTestSupport.h"

#include "features/login/FirstStepSheet.h"
#include "shared/WidgetGalleryOffer.h"
#include "features/login/LoginView.h"
#include "features/shell/MainWindow.h"
#include "ui/page/PageFrame.h"
#include "features/shell/RootView.h"
#include "features/shell/SidebarView.h"
#include "locale/LanguageStore.h"
#include "platform/UserDefaults.h"
#include "server/AuthService.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace startUpFlowTest {

using namespace shelltest;
using pennrook::app::Page;
using pennrook::features::FirstStepSheet;
using pennrook::features::LoginView;
using pennrook::features::RootView;

namespace {

class StartUp : public ShellTest {
protected:
    RootView* root() const { return window->rootView(); }
    LoginView* login() const { return qobject_cast<LoginView*>(root()->loginView()); }
    QLineEdit* field(LoginView::Field f) const { return login()->field(f); }
    bool onScreen(RootView::Screen screen) const { return root()->screen() == screen; }
    FirstStepSheet* firstStep() const
    {
        for (FirstStepSheet* sheet : window->findChildren<FirstStepSheet*>())
            if (sheet->isVisible()) return sheet;
        return nullptr;
    }
};

}  // namespace

TEST_F(StartUp, LoginRegisterWorkSignOutAndLogInAgain)
{
    openWindow();
    ASSERT_TRUE(eventually([&] { return onScreen(RootView::Screen::login); }));
    EXPECT_EQ(login()->mode(), LoginView::Mode::login);
    EXPECT_FALSE(login()->submitButton()->isEnabled());

    // Typed in log-in mode, kept when switching to sign-up.
    QTest::keyClicks(field(LoginView::Field::email), QStringLiteral("  dewi@example.com "));
    click(login()->modeButton());
    EXPECT_EQ(login()->mode(), LoginView::Mode::signUp);
    EXPECT_EQ(field(LoginView::Field::email)->text(), QStringLiteral("  dewi@example.com "));
    EXPECT_TRUE(field(LoginView::Field::email)->hasFocus());

    // Return moves through the fields.
    QTest::keyClick(field(LoginView::Field::email), Qt::Key_Return);
    EXPECT_TRUE(field(LoginView::Field::username)->hasFocus());
    QTest::keyClicks(field(LoginView::Field::username), QStringLiteral(" Dewi "));
    QTest::keyClick(field(LoginView::Field::username), Qt::Key_Return);
    EXPECT_TRUE(field(LoginView::Field::password)->hasFocus());
    QTest::keyClicks(field(LoginView::Field::password), QStringLiteral("seven77"));
    QTest::keyClick(field(LoginView::Field::password), Qt::Key_Return);
    EXPECT_TRUE(field(LoginView::Field::confirm)->hasFocus());
    QTest::keyClicks(field(LoginView::Field::confirm), QStringLiteral("seven77"));
    EXPECT_FALSE(login()->canSubmit());  // 7 characters
    QTest::keyClick(field(LoginView::Field::confirm), Qt::Key_Return);
    EXPECT_FALSE(login()->isWorking());

    // Differing confirmation: the warning shows, the button still works, nothing is sent.
    QTest::keyClicks(field(LoginView::Field::password), QStringLiteral("!"));
    EXPECT_TRUE(find(login(), QStringLiteral("login.mismatch"))->isVisible());
    click(login()->submitButton());
    EXPECT_EQ(login()->error(), QStringLiteral("Passwords don't match."));
    EXPECT_FALSE(login()->isWorking());
    EXPECT_FALSE(session->account());

    QTest::keyClicks(field(LoginView::Field::confirm), QStringLiteral("!"));
    QTest::keyClick(field(LoginView::Field::confirm), Qt::Key_Return);
    EXPECT_FALSE(login()->error());
    ASSERT_TRUE(eventually([&] { return onScreen(RootView::Screen::main) && loaded(); }));
    ASSERT_TRUE(session->account());
    EXPECT_EQ(session->account()->email, QStringLiteral("dewi@example.com"));  // blanks trimmed
    EXPECT_EQ(session->account()->username, QStringLiteral("dewi"));           // and lower-cased
    // The account's empty document.
    EXPECT_TRUE(store()->state()->creditLines.isEmpty());
    EXPECT_TRUE(store()->state()->bills.isEmpty());
    EXPECT_EQ(root()->mainWindow()->sidebar()->accountName(), QStringLiteral("dewi"));
    EXPECT_EQ(root()->mainWindow()->sidebar()->avatarText(), QStringLiteral("D"));

    // The first-step question, once; a card opens the add-card form a moment after. Meanwhile the
    // widget host's gallery waits, so that it does not open over the question or the form: it may
    // come once the form is closed.
    const auto galleryWaits = [] { return pennrook::shared::WidgetGalleryOffer::isHeld(QDateTime::currentDateTime()); };
    ASSERT_TRUE(eventually([&] { return firstStep() != nullptr; }));
    EXPECT_TRUE(galleryWaits());
    click(find(firstStep(), QStringLiteral("firstStep.card")));
    EXPECT_EQ(firstStep(), nullptr);
    ASSERT_TRUE(eventually([&] { return model->addForm() == pennrook::app::AddForm::card; }));
    EXPECT_FALSE(pennrook::app::FirstStep::claimOffer());
    QTest::qWait(3 * pennrook::app::FirstStep::kRouteDelayMs);
    EXPECT_TRUE(galleryWaits());
    QDialog* form = nullptr;
    ASSERT_TRUE(eventually([&] {
        for (QDialog* dialog : window->findChildren<QDialog*>())
            if (dialog->isVisible()) form = dialog;
        return form != nullptr;
    }));
    form->reject();
    EXPECT_TRUE(eventually([&] { return !galleryWaits(); }));

    // Signing out brings back an empty sign-in view.
    pennrook::server::AuthService::logout(*client);
    session->signOutLocally();
    ASSERT_TRUE(eventually([&] { return onScreen(RootView::Screen::login); }));
    EXPECT_FALSE(model->store());
    EXPECT_FALSE(model->addForm());
    EXPECT_TRUE(field(LoginView::Field::email)->text().isEmpty());

    // Logging in by user name; a log-in never asks the first-step question.
    QTest::keyClicks(field(LoginView::Field::email), QStringLiteral("dewi"));
    QTest::keyClicks(field(LoginView::Field::password), QStringLiteral("seven77!"));
    QTest::keyClick(field(LoginView::Field::password), Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return onScreen(RootView::Screen::main) && loaded(); }));
    QTest::qWait(1200);
    EXPECT_EQ(firstStep(), nullptr);
}

TEST_F(StartUp, AServerRefusalIsShownWordForWord)
{
    registerDirectly(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    pennrook::server::AuthService::logout(*client);
    session->signOutLocally();
    openWindow();
    ASSERT_TRUE(eventually([&] { return onScreen(RootView::Screen::login); }));
    QTest::keyClicks(field(LoginView::Field::email), QStringLiteral("ann"));
    QTest::keyClicks(field(LoginView::Field::password), QStringLiteral("wrong password"));
    click(login()->submitButton());
    ASSERT_TRUE(eventually([&] { return !login()->isWorking(); }));
    ASSERT_TRUE(login()->error());
    EXPECT_FALSE(login()->error()->startsWith(QStringLiteral("Couldn't reach")));
    EXPECT_TRUE(find(login(), QStringLiteral("login.error"))->isVisible());
    EXPECT_EQ(field(LoginView::Field::password)->text(), QStringLiteral("wrong password"));  // texts are kept
    EXPECT_TRUE(pennrook::server::AuthService::pendingFailureReports().isEmpty());

    // Switching modes clears the failure line.
    click(login()->modeButton());
    EXPECT_FALSE(login()->error());
}

TEST_F(StartUp, TheStartPagePreferenceChoosesTheFirstPage)
{
    registerDirectly(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    struct Case {
        const char* stored;
        Page page;
    } cases[] = {{"bills", Page::bills}, {"Bills", Page::creditCards}, {"dashboard", Page::creditCards}};
    for (const Case& c : cases) {
        pennrook::platform::UserDefaults::standard().setString(QStringLiteral("mac.startPage"), QString::fromUtf8(c.stored));
        window.reset();
        model.reset();
        openWindow();
        ASSERT_TRUE(eventually([&] { return onScreen(RootView::Screen::main) && store()->state(); })) << c.stored;
        auto* pages = root()->mainWindow()->pageContainer();
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->shownPage(), c.page) << c.stored;
        EXPECT_EQ(pages->currentPage()->objectName(), QStringLiteral("page.") + pennrook::app::Pages::rawValue(c.page));
        EXPECT_TRUE(root()->mainWindow()->sidebar()->row(c.page)->isSelected());
    }
}

// The sign-up form at the window's smallest size keeps every field as high as its text, whatever
// the language makes of the wrapped notes around them.
TEST_F(StartUp, TheSignUpFieldsKeepTheirHeightInEveryLanguage)
{
    openWindow();
    ASSERT_TRUE(eventually([&] { return onScreen(RootView::Screen::login); }));
    click(login()->modeButton());
    ASSERT_EQ(login()->mode(), LoginView::Mode::signUp);
    window->resize(window->minimumSize());
    for (const auto language : {pennrook::locale::AppLanguage::en, pennrook::locale::AppLanguage::de,
                                pennrook::locale::AppLanguage::ja}) {
        pennrook::locale::LanguageStore::shared().setLanguage(language);
        // The new texts are laid out in a few rounds of posted layout requests.
        for (int round = 0; round < 6; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
        for (const auto f : {LoginView::Field::email, LoginView::Field::username, LoginView::Field::password,
                             LoginView::Field::confirm})
            EXPECT_GE(field(f)->height(), field(f)->minimumSizeHint().height()) << int(language) << " field " << int(f);
    }
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
}

// The window's minimum is 1080 × 720; on a screen smaller than that (as this test's), the screen's
// available area comes first and the whole window, frame included, stays on it.
TEST_F(StartUp, TheWindowOpensAtItsSizeAndNeverGetsSmallerThanItsMinimum)
{
    openWindow();
    QTest::qWait(50);
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QSize room(available.width() - (frame.width() - inner.width()), available.height() - (frame.height() - inner.height()));
    const QSize minimum = QSize(1080, 720).boundedTo(room);
    EXPECT_EQ(window->minimumSize(), minimum);
    EXPECT_GE(window->width(), minimum.width());
    EXPECT_GE(window->height(), minimum.height());
    EXPECT_TRUE(available.contains(window->frameGeometry()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pennrook"));
}

}  // namespace startUpFlowTest
