#include "ui/controls/ThemedLabel.h"

#include "platform/KeptCaches.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"

#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtGui/QMovie>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include <algorithm>

namespace pennrook::ui {

ThemedLabel::ThemedLabel(const QString& text, double designSize, FontWeight weight, const AdaptiveColor& color,
                         QWidget* parent)
    : ThemedLabel(text, designSize, weight, color, TextLines::free, parent)
{
}

ThemedLabel::ThemedLabel(const QString& text, double designSize, FontWeight weight, const AdaptiveColor& color,
                         TextLines lines, QWidget* parent)
    : QLabel(parent), m_size(designSize), m_weight(weight), m_color(color)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(lines == TextLines::wrapped);
    if (lines == TextLines::single) setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    restyle();
    QPointer<ThemedLabel> guard(this);
    connect(&Theme::shared(), &Theme::changed, this, [guard] {
        if (guard) guard->restyle();
    });
    connect(&Theme::shared(), &Theme::metricsChanged, this, [guard] {
        if (guard) guard->updateGeometry();
    });
}

void ThemedLabel::setColor(const AdaptiveColor& color)
{
    m_color = color;
    applyInk();
}

void ThemedLabel::setColorSource(std::function<QColor(const PaintContext&)> source)
{
    m_source = std::move(source);
    restyle();
}

void ThemedLabel::setDesignSize(double size, FontWeight weight)
{
    m_size = size;
    m_weight = weight;
    restyle();
}

void ThemedLabel::setTracking(double tracking)
{
    m_tracking = tracking;
    restyle();
}

void ThemedLabel::setTextOpacity(double opacity)
{
    m_opacity = opacity;
    restyle();
}

namespace {

struct MeasuredKey {
    ThemedLabel::MeasuredFor label;
    int measure = 0;
    int width = 0;
    bool operator==(const MeasuredKey&) const = default;
};

size_t qHash(const MeasuredKey& key, size_t seed = 0) noexcept
{
    const ThemedLabel::MeasuredFor& l = key.label;
    return qHashMulti(seed, l.text, l.font, l.minimum.width(), l.minimum.height(), l.maximum.width(), l.maximum.height(),
                      l.frameWidth, l.margin, l.indent, int(l.alignment), int(l.direction), key.measure, key.width);
}

// The sizes labels measured, by everything a label's size comes from. Labels are measured on the
// GUI thread alone.
struct MeasuredLabelSizes final : platform::KeptCache {
    MeasuredLabelSizes() : KeptCache("label sizes", Follows::look) {}

    platform::KeptCacheFill fill() const override { return {sizes.size(), sizes.size(), kBound}; }
    void clear() override { sizes.clear(); }

    static constexpr qsizetype kBound = 4096;
    paint::FontsMemo<MeasuredKey, QSize, kBound> sizes;
};

}  // namespace

ThemedLabel::MeasuredFor ThemedLabel::measuredFor() const
{
    return {text(),    font(),   contentsMargins(), minimumSize(), maximumSize(),   frameWidth(), margin(), indent(),
            logicalDpiY(), alignment(), layoutDirection(), textFormat(), textInteractionFlags(), wordWrap()};
}

QSize ThemedLabel::measured(Measure measure, int width) const
{
    // A label showing a picture or a moving image measures that instead; it is not kept.
    if (!pixmap().isNull() || movie()) {
        switch (measure) {
        case Measure::size: return ownSizeHint();
        case Measure::minimumSize: return QLabel::minimumSizeHint();
        case Measure::heightForWidth: return {width, QLabel::heightForWidth(width)};
        }
    }
    // The style may set the font; it does so before anything is measured.
    ensurePolished();
    auto& sizes = platform::KeptCaches::shared().of<MeasuredLabelSizes>().sizes;
    return sizes.value(MeasuredKey{measuredFor(), int(measure), width}, [&] {
        remeasureAtNewLimits();
        switch (measure) {
        case Measure::size: return ownSizeHint();
        case Measure::minimumSize: return QLabel::minimumSizeHint();
        case Measure::heightForWidth: return QSize(width, QLabel::heightForWidth(width));
        }
        return QSize();
    });
}

void ThemedLabel::remeasureAtNewLimits() const
{
    const std::pair limits{minimumSize(), maximumSize()};
    if (limits == m_measuredLimits) return;
    const bool measuredBefore = m_measuredLimits.first.isValid();
    m_measuredLimits = limits;
    if (!measuredBefore) return;
    // A change of font is how QLabel is told that what it measured no longer holds.
    QEvent fontChange(QEvent::FontChange);
    const_cast<ThemedLabel*>(this)->QLabel::changeEvent(&fontChange);
}

int ThemedLabel::heightForWidth(int width) const
{
    return measured(Measure::heightForWidth, std::min(width, maximumWidth())).height();
}

QSize ThemedLabel::sizeHint() const { return measured(Measure::size, 0); }

QSize ThemedLabel::minimumSizeHint() const { return measured(Measure::minimumSize, 0); }

QSize ThemedLabel::ownSizeHint() const
{
    if (!wordWrap() || maximumWidth() >= QWIDGETSIZE_MAX || text().isEmpty()) return QLabel::sizeHint();
    const QMargins m = contentsMargins();
    const int extra = m.left() + m.right() + 2 * (frameWidth() + margin()) + std::max(indent(), 0);
    const int oneLine = fontMetrics().boundingRect(QRect(), Qt::TextExpandTabs, text()).width() + extra;
    const int width = std::max(minimumWidth(), std::min(oneLine + 1, maximumWidth()));
    return {width, heightForWidth(width)};
}

void ThemedLabel::paintEvent(QPaintEvent* event)
{
    const bool rightToLeftText = text().isRightToLeft();
    constexpr Qt::TextInteractionFlags selecting = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    // QLabel itself aligns by the text's own direction; where the two agree it draws as it would.
    if (textFormat() != Qt::PlainText || (textInteractionFlags() & selecting) || text().isEmpty() ||
        rightToLeftText == (layoutDirection() == Qt::RightToLeft)) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const int m = margin();
    const QRect box = contentsRect().adjusted(m, m, -m, -m);
    // The block takes the interface's side. A name alone keeps its own direction (its punctuation
    // stays where it belongs); a sentence of the interface's language around one ("Food is your
    // biggest expense", in Arabic) reads in the interface's direction.
    const Qt::LayoutDirection lines = paint::lineDirection(text(), layoutDirection());
    const bool rightToLeftLines = lines == Qt::LayoutDirectionAuto ? rightToLeftText : lines == Qt::RightToLeft;
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) |
                (rightToLeftLines ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    if (wordWrap()) flags |= Qt::TextWordWrap;
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, box, flags, option.palette, isEnabled(), text(), foregroundRole());
}

void ThemedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange) restyle();
    QLabel::changeEvent(event);
    // The appearance of the window the label sits in can change under it (a sheet opened over a
    // dark page, for instance): the ink follows; setting the same ink again is skipped, so the
    // label's own palette change ends here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) applyInk();
}

void ThemedLabel::setMonospaced(bool monospaced)
{
    if (m_monospaced == monospaced) return;
    m_monospaced = monospaced;
    restyle();
}

void ThemedLabel::restyle()
{
    QFont font = m_monospaced ? kitMonospacedFont(m_size, m_weight) : kitFont(m_size, m_weight);
    if (m_tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, m_tracking);
    setFont(font);
    applyInk();
    updateGeometry();
}

void ThemedLabel::applyInk()
{
    const PaintContext ctx = PaintContext::current(this);
    QColor ink = m_source ? m_source(ctx) : ctx.color(m_color);
    ink.setAlphaF(ink.alphaF() * m_opacity);
    QPalette p = palette();
    if (p.color(QPalette::WindowText) == ink && p.color(QPalette::Text) == ink) return;
    p.setColor(QPalette::WindowText, ink);
    p.setColor(QPalette::Text, ink);
    setPalette(p);
}

}  // namespace pennrook::ui

#include "moc_ThemedLabel.cpp"
