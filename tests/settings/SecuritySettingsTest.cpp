// The Security settings page against a fake polkit authority on a private system bus: the lock's
// switch flips only once the computer's owner confirmed, "lock now" locks, and the card-details
// switch deletes every stored detail (outside demonstration mode).

#include "features/shell/AppLockTestSupport.h"

#include "settings/SecuritySettings.h"
#include "ui/controls/GlassControls.h"
#include "ui/entry/EntryRows.h"

namespace securitySettingsTest {

using namespace shelltest;
using pennrook::app::AppLock;
using pennrook::app::SecureCardDetailsStore;
using pennrook::settings::SecuritySettings;
using testsupport::FakePolkitAuthority;
using Answer = FakePolkitAuthority::Answer;

namespace {

class SecuritySettingsPage : public AppLockShellTest {
protected:
    void TearDown() override
    {
        page.reset();
        ShellTest::TearDown();
    }
    SecuritySettings& showPage()
    {
        page = std::make_unique<SecuritySettings>(*model, *model, lock, details, defaults);
        page->resize(640, 560);
        page->show();
        return *page;
    }
    std::unique_ptr<SecuritySettings> page;
};

}  // namespace

TEST_F(SecuritySettingsPage, TheLockSwitchFlipsOnlyOnceTheOwnerConfirmedAndLockNowLocks)
{
    SecuritySettings& settings = showPage();
    EXPECT_FALSE(settings.lockNowButton()->isVisible());

    authority.answer = Answer::hold;
    click(settings.lockRow()->toggle());
    ASSERT_TRUE(eventually([&] { return authority.isHolding(); }));
    EXPECT_FALSE(settings.lockRow()->isOn());  // still what is stored
    EXPECT_FALSE(settings.lockRow()->isEnabled());
    authority.release(true);
    ASSERT_TRUE(eventually([&] { return lock.enabled(); }));
    EXPECT_TRUE(settings.lockRow()->isOn());
    EXPECT_TRUE(settings.lockRow()->isEnabled());
    EXPECT_EQ(defaults.boolValue(AppLock::kEnabledKey), true);
    EXPECT_FALSE(lock.isLocked());  // switching on does not lock by itself
    ASSERT_TRUE(settings.lockNowButton()->isVisible());

    // Switching off, cancelled: stays on, and the failure is shown under the hint.
    authority.answer = Answer::dismiss;
    click(settings.lockRow()->toggle());
    ASSERT_TRUE(eventually([&] { return !settings.errorText().isEmpty(); }));
    EXPECT_EQ(settings.errorText(), QStringLiteral("Couldn't confirm it's you. Try again."));
    EXPECT_TRUE(lock.enabled());
    EXPECT_TRUE(settings.lockRow()->isOn());

    model->setShowAddTransaction(true);
    click(settings.lockNowButton());
    EXPECT_TRUE(model->isLocked());
    EXPECT_FALSE(model->showAddTransaction());
}

TEST_F(SecuritySettingsPage, TheDetailsSwitchDeletesEveryStoredDetailButNotInDemonstrationMode)
{
    const QString alice = QString(64, u'a');
    const QString bob = QString(64, u'b');
    for (const QString& account : {SecureCardDetailsStore::itemAccount(QStringLiteral("c1"), alice),
                                   SecureCardDetailsStore::itemAccount(QStringLiteral("c2"), bob)})
        ASSERT_TRUE(keyring->write(kService, account, "{}", QStringLiteral("card")));
    ASSERT_TRUE(keyring->write(QStringLiteral("other.service"), QStringLiteral("x"), "{}", QStringLiteral("other")));
    defaults.setBool(SecureCardDetailsStore::kEnabledKey, true);

    model->setDemo(true);
    SecuritySettings& settings = showPage();
    EXPECT_TRUE(settings.detailsRow()->isOn());
    EXPECT_FALSE(settings.detailsRow()->isEnabled());
    EXPECT_FALSE(settings.lockRow()->isEnabled());
    settings.setDetailsEnabled(false);  // by other means than the disabled switch
    EXPECT_EQ(keyring->itemCount(), 3);

    defaults.setBool(SecureCardDetailsStore::kEnabledKey, true);
    model->setDemo(false);
    ASSERT_TRUE(settings.detailsRow()->isEnabled());
    click(settings.detailsRow()->toggle());
    EXPECT_FALSE(settings.detailsRow()->isOn());
    EXPECT_EQ(defaults.boolValue(SecureCardDetailsStore::kEnabledKey), false);
    EXPECT_EQ(keyring->itemCount(), 1);
    EXPECT_TRUE(keyring->read(QStringLiteral("other.service"), QStringLiteral("x")).value().has_value());
}

}  // namespace securitySettingsTest
