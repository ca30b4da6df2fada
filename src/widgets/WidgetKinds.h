#pragma once

#include "shared/WidgetSnapshot.h"
#include "widgets/WidgetCanvas.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

class QPainter;

namespace pennrook::widgets {

// The kinds of widget the extension offers, in the order of its bundle, with their names and
// descriptions in the widget language `lang` (English for none).
QList<platform::WidgetKindInfo> widgetKindInfos(QStringView lang = {});
bool isWidgetKind(const QString& kind);
bool offersFamily(const QString& kind, WidgetFamily family);

// The setting a placed widget of `kind` can have: the snapshot's cards for the remaining limit
// (none chosen means the first card), the two looks for safe to spend; none for the others.
QList<platform::WidgetOption> widgetOptions(const QString& kind, const std::optional<shared::WidgetSnapshot>& snapshot);

// Draws one widget of `kind` for the moment `date` from the snapshot alone, with the placed
// widget's setting (`configuration`: "card" to a card id, "style" to "accent" or "ring"). An unknown kind
// draws nothing. The canvas remembers the texts and links drawn.
void drawWidget(WidgetCanvas& canvas, const QString& kind, const QDateTime& date,
                const std::optional<shared::WidgetSnapshot>& snapshot, const platform::WidgetConfiguration& configuration,
                const WidgetEnvironment& env);

// The same on a painter, clipped to the widget's rounded shape; returns what was drawn.
WidgetCanvas paintWidget(QPainter& painter, const QString& kind, const QDateTime& date,
                         const std::optional<shared::WidgetSnapshot>& snapshot, const platform::WidgetConfiguration& configuration,
                         const WidgetEnvironment& env);

}  // namespace pennrook::widgets
