#include "platform/SingleInstance.h"

#include "platform/AsyncSleep.h"

#include <QCoro/QCoroLocalSocket>
#include <QCoro/QCoroSignal>
#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pennrook::platform {

namespace {

constexpr quint32 kMagic = 0x504E524B;  // "PNRK"
constexpr quint32 kVersion = 1;
constexpr quint32 kMaxArguments = 256;

// How long a start waits for a running instance to take its connection and its message.
constexpr std::chrono::milliseconds kHandOverTimeout{1500};
// How long a start waits for another start that is deciding (it holds the lock for a hand-over at
// most), and how often it looks.
constexpr std::chrono::milliseconds kStartLockPatience{4000};
constexpr std::chrono::milliseconds kStartLockRetry{25};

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

std::unexpected<SingleInstanceError> notHandedOver(QString detail)
{
    return std::unexpected(SingleInstanceError{SingleInstanceError::Kind::notHandedOver, std::move(detail)});
}

std::unexpected<SingleInstanceError> unavailable(QString detail)
{
    return std::unexpected(SingleInstanceError{SingleInstanceError::Kind::unavailable, std::move(detail)});
}

}  // namespace

QByteArray encodeHandOverMessage(const QStringList& arguments)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << kVersion << quint32(arguments.size());
    for (const QString& argument : arguments) out << argument;
    return data;
}

HandOverReading readHandOverMessage(QIODevice& device)
{
    QDataStream in(&device);
    in.setVersion(QDataStream::Qt_6_4);
    in.startTransaction();
    quint32 magic = 0;
    quint32 version = 0;
    HandOverReading reading;
    in >> magic >> version;
    if (in.status() == QDataStream::Ok && (magic != kMagic || version != kVersion)) return reading;
    quint32 count = 0;
    in >> count;
    // The count is the sender's word; it never sizes anything before the texts arrive.
    if (in.status() == QDataStream::Ok && count > kMaxArguments) return reading;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString argument;
        in >> argument;
        reading.arguments.append(argument);
    }
    if (!in.commitTransaction()) {
        // Only a message cut short waits for the rest; one that cannot be read (a text of an odd
        // number of bytes, for one) never becomes readable, whatever follows.
        reading.arguments.clear();
        if (in.status() == QDataStream::ReadPastEnd) reading.state = HandOverReading::State::incomplete;
        return reading;
    }
    reading.state = HandOverReading::State::complete;
    return reading;
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

std::expected<QString, QString> SingleInstance::runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) return trustedFolder(runtime + QStringLiteral("/pennrook"));
    return trustedFolder(QDir::tempPath() + QStringLiteral("/pennrook-") + QString::number(::getuid()));
}

QCoro::Task<std::expected<SingleInstance::Role, SingleInstanceError>> SingleInstance::start(QStringList arguments)
{
    const auto folder = runtimeFolder();
    if (!folder) co_return unavailable(folder.error());
    m_path = *folder + QLatin1Char('/') + m_name;
    QPointer<SingleInstance> self(this);

    HandOver handOver = co_await forward(arguments);
    if (!self) co_return unavailable(QStringLiteral("stopped"));
    if (handOver.outcome == HandOver::Outcome::delivered) co_return Role::forwarded;
    // Somebody answered and did not take the arguments: becoming a second instance beside it would
    // put two of them on one account's files.
    if (handOver.outcome == HandOver::Outcome::failed) co_return notHandedOver(handOver.detail);
    QString error;
    if (listen(&error)) co_return Role::primary;

    // The name is taken: by an instance that came up a moment ago, or by a socket left from a
    // crash. One start at a time looks again and replaces it only when it still refuses; without
    // the lock, two starts that both saw it refuse would each replace the other's live socket.
    const int lock = co_await takeStartLock();
    if (!self) {
        if (lock >= 0) ::close(lock);
        co_return unavailable(QStringLiteral("stopped"));
    }
    if (lock < 0) co_return notHandedOver(QStringLiteral("another start is still deciding, or the start lock cannot be taken"));
    const auto unlock = qScopeGuard([lock] { ::close(lock); });
    handOver = co_await forward(arguments);
    if (!self) co_return unavailable(QStringLiteral("stopped"));
    if (handOver.outcome == HandOver::Outcome::delivered) co_return Role::forwarded;
    if (handOver.outcome == HandOver::Outcome::failed) co_return notHandedOver(handOver.detail);
    QLocalServer::removeServer(m_path);
    if (listen(&error)) co_return Role::primary;
    co_return unavailable(error);
}

QCoro::Task<bool> SingleInstance::handToRunning(QStringList arguments)
{
    const auto folder = runtimeFolder();
    if (!folder) co_return false;
    m_path = *folder + QLatin1Char('/') + m_name;
    const HandOver handOver = co_await forward(std::move(arguments));
    co_return handOver.outcome == HandOver::Outcome::delivered;
}

QCoro::Task<int> SingleInstance::takeStartLock()
{
    const QByteArray path = QFile::encodeName(m_path + QStringLiteral(".lock"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) co_return -1;
    QElapsedTimer waited;
    waited.start();
    // Never a blocking wait: the holder may be stuck, and this thread has an event loop to serve.
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) co_return fd;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (std::chrono::milliseconds(waited.elapsed()) >= kStartLockPatience) break;
        co_await sleepFor(kStartLockRetry);
    }
    ::close(fd);
    co_return -1;
}

QCoro::Task<SingleInstance::HandOver> SingleInstance::forward(QStringList arguments)
{
    QLocalSocket socket;
    // A missing socket, or one nobody listens on, is known inside this call; only a listener whose
    // queue is full leaves the socket connecting.
    socket.connectToServer(m_path, QIODevice::ReadWrite);
    QElapsedTimer waited;
    waited.start();
    while (socket.state() == QLocalSocket::ConnectingState) {
        const auto left = kHandOverTimeout - std::chrono::milliseconds(waited.elapsed());
        if (left <= std::chrono::milliseconds(0)) break;
        co_await qCoro(&socket, &QLocalSocket::stateChanged, left);
    }
    if (socket.state() != QLocalSocket::ConnectedState) {
        const QLocalSocket::LocalSocketError error = socket.error();
        const QString detail = socket.errorString();
        socket.abort();
        if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError)
            co_return HandOver{HandOver::Outcome::nobodyListens, detail};
        // Busy, or not ours to reach: somebody may well be there.
        co_return HandOver{HandOver::Outcome::failed, QStringLiteral("the running instance did not answer: ") + detail};
    }
    const QByteArray message = encodeHandOverMessage(arguments);
    if (message.size() > kMaxMessageBytes) {
        socket.abort();
        co_return HandOver{HandOver::Outcome::failed,
                           QStringLiteral("the arguments (%1 bytes) are longer than the running instance accepts")
                               .arg(message.size())};
    }
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!co_await qCoro(socket).waitForBytesWritten(kHandOverTimeout)) {
            socket.abort();
            co_return HandOver{HandOver::Outcome::failed, QStringLiteral("the running instance did not read the arguments")};
        }
    }
    socket.disconnectFromServer();
    co_return HandOver{HandOver::Outcome::delivered, {}};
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
        if (m_openConnections >= kMaxOpenConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_openConnections;
        connect(socket, &QObject::destroyed, this, [this] { --m_openConnections; });
        // Never more in memory than one whole message and a byte to tell it was too long.
        socket->setReadBufferSize(kMaxMessageBytes + 1);
        const auto close = [socket] {
            socket->abort();
            socket->deleteLater();
        };
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(kConnectionIdleTimeout);
        connect(idle, &QTimer::timeout, socket, close);
        idle->start();
        QTimer::singleShot(kConnectionLifetime, socket, close);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
            idle->start();
            read(socket);
        });
        // Bytes that came with the connection.
        if (socket->bytesAvailable() > 0) read(socket);
    }
}

void SingleInstance::read(QLocalSocket* socket)
{
    const auto refuse = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    if (socket->bytesAvailable() > kMaxMessageBytes) return refuse();
    HandOverReading reading = readHandOverMessage(*socket);
    switch (reading.state) {
    case HandOverReading::State::refused: return refuse();
    case HandOverReading::State::incomplete: return;
    case HandOverReading::State::complete: break;
    }
    socket->disconnectFromServer();
    Q_EMIT argumentsReceived(reading.arguments);
}

}  // namespace pennrook::platform

#include "moc_SingleInstance.cpp"
