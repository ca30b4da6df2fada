#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>

namespace testsupport {

// A stand-in for the desktop's notification server: owns "org.freedesktop.Notifications" on the
// connection it is given, numbers what it is asked to show, and clicks or closes notifications
// when the test says so, with the signals the real servers send: as the desktop's server does, to
// the connection that posted the notification last (nobody else hears of it).
class FakeNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        uint id = 0;
        QString appName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        QString appIcon;
        QString client;  // the unique bus name of who asked
    };

    explicit FakeNotificationServer(QDBusConnection bus);
    // Takes the name and publishes the object; false when the bus refused.
    bool publish();
    void unpublish();

    QList<Shown> shown;        // every Notify, in order
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};  // GetCapabilities
    QList<uint> closeRequests;  // every CloseNotification
    QList<uint> open() const { return m_open; }
    QString uniqueName() const { return m_bus.baseService(); }

    // The user clicks; the server reports it (and, as real servers do, then closes the notification
    // when `thenClose`).
    void invoke(uint id, const QString& actionKey, bool thenClose = true);
    void closeByUser(uint id);

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();

private:
    void sendClosed(uint id, uint reason);
    QDBusMessage signalFor(uint id, const QString& name) const;

    QDBusConnection m_bus;
    QList<uint> m_open;
    QHash<uint, QString> m_clients;  // number -> the connection that posted it last
    uint m_next = 0;
};

}  // namespace testsupport
