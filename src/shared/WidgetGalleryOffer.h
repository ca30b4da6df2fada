#pragma once

#include <QtCore/QDateTime>

namespace pennrook::shared {

// The widget host offers its gallery on its own once someone signed in. A newcomer is first asked by
// the application what to record first ("Start with one thing"), and the gallery opening over that
// question would hide it: while the application asks, it holds the offer back, in the preferences
// both programs read, and lets it go once its window is free again. A hold that was never let go (the
// application ended meanwhile) lapses after a while.
struct WidgetGalleryOffer {
    static constexpr const char* kHeldSinceKey = "app.pennrook.widgetGalleryHeldSince";
    static constexpr qint64 kLapseMs = 30 * 60 * 1000;

    // Holds the offer back from `now` on.
    static void hold(const QDateTime& now);
    // Lets it go and tells the host to look again (the snapshot's reload signal).
    static void release();
    // Whether the offer is held back at `now`: read afresh, as the application writes it.
    static bool isHeld(const QDateTime& now);
};

}  // namespace pennrook::shared
