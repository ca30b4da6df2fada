#include "program/ModelContext.h"

#include "app/AppModel.h"
#include "app/admin/AdminConsole.h"
#include "app/admin/AdminConsoleBridge.h"
#include "app/admin/AdminCurrencyStore.h"
#include "platform/UserDefaults.h"
#include "ui/page/Registry.h"

namespace pennrook::program {

// The console is made when the page first turns to it (or ahead of that, told as a page change too)
// and dropped with the page's end: the bridge follows it from the page's changes, and sees it go by
// the store's own end.
ModelContext::ModelContext(app::AppModel& model)
    : m_model(model), m_admin(std::make_unique<app::admin::AdminConsoleBridge>())
{
    const auto follow = [this] {
        app::admin::AdminConsole* console = m_model.adminConsole();
        m_admin->attach(console ? &console->store() : nullptr);
    };
    QObject::connect(&m_model, &app::AppEvents::adminPageChanged, m_admin.get(), follow);
    follow();
    // The display currency asks the product's price route with the session, as the app's prices do.
    m_adminCurrency = std::make_unique<app::admin::AdminCurrencyStore>(
        std::make_shared<app::admin::BuiltInRequester>(m_model.client()), platform::UserDefaults::standard());
    m_admin->setCurrencies(m_adminCurrency.get());
}

ModelContext::~ModelContext()
{
    m_admin->setCurrencies(nullptr);
}

app::AdminConsoleAccess& ModelContext::adminConsole() const { return *m_admin; }
app::DocumentView* ModelContext::document() const { return m_model.document(); }
app::AppEvents& ModelContext::events() const { return m_model; }
app::WindowNavigation& ModelContext::navigation() const { return m_model; }
app::SessionState& ModelContext::session() const { return m_model; }
app::SessionControl& ModelContext::sessionControl() const { return m_model; }
app::DocumentActions& ModelContext::documentActions() const { return m_model; }
app::CardActions& ModelContext::cards() const { return m_model; }
app::RewardActions& ModelContext::rewards() const { return m_model; }
app::AssetActions& ModelContext::assets() const { return m_model; }
app::LoanActions& ModelContext::loans() const { return m_model; }
app::CaptureActions& ModelContext::capture() const { return m_model; }
app::CategoryActions& ModelContext::categories() const { return m_model; }
app::TransactionActions& ModelContext::transactions() const { return m_model; }
app::BillActions& ModelContext::bills() const { return m_model; }
app::BudgetActions& ModelContext::budgets() const { return m_model; }
app::GoalActions& ModelContext::goals() const { return m_model; }
app::AccountActions& ModelContext::account() const { return m_model; }
app::HouseholdActions& ModelContext::household() const { return m_model; }
app::DataTransferActions* ModelContext::dataTransfer() const { return &m_model; }
const app::OutsideEffects& ModelContext::outsideEffects() const { return m_model.outsideEffects(); }
// The active registry's, read at each call, as the views read it (a test may stand one in).
// The active registry's, read at each call (a test may stand one in).
const features::Registry& ModelContext::areas() const { return features::Registry::active(); }
const features::AreaServices& ModelContext::services() const { return areas().services(); }

}  // namespace pennrook::program
