// What reaches the widget host through its bus interface, "org.pennrook.Widgets1": any program of
// the session can call it. The input is a run of calls, one a line: the method's name, then its
// arguments separated by tabs, each "type:text" (see BusValues.h). Each is delivered to the host's
// own bus object as the bus library delivers it; only ShowGallery, without arguments, reaches the
// host (it shows the gallery and nothing else), and nothing else any call names reaches anything.

#include "BusValues.h"
#include "FuzzSupport.h"

#include "widgethost/WidgetHostService.h"

using namespace pennrook;

PENNROOK_FUZZ_TARGET(widget_host_bus)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    int shown = 0;
    widgethost::WidgetHostService service([&shown] { ++shown; });
    int expected = 0;
    for (const QString& line : QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n')) {
        QStringList parts = line.split(u'\t');
        const QByteArray member = parts.takeFirst().toUtf8();
        QVariantList arguments;
        for (const QString& part : std::as_const(parts)) arguments.append(fuzz::busValue(part));
        const bool taken = fuzz::deliverBusCall(&service, member, arguments);
        const bool gallery = member == "ShowGallery" && arguments.isEmpty();
        PENNROOK_FUZZ_CHECK(taken == gallery);
        if (gallery) ++expected;
        PENNROOK_FUZZ_CHECK(shown == expected);
    }
    return 0;
}
