#pragma once

#include "ui/DesignTokens.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QLinearGradient>

#include <optional>

namespace pennrook::widgets {

// A colour text of the snapshot ("#B4416A", "b4416a", " ##B4416A ") as a 24-bit RGB value. Never
// fails: a text without hexadecimal digits is black, and only the low 24 bits of a longer number
// count.
quint32 parseHexColor(QStringView text);
QColor rgbColor(quint32 rgb, double opacity = 1.0);

// The fixed colours of the widgets, each with a light and a dark value, made once and shared.
namespace WidgetPalette {
const ui::AdaptiveColor& background();
const ui::AdaptiveColor& ink();
const ui::AdaptiveColor& secondaryInk();
const ui::AdaptiveColor& fillSoft();
const ui::AdaptiveColor& fillTrack();
const ui::AdaptiveColor& fillLine();
const ui::AdaptiveColor& fillMuted();
const ui::AdaptiveColor& fillStrong();
const ui::AdaptiveColor& red();
const ui::AdaptiveColor& amber();
const ui::AdaptiveColor& green();
const ui::AdaptiveColor& emerald();
const ui::AdaptiveColor& pink();
const ui::AdaptiveColor& blue();
}  // namespace WidgetPalette

// One colour pair of the snapshot, as hexadecimal texts.
struct ShadeText {
    QString light;
    QString dark;
};

// The user's accent resolved for drawing: the filled surfaces, the ink on them, a soft wash, the
// accent as a symbol colour on the widget background, and the four heat-map steps (faint first).
struct WAccent {
    ui::AdaptiveColor fill;
    ui::AdaptiveColor ink;
    ui::AdaptiveColor soft;
    ui::AdaptiveColor glyph;
    QList<ui::AdaptiveColor> heat;

    // The built-in accent, used when the snapshot carries none.
    static WAccent builtIn();
    // The accent of the snapshot's shades; a heat list that is not exactly four steps long takes the
    // built-in ramp.
    static WAccent fromShades(const ShadeText& fill, const ShadeText& ink, const QList<ShadeText>& heat);
};

// A channel moved 30 % of the way to white (halves away from zero): the dark glyph colour.
QColor lightenedTowardWhite(const QColor& color);

// The colours of a due's or a card's face; no usable list gives the three built-in face colours.
QList<QColor> faceColors(const std::optional<QStringList>& hexColors);
// The face drawn from the top-leading to the bottom-trailing corner of `rect`, colours evenly spaced.
QLinearGradient faceGradient(const QRectF& rect, const QList<QColor>& colors, Qt::LayoutDirection direction = Qt::LeftToRight);

}  // namespace pennrook::widgets
