#pragma once

#include "ShellTestSupport.h"

#include "app/AppLock.h"
#include "app/SecureCardDetailsStore.h"
#include "app/SecureCardPasteboard.h"
#include "platform/DeviceOwnerAuth.h"
#include "platform/Timers.h"
#include "platform/UserDefaults.h"
#include "support/FakePolkitAuthority.h"
#include "support/PrivateBus.h"

namespace shelltest {

// The shell's model with the app lock attached, asking a fake polkit authority on a private system
// bus, and the card-details store that lock guards: what the lock's screens are driven against.
class AppLockShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(system.isReady()) << system.error().toStdString();
        ASSERT_TRUE(authority.publish());
        model = std::make_unique<pennrook::app::AppModel>(*client, *session);
        model->attachAppLock(&lock);
    }

    inline static const QString kService = QStringLiteral("app.pennrook.test.cardDetails");

    testsupport::PrivateBus system{testsupport::PrivateBus::Kind::system};
    testsupport::FakePolkitAuthority authority{system.connect(QStringLiteral("polkit"))};
    pennrook::platform::DeviceOwnerAuth auth{system.connect(QStringLiteral("app"))};
    pennrook::platform::UserDefaults defaults{home.path() + QStringLiteral("/defaults.json")};
    pennrook::platform::ManualTimers timers;
    pennrook::app::SecureCardPasteboard pasteboard{pennrook::platform::Pasteboard::general(), timers};
    pennrook::app::AppLock lock{auth, pasteboard, defaults};
    std::shared_ptr<pennrook::platform::InMemorySecretStore> keyring =
        std::make_shared<pennrook::platform::InMemorySecretStore>();
    pennrook::app::SecureCardDetailsStore details{keyring, kService, lock, pasteboard,
                                                  [] { return std::optional<QString>(); }};
};

}  // namespace shelltest
