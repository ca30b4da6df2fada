#include "platform/SingleInstance.h"

#include <QCoro/QCoroLocalSocket>
#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pennrook::platform {

namespace {

constexpr quint32 kMagic = 0x504E524B;  // "PNRK"
constexpr quint32 kVersion = 1;
constexpr quint32 kMaxArguments = 256;

// The folder exists (made when missing), is a real folder, is ours, and only we may use it.
std::expected<QString, QString> trustedFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return std::unexpected(QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISDIR(info.st_mode)) return std::unexpected(QStringLiteral("%1 is not a folder").arg(path));
    if (info.st_uid != ::getuid()) return std::unexpected(QStringLiteral("%1 belongs to another user").arg(path));
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return std::unexpected(QStringLiteral("cannot restrict %1 to its owner").arg(path));
    return path;
}

QByteArray encodeMessage(const QStringList& arguments)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << kVersion << quint32(arguments.size());
    for (const QString& argument : arguments) out << argument;
    return data;
}

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

std::expected<QString, QString> SingleInstance::runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) return trustedFolder(runtime + QStringLiteral("/pennrook"));
    return trustedFolder(QDir::tempPath() + QStringLiteral("/pennrook-") + QString::number(::getuid()));
}

QCoro::Task<std::expected<SingleInstance::Role, QString>> SingleInstance::start(QStringList arguments)
{
    const auto folder = runtimeFolder();
    if (!folder) co_return std::unexpected(folder.error());
    m_path = *folder + QLatin1Char('/') + m_name;
    QPointer<SingleInstance> self(this);

    if (co_await forward(arguments)) co_return Role::forwarded;
    if (!self) co_return std::unexpected(QStringLiteral("stopped"));
    QString error;
    if (listen(&error)) co_return Role::primary;
    // Another start may have won the race a moment ago; else the socket is left from a crash.
    if (co_await forward(arguments)) co_return Role::forwarded;
    if (!self) co_return std::unexpected(QStringLiteral("stopped"));
    QLocalServer::removeServer(m_path);
    if (listen(&error)) co_return Role::primary;
    co_return std::unexpected(error);
}

QCoro::Task<bool> SingleInstance::forward(QStringList arguments)
{
    QLocalSocket socket;
    if (!co_await qCoro(socket).connectToServer(m_path, QIODevice::ReadWrite, std::chrono::milliseconds(1500))) co_return false;
    const QByteArray message = encodeMessage(arguments);
    if (message.size() > kMaxMessageBytes) co_return false;
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!co_await qCoro(socket).waitForBytesWritten(std::chrono::milliseconds(1500))) co_return false;
    socket.disconnectFromServer();
    co_return true;
}

bool SingleInstance::listen(QString* error)
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    }
    if (m_server->listen(m_path)) return true;
    if (error) *error = m_server->errorString();
    return false;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxMessageBytes) {
                socket->abort();
                return;
            }
            QDataStream in(socket);
            in.setVersion(QDataStream::Qt_6_4);
            in.startTransaction();
            quint32 magic = 0;
            quint32 version = 0;
            QStringList arguments;
            in >> magic >> version;
            if (in.status() == QDataStream::Ok && (magic != kMagic || version != kVersion)) {
                socket->abort();
                return;
            }
            quint32 count = 0;
            in >> count;
            // The count is the sender's word; it never sizes anything before the texts arrive.
            if (in.status() == QDataStream::Ok && count > kMaxArguments) {
                socket->abort();
                return;
            }
            for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
                QString argument;
                in >> argument;
                arguments.append(argument);
            }
            if (!in.commitTransaction()) return;  // more to come
            socket->disconnectFromServer();
            Q_EMIT argumentsReceived(arguments);
        });
    }
}

}  // namespace pennrook::platform
