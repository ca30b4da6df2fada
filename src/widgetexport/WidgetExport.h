#pragma once

#include "widgetexport/WidgetSnapshotBuilder.h"

#include <functional>

namespace pennrook::app {
class AppEvents;
class AppLockControl;
class DocumentView;
class WidgetSnapshotFeed;
}  // namespace pennrook::app

namespace pennrook::widgetexport {

// The running application's builder: writes into the user's shared widget folder, asks the host to
// reload on the session bus, counts days on the bound document's day clock and takes card pictures
// from the card pictures' memory. `document` is the bound document (none while no account is bound);
// it is asked only while `events`, the application's, is alive.
WidgetSnapshotBuilder::Environment productEnvironment(app::AppEvents& events,
                                                      std::function<const app::DocumentView*()> document);

// What the account binding asks of the widgets; the program hands these to the application
// model's shell services.
struct WidgetExportCalls {
    std::function<void()> schedule;        // rebuild soon from the input the builder has
    std::function<void()> clear;           // remove the snapshot file and the picture folders
    std::function<void()> forgetDocument;  // signed out: the widgets show an empty account
};

// Opens the widget host's gallery: starts the host beside this program, which shows it, or hands
// the request to the host already running in the session. False when the host could not be started.
bool openWidgetGallery();

// Connects `builder` to everything that changes what the widgets show: the stores hand it their
// documents through `feed` (none: only the binding's calls reach it), and the display settings and
// the switch of `appLock` schedule it. Answers the calls of the binding.
WidgetExportCalls attachWidgetExport(WidgetSnapshotBuilder& builder, app::WidgetSnapshotFeed* feed,
                                     app::AppLockControl* appLock);

}  // namespace pennrook::widgetexport
