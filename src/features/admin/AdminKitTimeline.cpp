/*
 * Draws daily values as bars and builds two views on them: an error timeline with a readout, and a
 * metric history sheet with a large figure. Mouse and key events go to a chart cursor that holds
 * the selection; when it changes, the bars repaint and signal, and the view recomputes its text
 * from that selection. Each view keeps its own source data for text and CSV export, and gives the
 * bars just dates and numbers.
 */
#include "features/admin/AdminKitTimeline.h"

#include "features/admin/AdminButtons.h"
#include "features/admin/AdminKitChartControls.h"
#include "features/admin/AdminKitCsv.h"
#include "features/admin/AdminSheetKit.h"
#include "model/admin/AdminDates.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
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

AdminDayBars::AdminDayBars(const ui::AdaptiveColor& color, double strong, double faint, QWidget* parent)
    : QWidget(parent), m_color(color), m_strong(strong), m_faint(faint), m_cursor(new AdminChartCursor(this))
{
    setObjectName(QStringLiteral("admin.dayBars"));
    // Hover, click, key and leave handlers don't repaint by themselves; they act on the cursor,
    // and its change signal brings the result back here.
    connect(m_cursor, &AdminChartCursor::changed, this, [this] {
        update();
        Q_EMIT selectionChanged();
    });
    // Without tracking, move events would arrive only while a button is held, and hovering would
    // select nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(kPlotHeight + kAxisHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::followTheme(this);
}

void AdminDayBars::setBars(const QList<QDateTime>& dates, const QList<double>& values)
{
    m_dates = dates;
    m_values = values;
    // Keeps one value per date, because barRect checks the day against the dates and then indexes
    // the values. Surplus values are dropped and missing ones become 0.
    m_values.resize(m_dates.size());
    m_cursor->setDates(m_dates);
}

const model::admin::AdminChartSelection& AdminDayBars::selection() const { return m_cursor->selection(); }

void AdminDayBars::step(int offset) { m_cursor->step(offset); }

void AdminDayBars::clearSelection() { m_cursor->clear(); }

// Each day gets an equal slot of the width, and heights scale to the largest value. At width 300
// with 30 days a slot is 10, so day 2 spans x 21 to 29; a value half the largest fills half the
// plot height. An unknown day gives an empty rectangle.
QRectF AdminDayBars::barRect(int day) const
{
    if (day < 0 || day >= m_dates.size()) return {};
    const double slot = double(width()) / m_dates.size();
    double top = 0;
    for (double v : m_values) top = std::max(top, v);
    // With no positive value the scale falls back to 1, which avoids dividing by zero and leaves
    // each bar at height 0.
    if (top <= 0) top = 1;
    const double h = kPlotHeight * std::max(0.0, m_values[day]) / top;
    // The middle 80 % of the day.
    return QRectF(slot * (day + 0.1), kPlotHeight - h, slot * 0.8, h);
}

std::optional<int> AdminDayBars::dayAt(QPointF position) const
{
    if (m_dates.isEmpty() || position.y() < 0 || position.y() > kPlotHeight) return std::nullopt;
    // The whole slot counts, gaps and the space above a short bar included: at width 300 with 30
    // days, x 29.5 is day 2 although its bar ends at 29. At x 300 the result is 30, which the
    // check below rejects.
    const int day = int(position.x() / (double(width()) / m_dates.size()));
    if (day < 0 || day >= m_dates.size()) return std::nullopt;
    return day;
}

void AdminDayBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const auto active = m_cursor->active();
    const QColor color = ctx.color(m_color);
    painter.fillRect(QRectF(0, kPlotHeight, width(), 1), ctx.color(T::divider()));
    for (int i = 0; i < m_dates.size(); ++i) {
        const QRectF bar = barRect(i);
        if (bar.height() <= 0) continue;
        // With no active day all bars are strong; otherwise the active one stands out and the
        // others turn faint.
        const bool strong = !active || *active == m_dates[i];
        ui::paint::fillPath(painter, ui::paint::continuousRect(bar, 3), ui::withOpacity(color, strong ? m_strong : m_faint));
    }
    const QFont font = ui::kitFont(11);
    for (const auto& mark : model::admin::adminDateAxisMarks(m_dates, 5)) {
        // The label stands at the middle of its day (the tick is the day itself).
        const qsizetype index = m_dates.indexOf(mark.tick);
        if (index < 0) continue;
        const QRectF bar = barRect(int(index));
        const double w = ui::paint::textWidth(font, mark.label) + 2;
        // Centres the label under its bar but holds it inside the widget: a 40 wide label around x
        // 5 would start at -15 and moves to 0. The inner max keeps the upper bound from falling
        // below the lower one, which std::clamp requires, when the label is wider than the widget.
        const double x = std::clamp(bar.center().x() - w / 2, 0.0, std::max(0.0, width() - w));
        ui::paint::drawTextLine(painter, QRectF(x, kPlotHeight + 4, w, kAxisHeight - 4), mark.label, font,
                                ctx.color(T::inkTertiary()), Qt::AlignCenter);
    }
}

void AdminDayBars::mouseMoveEvent(QMouseEvent* event)
{
    const auto day = dayAt(event->position());
    // A position off the plot is passed on as no day, so the cursor also learns that the pointer
    // has left the bars.
    m_cursor->hover(day ? std::optional(m_dates[*day]) : std::nullopt);
}

void AdminDayBars::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const auto day = dayAt(event->position());
    m_cursor->click(day ? std::optional(m_dates[*day]) : std::nullopt);
}

void AdminDayBars::keyPressEvent(QKeyEvent* event)
{
    // Keys the cursor doesn't take go to the base class, so that a parent can still handle them.
    if (!m_cursor->handleKey(event, layoutDirection())) QWidget::keyPressEvent(event);
}

void AdminDayBars::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_cursor->leave();
}

// ---- the error timeline --------------------------------------------------------------------------

AdminErrorTimeline::AdminErrorTimeline(std::function<void(QString)> exportFailed, Clock now, QWidget* parent)
    : QWidget(parent), m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    setObjectName(QStringLiteral("admin.errorTimeline"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    m_readout = new ui::ThemedLabel({}, 13.5, ui::FontWeight::semibold, T::inkSecondary(), ui::TextLines::single, this);
    m_readout->setObjectName(QStringLiteral("error-chart-detail"));
    head->addWidget(m_readout, 1);
    // The CSV is built from m_days when the button asks for it, so an export reflects the latest
    // setCounts.
    m_export = new AdminCsvExportButton(QString::fromLatin1(model::admin::kAdminErrorTimelineFileName),
                                        [this] { return model::admin::adminErrorTimelineCsv(m_days); },
                                        std::move(exportFailed), this);
    m_export->setObjectName(QStringLiteral("admin.errorTimelineExport"));
    head->addWidget(m_export);
    column->addLayout(head);
    m_bars = new AdminDayBars(T::negative(), 0.85, 0.3, this);
    column->addWidget(m_bars);
    connect(m_bars, &AdminDayBars::selectionChanged, this, [this] { m_readout->setText(readout()); });
    // Comes last because it uses both the bars and the readout label created above.
    setCounts({});
}

void AdminErrorTimeline::setCounts(const QList<model::admin::AdminErrorCount>& counts)
{
    // Stored before the bars change, since a selection signal raised by setBars would run
    // readout() on these days.
    m_days = model::admin::adminErrorTimelineDays(counts, m_now());
    QList<QDateTime> dates;
    QList<double> values;
    for (const AdminErrorDay& d : m_days) {
        dates.append(d.date);
        values.append(double(d.count));
    }
    m_bars->setBars(dates, values);
    // Set directly as well, because new counts can change the text while the selection stays the
    // same.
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
    cardColumn->setContentsMargins(16, 16, 16, 16);
    cardColumn->setSpacing(12);
    m_bars = new AdminDayBars(color, 1.0, 0.35, card);
    QList<QDateTime> dates;
    QList<double> values;
    // The bars get values already prepared for the money flag and currency, whereas the figure and
    // the CSV start from m_points and pass both settings along themselves.
    for (const auto& p : model::admin::adminMetricBars(m_points, m_money, m_currency)) {
        dates.append(p.date);
        values.append(p.value);
    }
    m_bars->setBars(dates, values);
    cardColumn->addWidget(m_bars);
    cardColumn->addWidget(new AdminChartControls(m_bars->cursor(), card));
    addContent(card);

    // Becomes null once the sheet is destroyed, so a failure reported later returns without
    // opening an alert on a dead parent.
    QPointer<AdminMetricHistorySheet> self(this);
    m_export = new AdminCsvExportButton(
        QStringLiteral("metric-history.csv"),
        [this] { return model::admin::adminMetricHistoryCsv(m_points, m_title, m_money, m_currency); },
        [self](QString failure) {
            if (!self) return;
            auto* alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Couldn't export chart data"), failure,
                                          QMessageBox::Ok, self);
            alert->setObjectName(QStringLiteral("admin.exportFailed"));
            // Shows the failure text literally, even if it contains characters that look like
            // markup.
            alert->setTextFormat(Qt::PlainText);
            // open() returns at once, so the alert has to delete itself when closed.
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->open();
        });
    m_export->setObjectName(QStringLiteral("chart-export"));
    addContent(m_export);

    connect(m_bars, &AdminDayBars::selectionChanged, this, &AdminMetricHistorySheet::follow);
    // The bars were filled before the signal was connected, so the first figure and caption are
    // set by hand.
    follow();
}

QString AdminMetricHistorySheet::heroText() const { return m_hero->text(); }

QString AdminMetricHistorySheet::heroCaption() const { return m_hero->caption(); }

void AdminMetricHistorySheet::follow()
{
    // Without a point to show, as with an empty history, the figure becomes a dash and the caption
    // says so.
    const auto shown = model::admin::adminDisplayedPoint(m_points, m_bars->selection());
    m_hero->setText(shown ? model::admin::adminMetricValueText(shown->value, m_money, m_currency) : QStringLiteral("\u2014"));
    m_hero->setCaption(shown ? model::admin::formatAdminDayMonthYear(shown->date) + QStringLiteral(" \u00B7 UTC")
                             : QStringLiteral("No daily history available"));
}

}  // namespace pennrook::features::admin
