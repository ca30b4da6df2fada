// A fixture of the layer check: settings including an area's header instead of reaching it through
// the registry.
#include "settings/SettingsWindow.h"
#include "features/shell/LockScreen.h"
