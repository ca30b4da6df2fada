/*
 * Shows a price history as a filled line with a marker, a header with one price, and the first and
 * last dates below. New data enters through setData, which stores it, derives the scale and then
 * rebuilds both chart and header. Mouse events of the chart reach the card through an event
 * filter, which turns the pointer's position into an index in the point list. That hover index is
 * the state shared by header and marker: while it is set both show that point, otherwise both fall
 * back to the latest. Moving it only repaints the chart, since the drawing callbacks read the
 * card's fields when they run.
 */
#include "features/assets/AssetPriceHistoryCard.h"

#include "locale/Localize.h"
#include "model/assets/AssetTexts.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Surface.h"
#include "ui/Theme.h"
#include "ui/charts/ChartLayout.h"
#include "ui/charts/ChartScales.h"
#include "ui/charts/ChartView.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/tokens/Assets.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::assets {

namespace {

namespace T = ui::DesignTokens;
using ui::FontWeight;

constexpr int kHistoryChartHeight = T::assets::historyChartHeight;
constexpr double kHistoryLineWidth = T::assets::historyLineWidth;
constexpr double kHistoryMarkerSize = T::assets::historyMarkerSize;
constexpr int kHistoryGridTicks = 3;
constexpr double kHistoryTitleSize = T::assets::historyTitleSize;
constexpr double kHistoryDateSize = T::assets::historyDateSize;

// The scale decides the colour for the whole chart, so line, area and marker agree: negative when
// it reports a fall, the info colour for a rise and for an unchanged price.
ui::AdaptiveColor historyColor(const model::assets::PriceChartScale& scale)
{
    return scale.falls ? T::negative() : T::info();
}

}  // namespace

AssetPriceHistoryCard::AssetPriceHistoryCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("priceHistoryCard"));
    ui::followTheme(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::spacing::xl, T::spacing::block, T::spacing::xl, T::spacing::l);
    column->setSpacing(T::spacing::ml);

    auto* header = new QHBoxLayout;
    header->setSpacing(T::spacing::m);
    header->addWidget(new ui::ThemedLabel(locale::localize(u"price.history30"), kHistoryTitleSize, FontWeight::semibold,
                                          T::inkPrimary(), ui::TextLines::single, this));
    header->addStretch(1);
    m_header = new ui::ThemedLabel(QString(), T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(),
                                   ui::TextLines::single, this);
    m_header->setObjectName(QStringLiteral("priceHistoryValue"));
    // Fixed to plain text so that Qt does not inspect the price text for markup and render it as
    // rich text.
    m_header->setTextFormat(Qt::PlainText);
    header->addWidget(m_header);
    column->addLayout(header);

    m_empty = new ui::ThemedLabel(locale::localize(u"price.noHistory"), T::typeSize::subheadline, FontWeight::regular,
                                  T::inkTertiary(), ui::TextLines::wrapped, this);
    m_empty->setObjectName(QStringLiteral("priceHistoryEmpty"));
    column->addWidget(m_empty);

    m_chart = new ui::charts::ChartView(this);
    m_chart->setObjectName(QStringLiteral("priceHistoryChart"));
    m_chart->setFixedHeight(kHistoryChartHeight);
    // Without tracking, Qt sends move events only while a button is held, and plain hovering would
    // not reach the filter installed below.
    m_chart->setMouseTracking(true);
    m_chart->installEventFilter(this);
    column->addWidget(m_chart);

    m_dates = new QWidget(this);
    auto* dates = new QHBoxLayout(m_dates);
    dates->setContentsMargins(0, 0, 0, 0);
    m_firstDate = new ui::ThemedLabel(QString(), kHistoryDateSize, FontWeight::regular, T::inkTertiary(),
                                      ui::TextLines::single, m_dates);
    m_lastDate = new ui::ThemedLabel(QString(), kHistoryDateSize, FontWeight::regular, T::inkTertiary(),
                                     ui::TextLines::single, m_dates);
    dates->addWidget(m_firstDate);
    dates->addStretch(1);
    dates->addWidget(m_lastDate);
    column->addWidget(m_dates);
    // Running the normal update with no points puts a new card into its empty state, with chart
    // and dates hidden, before any real data arrives. It comes last because it touches all the
    // widgets created above.
    setData({}, QString(), {}, model::calendar::Clock::system());
}

// The order counts: the scale is derived from the new points, and the hover index checked against
// them, before chart and header are refreshed from these fields. The asset and clock are stored as
// well, because price and date texts are formatted again on each hover.
void AssetPriceHistoryCard::setData(const model::Asset& asset, const QString& priceCurrency,
                                    QList<model::assets::PriceHistoryPoint> points, const model::calendar::Clock& clock)
{
    m_asset = asset;
    m_currency = priceCurrency;
    m_points = std::move(points);
    m_clock = clock;
    m_scale = model::assets::priceChartScale(m_points);
    // A hover survives new data as long as its index still exists. Index 29 is dropped when only
    // 10 points arrive, while index 5 stays and now refers to the sixth new point.
    if (m_hoverIndex && *m_hoverIndex >= m_points.size()) m_hoverIndex.reset();
    const bool chart = showsChart();
    m_empty->setVisible(!chart);
    m_chart->setVisible(chart);
    m_dates->setVisible(chart);
    // The guard also protects front() and back(), which must not be called on an empty list.
    if (chart) {
        m_firstDate->setText(model::assets::historyDateText(m_points.front().date, m_clock));
        m_lastDate->setText(model::assets::historyDateText(m_points.back().date, m_clock));
    }
    rebuildChart();
    refreshHeader();
}

// A line needs two points. With a single one the empty message is shown instead, though the header
// still gives that point's price.
bool AssetPriceHistoryCard::showsChart() const { return m_points.size() >= 2; }

QString AssetPriceHistoryCard::priceText(double price) const
{
    return model::assets::assetPriceText(m_currency, &m_asset, price);
}

// Gives date and price for a hovered point, the price alone for the latest point when nothing is
// hovered, and an empty text without points.
QString AssetPriceHistoryCard::headerText() const
{
    if (m_hoverIndex && *m_hoverIndex >= 0 && *m_hoverIndex < m_points.size()) {
        const auto& p = m_points[*m_hoverIndex];
        return model::assets::historyDateText(p.date, m_clock) + QStringLiteral(" \u00B7 ") + priceText(p.price);
    }
    if (!m_points.isEmpty()) return priceText(m_points.back().price);
    return {};
}

void AssetPriceHistoryCard::refreshHeader()
{
    const bool selected = m_hoverIndex && *m_hoverIndex < m_points.size();
    m_header->setDesignSize(T::typeSize::subheadline, selected ? FontWeight::semibold : FontWeight::regular);
    m_header->setColor(selected ? T::inkSecondary() : T::inkTertiary());
    m_header->setText(headerText());
}

// Builds the whole chart description anew from the stored points and scale, so it has to run
// whenever either changes. A change of hover does not need it.
void AssetPriceHistoryCard::rebuildChart()
{
    namespace charts = ui::charts;
    charts::ChartSpec spec;
    spec.title = locale::localize(u"price.history30");
    spec.hoverRule = false;
    spec.selection = charts::SelectionKind::none;
    spec.backdrop = T::cardSurface();
    spec.y.kind = charts::AxisKind::hidden;
    spec.y.includeZero = false;
    // The vertical range comes from the price scale and leaves zero out, so small movements of a
    // high price remain visible.
    spec.y.lower = m_scale.lower();
    spec.y.upper = m_scale.upper();
    spec.x.kind = charts::AxisKind::hidden;
    spec.x.gridLines = false;
    spec.x.includeZero = false;
    spec.x.lower = 0;
    spec.x.upper = m_scale.lastIndex;
    // Room for the marker's dot at either end.
    spec.x.insetStart = kHistoryMarkerSize / 2;
    spec.x.insetEnd = kHistoryMarkerSize / 2;

    const ui::AdaptiveColor colour = historyColor(m_scale);
    charts::ChartSeries area;
    area.kind = charts::MarkKind::area;
    area.name = locale::localize(u"price.history30");
    area.color = colour;
    area.interpolation = charts::Interpolation::monotone;
    // The fill ends at the lower bound of the visible range instead of at zero, which lies outside
    // the range for most price levels.
    area.areaBase = m_scale.lower();
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        // The horizontal value is the position in the list, not the date: three points sit at 0, 1
        // and 2 with equal spacing even if days are missing between them. This is also what lets a
        // pointer position be turned back into an index.
        const QString date = model::assets::historyDateText(m_points[i].date, m_clock);
        area.points.append({double(i), m_points[i].price, m_points[i].date, date, std::nullopt,
                            date + QStringLiteral(", ") + priceText(m_points[i].price)});
    }
    // The line starts as a copy of the area, so both follow the same points, colour and
    // interpolation; only the kind, the width and the base differ.
    charts::ChartSeries line = area;
    line.kind = charts::MarkKind::line;
    line.lineWidth = kHistoryLineWidth;
    line.areaBase.reset();
    spec.series = {area, line};

    // Captures the card itself and reads its scale and the chart's current layout at paint time,
    // so the grid follows a resize without a new spec.
    spec.background = [this](QPainter& painter, const QRectF& plot, const ui::PaintContext& ctx) {
        const charts::NiceDomain domain = charts::niceDomain(m_scale.lower(), m_scale.upper(), kHistoryGridTicks, false);
        const charts::LinearScale& y = m_chart->chartLayout().y;
        painter.save();
        painter.setPen(QPen(ctx.color(T::divider()), 1));
        for (const double v : domain.ticks) {
            // The chosen ticks may reach past the price range. With a range of 98 to 103 and ticks
            // at 95, 100 and 105, only the line at 100 is drawn.
            if (v < m_scale.lower() || v > m_scale.upper()) continue;
            // Centres the line on a pixel row so that a pen of width 1 stays sharp: 41.3 rounds to
            // 41 and becomes 41.5, covering 41 to 42.
            const double at = std::round(y.map(v)) + 0.5;
            painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
        }
        painter.restore();
    };
    spec.overlay = [this, colour](QPainter& painter, const QRectF&, const ui::PaintContext& ctx) {
        if (m_points.isEmpty()) return;
        // Without a valid hover the marker rests on the last point, index 29 of 30, matching the
        // price in the header.
        const int index = m_hoverIndex && *m_hoverIndex < m_points.size() ? *m_hoverIndex : int(m_points.size()) - 1;
        const charts::ChartLayout& layout = m_chart->chartLayout();
        const QPointF at(layout.x.map(index), layout.y.map(m_points[index].price));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ctx.color(colour));
        painter.drawEllipse(at, kHistoryMarkerSize / 2, kHistoryMarkerSize / 2);
        painter.restore();
    };
    m_chart->setSpec(std::move(spec));
    m_chart->update();
}

// Mouse moves arrive far more often than the nearest point changes, so an equal index returns
// early and saves the text update and repaint.
void AssetPriceHistoryCard::setHoverIndex(std::optional<int> index)
{
    if (index == m_hoverIndex) return;
    m_hoverIndex = index;
    refreshHeader();
    m_chart->update();
}

// Takes a horizontal position in the chart widget's coordinates, or nothing once the pointer has
// left, which brings back the latest price.
void AssetPriceHistoryCard::hoverAt(std::optional<double> plotX)
{
    if (!plotX) {
        setHoverIndex(std::nullopt);
        return;
    }
    const ui::charts::ChartLayout& layout = m_chart->chartLayout();
    // Before the chart has been laid out there is no plot to map the position through, so the
    // hover stays as it was.
    if (layout.plot.isEmpty()) return;
    const std::optional<int> index = model::assets::priceChartIndexAt(layout.x.invert(*plotX), int(m_points.size()));
    // The inverted position is generally fractional, and the model turns it into an index using
    // the number of points. If it finds none, the previous hover is kept.
    if (index) setHoverIndex(index);
}

bool AssetPriceHistoryCard::eventFilter(QObject* watched, QEvent* event)
{
    // The chart's events are only observed here and then passed on to the base class, so the chart
    // still handles them itself. The cast relies on the type check before it.
    if (watched == m_chart) {
        if (event->type() == QEvent::MouseMove) hoverAt(static_cast<QMouseEvent*>(event)->position().x());
        else if (event->type() == QEvent::Leave) hoverAt(std::nullopt);
    }
    return QWidget::eventFilter(watched, event);
}

void AssetPriceHistoryCard::paintEvent(QPaintEvent*)
{
    ui::paintSurface(*this, T::surfaceCard::largeRadius, T::cardSurface());
}

}  // namespace pennrook::features::assets

#include "moc_AssetPriceHistoryCard.cpp"
