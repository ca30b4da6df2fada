#include "shared/SharedLinks.h"

#include <QtCore/QtGlobal>

namespace pennrook::shared {

QString sharedURLScheme()
{
    static const QString scheme = [] {
        const QString configured = qEnvironmentVariable("PENNROOK_URL_SCHEME").trimmed();
        return configured.isEmpty() ? QStringLiteral("pennrook-widget") : configured;
    }();
    return scheme;
}

}  // namespace pennrook::shared
