#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>

namespace pennrook::widgethost {

// Whether the screen is locked, so that the widgets, which stay on the desktop behind a lock
// screen, can mask their amounts meanwhile. Heard from logind (the session's Lock and Unlock) and
// from the screen saver (ActiveChanged); locked while either says so. Only the services' current
// owners are heard, so another program can neither mask nor unmask.
class ScreenLockWatch : public QObject {
    Q_OBJECT
public:
    ScreenLockWatch(const QDBusConnection& systemBus, const QDBusConnection& sessionBus, QObject* parent = nullptr);

    // Subscribes and looks up this process's logind session (the answer comes later).
    void start();

    bool isLocked() const { return m_sessionLocked || m_saverActive; }
    QString sessionPath() const { return m_sessionPath; }

Q_SIGNALS:
    void lockedChanged(bool locked);
    // logind named the session (tests wait for it).
    void sessionFound();

private Q_SLOTS:
    void onSessionLock();
    void onSessionUnlock();
    void onScreenSaverActive(bool active);

private:
    void update(bool sessionLocked, bool saverActive);

    QDBusConnection m_system;
    QDBusConnection m_session;
    QString m_sessionPath;
    bool m_sessionLocked = false;
    bool m_saverActive = false;
    bool m_started = false;
};

}  // namespace pennrook::widgethost
