#pragma once

#include "app/AppModel.h"
#include "widgetexport/WidgetSnapshotBuilder.h"

#include <memory>

namespace pennrook::widgetexport {

// The running application's builder: writes into the user's shared widget folder, asks the host to
// reload on the session bus, counts days on the bound document's day clock and takes card pictures
// from the card art cache's memory.
WidgetSnapshotBuilder::Environment productEnvironment(app::AppModel& model);

// Connects `builder` to everything that changes what the widgets show: the model's stores hand it
// their documents, the model's binding schedules and clears it (through `services`, which the
// caller then gives the model), and the display settings and the app lock switch schedule it.
void attachWidgetExport(WidgetSnapshotBuilder& builder, app::AppModel& model, app::AppModel::ShellServices& services);

}  // namespace pennrook::widgetexport
