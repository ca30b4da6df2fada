// The lock screen against a fake polkit authority on a private system bus: it asks the computer's
// owner as soon as it shows, again after a cancel, and signing out opens the lock without asking.

#include "AppLockTestSupport.h"

#include "features/shell/LockScreen.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryRows.h"

namespace securitySurfacesTest {

using namespace shelltest;
using pennrook::app::AppLock;
using pennrook::app::SecureCardDetailsStore;
using pennrook::features::LockScreen;
using testsupport::FakePolkitAuthority;
using Answer = FakePolkitAuthority::Answer;

namespace {

class SecuritySurfaces : public AppLockShellTest {
protected:
    void TearDown() override
    {
        screen.reset();
        ShellTest::TearDown();
    }
    void enableAndLock()
    {
        QCoro::waitFor(lock.setEnabled(true));
        ASSERT_TRUE(lock.enabled());
        lock.lock();
        ASSERT_TRUE(lock.isLocked());
    }
    LockScreen& showScreen()
    {
        screen = std::make_unique<LockScreen>(model->signIn(), lock);
        screen->resize(640, 480);
        screen->show();
        return *screen;
    }
    std::unique_ptr<LockScreen> screen;
};

}  // namespace

TEST_F(SecuritySurfaces, TheLockScreenAsksAsSoonAsItShowsAndAgainAfterACancel)
{
    enableAndLock();
    const qsizetype asked = authority.checks.size();  // switching the lock on asked once
    authority.answer = Answer::hold;
    LockScreen& lockScreen = showScreen();
    ASSERT_TRUE(eventually([&] { return authority.isHolding(); }));
    EXPECT_EQ(authority.checks.size(), asked + 1);
    EXPECT_FALSE(lockScreen.unlockButton()->isEnabled());
    lockScreen.unlock();  // the button and the appearance racing: no second prompt
    QTest::qWait(20);
    EXPECT_EQ(authority.checks.size(), asked + 1);

    authority.release(false);
    ASSERT_TRUE(eventually([&] { return !lock.authenticating(); }));
    EXPECT_EQ(lockScreen.errorText(), QStringLiteral("Couldn't confirm it's you. Try again."));
    EXPECT_TRUE(lock.isLocked());
    ASSERT_TRUE(lockScreen.unlockButton()->isEnabled());

    authority.answer = Answer::authorize;
    click(lockScreen.unlockButton());
    ASSERT_TRUE(eventually([&] { return !lock.isLocked(); }));
    EXPECT_EQ(authority.checks.size(), asked + 2);
    EXPECT_FALSE(model->isLocked());
}

TEST_F(SecuritySurfaces, SigningOutFromTheLockScreenOpensItWithoutAPrompt)
{
    registerDirectly(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    model->bindAccount();
    enableAndLock();
    ASSERT_TRUE(model->isLocked());
    const qsizetype asked = authority.checks.size();
    QObject::connect(session.get(), &pennrook::server::SessionStore::accountChanged, model.get(),
                     [this] { model->bindAccount(); });
    authority.answer = Answer::hold;
    LockScreen& lockScreen = showScreen();
    ASSERT_TRUE(eventually([&] { return authority.isHolding(); }));

    click(lockScreen.signOutButton());
    ASSERT_TRUE(eventually([&] { return !session->account() && !lock.isLocked(); }));
    EXPECT_FALSE(model->isLocked());
    EXPECT_EQ(authority.checks.size(), asked + 1);
    // The prompt that was up is taken down.
    EXPECT_TRUE(eventually([&] { return authority.cancellations.size() == 1; }));
    EXPECT_TRUE(lock.enabled());                   // the setting stays
}

}  // namespace securitySurfacesTest
