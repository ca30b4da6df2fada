/*
 * Offers the recent report periods as menu items and passes a choice to the console; the title
 * follows the console's change signal instead of the click, so it shows the period the console
 * holds.
 */
#include "features/admin/AdminKitPeriodMenu.h"

#include "interface/AdminConsoleAccess.h"
#include "model/admin/AdminPeriodChoices.h"

#include <QtWidgets/QMenu>

namespace pennrook::features::admin {

AdminPeriodMenu::AdminPeriodMenu(app::AdminConsoleAccess& console, QWidget* parent, Today today)
    : CapsuleMenu(model::admin::adminPeriodLabel(console.period()), new QMenu, parent), m_console(console),
      m_today(today ? std::move(today) : Today([] { return QDate::currentDate(); }))
{
    setObjectName(QStringLiteral("admin.periodMenu"));
    // Passing the window flags back keeps the menu a popup, since setParent without them would
    // turn it into an embedded child widget.
    menu()->setParent(this, menu()->windowFlags());
    menu()->setObjectName(QStringLiteral("admin.periodMenuItems"));
    connect(menu(), &QMenu::aboutToShow, this, &AdminPeriodMenu::rebuild);
    connect(&console, &app::AdminConsoleAccess::periodChanged, this,
            [this] { setTitle(model::admin::adminPeriodLabel(m_console.period())); });
    // Fills the menu before its first opening, so its items exist without aboutToShow.
    rebuild();
}

void AdminPeriodMenu::rebuild()
{
    menu()->clear();
    for (const model::admin::AdminPeriod& period : model::admin::adminRecentPeriods(m_today()))
        menu()->addAction(model::admin::adminPeriodLabel(period), this, [this, period] { (void)m_console.selectPeriod(period); });
}

}  // namespace pennrook::features::admin
