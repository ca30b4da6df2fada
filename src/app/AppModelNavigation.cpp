// The application model's guards, navigation and window state: which page and which sheet the
// main window shows, what is being edited, and what closes when the app locks or the account
// changes. Every setter notifies only when the value really changed.
#include "app/AppModel.h"
#include "app/OpeningHandOver.h"

#include "app/AppLink.h"
#include "app/AppLock.h"
#include "app/admin/AdminConsole.h"
#include "app/admin/AdminKeyStore.h"
#include "interface/AdminPage.h"
#include "shared/AddExpenseIntent.h"
#include "shared/SharedLinks.h"

#include "platform/UserDefaults.h"
#include "server/SessionStore.h"

#include <QtCore/QStringList>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace pennrook::app {

namespace {

template <class T, class Signal>
void assign(AppModel* model, T& field, T value, Signal signal)
{
    if (field == value) return;
    field = std::move(value);
    Q_EMIT(model->*signal)();
}

}  // namespace

std::optional<SignedInAccount> AppModel::signedInAccount() const
{
    const auto& account = m_session.account();
    if (!account) return std::nullopt;
    return SignedInAccount{account->authenticated, account->id,          account->email,
                           account->username,      account->hasPassword, account->isAdmin};
}

void AppModel::setDemo(bool demo)
{
    if (std::exchange(m_isDemo, demo) != demo) Q_EMIT isDemoChanged(demo);
}

void AppModel::setLocked(bool locked)
{
    if (std::exchange(m_isLocked, locked) != locked) Q_EMIT isLockedChanged(locked);
}

bool AppModel::canEdit() const
{
    if (m_isDemo) return true;
    const auto& account = m_session.account();
    return account && account->authenticated && !m_isLocked;
}

bool AppModel::isSignedIn() const
{
    if (m_isDemo) return true;
    const auto& account = m_session.account();
    return account && account->authenticated;
}

bool AppModel::isAdminUser() const
{
    if (m_demoAdmin) return true;
    const auto& account = m_session.account();
    return account && account->isAdmin.value_or(false);
}

void AppModel::setDemoAdmin(bool value) { assign(this, m_demoAdmin, value, &AppModel::demoAdminChanged); }

bool AppModel::isLockEnabled() const { return m_appLock ? m_appLock->enabled() : m_lockEnabled; }

AppLockControl* AppModel::appLock() const { return m_appLock; }

void AppModel::attachAppLock(AppLock* lock)
{
    if (m_appLock) disconnect(m_appLock, nullptr, this, nullptr);
    m_appLock = lock;
    if (!lock) return;
    connect(lock, &AppLock::isLockedChanged, this, &AppModel::setLocked);
    connect(lock, &QObject::destroyed, this, [this] { m_appLock = nullptr; });
    setLocked(lock->isLocked());
}

void AppModel::lockApp()
{
    if (m_services.clearCopiedCardDetails) m_services.clearCopiedCardDetails();
    // The lock also ends an authentication in flight, so a late answer cannot open it again.
    if (m_appLock) m_appLock->lock();
    else if (m_lockEnabled) setLocked(true);
}

void AppModel::resetLock()
{
    if (m_appLock) m_appLock->reset();
    else setLocked(false);
}

void AppModel::bringToFront() const
{
    if (m_services.bringToFront) m_services.bringToFront();
}

void AppModel::applyLockState()
{
    if (m_isDemo) return;
    lockApp();
    if (m_isLocked) closeTransientState();
}

Page AppModel::startPage()
{
    const auto stored = platform::UserDefaults::standard().stringValue(QStringLiteral("mac.startPage"));
    if (!stored) return Page::creditCards;
    return Pages::fromRawValue(*stored).value_or(Page::creditCards);
}

void AppModel::setPage(Page page)
{
    if (m_page == page) return;
    m_page = page;
    Q_EMIT pageChanged(page);
}

void AppModel::showPage(Page page)
{
    if (!isSignedIn()) return;
    if (!m_isDemo && m_isLocked) return;
    setAdminPage(std::nullopt);
    setPage(page);
}

void AppModel::setAdminPage(std::optional<AdminPage> page)
{
    assign(this, m_adminPage, page, &AppModel::adminPageChanged);
}

void AppModel::openAdminConsole(AdminPage page)
{
    prepareAdminConsole();
    if (m_adminConsole) setAdminPage(page);
}

void AppModel::prepareAdminConsole()
{
    if (!isSignedIn()) return;
    if (!m_isDemo && m_isLocked) return;
    if (!isAdminUser()) return;
    if (m_adminConsole) return;
    m_adminConsole = std::make_unique<admin::AdminConsole>(m_client, platform::UserDefaults::standard(), admin::AdminKeyStore::shared());
    // Told as a change of the console's page: its views and their bridge follow that signal.
    Q_EMIT adminPageChanged();
}

void AppModel::setSpendingPeriod(std::optional<QString> period)
{
    assign(this, m_spendingPeriod, std::move(period), &AppModel::spendingPeriodChanged);
}

void AppModel::setShowAddTransaction(bool show)
{
    if (m_showAddTransaction == show) return;
    m_showAddTransaction = show;
    Q_EMIT showAddTransactionChanged(show);
}

void AppModel::setAddForm(std::optional<app::AddForm> form)
{
    assign(this, m_addForm, form, &AppModel::addFormChanged);
}

void AppModel::setEditingCard(std::optional<model::CreditLine> card)
{
    assign(this, m_editingCard, std::move(card), &AppModel::editingCardChanged);
}

void AppModel::setEditingAsset(std::optional<model::Asset> asset)
{
    assign(this, m_editingAsset, std::move(asset), &AppModel::editingAssetChanged);
}

void AppModel::setCapture(std::optional<CaptureRequest> capture)
{
    assign(this, m_capture, std::move(capture), &AppModel::captureChanged);
}

void AppModel::setSheet(std::optional<SheetRoute> sheet)
{
    // The sheet has no equality of its own: its identity decides, and a new value with the same
    // identity is stored (the host is rebuilt with it) without counting as another sheet.
    const bool same = m_sheet.has_value() == sheet.has_value() && (!sheet || m_sheet->identity() == sheet->identity());
    m_sheet = std::move(sheet);
    if (!same) Q_EMIT sheetChanged();
}

void AppModel::setFocusCardID(std::optional<QString> id)
{
    assign(this, m_focusCardID, std::move(id), &AppModel::focusCardIDChanged);
}

void AppModel::setFocusLoanID(std::optional<QString> id)
{
    assign(this, m_focusLoanID, std::move(id), &AppModel::focusLoanIDChanged);
}

void AppModel::setAdminSelectedUser(std::optional<QString> id)
{
    assign(this, m_adminSelectedUser, std::move(id), &AppModel::adminSelectedUserChanged);
}

void AppModel::setSettingsSection(SettingsSection section)
{
    assign(this, m_settingsSection, section, &AppModel::settingsSectionChanged);
}

void AppModel::setReminderNotice(std::optional<ReminderNotice> notice)
{
    assign(this, m_reminderNotice, std::move(notice), &AppModel::reminderNoticeChanged);
}

void AppModel::openSettings() const
{
    if (m_openSettings) m_openSettings();
}

void AppModel::closeTransientState()
{
    setSpendingPeriod(std::nullopt);
    if (m_services.clearCopiedCardDetails) m_services.clearCopiedCardDetails();
    setShowAddTransaction(false);
    setAddForm(std::nullopt);
    setSheet(std::nullopt);
    setEditingCard(std::nullopt);
    setEditingAsset(std::nullopt);
    setCapture(std::nullopt);
    setFocusCardID(std::nullopt);
    setFocusLoanID(std::nullopt);
    setAdminSelectedUser(std::nullopt);
    setSettingsSection(SettingsSection::account);
}

void AppModel::logFromClipboard()
{
    if (!isSignedIn()) return;
    if (!m_isDemo && m_isLocked) return;
    CaptureRequest request;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (!text.trimmed().isEmpty()) {
        request.text = text;  // as read, blanks and all
    } else if (clipboard) {
        const QImage image = clipboard->image();
        if (!image.isNull()) request.image = image;
    }
    setCapture(std::move(request));
}

void AppModel::rescheduleReminders()
{
    if (!isSignedIn() || m_isDemo || !m_store || !m_store->state()) return;
    if (m_services.scheduleReminders) m_services.scheduleReminders(*m_store->state(), m_store->partner());
}

void AppModel::openPendingAddExpense()
{
    // The widget writes the flag from its own process: taken from the file as it is now.
    if (!shared::AddExpenseIntent::takePending(platform::UserDefaults::appGroup())) return;
    if (canEdit() && m_store) setShowAddTransaction(true);
}

// Links of the application's URL scheme and notification routes: both move the application to a
// place named from outside the current screen, and only while editing is allowed.

void AppModel::openURL(const QUrl& url)
{
    const auto parts = appLinkParts(url, shared::sharedURLScheme());
    if (!parts) return;
    bringToFront();
    // Links come from any program that can open a URL: they only ever name a place to show. The
    // one that started the application waits for the session and the account, as every link does.
    const auto link = appLinkTarget(*parts);
    if (!link) return;
    m_openings->addLink(appLinkRoute(*link));
}

void AppModel::showCard(const QString& id)
{
    // The id comes from a link or a notification: only a card of this account gets the focus; any
    // other id just shows the cards.
    Page page = Page::creditCards;
    bool known = false;
    if (m_store && m_store->state())
        for (const model::CreditLine& line : m_store->state()->creditLines)
            if (line.id == id) {
                known = true;
                if (line.type == model::CreditLineType::debitCard) page = Page::debitCards;
                else if (line.type != model::CreditLineType::creditCard) page = Page::otherCards;
                break;
            }
    showPage(page);
    setFocusCardID(known ? std::optional<QString>(id) : std::nullopt);
}

void AppModel::openArguments(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        const QUrl url(argument);
        if (url.scheme() == shared::sharedURLScheme()) openURL(url);
    }
}

void AppModel::openRoute(const NotificationRoute& route)
{
    bringToFront();
    showRoute(route);
}

void AppModel::showRoute(const NotificationRoute& route)
{
    using Kind = NotificationRoute::Kind;
    if (!canEdit()) return;
    switch (route.kind) {
    case Kind::card: showCard(route.payload); break;
    case Kind::installment: showPage(Page::installments); break;
    case Kind::markPaid: markPaidFromRoute(route.payload); break;  // runs on by itself
    case Kind::notifications:
        setSettingsSection(SettingsSection::notifications);
        openSettings();
        break;
    case Kind::adminAlerts:
        if (isAdminUser()) openAdminConsole(AdminPage::alerts);
        break;
    case Kind::bills: showPage(Page::bills); break;
    case Kind::budget: showPage(Page::budget); break;
    case Kind::spending: showPage(Page::transactions); break;
    case Kind::addEntry: setShowAddTransaction(true); break;
    case Kind::dashboard: showPage(Page::netWorth); break;
    case Kind::rewards: showPage(Page::rewards); break;
    case Kind::inbox: showPage(Page::captureInbox); break;
    case Kind::scanReceipt: {
        CaptureRequest request;
        request.receipt = true;
        setCapture(std::move(request));
        break;
    }
    case Kind::addCard: setAddForm(app::AddForm::card); break;
    case Kind::addAsset: setAddForm(app::AddForm::asset); break;
    }
}

QCoro::Task<bool> AppModel::markPaidFromRoute(QString key, QString due)
{
    QPointer<AppModel> self(this);
    if (!canEdit() || !m_store || !m_store->state()) co_return false;
    if (key.startsWith(u"card:")) {
        const QString id = key.mid(5);
        std::optional<model::CreditLineType> type;
        for (const model::CreditLine& line : m_store->state()->creditLines)
            if (line.id == id) type = line.type;
        if (!type) co_return false;
        const bool marked = co_await markItemPaid(key, due);
        if (!self) co_return marked;
        showPage(type == model::CreditLineType::debitCard ? Page::debitCards : Page::creditCards);
        setFocusCardID(id);
        co_return marked;
    }
    if (key.startsWith(u"bill:")) {
        const bool marked = co_await markItemPaid(key);
        if (!self) co_return marked;
        showPage(Page::bills);
        co_return marked;
    }
    co_return false;
}

}  // namespace pennrook::app
