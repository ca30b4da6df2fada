#include "ui/KitPainter.h"

#include <QtCore/QHash>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGlyphRun>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

// The kit's text on a painter: measuring a line in its fonts, drawing it fitted, kept and in its
// reading direction.

namespace pennrook::ui::paint {

Qt::LayoutDirection layoutDirection(const QPainter& painter)
{
    if (painter.layoutDirection() != Qt::LayoutDirectionAuto) return painter.layoutDirection();
    // A widget's painter leaves its direction to the text; the kit aligns by the widget's layout.
    if (const QPaintDevice* device = painter.device(); device && device->devType() == QInternal::Widget)
        return static_cast<const QWidget*>(device)->layoutDirection();
    return QGuiApplication::layoutDirection();
}

Qt::Alignment visualAlignment(const QPainter& painter, Qt::Alignment alignment)
{
    return QStyle::visualAlignment(layoutDirection(painter), alignment);
}

namespace {

struct MeasuredText {
    QFont font;
    QString text;
    bool operator==(const MeasuredText&) const = default;
};

size_t qHash(const MeasuredText& key, size_t seed = 0) noexcept { return qHashMulti(seed, key.font, key.text); }

}  // namespace

int fontsGeneration()
{
    static std::atomic<int> generation{0};
    static const bool watching = [] {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { ++generation; });
        return true;
    }();
    (void)watching;
    return generation.load();
}

double textWidth(const QFont& font, const QString& text)
{
    // Measuring shapes the whole text, as costly as drawing it, and every paint of a page measures
    // the same texts again: their widths are kept, per thread, until the table fills up.
    thread_local FontsMemo<MeasuredText, double, 4096> widths;
    return widths.value(MeasuredText{font, text}, [&] { return QFontMetricsF(font).horizontalAdvance(text); });
}

double lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

namespace {

// How one line of a text stands in its fonts: the height of the line as it is laid out (the
// ascent and descent of every font that draws a glyph of it, so taller where an Arabic or a
// Devanagari family takes over from the kit's) and the height of a box it needs centred in it.
struct LineExtent {
    double laidOut = 0;
    double box = 0;
};

LineExtent lineExtent(const QFont& font, const QString& text)
{
    thread_local FontsMemo<MeasuredText, LineExtent, 4096> extents;
    return extents.value(MeasuredText{font, text}, [&] {
        const double own = lineHeight(font);
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) line.setLineWidth(qreal(0x01000000));
        layout.endLayout();
        if (!line.isValid()) return LineExtent{own, own};
        const double laidOut = line.ascent() + line.descent();
        // The kit's own family keeps its letters within its line, accents and all, as they have
        // always been drawn. The ink of the other families, from the top of the laid-out line:
        // an Arabic family's line is twice the kit's, with its dots and tails well inside it.
        const QString family = QFontInfo(font).family();
        double top = 0;
        double bottom = own;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            if (raw.familyName() == family) continue;
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                const QRectF ink = raw.boundingRect(glyphs[i]);
                if (ink.isEmpty()) continue;
                top = std::min(top, positions[i].y() + ink.top() - (laidOut - own) / 2);
                bottom = std::max(bottom, positions[i].y() + ink.bottom() - (laidOut - own) / 2);
            }
        }
        // The line sits centred in its box, so the box grows by the same on both sides: as
        // much as the ink reaches out of the kit's line on the farther side. Less than half a
        // pixel is the rim of a colour emoji's picture, which the pixels at the edge already hold.
        double reach = std::max(-top, bottom - own);
        if (reach < 0.5) reach = 0;
        return LineExtent{laidOut, own + 2 * std::max(0.0, reach)};
    });
}

}  // namespace

double lineHeight(const QFont& font, const QString& text)
{
    if (text.isEmpty()) return lineHeight(font);
    return lineExtent(font, text).box;
}

double heightBeyondLine(const QFont& font, const QString& text) { return lineHeight(font, text) - lineHeight(font); }

void drawTextLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                  Qt::Alignment alignment, double minimumScale)
{
    if (text.isEmpty()) return;
    // Measuring shapes the whole text, as costly as drawing it: a text that fits (most of them) is
    // measured once, not again for the fitted font.
    QFont fitted = font;
    QString shown = text;
    if (textWidth(font, text) > rect.width()) {
        fitted = fittedFont(font, text, rect.width(), minimumScale);
        const QFontMetricsF metrics(fitted);
        if (metrics.horizontalAdvance(text) > rect.width() + 0.01)
            shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    }
    const Qt::Alignment visual = visualAlignment(painter, alignment);
    painter.save();
    painter.setFont(fitted);
    painter.setPen(color);
    drawTextAsWritten(painter, rect, int(visual) | Qt::TextSingleLine, shown);
    painter.restore();
}

Qt::LayoutDirection lineDirection(QStringView text, Qt::LayoutDirection interface)
{
    const bool rightToLeft = interface == Qt::RightToLeft;
    const bool hasInterfaceLetters = std::any_of(text.cbegin(), text.cend(), [rightToLeft](QChar c) {
        const QChar::Direction d = c.direction();
        return rightToLeft ? (d == QChar::DirR || d == QChar::DirAL) : d == QChar::DirL;
    });
    return hasInterfaceLetters ? interface : Qt::LayoutDirectionAuto;
}

QString isolated(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);  // FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE
}

QString isolatedLine(const QString& text, Qt::LayoutDirection interface)
{
    if (text.isEmpty() || lineDirection(text, interface) == interface) return text;
    return isolated(text);
}

QString piecesInReadingOrder(const QStringList& pieces, const QString& separator, Qt::LayoutDirection interface)
{
    if (interface != Qt::RightToLeft) return pieces.join(separator);
    QStringList kept;
    kept.reserve(pieces.size());
    for (const QString& piece : pieces) kept << isolated(piece);
    return QChar(0x200F) + kept.join(separator);  // RIGHT-TO-LEFT MARK: the line reads right to left
}

namespace {

// What the layout of a text depends on when drawn as drawText draws it: the text, the font (with the
// resolution of the device it was set for), the direction of the paragraph and, for a wrapped text,
// the width it wraps at and how.
struct KeptTextKey {
    QString text;
    QFont font;
    int dpi = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    qreal lineWidth = 0;
    bool wrapAnywhere = false;
    bool operator==(const KeptTextKey&) const = default;
};

size_t qHash(const KeptTextKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.text, key.font, key.dpi, int(key.direction), key.lineWidth, key.wrapAnywhere);
}

struct KeptText {
    struct Line {
        qreal bottom = 0;  // the height of the text down to this line's end, as drawText counts it
        qreal naturalWidth = 0;
        qreal advance = 0;
    };
    QTextLayout layout;
    QList<Line> lines;
    KeptText(const QString& text, const QFont& font) : layout(text, font) {}
};

// Flags whose drawing a kept layout repeats exactly: the alignment, one line or wrapped ones, no
// clipping, a direction forced on the paragraph, tabs expanded (a kept text has none).
constexpr int kKeptTextFlags = int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask) | Qt::TextSingleLine |
                               Qt::TextDontClip | Qt::TextForceLeftToRight | Qt::TextForceRightToLeft |
                               Qt::TextExpandTabs | Qt::TextWordWrap | Qt::TextWrapAnywhere;

// Whether drawText would lay `text` out as it stands: no characters it rewrites (line breaks, tabs,
// length variants, separators), no trailing space that a right-aligned right-to-left line would
// be shifted by, and a font without lines drawn through or under it.
bool keepsAsWritten(const QString& text, const QFont& font, int flags, bool rightToLeft)
{
    if (text.isEmpty() || (flags & ~kKeptTextFlags)) return false;
    if (font.underline() || font.overline() || font.strikeOut()) return false;
    const bool wraps = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
    if (text.back().isSpace() || (wraps && rightToLeft && (flags & Qt::AlignRight))) return false;
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\n' || u == u'\r' || u == u'\t' || u == 0x9c || u == QChar::LineSeparator ||
               u == QChar::ParagraphSeparator;
    });
}

// `key`'s text laid out, or nothing for a text with no line.
std::shared_ptr<KeptText> laidOut(const KeptTextKey& key)
{
    auto kept = std::make_shared<KeptText>(key.text, key.font);
    QTextOption option;
    option.setTextDirection(key.direction);
    option.setAlignment(Qt::AlignLeft);
    if (key.wrapAnywhere) option.setWrapMode(QTextOption::WrapAnywhere);
    kept->layout.setTextOption(option);
    kept->layout.setCacheEnabled(true);
    // Every line, placed as drawText places them; which of them it draws depends on the room.
    const qreal leading = QFontMetricsF(key.font).leading();
    qreal height = -leading;
    kept->layout.beginLayout();
    for (QTextLine line = kept->layout.createLine(); line.isValid(); line = kept->layout.createLine()) {
        line.setLineWidth(key.lineWidth);
        height += leading;
        height = std::ceil(height);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        kept->lines.append({height, line.naturalTextWidth(), 0});
    }
    kept->layout.endLayout();
    for (int i = 0; i < kept->lines.size(); ++i) kept->lines[i].advance = kept->layout.lineAt(i).horizontalAdvance();
    if (kept->lines.isEmpty()) kept.reset();
    return kept;
}

const KeptText* keptText(KeptTextKey key)
{
    // Laying a text out (breaking it into runs and lines, shaping each run) costs far more than
    // drawing its glyphs, and every paint of a page lays out the same labels again: the layouts are
    // kept, per thread, until the table fills up or the fonts on the system change.
    thread_local FontsMemo<KeptTextKey, std::shared_ptr<KeptText>, 2048> texts;
    return texts.value(key, [&] { return laidOut(key); }).get();
}

}  // namespace

void drawTextKept(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    if (!painter.isActive() || text.isEmpty() || painter.pen().style() == Qt::NoPen) return;
    const QFont& font = painter.font();
    const Qt::LayoutDirection direction = (flags & Qt::TextForceLeftToRight)   ? Qt::LeftToRight
                                          : (flags & Qt::TextForceRightToLeft) ? Qt::RightToLeft
                                                                               : painter.layoutDirection();
    // Left and right as the paragraph's direction reads them, unless absolute.
    int visual = flags;
    if (!(visual & Qt::AlignHorizontal_Mask)) visual |= Qt::AlignLeft;
    if (!(visual & Qt::AlignAbsolute) && (visual & (Qt::AlignLeft | Qt::AlignRight))) {
        if (direction == Qt::RightToLeft) visual ^= Qt::AlignLeft | Qt::AlignRight;
        visual |= Qt::AlignAbsolute;
    }
    const bool wraps = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
    const bool rightToLeft = direction == Qt::RightToLeft || (direction == Qt::LayoutDirectionAuto && text.isRightToLeft());
    const KeptText* kept = nullptr;
    if (keepsAsWritten(text, font, visual, rightToLeft)) {
        const QPaintDevice* device = painter.device();
        kept = keptText({text, font, device ? device->logicalDpiY() : 0, direction,
                         wraps ? std::max<qreal>(0, rect.width()) : qreal(0x01000000), bool(flags & Qt::TextWrapAnywhere)});
    }
    if (!kept) {
        painter.drawText(rect, flags, text);
        return;
    }
    // The lines drawText lays out: all of them, or those down to the first that reaches the
    // rectangle's bottom unless the text may run out of it.
    const bool dontClip = flags & Qt::TextDontClip;
    qsizetype count = kept->lines.size();
    if (!dontClip) {
        const auto reaching = std::find_if(kept->lines.cbegin(), kept->lines.cend(),
                                           [&](const KeptText::Line& line) { return line.bottom >= rect.height(); });
        if (reaching != kept->lines.cend()) count = reaching - kept->lines.cbegin() + 1;
    }
    const qreal height = kept->lines[count - 1].bottom;
    qreal width = 0;
    for (qsizetype i = 0; i < count; ++i) width = std::max(width, kept->lines[i].naturalWidth);
    // Placed as drawText places them: at the top of the rectangle or centred in it, clipped to it
    // when they reach out of it.
    qreal yoff = 0;
    qreal xoff = 0;
    if (visual & Qt::AlignBottom)
        yoff = rect.height() - height;
    else if (visual & Qt::AlignVCenter)
        yoff = (rect.height() - height) / 2;
    if (visual & Qt::AlignRight)
        xoff = rect.width() - width;
    else if (visual & Qt::AlignHCenter)
        xoff = (rect.width() - width) / 2;
    const QRectF bounds(rect.x() + xoff, rect.y() + yoff, width, height);
    const bool clip = !dontClip && !rect.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (qsizetype i = 0; i < count; ++i) {
        xoff = 0;
        if (visual & Qt::AlignRight)
            xoff = rect.width() - kept->lines[i].advance;
        else if (visual & Qt::AlignHCenter)
            xoff = (rect.width() - kept->lines[i].advance) / 2;
        kept->layout.lineAt(int(i)).draw(&painter, QPointF(rect.x() + xoff, rect.y() + yoff));
    }
    if (clip) painter.restore();
}

namespace {

// The room a text is drawn in. Boxes are measured in the kit's font, and drawText cuts a line
// that does not fit its box off at the box's edges: where another family draws (Arabic, whose
// line is twice the kit's, Devanagari, the CJK families) the dots under a final ي or a vowel sign
// under a consonant would go. A single line is given the height its own fonts take, grown from
// the side it is aligned to, and is still cut at the left and right.
QRectF roomForLine(const QFont& font, const QRectF& rect, int flags, const QString& text)
{
    if (flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextDontClip) || text.isEmpty()) return rect;
    if (!(flags & Qt::TextSingleLine) && std::any_of(text.cbegin(), text.cend(), [](QChar c) {
            return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        }))
        return rect;
    const double extra = lineExtent(font, text).laidOut - lineHeight(font);
    if (extra <= 0) return rect;
    if (flags & Qt::AlignBottom) return rect.adjusted(0, -extra, 0, 0);
    if (flags & Qt::AlignVCenter) return rect.adjusted(0, -extra / 2, 0, extra / 2);
    return rect.adjusted(0, 0, 0, extra);
}

}  // namespace

void drawTextAsWritten(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    // A left or right that is not absolute is mirrored by a right-to-left painter: resolved here as
    // Qt would have, since the direction left to the text no longer says how. A painter that says no
    // direction (one a widget is rendered with into a picture) paints in the widget's own.
    const Qt::LayoutDirection painterDirection = painter.layoutDirection();
    const Qt::LayoutDirection direction = layoutDirection(painter);
    if (!(flags & Qt::AlignAbsolute) && (flags & (Qt::AlignLeft | Qt::AlignRight))) {
        if (direction == Qt::RightToLeft) flags ^= Qt::AlignLeft | Qt::AlignRight;
        flags |= Qt::AlignAbsolute;
    }
    painter.setLayoutDirection(lineDirection(text, direction));
    // drawText with a rectangle and flags never interprets markup.
    drawTextKept(painter, roomForLine(painter.font(), rect, flags, text), flags, text);
    painter.setLayoutDirection(painterDirection);
}

}  // namespace pennrook::ui::paint
