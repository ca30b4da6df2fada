#include "features/loans/LoanCard.h"

#include "currency/MoneyText.h"
#include "ui/DesignTokens.h"
#include "ui/Typography.h"
#include "ui/Theme.h"
#include "ui/controls/Figures.h"
#include "ui/controls/Tiles.h"

#include <QtGui/QPainter>

namespace pennrook::features::loans {

namespace {

namespace T = ui::DesignTokens;

constexpr double kLoanCardSidePadding = 16;
constexpr double kLoanCardVerticalPadding = 14;
constexpr double kLoanCardRadius = 20;
constexpr double kLoanCardBarHeight = 6;
constexpr double kLoanCardBorder = 2;

QFont loanCardTitleFont() { return ui::kitFont(15, ui::FontWeight::semibold); }
QFont loanCardSmallFont() { return ui::kitFont(T::typeSize::subheadline); }

}  // namespace

LoanCard::LoanCard(QWidget* parent)
    : KitButton(parent), m_amount(new ui::NumericValueAnimation(this)), m_footer(new ui::NumericValueAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_amount, &ui::NumericValueAnimation::frame, this, qOverload<>(&QWidget::update));
    connect(m_footer, &ui::NumericValueAnimation::frame, this, qOverload<>(&QWidget::update));
    ui::followTheme(this);
}

void LoanCard::setContent(const Content& content)
{
    if (content == m_content && !m_amount->text().isEmpty()) return;
    const bool first = m_amount->text().isEmpty();
    m_content = content;
    m_amount->setText(currency::formatMoney(content.amount), !first);
    m_footer->setText(content.footerTrailing, !first);
    setLabel(content.title);
    setAccessibleDescription(content.detail);
    updateGeometry();
    update();
}

QString LoanCard::amountText() const { return m_amount->text(); }

QSize LoanCard::sizeHint() const
{
    const double height = 2 * kLoanCardVerticalPadding + ui::paint::lineHeight(loanCardTitleFont()) + 2 +
                          ui::paint::lineHeight(loanCardSmallFont()) + 12 + kLoanCardBarHeight + 7 +
                          ui::paint::lineHeight(loanCardSmallFont());
    return {320, ui::ceilInt(height)};
}

QSize LoanCard::minimumSizeHint() const { return {160, sizeHint().height()}; }

double LoanCard::shapeRadius() const { return kLoanCardRadius; }

void LoanCard::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r(rect());
    ui::paint::fillPath(painter, ui::paint::continuousRect(r, kLoanCardRadius), ctx.color(T::cardSurface()));
    if (m_content.isSelected)
        ui::paint::strokeInside(painter, r, kLoanCardRadius, ctx.accentFill(), kLoanCardBorder);

    const QRectF inner = r.adjusted(kLoanCardSidePadding, kLoanCardVerticalPadding, -kLoanCardSidePadding,
                                    -kLoanCardVerticalPadding);
    const QColor ink = ctx.color(T::inkPrimary());
    const QColor muted = ctx.color(T::inkTertiary());
    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignVCenter;
    const Qt::Alignment trailing = Qt::AlignTrailing | Qt::AlignVCenter;
    const auto mirrored = [&](QRectF box) {
        // Painted by hand: a right-to-left page puts leading texts at the right edge.
        if (ctx.rightToLeft()) box.moveLeft(r.left() + r.right() - box.right());
        return box;
    };

    // Title row: the amount never gives way; the name is cut at its tail.
    const QFont titleFont = loanCardTitleFont();
    const double titleHeight = ui::paint::lineHeight(titleFont);
    const double amountWidth = ui::paint::textWidth(titleFont, m_amount->text());
    const QRectF amountBox(inner.right() - amountWidth, inner.top(), amountWidth, titleHeight);
    const QRectF titleBox(inner.left(), inner.top(), std::max(0.0, inner.width() - amountWidth - 12), titleHeight);
    ui::paint::drawTextLine(painter, mirrored(titleBox), m_content.title, titleFont, ink, leading);
    m_amount->paint(painter, mirrored(amountBox), titleFont, ink, trailing);

    const QFont smallFont = loanCardSmallFont();
    const double smallHeight = ui::paint::lineHeight(smallFont);
    double y = inner.top() + titleHeight + 2;
    ui::paint::drawTextLine(painter, mirrored(QRectF(inner.left(), y, inner.width(), smallHeight)), m_content.detail,
                            smallFont, muted, leading);
    y += smallHeight + 12;

    const QRectF track(inner.left(), y, inner.width(), kLoanCardBarHeight);
    ui::paint::fillPath(painter, ui::paint::capsule(track), ctx.color(T::trackFill()));
    const double filled = ui::LineBar::filledWidth(m_content.progress, track.width(), kLoanCardBarHeight);
    if (filled > 0) {
        QRectF fill(track.left(), track.top(), filled, kLoanCardBarHeight);
        ui::paint::fillPath(painter, ui::paint::capsule(mirrored(fill)), ink);
    }
    y += kLoanCardBarHeight + 7;

    const double footerWidth = ui::paint::textWidth(smallFont, m_footer->text());
    const QRectF footerTrailingBox(inner.right() - footerWidth, y, footerWidth, smallHeight);
    const QRectF footerLeadingBox(inner.left(), y, std::max(0.0, inner.width() - footerWidth - 8), smallHeight);
    ui::paint::drawTextLine(painter, mirrored(footerLeadingBox), m_content.footerLeading, smallFont, muted, leading);
    m_footer->paint(painter, mirrored(footerTrailingBox), smallFont, muted, trailing);
}

}  // namespace pennrook::features::loans
