/*
 * Keeps the hold as a start time in the shared preferences, not as a plain flag, so isHeld can let
 * it lapse by age alone. Holding again overwrites the time and restarts the period.
 */
#include "shared/WidgetGalleryOffer.h"

#include "platform/UserDefaults.h"
#include "shared/WidgetsReload.h"

#include <QtDBus/QDBusConnection>

namespace pennrook::shared {

namespace {

QString heldSinceKey() { return QString::fromLatin1(WidgetGalleryOffer::kHeldSinceKey); }

}  // namespace

void WidgetGalleryOffer::hold(const QDateTime& now)
{
    platform::UserDefaults::appGroup().setInt(heldSinceKey(), now.toMSecsSinceEpoch());
}

void WidgetGalleryOffer::release()
{
    auto& defaults = platform::UserDefaults::appGroup();
    // Without a stored hold no reload signal goes out, so repeated calls are quiet.
    if (!defaults.contains(heldSinceKey())) return;
    defaults.remove(heldSinceKey());
    WidgetsReload::send(QDBusConnection::sessionBus());
}

bool WidgetGalleryOffer::isHeld(const QDateTime& now)
{
    auto& defaults = platform::UserDefaults::appGroup();
    defaults.reload();
    const std::optional<qint64> since = defaults.intValue(heldSinceKey());
    if (!since) return false;
    const qint64 held = now.toMSecsSinceEpoch() - *since;
    // A negative age, as after the clock was set back, counts as not held; so does an age of
    // exactly 1,800,000 ms.
    return held >= 0 && held < kLapseMs;
}

}  // namespace pennrook::shared
