/*
 * Builds the rows of the rewards page and the pieces they are made of, along with the content of a
 * summary tile. RewardCardRow takes its card and figures in the constructor and does not refresh
 * them, so a changed card needs a new row; rollFrom() then lets that row's numbers start from
 * those of the row it replaces. The owner sets onOpen, onMiles and makeMenu after construction,
 * and each is checked before use, so any may stay empty. The chip and the waiver bar paint
 * themselves and work out their own mirrored positions for right-to-left layouts.
 */
#include "features/rewards/RewardRows.h"

#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "model/cards/CardInspection.h"
#include "model/rewards/RewardsOverview.h"
#include "ui/Accent.h"
#include "ui/DesignTokens.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/page/TxCardThumb.h"
#include "ui/tokens/Rewards.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::rewards {

namespace T = ui::DesignTokens;
namespace overview = model::rewards;
using locale::localize;
using ui::FontWeight;

namespace {

constexpr double kRewardChipWidth = T::rewards::rewardChipWidth;
constexpr double kRewardChipHeight = T::rewards::rewardChipHeight;
constexpr double kRewardChipPadding = T::rewards::rewardChipPadding;
constexpr double kRewardFiguresWidth = T::rewards::rewardFiguresWidth;
constexpr double kRewardThumbWidth = T::rewards::rewardThumbWidth;
constexpr double kWaiverBarHeight = T::rewards::waiverBarHeight;

// The trailing chevron of a row that opens something.
class RewardRowChevron : public QWidget {
public:
    explicit RewardRowChevron(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(T::rewards::chevronWidth, T::rewards::chevronHeight);
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        ui::paintSymbolForDirection(painter, QRectF(rect()), QStringLiteral("chevron.right"),
                                    ui::scaledSize(T::rewards::chevronSymbolSize),
                                    FontWeight::semibold, ctx.color(T::inkTertiary()), ctx.direction);
    }
};

// One figure over its label, trailing: the points or the cashback of a card.
QWidget* rewardFigureBlock(const QString& value, const QString& label, ui::AnimatedNumber** number, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::textStack::spacing);
    // The figure is a child of the block, and its pointer also goes out through number so that the
    // row can read and animate it later. It must not be used after the block is deleted.
    auto* figure = new ui::AnimatedNumber(value, block);
    figure->setTextFont(ui::kitFont(T::typeSize::body, FontWeight::semibold));
    figure->setColor(T::inkPrimary());
    figure->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    column->addWidget(figure, 0, Qt::AlignTrailing);
    auto* caption = new ui::KitLabel(label, T::typeSize::footnote, FontWeight::regular, T::inkTertiary(), block);
    caption->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    column->addWidget(caption, 0, Qt::AlignTrailing);
    *number = figure;
    return block;
}

}  // namespace

// ---- SummaryTileContent

SummaryTileContent::SummaryTileContent(QWidget* parent)
    : QWidget(parent), m_detailColor(T::inkTertiary())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_caption = new ui::KitLabel({}, T::typeSize::callout, FontWeight::regular, T::inkTertiary(), this);
    m_caption->setObjectName(QStringLiteral("tileCaption"));
    column->addWidget(m_caption);
    column->addSpacing(T::spacing::xxs);
    m_value = new ui::Figure({}, 24, this);
    m_value->setObjectName(QStringLiteral("tileValue"));
    column->addWidget(m_value);
    column->addSpacing(T::spacing::s);
    m_detail = new ui::ThemedLabel({}, T::typeSize::callout, FontWeight::regular, m_detailColor, ui::TextLines::wrapped, this);
    m_detail->setObjectName(QStringLiteral("tileDetail"));
    column->addWidget(m_detail);
    // Takes up the spare height, so the caption and value stay at the top however tall the tile is
    // or however many lines the detail needs.
    column->addStretch(1);
}

void SummaryTileContent::setContent(const QString& caption, const QString& value, const QString& detail,
                                    const ui::AdaptiveColor& detailColor)
{
    m_caption->setText(caption);
    m_value->setText(value);
    m_detail->setText(detail);
    // Kept beside the label only so that detailColor() can report it; the label has to be given
    // the colour as well.
    m_detailColor = detailColor;
    m_detail->setColor(detailColor);
}

// The three texts are read back from the labels, so there is no second copy that could fall out of
// step.
QString SummaryTileContent::caption() const { return m_caption->text(); }
QString SummaryTileContent::value() const { return m_value->text(); }
QString SummaryTileContent::detail() const { return m_detail->text(); }

// ---- MilesChip

MilesChip::MilesChip(QWidget* parent) : ui::KitButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setLabel(localize(u"rewards.milesProgramsTitle"));
    // The frame has one size for every card, which keeps the chips of different rows in one
    // column. Only the shape painted inside it follows the length of the text.
    setFixedSize(int(kRewardChipWidth), int(kRewardChipHeight));
}

void MilesChip::setNames(const QStringList& names)
{
    m_names = names;
    // A repaint is enough: the names change the painted shape but not the widget's size, so no
    // layout has to run.
    update();
}

QString MilesChip::shownText() const
{
    return m_names.isEmpty() ? localize(u"rewards.milesProgramsEmptyHint") : overview::milesChipText(m_names);
}

QSize MilesChip::sizeHint() const { return {int(kRewardChipWidth), int(kRewardChipHeight)}; }

// The area the chip really covers inside its fixed frame; a hint covers the whole frame. With a
// padding of 10, a symbol of 14, a gap of 4 and a text of 60, the chip wants 98; in a frame 140
// wide it then starts at x = 42, or at 0 in a right-to-left layout.
QRectF MilesChip::shapeRect() const
{
    if (isHint()) return QRectF(rect());
    const QFont font = ui::kitFont(T::rewards::milesChipTextSize);
    const double symbol = ui::symbolBoxSize(ui::scaledSize(T::rewards::milesChipSymbolSize));
    const double wanted = kRewardChipPadding * 2 + symbol + T::rewards::milesChipGap + ui::paint::textWidth(font, shownText());
    // Long names cannot push the chip past its frame. The text box in paintButton() is what gets
    // narrower then.
    const double w = std::min<double>(width(), wanted);
    // The chip keeps to the trailing end of its frame.
    const double x = layoutDirection() == Qt::RightToLeft ? 0 : width() - w;
    return {x, 0, w, double(height())};
}

// Half the height matches the capsule that paintButton() fills; a hint has no rounded shape.
double MilesChip::shapeRadius() const { return isHint() ? 0 : height() / 2.0; }

void MilesChip::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    // A hint is bare text at the trailing end, without fill or symbol.
    if (isHint()) {
        ui::paint::drawTextLine(painter, QRectF(rect()), shownText(), ui::kitFont(T::typeSize::subheadline),
                                ctx.color(T::inkTertiary()), Qt::AlignTrailing | Qt::AlignVCenter);
        return;
    }
    const QRectF chip = shapeRect();
    ui::paint::fillPath(painter, ui::paint::capsule(chip), ctx.color(T::chipFill()));
    const QColor ink = ctx.color(T::inkSecondary());
    // Symbol size, gap, padding and font must be the ones shapeRect() measures with. Only then is
    // the text left exactly its own width: 98 less 20 of padding, 14 of symbol and 4 of gap is 60.
    const double symbol = ui::symbolBoxSize(ui::scaledSize(T::rewards::milesChipSymbolSize));
    constexpr double gap = T::rewards::milesChipGap;
    QRectF inner = chip.adjusted(kRewardChipPadding, 0, -kRewardChipPadding, 0);
    QRectF symbolBox(inner.left(), chip.center().y() - symbol / 2, symbol, symbol);
    QRectF textBox(inner.left() + symbol + gap, chip.top(), inner.width() - symbol - gap, chip.height());
    // Mirrored, the symbol sits at the right end and the text box, whose width is unchanged, moves
    // left to start at the inner edge.
    if (ctx.rightToLeft()) {
        symbolBox.moveRight(inner.right());
        textBox.moveRight(inner.right() - symbol - gap);
    }
    ui::paintSymbolForDirection(painter, symbolBox, QStringLiteral("airplane"),
                                ui::scaledSize(T::rewards::milesChipSymbolSize), FontWeight::semibold,
                                ink, ctx.direction);
    ui::paint::drawTextLine(painter, textBox, shownText(), ui::kitFont(T::rewards::milesChipTextSize), ink, Qt::AlignLeading | Qt::AlignVCenter);
}

// ---- WaiverProgressView

WaiverProgressView::WaiverProgressView(QWidget* parent) : QWidget(parent)
{
    // The height is held to sizeHint(), which leaves room for the bar and one line of text; the
    // width takes what the layout gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::followTheme(this);
}

void WaiverProgressView::setProgress(const model::WaiverProgress& progress)
{
    m_progress = progress;
    update();
}

// Reaching the threshold exactly counts as met. The bar's colour and the status text both ask this
// method and not the percentage, so they cannot disagree.
bool WaiverProgressView::isMet() const { return m_progress.threshold <= m_progress.spent; }

// While the threshold is not reached, the text names what is still to be spent: 750 of 1000 leaves
// 250.
QString WaiverProgressView::statusText() const
{
    if (isMet()) return localize(u"cards.annualFeeWaiverMet");
    return localize(u"cards.annualFeeWaiverRemaining",
                    {{u"amount", currency::formatMoney(std::max(m_progress.threshold - m_progress.spent, 0.0))}});
}

QSize WaiverProgressView::sizeHint() const
{
    // Bar, a gap of 5 and one line of footnote text, rounded up so that the line is not cut.
    // paintEvent() uses the same gap for the top of its text, so the two must change together.
    return {200, int(std::ceil(kWaiverBarHeight + 5 + ui::paint::lineHeight(ui::kitFont(T::typeSize::footnote))))};
}

// The row may squeeze the view well below its preferred width; paintEvent() then leaves out the
// amounts.
QSize WaiverProgressView::minimumSizeHint() const { return {40, sizeHint().height()}; }

void WaiverProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QRectF track(0, 0, width(), kWaiverBarHeight);
    ui::paint::fillPath(painter, ui::paint::capsule(track), ctx.color(T::chipFill()));
    QRectF filled(0, 0, ui::LineBar::filledWidth(m_progress.percent, width(), kWaiverBarHeight), kWaiverBarHeight);
    // In a right-to-left layout the bar fills from the right end.
    if (ctx.rightToLeft()) filled.moveRight(track.right());
    ui::paint::fillPath(painter, ui::paint::capsule(filled), isMet() ? ctx.color(T::positive()) : ctx.accentFill());

    const QFont font = ui::kitFont(T::typeSize::footnote);
    const double lineTop = kWaiverBarHeight + 5;
    const QRectF line(0, lineTop, width(), height() - lineTop);
    const QString status = statusText();
    const QString spent = currency::formatMoney(m_progress.spent);
    const QString of = localize(u"cards.annualFeeWaiverOf", {{u"threshold", currency::formatMoney(m_progress.threshold)}});
    // The amounts are measured as one group: the sum spent, a gap of 4, then the text with the
    // threshold.
    const double trailing = ui::paint::textWidth(font, spent) + 4 + ui::paint::textWidth(font, of);
    const double statusWidth = ui::paint::textWidth(font, status);
    // The amounts are drawn only if they fit beside the status with 8 to spare. With a status of
    // 120 and amounts of 50 and 80, the group is 134 wide and the line needs 262; at 260 only the
    // status is drawn.
    if (statusWidth + 8 + trailing <= width()) {
        ui::paint::drawTextLine(painter, line, status, font, ctx.color(T::inkTertiary()), Qt::AlignLeading | Qt::AlignVCenter);
        // Laid out inward from the trailing edge. In a width of 300, with texts of 80 and 50, the
        // threshold starts at 220 and the amount spent at 166.
        QRectF ofBox(width() - ui::paint::textWidth(font, of), lineTop, ui::paint::textWidth(font, of), line.height());
        QRectF spentBox(ofBox.left() - 4 - ui::paint::textWidth(font, spent), lineTop, ui::paint::textWidth(font, spent),
                        line.height());
        // The mirror image: the threshold starts at 0 and, with the widths above, the amount spent
        // at 84, while the status is drawn from the right.
        if (ctx.rightToLeft()) {
            ofBox.moveLeft(0);
            spentBox.moveLeft(ofBox.right() + 4);
        }
        ui::paint::drawTextLine(painter, spentBox, spent, font, ctx.color(T::inkSecondary()), Qt::AlignCenter);
        ui::paint::drawTextLine(painter, ofBox, of, font, ctx.color(T::inkTertiary()), Qt::AlignCenter);
    } else {
        ui::paint::drawTextLine(painter, line, status, font, ctx.color(T::inkTertiary()), Qt::AlignLeading | Qt::AlignVCenter);
    }
}

// ---- RewardCardRow

RewardCardRow::RewardCardRow(const CardServices* cards, const model::CreditLine& line,
                             const model::rewards::RewardFigures& figures, qint64 daysUntilFee, QWidget* parent)
    : QWidget(parent), m_line(line), m_feeNear(overview::feeIsNear(daysUntilFee))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(T::rewards::rewardRowMinHeight);
    setAttribute(Qt::WA_Hover);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(T::spacing::xl, T::spacing::ml, T::spacing::xl, T::spacing::ml);
    outer->setSpacing(T::spacing::s);
    auto* row = new QHBoxLayout;
    row->setSpacing(T::spacing::l);
    outer->addLayout(row);

    auto* thumb = new transactions::TxCardThumb(cards, line, kRewardThumbWidth, this);
    row->addWidget(thumb, 0, Qt::AlignVCenter);

    auto* names = new QVBoxLayout;
    names->setSpacing(T::textStack::spacing);
    auto* name = new ui::KitLabel(model::displayName(line), T::typeSize::body, FontWeight::regular, T::inkPrimary(), this);
    name->setObjectName(QStringLiteral("rewardCardName"));
    names->addWidget(name);
    // Whether the fee is near is settled from daysUntilFee at construction. The colour does not
    // change as days pass while the row stands.
    m_fee = new ui::KitLabel(overview::feeLine(line), T::typeSize::footnote, FontWeight::regular,
                             m_feeNear ? T::negative() : T::inkTertiary(), this);
    m_fee->setObjectName(QStringLiteral("rewardFeeLine"));
    names->addWidget(m_fee);
    row->addLayout(names, 1);

    // For a card that earns no rewards the chip is not made and milesChip() returns null, so
    // callers have to check it.
    if (overview::earnsRewards(line)) {
        m_chip = new MilesChip(this);
        m_chip->setObjectName(QStringLiteral("rewardMilesChip"));
        m_chip->setNames(overview::milesProgramNames(line));
        // The callback is looked up at the click and not captured now, because it is not set yet
        // while the constructor runs.
        connect(m_chip, &QAbstractButton::clicked, this, [this] {
            if (onMiles) onMiles();
        });
        row->addWidget(m_chip, 0, Qt::AlignVCenter);
    }

    auto* figuresColumn = new QWidget(this);
    // The fixed width keeps the chips and figures of all rows aligned, whether a card shows two
    // figures, one or none.
    figuresColumn->setFixedWidth(int(kRewardFiguresWidth));
    auto* figuresLayout = new QVBoxLayout(figuresColumn);
    figuresLayout->setContentsMargins(0, 0, 0, 0);
    figuresLayout->setSpacing(T::spacing::xs);
    ui::AnimatedNumber* number = nullptr;
    // Recorded with the same two tests that decide the blocks below, so m_figures holds one entry
    // for each true value, points before cashback. rollFrom() depends on that order.
    m_figureKinds = {overview::earnsPoints(line), overview::earnsCashback(line)};
    if (overview::earnsPoints(line)) {
        figuresLayout->addWidget(rewardFigureBlock(model::cards::pointsText(figures.totalPoints),
                                                   localize(u"cards.pointsLabel"), &number, figuresColumn),
                                 0, Qt::AlignTrailing);
        m_figures.append(number);
    }
    if (overview::earnsCashback(line)) {
        figuresLayout->addWidget(rewardFigureBlock(currency::formatMoney(figures.totalCashback),
                                                   localize(u"cards.cashbackLabel"), &number, figuresColumn),
                                 0, Qt::AlignTrailing);
        m_figures.append(number);
    }
    row->addWidget(figuresColumn, 0, Qt::AlignVCenter);
    row->addWidget(new RewardRowChevron(this), 0, Qt::AlignVCenter);

    // m_waiver stays null when the card has no annual fee or no progress can be given. The
    // progress is worked out once, with the exchange snapshot of this moment; the row does not
    // follow later rates.
    if (overview::hasAnnualFee(line))
        if (const auto progress = model::annualFeeWaiverProgress(line, *currency::FxContext::shared().snapshot())) {
            m_waiver = new WaiverProgressView(this);
            m_waiver->setObjectName(QStringLiteral("rewardWaiver"));
            m_waiver->setProgress(*progress);
            auto* bar = new QHBoxLayout;
            // Under the name column: the card face's width and the row's spacing on the leading side.
            bar->setContentsMargins(int(kRewardThumbWidth) + T::spacing::l, 0, T::rewards::barTrailingPadding, 0);
            bar->addWidget(m_waiver);
            outer->addLayout(bar);
        }
    ui::followTheme(this);
}

QString RewardCardRow::feeText() const { return m_fee->text(); }

QStringList RewardCardRow::figureTexts() const
{
    QStringList texts;
    for (const ui::AnimatedNumber* n : m_figures) texts.append(n->text());
    return texts;
}

// Both rows must be alive during the call, but nothing of the old one is kept, so it may be
// deleted right afterwards.
void RewardCardRow::rollFrom(const RewardCardRow& before)
{
    // The kinds are compared because a count alone would mislead: a row with only points and a row
    // with only cashback both have one figure, and points would roll into money. Equal sizes keep
    // the index below valid in both lists.
    if (before.m_figureKinds != m_figureKinds || before.m_figures.size() != m_figures.size()) return;
    for (qsizetype i = 0; i < m_figures.size(); ++i) {
        ui::AnimatedNumber* figure = m_figures[i];
        // Read before the animation is put back to the old text, because the figure's own text is
        // the target. For a change from 1,200 to 1,450, the figure is set to 1,200 without motion
        // and then given 1,450 again.
        const QString now = figure->text();
        const QString shown = before.m_figures[i]->text();
        if (now == shown) continue;
        // The figure starts from the shown text (nothing rolls to it) and rolls on to its own.
        figure->animation()->setText(shown, false);
        figure->setText(now);
    }
}

void RewardCardRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the position is checked: dragging off the row before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen) onOpen();
}

void RewardCardRow::contextMenuEvent(QContextMenuEvent* event)
{
    if (!makeMenu) return;
    // makeMenu must return a new heap-allocated menu on each call, since the menu deletes itself
    // on closing. popup() returns while the menu is still open, so it could not be deleted here.
    QMenu* menu = makeMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Moving onto a child such as the chip does not leave the row, so the highlight stays while the
// pointer is anywhere inside it.
void RewardCardRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void RewardCardRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

// Only the hover highlight is painted here. Qt paints child widgets after their parent, so names,
// chip and figures lie on top of it.
void RewardCardRow::paintEvent(QPaintEvent*)
{
    if (!m_hovered) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The highlight is inset from the row's edges: in a row of 400 by 60 it covers 392 by 56,
    // starting at (4, 2).
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()).adjusted(4, 2, -4, -2), T::radius::block),
                        ui::PaintContext::current(this).color(T::hoverFill()));
}

}  // namespace pennrook::features::rewards

#include "moc_RewardRows.cpp"
