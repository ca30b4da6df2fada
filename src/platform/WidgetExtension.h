#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class QWidget;

namespace pennrook::platform {

// The desktop has no widget platform of its own, so our small widget host (`pennrook-widgets`)
// plays it: it loads the widget extension as a Qt plug-in, places each widget the user adds as a
// window of its own, keeps the placements, reads the snapshot file once for all views whenever they
// are due to redraw, tells them when to mask their amounts and opens their links. The extension
// draws; the host places.
//
// Here are the plain facts both sides name (sizes, kinds, options); the interfaces the host and the
// extension meet through carry the snapshot, and live with its contract (shared/WidgetExtension.h).

// The sizes a widget comes in. Names are the ones stored in the host's placements file.
enum class WidgetFamily { small, medium, large };

inline QString widgetFamilyName(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small: return QStringLiteral("small");
    case WidgetFamily::medium: return QStringLiteral("medium");
    case WidgetFamily::large: return QStringLiteral("large");
    }
    return QStringLiteral("small");
}

inline std::optional<WidgetFamily> widgetFamilyFromName(QStringView name)
{
    if (name == u"small") return WidgetFamily::small;
    if (name == u"medium") return WidgetFamily::medium;
    if (name == u"large") return WidgetFamily::large;
    return std::nullopt;
}

// The size of a widget of each family in device-independent pixels. Host and extension both use
// it: the host sizes the window, the extension lays its view out for it.
inline QSize widgetFamilySize(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small: return {170, 170};
    case WidgetFamily::medium: return {364, 170};
    case WidgetFamily::large: return {364, 382};
    }
    return {170, 170};
}

// One kind of widget the extension offers, in the order the extension lists them.
struct WidgetKindInfo {
    QString kind;         // stable identifier, stored with each placed widget ("PennrookDueWidget")
    QString displayName;  // shown in the host's gallery ("Next Due")
    QString description;  // one line under it
    QList<WidgetFamily> families;  // the sizes offered, in the order shown; never empty
};

// A placed widget's configuration: option key to the chosen value. A key left out means the
// option's default (for an option that allows none, no choice at all).
using WidgetConfiguration = QMap<QString, QString>;

// One choice of an option: the value stored in the configuration and the title shown.
struct WidgetOptionChoice {
    QString value;  // "accent", or a card's identifier
    QString title;  // "Accent Tile", or the card's name as the user knows it
};

// One option the user can set on a widget of a kind (the card of a remaining-limit widget, the
// style of a safe-to-spend widget). The choices are read when asked for, from the snapshot as it
// is then; a stored value that is no longer among them stays stored and is the extension's to
// treat (a card that went away draws as the extension says).
struct WidgetOption {
    QString key;           // the key in `WidgetConfiguration` ("card", "style")
    QString title;         // "Card", "Style"
    QList<WidgetOptionChoice> choices;
    QString defaultValue;  // chosen for a new widget; empty: none
    bool allowsNone = false;  // whether "no choice" is itself a valid setting
};

// Whether a view is a placed widget or a preview in the host's gallery: with no snapshot a
// preview shows the extension's sample figures, a placed widget its sign-in message.
enum class WidgetPresentation { placed, preview };

}  // namespace pennrook::platform
