/*
 * Draws a loan card by hand and presents it to assistive tools as a selectable button. New content
 * is stored first, then its amount and trailing footer text go to two value animations, and a
 * change of the selected flag starts the border's motion. Painting reads the stored content
 * together with the current state of those three objects. The size hint adds up the same heights
 * and gaps that painting steps through, so a change to one has to be made in the other.
 */
#include "features/loans/LoanCard.h"

#include "currency/MoneyText.h"
#include "ui/DesignTokens.h"
#include "ui/Lane.h"
#include "ui/Motion.h"
#include "ui/Surface.h"
#include "ui/Typography.h"
#include "ui/Theme.h"
#include "ui/controls/Figures.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Loans.h"

#include <QtGui/QAccessible>
#include <QtGui/QPainter>
#include <QtWidgets/QAccessibleWidget>

#include <algorithm>

namespace pennrook::features::loans {

namespace {

namespace T = ui::DesignTokens;

constexpr double kLoanCardSidePadding = T::loans::loanCardSidePadding;
constexpr double kLoanCardVerticalPadding = T::loans::loanCardVerticalPadding;
constexpr double kLoanCardBarHeight = T::loans::loanCardBarHeight;
constexpr double kLoanCardBorder = T::loans::loanCardBorder;

// Both fonts serve the size hint as well as the painting, so text is measured in the font it is
// drawn in.
QFont loanCardTitleFont() { return ui::kitFont(T::loans::loanCardTitleSize, ui::FontWeight::semibold); }
QFont loanCardSmallFont() { return ui::kitFont(T::typeSize::subheadline); }

// A card reads as a button that can be selected, and says whether it is the one in the detail.
class LoanCardAccessible : public QAccessibleWidget {
public:
    explicit LoanCardAccessible(LoanCard* card) : QAccessibleWidget(card, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        // The cast holds because the factory below builds this interface for a LoanCard only. The
        // flag is read from the card's content on each query, so no second copy can go stale.
        s.selected = static_cast<const LoanCard*>(widget())->content().isSelected;
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override
    {
        // A press from an assistive tool goes through click(), so listeners get it by the same
        // signal as a mouse click.
        if (name == pressAction()) static_cast<LoanCard*>(widget())->click();
        else QAccessibleWidget::doAction(name);
    }
};

// Returning null lets Qt go on to its other factories, so widgets of other classes keep their
// usual interface.
QAccessibleInterface* loanCardAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(LoanCard::staticMetaObject.className()))
        if (auto* card = qobject_cast<LoanCard*>(object)) return new LoanCardAccessible(card);
    return nullptr;
}

void installLoanCardAccessible()
{
    // The initialiser of a local static runs once, so the first card registers the factory and
    // later cards skip it.
    static const bool installed = [] {
        QAccessible::installFactory(&loanCardAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

LoanCard::LoanCard(QWidget* parent)
    : KitButton(parent), m_amount(new ui::NumericValueAnimation(this)), m_footer(new ui::NumericValueAnimation(this)),
      m_selection(new ui::Motion(this, T::selectionSpring()))
{
    // Registered before anything can ask for this card's interface, since Qt keeps the first one
    // it makes for an object.
    installLoanCardAccessible();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_amount, &ui::NumericValueAnimation::frame, this, qOverload<>(&QWidget::update));
    connect(m_footer, &ui::NumericValueAnimation::frame, this, qOverload<>(&QWidget::update));
    ui::followTheme(this);
}

void LoanCard::setContent(const Content& content)
{
    // The second test lets the first call through even when it brings a default Content, which
    // equals the initial m_content. Without it such a card would never get its amount formatted.
    if (content == m_content && !m_amount->text().isEmpty()) return;
    const bool first = m_amount->text().isEmpty();
    // Has to be compared before m_content is overwritten on the next line.
    const bool selectionChanged = content.isSelected != m_content.isSelected;
    m_content = content;
    m_amount->setText(currency::formatMoney(content.amount), !first);
    m_footer->setText(content.footerTrailing, !first);
    setLabel(content.title);
    setAccessibleDescription(content.detail);
    // The first content appears at rest: neither the figures nor the border animate until a later
    // change.
    if (selectionChanged && !first) m_selection->start();
    if (selectionChanged) {
        QAccessible::State changed;
        // In a state change event a set bit names what changed, not its new value. A listener then
        // asks state(), which is why m_content is already updated here.
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    updateGeometry();
    update();
}

QString LoanCard::amountText() const { return m_amount->text(); }

QSize LoanCard::sizeHint() const
{
    // Padding, title line, gap of 2, detail line, gap of 12, bar, gap of 7, footer line. With line
    // heights of 20 and 16 that is 73 plus the bar and twice the padding.
    const double height = 2 * kLoanCardVerticalPadding + ui::paint::lineHeight(loanCardTitleFont()) + 2 +
                          ui::paint::lineHeight(loanCardSmallFont()) + 12 + kLoanCardBarHeight + 7 +
                          ui::paint::lineHeight(loanCardSmallFont());
    return {320, ui::ceilInt(height)};
}

QSize LoanCard::minimumSizeHint() const { return {160, sizeHint().height()}; }

double LoanCard::shapeRadius() const { return T::surfaceCard::radius; }

void LoanCard::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r(rect());
    ui::paint::drawSurface(painter, r, T::surfaceCard::radius, ctx.color(T::cardSurface()));
    // The border's share of its full strength: springing in on the chosen card, out of the one left.
    const double t = std::clamp(m_selection->progress(), 0.0, 1.0);
    // At a progress of 0.25 the chosen card draws its border at 0.25 and the one left at 0.75.
    // Once the motion stops, an unselected card draws none. The clamp above keeps the share within
    // 0 and 1 if the spring overshoots.
    const double border = m_content.isSelected ? t : m_selection->isRunning() ? 1 - t : 0;
    if (border > 0) {
        QColor accent = ctx.accentFill();
        // Scales the accent's own alpha instead of replacing it, so a translucent accent stays
        // translucent at full share.
        accent.setAlphaF(float(accent.alphaF() * border));
        ui::paint::strokeInside(painter, r, T::surfaceCard::radius, accent, kLoanCardBorder);
    }

    const QRectF inner = r.adjusted(kLoanCardSidePadding, kLoanCardVerticalPadding, -kLoanCardSidePadding,
                                    -kLoanCardVerticalPadding);
    const QColor ink = ctx.color(T::inkPrimary());
    const QColor muted = ctx.color(T::inkTertiary());
    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignVCenter;
    const Qt::Alignment trailing = Qt::AlignTrailing | Qt::AlignVCenter;
    // Painted by hand: a right-to-left page puts leading texts at the right edge.
    const auto mirrored = [&](const QRectF& box) { return ui::mirroredIn(box, r, ctx.rightToLeft()); };

    // Title row: the amount never gives way; the name is cut at its tail.
    const QFont titleFont = loanCardTitleFont();
    const double titleHeight = ui::paint::lineHeight(titleFont);
    const double amountWidth = ui::paint::textWidth(titleFont, m_amount->text());
    const QRectF amountBox(inner.right() - amountWidth, inner.top(), amountWidth, titleHeight);
    // With 280 inside the padding and an amount 90 wide, the name gets 280 - 90 - 12 = 178. An
    // amount that fills the row leaves a width of 0, never a negative one.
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
        // The fill is laid out from the left and then mirrored, so it grows from the right on a
        // right-to-left page. The track needs no mirroring because it spans the full width between
        // equal paddings.
        ui::paint::fillPath(painter, ui::paint::capsule(mirrored(fill)), ink);
    }
    y += kLoanCardBarHeight + 7;

    const double footerWidth = ui::paint::textWidth(smallFont, m_footer->text());
    const QRectF footerTrailingBox(inner.right() - footerWidth, y, footerWidth, smallHeight);
    // The same rule as in the title row with a gap of 8: the trailing text keeps its width and the
    // leading one gets the rest.
    const QRectF footerLeadingBox(inner.left(), y, std::max(0.0, inner.width() - footerWidth - 8), smallHeight);
    ui::paint::drawTextLine(painter, mirrored(footerLeadingBox), m_content.footerLeading, smallFont, muted, leading);
    m_footer->paint(painter, mirrored(footerTrailingBox), smallFont, muted, trailing);
}

}  // namespace pennrook::features::loans

#include "moc_LoanCard.cpp"
