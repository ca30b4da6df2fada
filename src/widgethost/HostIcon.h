#pragma once

#include <QtGui/QIcon>

namespace pennrook::widgethost {

// The icon of the host's windows (its widgets, its gallery): the application's own, as the
// desktop's icon theme has it where it is installed, else the copy built into the host, so that the
// windows never show the window manager's blank one.
QIcon hostIcon();

}  // namespace pennrook::widgethost
