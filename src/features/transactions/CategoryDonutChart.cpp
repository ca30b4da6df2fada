/*
 * Draws a ring of category totals with the chosen category's name and amount in its hole and, at a
 * fixed diameter, name pills around it. setSlices turns the slices into a chart spec through
 * rebuild, and the spec's overlay paints the hole's texts from the widget's current state. A click
 * arrives as the inner chart's selectionChanged, which updates m_selected, then the pills, then
 * the amount, and finally emits selectedChanged. setSelected updates the same parts from outside
 * but emits nothing itself. The pills read slices, diameter and selection straight from the owner,
 * so those must be current before a repaint.
 */
#include "features/transactions/CategoryDonutChart.h"

#include "ui/KitPainter.h"
#include "currency/MoneyText.h"
#include "ui/KitText.h"
#include "ui/Theme.h"
#include "ui/charts/ChartFormat.h"
#include "ui/charts/ChartView.h"
#include "ui/controls/Figures.h"
#include "ui/tokens/Transactions.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::features::categories {

// The donut's measures, in design points (they do not follow the text-size preference).
namespace categoryDonutMetrics = ui::DesignTokens::categoryDonut;
namespace D = categoryDonutMetrics;
namespace L = ui::DesignTokens::sectorLabel;
namespace T = ui::DesignTokens;
using namespace ui::charts;

namespace {

// Adds up through the chart layer's sectorTotal instead of summing here, so the amount in the hole
// follows the chart layer's own rule for slice values.
double total(const QList<DonutSlice>& slices)
{
    QList<double> values;
    for (const DonutSlice& s : slices) values.append(s.value);
    return sectorTotal(values);
}

// The amount in the hole: short ("Rp1.5M") from a million on, else whole and decimals, the decimals
// smaller and raised.
struct AmountText {
    // Sign, symbol and whole part, or the complete compact text. This is the part that rolls.
    QString main;
    // Starts with the decimal point; empty for a compact amount or when the currency parts have no
    // decimals.
    QString decimals;
};

// The threshold is tested on the converted amount, not the stored one: at a rate of 16000 a value
// of 80 becomes 1,280,000 and is shown compact, while 40 becomes 640,000 and is shown in full. The
// absolute value makes negative amounts switch at the same size.
AmountText amountText(double value)
{
    const currency::MoneyDisplay display = currency::MoneyDisplay::current();
    if (std::abs(value * display.rate) >= 1e6) return {currency::formatCompactMoney(value, display), {}};
    const currency::CurrencyParts parts = currency::currencyParts(value, display);
    return {parts.sign + parts.symbol + parts.whole, parts.decimals ? u'.' + *parts.decimals : QString()};
}

}  // namespace

DonutCentre donutCentre(const QList<DonutSlice>& slices, const std::optional<QString>& selected)
{
    // An id that matches no slice falls through to the total, which happens when setSlices drops
    // the selected category while m_selected still holds its id.
    if (selected)
        for (const DonutSlice& s : slices)
            if (s.id == *selected) return {s.label, s.value};
    return {std::nullopt, total(slices)};
}

// One width per slice in slice order; placeOutsideLabels gets them beside the sector angles, and
// the index of a placed label points back into the slices.
QList<double> donutLabelWidths(const QList<DonutSlice>& slices)
{
    QList<double> widths;
    for (const DonutSlice& s : slices) widths.append(outsideLabelWidth(s.label));
    return widths;
}

// The names outside the ring, drawn over the chart; clicks go through to it.
class CategoryDonutChart::Pills : public QWidget {
public:
    explicit Pills(CategoryDonutChart* owner)
        : QWidget(owner), m_owner(owner), m_fade(new QVariantAnimation(this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The animated value is no opacity but the share of the way from the previous selection's
        // look to the current one; paintEvent does the mixing.
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        m_fade->setDuration(T::chartSelection().durationMs);
        m_fade->setEasingCurve(T::chartSelection().curve);
        connect(m_fade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        ui::followTheme(this);
    }

    // Call this after the owner's m_selected has changed: painting takes the new selection from
    // there and the old one from `previous`. When the widget is hidden or motion is reduced the
    // fade stays stopped, and paintEvent then shows the end state at once.
    void selectionChanged(const std::optional<QString>& previous)
    {
        m_previous = previous;
        m_fade->stop();
        if (isVisible() && !ui::Theme::shared().reduceMotion()) m_fade->start();
        update();
    }

    // A pill at its name's own width, centred where the placement put it.
    QRectF pillRect(const OutsideLabel& label, const QPointF& centre) const
    {
        const QFont font = ui::kitFontExact(L::fontSize);
        const double width = ui::paint::textWidth(font, m_owner->m_slices[label.index].label) + 2 * L::sidePadding;
        const double height = ui::paint::lineHeight(font) + 2 * L::verticalPadding;
        // Angles are in radians, clockwise from twelve o'clock, with y growing downwards. At
        // distance 100, angle 0 gives (0, -100), straight above the centre, and a quarter turn
        // gives (100, 0), to its right.
        const QPointF at = centre + QPointF(label.distance * std::sin(label.angle), -label.distance * std::cos(label.angle));
        return {at.x() - width / 2, at.y() - height / 2, width, height};
    }

    // Worked out afresh on each call from the owner's slices and diameter, so there is no cached
    // placement to invalidate. Without a fixed diameter there are no pills.
    QList<OutsideLabel> placements() const
    {
        if (!m_owner->m_diameter) return {};
        QList<double> values;
        for (const DonutSlice& s : m_owner->m_slices) values.append(s.value);
        return placeOutsideLabels(sectorAngles(values), donutLabelWidths(m_owner->m_slices), *m_owner->m_diameter / 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_owner->m_diameter) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        const QFont font = ui::kitFontExact(L::fontSize);
        // A fade that is not running counts as finished. Reading currentValue then could give a
        // stale fraction, since a stopped fade need not have reached its end.
        const double progress = m_fade->state() == QAbstractAnimation::Running ? m_fade->currentValue().toDouble() : 1.0;
        const QPointF centre = QRectF(rect()).center();
        // Drawn in slice order, whatever order they were placed in.
        QList<OutsideLabel> placed = placements();
        std::sort(placed.begin(), placed.end(), [](const OutsideLabel& a, const OutsideLabel& b) { return a.index < b.index; });
        for (const OutsideLabel& label : placed) {
            const DonutSlice& slice = m_owner->m_slices[label.index];
            // A slice is at full strength when nothing is selected or when it is the selected one.
            // Going from no selection to slice A, A stays at 1.0 while the others run from 1.0
            // down to dimmedOpacity.
            const auto opacity = [&slice](const std::optional<QString>& selection) {
                return !selection || *selection == slice.id ? 1.0 : T::chart::dimmedOpacity;
            };
            const double from = opacity(m_previous), to = opacity(m_owner->m_selected);
            const QColor colour = ctx.color(slice.color);
            const QRectF pill = pillRect(label, centre);
            painter.save();
            painter.setOpacity(from + (to - from) * progress);
            ui::paint::fillPath(painter, ui::paint::capsule(pill), ui::withOpacity(colour, L::fillOpacity));
            const QColor ink = adjustedBrightness(colour, ctx.scheme == ui::Scheme::dark ? L::darkInkBrightness
                                                                                         : L::lightInkBrightness);
            painter.setFont(font);
            painter.setPen(ink);
            ui::paint::drawTextAsWritten(painter, pill, int(Qt::AlignCenter | Qt::TextSingleLine), slice.label);
            painter.restore();
        }
    }

private:
    CategoryDonutChart* m_owner;
    QVariantAnimation* m_fade;
    // The selection before the latest change, where the fade starts.
    std::optional<QString> m_previous;
};

CategoryDonutChart::CategoryDonutChart(QWidget* parent)
    : QWidget(parent), m_chart(new ChartView(this)), m_pills(new Pills(this)), m_amount(new ui::NumericValueAnimation(this))
{
    setObjectName(QStringLiteral("categoryDonut"));
    m_chart->setObjectName(QStringLiteral("donutRing"));
    // The old id is kept for the pills' fade, and the signal comes last, so a listener that reads
    // this widget finds the new selection in place.
    connect(m_chart, &ChartView::selectionChanged, this, [this](const ChartSelection& selection) {
        const std::optional<QString> previous = std::exchange(m_selected, selection.id);
        m_pills->selectionChanged(previous);
        showAmount();
        Q_EMIT selectedChanged(m_selected);
    });
    // The rolling amount is painted by the chart's overlay, so each of its frames has to repaint
    // the chart.
    connect(m_amount, &ui::NumericValueAnimation::frame, m_chart, qOverload<>(&QWidget::update));
    connect(&ui::Theme::shared(), &ui::Theme::changed, this, [this] { m_pills->update(); });
    rebuild();
}

// Leaves m_selected as it is; donutCentre copes with an id that is no longer among the slices.
void CategoryDonutChart::setSlices(const QList<DonutSlice>& slices)
{
    m_slices = slices;
    rebuild();
}

// m_selected is replaced before the chart, pills and amount are told, because the pills and
// showAmount read it.
void CategoryDonutChart::setSelected(const std::optional<QString>& id)
{
    if (id == m_selected) return;
    const std::optional<QString> previous = std::exchange(m_selected, id);
    m_chart->setSelection({id, std::nullopt});
    m_pills->selectionChanged(previous);
    showAmount();
}

// Hands just the main part to the roll. The decimals are painted directly by the overlay and
// change without rolling.
void CategoryDonutChart::showAmount()
{
    const QString text = amountText(donutCentre(m_slices, m_selected).value).main;
    // Off screen the amount is simply the new one: a roll starts only from a shown figure.
    if (!isVisible()) m_amount->setText(QString());
    m_amount->setText(text);
}

// The overlay reads both sizes when it paints, so a repaint is enough and the spec need not be
// rebuilt.
void CategoryDonutChart::setCentreFontSizes(double caption, double value)
{
    m_captionSize = caption;
    m_valueSize = value;
    m_chart->update();
}

// Places the children at once as well as announcing the new size hint, because a resize event need
// not follow.
void CategoryDonutChart::setChartDiameter(std::optional<double> diameter)
{
    m_diameter = diameter;
    updateGeometry();
    place();
}

QSize CategoryDonutChart::sizeHint() const
{
    if (!m_diameter) return {240, 240};
    // Above and below the ring the pills need `pillRoom`; sideways they may reach further out
    // (up to the placement's reach), and a widget cannot draw outside itself.
    return {int(std::ceil(*m_diameter + 2 * L::reach)), int(std::ceil(*m_diameter + 2 * D::pillRoom))};
}

QList<OutsideLabel> CategoryDonutChart::labelPlacements() const { return m_pills->placements(); }

// Uses this widget's centre, which is also the pill layer's, as place gives that layer the whole
// rectangle.
QList<QRectF> CategoryDonutChart::pillRects() const
{
    QList<QRectF> rects;
    for (const OutsideLabel& label : m_pills->placements()) rects.append(m_pills->pillRect(label, QRectF(rect()).center()));
    return rects;
}

QString CategoryDonutChart::centreCaption() const
{
    return donutCentre(m_slices, m_selected).caption.value_or(ui::kitText(QStringLiteral("common.total")));
}

// The final text, even while the figure on screen is still rolling towards it.
QString CategoryDonutChart::centreAmount() const
{
    const AmountText text = amountText(donutCentre(m_slices, m_selected).value);
    return text.main + text.decimals;
}

// Must run whenever m_slices changes, since the ring's points are copied into the spec. The
// overlay instead captures `this` and looks up selection, sizes and amount at paint time, so
// changes to those need no rebuild.
void CategoryDonutChart::rebuild()
{
    ChartSpec spec;
    spec.y = moneyAxis();
    spec.selection = SelectionKind::mark;
    spec.hoverRule = false;
    spec.title = ui::kitText(QStringLiteral("common.total"));
    ChartSeries ring;
    ring.kind = MarkKind::sector;
    ring.name = ui::kitText(QStringLiteral("common.total"));
    ring.innerRadiusRatio = D::innerRatio;
    ring.angularInset = D::angularInset;
    ring.cornerRadius = D::cornerRadius;
    // The id stored with each point is what the chart hands back in its selection, which ties a
    // clicked sector to its slice.
    for (const DonutSlice& s : m_slices) ring.points.append({0, s.value, s.id, s.label, s.color, {}});
    spec.series = {ring};
    // The texts in the hole: they change with the selection and roll with the amount, so they are
    // drawn above the ring (in the hole nothing overlaps them).
    spec.overlay = [this](QPainter& painter, const QRectF& plot, const ui::PaintContext& ctx) {
        const double side = std::min(plot.width(), plot.height());
        // The texts get a share of the hole's width. With a side of 200, an inner ratio of 0.6 and
        // a share of 0.8 that would be 96.
        const double width = side * D::innerRatio * D::holeShare;
        const QFont captionFont = [&] {
            QFont f = ui::kitFontExact(m_captionSize + 0.5);
            f.setLetterSpacing(QFont::AbsoluteSpacing, D::captionTracking);
            return f;
        }();
        const QFont amountFont = ui::kitFontExact(m_valueSize, ui::FontWeight::bold);
        const double captionHeight = ui::paint::lineHeight(captionFont);
        const double amountHeight = ui::paint::lineHeight(amountFont);
        const double top = plot.center().y() - (captionHeight + D::centreSpacing + amountHeight) / 2;
        const double left = plot.center().x() - width / 2;
        ui::paint::drawTextLine(painter, QRectF(left, top, width, captionHeight), centreCaption(), captionFont,
                                ctx.color(T::inkTertiary()), Qt::AlignCenter, D::captionMinimumScale);

        const AmountText amount = amountText(donutCentre(m_slices, m_selected).value);
        const QRectF line(left, top + captionHeight + D::centreSpacing, width, amountHeight);
        // The decimals ride smaller and higher after the whole part.
        const QFont decimalsFont = ui::kitFontExact(m_valueSize * 0.55, ui::FontWeight::bold);
        const double mainWidth = ui::paint::textWidth(amountFont, amount.main);
        const double decimalsWidth = amount.decimals.isEmpty() ? 0 : ui::paint::textWidth(decimalsFont, amount.decimals);
        // One scale serves both parts, so their proportion holds. If the room is 100 and the parts
        // measure 110 and 15, the scale is 0.8, unless amountMinimumScale is larger. The lower
        // bound of 1.0 on the measured width avoids dividing by zero for an empty text.
        const double scale = std::clamp(width / std::max(1.0, mainWidth + decimalsWidth), D::amountMinimumScale, 1.0);
        const QFont fittedMain = ui::kitFontExact(m_valueSize * scale, ui::FontWeight::bold);
        const double drawnMain = ui::paint::textWidth(fittedMain, amount.main);
        const double drawnDecimals = decimalsWidth * scale;
        // Whole part and decimals are centred together as one run. The position follows the final
        // amount, so it does not shift with the digits during a roll.
        const double start = line.center().x() - (drawnMain + drawnDecimals) / 2;
        const QColor ink = ctx.color(T::inkPrimary());
        m_amount->paint(painter, QRectF(start, line.top(), drawnMain + 1, line.height()), fittedMain, ink,
                        Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        if (!amount.decimals.isEmpty()) {
            const QFont fittedDecimals = ui::kitFontExact(m_valueSize * 0.55 * scale, ui::FontWeight::bold);
            painter.save();
            painter.setFont(fittedDecimals);
            painter.setPen(ink);
            ui::paint::drawTextAsWritten(
                painter, QRectF(start + drawnMain, line.top() - m_valueSize * 0.32 * scale, drawnDecimals + 1, line.height()),
                int(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine), amount.decimals);
            painter.restore();
        }
    };
    m_chart->setSpec(spec);
    // The selection is given again after the new spec, so the ring and the hole work from the same
    // id.
    m_chart->setSelection({m_selected, std::nullopt});
    showAmount();
    m_pills->update();
}

void CategoryDonutChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// With a diameter the ring is a centred square and the pill layer covers the whole widget, as
// pills reach beyond the ring; it is raised so they lie above the chart. Without one the ring
// takes all the space.
void CategoryDonutChart::place()
{
    const QRectF all(rect());
    if (m_diameter) {
        const double d = *m_diameter;
        m_chart->setGeometry(QRectF(all.center().x() - d / 2, all.center().y() - d / 2, d, d).toRect());
        m_pills->setGeometry(rect());
        m_pills->show();
        m_pills->raise();
    } else {
        m_chart->setGeometry(rect());
        m_pills->hide();
    }
}

}  // namespace pennrook::features::categories

#include "moc_CategoryDonutChart.cpp"
