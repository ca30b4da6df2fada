// The widget host's placements file, read at its start: whatever it holds, the host places what
// decodes and nothing else. A file that decodes loads as decoded and writes and reads back the
// same; any other is set aside (kept for the user) and nothing is placed.

#include "FuzzSupport.h"
#include "JsonRoundTrip.h"

#include "widgethost/WidgetPlacements.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using namespace pennrook;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialize();
    static QTemporaryDir folder;
    if (!folder.isValid()) fuzz::fail("no temporary folder");
    const QString path = QDir(folder.path()).filePath(QStringLiteral("placements.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            fuzz::fail("cannot write the placements file");
    }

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
        QFile::remove(placements.setAside());
    }
    return 0;
}
