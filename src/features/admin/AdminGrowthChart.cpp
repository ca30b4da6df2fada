#include "features/admin/AdminGrowthChart.h"

#include "features/admin/kit/AdminKitChartControls.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "model/admin/AdminDates.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Motion.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/charts/ChartScales.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using model::admin::AdminCurrencyDisplay;
using model::admin::AdminGrowthPoint;
using ui::FontWeight;

namespace {

constexpr int kPlotHeight = T::admin::growthPlotHeight;

const ui::AdaptiveColor& customersColor() { return ui::AccentStore::shared().color(); }

// A day's customers as the plot draws them: none that is not finite.
std::optional<double> drawnCustomers(const AdminGrowthPoint& p)
{
    return p.customers && std::isfinite(*p.customers) ? p.customers : std::nullopt;
}

// A count as the readout and the customers axis write it: its fraction dropped, grouped in the
// user's locale; a count past the 64-bit range in full from its floating-point value, and the em
// dash for one that is not finite.
QString countText(double count)
{
    if (!std::isfinite(count)) return QStringLiteral("\u2014");
    if (std::abs(count) < 9.2e18) return growthGrouped(qint64(count));
    return QLocale().toString(std::trunc(count), 'f', 0);
}

}  // namespace

// The plot: both series on one height against the money axis at the leading edge and the customers
// axis at the trailing one, the labelled days along the bottom, and the inspected day's dashed rule
// and dots. Right to left the days run from the right and the two axes swap sides. The pointer and
// the keys go to the chart's pick; the plot only reads it.
class OverviewGrowthPlot : public QWidget {
public:
    OverviewGrowthPlot(OverviewGrowthChart& chart, AdminChartPick& pick, QWidget* parent)
        : QWidget(parent),
          m_chart(chart),
          m_pick(pick),
          m_revenueFade(new ui::Motion(this, T::chartSelection())),
          m_customersFade(new ui::Motion(this, T::chartSelection()))
    {
        setObjectName(QStringLiteral("admin-growth-chart"));
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(kPlotHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ui::followTheme(this);
    }

    // The scales of the points in the display currency: the largest revenue and customers, 1 when
    // there is nothing above 0; then the axes over them.
    void rescale()
    {
        m_moneyMax = 0;
        m_customerMax = 0;
        for (const auto& p : m_chart.points()) {
            m_moneyMax = std::max(m_moneyMax, m_currency.convert(p.revenue).value_or(0));
            if (const auto c = drawnCustomers(p)) m_customerMax = std::max(m_customerMax, *c);
        }
        if (!(m_moneyMax > 0) || !std::isfinite(m_moneyMax)) m_moneyMax = 1;
        if (!(m_customerMax > 0) || !std::isfinite(m_customerMax)) m_customerMax = 1;
        layoutAxes();
    }
    void setCurrency(AdminCurrencyDisplay currency)
    {
        m_currency = std::move(currency);
        ++m_generation;
    }

    // A series shown or hidden fades its marks in or out from where they stand (at once when
    // `animated` is false or motion is reduced).
    void fade(bool revenue, bool shown, bool animated)
    {
        ui::Motion* motion = revenue ? m_revenueFade : m_customersFade;
        (revenue ? m_revenueFrom : m_customersFrom) = seriesOpacity(revenue);
        (revenue ? m_revenueTo : m_customersTo) = shown ? 1 : 0;
        motion->start();
        if (!animated) motion->finish();
        update();
    }
    double seriesOpacity(bool revenue) const
    {
        return revenue ? ui::blend(m_revenueFrom, m_revenueTo, m_revenueFade->progress())
                       : ui::blend(m_customersFrom, m_customersTo, m_customersFade->progress());
    }

    const GrowthAxes& axes() const { return m_axes; }
    QRectF plotArea() const { return m_plot; }
    int marksDrawn() const { return m_marksDrawn; }
    double xOf(qsizetype i) const { return m_x.map(double(i)); }
    // Heights on the money scale (0 to 1.1 of the largest revenue).
    double yOf(double money) const { return std::clamp(m_y.map(money), m_plot.top(), m_plot.bottom()); }
    double customersOnMoney(double customers) const { return customers / m_customerMax * m_moneyMax; }

    // The day nearest a horizontal position (the earlier of two equally near); none off the plot.
    std::optional<QDateTime> dateAt(QPointF position) const
    {
        const auto& points = m_chart.points();
        if (points.isEmpty() || m_plot.width() <= 0 || m_plot.height() <= 0 || !m_plot.contains(position)) return std::nullopt;
        if (points.size() == 1) return points.front().date;
        const double t = m_x.invert(position.x());
        const qsizetype i = std::clamp<qsizetype>(qsizetype(std::ceil(t - 0.5)), 0, points.size() - 1);
        return points[i].date;
    }

protected:
    void resizeEvent(QResizeEvent*) override { layoutAxes(); }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange) layoutAxes();
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_pick.hover(dateAt(event->position())); }
    void leaveEvent(QEvent*) override { m_pick.leave(); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        setFocus(Qt::MouseFocusReason);
        m_pick.click(dateAt(event->position()));
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_pick.handleKey(event, layoutDirection())) QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override;

private:
    // What the plot draws under the inspected day, at the plot's size and in this order: the grid
    // with the axes' labels, the revenue's area, the revenue's line and the customers' line, each
    // series' at its strength. The whole is kept in a picture while nothing it shows changes, so a
    // hover draws the picture and its own rule and dots only. Each layer is kept on its own too: the
    // grid as drawn, and each series' mark as its coverage (what takes long to draw is its outline),
    // so a frame of a series' fade puts the picture together again from them, each mark filled in
    // its paint at the strength the fade has reached.
    enum class Layer { grid, revenueArea, revenueLine, customersLine };
    static constexpr Layer kLayers[] = {Layer::grid, Layer::revenueArea, Layer::revenueLine, Layer::customersLine};
    // Draws the grid as it is seen, a series' mark in opaque white (its coverage).
    void paintLayer(QPainter& painter, Layer layer, const ui::PaintContext& ctx) const;
    // The paint a series' mark is filled in.
    QBrush layerPaint(Layer layer, const ui::PaintContext& ctx) const;
    struct MarksKey {
        quint64 generation = 0;
        const void* points = nullptr;
        qsizetype count = 0;
        QSize size;
        qreal ratio = 0;
        double revenueShown = 0, customersShown = 0;
        QRgb divider = 0, ink = 0, revenue = 0, customers = 0;
        bool operator==(const MarksKey&) const = default;
        // What a layer kept at full strength depends on: all but the series' strengths.
        MarksKey atFullStrength() const
        {
            MarksKey key = *this;
            key.revenueShown = key.customersShown = 1;
            return key;
        }
    };
    MarksKey marksKey(const ui::PaintContext& ctx) const;

    // Where the plot goes between the axes' labels, and the ticks of the three axes.
    void layoutAxes()
    {
        const auto& points = m_chart.points();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QFont font = ui::kitFont(T::chart::axisFontSize);
        const double line = ui::paint::lineHeight(font);
        m_axes = {};
        ++m_generation;

        // Money at the leading edge, each tick a grid line.
        const double top = m_moneyMax * 1.1;
        const double moneyStep = ui::charts::niceStep(top, 4);
        for (int i = 0; double(i) * moneyStep <= top * (1 + 1e-9); ++i) {
            const double v = double(i) * moneyStep;
            m_axes.money.append({v, 0, m_currency.formatCompact(v)});
        }
        // Customers at the trailing edge in counts, placed on the money scale.
        for (const double t : model::admin::adminGrowthCustomerTicks(m_customerMax)) {
            const double v = t / m_customerMax * m_moneyMax;
            m_axes.customers.append({v, 0, countText(std::round(v / m_moneyMax * m_customerMax))});
        }
        const auto widest = [&](QList<ui::charts::AxisTick>& ticks) {
            double w = 0;
            for (auto& tick : ticks) w = std::max(w, tick.width = ui::paint::textWidth(font, tick.text));
            return w;
        };
        const double leading = widest(m_axes.money) + T::chart::axisLabelSpacing;
        const double trailing = widest(m_axes.customers) + T::chart::axisLabelSpacing;
        const QRectF bounds(rect());
        // On whole pixels, so the edge days' places are inside it.
        m_plot = QRectF(QPointF(std::ceil(bounds.left() + (rtl ? trailing : leading)), bounds.top() + 8),
                        QPointF(std::floor(bounds.right() - (rtl ? leading : trailing)),
                                std::floor(bounds.bottom() - line - T::chart::axisLabelSpacing)));

        const double first = rtl ? m_plot.right() : m_plot.left();
        const double last = rtl ? m_plot.left() : m_plot.right();
        m_x = points.size() < 2 ? ui::charts::LinearScale{0, 0, first, last}
                                : ui::charts::LinearScale{0, double(points.size() - 1), first, last};
        m_y = {0, top, m_plot.bottom(), m_plot.top()};
        for (auto* ticks : {&m_axes.money, &m_axes.customers})
            for (auto& tick : *ticks) tick.position = m_y.map(tick.value);
        // The plot's name tells a reader which axis each series is read against; the readout beside
        // it speaks the inspected day.
        setAccessibleName(QStringLiteral("Revenue in %1 uses the %2 axis; new customers use the %3 axis.")
                              .arg(m_currency.code(), rtl ? QStringLiteral("right") : QStringLiteral("left"),
                                   rtl ? QStringLiteral("left") : QStringLiteral("right")));
        for (const int i : model::admin::adminGrowthDateMarks(int(points.size()))) {
            const QString text = model::admin::formatAdminDayMonth(points[i].date);
            m_axes.dates.append({double(i), m_x.map(double(i)), text, ui::paint::textWidth(font, text)});
        }
        update();
    }

    OverviewGrowthChart& m_chart;
    AdminChartPick& m_pick;
    AdminCurrencyDisplay m_currency;
    double m_moneyMax = 1, m_customerMax = 1;
    GrowthAxes m_axes;
    QRectF m_plot;
    ui::charts::LinearScale m_x, m_y;
    ui::Motion* m_revenueFade;
    ui::Motion* m_customersFade;
    double m_revenueFrom = 1, m_revenueTo = 1, m_customersFrom = 1, m_customersTo = 1;
    quint64 m_generation = 0;
    struct KeptPicture {
        QImage picture;
        MarksKey key;
        // Whether the picture is of `wanted`; if not, it is made anew, empty, at the key's size.
        bool keeps(const MarksKey& wanted);
    };
    KeptPicture m_marks;
    QImage m_filled;  // a series' mark in its paint, on its way into the picture
    std::array<KeptPicture, std::size(kLayers)> m_layers;
    int m_marksDrawn = 0;
};

OverviewGrowthPlot::MarksKey OverviewGrowthPlot::marksKey(const ui::PaintContext& ctx) const
{
    return {m_generation,
            m_chart.points().constData(),
            m_chart.points().size(),
            size(),
            devicePixelRatioF(),
            seriesOpacity(true),
            seriesOpacity(false),
            ctx.color(T::divider()).rgba(),
            ctx.color(T::inkSecondary()).rgba(),
            ctx.color(consoleGreen()).rgba(),
            ctx.color(customersColor()).rgba()};
}

bool OverviewGrowthPlot::KeptPicture::keeps(const MarksKey& wanted)
{
    if (!picture.isNull() && key == wanted) return true;
    const QSize pixels = (QSizeF(wanted.size) * wanted.ratio).toSize();
    if (picture.size() != pixels) picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(wanted.ratio);
    picture.fill(Qt::transparent);
    key = wanted;
    return false;
}

void OverviewGrowthPlot::paintEvent(QPaintEvent*)
{
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const MarksKey key = marksKey(ctx);
    if (!m_marks.keeps(key)) {
        const MarksKey full = key.atFullStrength();
        const auto shown = [&](Layer layer) {
            return layer == Layer::grid ? 1.0 : layer == Layer::customersLine ? key.customersShown : key.revenueShown;
        };
        bool drawn = false;
        QPainter marks(&m_marks.picture);
        for (std::size_t i = 0; i < std::size(kLayers); ++i) {
            const Layer layer = kLayers[i];
            const double opacity = shown(layer);
            if (!(opacity > 0)) continue;
            if (!m_layers[i].keeps(full)) {
                QPainter kept(&m_layers[i].picture);
                kept.setRenderHint(QPainter::Antialiasing);
                paintLayer(kept, layer, ctx);
                drawn = true;
            }
            if (layer == Layer::grid) {
                marks.drawImage(0, 0, m_layers[i].picture);
                continue;
            }
            // The mark's paint at the series' strength through the mark's coverage: what the painter
            // would have put down drawing the mark at that strength.
            m_filled = m_layers[i].picture;
            QPainter filled(&m_filled);
            filled.setCompositionMode(QPainter::CompositionMode_SourceIn);
            filled.setOpacity(opacity);
            filled.fillRect(QRectF(QPointF(0, 0), QSizeF(key.size)), layerPaint(layer, ctx));
            filled.end();
            marks.drawImage(0, 0, m_filled);
        }
        if (drawn) ++m_marksDrawn;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0, m_marks.picture);

    const auto& points = m_chart.points();
    const QRectF r = m_plot;
    const QColor ink = ctx.color(T::inkSecondary());
    const QColor revenue = ctx.color(consoleGreen());
    const QColor customers = ctx.color(customersColor());
    const double revenueShown = key.revenueShown;
    const double customersShown = key.customersShown;

    // The inspected day: a dashed rule and a dot on each shown series that has the day.
    const auto index = m_pick.activeIndex();
    if (!index || *index >= points.size()) return;
    const AdminGrowthPoint& p = points[*index];
    const double x = xOf(*index);
    QPen rule(ui::withOpacity(ink, 0.5), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    rule.setDashPattern({4, 3});
    painter.setPen(rule);
    painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    painter.setPen(Qt::NoPen);
    const auto dot = [&](double money, const QColor& color, double opacity) {
        painter.setOpacity(opacity);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(x, yOf(money)), 3.75, 3.75);
    };
    if (revenueShown > 0)
        if (const auto v = m_currency.convert(p.revenue)) dot(*v, revenue, revenueShown);
    if (const auto c = drawnCustomers(p); customersShown > 0 && c) dot(customersOnMoney(*c), customers, customersShown);
}

void OverviewGrowthPlot::paintLayer(QPainter& painter, Layer layer, const ui::PaintContext& ctx) const
{
    const auto& points = m_chart.points();
    const QRectF r = m_plot;
    const QColor customers = ctx.color(customersColor());

    if (layer == Layer::grid) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QFont font = ui::kitFont(T::chart::axisFontSize);
        const double line = ui::paint::lineHeight(font);
        const QColor ink = ctx.color(T::inkSecondary());

        // The grid: the money ticks across, the labelled days down; the customers axis has none.
        QPen grid(ctx.color(T::divider()), 1, Qt::CustomDashLine, Qt::FlatCap);
        grid.setDashPattern({T::chart::gridDash, T::chart::gridDash});
        painter.setPen(grid);
        for (const auto& tick : m_axes.money) painter.drawLine(QPointF(r.left(), tick.position), QPointF(r.right(), tick.position));
        for (const auto& tick : m_axes.dates) painter.drawLine(QPointF(tick.position, r.top()), QPointF(tick.position, r.bottom()));

        // The labels: money beside the leading edge, customers (in their colour) beside the trailing
        // one, the days under the plot, each kept inside the chart.
        const auto sideLabels = [&](const QList<ui::charts::AxisTick>& ticks, bool leftSide, const QColor& color) {
            for (const auto& tick : ticks) {
                const double y = std::clamp(tick.position - line / 2, 0.0, height() - line);
                const QRectF box = leftSide ? QRectF(r.left() - T::chart::axisLabelSpacing - tick.width - 1, y, tick.width + 1, line)
                                            : QRectF(r.right() + T::chart::axisLabelSpacing, y, tick.width + 1, line);
                ui::paint::drawTextLine(painter, box, tick.text, font, color,
                                        Qt::AlignVCenter | Qt::AlignAbsolute | (leftSide ? Qt::AlignRight : Qt::AlignLeft));
            }
        };
        sideLabels(m_axes.money, !rtl, ink);
        sideLabels(m_axes.customers, rtl, customers);
        for (const auto& tick : m_axes.dates) {
            const double w = tick.width + 2;
            const double left = std::clamp(tick.position - w / 2, 0.0, std::max(0.0, width() - w));
            ui::paint::drawTextLine(painter, QRectF(left, r.bottom() + T::chart::axisLabelSpacing, w, line), tick.text, font, ink,
                                    Qt::AlignCenter);
        }
        return;
    }

    // A day without a figure ends a run: neither line nor area bridges it.
    const auto runs = [&](auto valueOf) {
        QList<QList<QPointF>> out;
        bool open = false;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const std::optional<double> v = valueOf(points[i]);
            if (!v) {
                open = false;
                continue;
            }
            if (!open) out.append(QList<QPointF>());
            out.back().append(QPointF(xOf(i), yOf(*v)));
            open = true;
        }
        return out;
    };
    const auto stroke = [&](const QList<QPointF>& run) {
        QPainterPath path(run.front());
        for (qsizetype i = 1; i < run.size(); ++i) path.lineTo(run[i]);
        painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    };
    if (layer == Layer::customersLine) {
        for (const auto& run : runs([&](const AdminGrowthPoint& p) {
                 const auto c = drawnCustomers(p);
                 return c ? std::optional(customersOnMoney(*c)) : std::nullopt;
             }))
            if (run.size() >= 2) stroke(run);
        return;
    }
    for (const auto& run : runs([&](const AdminGrowthPoint& p) { return m_currency.convert(p.revenue); })) {
        if (run.size() < 2) continue;
        if (layer == Layer::revenueLine) {
            stroke(run);
            continue;
        }
        QPainterPath area(QPointF(run.front().x(), r.bottom()));
        for (const QPointF& p : run) area.lineTo(p);
        area.lineTo(QPointF(run.back().x(), r.bottom()));
        area.closeSubpath();
        painter.fillPath(area, Qt::white);
    }
}

QBrush OverviewGrowthPlot::layerPaint(Layer layer, const ui::PaintContext& ctx) const
{
    if (layer == Layer::customersLine) return ctx.color(customersColor());
    const QColor revenue = ctx.color(consoleGreen());
    if (layer == Layer::revenueLine) return revenue;
    QLinearGradient fill(0, m_plot.top(), 0, m_plot.bottom());
    fill.setColorAt(0, ui::withOpacity(revenue, 0.2));
    fill.setColorAt(1, ui::withOpacity(revenue, 0.02));
    return fill;
}

OverviewGrowthChart::OverviewGrowthChart(QWidget* parent) : QWidget(parent), m_pick(new AdminChartPick(this))
{
    setObjectName(QStringLiteral("overview.growthChart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::ml);

    auto* header = new QHBoxLayout;
    header->setSpacing(T::spacing::m);
    m_revenueChip = new AdminLegendChip(QStringLiteral("Revenue \u00B7 IDR"), consoleGreen(), this);
    m_revenueChip->setObjectName(QStringLiteral("growth.toggle.revenue"));
    m_customersChip = new AdminLegendChip(QStringLiteral("New customers"), customersColor(), this);
    m_customersChip->setObjectName(QStringLiteral("growth.toggle.customers"));
    connect(m_revenueChip, &QAbstractButton::clicked, this, [this] { setShowsRevenue(!m_showRevenue); });
    connect(m_customersChip, &QAbstractButton::clicked, this, [this] { setShowsCustomers(!m_showCustomers); });
    header->addWidget(m_revenueChip);
    header->addWidget(m_customersChip);
    header->addStretch(1);
    m_export = new GrowthExportButton(QString::fromLatin1(model::admin::kAdminGrowthCsvName), [this] { return csv(); },
                                      QStringLiteral("overview.growthExport"), this);
    header->addWidget(m_export);
    column->addLayout(header);

    auto* detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("growth-chart-detail"));
    auto* readout = new QVBoxLayout(detail);
    readout->setContentsMargins(0, 0, 0, 0);
    readout->setSpacing(T::admin::readoutSpacing);
    m_title = growthLabel({}, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), this, QStringLiteral("growth.readout.title"));
    readout->addWidget(m_title);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(T::spacing::xl);
    m_revenue = growthLabel({}, T::typeSize::body, FontWeight::semibold, consoleGreen(), this, QStringLiteral("growth.readout.revenue"));
    m_customers = growthLabel({}, T::typeSize::body, FontWeight::semibold, customersColor(), this, QStringLiteral("growth.readout.customers"));
    figures->addWidget(m_revenue);
    figures->addWidget(m_customers);
    figures->addStretch(1);
    readout->addLayout(figures);
    column->addWidget(detail);

    m_plot = new OverviewGrowthPlot(*this, *m_pick, this);
    column->addWidget(m_plot);
    m_empty = growthLabel(QStringLiteral("Daily history unavailable for this period."), T::typeSize::callout, FontWeight::regular,
                          T::inkSecondary(), this, QStringLiteral("growth.empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(kPlotHeight);
    column->addWidget(m_empty);

    m_controls = new AdminChartControls(*m_pick, this);
    column->addWidget(m_controls);

    connect(m_pick, &AdminChartPick::changed, this, &OverviewGrowthChart::follow);
    showSeries(false);
    setPoints({}, {});
}

void OverviewGrowthChart::setPoints(QList<AdminGrowthPoint> points, AdminCurrencyDisplay currency)
{
    // A refresh that brings the same days changes nothing on the chart.
    if (m_filled && points == m_points && currency == m_currency) return;
    m_filled = true;
    m_points = std::move(points);
    m_currency = std::move(currency);
    m_plot->setCurrency(m_currency);
    m_plot->rescale();
    m_revenueChip->setTitle(QStringLiteral("Revenue \u00B7 ") + m_currency.code());
    m_export->setAvailable(!m_points.isEmpty());
    const bool plotted = showsPlot();
    m_plot->setVisible(plotted);
    m_empty->setVisible(!plotted);
    QList<QDateTime> dates;
    dates.reserve(m_points.size());
    for (const auto& p : m_points) dates.append(p.date);
    m_pick->setDates(std::move(dates));  // a picked day no longer among them is let go; follows
}

void OverviewGrowthChart::reset()
{
    m_showRevenue = m_showCustomers = true;
    m_plot->fade(true, true, false);
    m_plot->fade(false, true, false);
    showSeries(false);
    m_pick->clear();
}

void OverviewGrowthChart::setShowsRevenue(bool shown)
{
    if (shown == m_showRevenue) return;
    m_showRevenue = shown;
    m_plot->fade(true, shown, true);
    showSeries(true);
}

void OverviewGrowthChart::setShowsCustomers(bool shown)
{
    if (shown == m_showCustomers) return;
    m_showCustomers = shown;
    m_plot->fade(false, shown, true);
    showSeries(true);
}

void OverviewGrowthChart::showSeries(bool animated)
{
    for (const auto& [chip, on] : {std::pair{m_revenueChip, m_showRevenue}, std::pair{m_customersChip, m_showCustomers}}) {
        chip->setState(on, false, animated);
        chip->setAccessibleDescription(on ? QStringLiteral("Visible") : QStringLiteral("Hidden"));
    }
}

bool OverviewGrowthChart::showsPlot() const
{
    return std::any_of(m_points.cbegin(), m_points.cend(), [](const AdminGrowthPoint& p) { return p.revenue || p.customers; });
}

QWidget* OverviewGrowthChart::plot() const { return m_plot; }
const GrowthAxes& OverviewGrowthChart::axes() const { return m_plot->axes(); }
int OverviewGrowthChart::marksDrawn() const { return m_plot->marksDrawn(); }
QRectF OverviewGrowthChart::plotArea() const { return m_plot->plotArea(); }
QPointF OverviewGrowthChart::dayPoint(qsizetype day) const { return {m_plot->xOf(day), m_plot->plotArea().center().y()}; }
double OverviewGrowthChart::revenueOpacity() const { return m_plot->seriesOpacity(true); }
double OverviewGrowthChart::customersOpacity() const { return m_plot->seriesOpacity(false); }

QString OverviewGrowthChart::csv() const { return model::admin::adminGrowthCsv(m_points, m_currency); }

QString OverviewGrowthChart::readoutTitle() const { return m_title->text(); }
QString OverviewGrowthChart::revenueText() const { return m_revenue->text(); }
QString OverviewGrowthChart::customersText() const { return m_customers->text(); }

void OverviewGrowthChart::follow()
{
    const auto index = m_pick->activeIndex();
    const AdminGrowthPoint* p = index && *index < m_points.size() ? &m_points[*index] : nullptr;
    m_title->setText(p ? model::admin::formatAdminDayMonthYear(p->date) + QStringLiteral(" \u00B7 UTC")
                       : QStringLiteral("Daily revenue and new customers"));
    m_revenue->setText(m_currency.format(p ? p->revenue : std::nullopt, true));
    m_customers->setText((p && p->customers ? countText(*p->customers) : QStringLiteral("\u2014")) +
                         QStringLiteral(" customers"));
    m_plot->update();
}

}  // namespace pennrook::features::admin

#include "moc_AdminGrowthChart.cpp"
