/*
 * Turns a list of plans into a ring, a legend and a detail line that stay in step. setPlans stores
 * the list, hands the ring a new spec and matches the number of legend rows to the plans; follow
 * then refreshes rows, detail line and ring from the current state. The pin and the hover are held
 * by the ChartView alone, so pointing at a segment and pointing at a legend row both end there and
 * come back through the chart's signals. The centre text is asked for each time the ring paints. A
 * separate small row shows a payment source's figures.
 */
#include "features/admin/AdminSubscriptionMix.h"

#include "features/admin/kit/AdminKitMetrics.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/charts/ChartView.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
namespace C = ui::charts;
using namespace model::admin;
using ui::FontWeight;

namespace {

constexpr double kRingSize = T::admin::mixRingSize;
// Used twice: for the hole of the ring and for the width of the text band inside it, so the centre
// text keeps to the hole when the ratio changes.
constexpr double kInnerRatio = T::admin::mixRingInnerRatio;

// One plan of the legend: its dot (a check while pinned), name, count and share; a click pins it.
class MixLegendRow : public ui::KitButton {
public:
    MixLegendRow(AdminSubscriptionMixChart& chart, QWidget* parent) : KitButton(parent), m_chart(chart)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAttribute(Qt::WA_Hover);
    }
    // Called for each row on every follow, also when just the pin moved. The share text is worked
    // out here, against the total of all plans, so that painting has nothing to compute.
    void setPlan(AdminMixPlan plan, qint64 total, bool pinned)
    {
        m_plan = std::move(plan);
        m_share = adminPlanShareText(m_plan.part.count, total);
        m_pinned = pinned;
        setLabel(adminPlanAccessibleLabel(m_plan.part));
        setAccessibleDescription(pinned ? QStringLiteral("Selected") : QString());
        update();
    }
    const AdminMixPlan& plan() const { return m_plan; }
    // The line height is rounded up before the room is added: a line of 18.2 counts as 19, so the
    // fixed-height row never cuts the text.
    QSize sizeHint() const override { return {T::admin::mixLegendWidth, int(std::ceil(ui::paint::lineHeight(ui::kitFont(T::typeSize::callout)))) + T::admin::mixLegendRoom}; }
    QSize minimumSizeHint() const override { return {T::admin::mixLegendLeastWidth, sizeHint().height()}; }

protected:
    double shapeRadius() const override { return T::admin::mixLegendRowRadius; }
    // Hover goes to the chart under the plan's name, not the row's index. Qt delivers the leave of
    // the old row before the enter of the new one, so moving between neighbouring rows ends with
    // the new row's name and not with an empty hover.
    void enterEvent(QEnterEvent* event) override
    {
        KitButton::enterEvent(event);
        m_chart.hoverRow(m_plan.part.name);
    }
    void leaveEvent(QEvent* event) override
    {
        KitButton::leaveEvent(event);
        m_chart.hoverRow(std::nullopt);
    }
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        // The row is measured from its right end inwards: a share column of fixed width, then the
        // count at its own width, then the name in whatever is left. The shares therefore line up
        // from row to row, and a long count takes its room from the name.
        const QRectF r(rect());
        if (m_pinned)
            ui::paint::fillPath(painter, ui::paint::continuousRect(r, T::admin::mixLegendRowRadius),
                                ui::withOpacity(ctx.color(ui::AccentStore::shared().color()), 0.18));
        const QRectF inner = r.adjusted(T::admin::mixLegendRowSideInset, T::admin::mixLegendRowTopInset, -T::admin::mixLegendRowSideInset,
                                        -T::admin::mixLegendRowTopInset);
        const QFont text = ui::kitFont(T::typeSize::callout);
        const QFont count = ui::kitFont(T::typeSize::callout, FontWeight::semibold);
        ui::paintSymbolForDirection(painter, QRectF(inner.left(), inner.top(), T::admin::mixLegendSymbolBox, inner.height()),
                                    m_pinned ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle.fill"),
                                    ui::scaledSize(T::admin::mixLegendSymbolSize), FontWeight::regular, ctx.color(m_plan.color), ctx.direction);
        const QRectF shareBox(inner.right() - T::admin::shareMinWidth, inner.top(), T::admin::shareMinWidth, inner.height());
        ui::paint::drawTextLine(painter, shareBox, m_share, text, ctx.color(T::inkSecondary()), Qt::AlignTrailing | Qt::AlignVCenter);
        const QString number = QLocale().toString(m_plan.part.count);
        // One more than the measured width, so that rounding does not cut the last digit.
        const double numberWidth = ui::paint::textWidth(count, number) + 1;
        const QRectF numberBox(shareBox.left() - T::admin::mixLegendCountGap - numberWidth, inner.top(), numberWidth, inner.height());
        ui::paint::drawTextLine(painter, numberBox, number, count, ctx.color(T::inkPrimary()), Qt::AlignTrailing | Qt::AlignVCenter);
        constexpr double indent = T::admin::mixLegendNameIndent;
        // Clamped at zero because a narrow row can leave less than nothing. If the count starts at
        // 120, the gap is 8, the row's inner edge 10 and the indent 20, the name gets 120 - 8 - 10
        // - 20 = 82; with the count at 30 the sum is -8 and the name gets 0.
        const QRectF name(inner.left() + indent, inner.top(), std::max(0.0, numberBox.left() - T::admin::mixLegendNameGap - inner.left() - indent),
                          inner.height());
        ui::paint::drawTextLine(painter, name, m_plan.part.name, text, ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    AdminSubscriptionMixChart& m_chart;
    AdminMixPlan m_plan;
    QString m_share;
    bool m_pinned = false;
};

}  // namespace

AdminSubscriptionMixChart::AdminSubscriptionMixChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("overview.mixChart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::l);
    m_ring = new C::ChartView(this);
    m_ring->setObjectName(QStringLiteral("admin-subscription-chart"));
    m_ring->setAccessibleName(QStringLiteral("Subscription mix"));
    m_ring->setFixedSize(int(kRingSize), int(kRingSize));
    column->addWidget(m_ring, 0, Qt::AlignHCenter);
    m_legend = new QWidget(this);
    auto* legend = new QVBoxLayout(m_legend);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(T::spacing::xxs);
    column->addWidget(m_legend);
    m_detail = new ui::ThemedLabel({}, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped, this);
    m_detail->setObjectName(QStringLiteral("subscription-chart-detail"));
    m_detail->setTextFormat(Qt::PlainText);
    column->addWidget(m_detail);
    // A click on a segment changes the selection inside the chart and reaches the legend through
    // this signal; a click on a legend row goes through togglePin instead.
    connect(m_ring, &C::ChartView::selectionChanged, this, &AdminSubscriptionMixChart::follow);
    connect(m_ring, &C::ChartView::hoveredMarkChanged, this, [this](const std::optional<QString>& id) {
        // A hover that arrives during scrolling is cleared again. The clearing carries no id, so
        // it passes this test and goes on to follow instead of coming back here.
        if (m_scrolling && id) return m_ring->setHoveredMark(std::nullopt);  // follows again
        follow();
    });
    // The pinned row reads the accent colour while it paints, so a repaint is enough to show a new
    // choice.
    connect(&ui::AccentStore::shared(), &ui::AccentStore::choiceChanged, this, [this] { update(); });
    follow();
}

// The plans without their colours, in the same order and number, as the model's functions take
// them. An index those functions return is therefore also an index into m_plans.
QList<AdminPlanPart> AdminSubscriptionMixChart::parts() const
{
    QList<AdminPlanPart> out;
    for (const AdminMixPlan& p : m_plans) out.append(p.part);
    return out;
}

void AdminSubscriptionMixChart::setPlans(const QList<AdminMixPlan>& plans)
{
    // The second condition lets an empty first list through: it equals the initial m_plans, but
    // the ring still needs its spec with the title and the centre text.
    if (plans == m_plans && !m_rows.isEmpty()) return;
    m_plans = plans;
    C::ChartSpec spec;
    spec.title = QStringLiteral("Subscription mix");
    spec.selection = C::SelectionKind::mark;
    spec.hoverRule = false;
    spec.hoverMarks = true;
    spec.backdrop = T::cardSurface();  // the card it sits on
    spec.y.valueFormat = [](double v) { return QLocale().toString(qint64(v)); };
    C::ChartSeries ring;
    ring.kind = C::MarkKind::sector;
    ring.name = QStringLiteral("Subscribers");
    ring.innerRadiusRatio = kInnerRatio;
    ring.angularInset = 1;
    ring.cornerRadius = 0;
    for (const AdminMixPlan& p : m_plans)  // only plans with subscribers take a segment
        if (p.part.count > 0)
            ring.points.append({0, double(p.part.count), p.part.name, p.part.name, p.color, adminPlanAccessibleLabel(p.part)});
    spec.series.append(ring);
    // The spec is kept by the chart and its overlay runs at paint time, so the lambda holds a
    // guarded pointer and draws nothing once this widget is gone.
    QPointer<AdminSubscriptionMixChart> self(this);
    spec.overlay = [self](QPainter& painter, const QRectF& plot, const ui::PaintContext& ctx) {
        if (!self) return;
        const QFont value = ui::kitFont(T::admin::figureValueTextSize, FontWeight::bold);
        const QFont caption = ui::kitFont(T::typeSize::footnote);
        const double vh = ui::paint::lineHeight(value), ch = ui::paint::lineHeight(caption);
        // Value and caption are centred as one block. With line heights of 30 and 16 the block
        // starts 23 above the centre, the value takes 30 and the caption the 16 below it, ending
        // 23 under the centre.
        const double top = plot.center().y() - (vh + ch) / 2;
        const double inner = std::min(plot.width(), plot.height()) * kInnerRatio;
        const QRectF band(plot.center().x() - inner / 2, top, inner, vh);
        ui::paint::drawTextLine(painter, band, self->centreValue(), value, ctx.color(T::inkPrimary()), Qt::AlignCenter);
        // Moves the band down by the value's height, then changes its height from vh to ch.
        ui::paint::drawTextLine(painter, band.translated(0, vh).adjusted(0, 0, 0, ch - vh), self->centreCaption(), caption,
                                ctx.color(T::inkSecondary()), Qt::AlignCenter);
    };
    m_ring->setSpec(std::move(spec));
    // A pin on a plan that is gone lets go.
    if (const auto pin = pinned(); pin && !adminActivePlan(parts(), pin, std::nullopt)) m_ring->setSelection({});
    auto* legend = static_cast<QVBoxLayout*>(m_legend->layout());
    while (m_rows.size() > m_plans.size()) delete m_rows.takeLast();
    while (m_rows.size() < m_plans.size()) {
        // Rows are reused by position and not tied to a plan. The click handler captures the row
        // and asks for its plan when clicked, so it pins whichever plan the row shows at that
        // moment. A new row is blank until the follow at the end fills it.
        auto* row = new MixLegendRow(*this, m_legend);
        row->setObjectName(QStringLiteral("overview.mixRow.") + QString::number(m_rows.size()));
        connect(row, &QAbstractButton::clicked, this, [this, row] { togglePin(row->plan().part.name); });
        legend->addWidget(row);
        m_rows.append(row);
    }
    follow();
}

std::optional<QString> AdminSubscriptionMixChart::pinned() const { return m_ring->selection().id; }

std::optional<QString> AdminSubscriptionMixChart::hovered() const { return m_ring->hoveredMark(); }

// An empty selection means no pin. With "A" pinned, a click on "A" leaves next empty and unpins,
// while a click on "B" replaces the pin; with nothing pinned, the comparison differs for every
// name, so the click pins.
void AdminSubscriptionMixChart::togglePin(const QString& name)
{
    C::ChartSelection next;
    if (pinned() != name) next.id = name;
    // The pointer still rests on what was clicked. Without dropping the hover, letting go of a pin
    // would leave that plan shown as hovered instead of going back to the total view.
    m_ring->setHoveredMark(std::nullopt);
    m_ring->setSelection(next);  // fades unless motion is reduced
    follow();
}

void AdminSubscriptionMixChart::hoverRow(const std::optional<QString>& name)
{
    m_ring->setHoveredMark(m_scrolling ? std::nullopt : name);
}

// The flag is set before the hover is cleared, so the chart's signal already finds scrolling on.
// Ending the scroll restores no hover; the next pointer movement does that.
void AdminSubscriptionMixChart::setScrolling(bool scrolling)
{
    m_scrolling = scrolling;
    if (scrolling) m_ring->setHoveredMark(std::nullopt);
}

std::optional<qsizetype> AdminSubscriptionMixChart::active() const { return adminActivePlan(parts(), pinned(), hovered()); }

QString AdminSubscriptionMixChart::centreValue() const { return adminMixCentreValue(parts(), active()); }

QString AdminSubscriptionMixChart::centreCaption() const { return adminMixCentreCaption(parts(), active()); }

QString AdminSubscriptionMixChart::detailText() const { return m_detail->text(); }

// The one place where pin and hover become visible. It reads both from the chart and keeps nothing
// of its own, so calling it more often than needed is harmless.
void AdminSubscriptionMixChart::follow()
{
    const QList<AdminPlanPart> all = parts();
    const qint64 total = adminPlanTotal(all);
    // Plans are matched by name, here and in the chart, so names have to differ: two plans with
    // one name would both show as pinned.
    const auto pin = pinned();
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        static_cast<MixLegendRow*>(m_rows[i])->setPlan(m_plans[i], total, pin == m_plans[i].part.name);
    const auto shown = active();
    m_detail->setText(adminMixDetailLine(all, shown));
    // The detail line takes the colour of the plan it speaks of, and the secondary ink when no
    // plan is active.
    m_detail->setColor(shown ? m_plans[*shown].color : T::inkSecondary());
    // The centre text is drawn by the overlay and is not part of the spec, so a changed pin or
    // hover needs this repaint to show there.
    m_ring->update();
}

// ---- a payment source ------------------------------------------------------------------------------

AdminSourceRow::AdminSourceRow(const QString& symbol, const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, T::spacing::m, 0, T::spacing::m);
    row->setSpacing(T::spacing::ml);
    row->addWidget(new ui::IconTile(symbol, ui::AccentStore::shared().color(), 28, T::iconTile::compactRadius));
    row->addWidget(adminText(title, T::typeSize::callout, FontWeight::medium, T::inkPrimary()));
    row->addStretch(1);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(T::admin::stackedTextSpacing);
    m_amount = adminText({}, T::typeSize::callout, FontWeight::semibold, T::inkPrimary());
    m_amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    figures->addWidget(m_amount, 0, Qt::AlignTrailing);
    m_share = adminText({}, T::typeSize::footnote, FontWeight::regular, T::inkSecondary());
    m_share->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    figures->addWidget(m_share, 0, Qt::AlignTrailing);
    // Joining the row's layout gives both labels this widget as parent. It has to happen before
    // setFigures shows the share, since a label without a parent would open as a window.
    row->addLayout(figures);
    setAccessibleName(title);
}

void AdminSourceRow::setFigures(const QString& amount, const std::optional<QString>& share)
{
    m_amount->setText(amount);
    m_share->setText(share.value_or(QString()));
    m_share->setVisible(share.has_value());
}

QString AdminSourceRow::amount() const { return m_amount->text(); }

std::optional<QString> AdminSourceRow::share() const
{
    // isHidden tells whether the label itself was hidden, so after setFigures the answer is right
    // even while the row or its page is not on screen; isVisible would say no there.
    return m_share->isHidden() ? std::nullopt : std::optional<QString>(m_share->text());
}

}  // namespace pennrook::features::admin

#include "moc_AdminSubscriptionMix.cpp"
