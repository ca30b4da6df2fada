#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVirtualObject>

#include <optional>

namespace testsupport {

// A stand-in for polkit's authority on a private system bus: answers CheckAuthorization as the test
// says (yes, a dismissed prompt, no agent in the session, an unknown action, or no answer until the
// test gives one) and honours CancelCheckAuthorization the way polkit does.
class FakePolkitAuthority : public QDBusVirtualObject {
    Q_OBJECT
public:
    enum class Answer { authorize, dismiss, noAgent, unknownAction, hold };

    struct Check {
        QString subjectKind;
        QString subjectName;
        QString actionId;
        uint flags = 0;
        QString cancellationId;
    };

    explicit FakePolkitAuthority(QDBusConnection bus);
    bool publish();

    Answer answer = Answer::authorize;
    QList<Check> checks;
    QStringList cancellations;

    bool isHolding() const { return m_held.has_value(); }
    // Answers the held request now.
    void release(bool authorized);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void reply(const QDBusMessage& call, bool authorized, bool challenge, bool dismissed);

    QDBusConnection m_bus;
    std::optional<QDBusMessage> m_held;
    QString m_heldCancellationId;
};

}  // namespace testsupport
