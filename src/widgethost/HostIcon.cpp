/*
 * Looks the icon up in the desktop's theme, with an embedded SVG as fallback.
 */
#include "widgethost/HostIcon.h"

namespace pennrook::widgethost {

QIcon hostIcon()
{
    return QIcon::fromTheme(QStringLiteral("app.pennrook.desktop"),
                            QIcon(QStringLiteral(":/widgethost/app.pennrook.desktop.svg")));
}

}  // namespace pennrook::widgethost
