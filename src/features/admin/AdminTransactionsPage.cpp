/*
 * Shows the administrator's purchases grouped by day, under three plan tiles and a banner for
 * pending web payments. rebuild() is the one path to the screen: it makes the page body again from
 * the console's current report, daily points and activity. The two filter setters store a key and
 * call it, and so does the callback given to followAdminMoney(). The filters narrow the day list,
 * while the tiles, banner and caption are worked out without them. A click on a row opens a sheet
 * through select(), and the sheet can lead on to the user's own page through openUser().
 */
#include "features/admin/AdminTransactionsPage.h"

#include "features/admin/AdminPurchaseViews.h"
#include "features/admin/kit/AdminKitCard.h"
#include "features/admin/kit/AdminKitMetrics.h"
#include "features/admin/kit/AdminKitMoney.h"
#include "features/admin/kit/AdminKitPeriodMenu.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminCurrencyAccess.h"
#include "interface/WindowNavigation.h"
#include "model/admin/AdminPurchases.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Admin.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using model::admin::AdminActivityEvent;
using ui::FontWeight;

namespace {

// The card of one day's purchases.
class DayCard : public QWidget {
public:
    // followTheme() ties the card to the theme, since its surface is painted by hand below; the
    // rows are child widgets and so appear above that surface.
    explicit DayCard(QWidget* parent = nullptr) : QWidget(parent) { ui::followTheme(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintAdminCardSurface(painter, *this);
    }
};

// The load-more line: accent text, the whole width takes the click.
class LoadMoreButton : public ui::KitButton {
public:
    // The Fixed vertical policy takes its height from sizeHint(), so the minimum here and the hint
    // use the same constant. The Expanding policy lets the button grow past the hint's width to
    // fill the column.
    explicit LoadMoreButton(QWidget* parent = nullptr) : KitButton(parent)
    {
        setMinimumHeight(T::admin::loadMoreMinHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The title is kept in m_title because paintButton() draws it from there, and update() asks
    // for the repaint that shows the new text.
    void setTitle(const QString& title)
    {
        m_title = title;
        setLabel(title);
        update();
    }
    QString title() const { return m_title; }
    QSize sizeHint() const override { return {T::admin::loadMoreHintWidth, T::admin::loadMoreMinHeight}; }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        // A disabled button is drawn at 60% opacity, which is how the line looks while a page of
        // activity is loading.
        painter.setOpacity(isEnabled() ? 1.0 : 0.6);
        ui::paint::drawTextLine(painter, QRectF(rect()), m_title, ui::kitFont(T::typeSize::callout, FontWeight::semibold),
                                ctx.accentFill(), Qt::AlignCenter);
    }

private:
    QString m_title;
};

}  // namespace

// An empty clock falls back to the current UTC time, so callers may leave it out or pass a fixed
// one. The zone decides on which day a purchase is listed.
AdminTransactionsPage::AdminTransactionsPage(app::AdminConsoleAccess& console, app::WindowNavigation& navigation,
                                             QWidget* parent, Clock now, QTimeZone zone)
    : AdminScaffold(console, app::AdminPage::transactions, true, parent),
      m_console(console), m_navigation(navigation),
      m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); })), m_zone(std::move(zone))
{
    // The date is read from the clock whenever the menu calls the function, not once here, so a
    // window left open past midnight gets the new day.
    addTrailing(new AdminPeriodMenu(console, this, [this] { return m_now().toLocalTime().date(); }));
    // Each entry pairs the title shown with the key that m_source is compared against.
    m_sourceMenu = new AdminChipMenu({{QStringLiteral("All sources"), QStringLiteral("all")},
                                      {QStringLiteral("Apple IAP"), QStringLiteral("apple")},
                                      {model::admin::adminWebCheckoutName(), QStringLiteral("lynk")}});
    m_sourceMenu->setObjectName(QStringLiteral("admin.transactionSource"));
    m_planMenu = new AdminChipMenu({{QStringLiteral("All plans"), QStringLiteral("all")},
                                    {QStringLiteral("Monthly"), QStringLiteral("monthly")},
                                    {QStringLiteral("Yearly"), QStringLiteral("yearly")},
                                    {QStringLiteral("Lifetime"), QStringLiteral("lifetime")}});
    m_planMenu->setObjectName(QStringLiteral("admin.transactionPlan"));
    connect(m_sourceMenu, &AdminChipMenu::chosen, this, &AdminTransactionsPage::setSourceFilter);
    connect(m_planMenu, &AdminChipMenu::chosen, this, &AdminTransactionsPage::setPlanFilter);
    addTrailing(m_sourceMenu);
    addTrailing(m_planMenu);
    // rebuild() writes the titles of both filter menus, so this callback and the first call below
    // come after the menus have been made.
    followAdminMoney(console, this, [this] { rebuild(); });
    rebuild();
}

void AdminTransactionsPage::setSourceFilter(const QString& source)
{
    // Choosing the current source again returns early and leaves the page's widgets as they are.
    if (source == m_source) return;
    m_source = source;
    rebuild();
}

void AdminTransactionsPage::setPlanFilter(const QString& plan)
{
    if (plan == m_plan) return;
    m_plan = plan;
    rebuild();
}

void AdminTransactionsPage::select(const AdminActivityEvent& event)
{
    // An open sheet is closed before the next one is made, so clicking through several rows
    // doesn't stack sheets. The new sheet gets the money display as it stands at this moment.
    if (m_sheet) m_sheet->close();
    m_sheet = new AdminTransactionSheet(m_console, event, adminDisplayOf(m_console),
                                        [this](const model::admin::AdminUser& user) { openUser(user); }, this);
    m_sheet->present();
}

void AdminTransactionsPage::openUser(const model::admin::AdminUser& user)
{
    // The selection key joins app and user id, since both are needed to tell users apart: app
    // "notes" with id 42 gives "notes:42". It is set before the page changes, so the selection is
    // in place when the users page is opened.
    m_navigation.setAdminSelectedUser(user.appID + u':' + QString::number(user.id));
    m_navigation.setAdminPage(app::AdminPage::users);
}

// Discards the old body and builds a new one from top to bottom. The menus are brought up to date
// first, so they show the chosen filters even when there is no report yet and the method returns
// early.
void AdminTransactionsPage::rebuild()
{
    m_sourceMenu->setTitle(model::admin::adminSourceFilterTitle(m_source));
    m_sourceMenu->setCurrent(m_source);
    m_planMenu->setTitle(model::admin::adminPlanFilterTitle(m_plan, QStringLiteral("All plans")));
    m_planMenu->setCurrent(m_plan);
    QVBoxLayout* column = renewAdminPageBody(*this, m_body, QStringLiteral("admin.transactionsBody"));
    // Cleared before the report is checked, so a pending page doesn't keep the day keys or caption
    // of the list shown before it.
    m_dayKeys.clear();
    m_caption.clear();
    const auto report = m_console.revenue();
    if (!report) {
        // Without a report the helper gets the column to fill and returns the state to record;
        // nothing below runs, as it reads through the report.
        m_state = adminReportPending(m_console, app::AdminPage::transactions, column);
        return;
    }
    m_state = QStringLiteral("shown");
    const auto display = adminDisplayOf(m_console);
    const bool showApp = m_console.showsAllApps();

    // Web payments waiting for an account, less those the administrator closed.
    const auto pending = model::admin::adminVisiblePending(report, m_console.dismissedPendingPayments());
    if (!pending.isEmpty()) {
        auto* banner = new AdminPendingBanner(pending, display);
        // The closed ids go to the console, which holds the dismissals; the next rebuild reads
        // them back and leaves those payments out.
        connect(banner, &AdminPendingBanner::closed, this, [this](const QSet<QString>& ids) { m_console.dismissPendingPayments(ids); });
        column->addWidget(banner);
    }

    // The plan tiles over the last 30 days.
    const auto days = model::admin::adminLastDaily(m_console.daily(), 30);
    auto* tilesBox = new QWidget;
    tilesBox->setObjectName(QStringLiteral("admin.planTiles"));
    auto* tiles = new ui::EvenGrid({230, 16, 3, false}, tilesBox);
    struct PlanTile {
        const char* title;
        const char* symbol;
        ui::AdaptiveColor color;
        qint64 count;
        model::admin::AdminDailyField field;
    };
    // Each tile's figure is the report's event count, while its trend and history come from the
    // daily points. The field functions pass on a missing count as nullopt, so a day without data
    // stays distinct from a day with 0 purchases.
    const PlanTile planTiles[] = {
        {"Monthly Purchases", "calendar", ui::AccentStore::shared().color(), report->eventCounts.monthly,
         [](const model::admin::AdminDailyPoint& p) { return p.monthlyGrants ? std::optional<double>(double(*p.monthlyGrants)) : std::nullopt; }},
        {"Yearly Purchases", "calendar.badge.clock", T::chartPalette().value(1), report->eventCounts.yearly,
         [](const model::admin::AdminDailyPoint& p) { return p.yearlyGrants ? std::optional<double>(double(*p.yearlyGrants)) : std::nullopt; }},
        {"Lifetime Purchases", "infinity", T::chartPalette().value(2), report->eventCounts.lifetime,
         [](const model::admin::AdminDailyPoint& p) { return p.lifetimeGrants ? std::optional<double>(double(*p.lifetimeGrants)) : std::nullopt; }},
    };
    for (const PlanTile& t : planTiles) {
        const auto series = model::admin::adminDailySeries(days, t.field, false);
        // The count follows the default locale's digit grouping, and the singular is used for
        // exactly 1, so 0 reads "0 purchases".
        tiles->addWidget(new AdminMetricTile({QString::fromLatin1(t.title), QLocale().toString(t.count), QString::fromLatin1(t.symbol),
                                              t.color, series.trend,
                                              t.count == 1 ? QStringLiteral("purchase") : QStringLiteral("purchases"),
                                              series.history}));
    }
    column->addWidget(tilesBox);

    // Recent activity: the heading with its columns, the caption, the days.
    const QList<AdminActivityEvent> events = m_console.activity();
    // Filters the events loaded so far and splits them into days in m_zone. An empty result can
    // mean that nothing is loaded or that nothing loaded matches.
    const auto grouped = model::admin::adminPurchasesByDay(events, m_source, m_plan, m_zone);
    auto* section = new QWidget;
    auto* sectionColumn = new QVBoxLayout(section);
    sectionColumn->setContentsMargins(0, T::spacing::s, 0, 0);
    sectionColumn->setSpacing(T::spacing::ml);
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(0, 0, T::spacing::xl, 0);
    heading->setSpacing(T::spacing::ml);
    heading->addWidget(adminText(QStringLiteral("Recent activity"), T::typeSize::headline, FontWeight::semibold, T::inkPrimary()), 1);
    // The column titles appear just when there are rows beneath them. They take their widths from
    // AdminTransactionRow's constants, so a changed row width moves its title too; the untitled
    // last column holds the space of the info column.
    if (!grouped.isEmpty()) {
        const std::pair<QString, int> columns[] = {{QStringLiteral("Source"), AdminTransactionRow::kSourceWidth},
                                                   {QStringLiteral("Country"), AdminTransactionRow::kCountryWidth},
                                                   {QStringLiteral("Amount \u00b7 ") + display.code(), AdminTransactionRow::kAmountWidth},
                                                   {QStringLiteral("Time"), AdminTransactionRow::kTimeWidth},
                                                   {QString(), AdminTransactionRow::kInfoWidth}};
        for (const auto& [title, width] : columns) {
            auto* h = adminText(title, T::typeSize::footnote, FontWeight::semibold, T::inkTertiary());
            h->setFixedWidth(width);
            // The amount title is matched by its start because the currency code follows it, as in
            // "Amount · USD".
            if (title.startsWith(QLatin1String("Amount")) || title == QLatin1String("Time"))
                h->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
            heading->addWidget(h);
        }
    }
    sectionColumn->addLayout(heading);
    // Compares the number of loaded events, before filtering, with the report's total, so changing
    // a filter doesn't alter the caption. With no caption to show, m_caption stays empty.
    if (const auto caption = model::admin::adminActivityCaption(events.size(), report->eventCounts.total)) {
        m_caption = *caption;
        auto* label = adminText(*caption, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), 2);
        label->setObjectName(QStringLiteral("admin.activityCaption"));
        sectionColumn->addWidget(label);
    }
    // The load-more line below doesn't depend on this case, so an administrator can still fetch
    // further pages in search of a match.
    if (grouped.isEmpty()) {
        auto* none = adminText(QStringLiteral("No purchases match these filters."), T::typeSize::callout, FontWeight::regular,
                               T::inkTertiary());
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(T::admin::transactionsEmptyMinHeight);
        none->setObjectName(QStringLiteral("admin.noPurchases"));
        sectionColumn->addWidget(new ui::Tile(none, T::tile::padding, T::tile::radius, false));
    }
    for (const auto& day : grouped) {
        // Keys are recorded in the order in which the days are shown.
        m_dayKeys << day.key;
        auto* header = new QHBoxLayout;
        header->setContentsMargins(T::spacing::xs, 0, T::spacing::xs, 0);
        header->addWidget(adminText(model::admin::adminDayHeaderText(day.key), T::typeSize::callout, FontWeight::semibold,
                                    T::inkSecondary()));
        header->addStretch(1);
        // Totals the events grouped under this day, so it agrees with the rows listed below it:
        // with a plan filter set, purchases of other plans don't count.
        auto* total = adminText(model::admin::adminDayTotalText(day.events, display), T::typeSize::callout, FontWeight::semibold,
                                T::inkSecondary());
        total->setObjectName(QStringLiteral("admin.dayTotal"));
        header->addWidget(total);
        sectionColumn->addLayout(header);
        auto* dayCard = new DayCard;
        dayCard->setObjectName(QStringLiteral("admin.day.") + day.key);
        auto* rows = new QVBoxLayout(dayCard);
        rows->setContentsMargins(0, T::spacing::xxs, 0, T::spacing::xxs);
        rows->setSpacing(0);
        for (qsizetype i = 0; i < day.events.size(); ++i) {
            // A divider goes before each row except the first, so three rows get two dividers and
            // none lies against the card's edge.
            if (i > 0) rows->addWidget(new ui::PNDivider(T::spacing::xl, T::spacing::xl));
            auto* row = new AdminTransactionRow(day.events[i], showApp, display);
            connect(row, &AdminTransactionRow::selected, this, &AdminTransactionsPage::select);
            rows->addWidget(row);
        }
        sectionColumn->addWidget(dayCard);
    }
    column->addWidget(section);

    if (m_console.hasMoreActivity()) {
        auto* more = new LoadMoreButton;
        more->setObjectName(QStringLiteral("admin.loadMore"));
        more->setTitle(m_console.isLoadingMore() ? QStringLiteral("Loading\u2026") : QStringLiteral("Load more transactions"));
        // Disabled while a page is on its way, so a second click can't ask for another one. Title
        // and state are set once per build, so a rebuild is needed to bring the button back.
        more->setEnabled(!m_console.isLoadingMore());
        connect(more, &QAbstractButton::clicked, this, [this] { (void)m_console.loadMoreActivity(); });
        column->addWidget(more);
    }
}

}  // namespace pennrook::features::admin

#include "moc_AdminTransactionsPage.cpp"
