#include "interface/LocalAccountData.h"
#include "interface/PriceQuotes.h"
#include "interface/RateHistory.h"

#include "server/LocalAccountStorage.h"
#include "store/prices/CurrencyLocalData.h"
#include "store/prices/FxHistory.h"
#include "store/prices/PriceService.h"

// The interface's services that live in the layers below the views: declared with the interface,
// so that a view reaches them without seeing the store or the server.
namespace pennrook::app {

QStringList loadAddedCurrencyCodes() { return store::loadAddedCurrencyCodes(); }

void saveAddedCurrencyCodes(const QStringList& codes) { store::saveAddedCurrencyCodes(codes); }

bool writeCurrencySwitchBackup(const model::AppData& document, const QString& code)
{
    return store::writeCurrencySwitchBackup(document, code);
}

QString activeAccountKeyOrSignedOut() { return server::LocalAccountStorage::activeAccountKeyOrSignedOut(); }

std::optional<QString> activeAccountDirectory()
{
    if (!server::LocalAccountStorage::activeAccountKey()) return std::nullopt;
    return server::LocalAccountStorage::accountDirectory();
}

PriceQuotes& PriceQuotes::shared() { return store::PriceService::shared(); }

RateHistory& RateHistory::shared() { return store::FxHistory::shared(); }

}  // namespace pennrook::app
