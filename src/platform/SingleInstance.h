#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>

class QLocalServer;

namespace pennrook::platform {

// One running application per user: the first start listens on a local socket in the user's own
// runtime folder (mode 0700, owned by the user, never a link), every later start hands its
// arguments to it there and ends. Only the user can reach the socket, and a message is read only
// up to a small size.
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

    // Hands `arguments` to a running instance, or becomes the instance. Fails only when the runtime
    // folder cannot be trusted or the socket cannot be made.
    QCoro::Task<std::expected<Role, QString>> start(QStringList arguments);

    // The largest message accepted from another start.
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;

Q_SIGNALS:
    // Another start's arguments (without the program name), in order.
    void argumentsReceived(const QStringList& arguments);

private:
    QCoro::Task<bool> forward(QStringList arguments);
    bool listen(QString* error);
    void accept();

    QString m_name;
    QString m_path;
    QLocalServer* m_server = nullptr;
};

}  // namespace pennrook::platform
