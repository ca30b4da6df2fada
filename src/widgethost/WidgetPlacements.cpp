/*
 * Turns the placed widgets into JSON and back, and keeps that JSON in one file. Decoding is all or
 * nothing: the first bad member of one widget fails the whole document, and load() then moves the
 * file aside and starts with default placements. encode() and decode() must change together, and a
 * member added later has to be optional in decode(), or files already on disk would be set aside
 * at the next start.
 */
#include "widgethost/WidgetPlacements.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace pennrook::widgethost {

using platform::DecodeError;
using platform::JsonReader;
using platform::JsonWriter;

namespace {
// In bytes: 1 << 20 is 1,048,576, or 1 MiB.
constexpr qint64 kPlacementsFileLimit = 1 << 20;
}  // namespace

std::expected<PlacedWidget, DecodeError> PlacedWidget::decode(const JsonReader& reader)
{
    if (!reader.isObject()) return std::unexpected(reader.typeError("an object"));
    PlacedWidget placed;
    auto id = reader.member("id").toString();
    if (!id) return std::unexpected(id.error());
    auto kind = reader.member("kind").toString();
    if (!kind) return std::unexpected(kind.error());
    // Kept in a variable because the name can be a proper string and still no known size; that
    // error is raised from this same reader.
    const JsonReader familyReader = reader.member("family");
    auto familyName = familyReader.toString();
    if (!familyName) return std::unexpected(familyName.error());
    const auto family = platform::widgetFamilyFromName(*familyName);
    if (!family)
        return std::unexpected(familyReader.error(DecodeError::Kind::dataCorrupted,
                                                  QStringLiteral("not a widget size: ") + *familyName));
    auto x = reader.member("x").toInt();
    if (!x) return std::unexpected(x.error());
    auto y = reader.member("y").toInt();
    if (!y) return std::unexpected(y.error());
    placed.id = *id;
    placed.kind = *kind;
    placed.family = *family;
    placed.position = QPoint(*x, *y);
    // Optional: a widget without this member decodes with an empty configuration.
    const JsonReader configuration = reader.member("configuration");
    if (!configuration.isMissing()) {
        if (!configuration.isObject()) return std::unexpected(configuration.typeError("an object"));
        // The callback can only answer whether to go on, so the error leaves through `failed`.
        // Without the check after the walk, a half-filled configuration would pass as a good one.
        std::optional<DecodeError> failed;
        configuration.allMembers([&](std::string_view key, const JsonReader& value) {
            auto text = value.toString();
            if (!text) {
                failed = text.error();
                return false;
            }
            // A string_view need not end in a null byte, so the length goes along.
            placed.configuration.insert(QString::fromUtf8(key.data(), qsizetype(key.size())), *text);
            return true;
        });
        if (failed) return std::unexpected(*failed);
    }
    return placed;
}

void PlacedWidget::encode(JsonWriter& w) const
{
    w.beginObject();
    w.key("id");
    w.string(id);
    w.key("kind");
    w.string(kind);
    w.key("family");
    // Stored by name, the counterpart of widgetFamilyFromName() in decode(), so the file does not
    // depend on the enum's numeric values.
    w.string(platform::widgetFamilyName(family));
    w.key("x");
    w.integer(position.x());
    w.key("y");
    w.integer(position.y());
    // Written even when there are no options, as an empty object, which decode() accepts.
    w.key("configuration");
    w.beginObject();
    for (auto it = configuration.cbegin(); it != configuration.cend(); ++it) {
        w.key(it.key());
        w.string(it.value());
    }
    w.endObject();
    w.endObject();
}

std::expected<WidgetPlacements, DecodeError> WidgetPlacements::decode(const JsonReader& reader)
{
    if (!reader.isObject()) return std::unexpected(reader.typeError("an object"));
    WidgetPlacements placements;
    auto keepBelow = reader.member("keepBelow").toBool();
    if (!keepBelow) return std::unexpected(keepBelow.error());
    placements.keepBelow = *keepBelow;
    const JsonReader widgets = reader.member("widgets");
    if (!widgets.isArray()) return std::unexpected(widgets.typeError("a list"));
    // Same pattern as in PlacedWidget::decode(): one bad widget drops the whole list, including
    // those already appended.
    std::optional<DecodeError> failed;
    widgets.allElements([&](const JsonReader& element) {
        auto placed = PlacedWidget::decode(element);
        if (!placed) {
            failed = placed.error();
            return false;
        }
        placements.widgets.append(std::move(*placed));
        return true;
    });
    if (failed) return std::unexpected(*failed);
    // An absent member reads as null here and leaves the default, false. One that is present with
    // another type, such as the string "yes", still fails the decoding.
    if (const JsonReader shown = reader.member("galleryShown"); !shown.isNull()) {
        auto value = shown.toBool();
        if (!value) return std::unexpected(value.error());
        placements.galleryShown = *value;
    }
    return placements;
}

void WidgetPlacements::encode(JsonWriter& w) const
{
    w.beginObject();
    w.key("keepBelow");
    w.boolean(keepBelow);
    w.key("widgets");
    w.beginArray();
    for (const PlacedWidget& placed : widgets) placed.encode(w);
    w.endArray();
    w.key("galleryShown");
    w.boolean(galleryShown);
    w.endObject();
}

PlacementsFile::PlacementsFile(QString path) : m_path(std::move(path)) {}

QString PlacementsFile::defaultPath()
{
    // The generic location has no application name added by Qt, so the path is the same whatever
    // the running program calls itself.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Pennrook/widget-host/placements.json");
}

WidgetPlacements PlacementsFile::load()
{
    // `setAside` tells of the latest load only.
    m_setAside.clear();
    // A few hundred bytes a widget: anything near the limit is not ours. Only a regular file of the
    // user's is read, so a pipe or a device put in its place neither stops the host nor fills its
    // memory.
    const auto bytes = platform::readOwnRegularFile(m_path, kPlacementsFileLimit);
    // No file is the normal first start. A symbolic link whose target is gone is not: it goes on
    // to be moved aside.
    if (!bytes && bytes.error() == platform::OwnFileRefusal::missing && !QFileInfo(m_path).isSymLink()) return {};
    if (bytes)
        if (auto placements = platform::decodeJson<WidgetPlacements>(*bytes)) return *placements;
    // Unreadable, damaged or no file of ours: out of the way, so the next save does not overwrite
    // what it still holds.
    if (auto moved = platform::keepAside(m_path)) m_setAside = *moved;
    return {};
}

std::expected<void, QString> PlacementsFile::save(const WidgetPlacements& placements)
{
    // On a first save the folder may not exist yet, so it comes before the write.
    if (auto folder = platform::ensureOwnerOnlyDir(QFileInfo(m_path).absolutePath()); !folder)
        return std::unexpected(folder.error());
    // Encoded in full before the file is touched: a failure here leaves the old placements as they
    // were.
    auto json = platform::encodeJson(placements);
    if (!json) return std::unexpected(json.error().message());
    return platform::writeOwnerOnlyFile(m_path, *json);
}

}  // namespace pennrook::widgethost
