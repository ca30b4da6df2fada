/*
 * Builds the admin overview and keeps it current with the growth and console stores. The
 * constructor lays out the sections once and connects the stores' signals to `rebuild`, which
 * reads the stores afresh, turns them into one `AdminOverviewState` and pushes the resulting
 * figures into the widgets already there, showing or hiding whole sections. Menu choices are
 * written to the stores first, and the page is then drawn from what the stores hold. A few members
 * survive between passes: `m_menusKey` and `m_growthIdentity` decide what may be left alone,
 * `m_missing` remembers which apps were left out, and `m_downloadsScope` owns the data the
 * downloads cards point at.
 */
#include "features/admin/AdminOverviewPage.h"

#include "features/admin/AdminCountrySheet.h"
#include "features/admin/AdminDownloadsChart.h"
#include "features/admin/AdminGrowthChart.h"
#include "features/admin/AdminOverviewDownloads.h"
#include "features/admin/AdminScaffold.h"
#include "features/admin/AdminSubscriptionMix.h"
#include "features/admin/kit/AdminKitCountries.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "features/admin/kit/AdminKitMoney.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminCurrencyAccess.h"
#include "interface/AdminGrowthAccess.h"
#include "interface/WindowNavigation.h"
#include "model/admin/AdminChartFigures.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDownloadsGrowth.h"
#include "model/admin/AdminDownloadsMap.h"
#include "model/admin/AdminDownloadsScope.h"
#include "model/admin/AdminGrowthSeries.h"
#include "model/admin/AdminMixFigures.h"
#include "model/admin/AdminOverviewInputs.h"
#include "model/admin/AdminPurchases.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using app::AdminPage;
using ui::FontWeight;

namespace {

// What the key figures' history sheets say above their days.
const QString kHistoryCaption = QStringLiteral("Available daily history \u00B7 UTC");

// Keeps the order of the apps and takes only their id and name. `rebuild` passes every registered
// app here even when one is selected; the selection goes to `AdminDownloadsScope::make`
// separately.
QList<AdminScopeApp> overviewScopeApps(const QList<app::AdminAppEntry>& apps)
{
    QList<AdminScopeApp> out;
    for (const auto& a : apps) out.append({a.id, a.name});
    return out;
}


// The console page a queue tile opens.
class QueueTile : public ui::KitButton {
public:
    QueueTile(const QString& title, const QString& symbol, ui::AdaptiveColor tint, QWidget* parent)
        : KitButton(parent), m_title(title), m_symbol(symbol), m_tint(std::move(tint))
    {
        setLabel(title);
        setMinimumHeight(T::admin::shortcutMinHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The label is put together from `m_title` each time, not from the current label, so repeated
    // calls don't pile up values: "Feedback" with "5 open" gives "Feedback: 5 open". `paintButton`
    // doesn't use the label; it draws title and value as two lines, hence the explicit repaint.
    void setValue(const QString& value)
    {
        m_value = value;
        setLabel(m_title + QStringLiteral(": ") + value);
        update();
    }
    QString value() const { return m_value; }
    QSize sizeHint() const override { return {T::admin::overviewShortcutWidth, T::admin::overviewShortcutHeight}; }

protected:
    double shapeRadius() const override { return T::surfaceCard::radius; }
    // Lays the tile out from both ends: the icon at the left of the padded area, the chevron at
    // its right, and the two text lines in what remains between them. Everything is placed from
    // the vertical centre, so a taller tile keeps its content in the middle.
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QRectF r(rect());
        ui::paint::fillPath(painter, ui::paint::continuousRect(r, T::surfaceCard::radius), ctx.color(T::cardSurface()));
        const QRectF inner = r.adjusted(T::admin::shortcutPadding, 0, -T::admin::shortcutPadding, 0);
        constexpr double tile = T::admin::shortcutTileSide;
        ui::IconTile::paintTile(painter, QRectF(inner.left(), inner.center().y() - tile / 2, tile, tile), m_symbol, ctx.color(m_tint),
                                T::admin::shortcutTileRadius, ctx.direction);
        // The chevron's box follows the text size setting, so its actual width is subtracted from
        // the text's width below; a fixed allowance would let a long title run under an enlarged
        // chevron.
        const double chevron = ui::symbolBoxSize(ui::scaledSize(T::admin::settingsChevronSize));
        ui::paintSymbolForDirection(painter, QRectF(inner.right() - chevron, inner.top(), chevron, inner.height()),
                                    QStringLiteral("chevron.right"), ui::scaledSize(T::admin::settingsChevronSize), FontWeight::semibold,
                                    ctx.color(T::inkSecondary()), ctx.direction);
        constexpr double indent = T::admin::shortcutTileSide + T::admin::shortcutTileGap, line = T::admin::shortcutLineHeight;
        const QRectF text(inner.left() + indent, inner.center().y() - T::admin::shortcutTitleRise, inner.width() - indent - chevron - T::admin::shortcutChevronGap, line);
        ui::paint::drawTextLine(painter, text, m_title, ui::kitFont(T::typeSize::body, FontWeight::semibold), ctx.color(T::inkPrimary()),
                                Qt::AlignLeading | Qt::AlignVCenter);
        ui::paint::drawTextLine(painter, text.translated(0, line), m_value, ui::kitFont(T::typeSize::subheadline), ctx.color(T::inkSecondary()),
                                Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    QString m_title, m_symbol, m_value;
    ui::AdaptiveColor m_tint;
};

// The cohorts of sign-up months and the share still paying at each monthly checkpoint.
class CohortTable : public QWidget {
public:
    explicit CohortTable(QWidget* parent) : QWidget(parent)
    {
        // `rebuild` finds the table by this name and casts the result statically, as the class has
        // no Q_OBJECT of its own. The name has to stay the same in both places and must not be
        // given to another widget inside the cohort card.
        setObjectName(QStringLiteral("overview.cohorts"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ui::followTheme(this);
    }
    // `empty` is the sentence shown when there are no cohorts, whether the value is absent or its
    // list is empty. The number of rows decides the height, so the layout is told of a new size
    // hint as well as the widget being repainted.
    void setCohorts(std::optional<AdminRevenue::Cohorts> cohorts, QString empty)
    {
        m_cohorts = std::move(cohorts);
        m_empty = std::move(empty);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        // One row for the column heads plus at most 12 cohorts: 5 cohorts take 6 rows, 20 take 13.
        // With none, a single row leaves room for the empty text. The limit has to match the one
        // in the paint loop, or rows would be cut off or blank space left below them.
        const int rows = m_cohorts && !m_cohorts->cohorts.isEmpty() ? int(std::min<qsizetype>(m_cohorts->cohorts.size(), 12)) + 1 : 1;
        return {T::admin::cohortTableWidth, rows * T::admin::cohortRowPitch + T::admin::cohortBottomRoom};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        if (!m_cohorts || m_cohorts->cohorts.isEmpty()) {
            ui::paint::drawTextLine(painter, QRectF(rect()), m_empty, ui::kitFont(T::typeSize::subheadline), ctx.color(T::inkSecondary()),
                                    Qt::AlignLeading | Qt::AlignVCenter);
            return;
        }
        const int columns = adminCohortColumnCount(m_cohorts->maxOffset);
        const double labelWidth = T::admin::cohortLabelWidth, sizeWidth = T::admin::cohortSizeWidth;
        // The columns share the width left after the month and user columns, but none gets
        // narrower than the least width. In a narrow widget the last columns therefore run past
        // the right edge and are clipped instead of being squeezed until unreadable.
        const double cell = std::max(T::admin::cohortCellLeastWidth, (width() - labelWidth - sizeWidth) / columns);
        constexpr double line = T::admin::cohortLineHeight, inset = T::admin::cohortCellInset;
        const QFont head = ui::kitFont(T::typeSize::caption2, FontWeight::semibold), body = ui::kitFont(T::typeSize::caption);
        ui::paint::drawTextLine(painter, QRectF(0, 0, labelWidth, line), QStringLiteral("Cohort"), head, ctx.color(T::inkSecondary()),
                                Qt::AlignLeading | Qt::AlignVCenter);
        ui::paint::drawTextLine(painter, QRectF(labelWidth, 0, sizeWidth, line), QStringLiteral("Users"), head,
                                ctx.color(T::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
        // Heads count from M0, the same zero-based offset that `adminCohortCell` gets below, so a
        // head and the cells under it speak of the same month.
        for (int c = 0; c < columns; ++c)
            ui::paint::drawTextLine(painter, QRectF(labelWidth + sizeWidth + c * cell, 0, cell, line), QStringLiteral("M%1").arg(c),
                                    head, ctx.color(T::inkSecondary()), Qt::AlignCenter);
        const QColor tint = ctx.color(growthPaletteColor(0));
        const auto& rows = m_cohorts->cohorts;
        for (qsizetype i = 0; i < std::min<qsizetype>(rows.size(), 12); ++i) {
            // The first pitch belongs to the heads, so cohort 0 starts one pitch down and cohort 2
            // three pitches down.
            const double y = T::admin::cohortRowPitch + double(i) * T::admin::cohortRowPitch;
            ui::paint::drawTextLine(painter, QRectF(0, y, labelWidth, line), rows[i].monthKey, body, ctx.color(T::inkPrimary()),
                                    Qt::AlignLeading | Qt::AlignVCenter);
            ui::paint::drawTextLine(painter, QRectF(labelWidth, y, sizeWidth, line), growthGrouped(rows[i].size), body,
                                    ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
            for (int c = 0; c < columns; ++c) {
                const auto value = adminCohortCell(rows[i].retention, c);
                const QRectF box(labelWidth + sizeWidth + c * cell + inset, y + inset, cell - 2 * inset, line - 2 * inset);
                // A checkpoint without a value stays blank, which keeps it apart from a real 0:
                // that one gets a faint box reading "0%".
                if (!value) continue;
                QColor fill = tint;
                // Strength grows with the share: 0% gives an alpha of 0.12, 50% gives 0.42 and
                // 100% gives 0.72. The floor keeps a 0% cell visible, and the clamp keeps the
                // alpha in range for a value outside 0 to 100, while the text still prints the
                // value as it came.
                fill.setAlphaF(0.12 + 0.6 * std::clamp(double(*value) / 100.0, 0.0, 1.0));
                ui::paint::fillPath(painter, ui::paint::continuousRect(box, T::admin::cohortCellRadius), fill);
                ui::paint::drawTextLine(painter, box, QString::number(*value) + u'%', body, ctx.color(T::inkPrimary()), Qt::AlignCenter);
            }
        }
    }

private:
    std::optional<AdminRevenue::Cohorts> m_cohorts;
    QString m_empty;
};

}  // namespace

// Holds the two queue tiles and nothing else; it knows no navigation and no figures. The tiles are
// public because the page connects their clicks and `rebuild` sets their values directly. Both
// have this row as their parent, which deletes them.
class OperationsRow : public QWidget {
public:
    explicit OperationsRow(QWidget* parent) : QWidget(parent)
    {
        // Columns of at least 210 points (whatever the text size), at most three across, sharing the row.
        setObjectName(QStringLiteral("overview.operations"));
        auto* row = new ui::EvenGrid({210, 12, 3, false}, this);
        row->setContentsMargins(0, 0, 0, 0);
        feedback = new QueueTile(QStringLiteral("Feedback"), QStringLiteral("bubble.left"), overviewTint(2), this);
        feedback->setObjectName(QStringLiteral("overview.operations.feedback"));
        errors = new QueueTile(QStringLiteral("Error Log"), QStringLiteral("exclamationmark.triangle"), consolePink(), this);
        errors->setObjectName(QStringLiteral("overview.operations.errors"));
        row->addWidget(feedback);
        row->addWidget(errors);
    }
    QueueTile* feedback;
    QueueTile* errors;
};

// Works in a fixed order: create the widgets, settle the period and the downloads range in the
// store, connect the signals, then fill everything once. Content appears on the page in the order
// of the `addContent` calls. An empty `now` is replaced by the current UTC time, so the rest of
// the class can call `m_now` without checking it; passing a clock fixes the time for the period
// list and the windows.
AdminOverviewPage::AdminOverviewPage(app::AdminConsoleAccess& console, app::WindowNavigation& navigation, QWidget* parent,
                                     std::function<QDateTime()> now)
    : AdminScaffold(console, AdminPage::overview, true, parent),
      m_console(console),
      m_growth(console.growth()),
      m_navigation(navigation),
      m_now(now ? std::move(now) : std::function<QDateTime()>([] { return QDateTime::currentDateTimeUtc(); }))
{

    // Both menus start without a title or entries; `rebuildMenus` supplies them during the first
    // `rebuild`, when `m_menusKey` is still empty and so matches no key.
    m_scopeMenu = new GrowthMenuButton(QStringLiteral("overview-scope"), this);
    m_periodMenu = new GrowthMenuButton(QStringLiteral("overview-period"), this);
    addTrailing(m_scopeMenu);
    addTrailing(m_periodMenu);

    m_missingApps = new ui::ThemedLabel({}, T::typeSize::callout, FontWeight::regular, T::inkSecondary(), ui::TextLines::wrapped, this);
    m_missingApps->setObjectName(QStringLiteral("overview.missingApps"));
    m_missingApps->hide();
    addContent(m_missingApps);
    m_metrics = new GrowthTileGrid(4, QStringLiteral("overview.metric"), this);
    addContent(m_metrics);

    m_downloads = new QWidget(this);
    m_downloads->setObjectName(QStringLiteral("overview.downloads"));
    auto* downloads = new QVBoxLayout(m_downloads);
    downloads->setContentsMargins(0, 0, 0, 0);
    downloads->setSpacing(T::spacing::ml);
    // The heading also hands back its status label through the last argument, so
    // `m_downloadsStatus` is valid only after this call.
    downloads->addWidget(growthHeading(QStringLiteral("Downloads & activity"), {}, m_downloads, &m_downloadsStatus));
    m_downloadsStatus->setObjectName(QStringLiteral("overview.downloadsStatus"));
    m_downloadTiles = new GrowthTileGrid(4, QStringLiteral("overview.download"), m_downloads);
    downloads->addWidget(m_downloadTiles);
    m_downloadCards = new OverviewDownloadsCards(m_downloads);
    connect(m_downloadCards, &OverviewDownloadsCards::openDownloads, this, [this] { m_navigation.setAdminPage(AdminPage::downloads); });
    connect(m_downloadCards, &OverviewDownloadsCards::countryClicked, this, &AdminOverviewPage::openCountry);
    downloads->addWidget(m_downloadCards);
    addContent(m_downloads);

    m_growthCard = new GrowthCard(QStringLiteral("Revenue & growth"), this);
    m_growthCard->setObjectName(QStringLiteral("overview.growth"));
    m_growthChart = new OverviewGrowthChart(m_growthCard);
    m_growthCard->body()->addWidget(m_growthChart);
    m_mix = new GrowthCard({}, this);
    m_mix->setObjectName(QStringLiteral("overview.mix"));
    m_mixHeader = new AdminCardHeader(QStringLiteral("Subscription mix"), {}, nullptr, m_mix);
    m_mix->body()->addWidget(m_mixHeader);
    m_mixUnavailable = growthLabel(QStringLiteral("Subscription data unavailable."), T::typeSize::callout, FontWeight::regular, T::inkSecondary(), m_mix,
                                   QStringLiteral("overview.mixUnavailable"));
    static_cast<QLabel*>(m_mixUnavailable)->setAlignment(Qt::AlignCenter);
    m_mixUnavailable->setMinimumHeight(T::admin::mixUnavailableMinHeight);
    m_mix->body()->addWidget(m_mixUnavailable);
    // The chart and the two source rows share one container, so `rebuild` can swap all of them for
    // the "unavailable" label by showing one and hiding the other.
    m_mixFigures = new QWidget(m_mix);
    auto* mixColumn = new QVBoxLayout(m_mixFigures);
    mixColumn->setContentsMargins(0, 0, 0, 0);
    mixColumn->setSpacing(0);
    m_mixChart = new AdminSubscriptionMixChart(m_mixFigures);
    connect(this, &AdminScaffold::scrollingChanged, m_mixChart, &AdminSubscriptionMixChart::setScrolling);
    mixColumn->addWidget(m_mixChart);
    // Takes up the spare height when the card is taller than its content, which keeps the payment
    // sources at the foot and the chart at the top.
    mixColumn->addStretch(1);
    m_appStore = new AdminSourceRow(QStringLiteral("apple.logo"), QStringLiteral("App Store"), m_mixFigures);
    m_appStore->setObjectName(QStringLiteral("overview.source.apple"));
    m_web = new AdminSourceRow(QStringLiteral("link"), model::admin::adminWebCheckoutName(), m_mixFigures);
    m_web->setObjectName(QStringLiteral("overview.source.web"));
    for (QWidget* row : {static_cast<QWidget*>(m_appStore), static_cast<QWidget*>(m_web)}) {
        mixColumn->addWidget(new ui::PNDivider(0, 0, m_mixFigures));
        mixColumn->addWidget(row);
    }
    m_mix->body()->addWidget(m_mixFigures, 1);
    m_revenueHeading = growthHeading(QStringLiteral("Revenue & growth"), {}, this);
    m_revenueHeading->setObjectName(QStringLiteral("overview.revenueHeading"));
    addContent(m_revenueHeading);
    // The growth chart beside the subscription mix, stacked when narrow (as the downloads cards are)
    // or when the chart would get narrower than it can be drawn.
    m_revenueRow = adminCardColumns(T::admin::overviewRow, m_growthCard, m_mix, this);
    addContent(m_revenueRow);

    m_operationsHeading = growthHeading(QStringLiteral("Pennrook operations"), {}, this);
    addContent(m_operationsHeading);
    m_operations = new OperationsRow(this);
    connect(m_operations->feedback, &QAbstractButton::clicked, this, [this] { m_navigation.setAdminPage(AdminPage::feedback); });
    connect(m_operations->errors, &QAbstractButton::clicked, this, [this] { m_navigation.setAdminPage(AdminPage::errors); });
    addContent(m_operations);

    m_cohorts = new GrowthCard(QStringLiteral("Cohort retention"), this);
    m_cohorts->body()->addWidget(new CohortTable(m_cohorts));
    addContent(m_cohorts);

    m_byApp = new GrowthCard(QStringLiteral("Revenue by app"), this);
    m_byApp->setObjectName(QStringLiteral("overview.byApp"));
    m_byAppBars = new GrowthBars(m_byApp);
    m_byApp->body()->addWidget(m_byAppBars);
    addContent(m_byApp);

    m_note = growthFootnote({}, this);
    m_note->setObjectName(QStringLiteral("overview.note"));
    addContent(m_note);

    // A month chosen on another page while this one showed the last 30 days is shown as that month;
    // the downloads are asked for the range that goes with it (before the page listens, as the
    // page is built from the store just below).
    if (!m_growth.period().isAllTime() && m_growth.overviewRolling()) m_growth.setOverviewRolling(false);
    // Reads the rolling flag again after it may just have been switched off above, so the range
    // belongs to the month that will be shown and not to the last 30 days.
    const auto range = adminOverviewDownloadsRange(m_growth.overviewRolling(), m_growth.period(), m_now());
    (void)m_growth.setDownloadsRange(range);

    // Each of these signals leads to a full `rebuild`, which takes everything from the stores
    // again. Handlers therefore carry no data, and it doesn't matter in which order the stores
    // report.
    connect(&m_growth, &app::AdminGrowthAccess::figuresChanged, this, &AdminOverviewPage::rebuild);
    connect(&m_growth, &app::AdminGrowthAccess::downloadsChanged, this, &AdminOverviewPage::rebuild);
    connect(&m_growth, &app::AdminGrowthAccess::retentionChanged, this, &AdminOverviewPage::rebuild);
    connect(&console, &app::AdminConsoleAccess::dataChanged, this, &AdminOverviewPage::rebuild);
    // An app that fails, or answers again, leaves the figures or comes back into them.
    connect(&console, &app::AdminConsoleAccess::failuresChanged, this, [this] {
        // `m_missing` holds what the last `rebuild` left out. Comparing with it skips the work
        // when failures change without altering that list, as they do while a single app is
        // selected.
        if (missingApps() != m_missing) rebuild();
    });
    connect(&console, &app::AdminConsoleAccess::appsChanged, this, &AdminOverviewPage::rebuild);
    // Progress only switches the period menu on or off; rebuilding all figures for each step of a
    // refresh would be wasted work.
    connect(&console, &app::AdminConsoleAccess::progressChanged, this, [this] { m_periodMenu->setMenuEnabled(!m_console.isRefreshing()); });
    // Money follows the display currency without reloading anything.
    if (auto* currencies = console.currencies()) connect(currencies, &app::AdminCurrencyAccess::changed, this, &AdminOverviewPage::rebuild);

    // Has to stay last: `rebuild` uses the section widgets without null checks, so all of them
    // must exist by now.
    rebuild();
}

// Gives the ids of the failed apps in the order of the console's list. With a single app selected
// the list is empty even if that app failed, so its figures are not filtered out and no
// missing-apps note appears.
QStringList AdminOverviewPage::missingApps() const
{
    QStringList ids;
    if (!m_console.showsAllApps()) return ids;
    for (const auto& a : m_console.apps())
        if (m_console.appFailure(AdminPage::overview, a.id)) ids.append(a.id);
    return ids;
}

// Asks `isHidden` and not `isVisible`, because the latter is also false while the page itself is
// not on screen; the note can so be read before the page is shown.
QString AdminOverviewPage::missingAppsNote() const { return m_missingApps->isHidden() ? QString() : m_missingApps->text(); }

// Shows one country at a time: a sheet still held from an earlier click is closed before the new
// one takes its place in `m_sheet`.
void AdminOverviewPage::openCountry(const QString& code)
{
    if (m_sheet) m_sheet->close();
    // The sheet covers the overview's apps, as the downloads page's does.
    auto* sheet = new AdminCountrySheet(m_growth, m_console, code, this);
    m_sheet = sheet;
    sheet->present();
}

// The scope is set before the reload, so the reload asks for the new one. "all" stands for every
// app; other values are app ids. There is no direct `rebuild` here, as redrawing is left to the
// stores' signals.
void AdminOverviewPage::selectScope(const QString& scope)
{
    m_console.selectScope(scope);
    (void)m_console.reload(AdminPage::overview);
}

// A month of 0 means all time, and the year is then ignored. "Last 30 days" arrives as (true, 0,
// 0), so it is stored as the rolling flag together with an all-time period; that is why the
// constructor can take a stored month to mean that the choice was made elsewhere. The downloads
// range is worked out from the same values, so figures and downloads cover matching spans. The
// closing `rebuild` shows the choice without waiting for a signal.
void AdminOverviewPage::choosePeriod(bool rolling, int year, int month)
{
    const AdminPeriod period = month > 0 ? AdminPeriod::monthOf(year, month) : AdminPeriod::allTime();
    m_growth.setOverviewRolling(rolling);
    (void)m_growth.selectPeriod(period);
    (void)m_growth.setDownloadsRange(adminOverviewDownloadsRange(rolling, period, m_now()));
    rebuild();
}

void AdminOverviewPage::rebuildMenus()
{
    const bool all = m_console.showsAllApps();
    // Done before the key is compared, since the refresh state is not part of the key and would
    // otherwise be skipped by the early return.
    m_periodMenu->setMenuEnabled(!m_console.isRefreshing());
    // The menus change with the apps, the scope, the period and the month only: a store change
    // that brings figures leaves them as they are.
    const QDate today = m_now().toLocalTime().date();
    // Everything the titles and entries depend on must go into this key, or a change to it would
    // leave old menus standing. For all apps over the last 30 days it begins "1|", then the
    // current app id, then "|1|0-0|" and today's year and month. The month is the local one, as
    // the list of recent periods is built from local time too, so a new month renews that list.
    QString key = QString::number(all) + u'|' + m_console.currentAppId() + u'|' + QString::number(m_growth.overviewRolling()) + u'|' +
                  QString::number(m_growth.period().year.value_or(0)) + u'-' + QString::number(m_growth.period().month.value_or(0)) +
                  u'|' + QString::number(today.year()) + u'-' + QString::number(today.month());
    for (const auto& a : m_console.apps()) key += u'|' + a.id + u'=' + a.name;
    // Stores the new key and compares the previous one with it. Leaving here spares a menu the
    // user may have open, whose actions `clear` would delete.
    if (std::exchange(m_menusKey, key) == key) return;
    m_scopeMenu->setTitle(all ? QStringLiteral("All Apps") : growthCurrentApp(m_console).name);
    QMenu* scope = m_scopeMenu->menu();
    scope->clear();
    scope->addAction(QStringLiteral("All Apps"), this, [this] { selectScope(QStringLiteral("all")); });
    for (const auto& a : m_console.apps()) {
        // The id is copied into the action because the lambda runs long after the loop; a
        // reference to the loop's entry would dangle by then.
        const QString id = a.id;
        scope->addAction(a.name, this, [this, id] { selectScope(id); });
    }
    scope->addSeparator();
    scope->addAction(QStringLiteral("Manage Apps…"), this, [this] { m_navigation.setAdminPage(AdminPage::settings); });

    const bool rolling = m_growth.overviewRolling();
    const AdminChartPeriod period = adminChartPeriod(m_growth.period());
    m_periodMenu->setTitle(adminOverviewPeriodLabel(rolling, period));
    m_periodMenu->setMenuEnabled(!m_console.isRefreshing());
    QMenu* periods = m_periodMenu->menu();
    periods->clear();
    periods->addAction(QStringLiteral("Last 30 days"), this, [this] { choosePeriod(true, 0, 0); });
    periods->addSeparator();
    for (const AdminChartPeriod& p : recentAdminPeriods(m_now().toLocalTime())) {
        // An entry without a value is all time and becomes 0 and 0, which `choosePeriod` turns
        // back into the all-time period.
        const int year = p ? p->year : 0, month = p ? p->month : 0;
        periods->addAction(adminPeriodText(p), this, [this, year, month] { choosePeriod(false, year, month); });
    }
}

// Runs from the stores to the widgets in one pass: menus, then the state of the apps in scope,
// then the inputs derived from it, then each section. The state has to be complete, with failed
// apps taken out, before `adminOverviewInputs` is called, because the sections below draw on its
// result.
void AdminOverviewPage::rebuild()
{
    rebuildMenus();
    // The clock is read once for the figures, so the tiles, the chart's window and the revenue by
    // app agree even if midnight passes during the work.
    const QDateTime now = m_now();
    const QList<app::AdminAppEntry> registered = m_console.apps();
    const bool all = m_console.showsAllApps();
    const QString current = m_console.currentAppId();

    AdminOverviewState state;
    state.rolling = m_growth.overviewRolling();
    state.period = m_growth.period();
    state.now = now;
    state.showsAllApps = all;
    const auto daily = m_growth.dailyByApp();
    // With all apps shown, an app that did not answer this time counts in no figure: its cached
    // report would otherwise stand beside the others' current accounts.
    m_missing = missingApps();
    // The loop fills two lists: `state.apps` gets every app in scope, `answered` only those that
    // didn't fail. With apps A, B and C where B failed, the state first holds all three, `missing`
    // holds B's name, and A and C are what is kept below.
    QList<AdminOverviewApp> answered;
    QStringList answeredIds, missing;
    for (const auto& a : registered) {
        if (!all && a.id != current) continue;
        const AdminOverviewApp app{a.id, a.name, daily.value(a.id), m_growth.revenuePage(a.id)};
        state.apps.append(app);
        if (m_missing.contains(a.id)) {
            missing.append(a.name);
        } else {
            answered.append(app);
            answeredIds.append(a.id);
        }
    }
    state.daily = m_growth.daily();
    state.revenue = m_console.revenue();
    state.hasRevenueForAllApps = m_growth.hasRevenueForAllApps();
    state.tiers = m_growth.tierCounts();
    state.totalAccounts = m_growth.totalAccounts();
    state.online = m_growth.online();
    // Comes after the totals above are filled in, since setting them later would overwrite the
    // narrowed state with numbers that include the failed apps. When nothing is missing the state
    // stays as the stores gave it.
    if (!missing.isEmpty()) adminOverviewKeepApps(state, std::move(answered), m_growth.usersTotals(answeredIds));
    m_missingApps->setText(missing.isEmpty() ? QString() : adminOverviewMissingAppsNote(missing));
    m_missingApps->setVisible(!missing.isEmpty());
    state.currency = adminDisplayOf(m_console);
    // The exchange-rate note counts the purchases of the report the figures are made of.
    m_unpriced = model::admin::adminUnpricedPurchases(state.revenue);
    // Placed after `m_missing` and `m_unpriced` are set, so both already describe this pass when
    // the banners are refreshed.
    refreshBanners();
    const AdminOverviewInputs inputs = adminOverviewInputs(state);

    // Each figure's trend over the window's days opens its daily history.
    const QList<QDateTime> tileDates = adminTrendDates(inputs.windowDates);
    QList<GrowthTileData> tiles;
    for (const auto& m : adminOverviewMetrics(inputs)) {
        GrowthTileData tile{m.id, m.title, m.value, m.caption, m.trend, overviewTint(int(m.color))};
        tile.dates = tileDates;
        // Money is recognised by the metric's id. A new metric that holds an amount has to be
        // added here, or its tile is not marked as money.
        tile.money = m.id == u"mrr" || m.id == u"revenue" || m.id == u"refunds";
        tile.historyCaption = kHistoryCaption;
        tile.flat = GrowthFlatTrend::overview;
        tile.icon = m.icon;
        tiles.append(std::move(tile));
    }
    m_metrics->setCurrency(inputs.currency);
    m_metrics->setTiles(tiles);

    // Downloads and activity: only with a report the server offers.
    const auto report = m_growth.downloads();
    const bool showsDownloads = report && !m_growth.growthUnavailable();
    m_downloads->setVisible(showsDownloads);
    if (showsDownloads) {
        m_downloadsStatus->setText(adminDownloadsStatusLine(*report));
        // Kept in a member and not in a local variable because the downloads cards hold a pointer
        // to it after this method returns. Replacing the value is followed by `setScope` further
        // down in the same pass, so the cards take up the new data at once.
        m_downloadsScope = AdminDownloadsScope::make(*report, overviewScopeApps(registered), all, growthCurrentApp(m_console));
        const AdminDownloadsScope& scope = *m_downloadsScope;
        AdminOverviewDownloadsInputs growthInputs;
        growthInputs.range = m_growth.downloadsRange();
        growthInputs.appsLabel = all ? QStringLiteral("All Apps") : growthCurrentApp(m_console).name;
        // Looks through the registered apps, so the flag depends on the scope alone: it is set for
        // all apps if "pennrook" is registered, or for that app on its own, whether or not it
        // answered this time.
        for (const auto& a : registered)
            if ((all || a.id == current) && a.id == u"pennrook") growthInputs.builtInInScope = true;
        growthInputs.signups = downloadsRangeSignups(m_growth, *report);
        // Without a retention report, users and weekly activity keep their initial values from the
        // inputs struct.
        if (const auto retention = m_growth.retention()) {
            growthInputs.users = retention->users;
            growthInputs.activeThisWeek = retention->activity.week;
        }
        QList<GrowthTileData> downloadTiles;
        for (const auto& g : adminOverviewDownloadsMetrics(scope, growthInputs)) {  // shown as the key figures are
            GrowthTileData tile = growthTileOf(g);
            tile.historyCaption = kHistoryCaption;
            tile.flat = GrowthFlatTrend::overview;
            downloadTiles.append(std::move(tile));
        }
        m_downloadTiles->setTiles(downloadTiles);
        // The apps and the range make the chart's identity: another pair starts it afresh.
        m_downloadCards->setScope(&scope, growthInputs.appsLabel + adminPeriodLabel(growthInputs.range), growthInputs.range);
    } else {
        // The cards are told to let go of the scope before it is destroyed; the other way round
        // they would hold a pointer to a dead object. The empty identity also differs from the
        // last label, so the chart is reset now and starts afresh when a report comes back.
        m_downloadCards->setScope(nullptr, {}, m_growth.downloadsRange());
        m_downloadsScope.reset();
    }

    // The subscription mix of the merged report, when every app in scope has one.
    // No revenue and growth section unless every app in scope has its revenue report.
    const bool hasRevenue = inputs.revenue.has_value() && state.revenue && state.hasRevenueForAllApps;
    m_revenueHeading->setVisible(hasRevenue);
    m_revenueRow->setVisible(hasRevenue);
    m_mix->setVisible(hasRevenue);
    if (hasRevenue) {
        QList<QList<AdminDailyPoint>> perApp;
        for (const auto& a : state.apps) perApp.append(a.daily);
        const AdminOverviewWindow window = AdminOverviewWindow::make(state.rolling, inputs.period, now);
        const QList<AdminDailyPoint> windowDaily = window.filter(state.daily);
        // Another scope or period starts the chart afresh; a refresh keeps its series and its pin.
        const QString identity = (all ? QStringLiteral("All Apps") : growthCurrentApp(m_console).name) +
                                 adminOverviewPeriodLabel(state.rolling, inputs.period);
        // The reset goes before the new points, so a pin from the former scope or period is gone
        // by the time they are set.
        if (std::exchange(m_growthIdentity, identity) != identity) m_growthChart->reset();
        m_growthChart->setPoints(adminGrowthPoints(perApp, windowDaily, state.revenue, state.hasRevenueForAllApps, window), inputs.currency);
        // Counted after `setPoints`, so the caption names the number of points the chart holds. A
        // window without a start uses it: 45 points read "Daily history · last 45 days on record".
        const qsizetype n = m_growthChart->points().size();
        const QString caption = window.start
                                    ? QString(QStringLiteral("Daily history · ") + adminOverviewPeriodLabel(state.rolling, inputs.period))
                                    : QString(QStringLiteral("Daily history · last ") + QString::number(n) + QStringLiteral(" days on record"));
        m_growthCard->setTitle(QStringLiteral("Revenue & growth · ") + caption);
    }
    // The plan mix of the current paid subscribers and the revenue of each payment source.
    const bool hasMix = inputs.revenue.has_value() && state.revenue.has_value();
    m_mixHeader->setCaption(adminSubscriptionMixCaption(hasMix, state.rolling, inputs.period).value_or(QString()));
    m_mixUnavailable->setVisible(!hasMix);
    m_mixFigures->setVisible(hasMix);
    if (hasMix) {
        // Colours go to the plans by position, so the order of the parts decides who gets which.
        // `value` returns a default colour past the third, where indexing would go out of bounds.
        // The accent is read anew in each pass.
        const QList<ui::AdaptiveColor> colours{ui::AccentStore::shared().color(), T::indigo(), T::purple()};
        QList<AdminMixPlan> plans;
        const auto parts = adminSubscriptionMixParts(state.revenue->activeSubscribers);
        for (qsizetype i = 0; i < parts.size(); ++i) plans.append({parts[i], colours.value(i)});
        m_mixChart->setPlans(plans);
        const auto revenueTotal = adminOverviewRevenueTotal(inputs);
        for (const auto& [row, source] : {std::pair{m_appStore, AdminPaymentSource::appStore}, std::pair{m_web, AdminPaymentSource::web}}) {
            const auto amount = adminOverviewSourceRevenue(inputs, source);
            // An unknown amount shows a dash, not a formatted zero, so missing data can't be taken
            // for no revenue. Both rows get their share from the same total.
            row->setFigures(amount ? inputs.currency.format(*amount) : QStringLiteral("\u2014"), adminSourceShareText(amount, revenueTotal));
        }
    }

    const auto summary = m_console.summary();
    m_operationsHeading->setVisible(adminOperationsHeadingShown(all, current));
    // Features and issues are added up, so 3 and 2 read "5 open". Without a summary, or without
    // its feedback part, the tile shows a dash; "0 open" is kept for a queue known to be empty.
    // The error tile does the same.
    m_operations->feedback->setValue(summary && summary->feedback
                                         ? QString::number(summary->feedback->features + summary->feedback->issues) + QStringLiteral(" open")
                                         : QStringLiteral("—"));
    m_operations->errors->setValue(summary && summary->errors ? QString::number(summary->errors->recent) + QStringLiteral(" recent")
                                                              : QStringLiteral("—"));

    auto* table = static_cast<CohortTable*>(m_cohorts->findChild<QWidget*>(QStringLiteral("overview.cohorts")));
    // Cohorts are given only for a single app. With all apps shown the table gets no value, and
    // the empty text, which depends on the same flag, takes its place.
    const std::optional<AdminRevenue::Cohorts> cohorts = !all && state.revenue ? state.revenue->cohortRetention : std::nullopt;
    table->setCohorts(cohorts, adminCohortEmptyText(all));

    m_byApp->setVisible(all);
    if (all) {
        QList<GrowthBarRow> rows;
        QList<std::optional<double>> amounts;
        // `inputs.apps` is read by the index of `state.apps`, so both lists must have the same
        // apps in the same order. The period's revenue is read with `value`, which gives no amount
        // past the end.
        for (qsizetype i = 0; i < state.apps.size(); ++i)
            amounts.append(state.rolling ? adminAppRollingRevenue(inputs.apps[i], now) : inputs.appPeriodRevenue.value(i));
        // Bars are measured against the largest amount, so that is found before any row is made.
        // Amounts of 200, 50 and none give lengths of 1, 0.25 and 0. If no amount is above zero,
        // `top` stays 0 and all bars are empty, which avoids dividing by zero.
        double top = 0;
        for (const auto& a : amounts) top = std::max(top, a.value_or(0));
        for (qsizetype i = 0; i < state.apps.size(); ++i)
            rows.append({state.apps[i].name, inputs.currency.format(amounts[i]), top > 0 ? amounts[i].value_or(0) / top : 0,
                         growthPaletteColor(int(i))});
        m_byAppBars->setRows(rows);
    }
    static_cast<ui::ThemedLabel*>(m_note)->setText(adminOverviewEstimatesNote(inputs.currency));
}

}  // namespace pennrook::features::admin

#include "moc_AdminOverviewPage.cpp"
