#pragma once

#include "platform/WidgetExtension.h"
#include "ui/DesignTokens.h"
#include "ui/Typography.h"

#include <QtCore/QList>
#include <QtCore/QMarginsF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include <optional>

class QImage;
class QPainter;
class QPainterPath;
class QPen;

namespace pennrook::widgets {

// The three sizes a widget is placed in, as the host names them.
using WidgetFamily = platform::WidgetFamily;
// The size of a placed widget of the family, in points.
QSizeF familySize(WidgetFamily family);

// What the host tells a widget about where it is drawn.
struct WidgetEnvironment {
    WidgetFamily family = WidgetFamily::small;
    ui::Scheme scheme = ui::Scheme::light;
    // The host hides sensitive content (the screen is locked): treated like the snapshot's own flag.
    bool privacyRedacted = false;
    // Whether the host draws the widget's background (a host without backgrounds shows the desktop).
    bool showsBackground = true;
    // The margins the host gives a widget's content.
    QMarginsF systemMargins{16, 16, 16, 16};
    // Drawn outside a host (a settings preview): this family, 16 points of margin, a plain background.
    std::optional<WidgetFamily> previewFamily;

    WidgetFamily shownFamily() const { return previewFamily.value_or(family); }
    bool isPreview() const { return previewFamily.has_value(); }
    // The host's margins, or 16 on every edge for a preview.
    QMarginsF margins() const { return isPreview() ? QMarginsF(16, 16, 16, 16) : systemMargins; }
};

// One text a widget drew, as a test or an accessibility reader sees it.
struct DrawnText {
    QString text;
    QRectF rect;
};

// Where a widget draws. It paints through a painter when it has one and always remembers what it
// drew (texts, symbols, links), so a widget's behaviour can be checked without looking at pixels.
class WidgetCanvas {
public:
    WidgetCanvas(QPainter* painter, ui::Scheme scheme);

    ui::Scheme scheme() const { return m_scheme; }

    // Right to left: the layout a widget works out from the left is shown reflected across the
    // middle of a widget `width` wide, so its leading edge is on the right. Shapes, gradients and
    // charts reflect with it; texts, pictures and symbols stay readable (a symbol that points along
    // the reading direction turns round), and every text keeps its own direction, so numbers still
    // read from left to right. What the canvas remembers (texts, links) is where it shows.
    void setRightToLeft(double width);
    bool isRightToLeft() const { return m_mirrorWidth.has_value(); }
    // Where a rectangle of the layout shows.
    QRectF shownRect(const QRectF& rect) const;
    QColor color(const ui::AdaptiveColor& c) const { return c.resolve(m_scheme); }
    QPainter* painter() const { return m_painter; }

    void fill(const QPainterPath& path, const QBrush& brush);
    void fillRounded(const QRectF& rect, double radius, const QBrush& brush);
    void fillCapsule(const QRectF& rect, const QBrush& brush);
    void stroke(const QPainterPath& path, const QPen& pen);
    // The soft shadow a card of a stack casts beyond its top edge onto the card above.
    void shadow(const QRectF& rect, double opacity, double radius, QPointF offset);
    // One line of plain text: shrunk towards `minimumScale` when too wide, then elided.
    void text(const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, double minimumScale = 1.0);
    // Wrapped plain text of at most `maxLines` lines, from the top of `rect`; returns the height used.
    double wrappedText(const QRectF& rect, const QString& text, const QFont& font, const QColor& color, int maxLines);
    // A named symbol of the kit; a name the kit lacks draws `fallback` (or nothing).
    void symbol(const QRectF& box, const QString& name, double pointSize, ui::FontWeight weight, const QColor& color,
                const QString& fallback = {});
    // A picture scaled to fill `rect` (cropping what overflows), placed by `alignment`, clipped to `clip`.
    void image(const QRectF& rect, const QImage& image, Qt::Alignment alignment, const QPainterPath& clip);
    // A region that opens `url` when clicked; a later region lies over an earlier one.
    void link(const QRectF& rect, const QString& url);

    const QList<DrawnText>& drawnTexts() const { return m_texts; }
    QStringList texts() const;
    bool hasText(const QString& text) const;
    const QStringList& symbols() const { return m_symbols; }
    // The link a click at `point` opens: the topmost region holding the point.
    std::optional<QString> linkAt(QPointF point) const;
    QStringList links() const;

private:
    struct LinkRegion {
        QRectF rect;
        QString url;
    };
    // The painter's transform with the reflection added, for a save()d painter.
    void reflect() const;
    Qt::Alignment shownAlignment(Qt::Alignment alignment) const;

    QPainter* m_painter;
    ui::Scheme m_scheme;
    std::optional<double> m_mirrorWidth;
    QList<DrawnText> m_texts;
    QStringList m_symbols;
    QList<LinkRegion> m_links;
};

// The font of the widgets: the kit's family at an exact point size (widgets have a fixed size, so
// the text-size preference plays no part).
QFont widgetFont(double size, ui::FontWeight weight = ui::FontWeight::regular, double letterSpacing = 0);
double widgetTextWidth(const QFont& font, const QString& text);
double widgetLineHeight(const QFont& font);

}  // namespace pennrook::widgets
