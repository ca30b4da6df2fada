#pragma once

#include <QtCore/QString>

namespace pennrook::shared {

// The URL scheme of the application's links, which the widgets open: `widgetURLScheme`, under the
// name the application's code knows it by.
QString sharedURLScheme();

}  // namespace pennrook::shared
