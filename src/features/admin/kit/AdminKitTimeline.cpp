/*
 * Draws daily figures as bars and keeps the text beside them in step with the day being pointed
 * at. Cursor signals become calls on the pick, with bar indices turned into dates; the pick's
 * change comes back through follow(), which marks the active bar and emits selectionChanged, and
 * the error timeline and the history sheet rewrite their text on that signal. The dates handed to
 * setBars are the shared key: bar i stands for date i in the chart, the cursor and the pick, so
 * new bars replace the three together.
 */
#include "features/admin/kit/AdminKitTimeline.h"

#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitChartControls.h"
#include "features/admin/kit/AdminKitCsv.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "model/admin/AdminDates.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/charts/ChartCursor.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryFields.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using model::admin::AdminErrorDay;

// ---- the bars ------------------------------------------------------------------------------------

AdminDayBars::AdminDayBars(const ui::AdaptiveColor& color, double strong, QWidget* parent)
    : QWidget(parent),
      m_color(ui::adaptiveColor(ui::withOpacity(color.light, strong), ui::withOpacity(color.dark, strong))),
      m_chart(new ui::charts::ChartView(this)),
      m_cursor(new ui::charts::ChartCursor(m_chart)),
      m_pick(new AdminChartPick(this))
{
    setObjectName(QStringLiteral("admin.dayBars"));
    setMinimumHeight(kPlotHeight + kAxisHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focus given to this widget goes on to the chart, which the cursor was made for, so the keys
    // work when a caller focuses the bars.
    setFocusProxy(m_chart);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chart);
    m_chart->setObjectName(QStringLiteral("admin.dayBars.chart"));
    m_chart->setFixedHeight(kPlotHeight + kAxisHeight);
    // The cursor counts bars while the pick works in dates. An index past the end, for example 30
    // with 30 dates, becomes no date rather than a read outside the list. m_dates is read when a
    // signal arrives, so nothing has to be reconnected after setBars.
    const auto dateOf = [this](std::optional<int> day) {
        return day && *day < m_dates.size() ? std::optional(m_dates[*day]) : std::nullopt;
    };
    // An empty value is passed on as leave(), not as a hover over no date.
    connect(m_cursor, &ui::charts::ChartCursor::hoverChanged, m_pick, [this, dateOf](std::optional<int> day) {
        if (day) m_pick->hover(dateOf(day));
        else m_pick->leave();
    });
    connect(m_cursor, &ui::charts::ChartCursor::pinRequested, m_pick, [this, dateOf](int day) { m_pick->click(dateOf(day)); });
    connect(m_cursor, &ui::charts::ChartCursor::stepRequested, m_pick, &AdminChartPick::step);
    connect(m_cursor, &ui::charts::ChartCursor::clearRequested, m_pick, &AdminChartPick::clear);
    // The one way back: whether the pointer, a key, step() or clearSelection() moved the pick, the
    // change arrives at follow(), so the mark and the outside listeners are updated in one place.
    connect(m_pick, &AdminChartPick::changed, this, &AdminDayBars::follow);
}

// Rebuilds the chart's spec from two parallel lists, in which values[i] belongs to dates[i]. The
// bars sit at x = 0, 1, 2 and so on, so they are evenly spaced whatever the gaps between the
// dates.
void AdminDayBars::setBars(const QList<QDateTime>& dates, const QList<double>& values)
{
    namespace C = ui::charts;
    m_dates = dates;
    m_values = values;
    // Makes the lists equally long, so the loop can index both: 3 dates with the values {4, 7}
    // give bars of 4, 7 and 0, and surplus values are dropped.
    m_values.resize(m_dates.size());
    C::ChartSeries series;
    series.kind = C::MarkKind::bar;
    series.color = m_color;
    series.cornerRadius = T::admin::timelineBarRadius;
    for (qsizetype i = 0; i < m_dates.size(); ++i) {
        C::ChartPoint point;
        point.x = double(i);
        // A negative value is drawn as an empty bar: -3 becomes 0.
        point.y = std::max(0.0, m_values[i]);
        point.id = QString::number(i);
        point.label = model::admin::formatAdminDayMonthYear(m_dates[i]);
        series.points.append(point);
    }
    C::ChartSpec spec;
    spec.series = {series};
    spec.x = C::categoryAxis();
    spec.x.gridLines = false;
    // The labels stand under the days the axis marks pick, each at the middle of its day.
    QList<std::pair<double, QString>> ticks;
    // A mark is placed by finding its date among the bars, since x is an index and not a time: a
    // tick equal to the fourth date stands at x = 3. A mark whose date isn't in the list gets no
    // label.
    for (const auto& mark : model::admin::adminDateAxisMarks(m_dates, 5))
        if (const qsizetype index = m_dates.indexOf(mark.tick); index >= 0) ticks.append({double(index), mark.label});
    spec.x.ticks = ticks;
    spec.y.kind = C::AxisKind::hidden;
    spec.y.gridLines = false;
    spec.hoverRule = false;
    // The active day is a selected mark: the other days fade (the cursor takes the clicks).
    spec.selection = C::SelectionKind::mark;
    // Drawn on whatever holds the bars (a card, a sheet): faded bars are translucent.
    spec.backdrop = std::nullopt;
    // The chart takes the new bars before the pick gets the new dates, because setDates can lead
    // to follow(), which marks a bar by its index in the new list.
    m_chart->setSpec(std::move(spec));
    m_pick->setDates(m_dates);  // a picked day no longer among them is let go; follows
}

const model::admin::AdminChartSelection& AdminDayBars::selection() const { return m_pick->selection(); }

// Passes the active index to the cursor, with a flag that tells a pinned day from a hovered one;
// with no active day the cursor gets an empty value. The signal goes out last, so listeners find
// the mark already moved.
void AdminDayBars::follow()
{
    const auto day = m_pick->activeIndex();
    m_cursor->showActive(day ? std::optional<int>(int(*day)) : std::nullopt, m_pick->selection().pinned.has_value());
    Q_EMIT selectionChanged();
}

void AdminDayBars::step(int offset) { m_pick->step(offset); }

void AdminDayBars::clearSelection() { m_pick->clear(); }

// Gives an empty rectangle for an index outside the dates, and also when the chart has fewer marks
// than there are dates. The chart's own rectangle is shifted by the chart's position: a bar at x
// 40 in a chart placed at x 10 is reported at 50.
QRectF AdminDayBars::barRect(int day) const
{
    if (day < 0 || day >= m_dates.size() || day >= m_chart->markCount()) return {};
    return m_chart->markRect(day).translated(m_chart->pos());
}

// ---- the error timeline --------------------------------------------------------------------------

AdminErrorTimeline::AdminErrorTimeline(std::function<void(QString)> exportFailed, Clock now, QWidget* parent)
    : QWidget(parent), m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    setObjectName(QStringLiteral("admin.errorTimeline"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::ml);
    auto* head = new QHBoxLayout;
    m_readout = new ui::ThemedLabel({}, T::typeSize::callout, ui::FontWeight::semibold, T::inkSecondary(), ui::TextLines::single, this);
    m_readout->setObjectName(QStringLiteral("error-chart-detail"));
    head->addWidget(m_readout, 1);
    // The export builds its text from m_days when it is asked for, so it holds the counts of the
    // latest setCounts and not those present when the button was made.
    m_export = new AdminCsvExportButton(QString::fromLatin1(model::admin::kAdminErrorTimelineFileName),
                                        [this] { return model::admin::adminErrorTimelineCsv(m_days); },
                                        std::move(exportFailed), this);
    m_export->setObjectName(QStringLiteral("admin.errorTimelineExport"));
    head->addWidget(m_export);
    column->addLayout(head);
    m_bars = new AdminDayBars(T::negative(), 0.85, this);
    column->addWidget(m_bars);
    connect(m_bars, &AdminDayBars::selectionChanged, this, [this] { m_readout->setText(readout()); });
    // Fills the bars and the readout for an empty log. This comes last because setCounts uses both
    // m_bars and m_readout.
    setCounts({});
}

// Turns the counts into days as seen from the clock, which is read anew on each call, then feeds
// the bars. m_days is replaced before setBars, because a selection change during setBars calls
// readout(), which pairs the days with the selection.
void AdminErrorTimeline::setCounts(const QList<model::admin::AdminErrorCount>& counts)
{
    m_days = model::admin::adminErrorTimelineDays(counts, m_now());
    QList<QDateTime> dates;
    QList<double> values;
    for (const AdminErrorDay& d : m_days) {
        dates.append(d.date);
        values.append(double(d.count));
    }
    m_bars->setBars(dates, values);
    // The readout depends on the counts as well as on the selection, so it is written here even if
    // the pick stayed the same.
    m_readout->setText(readout());
}

QString AdminErrorTimeline::readout() const
{
    return model::admin::adminErrorTimelineReadout(m_days, m_bars->selection());
}

// ---- the metric history sheet --------------------------------------------------------------------

AdminMetricHistorySheet::AdminMetricHistorySheet(const QString& title, const QString& caption,
                                                 QList<model::admin::AdminMetricPoint> points,
                                                 const ui::AdaptiveColor& color, bool money,
                                                 model::admin::AdminCurrencyDisplay currency, QWidget* parent)
    : DetailSheet(title, caption, parent, 600, 700), m_title(title), m_points(std::move(points)), m_money(money),
      m_currency(std::move(currency))
{
    setObjectName(QStringLiteral("admin.metricHistory"));
    addAdminSheetDone(*this);
    m_hero = new ui::EntryHeroFigure({}, T::inkPrimary());
    addContent(m_hero);

    auto* card = new QWidget;
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(T::spacing::xl, T::spacing::xl, T::spacing::xl, T::spacing::xl);
    cardColumn->setSpacing(T::spacing::l);
    m_bars = new AdminDayBars(color, 1.0, card);
    QList<QDateTime> dates;
    QList<double> values;
    for (const auto& p : model::admin::adminMetricBars(m_points, m_money, m_currency)) {
        dates.append(p.date);
        values.append(p.value);
    }
    m_bars->setBars(dates, values);
    cardColumn->addWidget(m_bars);
    cardColumn->addWidget(new AdminChartControls(m_bars->pick(), card));
    addContent(card);

    // The failure callback tests this pointer because it may be called after the sheet has been
    // deleted, when there is no parent left for the alert.
    QPointer<AdminMetricHistorySheet> self(this);
    m_export = new AdminCsvExportButton(
        QStringLiteral("metric-history.csv"),
        [this] { return model::admin::adminMetricHistoryCsv(m_points, m_title, m_money, m_currency); },
        [self](QString failure) {
            if (!self) return;
            auto* alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Couldn't export chart data"), failure,
                                          QMessageBox::NoButton, self);
            addAdminButton(alert, QString::fromUtf16(kAdminOK), QMessageBox::AcceptRole);
            alert->setObjectName(QStringLiteral("admin.exportFailed"));
            // The failure text is shown as it stands: a message holding "<" or "&" isn't read as
            // rich text.
            alert->setTextFormat(Qt::PlainText);
            // open() returns at once, so the alert has to outlive this function and frees itself
            // on closing.
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->open();
        });
    m_export->setObjectName(QStringLiteral("chart-export"));
    addContent(m_export);

    connect(m_bars, &AdminDayBars::selectionChanged, this, &AdminMetricHistorySheet::follow);
    // setBars ran before the connection above was made, so the figure and its caption are filled
    // by hand the first time.
    follow();
}

QString AdminMetricHistorySheet::heroText() const { return m_hero->text(); }

QString AdminMetricHistorySheet::heroCaption() const { return m_hero->caption(); }

// Writes the figure and the caption from the point that belongs to the selection. Both lines test
// the same result, so with no point to show the dash and the "no history" caption appear together.
void AdminMetricHistorySheet::follow()
{
    const auto shown = model::admin::adminDisplayedPoint(m_points, m_bars->selection());
    m_hero->setText(shown ? model::admin::adminMetricValueText(shown->value, m_money, m_currency) : QStringLiteral("\u2014"));
    m_hero->setCaption(shown ? model::admin::formatAdminDayMonthYear(shown->date) + QStringLiteral(" \u00B7 UTC")
                             : QStringLiteral("No daily history available"));
}

}  // namespace pennrook::features::admin

#include "moc_AdminKitTimeline.cpp"
