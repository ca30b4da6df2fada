#include "features/tray/TrayArea.h"

namespace pennrook::areas::tray {

// The tray icon is made by the program beside the main window; the tray lends the other areas
// nothing and owns none of the main window's routes.
void registerArea(features::Registry&) {}

}  // namespace pennrook::areas::tray
