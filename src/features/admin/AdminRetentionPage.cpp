/*
 * Shows one of five states of the retention page and builds its widgets from scratch whenever the
 * growth data, the app list or the page failures change. The constructor makes one empty column
 * and connects the four signals to rebuild, which clears that column, picks the state and hands
 * over to the report or to the downloads view. Figures come from the growth access at the time of
 * the rebuild, so the widgets are never patched in place. What a widget holds itself, such as a
 * pinned bucket, is lost with it. The downloads scope is kept in a member because the chart is
 * given its address.
 */
#include "features/admin/AdminRetentionPage.h"

#include "features/admin/AdminDownloadsChart.h"
#include "features/admin/AdminRetentionCards.h"
#include "features/admin/kit/AdminKitCountries.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminGrowthAccess.h"
#include "model/admin/AdminRetentionFigures.h"
#include "model/admin/AdminRetentionScope.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/page/ShellKit.h"

#include "ui/layout/KitLayouts.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using app::AdminPage;
using ui::FontWeight;

namespace {

// Paragraphs of this page wrap at their width.
ui::ThemedLabel* line(const QString& t, double size, FontWeight weight, const ui::AdaptiveColor& color, QWidget* parent,
                      const QString& name = {})
{
    return growthLabel(t, size, weight, color, parent, name, true);
}

// Turns the model's metrics into tile data in the same order, so the order of the tiles is decided
// by the model function that made the list.
QList<GrowthTileData> tilesOf(const QList<AdminGrowthMetric>& metrics)
{
    QList<GrowthTileData> tiles;
    for (const auto& m : metrics) tiles.append(growthTileOf(m));
    return tiles;
}

// A spinner in the middle of a frame as wide as the page and at least `height` high.
QWidget* spinning(int height, const QString& name, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(name);
    frame->setMinimumHeight(height);
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(new ProgressSpinner(T::admin::spinnerSize, frame), 0, Qt::AlignCenter);
    return frame;
}


}  // namespace

// Keeps references to the console and its growth access, so both must outlive the page. An empty
// clock falls back to the current UTC time. The closing rebuild gives the page content and a state
// before any signal arrives.
AdminRetentionPage::AdminRetentionPage(app::AdminConsoleAccess& console, QWidget* parent, std::function<QDateTime()> now)
    : AdminScaffold(console, AdminPage::retention, true, parent),
      m_console(console),
      m_growth(console.growth()),
      m_now(now ? std::move(now) : std::function<QDateTime()>([] { return QDateTime::currentDateTimeUtc(); }))
{
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);
    addContent(m_content);
    connect(&m_growth, &app::AdminGrowthAccess::retentionChanged, this, &AdminRetentionPage::rebuild);
    connect(&m_growth, &app::AdminGrowthAccess::downloadsChanged, this, &AdminRetentionPage::rebuild);
    // The app list matters because it decides which ids are in scope. A failure matters because it
    // can turn the loading state into the failed one with no change in the data.
    connect(&console, &app::AdminConsoleAccess::appsChanged, this, &AdminRetentionPage::rebuild);
    connect(&console, &app::AdminConsoleAccess::failuresChanged, this, &AdminRetentionPage::rebuild);
    rebuild();
}

// Checks run from the strongest reason to show something else down to the full report, and each
// branch sets m_state and returns. Changing their order changes what is shown: an app without
// accounts gets its downloads even when a retention report is already loaded.
void AdminRetentionPage::rebuild()
{
    // The cast relies on the constructor having put a QVBoxLayout on m_content; nothing here
    // replaces that layout.
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    growthClearLayout(column);
    m_scope.reset();
    QStringList scopeIds;
    // With all apps shown the list holds each app's id, otherwise just the current one. It stays
    // empty when the current id is not in the app list.
    for (const auto& a : m_console.apps())
        if (m_console.showsAllApps() || a.id == m_console.currentAppId()) scopeIds.append(a.id);

    if (m_growth.growthUnavailable()) {
        m_state = State::unavailable;
        auto* notice = new AdminGrowthNotice(m_content);
        notice->setObjectName(QStringLiteral("retention.unavailable"));
        notice->setNotice({QStringLiteral("person.crop.circle.badge.checkmark"), QStringLiteral("Retention isn't on the server yet"),
                           QStringLiteral("It appears once the latest Pennrook server update is live."), false});
        column->addWidget(notice);
        return;
    }
    if (!adminRetentionIncludesOwnApp(scopeIds)) {
        m_state = State::withoutAccounts;
        showWithoutAccounts(column);
        return;
    }
    // A failure is looked at only when there is no report, so a report still held stays on screen
    // after a failed load.
    if (!m_growth.retention()) {
        // Turning only until the report comes or its load fails (the banner then says why).
        m_state = m_console.pageFailure(AdminPage::retention) ? State::failed : State::loading;
        if (m_state == State::loading) column->addWidget(spinning(240, QStringLiteral("retention.loading"), m_content));
        return;
    }
    m_state = State::report;
    showReport(column);
}

// Needs a loaded report: it dereferences the optional without a check, and rebuild calls it only
// after testing that. The cards are added in pairs or alone from top to bottom, all from one copy
// of the report, so they agree with one another.
void AdminRetentionPage::showReport(QVBoxLayout* column)
{
    const AdminRetention r = *m_growth.retention();
    const QLocale locale;

    auto* headline = new GrowthTileGrid(4, QStringLiteral("retention.metric"), m_content);
    headline->setTiles(tilesOf(adminRetentionHeadline(r)));
    column->addWidget(headline);

    auto* funnel = new GrowthCard(QStringLiteral("From download to active"), m_content);
    funnel->setObjectName(QStringLiteral("retention.funnel"));
    funnel->setCaption(QStringLiteral("All time · each step counts people from the step above"));
    auto* funnelBars = new GrowthBars(funnel);
    QList<GrowthBarRow> steps;
    // The downloads are passed as they are, loaded or not, since they come from another source
    // than the report. A step with a note shows both in one label: "Active" with the note "7 days"
    // reads "Active · 7 days".
    for (const auto& s : adminRetentionFunnel(r, m_growth.downloads()))
        steps.append({s.note ? s.label + QStringLiteral(" · ") + *s.note : s.label, s.value, s.fraction, growthTint(int(s.color), 0)});
    funnelBars->setRows(steps);
    funnel->body()->addWidget(funnelBars);
    // The stretch takes the spare height when the neighbouring card is taller, which keeps the
    // bars at the top and the divider and note at the bottom.
    funnel->body()->addStretch(1);
    funnel->body()->addWidget(new ui::PNDivider(0, 0, funnel));
    funnel->body()->addWidget(line(QStringLiteral("Downloads come from App Store reports. The other steps come from Pennrook accounts."), 13,
                                   FontWeight::regular, T::inkTertiary(), funnel, QStringLiteral("retention.funnelNote")));
    auto* insights = new GrowthCard(QStringLiteral("Insights"), m_content);
    insights->setObjectName(QStringLiteral("retention.insights"));
    insights->body()->setSpacing(0);
    // The time comes from the page's clock here and in the sign-up table below, so a fixed clock
    // gives the same page for the same report.
    const auto found = adminRetentionInsights(r, m_now());
    if (found.isEmpty())
        insights->body()->addWidget(line(QStringLiteral("Not enough history yet."), T::typeSize::callout, FontWeight::regular, T::inkTertiary(), insights,
                                         QStringLiteral("retention.noInsights")));
    addRetentionInsightRows(found, insights->body(), insights);
    insights->body()->addStretch(1);
    column->addWidget(adminCardColumns(T::admin::funnelRow, funnel, insights, m_content));

    auto* activity = new AdminRetentionActivityChart(m_content);
    activity->setFigures(r.users, r.activity);
    column->addWidget(activity);

    auto* cohorts = new GrowthCard(QStringLiteral("By sign-up week"), m_content);
    cohorts->setObjectName(QStringLiteral("retention.cohorts"));
    cohorts->setCaption(QStringLiteral("How many people from each week still use Pennrook"));
    cohorts->body()->setSpacing(T::spacing::l);
    cohorts->body()->addWidget(retentionCohortTable(r, m_now(), cohorts));
    cohorts->body()->addStretch(1);
    cohorts->body()->addWidget(line(QStringLiteral("Weeks start on Monday (UTC). The newest weeks are too new to judge."), 13,
                                    FontWeight::regular, T::inkTertiary(), cohorts, QStringLiteral("retention.cohortsNote")));
    auto* returns = new GrowthCard(QStringLiteral("Coming back over time"), m_content);
    returns->setObjectName(QStringLiteral("retention.returns"));
    returns->setCaption(QStringLiteral("Still opened Pennrook this many days after signing up"));
    returns->body()->setSpacing(0);
    addRetentionReturnRows(r, returns->body(), returns);
    column->addWidget(adminCardColumns(T::admin::cohortRow, cohorts, returns, m_content));

    auto* plans = new GrowthCard(QStringLiteral("Active this week by plan"), m_content);
    plans->setObjectName(QStringLiteral("retention.plans"));
    plans->setCaption(QStringLiteral("Share of each plan that opened Pennrook"));
    plans->body()->setSpacing(0);
    addRetentionPlanRows(r, plans->body(), plans);
    auto* countries = new GrowthCard(QStringLiteral("Active this week by country"), m_content);
    countries->setObjectName(QStringLiteral("retention.countries"));
    // Worked out once because the caption and the rows both come from it and have to describe the
    // same grouping.
    const AdminCountryActivity byCountry = adminCountryActivity(r);
    countries->setCaption(byCountry.caption);
    countries->body()->setSpacing(0);
    addRetentionCountryRows(byCountry, countries->body(), countries);
    countries->body()->addStretch(1);
    column->addWidget(adminCardColumns(T::admin::planRow, plans, countries, m_content));

    column->addWidget(growthFootnote(QStringLiteral("Click a bar or row to inspect its figures. Active means the person opened Pennrook "
                                                    "while signed in. Use without an account is not counted."),
                                     m_content));
}

// The notice is added first and stays in all cases. Without downloads a spinner follows, or
// nothing when the page has failed; with downloads come the tiles, then the chart beside the
// countries.
void AdminRetentionPage::showWithoutAccounts(QVBoxLayout* column)
{
    // The name stays empty when the current id matches no app, and the title and the scope are
    // then made with that empty name.
    QString name;
    QString id = m_console.currentAppId();
    for (const auto& a : m_console.apps())
        if (a.id == id) name = a.name;
    auto* notice = new AdminGrowthNotice(m_content);
    notice->setObjectName(QStringLiteral("retention.withoutAccounts"));
    notice->setNotice({QStringLiteral("info.circle"), adminWithoutAccountsTitle(name),
                       QStringLiteral("Only Apple sees who keeps using it, from people who share analytics with developers. "
                                      "That isn't connected yet, so this shows downloads and paying customers."),
                       false});
    column->addWidget(notice);
    const auto data = m_growth.downloads();
    if (!data) {
        if (!m_console.pageFailure(AdminPage::retention))
            column->addWidget(spinning(200, QStringLiteral("retention.downloadsLoading"), m_content));
        return;
    }
    // All apps are registered, not just the current one; the last argument of make below is what
    // names the app to show.
    QList<AdminScopeApp> registered;
    for (const auto& a : m_console.apps()) registered.append({a.id, a.name});
    m_scope = AdminDownloadsScope::make(*data, registered, false, {id, name});
    // Left unset when there is no revenue page for the app, so that an unknown number of paying
    // customers is not passed on as zero.
    std::optional<qint64> paying;
    if (const auto page = m_growth.revenuePage(id)) paying = page->activeSubscribers.total;
    auto* tiles = new GrowthTileGrid(4, QStringLiteral("retention.downloads"), m_content);
    tiles->setTiles(tilesOf(adminWithoutAccountsMetrics(*m_scope, m_growth.downloadsRange(), paying)));
    column->addWidget(tiles);

    const QString rangeLabel = adminPeriodLabel(m_growth.downloadsRange());
    auto* chartCard = new GrowthCard(QStringLiteral("Downloads per day"), m_content);
    chartCard->setCaption(rangeLabel);
    auto* chart = new AdminDownloadsChart(chartCard);
    // The chart is given the address of the member, not of a local that would end with this call.
    // m_scope is replaced only through rebuild, which clears the column before it resets the
    // scope.
    chart->setScope(&*m_scope);
    chartCard->body()->addWidget(chart);
    auto* countries = new GrowthCard(QStringLiteral("Downloads by country"), m_content);
    countries->setObjectName(QStringLiteral("retention.downloadCountries"));
    // Counts all countries of the scope, so it can be larger than the number of rows below: with
    // 23 countries the caption says 23 while the list stops at its first ten.
    countries->setCaption(QString::number(m_scope->countries.size()) + QStringLiteral(" countries \u00B7 ") + rangeLabel);
    countries->body()->setSpacing(0);
    addDownloadsCountryRows(*m_scope, rangeLabel, countries->body(), countries);
    if (m_scope->countries.isEmpty())
        countries->body()->addWidget(line(QStringLiteral("No downloads in this range."), T::typeSize::callout, FontWeight::regular, T::inkTertiary(), countries));
    countries->body()->addStretch(1);
    column->addWidget(adminCardColumns(T::admin::retentionDownloadsRow, chartCard, countries, m_content));
}

}  // namespace pennrook::features::admin

#include "moc_AdminRetentionPage.cpp"
