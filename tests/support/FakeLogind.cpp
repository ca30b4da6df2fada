/*
 * Plays the login manager and the screen saver on a D-Bus connection, so a test can lock, sleep or
 * switch a session without the real services. Calls arrive in handleMessage, which matches path,
 * interface and member by hand and sends the reply itself; the other methods send the signals. An
 * inhibitor is one end of a pipe: the caller gets the write end, and the read end kept here shows
 * whether it is still open. Both publish() calls must succeed before clients can find the services
 * by name.
 */
#include "support/FakeLogind.h"

#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusUnixFileDescriptor>
#include <QtDBus/QDBusVariant>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace testsupport {

namespace {
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
}  // namespace

FakeLogind::FakeLogind(QDBusConnection bus) : m_bus(std::move(bus)) {}

FakeLogind::~FakeLogind()
{
    if (m_inhibitorReadEnd >= 0) ::close(m_inhibitorReadEnd);
}

bool FakeLogind::publish()
{
    // The object is registered before the name is claimed, so whoever sees the name appear already
    // gets answers. SubPath also brings in calls to paths below the manager's.
    return m_bus.registerVirtualObject(kManagerPath, this, QDBusConnection::SubPath) &&
           m_bus.registerService(QStringLiteral("org.freedesktop.login1"));
}

QString FakeLogind::introspect(const QString&) const { return {}; }

bool FakeLogind::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    // Properties.Get carries the interface and then the property name. LockedHint is the one
    // property answered; a Get for another falls through to the refusal below.
    if (message.path() == QLatin1String(kSessionPath) && message.interface() == u"org.freedesktop.DBus.Properties"
        && message.member() == u"Get" && message.arguments().value(0).toString() == kSession
        && message.arguments().value(1).toString() == u"LockedHint") {
        QDBusMessage reply = message.createReply();
        // Get is declared to return a variant, hence the QDBusVariant around the plain value.
        reply << QVariant::fromValue(QDBusVariant(lockedHint));
        m_bus.send(reply);
        return true;
    }
    if (message.path() != kManagerPath || message.interface() != kManager) return false;
    const QList<QVariant> args = message.arguments();
    if (message.member() == u"Inhibit") {
        // Noted before the pipe is made, so the call is on record even if pipe2 fails.
        inhibits.append(Inhibit{args.value(0).toString(), args.value(1).toString(), args.value(2).toString(),
                                args.value(3).toString()});
        int ends[2];
        // Close-on-exec keeps a child process started by the test from inheriting an end, which
        // could make a released inhibitor look held.
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        // One read end is kept, so after a second Inhibit inhibitorHeld() speaks of the newest
        // inhibitor alone.
        if (m_inhibitorReadEnd >= 0) ::close(m_inhibitorReadEnd);
        m_inhibitorReadEnd = ends[0];
        QDBusMessage reply = message.createReply();
        reply << QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]));
        m_bus.send(reply);
        ::close(ends[1]);  // the message carries its own copy: the caller is now the only holder
        return true;
    }
    // Whatever session or process is asked about, the answer is the same session path.
    if (message.member() == u"GetSession" || message.member() == u"GetSessionByPID") {
        QDBusMessage reply = message.createReply();
        reply << QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(kSessionPath)));
        m_bus.send(reply);
        return true;
    }
    return false;
}

bool FakeLogind::inhibitorHeld() const
{
    if (m_inhibitorReadEnd < 0) return false;
    // A timeout of 0 makes this a look, not a wait. While the caller keeps its end open and writes
    // nothing, revents is 0 and the inhibitor counts as held; once it closes, POLLHUP is set and
    // the result is false.
    pollfd p{m_inhibitorReadEnd, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0) return false;
    // Every write end closed: the pipe hangs up.
    return (p.revents & (POLLHUP | POLLIN)) == 0;
}

// True announces that sleep is about to begin, false that the machine has woken.
void FakeLogind::prepareForSleep(bool start)
{
    QDBusMessage signal = QDBusMessage::createSignal(kManagerPath, kManager, QStringLiteral("PrepareForSleep"));
    signal << start;
    m_bus.send(signal);
}

// Sends the signal and leaves lockedHint as it is; a test that wants both sets the hint itself.
void FakeLogind::lockSession()
{
    m_bus.send(QDBusMessage::createSignal(QString::fromLatin1(kSessionPath), kSession, QStringLiteral("Lock")));
}

void FakeLogind::unlockSession()
{
    m_bus.send(QDBusMessage::createSignal(QString::fromLatin1(kSessionPath), kSession, QStringLiteral("Unlock")));
}

void FakeLogind::setSessionActive(bool active)
{
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kSessionPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed values and the names of invalidated properties,
    // none here. For false the map is {"Active": false}.
    signal << kSession << QVariantMap{{QStringLiteral("Active"), active}} << QStringList();
    m_bus.send(signal);
}

// ---- screen saver ----

FakeScreenSaver::FakeScreenSaver(QDBusConnection bus) : m_bus(std::move(bus)) {}

bool FakeScreenSaver::publish()
{
    return m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this) &&
           m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

void FakeScreenSaver::setActive(bool active)
{
    // Stored before the signal goes out, so a client that reacts with GetActive reads the new
    // state.
    this->active = active;
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                     QStringLiteral("org.freedesktop.ScreenSaver"),
                                                     QStringLiteral("ActiveChanged"));
    signal << active;
    m_bus.send(signal);
}

QString FakeScreenSaver::introspect(const QString&) const { return {}; }
bool FakeScreenSaver::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    // The path needs no check, as publish() registers this object for a single path.
    if (message.interface() != u"org.freedesktop.ScreenSaver" || message.member() != u"GetActive") return false;
    QDBusMessage reply = message.createReply();
    reply << active;
    m_bus.send(reply);
    return true;
}

}  // namespace testsupport

#include "moc_FakeLogind.cpp"
