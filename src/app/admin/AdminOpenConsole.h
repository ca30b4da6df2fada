#pragma once

#include <memory>

namespace pennrook::app {
class AdminConsoleAccess;
}

namespace pennrook::app::admin {

class AdminStore;

// The console over one open store as its views read and drive it: the store's state, its apps and
// loaders, their changes told as the signals the views listen to, and the growth and users pages'
// accesses. It never stands without its store: whoever makes it drops it before the store goes or
// as it goes (the console bridge does so from the store's end).
std::unique_ptr<AdminConsoleAccess> openAdminConsole(AdminStore& store);

}  // namespace pennrook::app::admin
