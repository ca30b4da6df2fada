/*
 * Forwards to widgetURLScheme, so both names give the same value.
 */
#include "shared/SharedLinks.h"

#include "shared/WidgetContainer.h"

namespace pennrook::shared {

QString sharedURLScheme() { return widgetURLScheme(); }

}  // namespace pennrook::shared
