#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>

namespace pennrook::platform {
class UserDefaults;
}

// The preferences a backup carries: read from this computer's preferences for an export, written
// back after a restore and handed to the stores that keep them live.
namespace pennrook::settings::BackupPreferences {

// Every preference a backup may carry that has a valid value, each in its stored form (a property
// list {"value": ...}): what is set, else the default. The category styles are read for the active
// local account and carried under their plain keys.
QMap<QString, QByteArray> collect(const platform::UserDefaults& defaults, const QString& languageInUse);

// Writes a backup's preferences (the category styles under the active local account); an entry that
// does not read is skipped. Keys the backup does not carry keep their values.
void restore(const QMap<QString, QByteArray>& preferences, platform::UserDefaults& defaults);

// The live stores take the values written by `restore`.
void reloadStores(const platform::UserDefaults& defaults);

}  // namespace pennrook::settings::BackupPreferences
