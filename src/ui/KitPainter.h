#pragma once

#include "ui/Accent.h"
#include "ui/DesignTokens.h"
#include "ui/KitPictures.h"
#include "ui/Typography.h"

#include <QtCore/QHash>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <QtGui/QTransform>

#include <cmath>
#include <functional>

class QImage;
class QPainter;
class QPixmap;
class QWidget;

namespace pennrook::ui {

// What a painter helper needs to know to draw: the appearance, the accent and the direction of
// the text. Widgets take it from the shared stores; the gallery and the widget extension may set
// it themselves.
struct PaintContext {
    Scheme scheme = Scheme::light;
    AccentChoice accent = AccentChoice::burgundy;
    Qt::LayoutDirection direction = Qt::LeftToRight;

    QColor color(const AdaptiveColor& c) const { return c.resolve(scheme); }
    QColor accentFill() const { return accentColor(accent).resolve(scheme); }
    QColor accentInkColor() const { return accentInk(accent).resolve(scheme); }
    bool rightToLeft() const { return direction == Qt::RightToLeft; }

    // The context of the moment for a widget (its direction), or for the application.
    static PaintContext current(const QWidget* widget = nullptr);
};

QColor withOpacity(QColor color, double opacity);

// A size hint's whole pixels for a measured length: rounded up, except for the rounding noise of
// text measurement just above a whole number.
inline int ceilInt(double v) { return int(std::ceil(v - 1e-6)); }

namespace paint {

// A rounded rectangle with continuous corners: the curve eases out of the straight edge instead
// of meeting it at a circle's sudden bend. Radii larger than the shape allows become a capsule.
QPainterPath continuousRect(const QRectF& rect, double radius);
// A rectangle as short as it can be whose `continuousRect` runs through the device rows `rows`
// (device pixels from the painter's origin, at `ratio`) exactly as that of
// `r` does: the same corners and sides at `r`'s top or bottom end, and its other end far enough
// away. A pixel's coverage comes only from the edges crossing its row, so filling the short shape
// gives those rows' pixels as filling the whole one does, for far less outline to work through.
QRectF continuousRectAround(const QRectF& r, const QRect& rows, double ratio, double radius);
QPainterPath capsule(const QRectF& rect);

void fillPath(QPainter& painter, const QPainterPath& path, const QColor& color);
// `color` in `continuousRect(rect, radius)`, the pixels of fillPath's fill of it: the rows between
// the corners, where the shape's sides stand on whole device pixels, are a plain rectangle there
// and are filled as one, so only the corners' rows are worked out from the curve.
void fillContinuousRect(QPainter& painter, const QRectF& rect, double radius, const QColor& color);
// The world transform under which the painter draws in its device's own pixels, with the device
// pixel `origin` at (0, 0): whatever lies between the painter's own transform and the device (a
// pixel ratio) undone.
QTransform devicePixelTransform(const QPainter& painter, QPointF origin = {});
// Narrows the painter's clip to `area`, given in device pixels, and leaves its transform as it was.
void clipToDevicePixels(QPainter& painter, const QRect& area);
void clipToDevicePixels(QPainter& painter, const QRegion& area);
// Calls `paint` once per band of a few device rows over `area` (in the painter's coordinates), the
// painter clipped to that band, onto a raster target; anything else, or an area of a few rows, is
// painted once. Qt hands a fill of many runs (an antialiased shape or clip splits each row into
// several) to its worker threads, and waking them costs more than the fill. What `paint` draws
// must lie within `area`; each pixel gets the drawing it got unbanded.
void paintInBands(QPainter& painter, const QRectF& area, const std::function<void()>& paint);
// `color` in `continuousRect(rect, radius)`. A large shape is drawn from a kept picture of it
// (one per size in device pixels, sub-pixel position, radius and colour), so that a page repaint
// copies pixels instead of filling a curve afresh; what it draws matches the path's fill.
void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color);
// A stroke drawn inside the edge of a rounded shape (line width counts inwards).
void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width,
                  const QList<qreal>& dashes = {});
// The glass material: a translucent fill with a hairline edge.
void drawGlass(QPainter& painter, const QRectF& rect, double radius, const PaintContext& ctx);
// The keyboard focus ring of a shape, in the accent colour, drawn inside `rect` so that a widget
// passing its own rectangle shows the whole ring.
void drawFocusRing(QPainter& painter, const QRectF& rect, double radius, const PaintContext& ctx);
// The ring over a card's artwork, whose colours the page's do not tell: the accent band, and a
// light band inside it that shows on a dark or a deep-coloured face as the accent does on a light one.
void drawFocusRingOnArtwork(QPainter& painter, const QRectF& rect, double radius, const PaintContext& ctx);

// The direction the painter lays text out in: its own when set, else that of the widget it paints
// (so a leading or trailing alignment follows the row, not the direction of the text itself).
Qt::LayoutDirection layoutDirection(const QPainter& painter);
// `alignment` with leading and trailing turned into left and right for that direction.
Qt::Alignment visualAlignment(const QPainter& painter, Qt::Alignment alignment);

// The direction a line of `text` reads in within an interface laid out in `interface`: the
// interface's own once the text holds a letter of the interface's script (an Arabic sentence that
// starts with a Latin name still reads right to left), else the text's own (Qt::LayoutDirectionAuto:
// a name, a number or an English phrase in an Arabic window keeps its order and punctuation).
Qt::LayoutDirection lineDirection(QStringView text, Qt::LayoutDirection interface);

// `text` as a paragraph of the interface's direction shows it as written: a text that reads in
// its own direction (above) wrapped in a first-strong isolate, any other as it is. For the texts
// Qt lays out in the widget's direction whatever they hold (a menu's items): an app named
// "=SUM(1+1) Tamsel" or "Reconnect…" in a right-to-left menu keep their order.
QString isolatedLine(const QString& text, Qt::LayoutDirection interface);
// `text` in a first-strong isolate: a name set among other pieces of a line keeps its own order
// and leaves theirs alone.
QString isolated(const QString& text);
// The pieces of a line set side by side (a row's platform, its app, its country) in the reading
// order of `interface`, `separator` between them: right to left, each piece isolated and the line
// read right to left, so that the first piece stands at the right; left to right, as joined.
QString piecesInReadingOrder(const QStringList& pieces, const QString& separator, Qt::LayoutDirection interface);

// Draws `text` laid out in its line direction (above; the interface's is the painter's), aligned as
// `flags` say, left and right meant as on the screen. Qt hands a widget's painter the widget's
// direction, so in a right-to-left window a text without letters ("-184,022,400") or one in
// English ("+125 pts") would be laid out as a right-to-left paragraph, its sign on the far side;
// drawn into a picture the same widget shows it as written. Every text the kit draws goes through
// here (Qt's labels lay their texts out by the text already).
void drawTextAsWritten(QPainter& painter, const QRectF& rect, int flags, const QString& text);

// Draws as painter.drawText(rect, flags, text) does, to the pixel, but from a layout of the line
// kept from an earlier paint when the line is one that drawText lays out whole (a single line of
// plain characters, aligned, with no wrapping, tabs or mnemonics); any other text goes to drawText.
void drawTextKept(QPainter& painter, const QRectF& rect, int flags, const QString& text);

// One line of plain text in `rect`: shrunk towards `minimumScale` when too wide, then elided; a
// leading or trailing alignment follows the painted widget's direction. The text is never read
// as markup.
void drawTextLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                  Qt::Alignment alignment, double minimumScale = 1.0);
// Counts the changes of the fonts on the system: a font asked for by the same description may
// then be another one, of other widths, and what was measured before is measured again.
int fontsGeneration();

// What was worked out from fonts (a font, a width, a layout), kept by `Key` until the table holds
// `Bound` of them or the fonts on the system change; then it starts again empty.
template <class Key, class Value, qsizetype Bound>
class FontsMemo {
public:
    // The value kept for `key`, or the one `make()` gives, kept for the next time.
    template <class Make>
    Value value(Key key, Make&& make)
    {
        if (const int generation = fontsGeneration(); generation != m_generation) {
            m_values.clear();
            m_generation = generation;
        }
        if (const auto it = m_values.constFind(key); it != m_values.cend()) return *it;
        if (m_values.size() >= Bound) m_values.clear();
        Value made = make();
        m_values.insert(std::move(key), made);
        return made;
    }
    qsizetype size() const { return m_values.size(); }
    void clear() { m_values.clear(); }

private:
    QHash<Key, Value> m_values;
    int m_generation = -1;
};
double textWidth(const QFont& font, const QString& text);
// The height of one line of the font, as the kit measures its boxes.
double lineHeight(const QFont& font);
// The height of a box that shows one line of `text` whole, centred in it: the font's own line, or
// more where another family draws (an Arabic word, a Devanagari vowel sign, an ideograph) and its
// ink reaches out of the font's line, as much above as below so that the line stays where the
// font's own would be.
double lineHeight(const QFont& font, const QString& text);
// What those families add to the font's line for `text` (0 for a text the font draws alone): what
// a box of a set height (a capsule, a chip) grows by to hold it.
double heightBeyondLine(const QFont& font, const QString& text);

}  // namespace paint

}  // namespace pennrook::ui
