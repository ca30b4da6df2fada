/*
 * Takes an activity event to its account: the lookup is awaited, and a result reaches the window's
 * navigation only while the console is still open.
 */
#include "features/admin/AdminUsersNavigation.h"

#include "interface/AdminPage.h"
#include "interface/AdminUsersAccess.h"
#include "interface/WindowNavigation.h"
#include "model/admin/AdminUserFacts.h"

#include <QtCore/QPointer>

namespace pennrook::features::admin {

QCoro::Task<bool> openBuyerAccount(app::AdminUsersAccess& users, app::WindowNavigation& navigation,
                                   model::admin::AdminActivityEvent event)
{
    // `users` can be destroyed while the coroutine waits, so a guard is taken before the await.
    QPointer<app::AdminUsersAccess> access(&users);
    const auto found = co_await users.findAccount(std::move(event));
    // The console went while the account was looked up (sign-out): nothing to show.
    if (!access || !access->isOpen() || !found) co_return false;
    // The row key goes first, because the users page takes it over when it is shown.
    navigation.setAdminSelectedUser(model::admin::adminUserRowKey(*found));
    navigation.setAdminPage(app::AdminPage::users);
    co_return true;
}

}  // namespace pennrook::features::admin
