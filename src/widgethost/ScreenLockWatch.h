#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>

class QDBusMessage;

namespace pennrook::widgethost {

// Whether the screen is locked, so that the widgets, which stay on the desktop behind a lock
// screen, can mask their amounts meanwhile. Heard from logind (the session's Lock and Unlock) and
// from the screen saver (ActiveChanged); locked while either says so. Only the services' current
// owners are heard, so another program can neither mask nor unmask. Both are also asked once at the
// start (the session's LockedHint, the saver's GetActive), so a host started behind a locked screen
// masks at once; an answer that comes after a change was heard is older than that change and is
// dropped.
class ScreenLockWatch : public QObject {
    Q_OBJECT
public:
    ScreenLockWatch(const QDBusConnection& systemBus, const QDBusConnection& sessionBus, QObject* parent = nullptr);

    // Subscribes, asks the screen saver whether it is active and looks up this process's logind
    // session and whether it is locked (the answers come later).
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
    // Asks `call` and hands a Boolean answer to `apply`, unless `heard` changed meanwhile.
    void ask(QDBusConnection& bus, const QDBusMessage& call, const int& heard, void (ScreenLockWatch::*apply)(bool));
    void applySessionLocked(bool locked) { update(locked, m_saverActive); }
    void applySaverActive(bool active) { update(m_sessionLocked, active); }

    QDBusConnection m_system;
    QDBusConnection m_session;
    QString m_sessionPath;
    bool m_sessionLocked = false;
    bool m_saverActive = false;
    bool m_started = false;
    // Changes heard from each service, so that a later answer to the start's question is dropped.
    int m_sessionHeard = 0;
    int m_saverHeard = 0;
};

}  // namespace pennrook::widgethost
