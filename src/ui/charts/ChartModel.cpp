/*
 * Turns axis values and marks into the text a chart shows or speaks, and builds three ready-made
 * axes. A format function set on the axis wins; without one the axis kind picks the default, full
 * dates from Julian day numbers or plain numbers. markDescription builds on the same functions, so
 * changing an axis's value format also changes what is spoken for its marks.
 */
#include "ui/charts/ChartModel.h"

#include "currency/MoneyText.h"
#include "ui/charts/ChartFormat.h"
#include "ui/charts/ChartScales.h"
#include "ui/charts/SectorGeometry.h"

#include <QtCore/QDate>

#include <cmath>

namespace pennrook::ui::charts {

ChartAxis moneyAxis()
{
    ChartAxis axis;
    axis.kind = AxisKind::linear;
    axis.tickFormat = [](double value, double step) { return moneyTickText(value, step); };
    axis.valueFormat = [](double value) { return currency::formatMoney(value); };
    return axis;
}

ChartAxis dateAxis()
{
    ChartAxis axis;
    axis.kind = AxisKind::date;
    // Julian day numbers run in the millions (2,460,000 falls in 2023), so a domain reaching down
    // to zero would squeeze the data against one end.
    axis.includeZero = false;
    axis.gridLines = false;
    return axis;
}

ChartAxis categoryAxis()
{
    ChartAxis axis;
    axis.kind = AxisKind::category;
    axis.includeZero = false;
    axis.gridLines = false;
    return axis;
}

bool ChartSpec::isSector() const
{
    return !series.isEmpty() && series.first().kind == MarkKind::sector;
}

QString tickText(const ChartAxis& axis, double value, double step)
{
    if (axis.tickFormat) return axis.tickFormat(value, step);
    if (axis.kind == AxisKind::date) return fullDateText(QDate::fromJulianDay(qint64(std::llround(value))));
    return compactNumberText(value, step);
}

QString valueText(const ChartAxis& axis, double value)
{
    if (axis.valueFormat) return axis.valueFormat(value);
    if (axis.kind == AxisKind::date) return fullDateText(QDate::fromJulianDay(qint64(std::llround(value))));
    if (!std::isfinite(value)) return QStringLiteral("-");
    // A value within 1e-9 of an integer counts as whole: 12.0000000001 gets no decimals, 12.5 gets
    // two.
    const bool whole = std::abs(value - std::round(value)) < 1e-9;
    return currency::MoneyNumberFormatters::format(value, whole ? 0 : 2);
}

namespace {

QString shareText(double fraction)
{
    const long percent = std::lround(fraction * 100);
    // A fraction of 0.004 rounds to 0 percent but is shown as less than 1%; a true zero stays 0%.
    if (percent == 0 && fraction > 0) return QStringLiteral("<1%");
    return QString::number(percent) + QLatin1Char('%');
}

}  // namespace

QString markDescription(const ChartSpec& spec, int series, int point)
{
    if (series < 0 || series >= spec.series.size()) return {};
    const ChartSeries& s = spec.series[series];
    if (point < 0 || point >= s.points.size()) return {};
    const ChartPoint& p = s.points[point];
    if (!p.accessibilityLabel.isEmpty()) return p.accessibilityLabel;

    QStringList parts;
    if (s.kind == MarkKind::sector) {
        // A share depends on the total, so the values of the whole series are gathered first.
        QList<double> values;
        for (const ChartPoint& q : s.points) values.append(q.y);
        if (!p.label.isEmpty()) parts << p.label;
        parts << valueText(spec.y, p.y) << shareText(sectorAngles(values).value(point).fraction);
        return parts.join(QStringLiteral(", "));
    }
    if (!s.name.isEmpty()) parts << s.name;
    parts << (spec.x.kind == AxisKind::category ? p.label : valueText(spec.x, p.x));
    parts << valueText(spec.y, p.y);
    // A category point without a label would otherwise leave an empty item between two commas.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

}  // namespace pennrook::ui::charts
