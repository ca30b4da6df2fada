/*
 * Gives views narrow interfaces to the application: most calls return the same model seen through
 * a different base, while the admin console comes through a bridge owned here and the areas and
 * services come from the active registry. The model is only referenced, so it has to outlive this
 * object.
 */
#pragma once

#include "interface/AreaContext.h"

#include <memory>

namespace pennrook::app {
class AppModel;
}
namespace pennrook::app::admin {
class AdminConsoleBridge;
class AdminCurrencyStore;
}

namespace pennrook::program {

// The views' parts of the application, all lent by the one model.
class ModelContext final : public app::AreaContext {
public:
    explicit ModelContext(app::AppModel& model);
    // Takes the currency store away from the bridge before the members go: the store is declared
    // last, so it is destroyed first, and the bridge would otherwise be left pointing at it.
    ~ModelContext() override;

    app::AppModel& model() const { return m_model; }

    app::DocumentView* document() const override;
    app::AppEvents& events() const override;
    app::WindowNavigation& navigation() const override;
    app::SessionState& session() const override;
    app::SessionControl& sessionControl() const override;
    app::DocumentActions& documentActions() const override;
    app::CardActions& cards() const override;
    app::RewardActions& rewards() const override;
    app::AssetActions& assets() const override;
    app::LoanActions& loans() const override;
    app::CaptureActions& capture() const override;
    app::CategoryActions& categories() const override;
    app::TransactionActions& transactions() const override;
    app::BillActions& bills() const override;
    app::BudgetActions& budgets() const override;
    app::GoalActions& goals() const override;
    app::AccountActions& account() const override;
    app::HouseholdActions& household() const override;
    app::DataTransferActions* dataTransfer() const override;
    const app::OutsideEffects& outsideEffects() const override;
    // Returns the bridge rather than the console, so the reference stays good while consoles come
    // and go.
    app::AdminConsoleAccess& adminConsole() const override;
    const features::Registry& areas() const override;
    const features::AreaServices& services() const override;

private:
    app::AppModel& m_model;
    std::unique_ptr<app::admin::AdminConsoleBridge> m_admin;
    std::unique_ptr<app::admin::AdminCurrencyStore> m_adminCurrency;
};

}  // namespace pennrook::program
