/*
 * Measures and paints the small status capsules of the loans views, either as a widget or straight
 * into another widget's painting. pillSize is the one source of measure: sizeHint rounds it up for
 * layouts, and paintPill builds its box from it, so a caller that reserves pillSize has room for
 * exactly what is drawn. A missing colour selects the neutral ink and fill. loanPillColor returns
 * that missing colour for the neutral tone, so its result can be passed on unchanged.
 */
#include "features/loans/LoanRowPill.h"

#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/tokens/Loans.h"

#include <QtGui/QPainter>

namespace pennrook::features::loans {

namespace {

constexpr double kLoanPillFontSize = ui::DesignTokens::loans::loanPillFontSize;
constexpr double kLoanPillPadding = ui::DesignTokens::loans::loanPillPadding;
constexpr double kLoanPillHeight = ui::DesignTokens::loans::loanPillHeight;
constexpr double kLoanPillTint = ui::DesignTokens::loans::loanPillTint;

const ui::AdaptiveColor& loanPillNeutralInk()
{
    return ui::DesignTokens::inkSecondary();
}

const ui::AdaptiveColor& loanPillNeutralFill()
{
    return ui::DesignTokens::controlFill();
}

QFont loanPillFont() { return ui::kitFont(kLoanPillFontSize, ui::FontWeight::semibold); }

}  // namespace

const ui::AdaptiveColor& loanSuccessColor()
{
    return ui::DesignTokens::positive();
}

const ui::AdaptiveColor& loanDangerColor()
{
    return ui::DesignTokens::negative();
}

LoanPill::LoanPill(const QString& text, std::optional<ui::AdaptiveColor> color, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(std::move(color))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::followTheme(this);
}

void LoanPill::setPill(const QString& text, std::optional<ui::AdaptiveColor> color)
{
    m_text = text;
    m_color = std::move(color);
    // The text decides the size hint, so the layout must ask again; the repaint is separate
    // because a change of colour alone leaves the size as it was.
    updateGeometry();
    update();
}

QSizeF LoanPill::pillSize(const QString& text)
{
    const QFont font = loanPillFont();
    return {ui::paint::textWidth(font, text) + 2 * kLoanPillPadding,
            kLoanPillHeight + ui::paint::heightBeyondLine(font, text)};
}

QSize LoanPill::sizeHint() const
{
    const QSizeF s = pillSize(m_text);
    return {ui::ceilInt(s.width()), ui::ceilInt(s.height())};
}

double LoanPill::paintPill(QPainter& painter, const QPointF& origin, const QString& text,
                           const std::optional<ui::AdaptiveColor>& color, const ui::PaintContext& ctx)
{
    const QRectF box(origin, pillSize(text));
    // The ink is resolved for the context first and the tint is taken from that result, so the
    // text and its fill come from the same resolved colour.
    const QColor ink = ctx.color(color.value_or(loanPillNeutralInk()));
    const QColor fill = color ? ui::withOpacity(ink, kLoanPillTint) : ctx.color(loanPillNeutralFill());
    ui::paint::fillPath(painter, ui::paint::capsule(box), fill);
    ui::paint::drawTextLine(painter, box, text, loanPillFont(), ink, Qt::AlignCenter);
    return box.width();
}

void LoanPill::paintEvent(QPaintEvent*)
{
    if (m_text.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The widget may be taller than the pill, so the spare height is halved: a height of 20 with a
    // pill of 18 starts it at y = 1.
    paintPill(painter, {0, (height() - pillSize(m_text).height()) / 2}, m_text, m_color, ui::PaintContext::current(this));
}

std::optional<ui::AdaptiveColor> loanPillColor(model::loans::LoanRowPillLook::Tone tone, const ui::PaintContext& ctx)
{
    switch (tone) {
    case model::loans::LoanRowPillLook::Tone::success: return loanSuccessColor();
    case model::loans::LoanRowPillLook::Tone::danger: return loanDangerColor();
    // The accent is read from the context, so the result holds for that context's accent alone.
    case model::loans::LoanRowPillLook::Tone::accent: return ui::accentColor(ctx.accent);
    case model::loans::LoanRowPillLook::Tone::neutral: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace pennrook::features::loans

#include "moc_LoanRowPill.cpp"
