#include "model/capture/CapturedTransaction.h"

#include "locale/Localize.h"

namespace pennrook::model {

QString captureSourceLabel(CaptureSource source)
{
    return locale::localize(QString(QStringLiteral("automation.source.") + platform::rawQString(source)));
}

}  // namespace pennrook::model
