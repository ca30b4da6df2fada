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
    if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

double widgetTextWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

double widgetLineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

WidgetCanvas::WidgetCanvas(QPainter* painter, ui::Scheme scheme) : m_painter(painter), m_scheme(scheme) {}

void WidgetCanvas::fill(const QPainterPath& path, const QBrush& brush)
{
    if (!m_painter) return;
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setPen(Qt::NoPen);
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
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPath(path);
    m_painter->restore();
}

void WidgetCanvas::shadow(const QPainterPath& path, double opacity, double radius, QPointF offset)
{
    if (!m_painter || opacity <= 0) return;
    const int layers = std::max(1, int(std::ceil(radius)));
    const QPainterPath moved = path.translated(offset);
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing);
    for (int i = layers; i >= 1; --i) {
        QPen pen(QColor(0, 0, 0, int(std::round(255 * opacity / (layers + 1)))), 2.0 * i);
        pen.setJoinStyle(Qt::RoundJoin);
        m_painter->setPen(pen);
        m_painter->setBrush(Qt::NoBrush);
        m_painter->drawPath(moved);
    }
    m_painter->restore();
}

void WidgetCanvas::text(const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                        Qt::Alignment alignment, double minimumScale)
{
    if (text.isEmpty()) return;
    m_texts.append({text, rect});
    if (m_painter) ui::paint::drawTextLine(*m_painter, rect, text, font, color, alignment, minimumScale);
}

double WidgetCanvas::wrappedText(const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                                 int maxLines)
{
    if (text.isEmpty()) return 0;
    m_texts.append({text, rect});
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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
        const bool cut = laid.size() == maxLines && laid.last().textStart() + laid.last().textLength() < text.size();
        for (qsizetype i = 0; i < laid.size(); ++i) {
            const QTextLine& line = laid[i];
            if (cut && i == laid.size() - 1) {
                const QString rest = text.mid(line.textStart());
                const QString elided = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, rect.width());
                m_painter->drawText(QRectF(rect.left(), rect.top() + line.y(), rect.width(), lineHeight),
                                    int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, elided);
            } else {
                line.draw(m_painter, rect.topLeft());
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
    m_symbols.append(shown);
    if (m_painter) ui::paintSymbol(*m_painter, box, shown, pointSize, weight, color);
}

void WidgetCanvas::image(const QRectF& rect, const QImage& picture, Qt::Alignment alignment, const QPainterPath& clip)
{
    if (!m_painter || picture.isNull() || rect.isEmpty()) return;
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
    m_painter->setClipPath(clip, Qt::IntersectClip);
    m_painter->drawImage(QRectF(QPointF(x, y), drawn), picture);
    m_painter->restore();
}

void WidgetCanvas::link(const QRectF& rect, const QString& url)
{
    if (url.isEmpty()) return;
    m_links.append({rect, url});
}

QStringList WidgetCanvas::texts() const
{
    QStringList out;
    for (const DrawnText& t : m_texts) out.append(t.text);
    return out;
}

bool WidgetCanvas::hasText(const QString& text) const
{
    for (const DrawnText& t : m_texts)
        if (t.text == text) return true;
    return false;
}

std::optional<QString> WidgetCanvas::linkAt(QPointF point) const
{
    for (qsizetype i = m_links.size() - 1; i >= 0; --i)
        if (m_links[i].rect.contains(point)) return m_links[i].url;
    return std::nullopt;
}

QStringList WidgetCanvas::links() const
{
    QStringList out;
    for (const LinkRegion& l : m_links) out.append(l.url);
    return out;
}

}  // namespace pennrook::widgets
