/*
 * Draws one line of text that rolls from its old value to its new one. The animation object keeps
 * both strings and a timeline from 0 to 1, and signals a frame for each step; the widget owning it
 * repaints on that signal and passes in the painter, rectangle and fitted font. The stored text
 * changes at once, so size hints and the accessible name already describe the new value while the
 * old one is still sliding out. The large bold variant differs in its font and its minimum scale.
 */
#include "ui/controls/Figures.h"

#include "ui/Theme.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::ui {

// ---- NumericValueAnimation

NumericValueAnimation::NumericValueAnimation(QObject* parent) : NumericValueAnimation(DesignTokens::numericRoll(), parent) {}

NumericValueAnimation::NumericValueAnimation(const MotionToken& motion, QObject* parent)
    : QObject(parent), m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(motion.durationMs);
    m_animation->setEasingCurve(motion.curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, &NumericValueAnimation::frame);
    // The finishing frame is needed as well: it repaints once the state is no longer Running, so
    // the resting text goes through the plain one-line drawing.
    connect(m_animation, &QVariantAnimation::finished, this, &NumericValueAnimation::frame);
}

bool NumericValueAnimation::shouldAnimate(const QString& text)
{
    // Just the new text is tested for the bullet: masking an amount is instant, while unmasking it
    // can roll.
    return !Theme::shared().reduceMotion() && !text.contains(QChar(0x2022));
}

bool NumericValueAnimation::isRunning() const { return m_animation->state() == QAbstractAnimation::Running; }

bool NumericValueAnimation::setText(const QString& text, bool mayRoll)
{
    if (text == m_text) return false;
    m_previous = m_text;
    m_text = text;
    m_animation->stop();
    // A first text has nothing to roll from and appears at once. A change in the middle of a roll
    // starts over from the whole text last set, not from the half-moved characters.
    const bool rolls = mayRoll && shouldAnimate(text) && !m_previous.isEmpty();
    if (rolls) m_animation->start();
    // Sent without a roll too, since this is what makes the owner repaint the new text.
    Q_EMIT frame();
    return rolls;
}

void NumericValueAnimation::paint(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color,
                                  Qt::Alignment alignment) const
{
    if (!isRunning()) {
        paint::drawTextLine(painter, rect, m_text, font, color, alignment);
        return;
    }
    const double t = m_animation->currentValue().toDouble();
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.height();
    const double baseline = rect.center().y() - lineHeight / 2 + metrics.ascent();
    const auto startX = [&](const QString& s) {
        const double w = metrics.horizontalAdvance(s);
        const Qt::Alignment h = paint::visualAlignment(painter, alignment) & Qt::AlignHorizontal_Mask;
        if (h & Qt::AlignRight) return rect.right() - w;
        if (h & Qt::AlignHCenter) return rect.center().x() - w / 2;
        return rect.left();
    };
    // Characters are paired from the right: the units of two amounts line up however many digits
    // they have, and only the places that differ roll.
    const QString& now = m_text;
    const QString& before = m_previous;
    const double xNow = startX(now), xBefore = startX(before);
    // With a line height of 20 the travel is 16: at t = 0.25 an old character stands 4 higher at
    // 75 % opacity, and its successor 12 lower at 25 %.
    const double travel = lineHeight * 0.8;
    painter.save();
    painter.setClipRect(rect.adjusted(-2, 0, 2, 0));
    painter.setFont(font);
    const auto drawChar = [&](const QString& s, int i, double x0, double dy, double opacity) {
        const double x = x0 + metrics.horizontalAdvance(s.left(i));
        QColor c = color;
        c.setAlphaF(float(c.alphaF() * opacity));
        painter.setPen(c);
        painter.drawText(QPointF(x, baseline + dy), s.mid(i, 1));
    };
    const int n = int(now.size()), m = int(before.size());
    // From "980" to "1,250" the final 0 matches and stays still, 5 and 2 replace 8 and 9, and the
    // comma and the 1 rise alone because j is negative by then.
    for (int k = 1; k <= std::max(n, m); ++k) {
        const int i = n - k, j = m - k;
        const bool same = i >= 0 && j >= 0 && now[i] == before[j];
        if (same) {
            drawChar(now, i, xNow, 0, 1);
            continue;
        }
        if (j >= 0) drawChar(before, j, xBefore, -travel * t, 1 - t);
        if (i >= 0) drawChar(now, i, xNow, travel * (1 - t), t);
    }
    painter.restore();
}

// ---- AnimatedNumber

AnimatedNumber::AnimatedNumber(const QString& text, QWidget* parent)
    : QWidget(parent), m_roll(new NumericValueAnimation(this)), m_color(DesignTokens::inkPrimary())
{
    m_roll->setText(text);
    connect(m_roll, &NumericValueAnimation::frame, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    followTheme(this);
}

void AnimatedNumber::setText(const QString& text, bool mayRoll)
{
    const bool wider = paint::textWidth(textFont(), text) > paint::textWidth(textFont(), m_roll->text());
    m_roll->setText(text, mayRoll);
    setAccessibleName(text);
    if (wider || text.size() != m_roll->text().size()) updateGeometry();
}

void AnimatedNumber::setTextFont(const QFont& font)
{
    m_font = font;
    m_hasFont = true;
    updateGeometry();
    update();
}

void AnimatedNumber::setColor(const AdaptiveColor& color)
{
    m_color = color;
    update();
}

void AnimatedNumber::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void AnimatedNumber::setMinimumScale(double scale)
{
    m_minimumScale = scale;
    updateGeometry();
}

QSize AnimatedNumber::sizeHint() const
{
    const QFont f = textFont();
    return {int(std::ceil(paint::textWidth(f, text()))), int(std::ceil(paint::lineHeight(f, text())))};
}

QSize AnimatedNumber::minimumSizeHint() const
{
    const QSize ideal = sizeHint();
    // The width alone gives way: an ideal width of 101 at a scale of 0.6 gives 61, at the full
    // height.
    return {int(std::ceil(ideal.width() * m_minimumScale)), ideal.height()};
}

void AnimatedNumber::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const PaintContext ctx = PaintContext::current(this);
    const QFont base = textFont();
    // Fitted to the new text. A roll draws the outgoing text in this font too, so a longer one can
    // be clipped as it leaves.
    const QFont fitted = fittedFont(base, text(), width(), m_minimumScale);
    if (m_roll->isRunning()) m_roll->paint(painter, QRectF(rect()), fitted, ctx.color(m_color), m_alignment);
    else paint::drawTextLine(painter, QRectF(rect()), text(), fitted, ctx.color(m_color), m_alignment);
}

// ---- Figure

Figure::Figure(const QString& text, double size, QWidget* parent) : AnimatedNumber(text, parent), m_size(size)
{
    setMinimumScale(0.6);
}

void Figure::setDesignSize(double size)
{
    m_size = size;
    updateGeometry();
    update();
}

// Built from the design size at each call; a font given to setTextFont has no effect on this
// class.
QFont Figure::textFont() const
{
    QFont font = kitFont(m_size, FontWeight::bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    return font;
}

}  // namespace pennrook::ui

#include "moc_Figures.cpp"
