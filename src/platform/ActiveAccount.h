#pragma once

#include <functional>

class QObject;

namespace pennrook::platform {

// What the process keeps in memory for the active local account (the choices read from its
// preferences, the records read from its folder) is read again whenever another account becomes
// the active one, or none does. Each such store follows the account here when it is made; the
// account storage announces every change of the active account here, after the change. So a
// sign-in, a sign-out and a switch reach every per-account store in one step, and a store added
// later follows them without being listed anywhere. GUI thread only.
namespace ActiveAccount {

// Runs `reload` after every change of the active local account, for as long as `store` lives.
void follow(QObject* store, std::function<void()> reload);
// The active local account changed: every store that follows it reads its own again.
void announceChange();

}  // namespace ActiveAccount

}  // namespace pennrook::platform
