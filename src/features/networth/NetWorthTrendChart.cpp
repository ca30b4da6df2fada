/*
 * Plots a list of values as an area with a line on top and marks one of them. setData() leads to
 * refresh(), which derives the geometry and hands a ChartView a full spec; the grid and the mark
 * are painted by callbacks in that spec, using the view's own layout. The x axis counts positions
 * in the list, not dates, so a click is turned back into an index and leaves as that point's key
 * through keyClicked(). The mark moves only when the owner answers with setData(). Points and
 * geometry must change together, because the geometry's indices are used on m_points.
 */
#include "features/networth/NetWorthTrendChart.h"

#include "currency/MoneyText.h"
#include "locale/FigureTexts.h"
#include "locale/Localize.h"
#include "ui/Accent.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"
#include "ui/charts/ChartLayout.h"
#include "ui/charts/ChartScales.h"
#include "ui/charts/ChartView.h"
#include "ui/tokens/NetWorth.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::features::networth {

namespace T = ui::DesignTokens;
using model::assets::HistoryPeriod;

namespace {

constexpr double kTrendLineWidth = T::networth::trendLineWidth;
constexpr double kTrendPlotInset = T::networth::trendPlotInset;
constexpr double kTrendDotSize = T::networth::trendDotSize;
constexpr double kTrendDotRing = T::networth::trendDotRing;
constexpr double kTrendRuleOpacity = T::networth::trendRuleOpacity;
constexpr double kTrendReadoutHeight = T::networth::trendReadoutHeight;
constexpr double kTrendReadoutPadding = T::networth::trendReadoutPadding;
constexpr double kTrendReadoutGap = T::networth::trendReadoutGap;
constexpr double kTrendReadoutOpacity = T::networth::trendReadoutOpacity;
constexpr double kTrendReadoutFont = T::networth::trendReadoutFont;
constexpr int kTrendGridTicks = 4;
// This chart's own look, stronger than the kit's charts: a deeper area and larger month labels.
constexpr double kTrendAreaTopOpacity = T::networth::trendAreaTopOpacity;
constexpr double kTrendAreaBottomOpacity = T::networth::trendAreaBottomOpacity;
constexpr double kTrendAxisFontSize = T::networth::trendAxisFontSize;

// A function and not a constant, so that the accent is read from the store at each use.
ui::AdaptiveColor trendAccent() { return ui::AccentStore::shared().color(); }

}  // namespace

NetWorthTrendChart::NetWorthTrendChart(QWidget* parent) : QWidget(parent), m_plot(new ui::charts::ChartView(this))
{
    setObjectName(QStringLiteral("netWorthTrendChart"));
    m_plot->setObjectName(QStringLiteral("netWorthTrendPlot"));
    // The plot covers the whole chart and gets the mouse events itself; the filter lets the chart
    // see them too.
    m_plot->installEventFilter(this);
    m_plot->setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    refresh();
}

// All three values are stored before refresh(), because the geometry needs the points and the key,
// and keyLabel() needs the period.
void NetWorthTrendChart::setData(const QList<model::assets::NetWorthOverview::Point>& points, const QString& activeKey,
                                 HistoryPeriod period)
{
    m_points = points;
    m_activeKey = activeKey;
    m_period = period;
    refresh();
}

// A yearly key serves as its own label; only monthly keys are turned into a short month name.
QString NetWorthTrendChart::keyLabel(const QString& key) const
{
    return m_period == HistoryPeriod::monthly ? locale::monthShortLabel(key) : key;
}

QString NetWorthTrendChart::readoutText() const
{
    if (!m_geometry.highlighted) return {};
    const model::assets::NetWorthOverview::Point& p = m_points[*m_geometry.highlighted];
    return keyLabel(p.key) + QStringLiteral(" \u00B7 ") + currency::formatMoney(p.value);
}

void NetWorthTrendChart::refresh()
{
    namespace charts = ui::charts;
    // Comes first, since the ranges, the tick positions and both painters read it.
    m_geometry = model::assets::NetWorthTrendGeometry::of(m_points, m_activeKey);

    charts::ChartSpec spec;
    spec.title = locale::localize(u"assets.netWorthTrend");
    // The view's own hover rule and selection are off; paintMarked() draws the mark and
    // eventFilter() handles the click.
    spec.hoverRule = false;
    spec.selection = charts::SelectionKind::none;
    spec.y.kind = charts::AxisKind::hidden;
    // Zero is not forced into the range, so values between 90 and 100 million are not pressed flat
    // against the top.
    spec.y.includeZero = false;
    spec.y.lower = m_geometry.yMin();
    spec.y.upper = m_geometry.yMax();
    spec.x.kind = charts::AxisKind::linear;
    spec.x.gridLines = false;
    spec.x.includeZero = false;
    // Point i stands at x = i, so twelve points run from 0 to 11 at even distances. The ticks
    // below use the same indices.
    spec.x.lower = 0;
    spec.x.upper = m_geometry.lastIndex;
    spec.x.insetStart = kTrendPlotInset;
    spec.x.insetEnd = kTrendPlotInset;
    QList<std::pair<double, QString>> ticks;
    for (const int i : m_geometry.labelIndices) ticks.append({double(i), keyLabel(m_points[i].key)});
    spec.x.ticks = ticks;
    spec.axisFontSize = kTrendAxisFontSize;

    // The area and the line run through the same points with the same curve; the area reaches the
    // bottom of the range whatever the sign of the values.
    charts::ChartSeries area;
    area.kind = charts::MarkKind::area;
    area.name = locale::localize(u"assets.netWorth");
    area.color = trendAccent();
    area.interpolation = charts::Interpolation::monotone;
    area.areaBase = m_geometry.yMin();
    area.areaTopOpacity = kTrendAreaTopOpacity;
    area.areaBottomOpacity = kTrendAreaBottomOpacity;
    for (qsizetype i = 0; i < m_points.size(); ++i)
        area.points.append({double(i), m_points[i].value, m_points[i].key, keyLabel(m_points[i].key), std::nullopt,
                            keyLabel(m_points[i].key) + QStringLiteral(", ") + currency::formatMoney(m_points[i].value)});
    // Copied from the area so that points and curve cannot drift apart; only the kind, the width
    // and the base, which a line has no use for, differ.
    charts::ChartSeries line = area;
    line.kind = charts::MarkKind::line;
    line.lineWidth = kTrendLineWidth;
    line.areaBase.reset();
    spec.series = {area, line};

    // Both callbacks capture the chart and not copies of its data, so a repaint uses the points
    // and geometry of the latest refresh().
    spec.background = [this](QPainter& painter, const QRectF& plot, const ui::PaintContext& ctx) {
        paintGrid(painter, plot, ctx);
    };
    spec.overlay = [this](QPainter& painter, const QRectF&, const ui::PaintContext& ctx) { paintMarked(painter, ctx); };
    m_plot->setSpec(std::move(spec));
    m_plot->update();
}

void NetWorthTrendChart::paintGrid(QPainter& painter, const QRectF& plot, const ui::PaintContext& ctx) const
{
    const ui::charts::NiceDomain domain =
        ui::charts::niceDomain(m_geometry.yMin(), m_geometry.yMax(), kTrendGridTicks, false);
    const ui::charts::LinearScale& y = m_plot->chartLayout().y;
    QPen pen(ctx.color(T::divider()), 1);
    // Dashes count in pen widths: 3 drawn, 4 left out. Qt's default square cap would lengthen each
    // dash by half a width at both ends, making it 4 and 3.
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({3, 4});
    painter.save();
    painter.setPen(pen);
    for (const double v : domain.ticks) {
        // Round ticks can lie outside the range shown. With a range of 13 to 87 and ticks from 0
        // to 100 in steps of 20, the lines at 0 and 100 are skipped and 20 to 80 drawn.
        if (v < m_geometry.yMin() || v > m_geometry.yMax()) continue;
        // The half centres the one-wide pen on a row of pixels: 41.3 becomes 41.5, which covers 41
        // to 42 and not two rows in part.
        const double at = std::round(y.map(v)) + 0.5;
        painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    }
    painter.restore();
}

// Painted back to front: the rule, the dot on it, the ring around the dot, then the readout.
// Without a highlighted point there is nothing to mark.
void NetWorthTrendChart::paintMarked(QPainter& painter, const ui::PaintContext& ctx) const
{
    if (!m_geometry.highlighted) return;
    const int index = *m_geometry.highlighted;
    const ui::charts::ChartLayout& layout = m_plot->chartLayout();
    const QColor accent = ctx.color(trendAccent());
    const QPointF at(layout.x.map(index), layout.y.map(m_points[index].value));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QPen rule(ui::withOpacity(accent, kTrendRuleOpacity), 1);
    rule.setCapStyle(Qt::FlatCap);
    rule.setDashPattern({3, 3});
    painter.setPen(rule);
    painter.drawLine(QPointF(at.x(), layout.plot.top()), QPointF(at.x(), layout.plot.bottom()));

    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(at, kTrendDotSize / 2, kTrendDotSize / 2);
    // The pen is centred on the dot's edge, so half of the ring covers the dot and half lies
    // outside it. A dot of 10 with a ring of 2 shows accent up to radius 4 and surface colour from
    // 4 to 6.
    QPen ring(ctx.color(T::surface()), kTrendDotRing);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, kTrendDotSize / 2, kTrendDotSize / 2);

    // The readout stands above the dot, kept inside the chart at either end.
    const QString text = readoutText();
    const QFont font = ui::kitFont(kTrendReadoutFont, ui::FontWeight::semibold);
    const double width = ui::paint::textWidth(font, text) + 2 * kTrendReadoutPadding;
    // Near the top edge the readout stops at 0: a dot at y 20 with size 10, gap 6 and height 22
    // would give -13.
    const double top = std::max(0.0, at.y() - kTrendDotSize / 2 - kTrendReadoutGap - kTrendReadoutHeight);
    const bool leading = index == 0;
    const bool trailing = index == m_geometry.lastIndex;
    const bool rtl = layout.rightToLeft;
    // Centred by default. At the first point the box starts at the dot and at the last it ends
    // there, so it grows inwards; right to left the ends swap sides. A single point is first and
    // last at once, so neither case applies and it stays centred.
    double left = at.x() - width / 2;
    if (leading && !trailing) left = rtl ? at.x() - width : at.x();
    if (trailing && !leading) left = rtl ? at.x() : at.x() - width;
    // In a plot 300 wide, a box of 80 centred on x 290 would start at 250 and is moved to 220. The
    // inner max() keeps the upper bound from going negative when the text is wider than the plot,
    // since std::clamp() requires low <= high.
    left = std::clamp(left, 0.0, std::max(0.0, double(m_plot->width()) - width));
    const QRectF box(left, top, width, kTrendReadoutHeight);
    ui::paint::fillPath(painter, ui::paint::capsule(box), QColor(0, 0, 0, int(std::round(255 * kTrendReadoutOpacity))));
    ui::paint::drawTextLine(painter, box, text, font, Qt::white, Qt::AlignCenter);
    painter.restore();
}

// An empty plot area has no usable scale, so the click is dropped. Otherwise the inverted x is a
// fractional index, which netWorthTrendIndexAt() turns into a point or into nothing.
void NetWorthTrendChart::clickAt(double x)
{
    const ui::charts::ChartLayout& layout = m_plot->chartLayout();
    if (layout.plot.isEmpty()) return;
    const std::optional<int> index = model::assets::netWorthTrendIndexAt(layout.x.invert(x), int(m_points.size()));
    if (index) Q_EMIT keyClicked(m_points[*index].key);
}

double NetWorthTrendChart::xOfIndex(int index) const { return m_plot->chartLayout().x.map(index); }

bool NetWorthTrendChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_plot && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that is dragged out of the plot before release does not count as a click. The
        // event is not consumed, so the plot still receives it.
        if (mouse->button() == Qt::LeftButton && m_plot->rect().contains(mouse->position().toPoint()))
            clickAt(mouse->position().x());
    }
    return QWidget::eventFilter(watched, event);
}

void NetWorthTrendChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the plot, so it is sized by hand. Filling the whole rect also makes plot
    // and chart coordinates the same.
    m_plot->setGeometry(rect());
}

}  // namespace pennrook::features::networth

#include "moc_NetWorthTrendChart.cpp"
