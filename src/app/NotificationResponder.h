#pragma once

#include "app/AppModel.h"
#include "interface/NotificationRoute.h"
#include "app/RemotePushService.h"
#include "interface/AdminPage.h"
#include "platform/DesktopNotifications.h"
#include "platform/ReminderAgentProtocol.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::app {

class ReminderScheduler;

// The application's side of the desktop notifications: what a click on one of ours does, and which
// of ours are shown while the application is in front.
//
// The notification layer hands on only answers from the notification server that numbered the
// notification and only for numbers this process was given, so what arrives here was clicked by the
// user on a notification we posted. Its route goes into the model's openings, as the agent's
// clicks and the links do, and waits there until it can act.
//
// What a notification carries in its user information (set by whoever posts it, in this process):
//   "route", "routeValue"      the route of a click on the notification itself (kind and payload)
//   "itemKey"                  with the action "pennrook.markPaid": the item ("bill:…" or "card:…")
//   "adminEvent" = "true"      an event of the administration console, with "destination"
class NotificationResponder : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kMarkPaidAction = "pennrook.markPaid";

    NotificationResponder(platform::DesktopNotifications& notifications, RemotePushService& push,
                          QObject* parent = nullptr);

    // The running model (none before it exists or after it went away: clicks then do nothing).
    void setModel(AppModel* model) { m_model = model; }
    // What snoozes a reminder (none: the snooze action does nothing).
    void setReminders(ReminderScheduler* reminders);
    // Where clicks go to wait until they can act: the model's openings unless this is set (tests
    // take them here). The account a reminder was made for (none for a notification of the
    // application's own) and the route it asks for.
    using HandOver = std::function<void(std::optional<QString> account, NotificationRoute route)>;
    void setHandOver(HandOver handOver) { m_handOver = std::move(handOver); }

    // A click on a reminder the agent showed, handed over by the agent. Snooze schedules a copy for
    // 09:00 the next day, for the account signed in here now only. Mark paid and a click on the
    // notification wait in the hand-over until the account the reminder was made for is loaded
    // and may be edited (the agent may have started the application for this very click), then act
    // as a route does; what then cannot be done is said in the window.
    void onReminderClick(const QString& account, const QString& action, const platform::AgentRequest& request);
    // Where a reminder's "route" value leads; anything unknown (and none) opens the notification
    // settings.
    static NotificationRoute reminderRoute(const QString& route);

    static bool isAdminEvent(const platform::NotificationRequest& request);
    // The route of an answer; none for an action we do not know or a route that names nothing.
    static std::optional<NotificationRoute> routeFor(const platform::NotificationRequest& request,
                                                     const QString& actionKey);
    static AdminPage adminPageFor(const std::optional<QString>& destination);
    static std::optional<NotificationRoute::Kind> routeKind(const QString& rawValue);

    // Whether an admin event is shown while the application is in front: only with admin alerts on
    // and for a signed-in administrator.
    bool adminPresentation() const;
    // A click on an admin event: refresh the account, bind again, then open the console on the
    // destination when the same account is still signed in, may edit and is an administrator.
    QCoro::Task<> openAdminEvent(std::optional<QString> destination);

Q_SIGNALS:
    // An admin event's click has been handled (tests wait for it).
    void adminEventHandled();

private:
    void onAction(const platform::NotificationRequest& request, const QString& actionKey);
    void handOver(std::optional<QString> account, NotificationRoute route);
    static QCoro::Task<> openAdminEventIn(QPointer<NotificationResponder> self, std::optional<QString> destination);

    platform::DesktopNotifications& m_notifications;
    RemotePushService& m_push;
    QPointer<AppModel> m_model;
    QPointer<ReminderScheduler> m_reminders;
    HandOver m_handOver;
};

}  // namespace pennrook::app
