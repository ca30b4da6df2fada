/*
 * Builds the small pieces shared by reward sheets: four colours taken from the design tokens, a
 * programme badge, a card of two captioned figures and a rounded note. The card and the note paint
 * the same surface colour and corner radius behind children that a layout places. Each widget is
 * created under the parent passed in, which then owns it; with a null parent the caller does.
 */
#include "features/rewards/RewardSheetParts.h"

#include "features/rewards/LoyaltyBadgeView.h"

#include "model/rewards/HotelLoyaltyProgram.h"
#include "ui/Surface.h"
#include "ui/controls/Figures.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Rewards.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::rewards {

namespace T = ui::DesignTokens;
using ui::FontWeight;

namespace {


// The surface card behind a rewards note or totals.
class RewardsSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, T::surfaceCard::largeRadius, T::surface());
    }
};

}  // namespace

const ui::AdaptiveColor& rewardsMutedInk()
{
    return T::inkTertiary();
}

const ui::AdaptiveColor& rewardsWarningInk()
{
    return T::negative();
}

const ui::AdaptiveColor& rewardsResultInk()
{
    return T::inkSecondary();
}

const ui::AdaptiveColor& rewardsFieldFill()
{
    return T::controlFill();
}

QWidget* makeProgramBadge(const QString& programId, double size, QWidget* parent)
{
    return new LoyaltyBadgeView(programId, size, parent);
}

// Lays out the two columns around the rule and leaves both figures blank until setFigures() is
// called.
RewardsTotalsCard::RewardsTotalsCard(const QString& leftCaption, const QString& rightCaption, double figureSize,
                                     QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, T::spacing::l, 0, T::spacing::l);
    row->setSpacing(0);
    // The figure parameter is a reference to the member pointer, so each call fills m_left or
    // m_right itself. The calls append to the row, so their order is the order on screen.
    const auto column = [&](const QString& caption, ui::Figure*& figure) {
        auto* box = new QWidget(this);
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(T::spacing::xl, 0, T::spacing::xl, 0);
        stack->setSpacing(T::spacing::xxs);
        auto* label = new ui::KitLabel(caption, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), box);
        label->setMinimumScale(0.85);
        stack->addWidget(label);
        figure = new ui::Figure(QString(), figureSize, box);
        stack->addWidget(figure);
        // Both columns get stretch 1 and the rule gets none, so the rule keeps its fixed width
        // whatever the card's width.
        row->addWidget(box, 1);
    };
    column(leftCaption, m_left);
    // This widget has no content of its own: it holds a place in the layout, and paintEvent()
    // draws the hairline from its geometry.
    m_rule = new QWidget(this);
    m_rule->setFixedWidth(T::dividerLine::thickness);
    row->addWidget(m_rule);
    column(rightCaption, m_right);
    m_left->setObjectName(QStringLiteral("totalsLeft"));
    m_right->setObjectName(QStringLiteral("totalsRight"));
}

void RewardsTotalsCard::setFigures(const QString& left, const QString& right)
{
    m_left->setText(left);
    m_right->setText(right);
}

QString RewardsTotalsCard::leftFigure() const { return m_left->text(); }
QString RewardsTotalsCard::rightFigure() const { return m_right->text(); }

void RewardsTotalsCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    // The surface goes down first; painted after the hairline it would cover it.
    ui::paint::drawSurface(painter, QRectF(rect()), T::surfaceCard::largeRadius, ctx.color(T::surface()));
    const QRect rule = m_rule->geometry();
    // The line stops 2 short of the rule's height at each end: a rule at y 16 and 40 high gives a
    // line from 18 to 54.
    painter.fillRect(QRectF(rule.x(), rule.y() + 2, 1, rule.height() - 4), ctx.color(T::divider()));
}

QWidget* makeRewardsNote(const QString& text, Qt::Alignment alignment, QWidget* parent)
{
    auto* note = new RewardsSurface(parent);
    note->setMinimumHeight(T::rewards::noteMinHeight);
    auto* layout = new QVBoxLayout(note);
    layout->setContentsMargins(T::spacing::xl, T::spacing::l, T::spacing::xl, T::spacing::l);
    auto* label = new ui::ThemedLabel(text, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), note);
    // Plain text keeps characters that look like markup visible as typed, where Qt's automatic
    // format could interpret them.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumHeight(1);  // a wrapping label would otherwise reserve its narrowest height
    // Vertical centring is added here, so a caller passes just the horizontal part.
    label->setAlignment(alignment | Qt::AlignVCenter);
    layout->addWidget(label);
    return note;
}

}  // namespace pennrook::features::rewards

#include "moc_RewardSheetParts.cpp"
