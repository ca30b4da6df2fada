#pragma once

#include <functional>
#include <optional>

namespace pennrook::model {
struct AppData;
}

namespace pennrook::app {

// Where the signed-in account's document reaches the desktop widgets' snapshot. The snapshot's
// builder is the widget export's, above the application, so the widget export hands these two in;
// until it does, a document change reaches no widget.
struct WidgetSnapshotHooks {
    std::function<void(const std::optional<model::AppData>&)> schedule;  // take this input, rebuild soon
    std::function<void()> clear;                                         // remove the widget files
};

// What the widget export needs of the application's effects: the place to hand its hooks to. The
// product's store effects are the one implementation; the application model lends them out.
class WidgetSnapshotFeed {
public:
    virtual ~WidgetSnapshotFeed() = default;

    virtual void setWidgetSnapshotHooks(WidgetSnapshotHooks hooks) = 0;
};

}  // namespace pennrook::app
