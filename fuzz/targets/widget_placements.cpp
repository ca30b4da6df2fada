// The widget host's placements file, read at its start: whatever it holds, the host places what
// decodes and nothing else. A file that decodes loads as decoded and writes and reads back the
// same; any other is set aside (kept for the user) and nothing is placed.

#include "FuzzSupport.h"
#include "platform/JsonReader.h"
#include "JsonRoundTrip.h"

#include "widgethost/WidgetPlacements.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

using namespace pennrook;

PENNROOK_FUZZ_TARGET(widget_placements)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QString path = QDir(fuzz::emptyFolder()).filePath(QStringLiteral("placements.json"));
    fuzz::writeFile(path, QByteArrayView(data, qsizetype(size)));

    widgethost::PlacementsFile placements(path);
    const widgethost::WidgetPlacements loaded = placements.load();
    const auto decoded = platform::decodeJson<widgethost::WidgetPlacements>(fuzz::bytesOf(data, size));
    if (decoded && size <= (1u << 20)) {
        PENNROOK_FUZZ_CHECK(placements.setAside().isEmpty());
        PENNROOK_FUZZ_CHECK(loaded == *decoded);
        PENNROOK_FUZZ_CHECK(fuzz::writesAndReadsBack(loaded));
    } else {
        PENNROOK_FUZZ_CHECK(loaded == widgethost::WidgetPlacements{});
        PENNROOK_FUZZ_CHECK(!placements.setAside().isEmpty() && !QFile::exists(path));
    }
    return 0;
}
