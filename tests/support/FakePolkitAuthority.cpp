/*
 * Plays the authority by taking raw D-Bus messages and answering them on the bus connection
 * itself. A check is unpacked and recorded first, then answered according to the test's chosen
 * answer or kept in m_held. A kept call ends in one of two ways: the test releases it, or a
 * cancellation with the same id turns it into an error.
 */
#include "support/FakePolkitAuthority.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusVariant>

namespace testsupport {

FakePolkitAuthority::FakePolkitAuthority(QDBusConnection bus) : m_bus(std::move(bus))
{
    qDBusRegisterMetaType<QMap<QString, QString>>();
}

bool FakePolkitAuthority::publish()
{
    return m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/PolicyKit1/Authority"), this) &&
           m_bus.registerService(QStringLiteral("org.freedesktop.PolicyKit1"));
}

QString FakePolkitAuthority::introspect(const QString&) const { return {}; }

bool FakePolkitAuthority::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    if (message.interface() != u"org.freedesktop.PolicyKit1.Authority") return false;
    if (message.member() == u"CancelCheckAuthorization") {
        const QString id = message.arguments().value(0).toString();
        cancellations.append(id);
        // The held check gets its error before the cancel call gets its own reply. An id that
        // matches nothing is still recorded and answered, and leaves the held check waiting.
        if (m_held && id == m_heldCancellationId) {
            m_bus.send(m_held->createErrorReply(QStringLiteral("org.freedesktop.PolicyKit1.Error.Cancelled"),
                                                QStringLiteral("The authorization check was cancelled")));
            m_held.reset();
        }
        m_bus.send(message.createReply());
        return true;
    }
    if (message.member() != u"CheckAuthorization") return false;

    const QList<QVariant> args = message.arguments();
    Check check;
    // The subject is a structure of a kind and a map of details, and must be read in that order.
    // Argument 2 of the call is passed over.
    const QDBusArgument subject = qvariant_cast<QDBusArgument>(args.value(0));
    subject.beginStructure();
    subject >> check.subjectKind;
    QVariantMap details;
    subject >> details;
    subject.endStructure();
    check.subjectName = details.value(QStringLiteral("name")).toString();
    check.actionId = args.value(1).toString();
    check.flags = args.value(3).toUInt();
    check.cancellationId = args.value(4).toString();
    checks.append(check);

    // The answer is sent by hand, perhaps much later, so Qt must not send a reply of its own.
    message.setDelayedReply(true);
    switch (answer) {
    case Answer::authorize: reply(message, true, false, false); break;
    case Answer::dismiss: reply(message, false, false, true); break;
    case Answer::noAgent: reply(message, false, true, false); break;
    case Answer::unknownAction:
        m_bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.PolicyKit1.Error.Failed"),
                                            QStringLiteral("Action ") + check.actionId + QStringLiteral(" is not registered")));
        break;
    case Answer::hold:
        m_held = message;
        m_heldCancellationId = check.cancellationId;
        break;
    }
    return true;
}

void FakePolkitAuthority::release(bool authorized)
{
    if (!m_held) return;
    // The call is copied out before the slot is emptied, because the reply is built from it.
    // Releasing with false answers as a dismissed prompt, and releasing when nothing is held does
    // nothing.
    const QDBusMessage call = *m_held;
    m_held.reset();
    reply(call, authorized, false, !authorized);
}

void FakePolkitAuthority::reply(const QDBusMessage& call, bool authorized, bool challenge, bool dismissed)
{
    // The result goes out as one structure of two booleans and a string map, not as three separate
    // arguments. The map is empty unless the prompt was dismissed.
    QDBusArgument result;
    result.beginStructure();
    QMap<QString, QString> details;
    if (dismissed) details.insert(QStringLiteral("polkit.dismissed"), QStringLiteral("true"));
    result << authorized << challenge << details;
    result.endStructure();
    QDBusMessage answer = call.createReply();
    answer << QVariant::fromValue(result);
    m_bus.send(answer);
}

}  // namespace testsupport

#include "moc_FakePolkitAuthority.cpp"
