/*
 * Builds the widgets of an asset summary: a two-column card, a bar split by share, the legend that
 * names the shares and a header for a column of assets. The card, legend and header are put
 * together once in their constructors from child widgets and layouts, and painting is left to
 * those children. The bar instead paints itself from a stored list of parts, which can be replaced
 * later. Its geometry comes from the shared segment helper, both for painting and for callers that
 * ask for the segments.
 */
#include "ui/page/AssetSummary.h"

#include "ui/Theme.h"
#include "ui/controls/ColorDot.h"
#include "ui/controls/CurrencyTiles.h"
#include "ui/controls/Figures.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Kit.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

using ui::DesignTokens::inkPrimary;
using ui::DesignTokens::inkSecondary;
using ui::DesignTokens::inkTertiary;
using ui::FontWeight;
using ui::TextLines;

namespace assetSummaryMetrics = ui::DesignTokens::assetSummary;

AssetSummaryLabel::AssetSummaryLabel(const QString& text, QWidget* parent)
    : ThemedLabel(text, assetSummaryMetrics::captionSize, FontWeight::regular, inkTertiary(), TextLines::single, parent)
{
}

// The card starts with two empty columns, to be filled through m_leading and m_trailing. The
// leading column keeps a fixed width, while the trailing one has the stretch and takes up the
// remaining width.
AssetSummaryCard::AssetSummaryCard(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::DesignTokens::spacing::xxxl);
    m_leadingColumn = new QWidget(content);
    m_leadingColumn->setFixedWidth(int(kLeadingWidth));
    m_leading = new QVBoxLayout(m_leadingColumn);
    m_leading->setContentsMargins(0, 0, 0, 0);
    m_leading->setSpacing(ui::DesignTokens::spacing::xxs);
    m_leading->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_trailingColumn = new QWidget(content);
    m_trailingColumn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_trailing = new QVBoxLayout(m_trailingColumn);
    m_trailing->setContentsMargins(0, 0, 0, 0);
    m_trailing->setSpacing(0);
    row->addWidget(m_leadingColumn, 0, Qt::AlignVCenter);
    row->addWidget(m_trailingColumn, 1, Qt::AlignVCenter);
    outer->addWidget(new ui::Tile(content, assetSummaryMetrics::tilePadding, ui::DesignTokens::surfaceCard::radius, false, this));
}

// ---- AssetShareBar

AssetShareBar::AssetShareBar(QList<AssetShare> parts, double height, QWidget* parent)
    : QWidget(parent), m_parts(std::move(parts)), m_height(height)
{
    ui::followTheme(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Widget heights are whole numbers, so a fractional height is rounded up to keep the bar from
    // being cut off: 7.5 gives a widget 8 high, with the bar still painted 7.5 high from the top.
    setFixedHeight(int(std::ceil(height)));
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
}

void AssetShareBar::setParts(QList<AssetShare> parts)
{
    m_parts = std::move(parts);
    // A repaint is enough here, because the size of the bar depends on its height and not on its
    // parts.
    update();
}

// Returns an x and width pair for each segment, measured from the left and before any
// right-to-left mirroring. It makes the same helper call as paintEvent, so the two must change
// together to keep agreeing.
QList<std::pair<double, double>> AssetShareBar::segments(const QList<AssetShare>& parts, double width)
{
    QList<double> values;
    for (const AssetShare& p : parts) values.append(p.value);
    QList<std::pair<double, double>> out;
    for (const ui::ShareSegment& s : ui::shareBarSegments(values, values.size(), width)) out.append({s.x, s.width});
    return out;
}

QSize AssetShareBar::sizeHint() const { return QSize(100, int(std::ceil(m_height))); }

void AssetShareBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    QList<double> values;
    for (const AssetShare& p : m_parts) values.append(p.value);
    for (const ui::ShareSegment& s : ui::shareBarSegments(values, values.size(), width())) {
        // Mirrors the segment for right-to-left layouts: in a bar 200 wide, a segment at 0 with
        // width 50 moves to 200 - 0 - 50 = 150.
        const double x = ctx.rightToLeft() ? width() - s.x - s.width : s.x;
        // The segment names its part by colorIndex, so that must be a valid index into m_parts.
        // Half the height as radius gives rounded ends, and the colour is resolved on each paint
        // from the current context.
        ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(x, 0, s.width, m_height), m_height / 2),
                            ctx.color(m_parts.at(s.colorIndex).color));
    }
}

// ---- AssetLegend

AssetLegend::AssetLegend(const QList<Item>& items, QWidget* parent) : QWidget(parent), m_count(items.size())
{
    auto* flow = new ui::EntryFlowLayout(
        ui::geometry::FlowParams{assetSummaryMetrics::legendSpacing, assetSummaryMetrics::legendLineSpacing, false}, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Item& item : items) {
        // Dot, label and share sit in one widget, so the flow layout places them as a unit and
        // cannot break a line between them.
        auto* entry = new QWidget(this);
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(assetSummaryMetrics::legendEntrySpacing);
        const int dot = int(assetSummaryMetrics::legendDot);
        row->addWidget(new ui::ColorDot(item.color, QSize(dot, dot), entry), 0, Qt::AlignVCenter);
        row->addWidget(new ui::ThemedLabel(item.label, assetSummaryMetrics::legendTextSize, FontWeight::regular,
                                           inkSecondary(), TextLines::single, entry));
        row->addWidget(new ui::ThemedLabel(item.share, assetSummaryMetrics::legendTextSize, FontWeight::regular,
                                           inkTertiary(), TextLines::single, entry));
        flow->addWidget(entry);
    }
}

// ---- AssetColumnHeader

AssetColumnHeader::AssetColumnHeader(const QString& systemImage, const ui::AdaptiveColor& color, const QString& title,
                                     const QString& caption, const QString& amount, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::DesignTokens::spacing::l);
    row->addWidget(new ui::IconTile(systemImage, color, assetSummaryMetrics::headerTileSize,
                                    assetSummaryMetrics::headerTileRadius, this),
                   0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui::DesignTokens::textStack::spacing);
    auto* titleLabel = new ui::ThemedLabel(title, assetSummaryMetrics::headerTitleSize, FontWeight::semibold,
                                           inkPrimary(), TextLines::single, this);
    // Ignoring the width hint keeps a long title or caption from widening the header; both get the
    // width left over by the tile and the figure.
    titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* captionLabel = new ui::ThemedLabel(caption, assetSummaryMetrics::captionSize, FontWeight::regular,
                                             inkTertiary(), TextLines::single, this);
    captionLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(titleLabel);
    texts->addWidget(captionLabel);
    row->addLayout(texts, 1);
    row->addSpacing(ui::DesignTokens::spacing::m);
    auto* figure = new ui::Figure(amount, assetSummaryMetrics::headerAmountSize, this);
    // The amount keeps its hinted width, so the texts give way first when space is short.
    figure->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(figure, 0, Qt::AlignVCenter);
    // Joins the three texts into one name for assistive tools, such as "Cash, 3 items, $500".
    setAccessibleName(title + QStringLiteral(", ") + caption + QStringLiteral(", ") + amount);
}

}  // namespace pennrook::features

#include "moc_AssetSummary.cpp"
