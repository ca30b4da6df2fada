/*
 * Builds and paints the console's side column: a scrolling list with the back row, identity, scope
 * menu and grouped page rows, and an account block pinned below it. Clicks never restyle a row
 * themselves; they call the navigation or the console, and the signals of the console and the app
 * events then run refreshRows or refreshAccount, which read the state afresh. The scope menu
 * likewise reads the console whenever it paints or opens, while the account block paints only the
 * strings last handed to it. A timer repeats the account refresh so that relative times keep
 * moving.
 */
#include "features/admin/AdminSidebar.h"

#include "features/admin/kit/AdminKitMarks.h"
#include "features/admin/kit/AdminPageNames.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AppEvents.h"
#include "interface/SessionState.h"
#include "interface/WindowNavigation.h"
#include "model/admin/AdminConsoleFigures.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using app::AdminPage;
using ui::FontWeight;

namespace {

// Taken from the sidebar row tokens, so changing those also moves the icon and text painted in the
// scope menu.
constexpr double kPadding = T::admin::sidebarRowPadding;
constexpr double kSymbolBox = T::admin::sidebarSymbolBox;
constexpr double kGap = T::admin::sidebarRowGap;

}  // namespace

// ---- row

AdminSidebarRow::AdminSidebarRow(const QString& title, const QString& systemImage, bool back, QWidget* parent)
    : SidebarRow(title, systemImage, parent)
{
    setAnnouncesSelection(false);
    setHintWidth(T::admin::sidebarRowHintWidth);
    if (back) setBack(consoleFaintTint());
}

// Only an empty count clears the badge; a count of 0 is still passed on as one. The colour is
// handed over in both cases, and accent is what tells them apart: false for a red badge, true
// otherwise.
void AdminSidebarRow::setBadge(std::optional<qint64> count, bool red)
{
    if (count) SidebarRow::setBadge(Badge{.count = *count, .color = consoleRed(), .accent = !red});
    else SidebarRow::setBadge(std::nullopt);
}

// ---- scope menu

AdminScopeMenu::AdminScopeMenu(app::AdminConsoleAccess& console, app::WindowNavigation& navigation, QWidget* parent)
    : KitButton(parent), m_console(console), m_navigation(navigation)
{
    setObjectName(QStringLiteral("admin.scope"));
    setToolTip(QStringLiteral("Which apps Users, Downloads, Revenue and Transactions show"));
    setFixedHeight(T::admin::scopeMenuHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Title and icon are looked up while painting, so a repaint is enough when the apps change.
    // QWidget::update is overloaded, hence the explicit pick of the version without arguments.
    connect(&console, &app::AdminConsoleAccess::appsChanged, this, qOverload<>(&QWidget::update));
    // The menu is built anew on each click, so its entries and check mark match the console at
    // that moment.
    connect(this, &QAbstractButton::clicked, this, [this] { ui::popUpMenuBelow(buildMenu(this), this); });
}

QSize AdminScopeMenu::sizeHint() const { return {T::admin::scopeMenuHintWidth, T::admin::scopeMenuHeight}; }

// The word "all" shares one value space with the app ids. It has to stay the same string that
// buildMenu compares with and that choose hands to selectScope.
QString AdminScopeMenu::selectedValue() const
{
    return m_console.showsAllApps() ? QStringLiteral("all") : m_console.currentAppId();
}

QString AdminScopeMenu::title() const
{
    if (m_console.showsAllApps()) return QStringLiteral("All Apps");
    const QString id = m_console.currentAppId();
    for (const app::AdminAppEntry& app : m_console.apps())
        if (app.id == id) return app.name;
    // Reached when the current id matches none of the listed apps; the button then shows no text.
    return {};
}

QMenu* AdminScopeMenu::buildMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("admin.scopeMenu"));
    // Each click makes another menu with the button as parent; without this they would pile up
    // until the button itself is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSection(QStringLiteral("Apps"));
    const QString selected = selectedValue();
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    // The icons are rendered with the colours in force now; a later menu picks up a changed theme
    // because it is built again.
    const QColor ink = ctx.color(T::inkPrimary());
    QAction* all = ui::addMenuChoice(menu, QStringLiteral("All Apps"), selected == u"all",
                                     [this] { choose(QStringLiteral("all")); });
    all->setIcon(ui::symbolIcon(QStringLiteral("square.stack.3d.up"), 13, ink));
    menu->addSeparator();
    for (const app::AdminAppEntry& app : m_console.apps()) {
        // The id is copied into the handler, since the loop's reference to the entry must not be
        // relied on by the time the item is triggered.
        QAction* item = ui::addMenuChoice(menu, app.name, selected == app.id, [this, id = app.id] { choose(id); });
        // Every item has its picture: a brand's mark, else the app symbol (a bare checkable item
        // would show an empty check box in its place).
        const auto brand = adminAppIconFor(app.id, app.name, app.baseURL);
        item->setIcon(brand ? AdminAppIconView::brandIcon(*brand, 16, ctx) : ui::symbolIcon(QStringLiteral("app"), 13, ink));
    }
    menu->addSeparator();
    QAction* manage = menu->addAction(QStringLiteral("Manage Apps\u2026"));
    manage->setObjectName(QStringLiteral("admin.manageApps"));
    // Only the page changes here; the selected scope stays as it was.
    connect(manage, &QAction::triggered, this, [this] { m_navigation.setAdminPage(AdminPage::settings); });
    return menu;
}

void AdminScopeMenu::choose(const QString& value)
{
    // The scope is set before the reload, so the reload runs under the new choice. Picking the
    // entry that is already checked takes the same path and reloads as well.
    m_console.selectScope(value);
    (void)m_console.reload(shownAdminPage(m_navigation.adminPage()));
}

double AdminScopeMenu::shapeRadius() const { return T::admin::sidebarRowRadius; }

void AdminScopeMenu::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r = shapeRect();
    ui::paint::fillPath(painter, ui::paint::continuousRect(r, T::admin::sidebarRowRadius), ctx.color(consoleFaintTint()));
    const bool rtl = ctx.rightToLeft();
    // Turns a distance from the leading edge into a left coordinate, so the layout below is
    // written once for both directions. With r from 0 to 200, x = 10 and w = 20, the result is 10
    // left to right and 200 - 10 - 20 = 170 right to left.
    const auto lead = [&](double x, double w) { return rtl ? r.right() - x - w : r.left() + x; };
    const QRectF icon(lead(kPadding, kSymbolBox), r.top(), kSymbolBox, r.height());
    if (m_console.showsAllApps()) {
        ui::paintSymbol(painter, icon, QStringLiteral("square.stack.3d.up"), ui::scaledSize(T::admin::sidebarSymbolSize), FontWeight::semibold,
                        ctx.color(consoleMutedInk()));
    } else {
        const QString id = m_console.currentAppId();
        // Stays empty both when no app has the current id and when the app has no brand icon;
        // paintIcon is called either way.
        std::optional<AdminAppIcon> brand;
        for (const app::AdminAppEntry& app : m_console.apps())
            if (app.id == id) brand = adminAppIconFor(app.id, app.name, app.baseURL);
        // paintIcon takes a point rather than a rectangle, so half the box is subtracted here to
        // centre the icon vertically.
        AdminAppIconView::paintIcon(painter, QPointF(icon.left(), r.center().y() - kSymbolBox / 2), brand, kSymbolBox,
                                    ctx.color(consolePink()), false, ctx);
    }
    const double chevron = ui::symbolBoxSize(ui::scaledSize(10));
    ui::paintSymbol(painter, QRectF(rtl ? r.left() + kPadding : r.right() - kPadding - chevron, r.top(), chevron, r.height()),
                    QStringLiteral("chevron.up.chevron.down"), ui::scaledSize(10), FontWeight::semibold,
                    ctx.color(T::inkSecondary()));
    const double x = kPadding + kSymbolBox + kGap;
    // The title gets what the icon, the chevron, both paddings and a gap of 4 leave over. For a
    // width of 200, x = 40, padding 10 and a chevron of 12 that is 200 - 40 - 10 - 12 - 4 = 134.
    // The floor of 0 keeps a very narrow button from giving a negative width.
    const double w = std::max(0.0, r.width() - x - kPadding - chevron - 4);
    ui::paint::drawTextLine(painter, QRectF(lead(x, w), r.top(), w, r.height()), title(),
                            ui::kitFont(T::typeSize::callout, FontWeight::semibold), ctx.color(T::inkPrimary()),
                            Qt::AlignLeading | Qt::AlignVCenter);
}

// ---- account block

class AccountBlock : public QWidget {
public:
    explicit AccountBlock(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(T::admin::accountBlockHeight);
        ui::followTheme(this);
    }
    // The status arrives fully worded; the failed flag affects only the colour of the dot.
    // Painting happens later, through update.
    void set(const QString& name, const QString& status, bool failed)
    {
        m_name = name;
        m_status = status;
        m_failed = failed;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        const QRectF card = QRectF(rect()).adjusted(T::admin::accountBlockMargin, T::admin::accountBlockMargin, -T::admin::accountBlockMargin,
                                                    -T::admin::accountBlockMargin);
        ui::paint::fillPath(painter, ui::paint::continuousRect(card, T::admin::accountBlockRadius), ctx.color(consoleFaintTint()));
        const QRectF inner = card.adjusted(T::admin::accountBlockPadding, T::admin::accountBlockPadding, -T::admin::accountBlockPadding,
                                           -T::admin::accountBlockPadding);
        const bool rtl = ctx.rightToLeft();
        constexpr int side = T::admin::avatarSide;
        const QRectF shield(rtl ? inner.right() - side : inner.left(), inner.top(), side, side);
        const QColor red = ctx.color(consoleRed());
        // A new painter has a thin black pen, which would draw an outline around the circle.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withOpacity(red, 0.18));
        painter.drawEllipse(shield);
        ui::paintSymbol(painter, shield, QStringLiteral("shield.fill"), ui::scaledSize(T::admin::sidebarSymbolSize), FontWeight::semibold, red);
        const double x = side + T::admin::accountBlockPadding;
        const double w = std::max(0.0, inner.width() - x - 4);
        const QRectF text(rtl ? inner.right() - x - w : inner.left() + x, inner.top(), w, side);
        const QFont nameFont = ui::kitFont(T::typeSize::callout, FontWeight::semibold);
        const QFont statusFont = ui::kitFont(T::typeSize::caption2);
        const double nameHeight = ui::paint::lineHeight(nameFont);
        // Centres the two lines as one block against the shield. With a name 18 high, a status 12
        // high and the gap of 1, the block is 31; around a centre at 40 it starts at 24.5 and the
        // status line at 43.5.
        const double top = text.center().y() - (nameHeight + 1 + ui::paint::lineHeight(statusFont)) / 2;
        ui::paint::drawTextLine(painter, QRectF(text.left(), top, w, nameHeight), m_name, nameFont,
                                ctx.color(T::inkPrimary()), Qt::AlignLeading | Qt::AlignVCenter);
        const QRectF status(text.left(), top + nameHeight + 1, w, ui::paint::lineHeight(statusFont));
        constexpr double dotSide = T::admin::accountStatusDot;
        const QRectF dot(rtl ? status.right() - dotSide : status.left(), status.center().y() - dotSide / 2, dotSide, dotSide);
        painter.setBrush(ctx.color(m_failed ? consoleRed() : consoleOnline()));
        painter.drawEllipse(dot);
        // The indent is cut from the leading side only, where the dot sits, so the text starts
        // beside the dot in either direction.
        ui::paint::drawTextLine(painter, rtl ? status.adjusted(0, 0, -T::admin::accountStatusIndent, 0) : status.adjusted(T::admin::accountStatusIndent, 0, 0, 0), m_status,
                                statusFont, ctx.color(T::inkSecondary()), Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    QString m_name;
    QString m_status;
    bool m_failed = false;
};

// ---- identity

namespace {

QWidget* makeIdentity(QWidget* parent)
{
    auto* identity = new QWidget(parent);
    auto* row = new QHBoxLayout(identity);
    row->setContentsMargins(T::spacing::ml, T::spacing::ml, T::spacing::ml, T::spacing::xxs);
    row->setSpacing(T::spacing::ml);
    row->addWidget(new AdminAppIconView(AdminAppIcon::pennrook, 32, consolePink(), false, identity));
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(new ui::ThemedLabel(QStringLiteral("Pennrook"), T::typeSize::subtitle, FontWeight::bold, T::inkPrimary(), identity));
    auto* admin = new ui::ThemedLabel(QStringLiteral("ADMIN"), T::typeSize::micro, FontWeight::semibold, T::inkSecondary(), identity);
    admin->setTracking(0.6);
    names->addWidget(admin);
    row->addLayout(names);
    // Takes the spare width, so the icon and the names stay together at the leading edge.
    row->addStretch(1);
    return identity;
}

}  // namespace

// ---- sidebar

AdminSidebarView::AdminSidebarView(app::AdminConsoleAccess& console, app::WindowNavigation& navigation,
                                   app::AppEvents& events, app::SessionState& session, QWidget* parent, Clock now)
    : QWidget(parent), m_console(console), m_navigation(navigation), m_session(session),
      m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    setObjectName(QStringLiteral("admin-sidebar"));
    setMinimumWidth(T::admin::sidebarMinWidth);
    setMaximumWidth(T::admin::sidebarMaxWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* scroll = new QScrollArea(this);
    ui::scrollToContentStops(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Has no parent yet; the scroll area takes ownership in setWidget below.
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(T::spacing::ml, T::spacing::s, T::spacing::ml, T::spacing::l);
    column->setSpacing(T::admin::sidebarRowSpacing);
    m_back = new AdminSidebarRow(QStringLiteral("Pennrook"), QStringLiteral("chevron.left"), true, list);
    m_back->setObjectName(QStringLiteral("admin.back"));
    column->addWidget(m_back);
    column->addWidget(makeIdentity(list));
    m_scope = new AdminScopeMenu(console, navigation, list);
    column->addWidget(m_scope);
    for (const AdminPageGroup& group : adminPageGroups()) {
        auto* heading = new ui::ThemedLabel(group.title, T::typeSize::caption2, FontWeight::semibold, T::inkTertiary(), list);
        heading->setContentsMargins(T::spacing::ml, T::spacing::block, T::spacing::ml, T::spacing::xs);
        column->addWidget(heading);
        for (AdminPage page : group.pages) {
            auto* row = new AdminSidebarRow(adminPageTitle(page), adminPageSymbol(page), false, list);
            row->setObjectName(QStringLiteral("admin.row.") + adminPageRawValue(page));
            // The row's page; choosing the one shown changes nothing.
            connect(row, &QAbstractButton::clicked, this, [this, page] { m_navigation.setAdminPage(page); });
            column->addWidget(row);
            // Kept in display order and filled only here; refreshRows and row both work from this
            // list, so a page outside the groups has no row to update.
            m_rows.append({page, row});
        }
    }
    // Absorbs the spare height when the list is shorter than the viewport, so the rows stay packed
    // at the top.
    column->addStretch(1);
    scroll->setWidget(list);
    // QScrollArea::setWidget turns this property on for the widget it takes, so switching it off
    // has to come afterwards. Otherwise the list would fill its own background over the surface
    // colour from paintEvent.
    list->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);
    m_account = new AccountBlock(this);
    m_account->setObjectName(QStringLiteral("admin.account"));
    outer->addWidget(m_account);

    connect(m_back, &QAbstractButton::clicked, this, [this] {
        // An empty optional means no console page is set, so there is nothing to leave and no call
        // is made.
        if (m_navigation.adminPage()) m_navigation.setAdminPage(std::nullopt);
    });
    connect(&events, &app::AppEvents::adminPageChanged, this, &AdminSidebarView::refreshRows);
    connect(&events, &app::AppEvents::accountChanged, this, &AdminSidebarView::refreshAccount);
    // The braced list needs one common type, so a signal added here must have the same signature
    // as the others. openChanged also stands in the next list, since it concerns both the rows and
    // the account block.
    for (auto signal : {&app::AdminConsoleAccess::dataChanged, &app::AdminConsoleAccess::appsChanged,
                        &app::AdminConsoleAccess::openChanged})
        connect(&console, signal, this, &AdminSidebarView::refreshRows);
    for (auto signal : {&app::AdminConsoleAccess::progressChanged, &app::AdminConsoleAccess::failuresChanged,
                        &app::AdminConsoleAccess::openChanged})
        connect(&console, signal, this, &AdminSidebarView::refreshAccount);
    // "Updated 3 minutes ago" moves on without any change of the store.
    m_tick = new QTimer(this);
    // Fifteen seconds keeps a text counted in minutes at most about a quarter of a minute behind.
    m_tick->setInterval(15'000);
    connect(m_tick, &QTimer::timeout, this, &AdminSidebarView::refreshAccount);
    m_tick->start();
    // The signals report only later changes, so the first state is read by hand. Both calls use
    // the rows, the scope menu and the account block, and must stay after their creation.
    refreshRows();
    refreshAccount();
    ui::followTheme(this);
}

// Gives null for a page that is in none of the groups, so callers have to check the result.
AdminSidebarRow* AdminSidebarView::row(AdminPage page) const
{
    for (const auto& [p, row] : m_rows)
        if (p == page) return row;
    return nullptr;
}

// Selection and badges are set for each row on every call, so no state from an earlier refresh
// lingers. The page comes from the navigation, the numbers from the console.
void AdminSidebarView::refreshRows()
{
    const AdminPage shown = shownAdminPage(m_navigation.adminPage());
    const auto summary = m_console.summary();
    // The pages' own statistics join these as their pages arrive.
    const model::admin::AdminQueueStats stats = m_console.queueStats();
    for (const auto& [page, row] : m_rows) {
        row->setSelected(page == shown);
        switch (page) {
        case AdminPage::alerts: row->setBadge(model::admin::alertsBadge(stats)); break;
        case AdminPage::feedback: row->setBadge(model::admin::feedbackBadge(summary, stats)); break;
        case AdminPage::testers: row->setBadge(model::admin::testersBadge(summary, stats)); break;
        case AdminPage::errors: row->setBadge(model::admin::errorsBadge(summary, stats), true); break;
        // Clears the badge explicitly; the pages not named above show no count.
        default: row->setBadge(std::nullopt); break;
        }
    }
    // A choice of scope needs at least two apps: with none or one the menu is hidden, with two it
    // appears.
    m_scope->setVisible(m_console.apps().size() >= 2);
    m_scope->update();
}

// Being signed out and having an account without a username both reach administratorLine as an
// empty optional.
QString AdminSidebarView::nameLine() const
{
    const auto account = m_session.signedInAccount();
    return model::admin::administratorLine(account ? account->username : std::nullopt);
}

// Asks about the console's own current page, not the navigation's page that refreshRows selects
// by.
bool AdminSidebarView::statusFailed() const { return m_console.pageFailure(m_console.currentPage()).has_value(); }

QString AdminSidebarView::statusText() const
{
    // The time is read anew on each call, which is what lets the timer move the text on. A clock
    // passed to the constructor replaces the system's UTC time.
    return model::admin::consoleStatusText(m_console.isRefreshing(), statusFailed(), m_console.lastUpdated(), m_now());
}

void AdminSidebarView::refreshAccount() { m_account->set(nameLine(), statusText(), statusFailed()); }

void AdminSidebarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    painter.fillRect(rect(), ctx.color(T::surface()));
    // A line one pixel wide on the trailing edge: at a width of 280 it lies at x = 279 left to
    // right, and at x = 0 right to left. It is painted after the surface, which would otherwise
    // cover it.
    painter.fillRect(QRect(ctx.rightToLeft() ? 0 : width() - 1, 0, 1, height()), ctx.color(T::divider()));
}

}  // namespace pennrook::features::admin

#include "moc_AdminSidebar.cpp"
