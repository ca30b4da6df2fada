/*
 * Keeps one flag per account in the user defaults, so that the first-step offer is claimed once
 * for an account, and turns the choice made there into a route that reaches PendingRoute after a
 * delay. Holding and releasing the widget gallery offer goes through here too.
 */
#include "interface/FirstStep.h"

#include "interface/NotificationRoute.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"
#include "shared/WidgetGalleryOffer.h"

#include <QtCore/QDateTime>

#include <QtCore/QTimer>

namespace pennrook::app::FirstStep {

std::optional<QString> shownKey()
{
    const auto account = server::LocalAccountStorage::activeAccountKey();
    if (!account) return std::nullopt;
    return QStringLiteral("app.pennrook.firstStepShown.") + *account;
}

// Tests and sets the flag in one call: the first call for an account returns true, the next one
// false. Without an active account it returns false and writes nothing.
bool claimOffer()
{
    const auto key = shownKey();
    if (!key) return false;
    auto& defaults = platform::UserDefaults::standard();
    if (defaults.boolValue(*key, false)) return false;
    defaults.setBool(*key, true);
    return true;
}

NotificationRoute routeFor(FirstStepChoice choice)
{
    switch (choice) {
    case FirstStepChoice::card: return {NotificationRoute::Kind::addCard, {}};
    case FirstStepChoice::entry: return {NotificationRoute::Kind::addEntry, {}};
    case FirstStepChoice::asset: return {NotificationRoute::Kind::addAsset, {}};
    }
    return {NotificationRoute::Kind::addEntry, {}};
}

void handOverRouteFor(FirstStepChoice choice)
{
    const NotificationRoute route = routeFor(choice);
    // The lambda holds a copy of the route because it runs after this function has returned.
    QTimer::singleShot(kRouteDelayMs, &PendingRoute::shared(), [route] { PendingRoute::shared().handOver(route); });
}

void holdWidgetGallery() { shared::WidgetGalleryOffer::hold(QDateTime::currentDateTime()); }

void releaseWidgetGallery() { shared::WidgetGalleryOffer::release(); }

}  // namespace pennrook::app::FirstStep
