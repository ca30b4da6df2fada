// The widget snapshot file, as the widget host reads it and the extension draws it: decoded,
// written and read back to the same snapshot, then every kind of widget drawn from it in every size
// it is offered in, with each of its settings, in both appearances and with amounts hidden. Drawing
// measures and places texts without pixels; one size of each kind is also painted.

#include "FuzzSupport.h"

#include "shared/WidgetSnapshot.h"
#include "widgets/WidgetKinds.h"

#include <QtCore/QTimeZone>
#include <QtGui/QImage>
#include <QtGui/QPainter>

using namespace pennrook;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Qt keeps the fonts and the glyphs of every text it measured or drew for the rest of the process,
// in caches the leak checker cannot see from here: every new character would be reported as a leak.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
#endif

namespace PENNROOK_FUZZ_FILE {

void drawEveryWidget(const std::optional<shared::WidgetSnapshot>& snapshot, const QDateTime& now)
{
    for (const platform::WidgetKindInfo& info : widgets::widgetKindInfos()) {
        QList<platform::WidgetConfiguration> settings{{}};
        for (const platform::WidgetOption& option : widgets::widgetOptions(info.kind, snapshot))
            for (qsizetype i = 0; i < std::min<qsizetype>(option.choices.size(), 3); ++i)
                settings.append({{option.key, option.choices[i].value}});
        for (const platform::WidgetFamily family : info.families) {
            for (const platform::WidgetConfiguration& configuration : settings) {
                for (const bool hidden : {false, true}) {
                    widgets::WidgetEnvironment env;
                    env.family = family;
                    env.scheme = hidden ? ui::Scheme::dark : ui::Scheme::light;
                    env.privacyRedacted = hidden;
                    widgets::WidgetCanvas canvas(nullptr, env.scheme);
                    widgets::drawWidget(canvas, info.kind, now, snapshot, configuration, env);
                }
            }
        }
        widgets::WidgetEnvironment env;
        env.family = info.families.value(0);
        QImage image(widgets::familySize(env.family).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        (void)widgets::paintWidget(painter, info.kind, now, snapshot, settings.constLast(), env);
    }
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(widget_snapshot)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initializeGui();
    const auto snapshot = shared::WidgetSnapshot::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!snapshot) {
        (void)snapshot.error().message();
        return 0;
    }
    const auto again = shared::WidgetSnapshot::fromJson(snapshot->toJson());
    PENNROOK_FUZZ_CHECK(again.has_value() && *again == *snapshot);
    // A moment a few hours after the file was written, as when the host reloads.
    const QDateTime now = snapshot->generatedAt.isValid() ? snapshot->generatedAt.addSecs(3 * 3600)
                                                          : QDateTime(QDate(2025, 1, 6), QTime(13, 0), QTimeZone::utc());
    drawEveryWidget(*snapshot, now);
    return 0;
}
