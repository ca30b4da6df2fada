#include "program/Composition.h"

#include "app/AppModel.h"
#include "features/cards/CardFormSheet.h"
#include "features/cards/CardTransactionFormSheet.h"
#include "features/cards/WalletPage.h"
#include "features/shell/AppWindow.h"
#include "features/transactions/TransactionFormServicesSetup.h"
#include "features/transactions/TransactionSheets.h"
#include "features/transactions/TransactionsPage.h"
#include "settings/SettingsWindow.h"

namespace pennrook::program {

void registerAreas()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The areas' pages.
    features::registerCardPages();
    features::transactions::registerTransactionsPage();
    // The main window's sheets. Each registration keeps the ones before it for the sheets it does
    // not make, so the transaction sheets come last and own every transaction route.
    features::registerCardSheets();
    features::registerCardTransactionSheets();
    features::transactions::registerTransactionSheets();
    // What the transaction forms borrow from the other areas.
    features::registerTransactionFormServices();
}

Windows::Windows(app::AppModel& model) : m_model(model)
{
    registerAreas();
    m_main = std::make_unique<features::AppWindow>(model, [this] { openSettings(); });
}

Windows::~Windows() = default;

void Windows::openSettings()
{
    if (!m_settings) m_settings = std::make_unique<settings::SettingsWindow>(m_model);
    m_settings->open();
}

}  // namespace pennrook::program
