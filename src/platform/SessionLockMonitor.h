#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusUnixFileDescriptor>

class QDBusMessage;

namespace pennrook::platform {

// Tells when the app should lock because the person may walk away from it: the computer is about
// to sleep, the session is locked or switched away from, or the screen saver starts.
//
// Sleep comes from logind's PrepareForSleep. To lock before the computer actually sleeps, the
// monitor holds a delay inhibitor: logind waits (up to its own limit) until it is released, and it
// is released only after every receiver of `lockRequested` has returned. A new one is taken when
// the computer wakes. The session's Lock signal and its Active property (false when another
// session takes the seat) come from logind too; the screen saver's ActiveChanged from the session
// bus. Each is heard only from the current owner of the service's name, so no other program can
// lock the app or make it hold the computer awake.
//
// Lives on the GUI thread; receivers of `lockRequested` must do their locking synchronously.
class SessionLockMonitor : public QObject {
    Q_OBJECT
public:
    enum class Reason { sleep, sessionLocked, sessionInactive, screenSaver };
    Q_ENUM(Reason)

    static constexpr const char* kLogindService = "org.freedesktop.login1";
    static constexpr const char* kLogindPath = "/org/freedesktop/login1";
    static constexpr const char* kManagerInterface = "org.freedesktop.login1.Manager";
    static constexpr const char* kSessionInterface = "org.freedesktop.login1.Session";
    static constexpr const char* kScreenSaverService = "org.freedesktop.ScreenSaver";
    static constexpr const char* kScreenSaverPath = "/org/freedesktop/ScreenSaver";
    static constexpr const char* kScreenSaverInterface = "org.freedesktop.ScreenSaver";

    SessionLockMonitor(const QDBusConnection& systemBus, const QDBusConnection& sessionBus, QObject* parent = nullptr);
    ~SessionLockMonitor() override;

    // Subscribes, takes the sleep inhibitor and looks up this process's session (asynchronously:
    // `holdsSleepInhibitor` and `sessionPath` fill in when logind answers).
    void start();

    bool holdsSleepInhibitor() const { return m_inhibitor.isValid(); }
    QString sessionPath() const { return m_sessionPath; }

Q_SIGNALS:
    void lockRequested(pennrook::platform::SessionLockMonitor::Reason reason);
    // logind answered one of the start-up requests (tests wait for it).
    void stateChanged();

private Q_SLOTS:
    void onPrepareForSleep(bool start);
    void onSessionLock();
    void onSessionProperties(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void onScreenSaverActive(bool active);

private:
    void takeInhibitor();
    void findSession();
    void watchSession(const QString& path);

    QDBusConnection m_system;
    QDBusConnection m_session;
    QDBusUnixFileDescriptor m_inhibitor;
    bool m_inhibitPending = false;
    QString m_sessionPath;
    bool m_started = false;
};

}  // namespace pennrook::platform
