#pragma once

#include "features/SessionTestSupport.h"
#include "features/shell/AppWindow.h"

#include <memory>

namespace shelltest {

using namespace sessiontest;

// The application's model and main window against a development server in test mode, nobody
// signed in to begin with; the window is shown off screen.
class ShellTest : public SessionTest {
protected:
    void TearDown() override
    {
        window.reset();
        SessionTest::TearDown();
    }

    // Creates the model and the window (reading the preferences now) and shows it.
    void openWindow()
    {
        openModel();
        window = std::make_unique<pennrook::features::AppWindow>(*context, [this] { ++settingsOpened; });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<pennrook::features::AppWindow> window;
    int settingsOpened = 0;
};

}  // namespace shelltest
