#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::capture {

// Registers the capture area's views: the capture sheet the main window opens for a capture
// request, and the capture inbox page with its automation panel.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::capture
