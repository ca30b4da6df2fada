/*
 * Supplies the model layer's currency functions with what they need from this computer, the
 * standard defaults with the active account's key or a backup folder, looked up anew on each call,
 * so a change of account needs no reset.
 */
#include "store/prices/CurrencyLocalData.h"

#include "model/currency/CurrencyLists.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"

#include <QtCore/QDir>

namespace pennrook::store {

QStringList loadAddedCurrencyCodes()
{
    return model::currency::loadAddedCurrencyCodes(platform::UserDefaults::standard(),
                                                   server::LocalAccountStorage::activeAccountKeyOrSignedOut());
}

void saveAddedCurrencyCodes(const QStringList& codes)
{
    model::currency::saveAddedCurrencyCodes(platform::UserDefaults::standard(),
                                            server::LocalAccountStorage::activeAccountKeyOrSignedOut(), codes);
}

QString currencySwitchBackupFolder()
{
    const QString base = server::LocalAccountStorage::baseDirectory();
    // Joining onto an empty base would give a path relative to the working directory; the empty
    // string passes "no folder" on.
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("Backups"));
}

bool writeCurrencySwitchBackup(const model::AppData& document, const QString& code, const QDateTime& now)
{
    return model::currency::writeCurrencySwitchBackup(document, code, currencySwitchBackupFolder(), now);
}

}  // namespace pennrook::store
