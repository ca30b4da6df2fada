#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::model {
struct AppData;
}

// What this computer keeps for the active local account, as the views need it.
namespace pennrook::app {

// The codes the user added to the currency lists by hand ("signed-out" ones while nobody is
// signed in).
QStringList loadAddedCurrencyCodes();
void saveAddedCurrencyCodes(const QStringList& codes);
// Writes the backup of `document` before a switch to `code`; false when it could not be written
// (the switch must not go on then).
bool writeCurrencySwitchBackup(const model::AppData& document, const QString& code);
// The active account's key, or "signed-out": the suffix of per-account preference keys.
QString activeAccountKeyOrSignedOut();
// The active account's folder; none while no account is active.
std::optional<QString> activeAccountDirectory();

}  // namespace pennrook::app
