#pragma once

#include "ui/controls/GlassControls.h"

#include <QtCore/QDate>

#include <functional>

namespace pennrook::app {
class AdminConsoleAccess;
}

namespace pennrook::features::admin {

// The console's report period as a capsule menu: its title the current period, its items "All
// time" and the twelve most recent months, newest first. A choice hands the period to the console,
// which loads the reports that depend on it again (also for the period already chosen).
class AdminPeriodMenu : public ui::CapsuleMenu {
    Q_OBJECT
public:
    using Today = std::function<QDate()>;
    AdminPeriodMenu(app::AdminConsoleAccess& console, QWidget* parent = nullptr, Today today = {});

    // The items as they are now (rebuilt each time the menu opens, so the months follow the date).
    void rebuild();

private:
    app::AdminConsoleAccess& m_console;
    Today m_today;
};

}  // namespace pennrook::features::admin
