#pragma once

#include "platform/Timers.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QDBusMessage;

namespace pennrook::platform {

struct NotificationAction {
    QString key;    // handed back when the user picks it
    QString label;  // shown on the button
    bool operator==(const NotificationAction&) const = default;
};

// One notification, under an identifier of ours ("pennrook.bill.…"). Posting the same identifier
// again replaces the shown notification.
struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    QList<NotificationAction> actions;
    // Kept in this process and handed back with the user's answer; never sent to the server.
    QMap<QString, QString> userInfo;
    // Shown even while the desktop holds back ordinary notices (a payment due today): posted with
    // the server's critical urgency.
    bool timeSensitive = false;
    bool operator==(const NotificationRequest&) const = default;
};

struct NotificationError {
    enum class Kind {
        notShown,     // the application's presentation filter kept it back
        unavailable,  // no notification server answered, or it refused
        superseded,   // removed or posted again while the server was being asked
    };
    Kind kind = Kind::unavailable;
    QString detail;
    bool operator==(const NotificationError&) const = default;
};

// Desktop notifications through the freedesktop notification server
// ("org.freedesktop.Notifications" on the session bus).
//
// The server numbers notifications itself and tells every listener of every click. So this layer
// keeps its own identifiers, remembers which number the server gave each one and which connection
// gave it, and hands an answer (ActionInvoked, NotificationClosed) on only when it comes from that
// connection and names a number this process was given: another program on the bus cannot click
// our notifications, and another application's notifications are not ours. When the server leaves
// the bus, its numbers mean nothing any more and are forgotten.
//
// The server cannot list what it shows, so "delivered" is what this process posted and the server
// has not reported closed. Notifications due later wait here, on the timers given (a reminder's
// date), and are posted when due. Lives on the GUI thread.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kInterface = "org.freedesktop.Notifications";
    // The action the server reports when the notification itself is clicked.
    static constexpr const char* kDefaultAction = "default";

    DesktopNotifications(const QDBusConnection& bus, QString applicationName, QString desktopEntry,
                         Timers& timers = Timers::system(), QObject* parent = nullptr);
    ~DesktopNotifications() override;

    // The process's notifications on the session bus, created on first use.
    static DesktopNotifications& shared();

    // Decides, at the moment of posting, whether a notification is shown at all (the application
    // keeps some back while it is in front). None: everything is shown.
    void setPresentationFilter(std::function<bool(const NotificationRequest&)> filter)
    {
        m_filter = std::move(filter);
    }

    QCoro::Task<std::expected<void, NotificationError>> post(NotificationRequest request);

    // Where the server shows a delivered notification: the number it gave and the unique bus name
    // of the server's connection that gave it.
    struct ServerNumber {
        uint number = 0;
        QString server;
        bool operator==(const ServerNumber&) const = default;
    };
    std::optional<ServerNumber> serverNumber(const QString& identifier) const;
    // Takes over a notification that an earlier process of ours posted and the same server still
    // shows under `shown`: posts it again in that notification's place, without a sound, so that
    // the server tells this process, the one that posted it last, of its clicks from now on. The
    // server answers a click to the connection that posted the notification, never to a name; so
    // a notification of a process that ended can only be answered once posted again. Fails as
    // `unavailable` when another server (or none) runs now: what the first showed is gone with it.
    QCoro::Task<std::expected<void, NotificationError>> takeOver(NotificationRequest request, ServerNumber shown);

    // Withdraws the delivered notifications of those identifiers.
    void remove(const QStringList& identifiers);
    // Withdraws every delivered notification for which `match` holds.
    void removeDelivered(const std::function<bool(const NotificationRequest&)>& match);
    void removeAllDelivered();
    QList<NotificationRequest> delivered() const;

    // Posts `request` at `when` (at once when that has passed); replaces a waiting one of the same
    // identifier.
    void schedule(NotificationRequest request, const QDateTime& when);
    void removePending(const QStringList& identifiers);
    void removeAllPending();
    QStringList pendingIdentifiers() const;

Q_SIGNALS:
    // The user clicked the notification (`kDefaultAction`) or one of its actions.
    void actionInvoked(const pennrook::platform::NotificationRequest& request, const QString& actionKey);
    void closed(const QString& identifier);
    // What `delivered` lists (or their numbers) changed.
    void deliveredChanged();

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey, const QDBusMessage& message);
    void onNotificationClosed(uint id, uint reason, const QDBusMessage& message);

private:
    struct Delivered {
        NotificationRequest request;
        QString issuer;  // unique bus name of the server connection that gave the number
    };
    QCoro::Task<std::expected<void, NotificationError>> show(NotificationRequest request, uint replaces, bool quietly);
    const Delivered* verified(uint id, const QDBusMessage& message) const;
    void close(uint id);
    void askToClose(uint id);
    void forget(uint id);
    void serverChanged();

    QDBusConnection m_bus;
    QString m_applicationName;
    QString m_desktopEntry;
    Timers& m_timers;
    std::function<bool(const NotificationRequest&)> m_filter;
    QHash<uint, Delivered> m_delivered;
    QHash<QString, uint> m_numbers;       // identifier -> server's number
    QHash<QString, quint64> m_postSerial;  // identifier -> the newest post or removal
    quint64 m_serial = 0;
    std::optional<bool> m_bodyMarkup;  // whether the current server reads bodies as markup, once asked
    struct Pending {
        NotificationRequest request;
        std::unique_ptr<TimerHandle> timer;
    };
    QHash<QString, std::shared_ptr<Pending>> m_pending;
};

}  // namespace pennrook::platform
