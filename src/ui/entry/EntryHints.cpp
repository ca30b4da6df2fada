/*
 * Measures and paints the small text pieces of a form: a wrapping hint, a section title with an
 * optional trailing widget, a destructive button and the issue line. Size hints and painting ask
 * for the same font tokens, so a layout reserves the room the paint code then fills. The hint gets
 * its height, its reported block and its painted rectangle from one helper. The issue line keeps
 * two optional reasons, and both setters pass through one function that shows the refusal first
 * and hides the line when neither is set.
 */
#include "ui/entry/EntryHints.h"

#include "ui/Theme.h"
#include "ui/tokens/Kit.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace pennrook::ui {

namespace T = DesignTokens;

// ---- EntryHint

EntryHint::EntryHint(const QString& text, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), m_text(text), m_alignment(alignment & Qt::AlignHorizontal_Mask)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
    followTheme(this);
}

void EntryHint::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

// Wraps the text in the room between the side insets and returns the rectangle it fills, in widget
// coordinates with its top at 0. The height of 1e6 is only a bound that text will not reach, so
// the measured height is that of all the wrapped lines.
QRectF EntryHint::blockFor(double width) const
{
    constexpr int inset = T::entryHint::sideInset;
    const double room = std::max(0.0, width - 2 * inset);
    const QFontMetricsF metrics(kitFont(T::entryHint::textSize));
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, room, 1e6), int(Qt::TextWordWrap), m_text);
    // Rounded up so that painting into the block does not wrap a word that fitted when measured,
    // and capped so that the block stays within the insets.
    const double blockWidth = std::min(room, std::ceil(bounds.width()));
    double x = inset;
    // With an inset of 10, a width of 200 and text measured at 100.2, room is 180 and the block
    // 101 wide: centred it starts at 49.5, at the leading edge at 10, or at 89 when the layout
    // runs right to left.
    if (m_alignment & Qt::AlignHCenter) x = inset + (room - blockWidth) / 2;
    else if (layoutDirection() == Qt::RightToLeft) x = width - inset - blockWidth;
    return {x, 0, blockWidth, std::ceil(bounds.height())};
}

QRect EntryHint::textBlock() const { return blockFor(width()).toAlignedRect(); }

QSize EntryHint::sizeHint() const
{
    const QFontMetricsF metrics(kitFont(T::entryHint::textSize));
    // The width of the text on one unwrapped line; in anything narrower heightForWidth gives the
    // real height.
    return {int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * T::entryHint::sideInset)), int(std::ceil(metrics.height()))};
}

int EntryHint::heightForWidth(int width) const { return int(blockFor(width).height()); }

void EntryHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    painter.setFont(kitFont(T::entryHint::textSize));
    painter.setPen(ctx.color(T::inkTertiary()));
    Qt::Alignment lines = m_alignment;
    // Centring wins over any other horizontal flag given with it, just as blockFor tests for the
    // centre first.
    if (lines & Qt::AlignHCenter) lines = Qt::AlignHCenter;
    paint::drawTextAsWritten(painter, blockFor(width()),
                             int(paint::visualAlignment(painter, lines) | Qt::AlignTop) | Qt::TextWordWrap, m_text);
}

// ---- EntrySectionTitle

EntrySectionTitle::EntrySectionTitle(const QString& title, QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_title(title)
{
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (trailing) {
        trailing->setParent(this);
        // setParent hides a widget, so without this call the trailing content would stay out of
        // sight.
        trailing->show();
    }
    followTheme(this);
}

QSize EntrySectionTitle::sizeHint() const
{
    namespace S = T::entrySectionTitle;
    const QFont font = kitFont(S::textSize, FontWeight::semibold);
    // The trailing widget is not stored but looked up as the first direct child widget, so another
    // child widget added to the title could be taken for it.
    const auto* trailing = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const QSize t = trailing ? trailing->sizeHint() : QSize(0, 0);
    const double width = S::sideInset + paint::textWidth(font, m_title) + (trailing ? S::trailingGap + t.width() : 0) + S::sideInset;
    return {int(std::ceil(width)), int(std::ceil(S::topInset + std::max<double>(paint::lineHeight(font), t.height())))};
}

// There is no layout here: painting also places the trailing widget, at its hinted size and
// against the trailing edge, and gives the title what is left.
void EntrySectionTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    auto* trailing = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    namespace S = T::entrySectionTitle;
    const QFont font = kitFont(S::textSize, FontWeight::semibold);
    double room = width() - 2 * S::sideInset;
    if (trailing) {
        const QSize t = trailing->sizeHint();
        // A trailing widget wider than the room between the insets is narrowed to it, never below
        // 0.
        const int w = std::min(t.width(), std::max(0, width() - 2 * S::sideInset));
        const QRect r(ctx.rightToLeft() ? S::sideInset : width() - S::sideInset - w,
                      S::topInset + (height() - S::topInset - t.height()) / 2, w, t.height());
        if (trailing->geometry() != r) trailing->setGeometry(r);
        room -= w + S::trailingGap;
    }
    // When the trailing widget takes all the room, the gap pushes room below 0, hence the lower
    // bound.
    QRectF titleRect(S::sideInset, S::topInset, std::max(0.0, room), height() - S::topInset);
    if (ctx.rightToLeft()) titleRect.moveRight(width() - S::sideInset);
    paint::drawTextLine(painter, titleRect, m_title, font, ctx.color(T::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
}

// ---- EntryDangerButton

EntryDangerButton::EntryDangerButton(const QString& title, QWidget* parent) : KitButton(parent)
{
    setPlainText(title);
    setLabel(title);
    setToolTip(QString());
    setFixedHeight(T::entrySheet::dangerButtonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize EntryDangerButton::sizeHint() const
{
    return {int(std::ceil(paint::textWidth(kitFont(T::entrySheet::dangerTextSize, FontWeight::semibold), text()) +
                          2 * T::entrySheet::dangerPadding)),
            T::entrySheet::dangerButtonHeight};
}

double EntryDangerButton::shapeRadius() const { return T::entrySheet::dangerRadius; }

void EntryDangerButton::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    const QColor negative = ctx.color(T::negative());
    const QPainterPath shape = paint::continuousRect(r, T::entrySheet::dangerRadius);
    // At rest only the text is drawn; a press takes precedence over hovering.
    if (isDown()) paint::fillPath(painter, shape, withOpacity(negative, T::entrySheet::dangerPressedOpacity));
    else if (isHovered()) paint::fillPath(painter, shape, withOpacity(negative, T::entrySheet::dangerHoverOpacity));
    paint::drawTextLine(painter, r, text(), kitFont(T::entrySheet::dangerTextSize, FontWeight::semibold), negative,
                        Qt::AlignCenter);
}

// ---- EntryIssueLine

namespace {

constexpr double kIssueSize = T::entrySheet::issueSize;
constexpr FontWeight kIssueWeight = FontWeight::medium;
// The narrowest an issue line lets a layout make it: it wraps to more lines instead.
constexpr int kIssueMinimumWidth = T::entrySheet::issueMinimumWidth;

QRectF issueBlock(const QString& text, double width)
{
    const QFontMetricsF metrics(kitFont(kIssueSize, kIssueWeight));
    // The width is at least 1, so a line not yet laid out is still measured against a real
    // rectangle.
    return metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), int(Qt::AlignCenter | Qt::TextWordWrap), text);
}

}  // namespace

EntryIssueLine::EntryIssueLine(QWidget* parent) : KitLabel(QString(), kIssueSize, kIssueWeight, T::negative(), parent)
{
    setObjectName(QStringLiteral("amountIssue"));
    setAlignment(Qt::AlignCenter);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    hide();
}

void EntryIssueLine::setIssue(const std::optional<QString>& issue)
{
    m_issue = issue;
    showText(m_refusal ? m_refusal : m_issue);
}

// The two reasons are kept apart so that clearing one uncovers the other: with issue A and refusal
// B the line reads B, and setSaveRefusal(std::nullopt) brings A back.
void EntryIssueLine::setSaveRefusal(const std::optional<QString>& refusal)
{
    m_refusal = refusal;
    showText(m_refusal ? m_refusal : m_issue);
}

// Visibility follows whether there is a value, not whether it has characters: an empty string that
// is set leaves the line visible.
void EntryIssueLine::showText(const std::optional<QString>& text)
{
    setText(text.value_or(QString()));
    setVisible(text.has_value());
}

QSize EntryIssueLine::minimumSizeHint() const
{
    return {std::min(sizeHint().width(), kIssueMinimumWidth), sizeHint().height()};
}

int EntryIssueLine::heightForWidth(int width) const
{
    if (text().isEmpty()) return sizeHint().height();
    // Never lower than the one-line hint: if that is 16 and the wrapped text measures 41.3, the
    // result is 42.
    return std::max(sizeHint().height(), ceilInt(issueBlock(text(), width).height()));
}

void EntryIssueLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    const QFont font = kitFont(kIssueSize, kIssueWeight);
    // The same test decides the drawing: text that fits goes on one line, and only longer text
    // takes the wrapping path below.
    if (paint::textWidth(font, text()) <= width()) {
        paint::drawTextLine(painter, QRectF(rect()), text(), font, ctx.color(color()), Qt::AlignCenter);
        return;
    }
    painter.setFont(font);
    painter.setPen(ctx.color(color()));
    // drawText with a rectangle and flags never interprets markup.
    painter.drawText(QRectF(rect()), int(Qt::AlignCenter | Qt::TextWordWrap), text());
}

}  // namespace pennrook::ui

#include "moc_EntryHints.cpp"
