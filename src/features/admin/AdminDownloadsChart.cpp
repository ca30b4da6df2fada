/*
 * Shows the daily downloads of a scope's apps as stacked bars, with a legend, a line of figures
 * for the active day, a table and a CSV export. Hovers and clicks on the bars and presses on table
 * rows go into one shared pick object; its change signal then updates the bars, the table and the
 * figures, so the views don't call each other about a day. The highlighted app belongs to the
 * chart, which passes it to the bars and the legend chips. Chart, bars and table each keep a plain
 * pointer to the caller's scope, so the scope must stay alive until setScope replaces it.
 */
#include "features/admin/AdminDownloadsChart.h"

#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitChartControls.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDownloadsMap.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/KitPainter.h"
#include "ui/PlainText.h"
#include "ui/Surface.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/charts/ChartCursor.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using ui::FontWeight;

namespace {

constexpr double kAxisHeight = T::admin::downloadsAxisHeight;

// The index is looked up in the scope's data.apps, not in the apps that are drawn, and bars,
// chips, figures and table counts all take their colour from here, so an app looks the same in
// each of them.
ui::AdaptiveColor appColor(const AdminDownloadsScope& scope, const QString& appleId)
{
    return growthPaletteColor(adminDownloadsAppPaletteIndex(appleId, scope.data.apps));
}

QString countAndName(const AdminDownloadsScope& scope, const AdminDownloads::App& app, const AdminDownloadsScope::Day& day)
{
    // An app without an entry on that day counts as 0, so its text is still there and the texts
    // stay in step with the scope's apps.
    return growthGrouped(day.downloads.value(app.appleId, 0)) + u' ' + adminScopeAppName(scope, app);
}

constexpr double kTablePanelRadius = T::admin::downloadsTableRadius;

// The panel colour behind the table.
const ui::AdaptiveColor& tablePanel()
{
    return T::insetSurface();
}

// The rounded panel the table's rows scroll in.
class TableFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { ui::paintSurface(*this, kTablePanelRadius, tablePanel()); }
};

}  // namespace

// ---- bars ----------------------------------------------------------------------------------------

AdminDownloadsBars::AdminDownloadsBars(AdminChartPick& pick, int plotHeight, QWidget* parent)
    : ChartView(parent), m_pick(pick), m_cursor(new ui::charts::ChartCursor(this)), m_plotHeight(plotHeight)
{
    // The chart itself carries the identifier (the card around it has none of its own).
    setObjectName(QStringLiteral("admin-downloads-chart"));
    // The chart gives its "no downloads" text the same sum as height, so swapping the two leaves
    // the controls below where they are.
    setFixedHeight(plotHeight + int(kAxisHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The cursor speaks in day positions, the pick in dates. A position past the end of the
    // current dates, or one that comes without a scope, becomes no date.
    const auto dateOf = [this](std::optional<int> day) {
        return day && m_scope && *day < m_scope->dates.size() ? std::optional(m_scope->dates[*day]) : std::nullopt;
    };
    connect(m_cursor, &ui::charts::ChartCursor::hoverChanged, &m_pick, [this, dateOf](std::optional<int> day) {
        // Leaving the bars arrives as an empty day and needs its own call; a hover passes on the
        // date.
        if (day) m_pick.hover(dateOf(day));
        else m_pick.leave();
    });
    // A click doesn't mark the bar here: it goes to the pick, and the mark comes back through
    // changed and follow, just as it does for a press on a table row.
    connect(m_cursor, &ui::charts::ChartCursor::pinRequested, &m_pick, [this, dateOf](int day) { m_pick.click(dateOf(day)); });
    connect(m_cursor, &ui::charts::ChartCursor::stepRequested, &m_pick, &AdminChartPick::step);
    connect(m_cursor, &ui::charts::ChartCursor::clearRequested, &m_pick, &AdminChartPick::clear);
    connect(&m_pick, &AdminChartPick::changed, this, &AdminDownloadsBars::follow);
}

void AdminDownloadsBars::setScope(const AdminDownloadsScope* scope, std::optional<QString> focusedApp)
{
    // The pointer is replaced even when the figures turn out equal below: the caller may pass a
    // new object with the same content, and the date lookup and later builds read through m_scope.
    m_scope = scope;
    // The page works its scope out again at every change of the store: the same figures keep the
    // bars they have.
    if ((scope ? m_shown && *m_shown == *scope : !m_shown) && focusedApp == m_focus) return;
    // A copy, not the pointer, so that the next call can compare against what was drawn even if
    // the caller has changed or replaced its scope since.
    m_shown = scope ? std::optional(*scope) : std::nullopt;
    m_focus = std::move(focusedApp);
    // This also runs for a null scope, which leaves a spec without series.
    build();
}

void AdminDownloadsBars::setFocusedApp(std::optional<QString> appleId)
{
    // The chart hands over the focus together with the scope and then once more through
    // followFocus; this check stops that second call from building the bars again.
    if (appleId == m_focus) return;
    m_focus = std::move(appleId);
    build();
}

std::optional<qsizetype> AdminDownloadsBars::dayAt(QPointF position) const
{
    if (!hasBars()) return std::nullopt;
    // A mark's position is the day's index, because build places the points at x = 0, 1, 2 and so
    // on in the order of the scope's days.
    const auto mark = m_cursor->markAt(position);
    return mark ? std::optional<qsizetype>(*mark) : std::nullopt;
}

void AdminDownloadsBars::follow()
{
    // The active day may be hovered or pinned, so whether a pin exists is passed separately.
    const auto day = m_pick.activeIndex();
    m_cursor->showActive(day ? std::optional<int>(int(*day)) : std::nullopt, m_pick.selection().pinned.has_value());
}

void AdminDownloadsBars::build()
{
    namespace C = ui::charts;
    ++m_builds;
    // Starts from zero at each build because the maximum below only grows; a scope without days,
    // or none at all, leaves it at 0.
    m_top = 0;
    C::ChartSpec spec;
    spec.stacked = true;
    spec.selectionLook = C::SelectionLook::band;
    spec.hoverRule = false;
    // Drawn on the card: a faint app is translucent over it.
    spec.backdrop = std::nullopt;
    spec.x = C::categoryAxis();
    spec.y.desiredTicks = 4;
    spec.y.leadingLabels = true;
    // Ticks can fall on fractions, while downloads are whole: 2.5 would be labelled 3.
    spec.y.tickFormat = [](double value, double) { return growthGrouped(qint64(std::llround(value))); };
    spec.y.valueFormat = [](double value) { return growthGrouped(qint64(std::llround(value))); };
    if (m_scope) {
        QStringList names;
        for (const auto& app : m_scope->apps) {
            C::ChartSeries series;
            series.kind = C::MarkKind::bar;
            series.name = adminScopeAppName(*m_scope, app);
            series.color = appColor(*m_scope, app.appleId);
            // With app A in focus, A is drawn at 1.0 and the others at 0.2; without a focus all
            // are at 1.0.
            series.opacity = m_focus && *m_focus != app.appleId ? 0.2 : 1.0;
            series.cornerRadius = T::radius::xxs;
            series.points.reserve(m_scope->days.size());
            // Every app gets a point for every day, zeros included, so that position i means the
            // same day in each series and the stacks line up.
            for (qsizetype i = 0; i < m_scope->days.size(); ++i) {
                C::ChartPoint point;
                point.x = double(i);
                point.y = double(m_scope->days[i].downloads.value(app.appleId, 0));
                point.id = QString::number(i);
                point.label = formatAdminDayMonthYear(m_scope->days[i].date);
                series.points.append(std::move(point));
            }
            names << series.name;
            spec.series.append(std::move(series));
        }
        // The highest day total: days with 7, 12 and 9 downloads give 12.
        for (const auto& day : m_scope->days) m_top = std::max(m_top, m_scope->dayTotal(day));
        // At most five days named under the middle of their bars, a grid line at the start of each.
        QList<std::pair<double, QString>> ticks;
        // Labels are placed by the position of their date in the scope's dates; a mark whose date
        // isn't among them is dropped.
        for (const auto& mark : adminDateAxisMarks(m_scope->dates, 5))
            if (const qsizetype i = m_scope->dates.indexOf(mark.tick); i >= 0) ticks.append({double(i), mark.label});
        spec.x.ticks = ticks;
        // Painting happens after build has returned, so the ticks are captured by value. The
        // layout is asked for at paint time and so fits the chart's current size.
        spec.background = [this, ticks](QPainter& painter, const QRectF& plot, const ui::PaintContext& ctx) {
            const QColor grid = ctx.color(T::divider());
            for (const auto& tick : ticks) {
                // Bars are centred on whole numbers, so half a step back is the boundary before
                // the day: the line for day 4 stands at 3.5, between bars 3 and 4. Rounding puts
                // the line on a whole coordinate.
                const double x = chartLayout().x.map(tick.first - 0.5);
                painter.fillRect(QRectF(std::round(x), plot.top(), 1, plot.height()), grid);
            }
        };
        // For two apps this reads "Downloads per day for A and B, 12 in total."; a third name is
        // joined with another "and".
        spec.title = QStringLiteral("Downloads per day for ") + names.join(QStringLiteral(" and ")) + QStringLiteral(", ") +
                     growthGrouped(m_scope->total) + QStringLiteral(" in total.");
    }
    setSpec(std::move(spec));
    // Comes after setSpec so that the pick's active day is shown on the new bars; a rebuild sends
    // no change signal from the pick that would do it.
    follow();
}

// ---- table ---------------------------------------------------------------------------------------

namespace {
constexpr int kTableRow = T::admin::downloadsTableRow;
}

AdminDownloadsTable::AdminDownloadsTable(AdminChartPick& pick, QWidget* parent) : QWidget(parent), m_pick(pick)
{
    setObjectName(QStringLiteral("downloads.table"));
    ui::followTheme(this);
    listPaintedItems();
    // Any change of the pick may move the pinned row, so the table repaints and works the row out
    // again in paintEvent.
    connect(&m_pick, &AdminChartPick::changed, this, qOverload<>(&QWidget::update));
}

void AdminDownloadsTable::setPanel(QWidget* panel, double radius)
{
    // Used just for clipping: paintEvent maps the panel's rectangle into the table's coordinates,
    // so the rounded cut stays with the panel while the rows scroll. Without a panel nothing is
    // clipped.
    m_panel = panel;
    m_panelRadius = radius;
    update();
}

// Built from the full texts, so counts that are cut or left out for lack of width are still named
// here.
QString AdminDownloadsTable::paintedItemName(int row) const { return rowTexts(row).join(QStringLiteral(", ")); }

QString AdminDownloadsTable::paintedItemValue(int row) const
{
    return pinnedRow() == row ? QStringLiteral("Selected") : QString();
}

void AdminDownloadsTable::pressPaintedItem(int row)
{
    // Takes the same path as a mouse press on the row. The range is checked first because dayOfRow
    // accepts any number.
    if (m_scope && row >= 0 && row < rowCount()) m_pick.click(m_scope->dates.value(dayOfRow(row)));
}

void AdminDownloadsTable::setScope(const AdminDownloadsScope* scope)
{
    m_scope = scope;
    // The height follows the number of rows, and the scroll area derives its range from it. A null
    // scope gives height 0.
    setFixedHeight(rowCount() * kTableRow);
    update();
}

int AdminDownloadsTable::rowCount() const { return m_scope ? int(m_scope->days.size()) : 0; }

// Rows run against the order of the days: with 30 days, row 0 shows day 29 and row 29 shows day 0.
// pinnedRow applies the same formula the other way round, so the two must change together.
qsizetype AdminDownloadsTable::dayOfRow(int row) const { return rowCount() - 1 - row; }

QRect AdminDownloadsTable::rowRect(int row) const { return QRect(0, row * kTableRow, width(), kTableRow); }

QStringList AdminDownloadsTable::rowTexts(int row) const
{
    // Returns an empty list for a row outside the table; callers that take the first text depend
    // on a valid row or check for this.
    if (row < 0 || row >= rowCount()) return {};
    const auto& day = m_scope->days[dayOfRow(row)];
    // The date is entry 0 and the count of app a is entry a + 1; rowCounts relies on that shift.
    QStringList texts{formatAdminDayMonth(day.date)};
    for (const auto& app : m_scope->apps) texts << countAndName(*m_scope, app, day);
    return texts;
}

std::optional<int> AdminDownloadsTable::pinnedRow() const
{
    const auto& pinned = m_pick.selection().pinned;
    if (!pinned || !m_scope) return std::nullopt;
    // The pin is kept as a date and looked up in this scope, so a pinned day that the scope
    // doesn't contain marks no row.
    const qsizetype day = m_scope->dates.indexOf(*pinned);
    return day < 0 ? std::nullopt : std::optional(int(rowCount() - 1 - day));
}

QSize AdminDownloadsTable::sizeHint() const { return {T::admin::downloadsTableWidth, rowCount() * kTableRow}; }

void AdminDownloadsTable::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, and presses while there is no scope, go to the base class.
    if (event->button() != Qt::LeftButton || !m_scope) return QWidget::mousePressEvent(event);
    const int row = int(event->position().y()) / kTableRow;
    if (row < 0 || row >= rowCount()) return;
    m_pick.click(m_scope->dates.value(dayOfRow(row)));
}

// Lays out the counts of one row from the last app to the first. With an inner width of 200, a
// date 40 wide and gaps of 8 after the date and 10 between counts, 152 is left; a last count 60
// wide leaves 82, the one before it, 70 wide, leaves 2, and an earlier one has to fit into that or
// is dropped.
QList<AdminDownloadsTable::RowCount> AdminDownloadsTable::rowCounts(int row) const
{
    const QStringList texts = rowTexts(row);
    // Must come before texts.front() below, which needs a non-empty list.
    if (texts.isEmpty()) return {};
    const QFont font = ui::kitFont(T::typeSize::callout);
    const QFontMetricsF metrics(font);
    const QRectF r(rowRect(row));
    const QRectF inner = r.adjusted(T::admin::downloadsRowInset, 0, -T::admin::downloadsRowInset, -T::dividerLine::thickness);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The counts stand from the trailing end in the apps' order and keep 8 points from the date:
    // the first that no longer fits whole is cut, and those before it are left out.
    double room = inner.width() - ui::paint::textWidth(font, texts.front()) - T::admin::downloadsDateGap;
    // The edge where the next count goes: it starts at the trailing side and moves left in
    // left-to-right layouts, right in right-to-left ones.
    double end = rtl ? inner.left() : inner.right();
    QList<RowCount> counts;
    for (qsizetype a = m_scope->apps.size() - 1; a >= 0 && room > 0; --a) {
        QString text = texts[a + 1];
        double w = ui::paint::textWidth(font, text);
        if (w > room) {
            text = metrics.elidedText(text, Qt::ElideRight, room);
            w = ui::paint::textWidth(font, text);
            // In a very narrow rest even the cut text can be empty or too wide; then neither it
            // nor any earlier app is listed.
            if (text.isEmpty() || w > room) break;
        }
        const QRectF box = rtl ? QRectF(end, r.top(), w, r.height() - 1) : QRectF(end - w, r.top(), w, r.height() - 1);
        // Prepending restores the apps' order after the backward walk. The app's index is stored
        // because leading apps may be missing, so a position in this list doesn't tell which app
        // it is.
        counts.prepend({int(a), text, box});
        end += rtl ? w + T::admin::downloadsCountGap : -(w + T::admin::downloadsCountGap);
        room -= w + T::admin::downloadsCountGap;
    }
    return counts;
}

void AdminDownloadsTable::paintEvent(QPaintEvent* event)
{
    if (!m_scope) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const QFont font = ui::kitFont(T::typeSize::callout);
    const auto pinned = pinnedRow();
    // The panel's rounded corners cut the rows (a marked first or last row among them).
    if (m_panel)
        painter.setClipPath(ui::paint::continuousRect(QRectF(mapFrom(m_panel, QPoint(0, 0)), m_panel->size()), m_panelRadius));
    // Only the rows the scroll view shows are drawn.
    const int first = std::max(0, event->rect().top() / kTableRow);
    // If rows were 30 high, a repaint from y 65 to 95 would draw rows 2 and 3. Without rows this
    // is -1 and the loop doesn't run.
    const int last = std::min(rowCount() - 1, event->rect().bottom() / kTableRow);
    for (int row = first; row <= last; ++row) {
        const QRectF r(rowRect(row));
        // Filled before the texts so that they stay on top of the tint. Without a pin the
        // comparison is false for each row.
        if (pinned == row) painter.fillRect(r, ui::withOpacity(ctx.accentFill(), 0.18));
        const QStringList texts = rowTexts(row);
        const QRectF inner = r.adjusted(T::admin::downloadsRowInset, 0, -T::admin::downloadsRowInset, -T::dividerLine::thickness);
        ui::paint::drawTextLine(painter, inner, texts.front(), font, ctx.color(T::inkPrimary()), Qt::AlignVCenter | Qt::AlignLeading);
        // The boxes are already as wide as their texts, cut ones included, and the stored app
        // index picks the colour.
        for (const RowCount& count : rowCounts(row))
            ui::paint::drawTextLine(painter, count.box, count.text, font,
                                    ctx.color(appColor(*m_scope, m_scope->apps[count.app].appleId)), Qt::AlignCenter);
        painter.fillRect(QRectF(r.left(), r.bottom(), r.width(), T::dividerLine::thickness), ctx.color(T::divider()));
    }
}

// ---- chart ---------------------------------------------------------------------------------------

AdminDownloadsChart::AdminDownloadsChart(QWidget* parent, int plotHeight) : QWidget(parent), m_pick(new AdminChartPick(this))
{
    setObjectName(QStringLiteral("downloads.chartCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::ml);

    m_legend = new QWidget(this);
    m_legend->setObjectName(QStringLiteral("downloads.legend"));
    auto* legend = new QHBoxLayout(m_legend);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(T::spacing::m);
    column->addWidget(m_legend);

    auto* panel = new QWidget(this);
    m_panel = panel;
    panel->setObjectName(QStringLiteral("downloads-chart-detail"));
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(T::admin::readoutSpacing);
    m_headline = new ui::ThemedLabel({}, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), ui::TextLines::single, panel);
    m_headline->setObjectName(QStringLiteral("downloads.pickedHeadline"));
    panelColumn->addWidget(m_headline);
    m_figures = new QWidget(panel);
    auto* figures = new QHBoxLayout(m_figures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(T::spacing::xl);
    panelColumn->addWidget(m_figures);
    column->addWidget(panel);

    // Bars, controls and table all get the same pick; it is created in the initializer list,
    // before any of them needs the reference.
    m_bars = new AdminDownloadsBars(*m_pick, plotHeight, this);
    column->addWidget(m_bars);
    m_empty = new ui::ThemedLabel(QStringLiteral("No downloads in this range."), T::typeSize::callout, FontWeight::regular, T::inkTertiary(),
                                  ui::TextLines::single, this);
    m_empty->setObjectName(QStringLiteral("downloads.noBars"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFixedHeight(plotHeight + int(kAxisHeight));
    column->addWidget(m_empty);
    m_controls = new AdminChartControls(*m_pick, this);
    column->addWidget(m_controls);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(T::spacing::m);
    m_viewData = new AdminChipButton(QStringLiteral("View data"), QStringLiteral("tablecells"), this);
    m_viewData->setObjectName(QStringLiteral("downloads-view-data"));
    buttons->addWidget(m_viewData);
    // The function reads m_scope when it is called, so the export holds the scope of that moment,
    // not the one the button was created with.
    m_export = new GrowthExportButton(QString::fromLatin1(kAdminDownloadsCsvName),
                                      [this] { return m_scope ? adminDownloadsCsv(*m_scope) : QString(); },
                                      QStringLiteral("downloads.export"), this);
    buttons->addWidget(m_export);
    buttons->addStretch(1);
    column->addLayout(buttons);

    m_tableFrame = new TableFrame(this);
    auto* frame = new QHBoxLayout(m_tableFrame);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    auto* scroll = new QScrollArea(m_tableFrame);
    ui::scrollToContentStops(scroll);
    scroll->setObjectName(QStringLiteral("downloads.tableScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The table takes the viewport's width but keeps the fixed height from its setScope, so rows
    // span the panel and just scroll vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_table = new AdminDownloadsTable(*m_pick, scroll);
    scroll->setWidget(m_table);
    // Has to follow setWidget, which turns the background fill on.
    m_table->setAutoFillBackground(false);  // the rows stand on the panel (the scroll area fills its widget)
    m_table->setPanel(m_tableFrame, kTablePanelRadius);
    frame->addWidget(scroll, 1);
    // The rows' scroll bar stands in the straight part of the panel's trailing edge, clear of its
    // rounded corners, and follows the scroll area's own (hidden) one both ways.
    auto* rows = scroll->verticalScrollBar();
    auto* bar = new QScrollBar(Qt::Vertical, m_tableFrame);
    bar->setObjectName(QStringLiteral("downloads.tableScrollBar"));
    // Stays hidden until the range shows that there is something to scroll.
    bar->hide();
    connect(rows, &QScrollBar::rangeChanged, bar, [bar, rows](int min, int max) {
        // The visible bar copies range and steps from the hidden one, so its handle has the right
        // length and its clicks move by the same amounts.
        bar->setRange(min, max);
        bar->setPageStep(rows->pageStep());
        bar->setSingleStep(rows->singleStep());
        bar->setVisible(max > min);
    });
    // The two connections don't chase each other: setValue with the value already set emits
    // nothing, so an update ends after one round.
    connect(rows, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    connect(bar, &QScrollBar::valueChanged, rows, &QScrollBar::setValue);
    auto* barColumn = new QVBoxLayout;
    const int inset = int(kTablePanelRadius);
    barColumn->setContentsMargins(0, inset, 0, inset);
    barColumn->addWidget(bar);
    frame->addLayout(barColumn);
    m_tableFrame->hide();
    column->addWidget(m_tableFrame);

    connect(m_viewData, &QAbstractButton::clicked, this, [this] { setShowData(!m_showData); });
    connect(m_pick, &AdminChartPick::changed, this, &AdminDownloadsChart::followPick);
    // Comes last because setScope touches all the widgets built above; it puts the chart into its
    // empty state.
    setScope(nullptr);
}

void AdminDownloadsChart::setScope(const AdminDownloadsScope* scope)
{
    // Set before the pick gets its dates, so that a change signal sent from there finds the new
    // days in followPick.
    m_scope = scope;
    QStringList ids;
    if (scope)
        for (const auto& app : scope->apps) ids << app.appleId;
    // Another set of apps lets go of the highlighted one.
    if (ids != m_appIds) {
        // The comparison includes the order, so the same apps in another order also drop the
        // highlight.
        m_appIds = ids;
        m_focus.reset();
    }
    // The dates go in before the bars get the scope: building the bars asks the pick for its
    // active index, which must count in the new dates.
    m_pick->setDates(scope ? scope->dates : QList<QDateTime>());
    // Scope and focus go in together, so the bars are built at most once for both.
    m_bars->setScope(scope, m_focus);
    // Without a single download the text stands in the chart's place, at its height.
    m_bars->setVisible(m_bars->hasBars());
    m_empty->setVisible(!m_bars->hasBars());
    m_table->setScope(scope);
    m_tableFrame->setFixedHeight(adminDownloadsTableHeight(scope ? scope->days.size() : 0));
    // One day is enough, even with no downloads on it, when the bars give way to the text.
    m_export->setAvailable(scope && !scope->days.isEmpty());
    rebuildLegend();
    // Called directly because the figures must change with the scope even if the pick has nothing
    // to signal.
    followPick();
}

void AdminDownloadsChart::resetState()
{
    m_pick->clear();
    focusApp(std::nullopt);
    setShowData(false);
}

void AdminDownloadsChart::rebuildLegend()
{
    auto* legend = static_cast<QHBoxLayout*>(m_legend->layout());
    growthClearLayout(legend);
    if (m_scope)
        for (const auto& app : m_scope->apps) {
            const QString name = adminScopeAppName(*m_scope, app);
            auto* chip = new AdminLegendChip(name, appColor(*m_scope, app.appleId), m_legend);
            chip->setObjectName(QStringLiteral("downloads.legend.") + app.appleId);
            ui::setPlainToolTip(chip, QStringLiteral("Highlight ") + name + QStringLiteral("; click again to show all apps"));
            chip->setAccessibleName(QStringLiteral("Highlight ") + name + QStringLiteral(" downloads"));
            // The handler outlives this loop, so it keeps its own copy of the id instead of the
            // reference into the scope.
            const QString id = app.appleId;
            // With A highlighted, a click on A shows all apps again and a click on B moves the
            // highlight to B.
            connect(chip, &QAbstractButton::clicked, this,
                    [this, id] { focusApp(m_focus == id ? std::nullopt : std::optional<QString>(id)); });
            legend->addWidget(chip);
        }
    legend->addStretch(1);
    // The new chips don't know the highlight yet; this sets their state from m_focus.
    followFocus();
}

QList<AdminLegendChip*> AdminDownloadsChart::legendChips() const
{
    return m_legend->findChildren<AdminLegendChip*>(Qt::FindDirectChildrenOnly);
}

void AdminDownloadsChart::focusApp(std::optional<QString> appleId)
{
    // An id that isn't among the current apps counts as no highlight; otherwise every app would be
    // drawn faint.
    if (appleId && !m_appIds.contains(*appleId)) appleId.reset();
    m_focus = std::move(appleId);
    followFocus();
}

void AdminDownloadsChart::followFocus()
{
    m_bars->setFocusedApp(m_focus);
    for (AdminLegendChip* chip : legendChips()) {
        // The chip's app is read back from its object name: "downloads.legend.123" gives "123".
        // The prefix must stay the same as in rebuildLegend.
        const QString id = chip->objectName().mid(QStringLiteral("downloads.legend.").size());
        // With A highlighted, A gets (true, true) and B (false, false); without a highlight every
        // chip gets (true, false), shown in full but not selected.
        chip->setState(!m_focus || *m_focus == id, m_focus == id);
        chip->setAccessibleDescription(m_focus == id ? QStringLiteral("Selected") : QString());
    }
}

void AdminDownloadsChart::setShowData(bool show)
{
    m_showData = show;
    m_viewData->setTitle(show ? QStringLiteral("Hide data") : QStringLiteral("View data"));
    m_tableFrame->setVisible(show);
}

void AdminDownloadsChart::pickDay(std::optional<qsizetype> day)
{
    // No day, or one outside the scope, takes the pick away.
    if (!day || !m_scope || *day < 0 || *day >= m_scope->dates.size()) {
        m_pick->clear();
        return;
    }
    // The click is sent only if another day, or none, is pinned, so asking for the pinned day
    // again leaves the pick as it is.
    if (m_pick->selection().pinned != m_scope->dates[*day]) m_pick->click(m_scope->dates[*day]);
}

std::optional<qsizetype> AdminDownloadsChart::pickedDay() const
{
    const auto& pinned = m_pick->selection().pinned;
    if (!pinned) return std::nullopt;
    // The position is counted in the pick's dates; a pinned date that is no longer among them
    // gives no day.
    const qsizetype i = m_pick->dates().indexOf(*pinned);
    return i < 0 ? std::nullopt : std::optional(i);
}

std::optional<qsizetype> AdminDownloadsChart::hoveredDay() const
{
    // Reports the hover even while another day is pinned, unlike the figures, which follow the
    // active day.
    const auto& hovered = m_pick->selection().hovered;
    if (!hovered) return std::nullopt;
    const qsizetype i = m_pick->dates().indexOf(*hovered);
    return i < 0 ? std::nullopt : std::optional(i);
}

int AdminDownloadsChart::layoutBuilds() const { return m_bars->layoutBuilds(); }

QString AdminDownloadsChart::pickedHeadline() const { return m_headline->text(); }

QStringList AdminDownloadsChart::pickedFigures() const
{
    QStringList texts;
    for (auto* label : m_figures->findChildren<ui::ThemedLabel*>(Qt::FindDirectChildrenOnly)) texts << label->text();
    return texts;
}

void AdminDownloadsChart::followPick()
{
    // The picked day: the pinned one, else the hovered one.
    const AdminDownloadsScope::Day* day = nullptr;
    // The index counts in the pick's dates but is used on the scope's days, hence the check
    // against their number.
    if (const auto i = m_pick->activeIndex(); i && m_scope && *i < m_scope->days.size()) day = &m_scope->days[*i];
    m_headline->setText(day ? formatAdminDayMonthYear(day->date) + QStringLiteral(" \u00B7 UTC") : QStringLiteral("Daily downloads"));
    auto* figures = static_cast<QHBoxLayout*>(m_figures->layout());
    const qsizetype apps = m_scope ? m_scope->apps.size() : 0;
    auto labels = m_figures->findChildren<ui::ThemedLabel*>(Qt::FindDirectChildrenOnly);
    // Labels are made anew only when the number of apps changes; on an ordinary hover the existing
    // ones just get new text.
    if (labels.size() != apps) {
        growthClearLayout(figures);
        labels.clear();
        for (qsizetype a = 0; a < apps; ++a) {
            auto* label = new ui::ThemedLabel({}, T::typeSize::body, FontWeight::semibold, appColor(*m_scope, m_scope->apps[a].appleId),
                                              ui::TextLines::single, m_figures);
            figures->addWidget(label);
            labels.append(label);
        }
        figures->addStretch(1);
    }
    for (qsizetype a = 0; a < apps; ++a) {
        const auto& app = m_scope->apps[a];
        // Kept labels may stand for other apps after a change of scope, so their colour is set
        // each time along with the text.
        labels[a]->setColor(appColor(*m_scope, app.appleId));
        // Without an active day a dash takes the place of the number and the app's name stays.
        labels[a]->setText(day ? countAndName(*m_scope, app, *day) : QStringLiteral("\u2014 ") + adminScopeAppName(*m_scope, app));
    }
    // Reads the labels back, so it must come after their texts are set.
    m_panel->setAccessibleName((QStringList{m_headline->text()} + pickedFigures()).join(QStringLiteral(", ")));
    // Sent on every call, also when a new scope leaves the same day picked, so listeners can't
    // take it as proof of a different day.
    Q_EMIT pickedChanged();
}

}  // namespace pennrook::features::admin

#include "moc_AdminDownloadsChart.cpp"
