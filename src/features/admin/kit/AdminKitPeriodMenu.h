#pragma once

#include "features/admin/kit/AdminKitMetrics.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>

#include <functional>

class QMenu;

namespace pennrook::app {
class AdminConsoleAccess;
}

namespace pennrook::features::admin {

// The console's report period as a chip menu: its title the current period, its items "All time"
// and the twelve most recent months, newest first, the current one marked. A choice hands the
// period to the console, which loads the reports that depend on it again (also for the period
// already chosen).
class AdminPeriodMenu : public AdminChipMenu {
    Q_OBJECT
public:
    using Today = std::function<QDate()>;
    AdminPeriodMenu(app::AdminConsoleAccess& console, QWidget* parent = nullptr, Today today = {});

    // The menu as it opens now: the months follow the date, counted again on every opening.
    QMenu* menu();

private:
    void rebuild();
    void follow();

    app::AdminConsoleAccess& m_console;
    Today m_today;
    QPointer<QMenu> m_menu;
};

}  // namespace pennrook::features::admin
