#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusVirtualObject>

namespace testsupport {

// A stand-in for logind on a private system bus: hands out delay inhibitors (a pipe whose far end
// it keeps, as logind does, so it sees when the holder lets go), names one session for everybody,
// and sends the signals of sleep, session lock and a session losing the seat. Also plays the screen
// saver when published on a session bus with `publishScreenSaver`.
class FakeLogind : public QDBusVirtualObject {
    Q_OBJECT
public:
    static constexpr const char* kSessionPath = "/org/freedesktop/login1/session/_31";

    struct Inhibit {
        QString what;
        QString who;
        QString why;
        QString mode;
    };

    explicit FakeLogind(QDBusConnection bus);
    ~FakeLogind() override;
    bool publish();

    QList<Inhibit> inhibits;
    // What the session's LockedHint property answers (a locker sets it while the screen is locked).
    bool lockedHint = false;
    // Whether anybody still holds the newest inhibitor handed out (checked on the spot, without
    // waiting for the event loop).
    bool inhibitorHeld() const;

    void prepareForSleep(bool start);
    void lockSession();
    void unlockSession();
    void setSessionActive(bool active);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection m_bus;
    int m_inhibitorReadEnd = -1;
};

// A stand-in for the screen saver on a private session bus.
class FakeScreenSaver : public QDBusVirtualObject {
    Q_OBJECT
public:
    explicit FakeScreenSaver(QDBusConnection bus);
    bool publish();
    // Sends ActiveChanged; GetActive answers it from then on.
    void setActive(bool active);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    bool active = false;

private:
    QDBusConnection m_bus;
};

}  // namespace testsupport
