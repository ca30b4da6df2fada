#include "features/admin/AdminGrowthChart.h"

#include "features/admin/AdminGrowthKit.h"
#include "features/admin/AdminKitChartControls.h"
#include "features/admin/AdminMarks.h"
#include "model/admin/AdminDates.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/ThemedLabel.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using model::admin::AdminCurrencyDisplay;
using model::admin::AdminGrowthPoint;
using ui::FontWeight;

namespace {

constexpr int kPlotHeight = 212;

const ui::AdaptiveColor& customersColor() { return ui::AccentStore::shared().color(); }

}  // namespace

// The plot: both series on one height, the inspected day's dashed rule and its dots. The pointer
// and the keys go to the chart's pick; the plot only reads it.
class OverviewGrowthPlot : public QWidget {
public:
    OverviewGrowthPlot(OverviewGrowthChart& chart, AdminChartPick& pick, QWidget* parent)
        : QWidget(parent), m_chart(chart), m_pick(pick)
    {
        setObjectName(QStringLiteral("admin-growth-chart"));
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(kPlotHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ui::followTheme(this);
    }

    // The scales of the points in the display currency: the largest revenue and customers, 1 when
    // there is nothing above 0.
    void rescale()
    {
        const AdminCurrencyDisplay& currency = m_currency;
        m_moneyMax = 0;
        m_customerMax = 0;
        for (const auto& p : m_chart.points()) {
            m_moneyMax = std::max(m_moneyMax, currency.convert(p.revenue).value_or(0));
            m_customerMax = std::max(m_customerMax, p.customers.value_or(0));
        }
        if (!(m_moneyMax > 0)) m_moneyMax = 1;
        if (!(m_customerMax > 0)) m_customerMax = 1;
        update();
    }
    void setCurrency(AdminCurrencyDisplay currency) { m_currency = std::move(currency); }

    QRectF plotArea() const { return QRectF(rect()).adjusted(4, 8, -4, -8); }
    double xOf(qsizetype i) const
    {
        const QRectF r = plotArea();
        const qsizetype n = m_chart.points().size();
        return n < 2 ? r.center().x() : r.left() + r.width() * double(i) / double(n - 1);
    }
    // Heights on the money scale (0 to 1.1 of the largest revenue).
    double yOf(double money) const
    {
        const QRectF r = plotArea();
        return r.bottom() - std::clamp(money / (m_moneyMax * 1.1), 0.0, 1.0) * r.height();
    }
    double customersOnMoney(double customers) const { return customers / m_customerMax * m_moneyMax; }

    // The day nearest a horizontal position (the earlier of two equally near); none off the plot.
    std::optional<QDateTime> dateAt(QPointF position) const
    {
        const auto& points = m_chart.points();
        const QRectF r = plotArea();
        if (points.isEmpty() || r.width() <= 0 || r.height() <= 0 || !r.contains(position)) return std::nullopt;
        if (points.size() == 1) return points.front().date;
        const double t = (position.x() - r.left()) / r.width() * double(points.size() - 1);
        const qsizetype i = std::clamp<qsizetype>(qsizetype(std::ceil(t - 0.5)), 0, points.size() - 1);
        return points[i].date;
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override { m_pick.hover(dateAt(event->position())); }
    void leaveEvent(QEvent*) override { m_pick.leave(); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        setFocus(Qt::MouseFocusReason);
        m_pick.click(dateAt(event->position()));
    }
    // The days run left to right in either layout direction.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_pick.handleKey(event, Qt::LeftToRight)) QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        const auto& points = m_chart.points();
        const QRectF r = plotArea();
        const QColor revenue = ctx.color(consoleGreen());
        const QColor customers = ctx.color(customersColor());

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
        const auto stroke = [&](const QList<QPointF>& run, const QColor& color) {
            if (run.size() < 2) return;
            QPainterPath line(run.front());
            for (qsizetype i = 1; i < run.size(); ++i) line.lineTo(run[i]);
            painter.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(line);
        };
        if (m_chart.showsRevenue()) {
            for (const auto& run : runs([&](const AdminGrowthPoint& p) { return m_currency.convert(p.revenue); })) {
                if (run.size() < 2) continue;
                QPainterPath area(QPointF(run.front().x(), r.bottom()));
                for (const QPointF& p : run) area.lineTo(p);
                area.lineTo(QPointF(run.back().x(), r.bottom()));
                area.closeSubpath();
                QLinearGradient fill(0, r.top(), 0, r.bottom());
                fill.setColorAt(0, ui::withOpacity(revenue, 0.2));
                fill.setColorAt(1, ui::withOpacity(revenue, 0.02));
                painter.fillPath(area, fill);
                stroke(run, revenue);
            }
        }
        if (m_chart.showsCustomers())
            for (const auto& run : runs([&](const AdminGrowthPoint& p) {
                     return p.customers ? std::optional(customersOnMoney(*p.customers)) : std::nullopt;
                 }))
                stroke(run, customers);

        // The inspected day: a dashed rule and a dot on each shown series that has the day.
        const auto index = m_pick.activeIndex();
        if (!index || *index >= points.size()) return;
        const AdminGrowthPoint& p = points[*index];
        const double x = xOf(*index);
        QPen rule(ui::withOpacity(ctx.color(T::inkSecondary()), 0.5), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        rule.setDashPattern({4, 3});
        painter.setPen(rule);
        painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        painter.setPen(Qt::NoPen);
        const auto dot = [&](double money, const QColor& color) {
            painter.setBrush(color);
            painter.drawEllipse(QPointF(x, yOf(money)), 3.75, 3.75);
        };
        if (m_chart.showsRevenue())
            if (const auto v = m_currency.convert(p.revenue)) dot(*v, revenue);
        if (m_chart.showsCustomers() && p.customers) dot(customersOnMoney(*p.customers), customers);
    }

private:
    OverviewGrowthChart& m_chart;
    AdminChartPick& m_pick;
    AdminCurrencyDisplay m_currency;
    double m_moneyMax = 1, m_customerMax = 1;
};

OverviewGrowthChart::OverviewGrowthChart(QWidget* parent) : QWidget(parent), m_pick(new AdminChartPick(this))
{
    setObjectName(QStringLiteral("overview.growthChart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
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

    auto* readout = new QVBoxLayout;
    readout->setSpacing(3);
    m_title = growthLabel({}, 13, FontWeight::regular, T::inkSecondary(), this, QStringLiteral("growth-chart-detail"));
    readout->addWidget(m_title);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(16);
    m_revenue = growthLabel({}, 14.5, FontWeight::semibold, consoleGreen(), this, QStringLiteral("growth.readout.revenue"));
    m_customers = growthLabel({}, 14.5, FontWeight::semibold, customersColor(), this, QStringLiteral("growth.readout.customers"));
    figures->addWidget(m_revenue);
    figures->addWidget(m_customers);
    figures->addStretch(1);
    readout->addLayout(figures);
    column->addLayout(readout);

    m_plot = new OverviewGrowthPlot(*this, *m_pick, this);
    column->addWidget(m_plot);
    m_empty = growthLabel(QStringLiteral("Daily history unavailable for this period."), 13.5, FontWeight::regular,
                          T::inkSecondary(), this, QStringLiteral("growth.empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(kPlotHeight);
    column->addWidget(m_empty);

    m_controls = new AdminChartControls(*m_pick, this);
    column->addWidget(m_controls);

    connect(m_pick, &AdminChartPick::changed, this, &OverviewGrowthChart::follow);
    showSeries();
    setPoints({}, {});
}

void OverviewGrowthChart::setPoints(QList<AdminGrowthPoint> points, AdminCurrencyDisplay currency)
{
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
    showSeries();
    m_pick->clear();
}

void OverviewGrowthChart::setShowsRevenue(bool shown)
{
    m_showRevenue = shown;
    showSeries();
}

void OverviewGrowthChart::setShowsCustomers(bool shown)
{
    m_showCustomers = shown;
    showSeries();
}

void OverviewGrowthChart::showSeries()
{
    for (const auto& [chip, on] : {std::pair{m_revenueChip, m_showRevenue}, std::pair{m_customersChip, m_showCustomers}}) {
        chip->setState(on, false);
        chip->setAccessibleDescription(on ? QStringLiteral("Visible") : QStringLiteral("Hidden"));
    }
    m_plot->update();
}

bool OverviewGrowthChart::showsPlot() const
{
    return std::any_of(m_points.cbegin(), m_points.cend(), [](const AdminGrowthPoint& p) { return p.revenue || p.customers; });
}

QWidget* OverviewGrowthChart::plot() const { return m_plot; }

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
    m_customers->setText((p && p->customers ? growthGrouped(qint64(*p->customers)) : QStringLiteral("\u2014")) +
                         QStringLiteral(" customers"));
    m_plot->update();
}

}  // namespace pennrook::features::admin

#include "moc_AdminGrowthChart.cpp"
