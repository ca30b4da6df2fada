#include "agent/ReminderAgent.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusServiceWatcher>

#include <algorithm>
#include <cstdio>

namespace pennrook::agent {

namespace {

namespace Bus = platform::ReminderAgentBus;

// What the agent keeps with a shown notification, so a click can hand the reminder back whole.
const QString kAccountInfo = QStringLiteral("account");
const QString kRequestInfo = QStringLiteral("request");
// Clicks waiting for the application; more than this and the oldest go.
constexpr qsizetype kMostWaitingClicks = 20;

// The reminder a shown notification keeps, as the bus carries it (without its actions).
QVariantMap keptRequest(const platform::NotificationRequest& shown)
{
    const QJsonObject kept = QJsonDocument::fromJson(shown.userInfo.value(kRequestInfo).toUtf8()).object();
    QVariantMap map = kept.toVariantMap();
    // JSON keeps numbers as doubles; the time goes back as the whole milliseconds it was.
    map.insert(QStringLiteral("fireAt"), qint64(kept.value(QStringLiteral("fireAt")).toDouble()));
    return map;
}

bool matchesAny(const QString& id, const QStringList& prefixes)
{
    return std::any_of(prefixes.cbegin(), prefixes.cend(),
                       [&id](const QString& prefix) { return !prefix.isEmpty() && id.startsWith(prefix); });
}

void soonestFirst(QList<platform::AgentRequest>& requests)
{
    std::stable_sort(requests.begin(), requests.end(),
                     [](const platform::AgentRequest& a, const platform::AgentRequest& b) { return a.fireAt < b.fireAt; });
}

}  // namespace

ReminderAgent::ReminderAgent(QDBusConnection sessionBus, platform::DesktopNotifications& notifications,
                             platform::Timers& timers, ReminderStore store, QString appProgram, QObject* parent)
    : QObject(parent),
      m_bus(std::move(sessionBus)),
      m_notifications(notifications),
      m_timers(timers),
      m_store(std::move(store)),
      m_appProgram(std::move(appProgram))
{
    Bus::registerTypes();
    connect(&m_notifications, &platform::DesktopNotifications::actionInvoked, this, &ReminderAgent::onAction);
    connect(&m_notifications, &platform::DesktopNotifications::deliveredChanged, this, &ReminderAgent::keepShown);
    auto* appWatcher = new QDBusServiceWatcher(QString::fromLatin1(Bus::kAppService), m_bus,
                                               QDBusServiceWatcher::WatchForRegistration, this);
    connect(appWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        m_appStarted = false;
        deliverClicks();
    });
}

ReminderAgent::~ReminderAgent()
{
    if (!m_published) return;
    m_bus.unregisterService(QString::fromLatin1(Bus::kService));
    m_bus.unregisterObject(QString::fromLatin1(Bus::kPath));
}

bool ReminderAgent::start()
{
    // The name first: the agent that holds it is the one that shows the reminders and keeps their
    // files. A second one (started by hand, or by the desktop's autostart beside the service
    // manager) must neither show what the first already showed nor touch the files under it.
    // Nothing is dispatched to the object before the event loop runs, so the calls that arrive
    // find the pending list loaded.
    if (!m_bus.isConnected()) return false;
    if (!m_bus.registerObject(QString::fromLatin1(Bus::kPath), this, QDBusConnection::ExportScriptableSlots))
        return false;
    if (!m_bus.registerService(QString::fromLatin1(Bus::kService))) {
        m_bus.unregisterObject(QString::fromLatin1(Bus::kPath));
        return false;
    }
    m_published = true;
    m_pending = m_store.loadAll();
    for (auto& requests : m_pending) soonestFirst(requests);
    // Read before anything is shown: what is written from now on keeps them until they are taken
    // over.
    m_earlier = m_store.loadShown();
    fireDue();
    takeOverShown();
    return true;
}

QCoro::Task<> ReminderAgent::takeOverShown()
{
    QPointer<ReminderAgent> self(this);
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    QDBusPendingCall asking = m_bus.asyncCall(ask, 10000);
    const QDBusMessage answer = co_await asking;
    if (!self) co_return;
    m_busId = answer.type() == QDBusMessage::ReplyMessage ? answer.arguments().value(0).toString() : QString();
    // Server names are given anew on every bus: on another one (the next session) nothing the
    // earlier agent showed is on screen any more.
    if (m_busId.isEmpty() || m_earlier.bus != m_busId) m_earlier.shown.clear();
    while (!m_earlier.shown.isEmpty()) {
        const ShownReminder earlier = m_earlier.shown.constFirst();
        // In the old one's place, so that its clicks come here; gone when that server went.
        auto taking = m_notifications.takeOver(notificationFor(earlier.account, earlier.request),
                                               {earlier.number, earlier.server});
        const auto taken = co_await taking;
        if (!self) co_return;
        if (!taken)
            std::fprintf(stderr, "pennrook-reminders: %s was not taken over: %s\n", qPrintable(earlier.request.id),
                         qPrintable(taken.error().detail));
        // Cleared meanwhile, or taken: either way no longer the earlier agent's.
        m_earlier.shown.removeIf([&earlier](const ShownReminder& e) { return e.request.id == earlier.request.id; });
    }
    keepShown();
    Q_EMIT tookOver();
}

void ReminderAgent::watchSleep(const QDBusConnection& systemBus)
{
    QDBusConnection(systemBus).connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                       QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
}

void ReminderAgent::onPrepareForSleep(bool starting)
{
    if (!starting) fireDue();
}

QList<platform::AgentRequest> ReminderAgent::pending(const QString& account) const { return m_pending.value(account); }

bool ReminderAgent::store(const QString& account, QList<platform::AgentRequest> requests)
{
    soonestFirst(requests);
    if (auto saved = m_store.save(account, requests); !saved) {
        if (calledFromDBus()) sendErrorReply(QString::fromLatin1(Bus::kStorageError), saved.error());
        return false;
    }
    if (requests.isEmpty())
        m_pending.remove(account);
    else
        m_pending.insert(account, std::move(requests));
    return true;
}

void ReminderAgent::Replace(const QString& account, const QStringList& prefixes, const QList<QVariantMap>& requests)
{
    QList<platform::AgentRequest> incoming;
    QStringList incomingIds;
    for (const QVariantMap& map : requests) {
        auto request = platform::AgentRequest::fromMap(map);
        if (!request) continue;
        incomingIds.append(request->id);
        incoming.append(std::move(*request));
    }
    QList<platform::AgentRequest> kept;
    for (const platform::AgentRequest& request : m_pending.value(account))
        if (!matchesAny(request.id, prefixes) && !incomingIds.contains(request.id)) kept.append(request);
    kept += incoming;
    if (store(account, std::move(kept))) fireDue();
}

void ReminderAgent::Remove(const QString& account, const QStringList& ids, const QStringList& prefixes)
{
    QList<platform::AgentRequest> kept;
    for (const platform::AgentRequest& request : m_pending.value(account))
        if (!ids.contains(request.id) && !matchesAny(request.id, prefixes)) kept.append(request);
    if (store(account, std::move(kept))) arm();
}

void ReminderAgent::Clear(const QString& account)
{
    const QStringList accounts = account.isEmpty() ? m_pending.keys() : QStringList{account};
    for (const QString& each : accounts) store(each, {});
    m_notifications.removeDelivered([&account](const platform::NotificationRequest& shown) {
        return account.isEmpty() || shown.userInfo.value(kAccountInfo) == account;
    });
    // What the earlier agent showed for the account is not brought back.
    m_earlier.shown.removeIf([&account](const ShownReminder& e) { return account.isEmpty() || e.account == account; });
    keepShown();
    // A click still waiting for the application acts for the account too ("Mark as Paid"): it goes.
    m_clicks.removeIf([&account](const Click& click) { return account.isEmpty() || click.account == account; });
    arm();
}

QList<QVariantMap> ReminderAgent::Pending(const QString& account)
{
    QList<QVariantMap> out;
    for (const platform::AgentRequest& request : m_pending.value(account)) out.append(request.toMap());
    return out;
}

void ReminderAgent::fireDue()
{
    const QDateTime now = m_timers.now();
    const QDateTime oldestShown = now.addSecs(-std::chrono::seconds(kMissedGrace).count());
    const QStringList accounts = m_pending.keys();
    for (const QString& account : accounts) {
        QList<platform::AgentRequest> due;
        QList<platform::AgentRequest> later;
        for (const platform::AgentRequest& request : m_pending.value(account))
            (request.fireAt <= now ? due : later).append(request);
        if (due.isEmpty()) continue;
        // Off the list (and the disk) first: a crash after this shows it never rather than twice.
        if (!store(account, std::move(later))) continue;
        for (const platform::AgentRequest& request : std::as_const(due))
            if (request.fireAt >= oldestShown) post(account, request);
    }
    arm();
}

void ReminderAgent::arm()
{
    m_timer.reset();
    std::optional<QDateTime> next;
    for (const auto& requests : std::as_const(m_pending))
        if (!requests.isEmpty() && (!next || requests.constFirst().fireAt < *next)) next = requests.constFirst().fireAt;
    if (!next) return;
    const qint64 untilNext = std::max<qint64>(0, m_timers.now().msecsTo(*next));
    const qint64 wait = std::min<qint64>(untilNext, std::chrono::milliseconds(kLongestWait).count());
    m_timer = m_timers.start(std::chrono::milliseconds(wait), [this] { fireDue(); });
}

void ReminderAgent::post(const QString& account, const platform::AgentRequest& request)
{
    m_notifications.post(notificationFor(account, request));
}

platform::NotificationRequest ReminderAgent::notificationFor(const QString& account, const platform::AgentRequest& request)
{
    platform::NotificationRequest shown;
    shown.identifier = request.id;
    shown.title = request.title;
    shown.body = request.body;
    shown.timeSensitive = request.timeSensitive;
    for (qsizetype i = 0; i + 1 < request.actions.size(); i += 2)
        shown.actions.append(platform::NotificationAction{request.actions[i], request.actions[i + 1]});
    QVariantMap kept = request.toMap();
    kept.remove(QStringLiteral("actions"));
    shown.userInfo.insert(kAccountInfo, account);
    shown.userInfo.insert(kRequestInfo, QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(kept)).toJson(QJsonDocument::Compact)));
    return shown;
}

std::optional<ShownReminder> ReminderAgent::shownReminder(const platform::NotificationRequest& shown)
{
    auto request = platform::AgentRequest::fromMap(keptRequest(shown));
    const QString account = shown.userInfo.value(kAccountInfo);
    if (!request || account.isEmpty()) return std::nullopt;
    request->actions.clear();
    for (const platform::NotificationAction& action : shown.actions) request->actions << action.key << action.label;
    return ShownReminder{account, std::move(*request), 0, {}};
}

void ReminderAgent::keepShown()
{
    // Known only once the bus said who it is: until then the file keeps what the last agent wrote.
    if (m_busId.isEmpty()) return;
    ShownReminders now{m_busId, m_earlier.shown};
    for (const platform::NotificationRequest& shown : m_notifications.delivered()) {
        const auto number = m_notifications.serverNumber(shown.identifier);
        auto reminder = shownReminder(shown);
        if (!number || !reminder) continue;
        now.shown.removeIf([&shown](const ShownReminder& e) { return e.request.id == shown.identifier; });
        reminder->number = number->number;
        reminder->server = number->server;
        now.shown.append(std::move(*reminder));
    }
    if (auto saved = m_store.saveShown(now); !saved)
        std::fprintf(stderr, "pennrook-reminders: what is shown could not be kept: %s\n", qPrintable(saved.error()));
}

void ReminderAgent::onAction(const platform::NotificationRequest& request, const QString& actionKey)
{
    const QString account = request.userInfo.value(kAccountInfo);
    m_clicks.append(Click{account, actionKey, keptRequest(request)});
    while (m_clicks.size() > kMostWaitingClicks) m_clicks.removeFirst();
    deliverClicks();
}

void ReminderAgent::deliverClicks()
{
    if (m_delivering || m_clicks.isEmpty()) return;
    deliverClicksWhenAppRuns();
}

QCoro::Task<> ReminderAgent::deliverClicksWhenAppRuns()
{
    m_delivering = true;
    QPointer<ReminderAgent> self(this);
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << QString::fromLatin1(Bus::kAppService);
    QDBusPendingCall asking = m_bus.asyncCall(ask, 10000);
    const QDBusMessage answer = co_await asking;
    if (!self) co_return;
    m_delivering = false;
    const bool running = answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
                         answer.arguments().constFirst().toBool();
    if (!running) {
        // Started once; its arrival on the bus delivers the clicks (see the watcher).
        if (!m_appStarted && !m_appProgram.isEmpty()) {
            m_appStarted = QProcess::startDetached(m_appProgram, {});
            if (!m_appStarted)
                std::fprintf(stderr, "pennrook-reminders: %s could not be started; the click waits for it\n",
                             qPrintable(m_appProgram));
        }
        co_return;
    }
    m_delivering = true;
    while (!m_clicks.isEmpty()) {
        const Click click = m_clicks.constFirst();
        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(Bus::kAppService), QString::fromLatin1(Bus::kAppPath),
                                                           QString::fromLatin1(Bus::kAppInterface), QStringLiteral("Invoke"));
        call << click.account << click.action << click.request;
        call.setAutoStartService(false);
        QDBusPendingCall handing = m_bus.asyncCall(call, 10000);
        const QDBusMessage handed = co_await handing;
        if (!self) co_return;
        if (handed.type() != QDBusMessage::ReplyMessage) {
            // Not taken (the application went, or is going): it waits for the next start.
            std::fprintf(stderr, "pennrook-reminders: the application did not take a click: %s\n",
                         qPrintable(handed.errorMessage()));
            break;
        }
        // Taken: off the list, wherever a clear or newer clicks have moved it meanwhile.
        for (qsizetype i = 0; i < m_clicks.size(); ++i)
            if (m_clicks[i].account == click.account && m_clicks[i].action == click.action && m_clicks[i].request == click.request) {
                m_clicks.removeAt(i);
                break;
            }
        Q_EMIT handedToApp(click.account, click.action);
    }
    m_delivering = false;
}

}  // namespace pennrook::agent

#include "moc_ReminderAgent.cpp"
#include "platform/JsonReader.h"
