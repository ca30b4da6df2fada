/*
 * Paints the widgets' shapes, texts, symbols and pictures, and keeps lists of the texts, symbols
 * and links as they are drawn. Callers work in left-to-right layout coordinates; once a mirror
 * width is set, each drawing call turns these into shown ones. Shapes do so by reflecting the
 * painter itself, while texts, pictures and links only have their rectangles moved, so that glyphs
 * and images are not flipped. Without a painter the recording and measuring still run and only the
 * painting is skipped.
 */
#include "widgets/WidgetCanvas.h"

#include "ui/KitPainter.h"
#include "ui/Symbols.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <QtGui/QTextLayout>

#include <cmath>

namespace pennrook::widgets {

QSizeF familySize(WidgetFamily family) { return QSizeF(platform::widgetFamilySize(family)); }

QFont widgetFont(double size, ui::FontWeight weight, double letterSpacing)
{
    QFont font = ui::kitFontExact(size, weight);
    // Zero leaves the spacing as the kit's font has it, rather than setting an explicit zero.
    if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

double widgetTextWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

double widgetLineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

// The painter is borrowed: it may be null, and otherwise has to outlive the drawing calls.
WidgetCanvas::WidgetCanvas(QPainter* painter, ui::Scheme scheme) : m_painter(painter), m_scheme(scheme) {}

// Set this before drawing: texts and links are recorded with the rectangles they show at, and
// those already recorded are not moved.
void WidgetCanvas::setRightToLeft(double width) { m_mirrorWidth = width; }

// The old right edge becomes the new left one: in a widget 300 wide, a rectangle from 16 to 116
// shows from 184 to 284.
QRectF WidgetCanvas::shownRect(const QRectF& rect) const
{
    if (!m_mirrorWidth) return rect;
    return QRectF(*m_mirrorWidth - rect.right(), rect.top(), rect.width(), rect.height());
}

// Needs a painter and a save() by the caller, since the change stays on the painter until
// restore(). Qt applies the last call to a point first, so x is negated and then moved, giving
// width - x. In the other order the drawing would land left of the widget.
void WidgetCanvas::reflect() const
{
    if (!m_mirrorWidth) return;
    m_painter->translate(*m_mirrorWidth, 0);
    m_painter->scale(-1, 1);
}

Qt::Alignment WidgetCanvas::shownAlignment(Qt::Alignment alignment) const
{
    if (!m_mirrorWidth) return alignment;
    // The leading edge is the right one; the alignment is final (no second swap by direction).
    Qt::Alignment shown = alignment & ~(Qt::AlignLeft | Qt::AlignRight);
    // Right is tested first; centred and justified texts keep their flag, and no horizontal flag
    // at all counts as leading. So left with vertical centring becomes right with vertical
    // centring.
    if (alignment & Qt::AlignRight) shown |= Qt::AlignLeft;
    else if (!(alignment & (Qt::AlignHCenter | Qt::AlignJustify))) shown |= Qt::AlignRight;
    return shown | Qt::AlignAbsolute;
}

void WidgetCanvas::fill(const QPainterPath& path, const QBrush& brush)
{
    if (!m_painter) return;
    m_painter->save();
    reflect();
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setPen(Qt::NoPen);
    // The brush is set under the reflected transform, so a gradient turns round together with its
    // path.
    m_painter->setBrush(brush);
    m_painter->drawPath(path);
    m_painter->restore();
}

void WidgetCanvas::fillRounded(const QRectF& rect, double radius, const QBrush& brush)
{
    fill(ui::paint::continuousRect(rect, radius), brush);
}

void WidgetCanvas::fillCapsule(const QRectF& rect, const QBrush& brush) { fill(ui::paint::capsule(rect), brush); }

void WidgetCanvas::stroke(const QPainterPath& path, const QPen& pen)
{
    if (!m_painter) return;
    m_painter->save();
    reflect();
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPath(path);
    m_painter->restore();
}

void WidgetCanvas::shadow(const QRectF& rect, double opacity, double radius, QPointF offset)
{
    if (!m_painter || opacity <= 0 || radius <= 0) return;
    // The shadows of the stacks fall upwards onto the card above, and the card casting one is
    // opaque: only the soft band beyond its top edge shows, so that band is all we draw. One
    // gradient fill keeps a repaint cheap where a blur would cost a frame.
    const QRectF moved = rect.translated(offset);
    // The band straddles the moved top edge and is inset by the radius on both sides. With the
    // edge at 100 and radius 8 it runs from 92, fully clear, to 108, at full opacity, so the edge
    // itself gets about half.
    const QRectF band(moved.left() + radius, moved.top() - radius, moved.width() - 2 * radius, 2 * radius);
    QLinearGradient fade(band.topLeft(), band.bottomLeft());
    fade.setColorAt(0, QColor(0, 0, 0, 0));
    fade.setColorAt(1, QColor(0, 0, 0, int(std::round(255 * opacity))));
    m_painter->save();
    reflect();
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(fade);
    m_painter->drawRoundedRect(band, radius, radius);
    m_painter->restore();
}

void WidgetCanvas::text(const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                        Qt::Alignment alignment, double minimumScale)
{
    if (text.isEmpty()) return;
    const QRectF shown = shownRect(rect);
    // Recorded before the painter check, with the full string and the whole box, even if the line
    // is later shrunk or elided.
    m_texts.append({text, shown});
    if (!m_painter) return;
    if (!m_mirrorWidth) {
        ui::paint::drawTextLine(*m_painter, rect, text, font, color, alignment, minimumScale);
        return;
    }
    // Each text takes the direction of its own first strong letter: an Arabic phrase runs from
    // the right, an amount or a date in digits from the left.
    m_painter->save();
    m_painter->setLayoutDirection(Qt::LayoutDirectionAuto);
    ui::paint::drawTextLine(*m_painter, shown, text, font, color, shownAlignment(alignment), minimumScale);
    m_painter->restore();
}

// The height returned is the number of laid lines times the line height, whatever the height of
// the rectangle: two lines of 18 give 36. Layout runs without a painter too, so measuring and
// painting agree.
double WidgetCanvas::wrappedText(const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                                 int maxLines)
{
    if (text.isEmpty()) return 0;
    const QRectF shown = shownRect(rect);
    m_texts.append({text, shown});
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (m_mirrorWidth) {
        option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    }
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    int lines = 0;
    const double lineHeight = widgetLineHeight(font);
    QList<QTextLine> laid;
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(rect.width());
        // Positions are relative to the layout's origin; the shown corner is added when the line
        // is drawn. The step is the font's own height, the same for each line.
        line.setPosition({0, y});
        y += lineHeight;
        ++lines;
        laid.append(line);
    }
    layout.endLayout();
    if (m_painter) {
        m_painter->save();
        m_painter->setPen(color);
        m_painter->setFont(font);
        // Text is left over when the last permitted line ends before the string does: a line
        // starting at 20 with 18 characters ends at 38, short of a text of 50.
        const bool cut = laid.size() == maxLines && laid.last().textStart() + laid.last().textLength() < text.size();
        for (qsizetype i = 0; i < laid.size(); ++i) {
            const QTextLine& line = laid[i];
            if (cut && i == laid.size() - 1) {
                // Everything from the last line's start is passed on, not just that line's
                // characters: those alone would fit the width and get no ellipsis.
                const QString rest = text.mid(line.textStart());
                const QString elided = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, rect.width());
                if (m_mirrorWidth) m_painter->setLayoutDirection(Qt::LayoutDirectionAuto);
                m_painter->drawText(QRectF(shown.left(), shown.top() + line.y(), shown.width(), lineHeight),
                                    int(shownAlignment(Qt::AlignLeft) | Qt::AlignVCenter) | Qt::TextSingleLine, elided);
            } else {
                line.draw(m_painter, shown.topLeft());
            }
        }
        m_painter->restore();
    }
    return y;
}

void WidgetCanvas::symbol(const QRectF& box, const QString& name, double pointSize, ui::FontWeight weight,
                          const QColor& color, const QString& fallback)
{
    QString shown = name;
    if (!ui::hasSymbol(shown)) shown = fallback;
    if (shown.isEmpty() || !ui::hasSymbol(shown)) return;
    // The name recorded is the one drawn, so a fallback appears in place of the name asked for.
    m_symbols.append(shown);
    if (!m_painter) return;
    const QRectF at = shownRect(box);
    // A trend arrow points along the charts' time axis, which runs from the right when mirrored.
    if (m_mirrorWidth && (shown == u"arrow.up.right" || shown == u"arrow.down.right")) {
        m_painter->save();
        // Flips about the centre of the box, so the arrow turns round without leaving its place.
        m_painter->translate(at.center());
        m_painter->scale(-1, 1);
        m_painter->translate(-at.center());
        ui::paintSymbol(*m_painter, at, shown, pointSize, weight, color);
        m_painter->restore();
        return;
    }
    ui::paintSymbolForDirection(*m_painter, at, shown, pointSize, weight, color,
                                m_mirrorWidth ? Qt::RightToLeft : Qt::LeftToRight);
}

void WidgetCanvas::image(const QRectF& layoutRect, const QImage& picture, Qt::Alignment layoutAlignment,
                         const QPainterPath& layoutClip)
{
    // The null check also keeps the divisions by the picture's width and height below from
    // dividing by zero.
    if (!m_painter || picture.isNull() || layoutRect.isEmpty()) return;
    // A picture is never reflected: it is placed where its rectangle shows, from its shown edge.
    const QRectF rect = shownRect(layoutRect);
    Qt::Alignment alignment = layoutAlignment;
    // The exclusive or swaps left and right in one step; top, bottom and centring flags stay as
    // they are.
    if (m_mirrorWidth && (layoutAlignment & (Qt::AlignLeft | Qt::AlignRight)))
        alignment ^= Qt::AlignLeft | Qt::AlignRight;
    QPainterPath clip = layoutClip;
    // The same width - x mapping as reflect(), applied to the clip alone because the painter is
    // not reflected here.
    if (m_mirrorWidth) clip = QTransform(-1, 0, 0, 1, *m_mirrorWidth, 0).map(layoutClip);
    // The larger ratio covers the rectangle: a 100 by 50 picture in a 60 by 60 box has ratios 0.6
    // and 1.2, so it is drawn 120 by 60. Centred, it overhangs by 30 on each side; the edge flags
    // below replace that centring.
    const double scale = std::max(rect.width() / picture.width(), rect.height() / picture.height());
    const QSizeF drawn(picture.width() * scale, picture.height() * scale);
    double x = rect.left() + (rect.width() - drawn.width()) / 2;
    double y = rect.top() + (rect.height() - drawn.height()) / 2;
    if (alignment & Qt::AlignTop) y = rect.top();
    if (alignment & Qt::AlignBottom) y = rect.bottom() - drawn.height();
    if (alignment & Qt::AlignLeft) x = rect.left();
    if (alignment & Qt::AlignRight) x = rect.right() - drawn.width();
    m_painter->save();
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter->setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps a clip the caller has already set in force.
    m_painter->setClipPath(clip, Qt::IntersectClip);
    m_painter->drawImage(QRectF(QPointF(x, y), drawn), picture);
    m_painter->restore();
}

void WidgetCanvas::link(const QRectF& rect, const QString& url)
{
    if (url.isEmpty()) return;
    m_links.append({shownRect(rect), url});
}

QStringList WidgetCanvas::texts() const
{
    QStringList out;
    for (const DrawnText& t : m_texts) out.append(t.text);
    return out;
}

// Matches a whole recorded string exactly, not a part of one.
bool WidgetCanvas::hasText(const QString& text) const
{
    for (const DrawnText& t : m_texts)
        if (t.text == text) return true;
    return false;
}

std::optional<QString> WidgetCanvas::linkAt(QPointF point) const
{
    // Searched from the newest region back, so that where two overlap the later one wins.
    for (qsizetype i = m_links.size() - 1; i >= 0; --i)
        if (m_links[i].rect.contains(point)) return m_links[i].url;
    return std::nullopt;
}

// In the order they were added; a url linked from two regions appears twice.
QStringList WidgetCanvas::links() const
{
    QStringList out;
    for (const LinkRegion& l : m_links) out.append(l.url);
    return out;
}

}  // namespace pennrook::widgets
