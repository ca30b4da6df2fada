/*
 * Turns clicks on notifications into routes, or into opening the admin console. Clicks from the
 * notification layer enter at onAction and the agent's reminder clicks at onReminderClick; both
 * pass a route to handOver, which puts it where it waits until it can act. Admin events go through
 * a coroutine instead, which refreshes the account before it opens anything. The model and the
 * scheduler are held by QPointer, so each use has to allow for their being gone.
 */
#include "app/NotificationResponder.h"

#include "app/OpeningHandOver.h"
#include "app/ReminderScheduler.h"
#include "interface/AdminPageTable.h"
#include "model/reminders/ReminderRequest.h"
#include "platform/AccountGeneration.h"
#include "server/SessionStore.h"

#include <QtCore/QHash>
#include <QtGui/QGuiApplication>

namespace pennrook::app {

namespace {

// These keys must match what the poster of a notification writes, letter for letter. A missing key
// reads as an empty string, which routeKind does not know, so the click leads nowhere.
const QString kRouteKey = QStringLiteral("route");
const QString kRouteValueKey = QStringLiteral("routeValue");
const QString kItemKey = QStringLiteral("itemKey");
const QString kAdminEventKey = QStringLiteral("adminEvent");
const QString kDestinationKey = QStringLiteral("destination");

}  // namespace

NotificationResponder::NotificationResponder(platform::DesktopNotifications& notifications,
                                             RemotePushService& push, QObject* parent)
    : QObject(parent), m_notifications(notifications), m_push(push)
{
    connect(&m_notifications, &platform::DesktopNotifications::actionInvoked, this, &NotificationResponder::onAction);
    // Only admin events are kept back while the application is in front; the reminders show always.
    m_notifications.setPresentationFilter([self = QPointer<NotificationResponder>(this)](
                                              const platform::NotificationRequest& request) {
        if (!isAdminEvent(request)) return true;
        if (QGuiApplication::applicationState() != Qt::ApplicationActive) return true;
        // The filter is kept by the notification layer, so it holds a guarded pointer instead of
        // this. Once the responder is gone, admin events are held back while the application is
        // active.
        return self && self->adminPresentation();
    });
}

bool NotificationResponder::isAdminEvent(const platform::NotificationRequest& request)
{
    return request.userInfo.value(kAdminEventKey) == u"true";
}

std::optional<NotificationRoute::Kind> NotificationResponder::routeKind(const QString& rawValue)
{
    using Kind = NotificationRoute::Kind;
    // Names match exactly, case included. The agent's reminders have their own table in
    // reminderRoute, where the receipt scan is called "scan" and not "scanReceipt".
    static const QHash<QString, Kind> kinds = {
        {QStringLiteral("card"), Kind::card},
        {QStringLiteral("installment"), Kind::installment},
        {QStringLiteral("markPaid"), Kind::markPaid},
        {QStringLiteral("notifications"), Kind::notifications},
        {QStringLiteral("adminAlerts"), Kind::adminAlerts},
        {QStringLiteral("bills"), Kind::bills},
        {QStringLiteral("budget"), Kind::budget},
        {QStringLiteral("spending"), Kind::spending},
        {QStringLiteral("addEntry"), Kind::addEntry},
        {QStringLiteral("dashboard"), Kind::dashboard},
        {QStringLiteral("rewards"), Kind::rewards},
        {QStringLiteral("inbox"), Kind::inbox},
        {QStringLiteral("scanReceipt"), Kind::scanReceipt},
        {QStringLiteral("addCard"), Kind::addCard},
        {QStringLiteral("addAsset"), Kind::addAsset},
    };
    const auto found = kinds.constFind(rawValue);
    if (found == kinds.constEnd()) return std::nullopt;
    return *found;
}

std::optional<NotificationRoute> NotificationResponder::routeFor(const platform::NotificationRequest& request,
                                                                 const QString& actionKey)
{
    using Kind = NotificationRoute::Kind;
    // Mark paid takes its item from "itemKey" and ignores the route. The key is passed on whole,
    // as "bill:7" and not "7", because OpeningHandOver::payableName tells bills from cards by the
    // prefix.
    if (actionKey == QLatin1String(kMarkPaidAction)) {
        const QString key = request.userInfo.value(kItemKey);
        if (!key.startsWith(u"bill:") && !key.startsWith(u"card:")) return std::nullopt;
        return NotificationRoute{Kind::markPaid, key};
    }
    if (actionKey != QLatin1String(platform::DesktopNotifications::kDefaultAction)) return std::nullopt;
    const auto kind = routeKind(request.userInfo.value(kRouteKey));
    if (!kind) return std::nullopt;
    const QString value = request.userInfo.value(kRouteValueKey);
    // The routes with a payload name nothing without one.
    if ((*kind == Kind::card || *kind == Kind::installment || *kind == Kind::markPaid) && value.isEmpty())
        return std::nullopt;
    return NotificationRoute{*kind, value};
}

void NotificationResponder::setReminders(ReminderScheduler* reminders) { m_reminders = reminders; }

NotificationRoute NotificationResponder::reminderRoute(const QString& route)
{
    using Kind = NotificationRoute::Kind;
    // 5 and 12 are the lengths of the prefixes with their colon: "installment:x9" leads to
    // installment with the payload "x9".
    if (route.startsWith(u"card:")) return {Kind::card, route.mid(5)};
    if (route.startsWith(u"installment:")) return {Kind::installment, route.mid(12)};
    static const QHash<QString, Kind> whole = {
        {QStringLiteral("adminAlerts"), Kind::adminAlerts}, {QStringLiteral("bills"), Kind::bills},
        {QStringLiteral("budget"), Kind::budget},           {QStringLiteral("spending"), Kind::spending},
        {QStringLiteral("addEntry"), Kind::addEntry},       {QStringLiteral("dashboard"), Kind::dashboard},
        {QStringLiteral("rewards"), Kind::rewards},         {QStringLiteral("inbox"), Kind::inbox},
        {QStringLiteral("scan"), Kind::scanReceipt},        {QStringLiteral("addCard"), Kind::addCard},
        {QStringLiteral("addAsset"), Kind::addAsset},
    };
    return {whole.value(route, Kind::notifications), QString()};
}

void NotificationResponder::onReminderClick(const QString& account, const QString& action,
                                            const platform::AgentRequest& request)
{
    // A reminder belongs to an account, so a click that names none is dropped before any action is
    // looked at.
    if (account.isEmpty()) return;
    using Kind = NotificationRoute::Kind;
    if (action == model::reminders::snoozeAction) {
        // The copy goes to the agent for the account whose reminders it holds now.
        if (m_reminders && account == m_reminders->currentAccount()) m_reminders->snooze(account, request);
        // Returns even when nothing was snoozed, so that a snooze click never opens the reminder's
        // route.
        return;
    }
    if (action == model::reminders::markPaidAction) {
        // The item and its due value travel together to markPaidFromRoute; a request without a due
        // value gives an empty one. With no item to mark, the click opens the notification
        // settings.
        handOver(account, request.pay ? NotificationRoute{Kind::markPaid, *request.pay, request.payDue.value_or(QString())}
                                      : NotificationRoute{Kind::notifications, {}});
        return;
    }
    handOver(account, reminderRoute(request.route));
}

// The name alone is not enough: a page whose row does not let a notice open it leads to the alerts
// page as well.
AdminPage NotificationResponder::adminPageFor(const std::optional<QString>& destination)
{
    // A page whose row says a notice opens it, named exactly; the notifications for any other.
    if (destination)
        for (const AdminPageRow& row : adminPageRows())
            if (row.noticeOpens && *destination == QLatin1StringView(row.raw)) return row.page;
    return AdminPage::alerts;
}

bool NotificationResponder::adminPresentation() const
{
    if (!m_push.adminAlertsEnabled()) return false;
    if (!m_model) return false;
    const auto& account = m_model->session().account();
    // Both the account and its isAdmin value can be unset, and either one counts as not being an
    // administrator.
    return account && account->isAdmin.value_or(false);
}

void NotificationResponder::onAction(const platform::NotificationRequest& request, const QString& actionKey)
{
    // Admin events are sorted out first because they carry a destination, not a route. On them any
    // action other than the default one does nothing.
    if (isAdminEvent(request)) {
        if (actionKey != QLatin1String(platform::DesktopNotifications::kDefaultAction)) return;
        const QString destination = request.userInfo.value(kDestinationKey);
        // The task is not awaited here: it goes on after onAction has returned, which is why it
        // gets a guarded pointer. An empty destination becomes none, and adminPageFor then picks
        // the alerts page.
        openAdminEventIn(QPointer<NotificationResponder>(this),
                         destination.isEmpty() ? std::nullopt : std::optional<QString>(destination));
        return;
    }
    // Ordinary notifications lead where the agent's clicks and the links lead: into the openings,
    // for whoever is signed in.
    if (auto route = routeFor(request, actionKey)) handOver(std::nullopt, std::move(*route));
}

// A hand-over function that is set takes the click even when there is a model. With neither of
// them the click is dropped.
void NotificationResponder::handOver(std::optional<QString> account, NotificationRoute route)
{
    if (m_handOver) m_handOver(std::move(account), std::move(route));
    else if (m_model) m_model->openings().add(std::move(account), std::move(route));
}

// Static, so that nothing after the wait depends on this: the responder may be destroyed while the
// account is refreshed.
QCoro::Task<> NotificationResponder::openAdminEventIn(QPointer<NotificationResponder> self,
                                                      std::optional<QString> destination)
{
    co_await self->openAdminEvent(std::move(destination));
    // Emitted for every outcome while the responder lives, so it says that the handling is over,
    // not that the console was opened.
    if (self) Q_EMIT self->adminEventHandled();
}

QCoro::Task<> NotificationResponder::openAdminEvent(std::optional<QString> destination)
{
    // A local guarded copy, because the model and this object can both go away during the refresh.
    // After the wait only locals and a static function are used.
    QPointer<AppModel> model = m_model;
    if (!model || model->isDemo()) co_return;
    // Taken before the wait and compared after the binding, so a change of account anywhere in
    // between, the binding included, ends the click without opening the console.
    const quint64 generation = platform::currentAccountGeneration();
    co_await model->session().refreshAccount();
    if (!model) co_return;
    model->bindAccount();
    if (platform::currentAccountGeneration() != generation || !model->canEdit()) co_return;
    // Read only now, after the refresh, so that administrator rights withdrawn since the
    // notification was shown are noticed.
    const auto& account = model->session().account();
    if (!account || !account->isAdmin.value_or(false)) co_return;
    model->bringToFront();
    model->openAdminConsole(adminPageFor(destination));
}

}  // namespace pennrook::app

#include "moc_NotificationResponder.cpp"
