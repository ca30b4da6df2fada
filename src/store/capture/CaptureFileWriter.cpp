#include "store/capture/CaptureFileWriter.h"

#include "platform/OneShot.h"
#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMetaObject>
#include <QtCore/QMutex>
#include <QtCore/QThreadPool>
#include <QtCore/QWaitCondition>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace pennrook::store {

Q_LOGGING_CATEGORY(captureWriterLog, "pennrook.capture.writer")

struct CaptureFileWriter::Shared {
    struct Waiting {
        Contents contents;
        quint64 ticket = 0;
    };
    struct Outcome {
        quint64 ticket = 0;
        bool written = false;
        std::optional<QString> failure;
    };
    struct Waiter {
        Ticket ticket;
        platform::OneShot<bool> done;
    };

    // Under `mutex`, shared with the job on the pool.
    QMutex mutex;
    QWaitCondition changed;
    QMap<QString, Waiting> waiting;  // per file, the newest contents not taken yet
    QString writing;                 // the file being written now; empty when none
    bool draining = false;           // a job runs on the pool
    QMap<QString, Outcome> finished;  // per file, the newest write that ended
    Encode encode;

    // GUI thread only.
    QList<Waiter> waiters;
    CaptureFileWriter::Finished onFinished;
    QMap<QString, quint64> told;  // per file, the newest write `onFinished` heard of

    // Resolves the waiters whose ticket a finished write covers.
    void settle()
    {
        QMap<QString, Outcome> ended;
        {
            QMutexLocker lock(&mutex);
            ended = finished;
        }
        for (auto it = ended.cbegin(); it != ended.cend(); ++it) {
            quint64& heard = told[it.key()];
            if (it->ticket <= heard) continue;
            heard = it->ticket;
            if (onFinished) onFinished(it.key(), it->failure);
        }
        for (qsizetype i = 0; i < waiters.size();) {
            const auto it = ended.constFind(waiters[i].ticket.path);
            if (it != ended.constEnd() && it->ticket >= waiters[i].ticket.number) {
                waiters[i].done.set(it->written);
                waiters.removeAt(i);
            } else {
                ++i;
            }
        }
    }
};

namespace {

// The folder entry of a file just renamed into place reaches the disk only with the folder.
// The error number of a failure, or 0.
int syncCaptureFolder(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // Some file systems cannot sync a folder (EINVAL): the rename is as durable as they make it.
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

// Why the contents did not reach the disk (empty when they could not be encoded); none when they did.
std::optional<QString> writeCaptureContents(const QString& path, const CaptureFileWriter::Contents& contents,
                                            const CaptureFileWriter::Encode& encode)
{
    const std::optional<QByteArray> bytes = encode(contents);
    if (!bytes) {
        qCWarning(captureWriterLog) << "automation file not written: its contents do not encode";
        return QString();
    }
    if (auto written = platform::writeOwnerOnlyFile(path, *bytes); !written) {
        qCWarning(captureWriterLog) << "automation file not written:" << written.error();
        return written.error();
    }
    if (const int error = syncCaptureFolder(path)) {
        qCWarning(captureWriterLog) << "the folder of the automation file did not reach the disk";
        return QString::fromLocal8Bit(std::strerror(error));
    }
    return std::nullopt;
}

// The job on the pool: writes what waits, newest contents per file, until nothing does.
void drainCaptureWrites(const std::shared_ptr<CaptureFileWriter::Shared>& shared, QObject* app)
{
    for (;;) {
        QString path;
        CaptureFileWriter::Shared::Waiting job;
        {
            QMutexLocker lock(&shared->mutex);
            if (shared->waiting.isEmpty()) {
                shared->draining = false;
                shared->writing.clear();
                shared->changed.wakeAll();
                return;
            }
            auto next = shared->waiting.begin();
            path = next.key();
            job = std::move(next.value());
            shared->waiting.erase(next);
            shared->writing = path;
        }
        std::optional<QString> failure = writeCaptureContents(path, job.contents, shared->encode);
        {
            QMutexLocker lock(&shared->mutex);
            shared->finished.insert(path, {job.ticket, !failure, std::move(failure)});
            shared->writing.clear();
            shared->changed.wakeAll();
        }
        if (app)
            QMetaObject::invokeMethod(
                app, [weak = std::weak_ptr(shared)] {
                    if (const auto alive = weak.lock()) alive->settle();
                },
                Qt::QueuedConnection);
    }
}

}  // namespace

CaptureFileWriter::CaptureFileWriter(QThreadPool& pool, Encode encode)
    : m_pool(pool), m_shared(std::make_shared<Shared>())
{
    m_shared->encode = std::move(encode);
}

CaptureFileWriter::~CaptureFileWriter()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        while (m_shared->draining) m_shared->changed.wait(&m_shared->mutex);
    }
    m_shared->settle();
    // Nothing is left unwritten; a waiter of a file that was never asked for hears no.
    for (const Shared::Waiter& waiter : std::as_const(m_shared->waiters)) waiter.done.set(false);
    m_shared->waiters.clear();
}

CaptureFileWriter::Ticket CaptureFileWriter::write(const QString& path, Contents contents)
{
    const Ticket ticket{path, ++m_lastTicket};
    bool start = false;
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->waiting.insert(path, {std::move(contents), ticket.number});
        start = !std::exchange(m_shared->draining, true);
    }
    if (start)
        m_pool.start([shared = m_shared, app = QCoreApplication::instance()] { drainCaptureWrites(shared, app); });
    return ticket;
}

void CaptureFileWriter::withdraw(const QString& path)
{
    std::optional<Shared::Waiting> taken;
    {
        QMutexLocker lock(&m_shared->mutex);
        if (const auto it = m_shared->waiting.find(path); it != m_shared->waiting.end()) {
            taken = std::move(it.value());
            m_shared->waiting.erase(it);
        }
    }
    // Let go of here, outside the lock.
    taken.reset();
}

QCoro::Task<bool> CaptureFileWriter::written(Ticket ticket)
{
    {
        QMutexLocker lock(&m_shared->mutex);
        const auto it = m_shared->finished.constFind(ticket.path);
        if (it != m_shared->finished.constEnd() && it->ticket >= ticket.number) co_return it->written;
    }
    platform::OneShot<bool> done;
    m_shared->waiters.append({std::move(ticket), done});
    // Kept alive by the awaiting coroutine: the writer resolves every waiter before it goes.
    co_return co_await done;
}

void CaptureFileWriter::setOnFinished(Finished finished) { m_shared->onFinished = std::move(finished); }

void CaptureFileWriter::waitForFile(const QString& path)
{
    QMutexLocker lock(&m_shared->mutex);
    while (m_shared->waiting.contains(path) || m_shared->writing == path) m_shared->changed.wait(&m_shared->mutex);
}

}  // namespace pennrook::store
