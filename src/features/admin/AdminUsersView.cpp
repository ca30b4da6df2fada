/*
 * Shows the console's accounts as a searched, filtered and paged table with the inspected account
 * beside it. User actions and the store's signals change a few fields, such as the search text,
 * tier, order, page and selected row, and then call rebuild, which derives the display from them
 * and from the store's present accounts. A search works twice: the loaded accounts are filtered at
 * once, and the servers are asked after a pause in typing. Opening and deleting an account are
 * coroutines that hold the page by a QPointer, since it can be gone when the answer comes.
 */
#include "features/admin/AdminUsersView.h"

#include "features/admin/AdminAccountSheets.h"
#include "features/admin/AdminScaffold.h"
#include "features/admin/AdminUserInspector.h"
#include "features/admin/AdminUsersTable.h"
#include "features/admin/kit/AdminKitSheet.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitCard.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminUsersAccess.h"
#include "interface/WindowNavigation.h"
#include "locale/TextSizeStore.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminUserFacts.h"
#include "platform/TypedText.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/Accent.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/SearchCapsule.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using ui::FontWeight;

namespace {

// The order of the filter menu, below its entry for all tiers. A tier missing here could not be
// chosen there.
constexpr AdminTier kFilterTiers[] = {AdminTier::lifetime, AdminTier::premium, AdminTier::trial, AdminTier::free};

}  // namespace

// Builds the widgets once, connects them and ends with the first rebuild, which needs all of them.
// Later changes retitle, show or hide these widgets; only the inspector is made anew.
AdminUsersView::AdminUsersView(app::AdminConsoleAccess& console, app::WindowNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_console(console), m_users(console.users()), m_navigation(navigation), m_searchTimer(new QTimer(this)),
      m_now([] { return QDateTime::currentDateTimeUtc(); })
{
    setObjectName(QStringLiteral("admin.usersPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AdminScaffold(console, app::AdminPage::users, false, this);
    outer->addWidget(m_scaffold);

    m_search = new ui::SearchCapsule(QStringLiteral("Search username, email or ID"), this);
    m_search->setObjectName(QStringLiteral("admin.users.search"));
    m_search->setToolTip(QStringLiteral("A username, an email, or a support ID from the app's settings"));
    m_search->setFixedWidth(T::admin::usersSearchWidth);
    m_scaffold->addTrailing(m_search);
    m_menus = new QWidget(this);
    auto* menuRow = new QHBoxLayout(m_menus);
    menuRow->setContentsMargins(0, 0, 0, 0);
    menuRow->setSpacing(T::spacing::m);
    m_scaffold->addTrailing(m_menus);
    // The menus stand through every reload of the list (a button pointed at is never taken away);
    // a reload only retitles them.
    m_tierMenu = new AdminChipButton(QStringLiteral("All tiers"), QStringLiteral("line.3.horizontal.decrease"), m_menus);
    m_tierMenu->setObjectName(QStringLiteral("admin.users.tier"));
    m_sortMenu = new AdminChipButton(rawText(m_sort), QStringLiteral("arrow.up.arrow.down"), m_menus);
    m_sortMenu->setObjectName(QStringLiteral("admin.users.sort"));
    m_menus->layout()->addWidget(m_tierMenu);
    m_menus->layout()->addWidget(m_sortMenu);
    connect(m_tierMenu, &QAbstractButton::clicked, this, [this] {
        // Built afresh at each click, so the tick and the tier names fit the present filter and
        // apps. The menu deletes itself when it closes.
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("admin.users.tierMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        ui::addMenuChoice(menu, QStringLiteral("All tiers"), !m_tierFilter, [this] { setTierFilter(std::nullopt); });
        for (const AdminTier t : kFilterTiers)
            ui::addMenuChoice(menu, tierTitle(t), m_tierFilter == t, [this, t] { setTierFilter(t); });
        menu->popup(m_tierMenu->mapToGlobal(QPoint(0, m_tierMenu->height())));
    });
    connect(m_sortMenu, &QAbstractButton::clicked, this, [this] {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("admin.users.sortMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const AdminUserSort s : kAdminUserSorts)
            ui::addMenuChoice(menu, adminUserSortLabel(s), m_sort == s, [this, s] { setSort(s); });
        menu->popup(m_sortMenu->mapToGlobal(QPoint(0, m_sortMenu->height())));
    });

    // One timer is restarted with each change of the text, so it fires only once the typing has
    // paused.
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchPauseMs);
    connect(m_searchTimer, &QTimer::timeout, this, &AdminUsersView::sendSearch);
    connect(m_search, &ui::SearchCapsule::textChanged, this, &AdminUsersView::setSearch);

    m_split = new QWidget(this);
    m_split->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The list column and the detail area are children of the split without a layout. placeColumns
    // gives them their geometry, and must run after any change of size or text scale.
    m_listColumn = new QWidget(m_split);
    auto* list = new QVBoxLayout(m_listColumn);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(T::spacing::ml);
    m_loadingNote = new ui::ThemedLabel({}, T::typeSize::callout, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped,
                                        m_listColumn);
    m_loadingNote->setObjectName(QStringLiteral("admin.users.loadingNote"));
    list->addWidget(m_loadingNote);
    auto* card = new AdminCard(m_listColumn);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    m_table = new AdminUsersTable(card);
    cardColumn->addWidget(m_table, 1);
    m_retry = new QPushButton(card);
    m_retry->setObjectName(QStringLiteral("admin.users.retry"));
    m_retry->setFlat(true);
    m_retry->setMinimumHeight(T::admin::retryMinHeight);
    m_retry->setFont(ui::kitFont(T::typeSize::callout, FontWeight::semibold));
    cardColumn->addWidget(m_retry);
    // The task is not awaited. What the reload brings is shown when the store announces a change
    // and rebuild runs.
    connect(m_retry, &QPushButton::clicked, this, [this] { (void)m_users.reloadUsers(); });
    auto* footer = new QWidget(card);
    footer->setFixedHeight(T::admin::usersFooterHeight);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(T::spacing::xl, 0, T::spacing::xl, 0);
    footerRow->setSpacing(T::spacing::s);
    m_footer = new ui::ThemedLabel({}, T::typeSize::subheadline, FontWeight::regular, T::inkTertiary(), ui::TextLines::single, footer);
    m_footer->setObjectName(QStringLiteral("admin.users.footer"));
    footerRow->addWidget(m_footer);
    footerRow->addStretch(1);
    m_previous = new AdminChipIconButton(QStringLiteral("chevron.left"), QStringLiteral("Previous user page"),
                                         QStringLiteral("Previous page"), footer);
    m_previous->setObjectName(QStringLiteral("admin-users-previous-page"));
    m_next = new AdminChipIconButton(QStringLiteral("chevron.right"), QStringLiteral("Next user page"), QStringLiteral("Next page"),
                                     footer);
    m_next->setObjectName(QStringLiteral("admin-users-next-page"));
    footerRow->addWidget(m_previous);
    footerRow->addWidget(m_next);
    // No check for the ends is needed here: setUserPage stops at zero and rebuild at the last
    // page.
    connect(m_previous, &QAbstractButton::clicked, this, [this] { setUserPage(m_userPage - 1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { setUserPage(m_userPage + 1); });
    cardColumn->addWidget(footer);
    list->addWidget(card, 1);

    m_detail = new QScrollArea(m_split);
    ui::scrollToContentStops(m_detail);
    m_detail->setObjectName(QStringLiteral("admin-user-detail"));
    m_detail->setWidgetResizable(true);
    m_detail->setFrameShape(QFrame::NoFrame);
    m_detail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_detail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_detail->viewport()->setAutoFillBackground(false);
    // Made without a parent because it moves in and out of the detail area: setWidget gives it to
    // the area and takeWidget gives it back.
    m_placeholder = new ui::ThemedLabel({}, T::typeSize::callout, FontWeight::medium, T::inkTertiary(), ui::TextLines::wrapped);
    m_placeholder->setObjectName(QStringLiteral("admin.users.detailPlaceholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setMinimumHeight(T::admin::usersPlaceholderMinHeight);
    m_scaffold->addContent(m_split, 1);

    connect(m_table, &AdminUsersTable::sortChosen, this, &AdminUsersView::setSort);
    connect(m_table, &AdminUsersTable::rowChosen, this, [this](const QString& key) { selectRow(key); });
    connect(m_table, &AdminUsersTable::menuRequested, this, &AdminUsersView::showRowMenu);
    connect(&m_users, &app::AdminUsersAccess::usersChanged, this, &AdminUsersView::rebuild);
    connect(&m_users, &app::AdminUsersAccess::accountsChanged, this, &AdminUsersView::rebuild);
    // Other apps bring another list, in which the old page number means nothing.
    connect(&console, &app::AdminConsoleAccess::appsChanged, this, [this] {
        m_userPage = 0;
        rebuild();
    });
    // A refresh that brings newer data reads the inspected account again.
    connect(&console, &app::AdminConsoleAccess::progressChanged, this, [this] {
        if (m_inspector) m_inspector->consoleUpdated(m_console.lastUpdated());
    });
    // The inspector's bounds grow and shrink with the text.
    connect(&locale::TextSizeStore::shared(), &locale::TextSizeStore::preferenceChanged, this, &AdminUsersView::placeColumns);
    rebuild();
}

// An app counts as pro when the icon derived from its id, name and address is the one compared
// here. An id that is not among the console's apps gives false.
bool AdminUsersView::isProApp(const QString& appId) const
{
    for (const auto& app : m_console.apps())
        if (app.id == appId) return adminAppIconFor(app.id, app.name, app.baseURL) == AdminAppIcon::tamsel;
    return false;
}

// The title depends on what the apps in view call the plan, so one answer is collected for each of
// them: all apps, or only the current one. adminTierFilterTitle makes one title out of these
// answers.
QString AdminUsersView::tierTitle(AdminTier tier) const
{
    QList<bool> pro;
    const bool all = m_console.showsAllApps();
    const QString current = m_console.currentAppId();
    for (const auto& app : m_console.apps())
        if (all || app.id == current) pro.append(isProApp(app.id));
    return adminTierFilterTitle(tier, pro);
}

void AdminUsersView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The field shows what the list was loaded with; a selection asked for elsewhere is taken over once.
    m_searchText = m_users.userSearch();
    if (m_search->text() != m_searchText) {
        // Putting the stored text back is not typing, so the field must not report it as a change.
        const QSignalBlocker quiet(m_search);
        m_search->setText(m_searchText);
    }
    // The request is removed from the navigation as soon as it is taken, or each later showing of
    // the page would select the same account again. The filters are cleared before rebuild, so
    // that the row can be found in the same pass.
    if (const auto asked = m_navigation.adminSelectedUser()) {
        m_selectedRow = *asked;
        m_reveal = *asked;
        m_openedFor.clear();  // asked again: read again
        m_openFailed.clear();
        m_navigation.setAdminSelectedUser(std::nullopt);
        clearWhatHides(*asked);
    }
    rebuild();
}

// Called for an account asked for from elsewhere, which a search or tier left over from before may
// hide. An account already visible leaves the filters as they are.
void AdminUsersView::clearWhatHides(const QString& rowKey)
{
    const QList<AdminUser> all = m_users.users();
    for (const qsizetype i : visibleOrder(all))
        if (adminUserRowKey(all[i]) == rowKey) return;
    // Read before anything is cleared. It tells whether the loaded list itself came from a search,
    // in which case emptying the field is not enough and the list must be fetched again.
    const bool searched = !m_users.userSearch().isEmpty();
    // With no filter set, the account is simply not among those loaded. Nothing is cleared, and
    // rebuild opens it by its key.
    if (!searched && m_searchText.isEmpty() && !m_tierFilter) return;
    m_tierFilter.reset();
    m_searchTimer->stop();
    m_searchText.clear();
    if (!m_search->text().isEmpty()) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(QString());
    }
    // A tier filter or a text not yet sent works on the loaded accounts alone, so dropping those
    // costs no request.
    if (searched) {
        m_users.setUserSearch(QString());
        (void)m_users.reloadUsers();
    }
}

// Serves both the field's own signal and callers that set a text; for the latter the field is
// brought into line first, without a second signal.
void AdminUsersView::setSearch(const QString& text)
{
    if (m_search->text() != text) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(text);
    }
    if (text == m_searchText) return;
    m_searchText = text;
    // A new search, tier, order or page begins in the same way: a row still waiting to be revealed
    // is given up, since it would pull the user back to its page, and the next rebuild scrolls to
    // the inspected row.
    m_userPage = 0;
    m_reveal.reset();
    m_scrollToInspected = true;
    // Only the last text typed within the pause reaches the servers.
    m_searchTimer->start();
    // Filters the accounts already loaded without waiting for the timer.
    rebuild();
}

// Compares with the text last given to the store. If that was "ann" and the user types "anna" but
// deletes the last letter within the pause, nothing is sent.
void AdminUsersView::sendSearch()
{
    if (m_searchText == m_users.userSearch()) return;
    m_users.setUserSearch(m_searchText);
    (void)m_users.reloadUsers();
}

// Choosing the present tier again changes nothing, so the page stays. The filter works on the
// loaded accounts and asks no server.
void AdminUsersView::setTierFilter(std::optional<AdminTier> tier)
{
    if (m_tierFilter == tier) return;
    m_tierFilter = tier;
    m_userPage = 0;
    m_reveal.reset();
    m_scrollToInspected = true;
    rebuild();
}

// Reached from the sort menu and from the table's titles alike; rebuild then passes the order back
// to the table, which keeps both in step.
void AdminUsersView::setSort(AdminUserSort sort)
{
    if (m_sort == sort) return;
    m_sort = sort;
    m_userPage = 0;
    m_reveal.reset();
    m_scrollToInspected = true;
    rebuild();
}

// No value means that nothing is chosen, and the first row of the page is inspected instead. The
// page number stays, and this asks for no scrolling, as a clicked row is already in view.
void AdminUsersView::selectRow(std::optional<QString> rowKey)
{
    m_selectedRow = std::move(rowKey);
    m_reveal.reset();
    rebuild();
}

// Only the lower end is held here, because the number of pages depends on the filtered list, which
// rebuild works out.
void AdminUsersView::setUserPage(int page)
{
    m_userPage = std::max(0, page);
    m_reveal.reset();
    m_scrollToInspected = true;
    rebuild();
}

// Returns positions in `users` and no accounts, so the result may be used only with that same
// list. The time is read once, so that all rows are judged at the same moment.
QList<qsizetype> AdminUsersView::visibleOrder(const QList<AdminUser>& users) const
{
    const QDateTime now = m_now();
    const auto tier = m_tierFilter;
    return model::admin::adminVisibleOrder(users, m_searchText, m_sort,
                                           [&](const AdminUser& u) { return !tier || adminUserTier(u, now) == *tier; });
}

// Copies the visible accounts of all pages, in order. rebuild does without this and copies one
// page.
QList<AdminUser> AdminUsersView::visibleUsers() const
{
    const QList<AdminUser> all = m_users.users();
    QList<AdminUser> visible;
    for (const qsizetype i : visibleOrder(all)) visible.append(all[i]);
    return visible;
}

std::optional<AdminUser> AdminUsersView::inspectedUser() const
{
    // A selected account need not be on the page or pass the filters. While the store does not
    // know it the answer is empty, and does not fall back to the first row.
    if (m_selectedRow) return m_users.knownUser(*m_selectedRow);
    const auto& rows = m_table->rows().rows();
    if (rows.isEmpty()) return std::nullopt;
    return rows.front();
}

QString AdminUsersView::footerText() const { return m_footer->text(); }

QString AdminUsersView::detailPlaceholder() const
{
    // Asked relative to this page, so the answer also holds while the page itself is not on the
    // screen.
    return m_placeholder->isVisibleTo(this) ? m_placeholder->text() : QString();
}

// An inspector is given the clock when it is made, so the present one would go on with the old
// time. It is taken out of the area and dropped, and rebuild makes another if an account is
// inspected.
void AdminUsersView::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
    if (m_inspector) {
        m_detail->takeWidget();
        m_inspector->deleteLater();
        m_inspector = nullptr;
    }
    rebuild();
}

// About a third of the width after the gap of 20, between 340 and 420 times the text scale. At
// scale 1, a width of 1200 gives 1180 * 0.34 = 401.2, 900 gives 340 and 1400 gives 420. At scale
// 1.2 the lower bound is 408, which then wins at 1200.
double AdminUsersView::inspectorWidth(double contentWidth, double textScale)
{
    return std::min(std::max((contentWidth - 20) * 0.34, 340 * textScale), 420 * textScale);
}

// May run at any time and any number of times; the same state gives the same display. The order
// matters: the revealed row settles the page, the page gives the rows, and the rows give the
// inspected account when none is selected.
void AdminUsersView::rebuild()
{
    const QDateTime now = m_now();
    const QList<AdminUser> all = m_users.users();
    // Of the visible accounts only the page's rows are copied.
    const QList<qsizetype> visible = visibleOrder(all);
    // A row asked for elsewhere: its table page, once the list holds it.
    if (m_reveal) {
        // The request stays set while the row is missing, so the rebuild after a later load can
        // still find it. If a page held 50 rows, position 120 would be on page 2, counted from 0.
        const auto at = std::ranges::find_if(visible, [&](qsizetype i) { return adminUserRowKey(all[i]) == *m_reveal; });
        if (at != visible.end()) {
            m_userPage = int((at - visible.begin()) / kAdminUsersPageSize);
            m_reveal.reset();
            m_scrollToInspected = true;
        }
    }
    // A shorter list pulls the page back onto its last page.
    if (visible.size() != m_visibleCount) m_visibleCount = visible.size();
    const model::admin::AdminUsersPage page = adminUsersPage(visible.size(), m_userPage);
    // The corrected page is written back, so that the previous and next buttons count from the
    // page really shown.
    m_userPage = page.pageIndex;
    QList<AdminUser> rows;
    rows.reserve(page.to - page.from);
    // `from` belongs to the page and `to` does not. Each position goes through `visible` to reach
    // the account in the store's order.
    for (qsizetype i = page.from; i < page.to; ++i) rows.append(all[visible[i]]);

    // A selection wins even if the filters hide its row. If the store does not know it yet,
    // nothing is inspected and the detail column below takes care of it.
    std::optional<AdminUser> inspected;
    if (m_selectedRow) inspected = m_users.knownUser(*m_selectedRow);
    else if (!rows.isEmpty()) inspected = rows.front();
    const QString inspectedKey = inspected ? adminUserRowKey(*inspected) : QString();

    // App names and icons only help when accounts of several apps stand together. With a single
    // app they would repeat the same thing on each row.
    const bool many = m_console.showsAllApps() && m_console.apps().size() > 1;
    QMap<QString, QString> names;
    QMap<QString, AdminAvatarApp> avatars;  // among several apps a row's avatar is its app's icon
    QSet<QString> pro;
    for (const auto& app : m_console.apps()) {
        names.insert(app.id, app.name);
        if (many) avatars.insert(app.id, AdminAvatarApp{adminAppIconFor(app.id, app.name, app.baseURL)});
        if (isProApp(app.id)) pro.insert(app.id);
    }
    // The maps are captured by value, because the rows call these functions while painting, long
    // after this method has returned. They go in before setRows, whose reset makes the list draw
    // with them.
    m_table->rows().setAvatarApps([avatars](const QString& id) -> std::optional<AdminAvatarApp> {
        if (const auto it = avatars.constFind(id); it != avatars.cend()) return *it;
        return std::nullopt;
    });
    m_table->rows().setKnownApps([names](const QString& id) { return names.contains(id); });
    m_table->rows().setRows(rows, inspectedKey, now, [pro](const QString& id) { return pro.contains(id); },
                            [many, names](const QString& id) { return many ? names.value(id) : QString(); });
    m_table->setSort(m_sort);
    // The wish to scroll is used up here. A rebuild caused by a reload finds it false and leaves
    // the list where the user has scrolled it.
    if (std::exchange(m_scrollToInspected, false)) m_table->scrollToRow(inspectedKey);
    QString empty;
    // The store's search is named and not the text in the field, since the loaded list is the
    // answer to the former.
    const QString searched = platform::trimmedSpacesAndTabs(m_users.userSearch());
    // The first fitting reason wins: accounts are loaded but filtered out, loading is still going
    // on, the search found none, or nothing has been loaded. With rows the text stays empty, which
    // shows the list.
    if (rows.isEmpty())
        empty = !all.isEmpty()             ? QStringLiteral("No accounts match these filters.")
                : m_users.isLoadingUsers() ? QStringLiteral("Loading accounts\u2026")
                : !searched.isEmpty()      ? QStringLiteral("No accounts match \u201C") + adminQuotedSearch(searched) + QStringLiteral("\u201D.")
                                           : QStringLiteral("No accounts loaded yet.");
    m_table->setEmptyText(empty);

    // Pages that are still waiting show both the note over the table and the button under it. The
    // button stays in place during a load, disabled and with another title.
    const bool pending = m_users.hasPendingUserPages();
    m_loadingNote->setVisible(pending);
    m_loadingNote->setText(QStringLiteral("Loaded ") + QLocale(QLocale::English).toString(all.size())
                           + QStringLiteral(" accounts. Some accounts are still waiting to load."));
    m_retry->setVisible(pending);
    m_retry->setEnabled(!m_users.isLoadingUsers());
    m_retry->setText(m_users.isLoadingUsers() ? QStringLiteral("Loading\u2026") : QStringLiteral("Retry loading all users"));
    m_footer->setText(adminUsersPageFooter(page, visible.size()));
    m_previous->setEnabled(page.pageIndex > 0);
    // The index counts from 0 and the count from 1: with 3 pages, index 2 gives 3 < 3 and the
    // button is off.
    m_next->setEnabled(page.pageIndex + 1 < page.pageCount);

    // The menus, titled with their current choice.
    m_tierMenu->setTitle(m_tierFilter ? tierTitle(*m_tierFilter) : QStringLiteral("All tiers"));
    m_sortMenu->setTitle(rawText(m_sort));
    m_sortMenu->setToolTip(adminUserSortLabel(m_sort));

    // The detail column: the inspected account, the spinner of one being opened, or the placeholder.
    if (inspected) {
        // The inspector is replaced only when the account's facts differ. A reload that brings
        // nothing new leaves it alone, together with whatever it is showing.
        if (!m_inspector || m_inspector->user() != *inspected) {
            // Only for the same account with newer facts, and before the pointer is given to the
            // new inspector. A different account starts without this step.
            if (m_inspector && adminUserRowKey(m_inspector->user()) == adminUserRowKey(*inspected)) m_inspector->handOverRead();
            // If the account's app is no longer among the console's apps, the loop finds nothing
            // and the remaining fields keep their defaults.
            AdminInspectedApp app{.pro = isProApp(inspected->appID)};
            for (const auto& a : m_console.apps())
                if (a.id == inspected->appID) {
                    app.hasUsers = a.hasUsers;
                    // Among several apps the avatar says whose account it is.
                    if (many) app.icon = AdminAvatarApp{adminAppIconFor(a.id, a.name, a.baseURL)};
                }
            m_inspector = new AdminUserInspector(m_users, *inspected, app, m_now);
            m_inspector->consoleUpdated(m_console.lastUpdated());
            connect(m_inspector, &AdminUserInspector::editUsernameRequested, this,
                    [this](const AdminUser& u) { editUsername(u)->present(); });
            connect(m_inspector, &AdminUserInspector::setPasswordRequested, this,
                    [this](const AdminUser& u) { setPassword(u)->present(); });
            connect(m_inspector, &AdminUserInspector::deleteRequested, this, [this](const AdminUser& u) { confirmDelete(u)->open(); });
            // setWidget deletes the widget the area holds. The placeholder is used again later, so
            // it has to be taken out first.
            if (m_detail->widget() == m_placeholder) m_detail->takeWidget();
            m_detail->setWidget(m_inspector);  // the one before goes with it
        }
    } else {
        // Taken out before the placeholder goes in, and deleted later, so that a call still
        // running inside the inspector can finish.
        if (m_inspector) {
            m_detail->takeWidget();
            m_inspector->deleteLater();
            m_inspector = nullptr;
        }
        if (m_detail->widget() != m_placeholder) m_detail->setWidget(m_placeholder);
        // The failed key is compared with the selection, so a failure is told only for the account
        // it belongs to. Another account that is not known yet shows the loading text.
        m_placeholder->setText(!m_selectedRow                  ? QStringLiteral("Select a user")
                               : *m_selectedRow == m_openFailed ? QStringLiteral("This account couldn't be opened.")
                                                                : QStringLiteral("Loading\u2026"));
        // An account that is not listed is read by its id from its app's server, once.
        if (m_selectedRow && *m_selectedRow != m_openedFor) {
            // Marked before the request starts, because a store signal during it leads back here
            // and would otherwise ask a second time.
            m_openedFor = *m_selectedRow;
            (void)openSelected(QPointer(this), *m_selectedRow);
        }
    }
    placeColumns();
}

void AdminUsersView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeColumns();
}

// Both columns have the full height, with 20 points between them. For a width of 1200 at scale 1
// the detail takes 401 and starts at 799, and the list gets 1200 - 401 - 20 = 779.
void AdminUsersView::placeColumns()
{
    const int w = m_split->width();
    const int h = m_split->height();
    const int inspector = int(inspectorWidth(w, locale::scaleFactor(locale::TextSizeStore::shared().preference())));
    // On a very narrow page the inspector keeps its minimum, and the list shrinks to nothing
    // before its width could turn negative.
    m_listColumn->setGeometry(0, 0, std::max(0, w - inspector - 20), h);
    m_detail->setGeometry(w - inspector, 0, inspector, h);
}

// An account the console may not change gets no menu at all. `user` refers into the table's rows,
// which a reload can replace while the menu is open, so the actions keep copies.
void AdminUsersView::showRowMenu(const AdminUser& user, const QPoint& at)
{
    if (!m_users.canChange(user)) return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("admin.users.rowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each item with its symbol; the deletion's in red, as destructive.
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    const auto icon = [&](const char* symbol, const ui::AdaptiveColor& color) {
        return ui::symbolIcon(QString::fromLatin1(symbol), 13, ctx.color(color));
    };
    menu->addAction(icon("pencil", T::inkPrimary()), QStringLiteral("Edit Username\u2026"), this,
                    [this, user] { editUsername(user)->present(); });
    menu->addAction(icon("key", T::inkPrimary()), QStringLiteral("Set New Password\u2026"), this,
                    [this, user] { setPassword(user)->present(); });
    menu->addSeparator();
    menu->addAction(icon("trash", consoleRed()), QStringLiteral("Delete Account\u2026"), this,
                    [this, user] { confirmDelete(user)->open(); });
    menu->popup(at);
}

// Makes the sheet over the whole window and returns it unopened; the caller presents it.
// setPassword works in the same way.
AdminUsernameSheet* AdminUsersView::editUsername(const AdminUser& user)
{
    return new AdminUsernameSheet(m_console, user, window());
}

AdminPasswordSheet* AdminUsersView::setPassword(const AdminUser& user)
{
    return new AdminPasswordSheet(m_console, user, window());
}

// Builds the question without opening it or deleting anything. The deletion starts from the box's
// remove button, with a copy of the account as it was when asked.
QMessageBox* AdminUsersView::confirmDelete(const AdminUser& user)
{
    const ui::DeleteConfirmation ask = adminDeleteConfirmation(window(), adminDeleteTitle(user),
                                                                  QString::fromLatin1(kAdminDeleteMessage),
                                                                  QStringLiteral("Delete Account"));
    ask.box->setObjectName(QStringLiteral("admin.users.confirmDelete"));
    connect(ask.remove, &QPushButton::clicked, this, [this, user] { (void)deleteConfirmed(QPointer(this), user); });
    return ask.box;
}

// The page and the account are passed by value, so they live in the coroutine and outlast the
// click that started it.
QCoro::Task<> AdminUsersView::deleteConfirmed(QPointer<AdminUsersView> page, AdminUser user)
{
    if (!page) co_return;
    QPointer<app::AdminUsersAccess> users(&page->m_users);
    // The store drops the account from its lists before it answers, while the row is still
    // selected: an account that is going is not read again by its id (the server no longer has it).
    const QString deleting = adminUserRowKey(user);
    // rebuild opens a selected account that is unknown unless its key stands in m_openedFor.
    // Setting the key in advance keeps the rebuilds during the deletion from asking for it.
    const QString openedBefore = std::exchange(page->m_openedFor, deleting);
    const bool done = co_await users->deleteUser(user);
    if (!page) co_return;
    if (!done) {
        // The account still exists, so the earlier mark comes back, unless another account was
        // opened during the wait and has set its own.
        if (page->m_openedFor == deleting) page->m_openedFor = openedBefore;
        co_return;
    }
    // With the selection gone, the first row of the page is inspected.
    page->selectRow(std::nullopt);
}

// Started by rebuild for a selected key that the store does not know. Only a failure needs work
// here, and only if the same row is still selected; an answer for a row the user has left is
// dropped.
QCoro::Task<> AdminUsersView::openSelected(QPointer<AdminUsersView> page, QString rowKey)
{
    if (!page) co_return;
    QPointer<app::AdminUsersAccess> users(&page->m_users);
    const bool known = co_await users->openUser(rowKey);
    // The store's action error says why; the column says that nothing more is coming.
    if (!page || known || page->m_selectedRow != rowKey) co_return;
    // m_openedFor keeps the key, so this rebuild changes the text from loading to failed without
    // sending another request.
    page->m_openFailed = rowKey;
    page->rebuild();
}

}  // namespace pennrook::features::admin

#include "moc_AdminUsersView.cpp"
