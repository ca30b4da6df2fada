#pragma once

#include "ui/page/Registry.h"

namespace pennrook::widgetexport {

// Lends the settings window its widgets page.
void registerArea(features::Registry& registry);

}  // namespace pennrook::widgetexport
