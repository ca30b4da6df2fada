/*
 * Follows two independent lock states over D-Bus, logind's on the system bus and the screen
 * saver's on the session bus, and merges them in update, which alone writes both flags and emits
 * lockedChanged. start subscribes to the signals and then sends questions whose replies arrive
 * later through the event loop. logind needs one step more: its session path has to be looked up
 * before Lock and Unlock can be subscribed to.
 */
#include "widgethost/ScreenLockWatch.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusVariant>

#include <optional>

namespace pennrook::widgethost {

namespace {
const char* const kLockWatchLogind = "org.freedesktop.login1";
const char* const kLockWatchManagerPath = "/org/freedesktop/login1";
const char* const kLockWatchManager = "org.freedesktop.login1.Manager";
const char* const kLockWatchSession = "org.freedesktop.login1.Session";
const char* const kLockWatchSaver = "org.freedesktop.ScreenSaver";
const char* const kLockWatchSaverPath = "/org/freedesktop/ScreenSaver";

// A Boolean answer, also when it comes as a property's variant.
std::optional<bool> booleanAnswer(const QDBusMessage& reply)
{
    // An error, which is also how a timed-out call ends, gives no answer rather than "unlocked".
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    QVariant value = reply.arguments().constFirst();
    // Properties.Get wraps its value in a variant, while GetActive returns the bare Boolean.
    if (value.canConvert<QDBusVariant>()) value = qvariant_cast<QDBusVariant>(value).variant();
    // The type is checked because toBool would also turn numbers and strings into an answer.
    if (value.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
    return value.toBool();
}
}  // namespace

ScreenLockWatch::ScreenLockWatch(const QDBusConnection& systemBus, const QDBusConnection& sessionBus, QObject* parent)
    : QObject(parent), m_system(systemBus), m_session(sessionBus)
{
}

void ScreenLockWatch::start()
{
    if (m_started) return;
    // Set before the buses are looked at, so a later call does not try again even if neither was
    // connected.
    m_started = true;
    if (m_session.isConnected()) {
        const QString saver = QString::fromLatin1(kLockWatchSaver);
        const QString saverPath = QString::fromLatin1(kLockWatchSaverPath);
        m_session.connect(saver, saverPath, saver, QStringLiteral("ActiveChanged"), this, SLOT(onScreenSaverActive(bool)));
        // Subscribed first, then asked: a change after the question is heard either way.
        QDBusMessage active = QDBusMessage::createMethodCall(saver, saverPath, saver, QStringLiteral("GetActive"));
        // Asking must not make the bus launch a screen saver service that is not running.
        active.setAutoStartService(false);
        ask(m_session, active, m_saverHeard, &ScreenLockWatch::applySaverActive);
    }
    if (!m_system.isConnected()) return;
    // Our own session: the one the environment names, else the one logind files this process under.
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    const QString logind = QString::fromLatin1(kLockWatchLogind);
    QDBusMessage call = QDBusMessage::createMethodCall(
        logind, QString::fromLatin1(kLockWatchManagerPath), QString::fromLatin1(kLockWatchManager),
        id.isEmpty() ? QStringLiteral("GetSessionByPID") : QStringLiteral("GetSession"));
    // GetSessionByPID takes an unsigned 32-bit argument, but applicationPid returns a 64-bit one,
    // hence the cast.
    if (id.isEmpty()) call << uint(QCoreApplication::applicationPid());
    else call << id;
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call, 10000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, logind](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
        const QString path = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
        // The first path found is kept, so the signals are subscribed to for one session only.
        if (path.isEmpty() || !m_sessionPath.isEmpty()) return;
        m_sessionPath = path;
        const QString session = QString::fromLatin1(kLockWatchSession);
        m_system.connect(logind, path, session, QStringLiteral("Lock"), this, SLOT(onSessionLock()));
        m_system.connect(logind, path, session, QStringLiteral("Unlock"), this, SLOT(onSessionUnlock()));
        QDBusMessage hint = QDBusMessage::createMethodCall(logind, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                           QStringLiteral("Get"));
        hint << session << QStringLiteral("LockedHint");
        ask(m_system, hint, m_sessionHeard, &ScreenLockWatch::applySessionLocked);
        Q_EMIT sessionFound();
    });
}

// `heard` refers to the member counter and is read again when the reply comes, while `before` is
// its value at the time of asking. If a Lock signal raises the counter from 0 to 1 in between, a
// late "false" finds 1 != 0 and is ignored. The watcher is a child of this object, so the
// reference stays valid for as long as the reply can be handled.
void ScreenLockWatch::ask(QDBusConnection& bus, const QDBusMessage& call, const int& heard,
                          void (ScreenLockWatch::*apply)(bool))
{
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, &heard, before = heard, apply](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const std::optional<bool> answer = booleanAnswer(w->reply());
                if (answer && heard == before) (this->*apply)(*answer);
            });
}

void ScreenLockWatch::onSessionLock()
{
    ++m_sessionHeard;
    update(true, m_saverActive);
}

void ScreenLockWatch::onSessionUnlock()
{
    ++m_sessionHeard;
    update(false, m_saverActive);
}

void ScreenLockWatch::onScreenSaverActive(bool active)
{
    ++m_saverHeard;
    update(m_sessionLocked, active);
}

void ScreenLockWatch::update(bool sessionLocked, bool saverActive)
{
    // The merged state is compared, not the single flags: if the saver starts while the session is
    // locked, nothing is emitted, and an Unlock while the saver is still active leaves the screen
    // locked.
    const bool was = isLocked();
    m_sessionLocked = sessionLocked;
    m_saverActive = saverActive;
    if (isLocked() != was) Q_EMIT lockedChanged(isLocked());
}

}  // namespace pennrook::widgethost

#include "moc_ScreenLockWatch.cpp"
