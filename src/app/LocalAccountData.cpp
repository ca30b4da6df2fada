#include "app/interface/LocalAccountData.h"
#include "app/interface/PriceQuotes.h"

#include "server/LocalAccountStorage.h"
#include "store/prices/CurrencyLocalData.h"
#include "store/prices/PriceService.h"

// The interface's services that live in the layers below the views: declared with the interface,
// so that a view reaches them without seeing the store or the server.
namespace pennrook::app {

QStringList loadAddedCurrencyCodes() { return store::loadAddedCurrencyCodes(); }

std::optional<QString> activeAccountDirectory()
{
    if (!server::LocalAccountStorage::activeAccountKey()) return std::nullopt;
    return server::LocalAccountStorage::accountDirectory();
}

PriceQuotes& PriceQuotes::shared() { return store::PriceService::shared(); }

}  // namespace pennrook::app
