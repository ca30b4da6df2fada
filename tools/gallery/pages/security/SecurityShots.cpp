// The app lock's screens and the card details kept on this computer: the lock screen, the Security
// settings page and the card-details sheet. Nothing here reaches a real authority or keyring: the
// lock asks over a bus that is not connected, and the details live in memory.

#include "gallery/Gallery.h"

#include "app/AppLock.h"
#include "app/AppModel.h"
#include "app/SecureCardDetailsStore.h"
#include "app/SecureCardPasteboard.h"
#include "features/cards/SecureCardDetailsSheet.h"
#include "features/shell/LockScreen.h"
#include "platform/DeviceOwnerAuth.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "platform/Timers.h"
#include "platform/UserDefaults.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "settings/SecuritySettings.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace pennrook::gallery::securityShots {

namespace {

// A model, a lock over no bus at all and card details in memory; it lives as long as the widget it
// is given to.
class Fixture : public QObject {
public:
    explicit Fixture(bool lockEnabled)
    {
        setObjectName(QStringLiteral("galleryFixture"));
        if (lockEnabled) defaults.setBool(app::AppLock::kEnabledKey, true);
        defaults.setBool(app::SecureCardDetailsStore::kEnabledKey, true);
        lock = std::make_unique<app::AppLock>(auth, pasteboard, defaults);
        details = std::make_unique<app::SecureCardDetailsStore>(secrets, QStringLiteral("gallery.cardDetails"), *lock,
                                                                 pasteboard, [] { return std::optional<QString>(); });
        model = std::make_unique<app::AppModel>(client, session);
        model->attachAppLock(lock.get());
    }
    ~Fixture() override
    {
        model.reset();
        details.reset();
        lock.reset();
    }

    QTemporaryDir folder;
    platform::UserDefaults defaults{folder.path() + QStringLiteral("/defaults.json")};
    platform::ManualTimers timers;
    app::SecureCardPasteboard pasteboard{platform::Pasteboard::general(), timers};
    platform::DeviceOwnerAuth auth{QDBusConnection(QStringLiteral("pennrook-gallery-no-bus"))};
    std::shared_ptr<platform::InMemorySecretStore> secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("gallery.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    std::unique_ptr<app::AppLock> lock;
    std::unique_ptr<app::SecureCardDetailsStore> details;
    std::unique_ptr<app::AppModel> model;
};

template <class W>
W* adopt(W* widget, Fixture* fixture)
{
    fixture->setParent(widget);
    return widget;
}

// The lock screen; `askFirst` shows it while locked, so it asks at once and, with nobody to ask,
// shows why the lock cannot open.
QWidget* lockScreen(bool askFirst)
{
    auto* fixture = new Fixture(true);
    if (askFirst) fixture->lock->lock();
    auto* screen = new features::LockScreen(fixture->model->signIn(), *fixture->lock);
    screen->setFixedSize(960, 640);
    return adopt(screen, fixture);
}

QWidget* securitySettings(bool lockEnabled)
{
    auto* fixture = new Fixture(lockEnabled);
    auto* page = new settings::SecuritySettings(*fixture->model, *fixture->model, *fixture->lock, *fixture->details,
                                                fixture->defaults);
    page->setFixedSize(640, 560);
    return adopt(page, fixture);
}

model::CreditLine galleryCard()
{
    model::CreditLine line;
    line.id = QStringLiteral("gallery-card");
    line.bankName = QStringLiteral("BCA");
    line.productName = QStringLiteral("Visa Platinum");
    line.type = model::CreditLineType::creditCard;
    line.last4 = QStringLiteral("4821");
    line.totalLimit = 40'000'000;
    line.dueDay = 25;
    return line;
}

QWidget* cardDetailsSheet()
{
    auto* fixture = new Fixture(false);
    auto* sheet = new features::SecureCardDetailsSheet(*fixture->model, *fixture->model, galleryCard(), *fixture->details,
                                                       *fixture->lock, fixture->pasteboard);
    sheet->adjustSize();
    return adopt(sheet, fixture);
}

void addShots(Registry& r)
{
    r.addScreen(QStringLiteral("security"), QStringLiteral("lockScreen"), QStringLiteral("locked"), {},
                [] { return lockScreen(false); })
        .prepare = [](QWidget* w) {
        // Locked after it appeared: the picture of the screen before any answer.
        if (auto* fixture = w->findChild<QObject*>(QStringLiteral("galleryFixture")))
            static_cast<Fixture*>(fixture)->lock->lock();
    };
    r.addScreen(QStringLiteral("security"), QStringLiteral("lockScreen"), QStringLiteral("unavailable"), {},
                [] { return lockScreen(true); });
    r.addScreen(QStringLiteral("security"), QStringLiteral("settings"), QStringLiteral("lockOff"), {},
                [] { return securitySettings(false); });
    r.addScreen(QStringLiteral("security"), QStringLiteral("settings"), QStringLiteral("lockOn"), {},
                [] { return securitySettings(true); });
    r.addScreen(QStringLiteral("cards"), QStringLiteral("cardDetails"), QStringLiteral("empty"), {},
                [] { return cardDetailsSheet(); });
    r.addScreen(QStringLiteral("cards"), QStringLiteral("cardDetails"), QStringLiteral("shown"), {},
                [] { return cardDetailsSheet(); })
        .prepare = [](QWidget* w) {
        auto* sheet = static_cast<features::SecureCardDetailsSheet*>(w);
        sheet->numberField()->setText(QStringLiteral("4556737586899855"));
        sheet->expiryField()->setText(QStringLiteral("08/28"));
        sheet->cvvField()->setText(QStringLiteral("371"));
    };
}

const Registration registration(addShots);

}  // namespace

}  // namespace pennrook::gallery::securityShots
