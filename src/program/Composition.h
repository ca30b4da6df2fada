#pragma once

#include "program/ModelContext.h"
#include "ui/page/Registry.h"

#include <expected>
#include <functional>
#include <memory>
#include <span>

namespace pennrook::app {
class AppModel;
}
namespace pennrook::features {
class AppWindow;
}
namespace pennrook::settings {
class SettingsWindow;
}

// How the program is put together: every area registered, and the windows over the one model.
// `main` builds the running application from these, and the program's tests build the same thing,
// so that what the tests reach is what a user reaches.
namespace pennrook::program {

// One area of the program and its registration.
struct Area {
    const char* name;
    features::Registry::AreaRegistration registerArea;
};
// Every area, in no order that matters.
std::span<const Area> areas();

// Registers every area with `registry` and checks the outcome (no route or service claimed twice,
// every service provided).
std::expected<void, features::RegistryError> registerEveryArea(features::Registry& registry);

// Registers every area with the program's registry and makes it the one the views read. Runs once
// per process; later calls return the first outcome.
std::expected<void, features::RegistryError> registerAreas();

// The program's windows over one model: the main window (with the areas registered before it is
// made) and the settings window, made the first time it is asked for.
class Windows {
public:
    explicit Windows(app::AppModel& model);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    features::AppWindow& main() const { return *m_main; }
    // The parts of the model the windows' views are given.
    app::AreaContext& context() { return m_context; }
    // The settings window once it was opened; none before.
    settings::SettingsWindow* settings() const { return m_settings.get(); }
    // Opens the settings window at the model's section (the File menu, the sidebar and the model's
    // own requests all come here).
    void openSettings();

private:
    app::AppModel& m_model;
    ModelContext m_context;
    std::unique_ptr<settings::SettingsWindow> m_settings;
    std::unique_ptr<features::AppWindow> m_main;
};

}  // namespace pennrook::program
