/*
 * Builds the admin console's revenue page as a column of cards read from the console's current
 * report. A filter change, or the callback given to followAdminMoney, leads to rebuild(), which
 * renews the body, feeds the chart and runs the card builders in page order. Those builders
 * dereference the report unchecked, so they rely on rebuild() returning early when there is none.
 * The plan and source filters live here, not in the chart: its signals and the clickable rows both
 * end in the two setters, and the chart gets the values back through refreshChart(). The chart
 * widget is carried over from one build to the next.
 */
#include "features/admin/AdminRevenuePage.h"

#include "features/admin/kit/AdminKitMoney.h"

#include "features/admin/AdminPurchaseViews.h"
#include "features/admin/AdminRevenueChart.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "features/admin/kit/AdminKitPeriodMenu.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminCurrencyAccess.h"
#include "interface/WindowNavigation.h"
#include "model/admin/AdminChartFigures.h"
#include "model/admin/AdminChartModel.h"
#include "model/admin/AdminPurchases.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/PlainText.h"
#include "ui/Typography.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using model::admin::AdminRevenue;
using ui::FontWeight;
using ui::ThemedLabel;

namespace {


// Gives the page's cards one padding and radius. `fill` is handed to the tile as is; the cohort
// card is the caller that passes false.
QWidget* card(QWidget* content, bool fill = true)
{
    return new ui::Tile(content, T::tile::padding, T::tile::radius, fill);
}

// Puts the parts in a new box from top to bottom. Adding them to the box's layout makes them its
// children, so whoever takes the box takes them too. Margins are zero because the surrounding row
// or card sets the outer distance.
QWidget* stack(std::initializer_list<QWidget*> parts, int spacing = T::spacing::l)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget* w : parts) column->addWidget(w);
    return box;
}

// Translates the console's period into the chart model's optional month, where no value means all
// time. Any other period must have both its year and its month set, as both are dereferenced here.
model::admin::AdminChartPeriod chartPeriodOf(const model::admin::AdminPeriod& p)
{
    if (p.isAllTime()) return std::nullopt;
    return model::admin::AdminChartMonth{*p.year, *p.month};
}

// A row that toggles a filter: its whole rectangle is the button.
class FilterRow : public ui::KitButton {
public:
    // Takes the content into its own layout. `help` serves as the tooltip and also as the
    // accessible name, since the button gets no text of its own here and its labels are separate
    // child widgets.
    FilterRow(QWidget* content, const QString& help, QWidget* parent = nullptr) : KitButton(parent)
    {
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(content);
        // The content covers the whole button and would otherwise receive the mouse events itself.
        // Letting them pass through makes a click on a label or icon count as a click on the row.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        setToolTip(help);
        setAccessibleName(help);
    }
    // Both size hints come from the layout, so the row is as large as the content it wraps,
    // whatever a button would ask for by itself.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        // Just the hover background is painted here; the content consists of child widgets, which
        // paint themselves on top of it.
        if (isHovered()) ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::admin::hoverRadius), ctx.color(T::hoverFill()));
    }
};

// A cohort's share at one checkpoint on the accent, stronger the more stayed.
class RetentionCell : public QWidget {
public:
    // The text is worked out once, from the value that stays fixed for the cell's life. A later
    // figure therefore needs a new cell, which a page rebuild makes.
    RetentionCell(std::optional<qint64> percent, QWidget* parent = nullptr)
        : QWidget(parent), m_percent(percent), m_text(model::admin::adminRetentionCellText(percent))
    {
        setMinimumSize(T::admin::retentionCellMinWidth, T::admin::retentionCellMinHeight);
        setAccessibleName(m_text);
    }
    QSize sizeHint() const override { return {T::admin::retentionCellMinWidth, T::admin::retentionCellMinHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        // The test asks whether a value is present, not whether it is above zero. A cohort with 0
        // percent left still gets the accent at the opacity the model gives for 0, while a month
        // without a figure gets the muted fill at its own strength.
        QColor fill = m_percent ? ctx.accentFill() : ctx.color(T::mutedFill());
        if (m_percent) fill.setAlphaF(model::admin::adminRetentionCellOpacity(m_percent));
        ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::admin::retentionCellRadius), fill);
        ui::paint::drawTextLine(painter, QRectF(rect()), m_text, ui::kitFont(T::typeSize::footnote, FontWeight::semibold),
                                ctx.color(T::inkPrimary()), Qt::AlignCenter);
    }

private:
    std::optional<qint64> m_percent;
    QString m_text;
};

}  // namespace

// The chart has to exist before the first rebuild(), which uses it at once. An empty `now` is
// replaced by the system's UTC clock; a given one drives both the period menu and the chart, so
// the two agree on what time it is.
AdminRevenuePage::AdminRevenuePage(app::AdminConsoleAccess& console, app::WindowNavigation& navigation, QWidget* parent,
                                   Clock now)
    : AdminScaffold(console, app::AdminPage::revenue, true, parent), m_console(console),
      m_navigation(navigation), m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    // The clock is converted to local time before its date is taken. Near midnight the menu's day
    // can thus differ from the UTC day: 23:30 UTC on the 31st is already the 1st for someone two
    // hours ahead.
    addTrailing(new AdminPeriodMenu(console, this, [this] { return m_now().toLocalTime().date(); }));
    m_chart = new AdminRevenueChart(nullptr, m_now);
    // The chart hands over the finished text and file name and knows nothing of the console. A
    // failed save comes back through the inner callback and becomes the console's action error.
    m_chart->setSaveText([this](QWidget* anchor, const QString& name, const QString& csv) {
        saveAdminExport(anchor, name, csv, [this](const QString& failure) { m_console.setActionError(failure); });
    });
    // Choices made in the chart's own menus take the same way as clicks on the page's rows, so
    // m_plan and m_source stay the one record of the active filters.
    connect(m_chart, &AdminRevenueChart::planChosen, this, &AdminRevenuePage::setPlanFilter);
    connect(m_chart, &AdminRevenueChart::sourceChosen, this, &AdminRevenuePage::setSourceFilter);
    followAdminMoney(console, this, [this] { rebuild(); });
    rebuild();
}

// Returning on an unchanged value spares a full rebuild, and it also ends the round trip should
// the chart report back the filter it was just given. The new value must be stored before
// rebuild(), which passes m_plan on to the chart.
void AdminRevenuePage::setPlanFilter(const QString& plan)
{
    if (plan == m_plan) return;
    m_plan = plan;
    rebuild();
}

void AdminRevenuePage::setSourceFilter(const QString& source)
{
    if (source == m_source) return;
    m_source = source;
    rebuild();
}

// Choosing the active plan again lifts the filter. With m_plan at "yearly", a click on "yearly"
// sets "all" and a click on "monthly" sets "monthly". The source toggle below works the same way.
void AdminRevenuePage::togglePlan(const QString& plan) { setPlanFilter(m_plan == plan ? QStringLiteral("all") : plan); }
void AdminRevenuePage::toggleSource(const QString& source)
{
    setSourceFilter(m_source == source ? QStringLiteral("all") : source);
}

// Gives an empty string while there is no report, so it can be called at any time, unlike the card
// builders.
QString AdminRevenuePage::notesText() const
{
    const auto report = m_console.revenue();
    return report ? model::admin::adminRevenueNotes(*report, adminDisplayOf(m_console)) : QString();
}

// Hands the chart the report together with the page's filters and the console's period and
// currency. Without a report the chart keeps its last input. It makes no new widgets, so the
// chart's range and pin are left to the chart itself.
void AdminRevenuePage::refreshChart()
{
    const auto report = m_console.revenue();
    if (!report) return;
    // This title stands for the all-apps view and is also what remains if the current id matches
    // none of the listed apps.
    QString scope = QStringLiteral("All Apps");
    if (!m_console.showsAllApps())
        for (const auto& app : m_console.apps())
            if (app.id == m_console.currentAppId()) scope = app.name;
    m_chart->setInput(*report, m_console.period(), scope, m_plan, m_source, adminDisplayOf(m_console));
}

// Throws the body away and makes it again from the console's present state. There is no partial
// update: a new figure, currency or filter goes through the same steps, so the cards cannot show
// different states of the report side by side.
void AdminRevenuePage::rebuild()
{
    // The chart lives on across rebuilds: its range, pin and table stay.
    m_chart->setParent(nullptr);
    // The chart must be detached before this call. As a child of the old body it would be
    // destroyed along with it, and m_chart would be left pointing at nothing.
    m_bodyLayout = renewAdminPageBody(*this, m_body, QStringLiteral("admin.revenueBody"));
    const auto report = m_console.revenue();
    // Without a report the page shows the pending state instead of cards, and m_state takes
    // whatever adminReportPending returns. Leaving here is what allows the card builders below to
    // dereference the report. The chart stays detached and hidden until a report arrives.
    if (!report) {
        m_chart->hide();
        m_state = adminReportPending(m_console, app::AdminPage::revenue, m_bodyLayout);
        return;
    }
    m_state = QStringLiteral("shown");
    refreshChart();
    m_chart->show();

    m_bodyLayout->addWidget(tiles());

    auto* pair = new QWidget;
    auto* columns = new ui::Columns(T::admin::revenueRow, pair);
    columns->addWidget(card(m_chart));
    columns->addWidget(card(sourcesCard()));
    m_bodyLayout->addWidget(pair);

    auto* lower = new QWidget;
    auto* grid = new ui::EvenGrid({340, 16, std::numeric_limits<int>::max(), false}, lower);
    // The all-apps view compares the apps with one another; a single app shows its split by plan
    // in the same place. The plan rows, and with them their filter clicks, therefore exist in the
    // single-app view alone, though the filter itself persists across both.
    grid->addWidget(card(m_console.showsAllApps() ? appsCard() : mixCard()));
    grid->addWidget(card(latestCard()));
    m_bodyLayout->addWidget(lower);

    // Both tests are needed: the first lets cohortsCard() dereference the retention data, and the
    // second avoids a card that would hold headings and no rows.
    if (report->cohortRetention && !report->cohortRetention->cohorts.isEmpty()) m_bodyLayout->addWidget(card(cohortsCard(), false));

    auto* notes = adminText(notesText(), T::typeSize::footnote, FontWeight::regular, T::inkTertiary(), 2);
    notes->setObjectName(QStringLiteral("admin.revenueNotes"));
    m_bodyLayout->addWidget(notes);
}

// Lays out four headline figures. The large numbers come from the report and the revenue figures,
// while trend and history come from the daily points, so a tile can show its number even where the
// daily series has little to offer.
QWidget* AdminRevenuePage::tiles()
{
    const AdminRevenue report = *m_console.revenue();
    const auto display = adminDisplayOf(m_console);
    const model::admin::AdminPeriod period = m_console.period();
    // The daily points are cut to the chosen period once, and the four series below read that same
    // list, so their trends cover the same days.
    const auto days = model::admin::adminPeriodDaily(m_console.daily(), period);
    const auto series = [&](model::admin::AdminDailyField field, bool money) {
        return model::admin::adminDailySeries(days, field, money);
    };
    const auto gross = m_console.revenueFigures().total;
    const auto mrr = series([](const model::admin::AdminDailyPoint& p) { return p.mrrEstimate; }, true);
    const auto revenue = series([](const model::admin::AdminDailyPoint& p) { return p.revenue; }, true);
    // A day without a count stays an empty optional instead of becoming 0, so the series can tell
    // "not known" from "nobody". The conversion to double is there because money and counts share
    // one field type; `false` marks this one as a count.
    const auto active = series(
        [](const model::admin::AdminDailyPoint& p) { return p.activeSubscribers ? std::optional<double>(double(*p.activeSubscribers)) : std::nullopt; },
        false);
    const auto signups = series(
        [](const model::admin::AdminDailyPoint& p) { return p.newSignups ? std::optional<double>(double(*p.newSignups)) : std::nullopt; },
        false);
    const QString unit = display.code();
    const auto& palette = T::chartPalette();

    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("admin.revenueTiles"));
    auto* grid = new ui::EvenGrid({230, 16, std::numeric_limits<int>::max(), false}, box);
    grid->addWidget(new AdminMetricTile({QStringLiteral("Monthly Recurring Revenue"), display.format(report.mrrEstimate),
                                         QStringLiteral("dollarsign.circle"), palette.value(2), mrr.trend, unit,
                                         mrr.history, true, display}));
    // A missing total is spelled out as "Unavailable", because a formatted zero would claim that
    // nothing was sold. The money tiles also pass the currency's code and the display, which the
    // two count tiles leave out.
    grid->addWidget(new AdminMetricTile({QStringLiteral("Gross Sales"), gross ? display.format(*gross) : QStringLiteral("Unavailable"),
                                         QStringLiteral("chart.line.uptrend.xyaxis"), palette.value(2), revenue.trend, unit,
                                         revenue.history, true, display}));
    // The locale groups the digits, so 12345 reads as "12,345" in US English.
    grid->addWidget(new AdminMetricTile({QStringLiteral("Active Subscribers"), QLocale().toString(report.activeSubscribers.total),
                                         QStringLiteral("person.2"), ui::AccentStore::shared().color(), active.trend, std::nullopt,
                                         active.history}));
    // The title follows the period, while the number is read from the same report field in both
    // cases.
    grid->addWidget(new AdminMetricTile({period.isAllTime() ? QStringLiteral("New This Month") : QStringLiteral("New in Period"),
                                         QLocale().toString(report.newSubscribers.thisMonth), QStringLiteral("person.badge.plus"),
                                         palette.value(1), signups.trend, std::nullopt, signups.history}));
    return box;
}

// Combines two things in one card: the split by payment source, whose rows also set the chart's
// filter, and below it a grid of conversion, trial and churn figures that are for reading and have
// no click action.
QWidget* AdminRevenuePage::sourcesCard()
{
    const AdminRevenue report = *m_console.revenue();
    const auto display = adminDisplayOf(m_console);
    const auto amounts = model::admin::adminSourceAmounts(report);
    const double total = amounts.total();
    const model::admin::AdminChartPeriod period = chartPeriodOf(m_console.period());

    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("admin.revenueSources"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::m);
    column->addWidget(new AdminCardHeader(QStringLiteral("Revenue by source"),
                                          QStringLiteral("For the selected period \u00b7 ") + model::admin::adminPeriodText(period)));
    const auto sourceRow = [&](const QString& title, double amount, qint64 subscribers, const ui::AdaptiveColor& color,
                               const QString& key, const QString& help) {
        // The share is a fraction of the sum of all sources: 30 out of 120 gives 0.25. With a
        // total of zero the division is skipped and the bar stays empty.
        auto* content = stack({new AdminShareRow(title, display.format(amount), model::admin::adminShareText(amount, total),
                                                 total > 0 ? amount / total : 0, color,
                                                 model::admin::adminSubscribersText(subscribers))},
                              0);
        auto* row = new FilterRow(content, help);
        row->setObjectName(QStringLiteral("admin.source.") + key);
        // `key` is captured by value because the click comes long after this function has
        // returned. It has to be the value the chart's source filter understands, as it is passed
        // on unchanged.
        connect(row, &QAbstractButton::clicked, this, [this, key] { toggleSource(key); });
        return row;
    };
    column->addWidget(sourceRow(QStringLiteral("Apple In-App Purchase"), amounts.apple, report.bySource.apple.subscribers,
                                ui::AccentStore::shared().color(), QStringLiteral("apple"),
                                QStringLiteral("Filter the revenue chart to App Store purchases")));
    // The first source has its row even at zero, but this one appears once it has earned something
    // or has at least one subscriber. A subscriber without revenue in the chosen period is thus
    // still visible.
    if (amounts.lynk > 0 || report.bySource.lynk.subscribers >= 1) {
        column->addWidget(new ui::PNDivider);
        column->addWidget(sourceRow(model::admin::adminWebCheckoutName(), amounts.lynk, report.bySource.lynk.subscribers,
                                    T::chartPalette().value(1), QStringLiteral("lynk"),
                                    QStringLiteral("Filter the revenue chart to ") + model::admin::adminWebCheckoutName() +
                                        QStringLiteral(" purchases")));
    }
    // The stretch takes up spare height, which keeps the rows at the top and the figures at the
    // bottom when the neighbouring card is taller.
    column->addStretch(1);

    // Conversion, trials and churn as the server states them.
    auto* cellsBox = new QWidget;
    cellsBox->setObjectName(QStringLiteral("admin.revenueFigures"));
    auto* cells = new ui::EvenGrid(T::admin::revenueFigureCells, cellsBox);
    const QString dash = QStringLiteral("\u2014");
    // A missing figure becomes a dash and a present one gets a percent sign, with "~" in front
    // when it is approximate: 12 reads "12%" or "~12%". Zero counts as present and reads "0%".
    const auto percent = [&](std::optional<qint64> v, bool approx) {
        return v ? (approx ? QStringLiteral("~") : QString()) + QString::number(*v) + u'%' : dash;
    };
    const auto grouped = [&](std::optional<qint64> v) { return v ? QLocale().toString(*v) : dash; };
    const auto addCell = [&](const QString& title, const QString& value, const QString& caption, const QString& help,
                             const ui::AdaptiveColor& color = T::inkPrimary()) {
        auto* cell = new AdminFigureCell(title, value, caption, color);
        cell->setToolTip(help);
        cells->addWidget(cell);
    };
    // The two acquisition cells are left out altogether when the report has no such section,
    // whereas the figures further down keep their cell and show a dash.
    if (const auto& a = report.acquisition) {
        addCell(QStringLiteral("Free to Pro"), percent(a->conversionPercent, false),
                QString::number(a->convertedCustomers) + QStringLiteral(" of ") + QString::number(a->eligibleCustomers) +
                    QStringLiteral(" first opens"),
                QStringLiteral("Observed first-open customers who later paid. Existing purchases, free trials and refunded "
                               "purchases are excluded. The selected month chooses the first-open cohort."));
        addCell(QStringLiteral("Observed Installs"), QLocale().toString(a->observedInstallations), QStringLiteral("First-open cohort"),
                QStringLiteral("Installations that opened this version and reported activity. This is separate from App Store downloads."));
    }
    addCell(QStringLiteral("Trial Conversion"), percent(report.trial.conversionPercent, true), QStringLiteral("Concluded trials"),
            QStringLiteral("Of the trials that have ended, the share that went on to pay"));
    addCell(QStringLiteral("Active Trials"), grouped(report.trial.active), QStringLiteral("On trial now"),
            QStringLiteral("People on a free trial right now"));
    // The warning colour needs a known rate of at least 1 percent. Both 0 and a missing rate keep
    // the normal ink.
    addCell(QStringLiteral("Churn Rate"), percent(report.churn.ratePercent, true), QStringLiteral("Renewal decisions"),
            QStringLiteral("Of the subscription periods that ended, the share that wasn't renewed"),
            report.churn.ratePercent && *report.churn.ratePercent >= 1 ? T::negative() : T::inkPrimary());
    // The caption names the number of decisions when the report has it, for example "of 40
    // renewals", and otherwise falls back to plain words.
    addCell(QStringLiteral("Churned"), grouped(report.churn.churned),
            report.churn.decisions ? QStringLiteral("of ") + QLocale().toString(*report.churn.decisions) + QStringLiteral(" renewals")
                                   : QStringLiteral("Didn't renew"),
            QStringLiteral("Subscription periods that ended without a renewal"));
    column->addWidget(cellsBox);
    return box;
}

// Shows the active subscribers by plan, with rows that filter the chart. The counts are current
// subscribers taken from the report and do not change with the filter.
QWidget* AdminRevenuePage::mixCard()
{
    const AdminRevenue report = *m_console.revenue();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("admin.revenueMix"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::s);
    column->addWidget(new AdminCardHeader(QStringLiteral("Subscription mix"), QStringLiteral("Active subscribers by plan")));
    struct Plan {
        const char* title;
        const char* key;
        qint64 count;
    };
    // The key does four jobs: it picks the symbol and the colour, names the row's object and is
    // the value given to togglePlan(). Changing one therefore changes the filter value too.
    const Plan plans[] = {{"Monthly", "monthly", report.activeSubscribers.monthly},
                          {"Yearly", "yearly", report.activeSubscribers.yearly},
                          {"Lifetime", "lifetime", report.activeSubscribers.lifetime}};
    bool first = true;
    for (const Plan& p : plans) {
        if (!first) column->addWidget(new ui::PNDivider(T::admin::planDividerInset));
        first = false;
        const QString key = QString::fromLatin1(p.key);
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, T::spacing::s, 0, T::spacing::s);
        line->setSpacing(T::spacing::l);
        line->addWidget(new ui::IconTile(adminPlanSymbol(key), adminPlanColor(key), 32, T::iconTile::rowRadius));
        line->addWidget(adminText(QString::fromLatin1(p.title), T::typeSize::body, FontWeight::regular, T::inkPrimary()), 1);
        // One subscriber needs the singular and is written here; other counts, zero included, go
        // through the shared wording.
        line->addWidget(adminText(p.count == 1 ? QStringLiteral("1 subscriber") : model::admin::adminSubscribersText(p.count),
                             T::typeSize::body, FontWeight::semibold, T::inkPrimary()));
        auto* row = new FilterRow(content, QStringLiteral("Filter the revenue chart by ") + key + QStringLiteral(" purchases"));
        row->setObjectName(QStringLiteral("admin.plan.") + key);
        connect(row, &QAbstractButton::clicked, this, [this, key] { togglePlan(key); });
        column->addWidget(row);
    }
    column->addStretch(1);
    return box;
}

// Lists the apps with their part of the revenue, then the sum. Names and subscriber reports come
// from one console list, amounts and shares from another.
QWidget* AdminRevenuePage::appsCard()
{
    const auto display = adminDisplayOf(m_console);
    const auto figures = m_console.revenueByApp();
    const model::admin::RevenueFigures money = m_console.revenueFigures();
    const QString periodText = model::admin::adminPeriodText(chartPeriodOf(m_console.period()));
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("admin.revenueByApp"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::s);
    column->addWidget(new AdminCardHeader(QStringLiteral("Revenue by app"), QStringLiteral("For the selected period \u00b7 ") + periodText));
    for (qsizetype i = 0; i < figures.size(); ++i) {
        const auto& f = figures[i];
        std::optional<QString> caption;
        // An app whose report is absent still gets its row and amount; just the caption with
        // subscribers and MRR is left out.
        if (f.report)
            caption = model::admin::adminSubscribersText(f.report->activeSubscribers.total) + QStringLiteral(" \u00b7 MRR ") +
                      display.format(f.report->mrrEstimate);
        // The two lists are matched by position, so they must name the apps in the same order. A
        // position beyond the end of the second list gives an empty figure instead of reading out
        // of bounds.
        const model::admin::RevenueFigures::App figure = money.apps.value(i);
        const QString& share = figure.shareText;
        // Steps through the palette two colours at a time: rows 0, 1, 2 and 3 take entries 0, 2, 4
        // and 6, and the fifth row starts again at 0.
        auto* row = new AdminShareRow(f.app.name, display.format(figure.amount), share, figure.share,
                                      T::chartPalette().value(int((2 * i) % 8)), caption);
        // Wraps the row so that its details can be opened, with the amount formatted in the
        // second, `true` form of the display and the same share text as in the row.
        auto* link = new AdminChartDetailLink(row, f.app.name, QStringLiteral("Revenue \u00b7 ") + periodText,
                                              {{QStringLiteral("Revenue estimate"), display.format(figure.amount, true)},
                                               {QStringLiteral("Share of app revenue"), share}},
                                              caption);
        link->setObjectName(QStringLiteral("admin.appRevenue.") + f.app.id);
        column->addWidget(link);
    }
    column->addWidget(new ui::PNDivider);
    auto* totalLine = new QHBoxLayout;
    totalLine->addWidget(adminText(QStringLiteral("All apps"), T::typeSize::body, FontWeight::semibold, T::inkPrimary()));
    totalLine->addStretch(1);
    // The sum is the model's own total, not an addition of the formatted rows, so rounding in the
    // rows cannot shift it.
    auto* sum = adminText(display.format(money.appsTotal), T::typeSize::body, FontWeight::semibold, T::inkPrimary());
    sum->setObjectName(QStringLiteral("admin.appRevenue.total"));
    totalLine->addWidget(sum);
    column->addLayout(totalLine);
    column->addStretch(1);
    return box;
}

QWidget* AdminRevenuePage::latestCard()
{
    const auto display = adminDisplayOf(m_console);
    const auto events = m_console.activity();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("admin.latestPurchases"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* viewAll = new AdminLinkButton(QStringLiteral("View all"));
    viewAll->setObjectName(QStringLiteral("admin.viewAllTransactions"));
    // The transactions page is reached through the window's navigation, so this page neither
    // builds that page nor knows about it.
    connect(viewAll, &QAbstractButton::clicked, this, [this] { m_navigation.setAdminPage(app::AdminPage::transactions); });
    auto* header = new AdminCardHeader(QStringLiteral("Latest purchases"), {}, viewAll);
    header->setContentsMargins(0, 0, 0, T::spacing::s);
    column->addWidget(header);
    if (events.isEmpty()) {
        auto* none = adminText(QStringLiteral("No purchases in this period."), T::typeSize::callout, FontWeight::regular, T::inkTertiary());
        none->setContentsMargins(0, T::spacing::l, 0, T::spacing::l);
        column->addWidget(none);
    }
    // Shows at most four purchases, in the order the console gives them; nothing is sorted here.
    // With two events the bound is two, and with none the loop does not run and the sentence above
    // stands alone.
    for (qsizetype i = 0; i < std::min<qsizetype>(4, events.size()); ++i) {
        if (i > 0) column->addWidget(new ui::PNDivider(T::admin::purchaseDetailIndent));
        column->addWidget(new AdminPurchaseRow(events[i], m_console.showsAllApps(), display));
    }
    column->addStretch(1);
    return box;
}

// Lays the retention out as a grid: row 0 holds the headings, column 0 the month, column 1 the
// cohort size, and the shares start at column 2. rebuild() must have found at least one cohort
// before calling this.
QWidget* AdminRevenuePage::cohortsCard()
{
    // The console hands out a copy of the report: keep it while the card reads from it.
    const AdminRevenue report = *m_console.revenue();
    const auto& retention = *report.cohortRetention;
    // Offsets count from M0, hence the added one: a maxOffset of 3 gives four columns, M0 to M3.
    // The cap holds the table to twelve, so a maxOffset of 20 still ends at M11.
    const int columnsCount = int(std::min<qint64>(retention.maxOffset, 11) + 1);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("admin.cohorts"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::l);
    column->addWidget(new AdminCardHeader(QStringLiteral("Cohort retention"),
                                          QStringLiteral("Subscriber retention by acquisition month: the share of each month's "
                                                         "new subscribers still subscribed after M1, M2\u2026 months.")));
    auto* scroll = new QScrollArea;
    ui::scrollToContentStops(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the table widen with the card. When the card is narrower than the table's minimum, the
    // area scrolls sideways instead of squeezing the cells.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* table = new QWidget;
    table->setAutoFillBackground(false);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(T::spacing::s);
    grid->setVerticalSpacing(T::spacing::s);
    const auto heading = [](const QString& s) {
        return adminText(s, T::typeSize::footnote, FontWeight::semibold, T::inkTertiary());
    };
    auto* month = heading(QStringLiteral("Month"));
    month->setFixedWidth(T::admin::monthColumnWidth);
    grid->addWidget(month, 0, 0);
    auto* users = heading(QStringLiteral("Users"));
    users->setFixedWidth(T::admin::usersColumnWidth);
    users->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    grid->addWidget(users, 0, 1);
    for (int k = 0; k < columnsCount; ++k) {
        auto* h = heading(QStringLiteral("M") + QString::number(k));
        h->setAlignment(Qt::AlignCenter);
        h->setMinimumWidth(T::admin::retentionCellMinWidth);
        grid->addWidget(h, 0, 2 + k);
    }
    int r = 1;
    for (const auto& cohort : retention.cohorts) {
        grid->addWidget(adminText(model::admin::adminCohortMonthLabel(cohort.monthKey), T::typeSize::callout, FontWeight::semibold,
                             T::inkPrimary()),
                        r, 0);
        auto* size = adminText(QString::number(cohort.size), T::typeSize::callout, FontWeight::regular, T::inkTertiary());
        size->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        grid->addWidget(size, r, 1);
        for (int k = 0; k < columnsCount; ++k) {
            // A cohort's list may be shorter than the table is wide. With three entries and twelve
            // columns, k from 3 to 11 gives no value, and those cells are drawn muted rather than
            // as 0 percent.
            const std::optional<qint64> value = k < cohort.retention.size() ? cohort.retention[k] : std::nullopt;
            auto* cell = new RetentionCell(value);
            ui::setPlainToolTip(cell, model::admin::adminRetentionCellTooltip(model::admin::adminCohortMonthLabel(cohort.monthKey), k, value));
            cell->setMinimumWidth(T::admin::retentionCellMinWidth);
            grid->addWidget(cell, r, 2 + k, Qt::AlignCenter);
        }
        ++r;
    }
    scroll->setWidget(table);
    // Vertical scrolling has no bar here, so the area asks for the table's full height plus some
    // room. The height has to be taken after the rows are in the grid, or the hint would not
    // include them.
    scroll->setMinimumHeight(table->sizeHint().height() + T::spacing::xl);
    column->addWidget(scroll);
    return box;
}

}  // namespace pennrook::features::admin

#include "moc_AdminRevenuePage.cpp"
