/*
 * Draws revenue as bars over time, with a readout, range and filter controls, a data table and a
 * CSV export. setInput and setRange store what is to be shown, prepare turns it into buckets, and
 * redraw builds the chart and texts from those buckets. The selection lives in the shared pick as
 * a date, and pointer, clicks and stepping row all change it there; its changed signal then
 * refreshes just the readout and the highlighted bar. Bars, table rows, total and CSV all read the
 * same bucket list, so they cannot disagree. The tier and source menus only report a choice, which
 * takes effect when the owner passes it back through setInput.
 */
#include "features/admin/AdminRevenueChart.h"

#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitChartControls.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminPurchases.h"
#include "model/admin/AdminRevenueTotals.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/PoolWork.h"
#include "ui/Accent.h"
#include "ui/charts/ChartView.h"
#include "ui/controls/Figures.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/FileChooser.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using model::admin::AdminRevenueRange;
using ui::FontWeight;
using ui::ThemedLabel;

namespace {

// The order of the range buttons. The help texts in the constructor are matched by position, so a
// range added or moved here needs the same change there.
const QList<AdminRevenueRange> kRanges{AdminRevenueRange::week, AdminRevenueRange::month, AdminRevenueRange::quarter,
                                       AdminRevenueRange::year};

// Plain text is forced so that characters such as < in a text are shown as typed and not read as
// markup. The label has no parent until a layout takes it in.
ThemedLabel* note(const QString& text, double size = T::typeSize::subheadline)
{
    auto* l = new ThemedLabel(text, size, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Created on the first export and shared by the later ones, which keeps file writing off the
// interface thread.
QThreadPool& exportPool()
{
    static platform::AppLifetimePool pool(1, platform::AppLifetimePool::AtExit::finishAll);
    return pool.get();
}

// The parameters are taken by value because the coroutine goes on after its caller has returned,
// when references would dangle. The file is written even if the owner goes away meanwhile; the
// check after the wait then only drops the error report, since the callback may use the owner.
QCoro::Task<> writeExport(QString path, QByteArray bytes, std::function<void(QString)> failed, QPointer<QObject> owner)
{
    auto write = [path, bytes] { return platform::writeOwnerOnlyFile(path, bytes, platform::SaveFolder::asChosen); };
    const auto written = co_await platform::runInPool(exportPool(), std::move(write));
    if (!owner) co_return;
    if (!written && failed) failed(QStringLiteral("Couldn't save the file: ") + written.error());
}

}  // namespace

// The text is turned into UTF-8 bytes before the chooser opens, so the saved file holds what was
// passed in, even if the figures change while the user picks a place. Cancelling emits no
// fileSelected and nothing is written. The anchor is the connection's context, so a choice made
// after it is destroyed is ignored.
void saveAdminExport(QWidget* anchor, const QString& fileName, const QString& text, std::function<void(QString)> failed)
{
    // Window-modal and opened without waiting: the answer comes back through a signal.
    auto* chooser = ui::makeFileChooser(anchor, QStringLiteral("Export"), QStringLiteral("CSV (*.csv)"));
    chooser->setObjectName(QStringLiteral("admin.exportChooser"));
    chooser->setAcceptMode(QFileDialog::AcceptSave);
    chooser->setDefaultSuffix(QStringLiteral("csv"));
    chooser->selectFile(fileName);
    const QByteArray bytes = text.toUtf8();
    QObject::connect(chooser, &QFileDialog::fileSelected, anchor, [bytes, failed, anchor](const QString& path) {
        (void)writeExport(path, bytes, failed, QPointer<QObject>(anchor));
    });
    chooser->open();
}

// Builds all controls but no buckets; the chart has nothing to show until setInput brings a
// report. An empty clock falls back to the current UTC time.
AdminRevenueChart::AdminRevenueChart(QWidget* parent, Clock now)
    : QWidget(parent), m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); })),
      m_pick(new AdminChartPick(this))
{
    setObjectName(QStringLiteral("admin.revenueChart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::l);

    QStringList values, labels, help;
    for (AdminRevenueRange r : kRanges) values << model::admin::rawText(r);
    labels = values;
    help = {QStringLiteral("Last 7 days"), QStringLiteral("Last 30 days"), QStringLiteral("Last 3 months, by week"),
            QStringLiteral("Last 12 months, by month")};
    m_ranges = new AdminSegmented(values, labels, help);
    m_ranges->setObjectName(QStringLiteral("admin.revenueRange"));
    m_ranges->setSelection(model::admin::rawText(m_range));
    // The control reports the raw text of a range. It is parsed back first, and a text that
    // matches no range is ignored.
    connect(m_ranges, &AdminSegmented::selectionChanged, this, [this](const QString& raw) {
        if (const auto r = model::admin::adminRevenueRangeFromRaw(raw)) setRange(*r);
    });
    m_header = new AdminCardHeader(QStringLiteral("Revenue over time"), {}, m_ranges);
    column->addWidget(m_header);

    auto* readout = new QVBoxLayout;
    readout->setSpacing(T::spacing::xxs);
    m_figure = new ui::Figure({}, 30);
    m_figure->setObjectName(QStringLiteral("admin.revenueTotal"));
    readout->addWidget(m_figure);
    m_caption = note({});
    readout->addWidget(m_caption);
    column->addLayout(readout);

    m_empty = note({}, T::typeSize::callout);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(T::admin::revenueEmptyMinHeight);
    column->addWidget(m_empty);
    m_chart = new ui::charts::ChartView;
    m_chart->setObjectName(QStringLiteral("admin-revenue-chart"));
    m_chart->setFixedHeight(T::admin::revenueChartHeight);
    column->addWidget(m_chart);
    // The pointer and the clicks are read here, against the bars' own dates.
    m_chart->installEventFilter(this);

    // The stepping row shares the bars' pick: the arrows and its buttons move the pin, Escape clears.
    m_controls = new AdminChartControls(*m_pick, this);
    m_controls->setObjectName(QStringLiteral("admin.revenueChartControls"));
    column->addWidget(m_controls);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(T::spacing::m);
    // The second string of each entry is the filter value that is sent out and later handed back
    // as `plan`; the first is just its label. The source menu works the same way.
    m_tier = new AdminChipMenu({{QStringLiteral("All tiers"), QStringLiteral("all")},
                                {QStringLiteral("Monthly"), QStringLiteral("monthly")},
                                {QStringLiteral("Yearly"), QStringLiteral("yearly")},
                                {QStringLiteral("Lifetime"), QStringLiteral("lifetime")}});
    m_tier->setObjectName(QStringLiteral("admin.revenueTier"));
    m_source = new AdminChipMenu({{QStringLiteral("All sources"), QStringLiteral("all")},
                                  {QStringLiteral("Apple IAP"), QStringLiteral("apple")},
                                  {model::admin::adminWebCheckoutName(), QStringLiteral("lynk")}});
    m_source->setObjectName(QStringLiteral("admin.revenueSource"));
    connect(m_tier, &AdminChipMenu::chosen, this, &AdminRevenueChart::planChosen);
    connect(m_source, &AdminChipMenu::chosen, this, &AdminRevenueChart::sourceChosen);
    m_dataButton = new AdminChipButton(QStringLiteral("View data"), QStringLiteral("tablecells"));
    m_dataButton->setObjectName(QStringLiteral("admin.revenueData"));
    connect(m_dataButton, &QAbstractButton::clicked, this, &AdminRevenueChart::toggleData);
    m_export = new AdminChipButton(QStringLiteral("Export CSV"), QStringLiteral("square.and.arrow.up"));
    m_export->setObjectName(QStringLiteral("admin.revenueExport"));
    // Without a save callback the click has no effect, so the owner decides how the text reaches a
    // file.
    connect(m_export, &QAbstractButton::clicked, this, [this] {
        const QString text = csvText();  // made before the chooser opens
        if (m_save) m_save(this, QString::fromLatin1(model::admin::kAdminRevenueChartFileName), text);
    });
    controls->addWidget(m_tier);
    controls->addWidget(m_source);
    controls->addStretch(1);
    controls->addWidget(m_dataButton);
    controls->addWidget(m_export);
    column->addLayout(controls);

    m_partialNote = note(QStringLiteral("This app only sends its latest purchases, so earlier revenue isn't in the chart."));
    column->addWidget(m_partialNote);

    m_table = new QWidget;
    m_table->setObjectName(QStringLiteral("admin.revenueTable"));
    m_tableRows = new QVBoxLayout(m_table);
    m_tableRows->setContentsMargins(0, 0, 0, 0);
    m_tableRows->setSpacing(0);
    m_table->hide();
    column->addWidget(m_table);
    // Connected last because showSelection uses the figure, the caption and the chart, which must
    // all exist before the first change is announced.
    connect(m_pick, &AdminChartPick::changed, this, &AdminRevenueChart::showSelection);
}

// Takes a new report with its filters and redraws. A currency change on its own keeps the buckets
// and the pin, because the currency is not part of m_input and amounts are converted only when
// shown.
void AdminRevenueChart::setInput(const model::admin::AdminRevenue& report, const model::admin::AdminPeriod& period,
                                 const QString& scopeTitle, const QString& plan, const QString& source,
                                 const model::admin::AdminCurrencyDisplay& currency)
{
    // Compared before the fields are overwritten. The scope title has to be checked here, as it is
    // not part of m_input: two apps with equal series would otherwise pass prepare unchanged and
    // keep the old pin.
    const bool contextChanged = !(period == m_input.period) || scopeTitle != m_scopeTitle || plan != m_input.plan ||
                                source != m_input.source;
    m_input.series = model::admin::seriesPoints(report);
    m_input.period = period;
    m_input.plan = plan;
    m_input.source = source;
    m_input.range = m_range;
    // True only when the report brings its own revenue series. Otherwise the points rest on a
    // partial purchase history, which the caption, the empty text, the note and the CSV take into
    // account.
    m_historyComplete = report.revenueSeries.has_value();
    m_scopeTitle = scopeTitle;
    m_currency = currency;
    if (contextChanged) m_pick->clear();
    m_tier->setTitle(model::admin::adminPlanFilterTitle(plan, QStringLiteral("All tiers")));
    m_tier->setCurrent(plan);
    m_source->setTitle(model::admin::adminSourceFilterTitle(source));
    m_source->setCurrent(source);
    prepare();
    redraw();
}

// m_range is set before the control is updated, so if the control answers with its own signal, the
// repeated call ends at the first line.
void AdminRevenueChart::setRange(AdminRevenueRange range)
{
    if (range == m_range) return;
    m_range = range;
    m_input.range = range;
    m_ranges->setSelection(model::admin::rawText(range));
    m_pick->clear();
    prepare();
    redraw();
}

// Rebuilds the buckets only when the input differs from the one they were last made from. New
// buckets mean new dates, so the pick gets the new list and lets go of its selection.
// m_prepareCount counts the real rebuilds, not the calls.
void AdminRevenueChart::prepare()
{
    if (m_prepared && *m_prepared == m_input) return;
    model::admin::AdminChartPeriod period;
    // A period that is not all time must have both year and month, as both are read without a
    // check. For all time the default period is passed on.
    if (!m_input.period.isAllTime()) period = model::admin::AdminChartMonth{*m_input.period.year, *m_input.period.month};
    m_buckets = model::admin::adminRevenueBuckets(model::admin::adminRevenueChartPoints(m_input.series, m_input.plan, m_input.source),
                                                  m_input.range, period, m_now());
    m_prepared = m_input;
    m_pick->setDates(barDates());
    m_pick->clear();
    ++m_prepareCount;
}

QList<QDateTime> AdminRevenueChart::barDates() const
{
    QList<QDateTime> dates;
    dates.reserve(m_buckets.size());
    for (const auto& b : m_buckets) dates.append(b.date);
    return dates;
}

// Translates the pick's dates into bar positions by exact match. A date that belongs to no current
// bucket gives no index, so callers can use the result on m_buckets directly.
std::optional<int> AdminRevenueChart::indexOf(const std::optional<QDateTime>& date) const
{
    if (!date) return std::nullopt;
    for (qsizetype i = 0; i < m_buckets.size(); ++i)
        if (m_buckets[i].date == *date) return int(i);
    return std::nullopt;
}

std::optional<int> AdminRevenueChart::pinned() const { return indexOf(m_pick->selection().pinned); }

std::optional<int> AdminRevenueChart::selected() const { return indexOf(m_pick->active()); }

const model::admin::AdminChartSelection& AdminRevenueChart::selection() const { return m_pick->selection(); }

// An index outside the bars is ignored. The date is passed on as a click, and the pick decides
// whether that pins or releases.
void AdminRevenueChart::togglePin(int index)
{
    if (index < 0 || index >= m_buckets.size()) return;
    m_pick->click(m_buckets[index].date);
}

void AdminRevenueChart::step(int offset) { m_pick->step(offset); }

void AdminRevenueChart::clearSelection() { m_pick->clear(); }

// Gives the bar under a point of the chart, or none when the chart is hidden, has no size yet, or
// the point lies outside the plot.
std::optional<int> AdminRevenueChart::barAt(QPointF chartPoint) const
{
    if (m_buckets.isEmpty() || m_chart->isHidden()) return std::nullopt;
    const QRectF plot = m_chart->plotArea();
    if (plot.width() <= 0 || plot.height() <= 0 || !plot.contains(chartPoint)) return std::nullopt;
    // Bar i stands on x = i: its bucket runs from i - 0.5 to i + 0.5, and a place left of the first
    // bar still belongs to the first.
    const double x = m_chart->chartLayout().x.invert(chartPoint.x());
    // Rounds to the nearest bar, then clamps. With 7 bars, x = 2.4 gives floor(2.9) = 2, x = -0.7
    // gives -1 and becomes 0, and x = 6.6 gives 7 and becomes 6.
    return int(std::clamp(std::floor(x + 0.5), 0.0, double(m_buckets.size() - 1)));
}

// Left presses and their releases are consumed; moves, leaving and other buttons still reach the
// chart. A release counts only after a left press seen here, and it acts on the bar under the
// release, which may differ from the one pressed.
bool AdminRevenueChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_chart) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        // A pin holds the readout (the pick ignores the pointer then); otherwise the pointer leads
        // it, and off the bars there is none.
        const auto bar = barAt(static_cast<QMouseEvent*>(event)->position());
        m_pick->hover(bar ? std::optional<QDateTime>(m_buckets[*bar].date) : std::nullopt);
        break;
    }
    case QEvent::Leave:
        m_pick->leave();
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        m_pressed = true;
        return true;  // the chart's own click selection is not used here
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The order of the two tests matters: releasing another button stops at the first, so
        // m_pressed stays set for the left button still held down.
        if (mouse->button() != Qt::LeftButton || !std::exchange(m_pressed, false)) break;
        if (const auto bar = barAt(mouse->position())) togglePin(*bar);
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

QString AdminRevenueChart::controlsHint() const { return m_controls->hint(); }

// Shows the amount of the selected bar, or the sum of all bars when none is selected. With bars of
// 10, 0 and 5 it reads 15, and 5 while the last one is hovered or pinned.
QString AdminRevenueChart::readoutText() const
{
    const auto index = selected();
    return m_currency.format(index ? m_buckets[*index].amount : model::admin::adminRevenueBucketsTotal(m_buckets));
}

QString AdminRevenueChart::readoutCaption() const
{
    if (const auto index = selected()) return model::admin::adminRevenueBucketLabel(m_buckets[*index], m_range);
    return m_historyComplete ? QStringLiteral("Total for the visible range")
                             : QStringLiteral("Recorded total \u00b7 partial purchase history");
}

// For all time and euros this reads "Recent revenue · EUR estimate · UTC"; for a single month the
// period's own text takes the first place.
QString AdminRevenueChart::headerCaption() const
{
    model::admin::AdminChartPeriod period;
    if (!m_input.period.isAllTime()) period = model::admin::AdminChartMonth{*m_input.period.year, *m_input.period.month};
    return (m_input.period.isAllTime() ? QStringLiteral("Recent revenue") : model::admin::adminPeriodText(period)) +
           QStringLiteral(" \u00b7 ") + m_currency.code() + QStringLiteral(" estimate \u00b7 UTC");
}

// True for an empty list as well as for buckets that are all zero. One amount other than zero,
// even a negative one, is enough to show the chart.
bool AdminRevenueChart::showsEmptyText() const
{
    return std::none_of(m_buckets.cbegin(), m_buckets.cend(), [](const auto& b) { return b.amount != 0; });
}

void AdminRevenueChart::toggleData()
{
    m_showData = !m_showData;
    redraw();
}

QString AdminRevenueChart::csvText() const
{
    return model::admin::adminRevenueChartCsv(m_buckets, m_currency, m_scopeTitle, m_input.plan, m_input.source,
                                              m_historyComplete);
}

// Runs on each change of the pick, so it leaves the bars alone and just moves the highlight. The
// id is the bar's index as text, the same as redraw gives each point; with no bar selected an
// empty selection is set, which removes the highlight.
void AdminRevenueChart::showSelection()
{
    m_figure->setText(readoutText());
    m_caption->setText(readoutCaption());
    ui::charts::ChartSelection shown;
    if (const auto index = selected()) shown.id = QString::number(*index);
    m_chart->setSelection(shown);
}

void AdminRevenueChart::redraw()
{
    m_header->setCaption(headerCaption());
    const bool empty = showsEmptyText();
    m_empty->setText(m_historyComplete ? QStringLiteral("No purchases in this range.")
                                       : QStringLiteral("No recorded purchases in this range."));
    m_empty->setVisible(empty);
    m_chart->setVisible(!empty);
    m_partialNote->setVisible(!m_historyComplete);
    // Depends on the buckets and not on the empty text: a range whose buckets are all zero shows
    // no chart but can still be exported.
    m_export->setEnabled(!m_buckets.isEmpty());
    m_dataButton->setLabel(m_showData ? QStringLiteral("Hide data") : QStringLiteral("View data"));

    if (!empty) {
        namespace C = ui::charts;
        C::ChartSpec spec;
        spec.title = QStringLiteral("Revenue over time");
        spec.selection = C::SelectionKind::mark;
        spec.hoverRule = false;
        spec.x = C::categoryAxis();
        // Only the sampled bars get a label under the axis, so that the labels of a long range
        // don't run into each other. The other points keep an empty label.
        const QList<int> labelled = model::admin::sampleIndices(int(m_buckets.size()), 6);
        C::ChartSeries bars;
        bars.kind = C::MarkKind::bar;
        bars.name = QStringLiteral("Revenue");
        bars.color = ui::AccentStore::shared().color();
        bars.cornerRadius = T::chart::barCornerRadius;
        for (qsizetype i = 0; i < m_buckets.size(); ++i) {
            const auto& b = m_buckets[i];
            const auto value = m_currency.convert(b.amount);
            C::ChartPoint p;
            p.x = double(i);
            p.y = value.value_or(0);  // no rate: the bar stays flat, its text says "—"
            p.id = QString::number(i);
            // The year range has monthly bars, so a short month name is enough; the others need
            // day and month. The month is taken from the UTC day, because the local date could
            // fall in the month before.
            if (labelled.contains(int(i)))
                p.label = m_range == AdminRevenueRange::year
                              ? QLocale().monthName(model::admin::adminUTCDayOf(b.date).month(), QLocale::ShortFormat)
                              : model::admin::formatAdminDayMonth(b.date);
            p.accessibilityLabel = model::admin::adminRevenueBucketLabel(b, m_range) + QStringLiteral(", ") + m_currency.format(b.amount);
            bars.points.append(p);
        }
        spec.series = {bars};
        // The formatters stay in the chart after this call, so they hold their own copy of the
        // currency instead of reaching into this object.
        const model::admin::AdminCurrencyDisplay currency = m_currency;
        spec.y.tickFormat = [currency](double v, double) { return currency.formatCompact(v); };
        spec.y.valueFormat = [currency](double v) { return currency.formatCompact(v); };
        m_chart->setSpec(spec);
    }
    // Comes after the new spec because the selection names points of that spec by id.
    showSelection();
    // The table is filled only while it is open. Since toggleData also goes through redraw,
    // opening it fills it with the current buckets.
    if (m_showData) rebuildTable();
    m_table->setVisible(m_showData);
}

// Empties the table and builds it again. Layout items are not QObjects and are deleted at once,
// while their widgets go through deleteLater, which waits for the event loop.
void AdminRevenueChart::rebuildTable()
{
    while (QLayoutItem* item = m_tableRows->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(T::spacing::l, T::spacing::m, T::spacing::l, T::spacing::m);
    auto heading = [](const QString& t) {
        auto* l = new ThemedLabel(t, T::typeSize::footnote, FontWeight::semibold, T::inkTertiary(), ui::TextLines::single);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    headerRow->addWidget(heading(QStringLiteral("Period (UTC)")));
    headerRow->addStretch(1);
    headerRow->addWidget(heading(QStringLiteral("Revenue \u00b7 ") + m_currency.code()));
    m_tableRows->addWidget(header);
    // Walks the buckets backwards, so the bar at the right end of the chart is the first row of
    // the table. The divider comes before each row, which also separates the header from the first
    // one.
    for (auto it = m_buckets.crbegin(); it != m_buckets.crend(); ++it) {
        m_tableRows->addWidget(new ui::PNDivider(T::spacing::l, T::spacing::l));
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("admin.revenueTable.row"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(T::spacing::l, T::spacing::m, T::spacing::l, T::spacing::m);
        auto* label = new ThemedLabel(model::admin::adminRevenueBucketLabel(*it, m_range), T::typeSize::callout,
                                      FontWeight::regular, T::inkSecondary(), ui::TextLines::single);
        label->setTextFormat(Qt::PlainText);
        // Lets the user select and copy single values without exporting the whole table.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(label);
        line->addStretch(1);
        auto* amount = new ThemedLabel(m_currency.format(it->amount), T::typeSize::callout, FontWeight::semibold,
                                       T::inkPrimary(), ui::TextLines::single);
        amount->setTextFormat(Qt::PlainText);
        amount->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(amount);
        m_tableRows->addWidget(row);
    }
}

}  // namespace pennrook::features::admin

#include "moc_AdminRevenueChart.cpp"
