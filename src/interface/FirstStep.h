#pragma once

#include <QtCore/QString>

#include <optional>

namespace pennrook::app {

struct NotificationRoute;

// What a new account records first, asked once per local account right after sign-up.
enum class FirstStepChoice { card, entry, asset };

namespace FirstStep {

// "app.pennrook.firstStepShown." and the active local account key; none without an active key.
std::optional<QString> shownKey();
// True (and the question marked as asked, before anything is shown) when the active account has
// not been asked yet; false without an active account or once asked.
bool claimOffer();
// card → addCard, entry → addEntry, asset → addAsset.
NotificationRoute routeFor(FirstStepChoice choice);
// Hands the choice's route to the main window once the sheet has had time to close.
void handOverRouteFor(FirstStepChoice choice);
// The widget host's own offer of its gallery waits while the newcomer is asked (and fills in the
// form the answer opens), so that the two never come at once; released, the host looks again.
void holdWidgetGallery();
void releaseWidgetGallery();

// How long the sheet waits before it appears, and how long an answer waits before its route.
inline constexpr int kPresentDelayMs = 900;
inline constexpr int kRouteDelayMs = 350;

}  // namespace FirstStep

}  // namespace pennrook::app
