/*
 * Draws a budget's months as bars under a heading that gives one month's amount, name and change,
 * with a dashed rule at the budget line when there is one. The hovered month is the shared state:
 * pointer moves and arrow keys on the chart reach it through the event filter, and a change makes
 * refresh() rewrite the heading and hand the chart a new spec. Which month the heading and the
 * highlight show is worked out by the trend model from the hovered and the current month. A click,
 * or Return, Enter or Space, changes nothing here but goes out as monthClicked.
 */
#include "features/budgets/BudgetTrendBars.h"

#include "currency/MoneyText.h"
#include "locale/DateNames.h"
#include "locale/FigureTexts.h"
#include "locale/Localize.h"
#include "ui/controls/ItemNavigation.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/charts/ChartLayout.h"
#include "ui/charts/ChartView.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/tokens/Budgets.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features::budgets {

namespace T = ui::DesignTokens;
using locale::localize;
using ui::FontWeight;

namespace {

constexpr double kTrendChartHeight = T::budgets::trendChartHeight;
constexpr double kTrendDashOn = T::budgets::trendDashOn;
constexpr double kTrendDashOff = T::budgets::trendDashOff;
constexpr double kTrendLineWidth = T::budgets::trendLineWidth;

// The accent is read from the store on each call and only the copy's alpha is changed, so a
// rebuilt chart takes the accent of that moment in both the light and the dark variant.
ui::AdaptiveColor trendAccentAt(double opacity)
{
    ui::AdaptiveColor c = ui::AccentStore::shared().color();
    c.light.setAlphaF(float(opacity));
    c.dark.setAlphaF(float(opacity));
    return c;
}

ui::AdaptiveColor trendRuleColor()
{
    ui::AdaptiveColor c = T::inkSecondary();
    c.light.setAlphaF(0.7f);
    c.dark.setAlphaF(0.7f);
    return c;
}

}  // namespace

// The change of the shown month: an arrow and the percentage, red when spending rose, blue when it
// fell, grey when it held.
class TrendChangeBadge : public QWidget {
public:
    explicit TrendChangeBadge(QWidget* parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        ui::followTheme(this);
    }
    // An empty change hides the badge altogether, while a change of exactly 0 still shows, with
    // the equal sign. The fixed size policy takes its size from sizeHint(), which depends on the
    // text, so updateGeometry() has to follow the new text or the layout would keep the old width.
    void setChange(std::optional<double> change)
    {
        m_change = change;
        m_text = change ? model::budgets::trendChangeText(*change) : QString();
        setVisible(change.has_value());
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    // Measures with the same semibold font that paintEvent() draws with, and rounds up so that a
    // fractional text width doesn't cut off the last glyph.
    QSize sizeHint() const override
    {
        const QFont font = ui::kitFont(T::typeSize::subheadline, FontWeight::semibold);
        return {int(std::ceil(ui::symbolBoxSize(ui::scaledSize(T::budgets::changeSymbolSize)) + T::budgets::changeSymbolGap + ui::paint::textWidth(font, m_text))),
                int(std::ceil(ui::paint::lineHeight(font)))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_change) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        const double change = *m_change;
        // Sign decides both colour and symbol, and a rise in spending takes the negative colour:
        // +0.1 gives a negative-coloured arrow up, -0.1 an info-coloured arrow down.
        const QColor color = ctx.color(change > 0 ? T::negative() : change < 0 ? T::info() : T::inkSecondary());
        const QString symbol = change > 0   ? QStringLiteral("arrow.up.right")
                               : change < 0 ? QStringLiteral("arrow.down.right")
                                            : QStringLiteral("equal");
        const double size = ui::scaledSize(T::budgets::changeSymbolSize);
        const double box = ui::symbolBoxSize(size);
        const bool rtl = ctx.rightToLeft();
        // Right to left, the symbol moves to the right edge and the text takes the space left of
        // it.
        const QRectF symbolRect(rtl ? width() - box : 0, (height() - box) / 2, box, box);
        ui::paintSymbol(painter, symbolRect, symbol, size, FontWeight::bold, color);
        const QRectF textRect(rtl ? 0 : box + 2, 0, width() - box - 2, height());
        ui::paint::drawTextLine(painter, textRect, m_text, ui::kitFont(T::typeSize::subheadline, FontWeight::semibold),
                                color, Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    std::optional<double> m_change;
    QString m_text;
};

// The legend of the budget line: a short dashed rule and the amount.
class TrendLegend : public QWidget {
public:
    TrendLegend(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
    {
        setObjectName(QStringLiteral("trendLegend"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        ui::followTheme(this);
    }
    QSize sizeHint() const override
    {
        const QFont font = ui::kitFont(T::typeSize::subheadline);
        // 16 for the rule and 6 for the gap, the same 22 that paintEvent() keeps free beside the
        // text; the numbers have to change together.
        return {int(std::ceil(16 + 6 + ui::paint::textWidth(font, m_text))), int(std::ceil(ui::paint::lineHeight(font, m_text)))};
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        const bool rtl = ctx.rightToLeft();
        QPen pen(ctx.color(trendRuleColor()), kTrendLineWidth);
        // Qt counts dash lengths in pen widths, not pixels, hence the division: a 4 pixel dash
        // drawn with a 2 pixel pen is entered as 2.
        pen.setDashPattern({kTrendDashOn / kTrendLineWidth, kTrendDashOff / kTrendLineWidth});
        painter.setPen(pen);
        const double y = height() / 2.0;
        const double x = rtl ? width() - 16 : 0;
        painter.drawLine(QPointF(x, y), QPointF(x + 16, y));
        ui::paint::drawTextLine(painter, QRectF(rtl ? 0 : 22, 0, width() - 22, height()), m_text,
                                ui::kitFont(T::typeSize::subheadline), ctx.color(T::inkSecondary()),
                                Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    QString m_text;
};

// The arguments are moved into the members, so the body reads m_trend and never the emptied
// parameter. Labels, badge and chart start without content and are filled by the refresh() at the
// end, which needs all of them to exist.
BudgetTrendBars::BudgetTrendBars(model::budgets::BudgetTrend trend, QString currentMonth, QWidget* parent)
    : QWidget(parent), m_trend(std::move(trend)), m_currentMonth(std::move(currentMonth)),
      m_chart(new ui::charts::ChartView(this)),
      m_amount(new ui::KitLabel(QString(), T::typeSize::subheadline, FontWeight::semibold, T::inkPrimary(), this)),
      m_month(new ui::KitLabel(QString(), T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), this)),
      m_badge(new TrendChangeBadge(this))
{
    setObjectName(QStringLiteral("budgetTrend"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::l);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(T::budgets::trendHeadingSpacing);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(T::spacing::m);
    titleRow->addWidget(new ui::KitLabel(localize(u"spending.trendLabel"), 15, FontWeight::semibold, T::inkPrimary(), this), 1);
    // The legend appears under the same condition as the dashed rule in refresh(), apart from the
    // rule also needing at least one month.
    if (const auto line = m_trend.budgetLine())
        titleRow->addWidget(new TrendLegend(localize(u"budget.budgetLine", {{u"amount", currency::formatMoney(*line)}}), this));
    heading->addLayout(titleRow);
    auto* summary = new QHBoxLayout;
    summary->setSpacing(T::spacing::s);
    m_amount->setObjectName(QStringLiteral("trendAmount"));
    m_month->setObjectName(QStringLiteral("trendMonth"));
    m_badge->setObjectName(QStringLiteral("trendChange"));
    summary->addWidget(m_amount);
    summary->addWidget(m_month);
    summary->addWidget(m_badge);
    summary->addStretch(1);
    heading->addLayout(summary);
    column->addLayout(heading);

    m_chart->setObjectName(QStringLiteral("trendChart"));
    m_chart->setFixedHeight(int(kTrendChartHeight));
    // Without tracking, moves would arrive only while a button is held and hovering would do
    // nothing.
    m_chart->setMouseTracking(true);
    // The months by keys as by the pointer: the arrows point at one, Return or Space clicks it.
    m_chart->setFocusPolicy(Qt::TabFocus);
    // The chart receives the mouse, key and focus events; the filter lets this widget answer them
    // in eventFilter().
    m_chart->installEventFilter(this);
    column->addWidget(m_chart);
    refresh();
}

std::optional<QString> BudgetTrendBars::focusKey() const { return m_trend.focusKey(m_hovered, m_currentMonth); }

void BudgetTrendBars::setHovered(std::optional<QString> key)
{
    // Moves within one bar stop here, so the chart isn't rebuilt for every pixel the pointer
    // travels.
    if (key == m_hovered) return;
    m_hovered = std::move(key);
    refresh();
}

void BudgetTrendBars::clickMonth(const QString& key)
{
    // Clicking the active month emits no key, which reads as switching it off: with May active,
    // May emits nullopt and June emits June's key. The active key itself isn't touched here.
    Q_EMIT monthClicked(key == m_trend.activeKey ? std::nullopt : std::optional<QString>(key));
}

QString BudgetTrendBars::shownAmountText() const { return m_amount->text(); }
QString BudgetTrendBars::shownMonthText() const { return m_month->text(); }
// isVisibleTo() asks whether the badge would show along with this widget, so the text is right
// even before the window is on screen, when isVisible() would be false.
QString BudgetTrendBars::changeText() const { return m_badge->isVisibleTo(this) ? m_badge->text() : QString(); }

void BudgetTrendBars::refresh()
{
    // A negative index means there is no month to show: the amount then reads as zero money and
    // the month label is hidden.
    const int shown = m_trend.shownIndex(m_hovered, m_currentMonth);
    m_amount->setText(currency::formatMoney(shown >= 0 ? m_trend.points[shown].total : 0));
    m_month->setText(shown >= 0 ? locale::monthYearLabel(m_trend.points[shown].monthKey) : QString());
    m_month->setVisible(shown >= 0);
    m_badge->setChange(m_trend.monthChange(m_hovered, m_currentMonth));

    const std::optional<QString> focus = focusKey();
    namespace C = ui::charts;
    C::ChartSpec spec;
    // The bars must stay the first series, because monthAt() accepts hits on series 0 only.
    C::ChartSeries bars;
    bars.kind = C::MarkKind::bar;
    bars.name = localize(u"spending.trendLabel");
    bars.cornerRadius = T::budgets::trendBarRadius;
    for (int i = 0; i < m_trend.points.size(); ++i) {
        const auto& p = m_trend.points[i];
        C::ChartPoint point;
        // x is the month's index in the trend, which the budget rule's ends and the emphasised
        // label below also count in.
        point.x = i;
        point.y = p.total;
        point.id = p.monthKey;
        point.label = locale::shortMonthSymbol(p.month);
        // The focus is tested first, so a month that is both focused and hovered gets the full
        // accent; 0.6 is left for a hovered month that isn't the focus.
        point.color = p.monthKey == focus ? trendAccentAt(1.0) : p.monthKey == m_hovered ? trendAccentAt(0.6) : trendAccentAt(0.4);
        point.accessibilityLabel = locale::monthYearLabel(p.monthKey) + QStringLiteral(", ") + currency::formatMoney(p.total);
        bars.points.append(point);
    }
    spec.series.append(bars);
    if (const auto line = m_trend.budgetLine(); line && !m_trend.points.isEmpty()) {
        C::ChartSeries rule;
        rule.kind = C::MarkKind::line;
        rule.name = localize(u"budget.budgetLine", {{u"amount", currency::formatMoney(*line)}});
        rule.color = trendRuleColor();
        rule.dashed = true;
        rule.lineWidth = kTrendLineWidth;
        // Two points at the same height make the rule, from the first month's x to the last: 0 to
        // 11 for twelve months. With no months the end would be -1, hence the test for empty
        // points above.
        rule.points = {{0, *line, {}, {}, {}, {}}, {double(m_trend.points.size() - 1), *line, {}, {}, {}, {}}};
        spec.series.append(rule);
    }
    spec.x = C::categoryAxis();
    spec.x.gridLines = false;
    // The focused month's label reads semibold in the primary ink.
    for (int i = 0; i < m_trend.points.size(); ++i)
        if (m_trend.points[i].monthKey == focus) spec.x.emphasised = double(i);
    // The axis is hidden but still starts at 0, so bar heights stay in proportion to the totals.
    spec.y.kind = C::AxisKind::hidden;
    spec.y.lower = 0;
    spec.y.upper = m_trend.yAxisTop();
    spec.y.gridLines = false;
    spec.hoverRule = false;
    spec.selection = C::SelectionKind::none;
    spec.title = localize(u"spending.trendLabel");
    spec.backdrop = std::nullopt;
    m_chart->setSpec(std::move(spec));
}

std::optional<QString> BudgetTrendBars::monthAt(QPointF position) const
{
    // The position is in the chart's own coordinates, as the filtered events deliver it, and is
    // tested against the spec and layout the chart has now.
    const auto hit = ui::charts::markAt(m_chart->spec(), m_chart->chartLayout(), position);
    if (!hit || hit->series != 0) return std::nullopt;
    return m_trend.points.value(hit->point).monthKey;
}

// Returns true when the key is used up; false lets the chart have it. Empty trends leave at once,
// which also keeps the clamp below from getting an upper bound of -1.
bool BudgetTrendBars::pressKey(QKeyEvent* key)
{
    // The keypad modifier is ignored since the keypad's Enter carries it, as arrow keys do on
    // macOS; any other modifier leaves the key alone.
    if (m_trend.points.isEmpty() || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const std::optional<QString> at = focusKey();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
        // A held key is swallowed without clicking again, otherwise its repeats could switch the
        // month on and off.
        if (at && !key->isAutoRepeat()) clickMonth(*at);
        return true;
    }
    const int step = ui::horizontalArrowStep(key->key(), m_chart->layoutDirection());
    if (step == 0) return false;
    qsizetype i = -1;
    for (qsizetype p = 0; p < m_trend.points.size(); ++p)
        if (at && m_trend.points[p].monthKey == *at) i = p;
    // With no focused month, a forward step starts at the first and a backward one at the last.
    // Otherwise the step stops at the ends: from index 11 of twelve, +1 gives 12 and is clamped
    // back to 11.
    i = i < 0 ? (step > 0 ? 0 : m_trend.points.size() - 1) : std::clamp<qsizetype>(i + step, 0, m_trend.points.size() - 1);
    // Keys go through the pointer's hover state, so heading, badge and bar colours follow them the
    // same way.
    setHovered(m_trend.points[i].monthKey);
    return true;
}

bool BudgetTrendBars::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chart) {
        switch (event->type()) {
        case QEvent::MouseMove: setHovered(monthAt(static_cast<QMouseEvent*>(event)->position())); break;
        case QEvent::Leave: setHovered(std::nullopt); break;
        // The month is the one under the pointer at release; a release between bars or on the rule
        // clicks nothing.
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                if (const auto key = monthAt(mouse->position())) clickMonth(*key);
            break;
        }
        // Only keys can be held back from the chart; the pointer and focus cases fall through to
        // the base filter, so the chart still handles them itself.
        case QEvent::KeyPress: return pressKey(static_cast<QKeyEvent*>(event));
        // Drops a month reached by arrow keys once the chart loses the focus, as Leave does for
        // the pointer.
        case QEvent::FocusOut: setHovered(std::nullopt); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pennrook::features::budgets

#include "moc_BudgetTrendBars.cpp"
