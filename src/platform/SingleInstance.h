#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <expected>

class QIODevice;
class QLocalServer;
class QLocalSocket;

namespace pennrook::platform {

// Why a start took no role.
struct SingleInstanceError {
    enum class Kind {
        // The runtime folder cannot be trusted, or the socket cannot be made: this process may run
        // on its own.
        unavailable,
        // An instance is there (its socket answers, or another start is deciding), but it did not
        // take the arguments: too long a message, or it stopped reading. This start must end
        // without running, so that two instances never share one account's files.
        notHandedOver,
    };
    Kind kind = Kind::unavailable;
    QString detail;  // for the log

    QString message() const { return detail; }
};

// The message a start hands the running instance: its arguments, framed so that the reader knows
// when it has all of them.
QByteArray encodeHandOverMessage(const QStringList& arguments);

// What a connection's bytes so far make of a message. Read inside a transaction: while the message
// is cut short nothing is taken from the device, so the rest can still come.
struct HandOverReading {
    enum class State {
        complete,    // the arguments, in order
        incomplete,  // the message is cut short: wait for more
        refused,     // not our message, too many arguments, or bytes no message can hold
    };
    State state = State::refused;
    QStringList arguments;
};
HandOverReading readHandOverMessage(QIODevice& device);

// One running application per user: the first start listens on a local socket in the user's own
// runtime folder (mode 0700, owned by the user, never a link), every later start hands its
// arguments to it there and ends. Only the user can reach the socket, and a message is read only
// up to a small size; a connection that sends too little, too slowly or too much is closed, and
// only a few are open at once.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary,    // this process is the one instance and listens
        forwarded,  // another instance took the arguments; this one should end
    };

    // `name` is the socket's file name in the runtime folder.
    explicit SingleInstance(QString name = QStringLiteral("pennrook.sock"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // "$XDG_RUNTIME_DIR/pennrook", else a "pennrook-<uid>" folder in the temporary folder; created
    // when missing. Refused when it is not a folder of the user's own with mode 0700.
    static std::expected<QString, QString> runtimeFolder();
    QString socketPath() const { return m_path; }

    // Hands `arguments` to a running instance, or becomes the instance. A socket that refuses (or
    // no socket) is known at once: the start waits for nobody then. A socket is replaced only when
    // it refuses, never one that answers, and one start at a time decides that.
    QCoro::Task<std::expected<Role, SingleInstanceError>> start(QStringList arguments);
    // Hands `arguments` to the running instance and never becomes one (a helper program passing a
    // link on): true once the instance took them, false when none listens or it did not take them.
    QCoro::Task<bool> handToRunning(QStringList arguments);

    // The largest message accepted from another start.
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    // Connections from other starts open at once; more are closed as they arrive.
    static constexpr int kMaxOpenConnections = 8;
    // A start sends its whole message at once: a connection silent this long is closed, and so is
    // one still open this long after it arrived.
    static constexpr std::chrono::milliseconds kConnectionIdleTimeout{2000};
    static constexpr std::chrono::milliseconds kConnectionLifetime{10000};

    int openConnections() const { return m_openConnections; }

Q_SIGNALS:
    // Another start's arguments (without the program name), in order.
    void argumentsReceived(const QStringList& arguments);

private:
    struct HandOver {
        enum class Outcome { delivered, nobodyListens, failed };
        Outcome outcome = Outcome::failed;
        QString detail;
    };
    QCoro::Task<HandOver> forward(QStringList arguments);
    QCoro::Task<int> takeStartLock();
    bool listen(QString* error);
    void accept();
    void read(QLocalSocket* socket);

    QString m_name;
    QString m_path;
    QLocalServer* m_server = nullptr;
    int m_openConnections = 0;
};

}  // namespace pennrook::platform
