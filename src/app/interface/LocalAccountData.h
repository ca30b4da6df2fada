#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// What this computer keeps for the active local account, as the views need it.
namespace pennrook::app {

// The codes the user added to the currency lists by hand ("signed-out" ones while nobody is
// signed in).
QStringList loadAddedCurrencyCodes();
// The active account's folder; none while no account is active.
std::optional<QString> activeAccountDirectory();

}  // namespace pennrook::app
