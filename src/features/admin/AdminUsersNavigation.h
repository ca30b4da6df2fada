#pragma once

#include "model/admin/AdminRevenue.h"

#include <QCoro/QCoroTask>

namespace pennrook::app {
class AdminUsersAccess;
class WindowNavigation;
}

namespace pennrook::features::admin {

// "View Account" of a purchase: finds the buyer among the loaded accounts (or asks the product's
// server for them) and shows the users page with them selected. False, with nothing changed, when
// the purchase names no account the console can find; the store's action error then says why
// when a request failed.
QCoro::Task<bool> openBuyerAccount(app::AdminUsersAccess& users, app::WindowNavigation& navigation,
                                   model::admin::AdminActivityEvent event);

}  // namespace pennrook::features::admin
