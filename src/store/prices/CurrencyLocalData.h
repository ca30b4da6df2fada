#pragma once

#include "model/document/AppDataFwd.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

// What the currency lists keep on this computer for the active local account: the codes the user
// added by hand, and the safety backups written before an exact-currency switch.
namespace pennrook::store {

// The active account's added codes ("signed-out" ones while nobody is signed in).
QStringList loadAddedCurrencyCodes();
void saveAddedCurrencyCodes(const QStringList& codes);

// The folder of the switch backups: "Backups" in the per-user data folder; empty when the system
// names no such folder.
QString currencySwitchBackupFolder();
// Writes the backup of `document` before a switch to `code`; false when it could not be written
// (the switch must not go on then).
bool writeCurrencySwitchBackup(const model::AppData& document, const QString& code,
                               const QDateTime& now = QDateTime::currentDateTimeUtc());

}  // namespace pennrook::store
