#pragma once

#include "platform/WidgetExtension.h"
#include "shared/WidgetSnapshot.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtPlugin>

class QWidget;

namespace pennrook::shared {

// How the widget host (`pennrook-widgets`) and the widget extension it loads as a Qt plug-in meet.
// The host reads the snapshot file once per reload and hands that one reading to every view it
// shows; the extension only draws. Both are built from this same contract, so the decoded snapshot
// passes between them as it is.

// A live widget view, made by the extension for one placed (or previewed) widget. The object
// returned by `WidgetExtension::createView` is a QWidget that implements this interface
// (Q_INTERFACES) and declares the signal
//
//     void linkActivated(const QUrl& url);
//
// emitted when the user activates one of the widget's links. The host connects to it by name
// (`kWidgetLinkActivatedSignal`), as interfaces of Qt plug-ins cannot declare signals, and checks
// that it is there. The host treats every URL as outside input.
class WidgetView {
public:
    virtual ~WidgetView() = default;

    // Draws from the host's new reading of the snapshot (null: there is none) and redraws; "now"
    // for counting days is the moment of the reload.
    virtual void reload(const WidgetSnapshotReading& snapshot) = 0;

    // Masks every amount (the screen is locked), or lifts the host's mask. Independent of the
    // snapshot's own hidden flag, which the view applies by itself: either one masks.
    virtual void setRedacted(bool redacted) = 0;

    // When the view wants its next reload (its timeline's reload moment, just after the coming
    // local midnight). Invalid: no reload of its own; the host reloads it only when asked.
    virtual QDateTime nextReload() const = 0;
};

// The signal a view emits for an activated link, for a string-based connection.
inline constexpr const char* kWidgetLinkActivatedSignal = "2linkActivated(QUrl)";

// The extension plug-in's entry point.
class WidgetExtension {
public:
    virtual ~WidgetExtension() = default;

    // The kinds of widget the extension offers, in the order the gallery shows them, named in the
    // language of `snapshot` (the host's latest reading). Controls (the add-expense button) are the
    // host's own and not listed here.
    virtual QList<platform::WidgetKindInfo> widgetKinds(const WidgetSnapshotReading& snapshot) const = 0;

    // The options of a kind, with choices taken from `snapshot` (the host's latest reading); none
    // for a static kind.
    virtual QList<platform::WidgetOption> configurationOptions(const QString& kind,
                                                               const WidgetSnapshotReading& snapshot) const = 0;

    // A live view of a widget of `kind` in `family`, configured by `configuration`, drawing from
    // `snapshot` (the host's latest reading), as a child of `parent` (may be null: the caller then
    // owns it). Nothing for a kind or family the extension does not offer.
    virtual QWidget* createView(const QString& kind, platform::WidgetFamily family,
                                const platform::WidgetConfiguration& configuration,
                                platform::WidgetPresentation presentation, const WidgetSnapshotReading& snapshot,
                                QWidget* parent) = 0;
};

}  // namespace pennrook::shared

#define PennrookWidgetExtension_iid "app.pennrook.WidgetExtension/3"
Q_DECLARE_INTERFACE(pennrook::shared::WidgetExtension, PennrookWidgetExtension_iid)
#define PennrookWidgetView_iid "app.pennrook.WidgetView/2"
Q_DECLARE_INTERFACE(pennrook::shared::WidgetView, PennrookWidgetView_iid)
