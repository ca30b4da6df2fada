#include "widgethost/ScreenLockWatch.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusPendingCallWatcher>

namespace pennrook::widgethost {

namespace {
const char* const kLockWatchLogind = "org.freedesktop.login1";
const char* const kLockWatchManagerPath = "/org/freedesktop/login1";
const char* const kLockWatchManager = "org.freedesktop.login1.Manager";
const char* const kLockWatchSession = "org.freedesktop.login1.Session";
}  // namespace

ScreenLockWatch::ScreenLockWatch(const QDBusConnection& systemBus, const QDBusConnection& sessionBus, QObject* parent)
    : QObject(parent), m_system(systemBus), m_session(sessionBus)
{
}

void ScreenLockWatch::start()
{
    if (m_started) return;
    m_started = true;
    if (m_session.isConnected())
        m_session.connect(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                          QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
                          SLOT(onScreenSaverActive(bool)));
    if (!m_system.isConnected()) return;
    // Our own session: the one the environment names, else the one logind files this process under.
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    const QString logind = QString::fromLatin1(kLockWatchLogind);
    QDBusMessage call = QDBusMessage::createMethodCall(
        logind, QString::fromLatin1(kLockWatchManagerPath), QString::fromLatin1(kLockWatchManager),
        id.isEmpty() ? QStringLiteral("GetSessionByPID") : QStringLiteral("GetSession"));
    if (id.isEmpty()) call << uint(QCoreApplication::applicationPid());
    else call << id;
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call, 10000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, logind](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
        const QString path = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
        if (path.isEmpty() || !m_sessionPath.isEmpty()) return;
        m_sessionPath = path;
        const QString session = QString::fromLatin1(kLockWatchSession);
        m_system.connect(logind, path, session, QStringLiteral("Lock"), this, SLOT(onSessionLock()));
        m_system.connect(logind, path, session, QStringLiteral("Unlock"), this, SLOT(onSessionUnlock()));
        Q_EMIT sessionFound();
    });
}

void ScreenLockWatch::onSessionLock() { update(true, m_saverActive); }
void ScreenLockWatch::onSessionUnlock() { update(false, m_saverActive); }
void ScreenLockWatch::onScreenSaverActive(bool active) { update(m_sessionLocked, active); }

void ScreenLockWatch::update(bool sessionLocked, bool saverActive)
{
    const bool was = isLocked();
    m_sessionLocked = sessionLocked;
    m_saverActive = saverActive;
    if (isLocked() != was) Q_EMIT lockedChanged(isLocked());
}

}  // namespace pennrook::widgethost

#include "moc_ScreenLockWatch.cpp"
