#pragma once

#include "platform/WidgetExtension.h"

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QString>

#include <expected>

namespace pennrook::platform {
class JsonReader;
class JsonWriter;
struct DecodeError;
}  // namespace pennrook::platform

namespace pennrook::widgethost {

// One widget the user placed on the desktop.
struct PlacedWidget {
    QString id;    // the host's own name for the placement, unique in the file
    QString kind;  // the extension's kind; kept even when the extension no longer offers it
    platform::WidgetFamily family = platform::WidgetFamily::small;
    QPoint position;  // top-left corner of its window, in desktop coordinates
    platform::WidgetConfiguration configuration;

    bool operator==(const PlacedWidget&) const = default;
    static std::expected<PlacedWidget, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;
};

// Everything the host remembers between starts.
struct WidgetPlacements {
    // Widgets stay below every other window (the desktop's layer), or float as normal windows.
    bool keepBelow = true;
    QList<PlacedWidget> widgets;
    // The gallery has been shown once, asked for or offered: the host offers it on its own no more.
    // Absent from files written before it was kept (read as false).
    bool galleryShown = false;

    bool operator==(const WidgetPlacements&) const = default;
    static std::expected<WidgetPlacements, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;
};

// The placements file: private to the user (a 0600 file in a 0700 folder), replaced in one step on
// every save, so a crash leaves the old or the new placements, never half of them.
class PlacementsFile {
public:
    explicit PlacementsFile(QString path);

    // "<config folder>/Pennrook/widget-host/placements.json".
    static QString defaultPath();

    // What the file holds; nothing placed when there is no file. A file that cannot be read as
    // placements is moved aside (kept beside it for the user to recover) and nothing is placed;
    // `setAside` then says where it went.
    WidgetPlacements load();
    std::expected<void, QString> save(const WidgetPlacements& placements);

    const QString& path() const { return m_path; }
    const QString& setAside() const { return m_setAside; }

private:
    QString m_path;
    QString m_setAside;
};

}  // namespace pennrook::widgethost
