#pragma once

#include <QtCore/QString>

namespace pennrook::shared {

// The URL scheme of the application's links, which the widgets open: the environment's
// "PENNROOK_URL_SCHEME" when set, else "pennrook-widget". Read once.
QString sharedURLScheme();

}  // namespace pennrook::shared
