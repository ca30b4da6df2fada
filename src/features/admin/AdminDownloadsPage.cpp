/*
 * Builds the downloads page once in the constructor and refills it whenever the growth or console
 * data signals a change. rebuild() decides which of the notice, the spinner, the status line and
 * the sections show, then makes one scope from the report and the chosen app. That scope, kept in
 * m_scope, feeds the tiles, the figures card, the chart and, through rebuildCountries(), the map
 * and the country list. When the sections are hidden, m_scope is emptied and the chart and map are
 * given null in its place. A click on a country, on the map or in the list, opens its sheet and
 * closes an earlier one.
 */
#include "features/admin/AdminDownloadsPage.h"

#include "features/admin/AdminDownloadsFiguresCard.h"
#include "features/admin/kit/AdminKitGrowth.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminGrowthAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDownloadsGrowth.h"
#include "model/admin/AdminDownloadsMap.h"
#include "model/admin/AdminRetentionFigures.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/PlainText.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/GlassCapsuleButton.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using app::AdminPage;
using ui::FontWeight;

// "Show all 14 countries" in the accent colour with the downloads of those not shown at the end.
class ShowAllButton : public ui::KitButton {
public:
    explicit ShowAllButton(QWidget* parent) : KitButton(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    void setTexts(const QString& title, const QString& hidden)
    {
        m_title = title;
        m_hidden = hidden;
        // The label joins both texts into one string, while paintButton() draws them apart. The
        // title "Show all 14 countries" with a hidden total of "320" gives "Show all 14 countries,
        // 320"; without a total it is the title alone.
        setLabel(hidden.isEmpty() ? title : title + QStringLiteral(", ") + hidden);
        update();
    }
    QString title() const { return m_title; }
    QString hiddenTotal() const { return m_hidden; }
    // The height follows the line height of the callout font, rounded up so that a fraction of a
    // pixel does not cut the text. The width is only a wish, as the horizontal policy lets the
    // button grow to its column.
    QSize sizeHint() const override { return {T::admin::countryHeadingWidth, ui::ceilInt(ui::paint::lineHeight(ui::kitFont(T::typeSize::callout)) + T::admin::countryHeadingRoom)}; }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        // Both texts are drawn into this one rectangle, the title at its leading end and the total
        // at its trailing end.
        const QRectF r = QRectF(rect()).adjusted(T::admin::countryRowSideInset, 0, -T::admin::countryRowSideInset, 0);
        const QFont font = ui::kitFont(T::typeSize::callout, FontWeight::semibold);
        ui::paint::drawTextLine(painter, r, m_title, font, ctx.accentFill(), Qt::AlignLeading | Qt::AlignVCenter);
        if (!m_hidden.isEmpty())
            ui::paint::drawTextLine(painter, r, m_hidden, font, ctx.color(T::inkPrimary()), Qt::AlignTrailing | Qt::AlignVCenter);
    }
    double shapeRadius() const override { return T::admin::countriesShowAllRadius; }

private:
    QString m_title;
    QString m_hidden;
};

// ---- page ----------------------------------------------------------------------------------------

AdminDownloadsPage::AdminDownloadsPage(app::AdminConsoleAccess& console, QWidget* parent)
    : AdminScaffold(console, AdminPage::downloads, true, parent),
      m_console(console),
      m_growth(console.growth())
{
    // A menu entry only passes the range on. The button's title and the page's content are read
    // back from m_growth in rebuild(), so they show the range the model holds and not the one that
    // was clicked.
    m_range = new GrowthMenuButton(QStringLiteral("downloads-range"), this);
    for (AdminDownloadsRange range : kAdminDownloadsRanges)
        m_range->menu()->addAction(adminPeriodLabel(range), this, [this, range] { (void)m_growth.setDownloadsRange(range); });
    addTrailing(m_range);

    m_notice = new AdminGrowthNotice(this);
    m_notice->setObjectName(QStringLiteral("downloads.unavailable"));
    m_notice->setNotice({QStringLiteral("arrow.down.circle"), QStringLiteral("Downloads aren't on the server yet"),
                         QStringLiteral("They appear once the latest Pennrook server update is live."), false});
    addContent(m_notice);
    m_spinner = new QWidget(this);
    m_spinner->setObjectName(QStringLiteral("downloads.loading"));
    m_spinner->setMinimumHeight(T::admin::downloadsLoadingMinHeight);
    auto* spinning = new QHBoxLayout(m_spinner);
    spinning->addWidget(new ProgressSpinner(T::admin::spinnerSize, m_spinner), 0, Qt::AlignCenter);
    addContent(m_spinner);
    m_status = new AdminGrowthNotice(this);
    m_status->setObjectName(QStringLiteral("downloads.status"));
    addContent(m_status);

    m_sections = new QWidget(this);
    auto* sections = new QVBoxLayout(m_sections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(T::spacing::block);
    m_tiles = new GrowthTileGrid(4, QStringLiteral("downloads.metric"), m_sections);
    sections->addWidget(m_tiles);

    auto* row = new QHBoxLayout;
    row->setSpacing(T::spacing::l);
    auto* chartCard = new GrowthCard(QStringLiteral("Downloads per day"), m_sections);
    m_chartCaption = growthLabel({}, T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(), chartCard, QStringLiteral("downloads.chartCaption"));
    chartCard->body()->addWidget(m_chartCaption);
    m_chart = new AdminDownloadsChart(chartCard);
    chartCard->body()->addWidget(m_chart);
    // The stretches 62 and 38 share the width left after the spacing: of 1000 pixels the chart
    // gets 620 and the figures 380, as long as neither card's minimum width is larger.
    row->addWidget(chartCard, 62);

    m_figures = new GrowthCard({}, m_sections);
    m_figures->setObjectName(QStringLiteral("downloads.figures"));
    m_figuresCard = new AdminDownloadsFiguresCard(m_figures);
    connect(m_figuresCard, &AdminDownloadsFiguresCard::retentionAsked, this, &AdminDownloadsPage::retentionAsked);
    m_figures->body()->addWidget(m_figuresCard, 1);
    row->addWidget(m_figures, 38);
    sections->addLayout(row);

    // "Countries", its count and range under it, the export at the end of the heading.
    m_countries = new GrowthCard({}, m_sections);
    m_countries->setObjectName(QStringLiteral("downloads.countries"));
    // The callback reads m_scope when it is called, not now, so the export matches the app and
    // range on the page at that time. Without a scope it gives an empty string.
    m_countryExport = new GrowthExportButton(QString::fromLatin1(kAdminDownloadsByCountryCsvName),
                                             [this] { return m_scope ? adminDownloadsByCountryCsv(*m_scope) : QString(); },
                                             QStringLiteral("downloads.countryExport"), m_countries);
    m_countriesHeader = new AdminCardHeader(QStringLiteral("Countries"), {}, m_countryExport, m_countries);
    m_countriesHeader->setObjectName(QStringLiteral("downloads.countriesHeader"));
    m_countries->body()->addWidget(m_countriesHeader);
    m_focusLine = new AdminCountryFocusLine(m_countries);
    m_focusLine->setObjectName(QStringLiteral("downloads.focus"));
    m_countries->body()->addWidget(m_focusLine);
    auto* countryRow = new QHBoxLayout;
    countryRow->setSpacing(T::spacing::xxl);
    auto* mapColumn = new QVBoxLayout;
    mapColumn->setSpacing(T::spacing::ml);
    m_map = new AdminCountryTileMap(m_countries);
    mapColumn->addWidget(m_map);
    m_legendLine = new AdminCountryLegend(m_countries);
    m_legendLine->setObjectName(QStringLiteral("downloads.mapLegend"));
    mapColumn->addWidget(m_legendLine);
    mapColumn->addStretch(1);
    countryRow->addLayout(mapColumn, 58);
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    m_countryScroll = new QScrollArea(m_countries);
    ui::scrollToContentStops(m_countryScroll);
    m_countryScroll->setObjectName(QStringLiteral("downloads.countryScroll"));
    m_countryScroll->setFrameShape(QFrame::NoFrame);
    m_countryScroll->setWidgetResizable(true);
    m_countryScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_countryScroll->viewport()->setAutoFillBackground(false);
    m_countryList = new AdminCountryRows(m_countryScroll);
    m_countryList->setObjectName(QStringLiteral("downloads.countryList"));
    // Comes before the background is cleared, because QScrollArea::setWidget() turns
    // autoFillBackground on for the widget it takes. In the other order the rows would get a
    // filled background again.
    m_countryScroll->setWidget(m_countryList);
    m_countryList->setAutoFillBackground(false);  // the rows stand on the card (the scroll area fills its widget)
    listColumn->addWidget(m_countryScroll);
    auto* showAll = new ShowAllButton(m_countries);
    showAll->setObjectName(QStringLiteral("downloads.showAll"));
    // Kept as a plain QAbstractButton so that the header need not know ShowAllButton;
    // rebuildCountries() casts it back.
    m_showAll = showAll;
    listColumn->addWidget(showAll);
    listColumn->addStretch(1);
    countryRow->addLayout(listColumn, 42);
    m_countries->body()->addLayout(countryRow);
    // Switches between the short and the full list. Only the country card is filled again, as the
    // scope itself does not change.
    connect(showAll, &QAbstractButton::clicked, this, [this] {
        m_allCountries = !m_allCountries;
        rebuildCountries();
    });
    // The map can report a change while the page has no scope, and dereferencing the empty
    // optional would be undefined, hence the check.
    connect(m_map, &AdminCountryTileMap::hoveredChanged, this, [this] {
        if (!m_scope) return;
        m_focusLine->setCountry(&*m_scope, adminFocusedCountry(*m_scope, m_map->hovered()));
    });
    connect(m_map, &AdminCountryTileMap::countryClicked, this, &AdminDownloadsPage::openCountry);
    connect(m_countryList, &AdminCountryRows::countryClicked, this, &AdminDownloadsPage::openCountry);
    // A hovered row is passed to the map, and the focus line takes its country from
    // m_map->hovered(). The map thus holds the one hover state for both the tiles and the rows.
    connect(m_countryList, &AdminCountryRows::hovered, m_map, &AdminCountryTileMap::setHovered);
    sections->addWidget(m_countries);
    sections->addWidget(growthFootnote(QStringLiteral("Downloads are first-time installs, by App Store country. Re-downloads are counted "
                                                      "apart. Apple sends each day's report about a day later."),
                                       m_sections));
    addContent(m_sections);

    connect(&m_growth, &app::AdminGrowthAccess::downloadsChanged, this, &AdminDownloadsPage::rebuild);
    connect(&m_growth, &app::AdminGrowthAccess::figuresChanged, this, &AdminDownloadsPage::rebuild);
    connect(&console, &app::AdminConsoleAccess::appsChanged, this, &AdminDownloadsPage::rebuild);
    connect(&console, &app::AdminConsoleAccess::failuresChanged, this, &AdminDownloadsPage::rebuild);
    // Progress only locks or unlocks the range menu, so it does not go through a full rebuild().
    connect(&console, &app::AdminConsoleAccess::progressChanged, this, [this] { m_range->setMenuEnabled(!m_console.isRefreshing()); });
    // Has to come last: rebuild() uses the widgets made above without checking them for null.
    rebuild();
}

// The sheet works with the growth and console objects and has this page as its parent, so it is
// closed before the page goes. m_sheet is a QPointer and reads as null once the sheet has been
// deleted.
AdminDownloadsPage::~AdminDownloadsPage()
{
    if (m_sheet) m_sheet->close();
}

// isVisibleTo(this) asks whether the notice would show if the page did, so the answer is right
// even while the page itself is hidden, where isVisible() would be false.
const AdminGrowthNotice* AdminDownloadsPage::statusNotice() const { return m_status->isVisibleTo(this) ? m_status : nullptr; }

// Points into m_scope. The next rebuild() may empty or replace what it points to, so callers
// should not keep it across a change of data.
const AdminDownloadsScope* AdminDownloadsPage::scope() const { return m_scope ? &*m_scope : nullptr; }

// Closes the earlier sheet before m_sheet is overwritten, since the page would otherwise lose its
// only pointer to it.
void AdminDownloadsPage::openCountry(const QString& code)
{
    if (m_sheet) m_sheet->close();
    m_sheet = new AdminCountrySheet(m_growth, m_console, code, this);
    m_sheet->present();
}

// Reads everything afresh, so it can run on any signal and in any order. If growth is unavailable,
// only the notice shows. Without a report the spinner shows, unless the page's load has failed.
// With a report, the status line and the sections are decided separately, so both can be visible
// at once.
void AdminDownloadsPage::rebuild()
{
    m_range->setTitle(adminPeriodLabel(m_growth.downloadsRange()));
    m_range->setMenuEnabled(!m_console.isRefreshing());
    const bool unavailable = m_growth.growthUnavailable();
    const auto data = m_growth.downloads();
    m_notice->setVisible(unavailable);
    // Turning only until the report comes or its load fails (the banner then says why).
    m_spinner->setVisible(!unavailable && !data && !m_console.pageFailure(AdminPage::downloads));
    const std::optional<AdminReportNotice> notice = !unavailable && data ? adminDownloadsStatusNotice(*data) : std::nullopt;
    m_status->setVisible(notice.has_value());
    if (notice) m_status->setNotice(*notice);
    const bool sections = !unavailable && data && adminDownloadsShowsSections(*data);
    m_sections->setVisible(sections);
    // The chart and the map are handed the address of *m_scope further down, so they get null here
    // together with the reset. The tiles, the figures and the country list keep their last
    // content, which is hidden along with m_sections.
    if (!sections) {
        m_scope.reset();
        m_chart->setScope(nullptr);
        m_map->setScope(nullptr, growthPaletteColor(0));
        return;
    }
    QList<AdminScopeApp> registered;
    for (const auto& a : m_console.apps()) registered.append({a.id, a.name});
    const AdminScopeApp current = growthCurrentApp(m_console);
    m_scope = AdminDownloadsScope::make(*data, registered, m_console.showsAllApps(), current);

    AdminGrowthInputs inputs;
    inputs.range = m_growth.downloadsRange();
    inputs.currentAppName = current.name;
    inputs.signups = downloadsRangeSignups(m_growth, *data);
    // payingCustomers keeps its default while there is no revenue page for the current app; the
    // other tiles do not wait for it.
    if (const auto page = m_growth.revenuePage(current.id)) inputs.payingCustomers = page->activeSubscribers.total;
    QList<GrowthTileData> tiles;
    for (const auto& g : adminDownloadsGrowthMetrics(*m_scope, inputs)) tiles.append(growthTileOf(g));
    m_tiles->setTiles(tiles);
    m_figuresCard->setFigures(adminDownloadsFigures(*m_scope, inputs.range, m_console.showsAllApps() ? QStringLiteral("All Apps") : current.name,
                                                    inputs.signups));

    // Another app or range starts the chart over: no pick, no highlighted app, the table closed.
    const QString identity = (m_console.showsAllApps() ? QStringLiteral("All Apps") : current.name) + adminPeriodLabel(m_growth.downloadsRange());
    // A rebuild for the same app and range, such as after a refreshed report, leaves the pick and
    // the open table alone. m_chartIdentity starts empty, so the first pass with sections resets
    // once. The reset comes before setScope(), so the old state is gone when the new scope
    // arrives.
    if (identity != m_chartIdentity) {
        m_chartIdentity = identity;
        m_chart->resetState();
    }
    m_chartCaption->setText(adminPeriodLabel(m_growth.downloadsRange()));
    m_chart->setScope(&*m_scope);
    rebuildCountries();
}

// Fills the country card from the current scope. It runs at the end of rebuild() and on its own
// when the show-all button is clicked, so it checks for a scope itself.
void AdminDownloadsPage::rebuildCountries()
{
    if (!m_scope) return;
    const qsizetype n = m_scope->countries.size();
    m_countriesHeader->setCaption(QString::number(n) + QStringLiteral(" countries \u00B7 ") + adminPeriodLabel(m_growth.downloadsRange()));
    m_countryExport->setAvailable(n > 0);
    // A single app takes the palette colour looked up for it among all apps of the report, not
    // among those in scope. With none or several apps the first palette colour is used. The map
    // and the legend get the same tint and have to stay in step.
    const ui::AdaptiveColor tint = m_scope->apps.size() == 1
                                       ? growthPaletteColor(adminDownloadsAppPaletteIndex(m_scope->apps.front().appleId, m_scope->data.apps))
                                       : growthPaletteColor(0);
    m_map->setScope(&*m_scope, tint);
    m_legendLine->setLegend(tint, adminCountriesOffMap(*m_scope));
    // Set again here because a new scope brings new numbers even if the pointer has not moved and
    // the map reports no hover change.
    m_focusLine->setCountry(&*m_scope, adminFocusedCountry(*m_scope, m_map->hovered()));
    // m_allCountries is not reset by a rebuild, so an opened list stays open when the range or the
    // app changes.
    const AdminCountryList list = adminCountryList(*m_scope, m_allCountries);
    m_countryList->setRows(list.rows);
    // Every country scrolls in a fixed height that follows the text size; the first ten stand as they are.
    m_countryScroll->setVerticalScrollBarPolicy(list.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The rows have to be set before this line, since without scrolling the height is the list's
    // own size hint. With scrolling, errorless resizing relies on the token, scaled with the text
    // size and cut to whole pixels.
    m_countryScroll->setFixedHeight(list.scrolls ? int(ui::scaledSize(T::admin::countryListMaxHeight)) : m_countryList->sizeHint().height());
    m_showAll->setVisible(list.showAllButton);
    // The cast holds because the constructor stores nothing but a ShowAllButton in m_showAll. A
    // missing total becomes an empty string, which makes the button draw its title alone.
    static_cast<ShowAllButton*>(m_showAll)->setTexts(list.buttonTitle, list.hiddenTotal ? growthGrouped(*list.hiddenTotal) : QString());
}

}  // namespace pennrook::features::admin

#include "moc_AdminDownloadsPage.cpp"
