/*
 * Lists the program's areas, registers them and builds the windows over one model. A registry that
 * passes its check becomes the active one for the process. The windows' constructor runs that
 * registration before making the main window, while the settings window waits until it is asked
 * for.
 */
#include "program/Composition.h"

#include "app/AppModel.h"
#include "features/admin/AdminArea.h"
#include "features/assets/AssetsArea.h"
#include "features/bills/BillsArea.h"
#include "features/budgets/BudgetsArea.h"
#include "features/capture/CaptureArea.h"
#include "features/cards/CardsArea.h"
#include "features/categories/CategoriesArea.h"
#include "features/currency/CurrencyArea.h"
#include "features/goals/GoalsArea.h"
#include "features/loans/LoansArea.h"
#include "features/login/LoginArea.h"
#include "features/networth/NetWorthArea.h"
#include "features/rewards/RewardsArea.h"
#include "features/shell/AppWindow.h"
#include "features/shell/ShellArea.h"
#include "features/spending/SpendingArea.h"
#include "features/statistics/StatisticsArea.h"
#include "features/transactions/TransactionsArea.h"
#include "features/tray/TrayArea.h"
#include "settings/SettingsWindow.h"
#include "widgetexport/WidgetExportArea.h"

namespace pennrook::program {

std::span<const Area> areas()
{
    // Static, so that the returned span stays valid after the call.
    static constexpr Area list[] = {
        {"admin", pennrook::areas::admin::registerArea},
        {"assets", pennrook::areas::assets::registerArea},
        {"bills", pennrook::areas::bills::registerArea},
        {"budgets", pennrook::areas::budgets::registerArea},
        {"capture", pennrook::areas::capture::registerArea},
        {"cards", pennrook::areas::cards::registerArea},
        {"categories", pennrook::areas::categories::registerArea},
        {"currency", pennrook::areas::currency::registerArea},
        {"goals", pennrook::areas::goals::registerArea},
        {"loans", pennrook::areas::loans::registerArea},
        {"login", pennrook::areas::login::registerArea},
        {"networth", pennrook::areas::networth::registerArea},
        {"rewards", pennrook::areas::rewards::registerArea},
        {"shell", pennrook::areas::shell::registerArea},
        {"spending", pennrook::areas::spending::registerArea},
        {"statistics", pennrook::areas::statistics::registerArea},
        {"transactions", pennrook::areas::transactions::registerArea},
        {"tray", pennrook::areas::tray::registerArea},
        {"widgetexport", pennrook::widgetexport::registerArea},
    };
    return list;
}

std::expected<void, features::RegistryError> registerEveryArea(features::Registry& registry)
{
    for (const Area& area : areas()) registry.addArea(QString::fromLatin1(area.name), area.registerArea);
    // Checked only once the loop is done, so an area may need a service that one further down the
    // table provides.
    return registry.verify();
}

std::expected<void, features::RegistryError> registerAreas()
{
    static features::Registry registry;
    // Initialised on the first call alone, even with several threads arriving together; a failure
    // is kept too, so later calls do not retry. The registry stands above it because the
    // initialiser fills it.
    static const std::expected<void, features::RegistryError> outcome = [] {
        auto verified = registerEveryArea(registry);
        // Only a registry that fits together is read by the views.
        if (verified) features::Registry::activate(&registry);
        return verified;
    }();
    return outcome;
}

Windows::Windows(app::AppModel& model) : m_model(model), m_context(model)
{
    // main() refuses to start when they do not fit; the gallery and the tests come here directly.
    (void)registerAreas();
    m_main = std::make_unique<features::AppWindow>(m_context, [this] { openSettings(); });
}

// Defined here, where both window types are complete, as the unique pointers need to delete them.
// Members go in reverse order of declaration: main window, settings window, then the context both
// were given.
Windows::~Windows() = default;

void Windows::openSettings()
{
    // A second call finds the window already made and opens the same one again.
    if (!m_settings) m_settings = std::make_unique<settings::SettingsWindow>(m_context);
    m_settings->open();
}

}  // namespace pennrook::program
