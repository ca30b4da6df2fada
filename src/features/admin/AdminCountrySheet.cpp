/*
 * Shows one country's download figures with their chart and, where they apply, its user figures.
 * build() lays out the fixed boxes once; rebuild() then refills them and chooses which are visible
 * from what the growth store holds at that moment. loadCountry() asks for the country's report and
 * records in m_loadingCountry and m_loadFailed how far it got, and rebuild() reads both. The
 * store's change signals lead to rebuild() too, so it has to be repeatable at any time after
 * build().
 */
#include "features/admin/AdminCountrySheet.h"

#include "features/admin/AdminDownloadsChart.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminGrowthAccess.h"
#include "model/admin/AdminCountryFigures.h"
#include "ui/Surface.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryHints.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using ui::FontWeight;

namespace {

QString sheetTitle(const QString& code) { return adminCountryLabel(code).name; }

// The rounded card the country's chart stands on.
class ChartCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, T::surfaceCard::largeRadius, T::surface());
    }
};

}  // namespace

// The base class is initialised before the members, so sheetTitle() reads `code` before it is
// moved into m_code.
AdminCountrySheet::AdminCountrySheet(app::AdminGrowthAccess& growth, app::AdminConsoleAccess& console, QString code, QWidget* parent)
    : DetailSheet(sheetTitle(code), {}, parent, 680, 760), m_growth(growth), m_console(&console), m_code(std::move(code))
{
    build();
    // The scope is made from the console's apps and its current choice, so the figures are worked
    // out again when the apps change.
    connect(&console, &app::AdminConsoleAccess::appsChanged, this, &AdminCountrySheet::rebuild);
}

// Without a console there is no app list to follow; scopeOf() and showsUsers() then fall back to
// the one app "pennrook".
AdminCountrySheet::AdminCountrySheet(app::AdminGrowthAccess& growth, QString code, QWidget* parent)
    : DetailSheet(sheetTitle(code), {}, parent, 680, 760), m_growth(growth), m_code(std::move(code))
{
    build();
}

void AdminCountrySheet::build()
{
    setObjectName(QStringLiteral("admin.countrySheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    addAdminSheetDone(*this);

    const AdminCountryLabel label = adminCountryLabel(m_code);
    // A country whose label has no flag shows its bare code here instead.
    const QString flag = label.flag.isEmpty() ? m_code : growthCountryTitle(label.flag, {}).trimmed();
    auto* flagLine = growthLabel(flag, T::admin::countryFlagSize, FontWeight::regular, T::inkPrimary(), this, QStringLiteral("countrySheet.flag"));
    flagLine->setAlignment(Qt::AlignCenter);
    addContent(flagLine);

    // One box holds three alternatives: the figures with their chart, the spinner and the failure
    // note. rebuild() shows at most one of them.
    m_figures = new QWidget(this);
    auto* figures = new QVBoxLayout(m_figures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(T::spacing::l);
    // The cells have a box of their own so that rebuild() can empty its layout without touching
    // the chart or the notes below.
    m_cellsBox = new QWidget(m_figures);
    new QVBoxLayout(m_cellsBox);
    m_cellsBox->layout()->setContentsMargins(0, 0, 0, 0);
    figures->addWidget(m_cellsBox);
    m_chartCard = new ChartCard(m_figures);
    auto* card = new QVBoxLayout(m_chartCard);
    card->setContentsMargins(T::spacing::xl, T::spacing::xl, T::spacing::xl, T::spacing::xl);
    m_chart = new AdminDownloadsChart(m_chartCard, 160);
    card->addWidget(m_chart);
    figures->addWidget(m_chartCard);
    // Until the country's first reply: a spinner where the figures will stand.
    m_loading = new QWidget(m_figures);
    m_loading->setObjectName(QStringLiteral("countrySheet.loading"));
    m_loading->setMinimumHeight(T::admin::countryLoadingMinHeight);
    (new QHBoxLayout(m_loading))->addWidget(new ProgressSpinner(T::admin::spinnerSize, m_loading), 0, Qt::AlignCenter);
    figures->addWidget(m_loading);
    // A load that brought nothing says so where the figures would stand, with a way to ask again.
    m_failed = new QWidget(m_figures);
    m_failed->setObjectName(QStringLiteral("countrySheet.failed"));
    auto* failed = new QVBoxLayout(m_failed);
    failed->setContentsMargins(0, 0, 0, 0);
    failed->setSpacing(T::spacing::m);
    auto* reason = new ui::EntryHint(QStringLiteral("This country's downloads couldn't be loaded. Check the connection to the "
                                                    "server, then try again."),
                                     Qt::AlignHCenter, m_failed);
    reason->setObjectName(QStringLiteral("countrySheet.failedReason"));
    failed->addWidget(reason);
    auto* retry = new ui::PNCapsuleButton(QStringLiteral("Try Again"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, m_failed);
    retry->setObjectName(QStringLiteral("countrySheet.retry"));
    failed->addWidget(retry, 0, Qt::AlignHCenter);
    // The first rebuild() inside loadCountry() hides the failure note and this button with it, so
    // a load in progress offers no second try.
    connect(retry, &QAbstractButton::clicked, this, [this] { (void)loadCountry(); });
    figures->addWidget(m_failed);
    addContent(m_figures);

    m_users = new QWidget(this);
    m_users->setObjectName(QStringLiteral("countrySheet.users"));
    auto* users = new QVBoxLayout(m_users);
    users->setContentsMargins(0, 0, 0, 0);
    users->setSpacing(T::spacing::ml);
    addContent(m_users);

    // Connected after all the widgets are made, since rebuild() uses them. loadCountry() calls
    // rebuild() before its first await, so it too must stay behind the layout code.
    connect(&m_growth, &app::AdminGrowthAccess::downloadsChanged, this, &AdminCountrySheet::rebuild);
    connect(&m_growth, &app::AdminGrowthAccess::retentionChanged, this, &AdminCountrySheet::rebuild);
    (void)loadCountry();
}

QCoro::Task<> AdminCountrySheet::loadCountry()
{
    QPointer<AdminCountrySheet> self(this);
    // Both flags are set before rebuild(), so a retry replaces the failure note with the spinner
    // at once.
    m_loadingCountry = true;
    m_loadFailed = false;
    rebuild();
    // The report is not returned here; it is read back from the store by country code. The sheet
    // may be closed during the wait, so `self` is checked before any member is touched.
    co_await m_growth.loadCountryDownloads(m_code);
    if (!self) co_return;
    // Failure is judged by what the store holds, not by the request's result: if it still has this
    // country's figures, they stay on show and no failure is reported.
    m_loadingCountry = false;
    // Nothing came (the request failed or was refused): said in the sheet, not only in the
    // console's banner behind it.
    m_loadFailed = !m_growth.countryDownloads(m_code).has_value();
    rebuild();
}

// Used for the page's report and the country's alike, so the subtitle and the figures follow the
// same choice of apps.
AdminDownloadsScope AdminCountrySheet::scopeOf(const AdminDownloads& data) const
{
    if (!m_console) return AdminDownloadsScope::make(data, {{QStringLiteral("pennrook"), QStringLiteral("Pennrook")}}, false,
                                                     {QStringLiteral("pennrook"), QStringLiteral("Pennrook")});
    QList<AdminScopeApp> registered;
    for (const auto& a : m_console->apps()) registered.append({a.id, a.name});
    return AdminDownloadsScope::make(data, registered, m_console->showsAllApps(), growthCurrentApp(*m_console));
}

QString AdminCountrySheet::subtitle() const { return titleView()->subtitle(); }

bool AdminCountrySheet::showsUsers() const
{
    return adminCountrySheetShowsUsers(m_growth.retention().has_value(), m_console && m_console->showsAllApps(),
                                       m_console ? m_console->currentAppId() : QStringLiteral("pennrook"));
}

void AdminCountrySheet::rebuild()
{
    const auto page = m_growth.downloads();
    // The subtitle is worked out from the page's report, not the country's. It is null until that
    // one is loaded, and the pointer passed on refers to this local, good for the call only.
    const std::optional<AdminDownloadsScope> pageScope = page ? std::optional(scopeOf(*page)) : std::nullopt;
    titleView()->setTitle(sheetTitle(m_code), adminCountrySheetSubtitle(pageScope ? &*pageScope : nullptr, m_code, m_growth.downloadsRange()));

    // The country's own figures; what an earlier opening brought stays until the new reply.
    const auto report = m_growth.countryDownloads(m_code);
    growthClearLayout(m_cellsBox->layout());
    m_cells.clear();
    if (report) {
        m_scope = scopeOf(*report);
        m_cells = adminCountryFigureCells(*m_scope);
        auto* cells = makeAdminFigureCellsRow(m_cells, m_cellsBox);
        cells->setObjectName(QStringLiteral("countrySheet.cells"));
        m_cellsBox->layout()->addWidget(cells);
        // The chart gets the address of the member, not of a local, so the scope is still there
        // after rebuild() returns.
        m_chart->setScope(&*m_scope);
    } else {
        // The chart is detached before m_scope is emptied, so it is not left with a pointer to a
        // scope that has gone.
        m_chart->setScope(nullptr);
        m_scope.reset();
    }
    m_cellsBox->setVisible(report.has_value());
    m_chartCard->setVisible(report.has_value());
    // Turning only while the reply can still come; a failed load says so here.
    m_loading->setVisible(!report && m_loadingCountry);
    // With no report, a running load shows the spinner alone and a failed one this note alone.
    // With a report both stay hidden, even during a reload.
    m_failed->setVisible(!report && !m_loadingCountry && m_loadFailed);

    // The cast relies on build() having given m_users a QVBoxLayout. The old widgets are cleared
    // before the early return below, so a hidden section keeps no outdated cells.
    auto* users = static_cast<QVBoxLayout*>(m_users->layout());
    growthClearLayout(users);
    m_userCells.clear();
    const auto retention = m_growth.retention();
    // `retention` is tested here as well because it is dereferenced below.
    const bool shown = retention && showsUsers();
    m_users->setVisible(shown);
    if (!shown) return;
    const AdminCountryUsers figures = adminCountryUsers(*retention, m_code);
    m_userCells = figures.cells;
    auto* live = growthLabel(QStringLiteral("Live"), T::typeSize::footnote, FontWeight::regular, T::inkSecondary(), m_users);
    users->addWidget(new ui::EntrySectionTitle(QStringLiteral("Pennrook users here"), live, m_users));
    auto* cells = makeAdminFigureCellsRow(figures.cells, m_users);
    cells->setObjectName(QStringLiteral("countrySheet.userCells"));
    users->addWidget(cells);
    users->addWidget(new ui::EntryHint(figures.hint, Qt::AlignLeading, m_users));
}

}  // namespace pennrook::features::admin

#include "moc_AdminCountrySheet.cpp"
