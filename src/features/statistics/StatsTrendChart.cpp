/*
 * Shows income against expenses over a period: a headline with title, two amount chips and a
 * period text, above a plot drawn by ChartView. The points, the hovered key and the pinned key are
 * the shared state; activePoint works out from them the one point being read, and headline and
 * plot are refreshed from that. Point positions count from 1, so each lookup in m_points subtracts
 * one. A year is drawn as income bars with an expense line, the other kinds as two lines. The
 * headline is arranged by hand to suit the width, and the chart's height follows from that
 * arrangement.
 */
#include "features/statistics/StatsTrendChart.h"

#include "currency/MoneyText.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/statistics/StatsViewValues.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"
#include "ui/charts/ChartView.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/tokens/Statistics.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QStyle>

#include <cmath>

namespace pennrook::features::statistics {

namespace {

namespace T = ui::DesignTokens;
using locale::localize;
using model::statistics::IncomeExpenseTrendPoint;
using model::statistics::StatsPeriodKind;

// Point marks sized by their area, as the chart's symbols are: 24 at rest, 60 for the point read.
const double kStatsRestingPointRadius = std::sqrt(24.0 / M_PI);
// The radius of a circle of area 60 is the root of 60/π, about 4.37; the resting area of 24 gives
// about 2.76. The point being read is thus 2.5 times as large in area but only about 1.6 times as
// wide.
const double kStatsActivePointRadius = std::sqrt(60.0 / M_PI);
constexpr double kStatsTrendLineWidth = T::statistics::statsTrendLineWidth;
constexpr double kStatsDimmedBar = T::statistics::statsDimmedBar;
constexpr double kStatsDimmedPoint = T::statistics::statsDimmedPoint;
constexpr int kStatsPlotHeight = T::statistics::statsPlotHeight;
constexpr int kStatsChipDot = T::statistics::statsChipDot;
// Room before the first and after the last numbered position, so the lines' caps stay whole.
constexpr double kStatsPositionInsetStart = T::statistics::statsPositionInsetStart;
constexpr double kStatsPositionInsetEnd = T::statistics::statsPositionInsetEnd;

// Chips, series and point marks all take their colours from these two functions, which is what
// lets the chips serve as the plot's legend.
const ui::AdaptiveColor& statsIncomeColor() { return T::info(); }
const ui::AdaptiveColor& statsExpenseColor() { return T::negative(); }
// The chart sits on its tile, so dimmed marks mix towards the tile's surface.
const ui::AdaptiveColor& statsChartBackdrop() { return T::surface(); }

// Blended once per scheme, because both the surface and the mark's colour can differ between light
// and dark.
ui::AdaptiveColor statsDimmed(const ui::AdaptiveColor& colour, double opacity)
{
    return {ui::blendColors(ui::Scheme::light, statsChartBackdrop(), colour, opacity),
            ui::blendColors(ui::Scheme::dark, statsChartBackdrop(), colour, opacity)};
}

void statsPointMark(QPainter& painter, QPointF centre, double radius, const QColor& colour)
{
    QPainterPath dot;
    dot.addEllipse(centre, radius, radius);
    ui::paint::fillPath(painter, dot, colour);
}

}  // namespace

// ---- Chip

StatsLegendChip::StatsLegendChip(const QString& name, const ui::AdaptiveColor& color, QWidget* parent)
    : QWidget(parent), m_name(name), m_color(color), m_roll(new ui::NumericValueAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each frame of the rolling amount only asks for a repaint; the digits themselves are drawn in
    // paintEvent through m_roll.
    connect(m_roll, &ui::NumericValueAnimation::frame, this, qOverload<>(&QWidget::update));
}

void StatsLegendChip::setAmount(const QString& amount)
{
    // The headline is refreshed on every change of the read point, often with an amount that stays
    // the same. Returning here keeps that from starting the roll again.
    if (amount == m_roll->text()) return;
    // Off screen (a page drawn ahead) the amount is simply there when it shows.
    m_roll->setText(amount, isVisible());
    // The hint depends on the amount's width. The chart places its chips by hand, so it also has
    // to call placeChildren after new amounts, as refreshHeadline does.
    updateGeometry();
    update();
}

QSize StatsLegendChip::sizeHint() const
{
    const QFont font = ui::kitFont(T::typeSize::subheadline);
    // Adds up the same sequence paintEvent walks through: edge, dot, gap, name, gap, amount, edge.
    // A change to one has to be made in the other, or the amount runs into the trailing edge.
    const double width = T::spacing::ml + kStatsChipDot + T::spacing::s + ui::paint::textWidth(font, m_name) +
                         T::spacing::s + ui::paint::textWidth(font, amount()) + T::spacing::ml;
    return {ui::ceilInt(width), int(T::pullDown::chipHeight)};
}

void StatsLegendChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QRectF r = QRectF(rect());
    ui::paint::fillPath(p, ui::paint::capsule(r), ctx.color(T::controlFill()));
    const QFont font = ui::kitFont(T::typeSize::subheadline);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Laid out from the leading end: dot, name, amount.
    double at = T::spacing::ml;
    // `at` is the distance from the leading edge and moves on past each item and its gap, so the
    // calls must come in reading order. In a chip 200 wide, an item 8 wide at distance 12 starts
    // at 12 from left to right and at 200 - 12 - 8 = 180 from right to left.
    const auto place = [&](double width) {
        const double left = rtl ? r.width() - at - width : at;
        at += width + T::spacing::s;
        return QRectF(left, 0, width, r.height());
    };
    const QRectF dot = place(kStatsChipDot);
    statsPointMark(p, dot.center(), kStatsChipDot / 2.0, ctx.color(m_color));
    const QRectF name = place(ui::paint::textWidth(font, m_name) + 1);
    // The rectangle has already been mirrored by `place`. Without AlignAbsolute, Qt would swap
    // left for right once more in a right-to-left layout. The extra pixel of width leaves room for
    // rounding.
    ui::paint::drawTextLine(p, name, m_name, font, ctx.color(T::inkSecondary()), Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    const QRectF amount = place(ui::paint::textWidth(font, this->amount()) + 1);
    m_roll->paint(p, amount, font, ctx.color(T::inkPrimary()), Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
}

void StatsLegendChip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) updateGeometry();
}

// ---- Chart

StatsTrendChart::StatsTrendChart(QWidget* parent)
    : QWidget(parent),
      m_title(new ui::ThemedLabel(localize(u"spending.incomeVsExpenses"), T::typeSize::subtitle, ui::FontWeight::semibold,
                                  T::inkPrimary(), ui::TextLines::single, this)),
      m_income(new StatsLegendChip(localize(u"spending.incomeLabel"), statsIncomeColor(), this)),
      m_expense(new StatsLegendChip(localize(u"spending.expensesLabel"), statsExpenseColor(), this)),
      m_period(new ui::ThemedLabel(QString(), T::typeSize::subheadline, ui::FontWeight::regular, T::inkTertiary(),
                                   ui::TextLines::single, this)),
      m_plot(new ui::charts::ChartView(this))
{
    setObjectName(QStringLiteral("statistics.trendChart"));
    m_income->setObjectName(QStringLiteral("statistics.trendIncome"));
    m_expense->setObjectName(QStringLiteral("statistics.trendExpense"));
    m_period->setObjectName(QStringLiteral("statistics.trendPeriod"));
    m_plot->setObjectName(QStringLiteral("statistics.trendPlot"));
    // The plot covers its part of the chart and receives the mouse events there, so hover and
    // clicks are picked up by filtering them.
    m_plot->installEventFilter(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Both refreshes also work without points, so the chart has a headline and an empty plot
    // before setPoints is first called.
    refreshHeadline();
    refreshPlot();
}

void StatsTrendChart::setPoints(QList<IncomeExpenseTrendPoint> points, StatsPeriodKind kind)
{
    // Another period (its first point differs) starts without hover or pin; the same period with
    // new amounts keeps them.
    const std::optional<QString> before = m_points.isEmpty() ? std::nullopt : std::optional(m_points.first().key);
    // Both keys are copied before the move below, which replaces the old list and leaves `points`
    // unusable. Two empty lists count as the same period.
    const std::optional<QString> after = points.isEmpty() ? std::nullopt : std::optional(points.first().key);
    m_points = std::move(points);
    m_kind = kind;
    if (before != after) {
        // The members are reset directly instead of through clearSelection, which would refresh
        // everything once here and again just below.
        m_hovered.reset();
        m_pinned.reset();
    }
    refreshHeadline();
    refreshPlot();
}

std::optional<qsizetype> StatsTrendChart::activePoint() const
{
    // Worked out on each call rather than stored, so it cannot go stale when points, hover or pin
    // change. An empty result means that the whole period is being read.
    return model::statistics::statsActivePoint(m_points, m_hovered, m_pinned);
}

std::optional<qsizetype> StatsTrendChart::pointAt(double x) const
{
    const ui::charts::ChartLayout& layout = m_plot->chartLayout();
    // Until the plot has an area there is no scale to turn a pixel back into an axis value.
    if (layout.plot.isEmpty()) return std::nullopt;
    const double value = layout.x.invert(x);
    const qsizetype plotted = model::statistics::statsPlottedCount(m_points);
    // The two axes number their points differently: a year's categories sit at 0, 1, 2 and so on,
    // the other kinds at 1, 2, 3. Either way the result is a position counted from 1, or nothing
    // where no point is plotted.
    if (m_kind == StatsPeriodKind::year) return model::statistics::statsCategoryIndex(value, plotted, m_points.size());
    return model::statistics::statsPositionIndex(value, plotted);
}

double StatsTrendChart::xOfPoint(qsizetype position) const
{
    // The reverse of pointAt: position 3 lies at axis value 2 in a year and at 3 in the other
    // kinds.
    const double value = m_kind == StatsPeriodKind::year ? double(position - 1) : double(position);
    return m_plot->chartLayout().x.map(value);
}

void StatsTrendChart::setHovered(std::optional<QString> key)
{
    // Moving within one point writes nothing, so the pointer's motion costs no repaint.
    if (key == m_hovered) return;
    m_hovered = std::move(key);
    activeChanged();
}

void StatsTrendChart::hoverAt(double x)
{
    const auto index = pointAt(x);
    // The key is remembered, not the position, so that hover and pin can be matched again when
    // setPoints brings new amounts for the same period.
    setHovered(index ? std::optional(m_points[*index - 1].key) : std::nullopt);
}

void StatsTrendChart::endHover() { setHovered(std::nullopt); }

void StatsTrendChart::clickAt(double x)
{
    const auto index = pointAt(x);
    if (!index) return;  // an empty month after today keeps the pin
    const QString& key = m_points[*index - 1].key;
    // A second click on the pinned point lets it go, while a click on another point moves the pin
    // there. With nothing pinned the comparison is false and the point is pinned.
    if (m_pinned == key) m_pinned.reset();
    else m_pinned = key;
    activeChanged();
}

void StatsTrendChart::clearSelection()
{
    // With nothing selected there is nothing to redraw, and for a year this saves building the
    // whole plot again.
    if (!m_hovered && !m_pinned) return;
    m_hovered.reset();
    m_pinned.reset();
    activeChanged();
}

void StatsTrendChart::activeChanged()
{
    refreshHeadline();
    // The year's bars and month labels carry the emphasis in the chart itself; the lines' rule and
    // points are drawn above the kept marks, so for them a repaint of the top layer is enough.
    if (m_kind == StatsPeriodKind::year) refreshPlot();
    else m_plot->update();
}

bool StatsTrendChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_plot) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            // The position is in the plot widget's own coordinates, the same ones chartLayout
            // uses, so it needs no mapping.
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            // Over the axes' labels the pointer has left the plot.
            if (m_plot->chartLayout().plot.adjusted(-1, -1, 1, 1).contains(at)) hoverAt(at.x());
            else endHover();
            break;
        }
        case QEvent::Leave: endHover(); break;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Pinning happens on release of the left button, and only inside the plot area itself,
            // without the one-pixel margin that hovering is allowed.
            if (mouse->button() == Qt::LeftButton && m_plot->chartLayout().plot.contains(mouse->position()))
                clickAt(mouse->position().x());
            break;
        }
        default: break;
        }
    }
    // The events are only observed: none of the cases above returns true, so the plot still gets
    // to handle them itself.
    return QWidget::eventFilter(watched, event);
}

// ---- Headline

QString StatsTrendChart::periodText() const { return m_period->text(); }

// isHidden() tells whether the label was hidden explicitly. isVisible() would also be false while
// the chart or its page is off screen.
bool StatsTrendChart::periodTextShown() const { return !m_period->isHidden(); }

void StatsTrendChart::refreshHeadline()
{
    const auto active = activePoint();
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    if (active) {
        const IncomeExpenseTrendPoint& p = m_points[*active - 1];
        m_income->setAmount(currency::formatMoney(p.income));
        m_expense->setAmount(currency::formatMoney(p.expense));
        m_period->setText(model::statistics::statsPointLabel(p, language));
    } else {
        // With no point being read, the chips show the sums over all points and the period text
        // says so.
        const model::statistics::StatsSeriesTotals totals = model::statistics::statsSeriesTotals(m_points);
        m_income->setAmount(currency::formatMoney(totals.income));
        m_expense->setAmount(currency::formatMoney(totals.expense));
        m_period->setText(localize(u"mac.statsWholePeriod"));
    }
    // Longer amounts may need another arrangement, and so another height from the page's layout.
    if (arrangementFor(width()) != m_arrangement) updateGeometry();
    // Has to run after the texts are set, because it measures them, and after the comparison
    // above, because it overwrites m_arrangement with the new arrangement.
    placeChildren();
}

StatsTrendChart::HeadlineArrangement StatsTrendChart::arrangementFor(int width) const
{
    // The width of title and both chips in one line. If that is 400 and the period text with its
    // gaps needs 130 more, a width of 560 shows everything, 500 drops the period text and 380 puts
    // the chips below the title. An exact fit counts as fitting.
    const int row = m_title->sizeHint().width() + T::spacing::ml + m_income->sizeHint().width() + T::spacing::ml +
                    m_expense->sizeHint().width();
    if (row + T::spacing::ml + T::spacing::l + T::spacing::ml + m_period->sizeHint().width() <= width)
        return HeadlineArrangement::full;
    if (row <= width) return HeadlineArrangement::withoutPeriod;
    return HeadlineArrangement::stacked;
}

int StatsTrendChart::headlineHeight(HeadlineArrangement arrangement) const
{
    // The income chip stands for both, since a chip's height is constant.
    const int chips = m_income->sizeHint().height();
    const int row = std::max(chips, m_title->sizeHint().height());
    if (arrangement != HeadlineArrangement::stacked) return row;
    return m_title->sizeHint().height() + T::spacing::m + chips;
}

int StatsTrendChart::heightForWidth(int width) const
{
    // Must add up to what placeChildren lays out: headline, gap, plot. The plot's height is
    // constant, so only the headline's arrangement makes the height vary with the width.
    return headlineHeight(arrangementFor(width)) + T::spacing::l + kStatsPlotHeight;
}

QSize StatsTrendChart::sizeHint() const { return {640, heightForWidth(640)}; }

// The height is worked out for this very width, so a narrow chart asks for the room its own
// arrangement needs.
QSize StatsTrendChart::minimumSizeHint() const { return {240, heightForWidth(240)}; }

void StatsTrendChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void StatsTrendChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::LayoutDirectionChange)
        placeChildren();
}

void StatsTrendChart::placeChildren()
{
    const int width = this->width();
    const HeadlineArrangement arrangement = arrangementFor(width);
    // Remembered so that refreshHeadline can tell whether new amounts call for another
    // arrangement, and with it another height.
    m_arrangement = arrangement;
    const int headline = headlineHeight(arrangement);
    const QRect bounds = rect();
    // Children are placed from the leading end; QStyle turns the rectangles round for right to left.
    const auto put = [&](QWidget* w, QRect r) { w->setGeometry(QStyle::visualRect(layoutDirection(), bounds, r)); };
    const QSize title = m_title->sizeHint();
    const QSize income = m_income->sizeHint();
    const QSize expense = m_expense->sizeHint();
    if (arrangement == HeadlineArrangement::stacked) {
        // The title is cut to the chart's width when even alone it is too wide.
        put(m_title, QRect(0, 0, std::min(title.width(), width), title.height()));
        // The chips start below title and gap, the same sum headlineHeight uses for the stacked
        // arrangement.
        const int top = title.height() + T::spacing::m;
        put(m_income, QRect(QPoint(0, top), income));
        put(m_expense, QRect(QPoint(income.width() + T::spacing::m, top), expense));
        m_period->hide();
    } else {
        // The parts differ in height, so each is centred in the headline: a title 20 high in a
        // headline of 32 starts at 6.
        const auto centred = [headline](int height) { return (headline - height) / 2; };
        int x = 0;
        put(m_title, QRect(QPoint(x, centred(title.height())), title));
        x += title.width() + T::spacing::ml;
        put(m_income, QRect(QPoint(x, centred(income.height())), income));
        x += income.width() + T::spacing::ml;
        put(m_expense, QRect(QPoint(x, centred(expense.height())), expense));
        const QSize period = m_period->sizeHint();
        // Placed from the far end, so the free width of the headline lies between the chips and
        // this text.
        put(m_period, QRect(QPoint(width - period.width(), centred(period.height())), period));
        m_period->setVisible(arrangement == HeadlineArrangement::full);
    }
    // Spans the full width, so it needs no mirroring for right to left.
    m_plot->setGeometry(0, headline + T::spacing::l, width, kStatsPlotHeight);
}

// ---- Plot

void StatsTrendChart::refreshPlot()
{
    namespace charts = ui::charts;
    const qsizetype all = m_points.size();
    // The axis covers all points while the series stop after the plotted ones, so the rest of the
    // period shows as empty room instead of a line running at zero.
    const qsizetype plotted = model::statistics::statsPlottedCount(m_points);
    const auto active = activePoint();

    charts::ChartSpec spec;
    spec.title = localize(u"spending.incomeVsExpenses");
    // The chart view's own hover rule, selection and legend are switched off because this class
    // provides them: the rule in paintPointMarks, the pin in clickAt and the chips as legend.
    spec.hoverRule = false;
    spec.selection = charts::SelectionKind::none;
    spec.legendVisible = false;
    spec.backdrop = statsChartBackdrop();
    spec.y = charts::moneyAxis();
    // Starting at zero keeps the lengths of the income bars in proportion to their amounts.
    spec.y.lower = 0;
    spec.y.upper = model::statistics::statsYUpperBound(m_points);
    spec.y.desiredTicks = 4;

    // Expenses are a line for every kind of period, so the series is set up before the branch;
    // income becomes bars or a line within it.
    charts::ChartSeries expense;
    expense.kind = charts::MarkKind::line;
    expense.name = localize(u"spending.expensesLabel");
    expense.color = statsExpenseColor();
    expense.interpolation = charts::Interpolation::monotone;
    expense.lineWidth = kStatsTrendLineWidth;

    if (m_kind == StatsPeriodKind::year) {
        spec.x = charts::categoryAxis();
        // Half a category of room on each side keeps the outer bars whole: 12 months run from -0.5
        // to 11.5. With no points the range is still -0.5 to 0.5, so it does not collapse.
        spec.x.lower = -0.5;
        spec.x.upper = double(std::max<qsizetype>(all, 1)) - 0.5;
        QList<std::pair<double, QString>> ticks;
        for (qsizetype i = 0; i < all; ++i) ticks.append({double(i), m_points[i].label});
        spec.x.ticks = ticks;
        // Back from a position counted from 1 to the category's axis value counted from 0.
        if (active) spec.x.emphasised = double(*active - 1);

        charts::ChartSeries income;
        income.kind = charts::MarkKind::bar;
        income.name = localize(u"spending.incomeLabel");
        income.color = statsIncomeColor();
        for (qsizetype i = 0; i < plotted; ++i) {
            charts::ChartPoint p{double(i), m_points[i].income, m_points[i].key, m_points[i].label, std::nullopt, {}};
            // Bars are dimmed only while some point is being read, and that point's bar keeps the
            // full colour. The marks on the expense line are dimmed separately, in
            // paintPointMarks.
            if (active && *active != i + 1) p.color = statsDimmed(statsIncomeColor(), kStatsDimmedBar);
            income.points.append(p);
            expense.points.append({double(i), m_points[i].expense, m_points[i].key, m_points[i].label, std::nullopt, {}});
        }
        spec.series = {income, expense};
    } else {
        spec.x.kind = charts::AxisKind::linear;
        spec.x.gridLines = false;
        spec.x.includeZero = false;
        spec.x.lower = 1;
        // At least 2, since a single point would otherwise give an axis from 1 to 1 with no width
        // to scale by.
        spec.x.upper = double(std::max<qsizetype>(all, 2));
        spec.x.insetStart = kStatsPositionInsetStart;
        spec.x.insetEnd = kStatsPositionInsetEnd;
        QList<std::pair<double, QString>> ticks;
        // Only the positions chosen for this length get a tick, and their labels are the bare
        // numbers.
        for (const qsizetype position : model::statistics::statsXAxisPositions(all))
            ticks.append({double(position), QString::number(position)});
        spec.x.ticks = ticks;
        // A quarter's positions count its weeks, which the bare numbers alone do not say; a month's
        // are its days, as its title reads.
        if (m_kind == StatsPeriodKind::quarter) spec.x.unit = localize(u"spending.weeksAxis");

        charts::ChartSeries income;
        income.kind = charts::MarkKind::line;
        income.name = localize(u"spending.incomeLabel");
        income.color = statsIncomeColor();
        income.interpolation = charts::Interpolation::monotone;
        income.lineWidth = kStatsTrendLineWidth;
        for (qsizetype i = 0; i < plotted; ++i) {
            // The position is looked up by key, exactly as paintPointMarks does, so the marks for
            // the read point land on the lines.
            const double x = double(model::statistics::statsPosition(m_points, m_points[i].key));
            income.points.append({x, m_points[i].income, m_points[i].key, m_points[i].label, std::nullopt, {}});
            expense.points.append({x, m_points[i].expense, m_points[i].key, m_points[i].label, std::nullopt, {}});
        }
        spec.series = {income, expense};
    }

    // The point marks and the reading rule go above the marks and read the chart's state when they
    // are drawn: they change with the pointer, and the layer below is kept while it moves.
    spec.overlay = [this](QPainter& painter, const QRectF&, const ui::PaintContext& ctx) { paintPointMarks(painter, ctx); };
    // The overlay holds `this`, which is valid while the plot paints because m_plot is a child of
    // the chart. It looks up the active point at paint time, so a pointer move needs no new spec
    // for the line charts.
    m_plot->setSpec(std::move(spec));
}

// In a year each plotted expense point has a mark, and the one being read is larger while the
// others dim. The other kinds show nothing at rest, and a rule with one mark per line for the
// point being read.
void StatsTrendChart::paintPointMarks(QPainter& painter, const ui::PaintContext& ctx) const
{
    const ui::charts::ChartLayout& layout = m_plot->chartLayout();
    const auto active = activePoint();
    if (m_kind == StatsPeriodKind::year) {
        const qsizetype plotted = model::statistics::statsPlottedCount(m_points);
        for (qsizetype i = 0; i < plotted; ++i) {
            // `i` counts from 0 and the active position from 1, so index 2 is active when the
            // position is 3.
            const bool isActive = active && *active == i + 1;
            const ui::AdaptiveColor colour =
                active && !isActive ? statsDimmed(statsExpenseColor(), kStatsDimmedPoint) : statsExpenseColor();
            statsPointMark(painter, {layout.x.map(double(i)), layout.y.map(m_points[i].expense)},
                           isActive ? kStatsActivePointRadius : kStatsRestingPointRadius, ctx.color(colour));
        }
        return;
    }
    if (!active) return;
    const IncomeExpenseTrendPoint& p = m_points[*active - 1];
    const double x = layout.x.map(double(model::statistics::statsPosition(m_points, p.key)));
    QPen rule(ctx.color(T::inkTertiary()), T::chart::ruleWidth);
    // A flat cap ends the rule exactly at the plot's edges; QPen's default square cap would run
    // half a pen width past them.
    rule.setCapStyle(Qt::FlatCap);
    painter.setPen(rule);
    painter.drawLine(QPointF(x, layout.plot.top()), QPointF(x, layout.plot.bottom()));
    // Drawn after the rule so that the marks lie on top of it. Where both amounts are equal, the
    // expense mark comes last and covers the income mark.
    statsPointMark(painter, {x, layout.y.map(p.income)}, kStatsActivePointRadius, ctx.color(statsIncomeColor()));
    statsPointMark(painter, {x, layout.y.map(p.expense)}, kStatsActivePointRadius, ctx.color(statsExpenseColor()));
}

}  // namespace pennrook::features::statistics

#include "moc_StatsTrendChart.cpp"
