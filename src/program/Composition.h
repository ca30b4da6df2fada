#pragma once

#include <functional>
#include <memory>

namespace pennrook::app {
class AppModel;
}
namespace pennrook::features {
class AppWindow;
}
namespace pennrook::settings {
class SettingsWindow;
}

// How the program is put together: every area handed to the shell, and the windows over the one
// model. `main` builds the running application from these, and the program's tests build the same
// thing, so that what the tests reach is what a user reaches.
namespace pennrook::program {

// Registers every area's pages and sheets, and the parts the areas lend each other, with the shell.
// Runs once per process; later calls do nothing.
void registerAreas();

// The program's windows over one model: the main window (with the areas registered before it is
// made) and the settings window, made the first time it is asked for.
class Windows {
public:
    explicit Windows(app::AppModel& model);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    features::AppWindow& main() const { return *m_main; }
    // The settings window once it was opened; none before.
    settings::SettingsWindow* settings() const { return m_settings.get(); }
    // Opens the settings window at the model's section (the File menu, the sidebar and the model's
    // own requests all come here).
    void openSettings();

private:
    app::AppModel& m_model;
    std::unique_ptr<settings::SettingsWindow> m_settings;
    std::unique_ptr<features::AppWindow> m_main;
};

}  // namespace pennrook::program
