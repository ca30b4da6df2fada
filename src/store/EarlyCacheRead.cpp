#include "store/EarlyCacheRead.h"

#include "platform/AccountGeneration.h"
#include "platform/SerialWorker.h"
#include "store/StoreDependencies.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <sys/stat.h>

namespace pennrook::store {

CacheFileStamp CacheFileStamp::of(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    CacheFileStamp stamp;
    stamp.exists = true;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    return stamp;
}

namespace {

QCoro::Task<EarlyCacheRead::Result> readEarly(platform::SerialWorker* writer, QString path)
{
    auto read = [path] {
        EarlyCacheRead::Result result;
        sweepUnfinishedCacheWrites(path);
        result.before = CacheFileStamp::of(path);
        result.restore = readCache(path);
        result.after = CacheFileStamp::of(path);
        return result;
    };
    // The writer outlives the read: whoever destroys it waits for the work queued on it.
    co_return co_await writer->run(std::move(read));
}

// Holds a dropped read's writer until the read is over, then lets it stop.
QCoro::Task<> releaseWhenRead(std::unique_ptr<platform::SerialWorker> writer,
                              platform::SharedTask<EarlyCacheRead::Result> read)
{
    co_await read;
    writer.reset();
}

}  // namespace

EarlyCacheRead::EarlyCacheRead(QString cacheFile)
    : m_cacheFile(std::move(cacheFile)),
      m_accountGeneration(platform::currentAccountGeneration()),
      m_writer(std::make_unique<platform::SerialWorker>(QStringLiteral("cache-writer")))
{
    m_result = platform::SharedTask<Result>::start(
        [writer = m_writer.get(), path = m_cacheFile](platform::CancellationToken) { return readEarly(writer, path); });
}

// Stopping the writer waits for the read queued on it: a read dropped while it runs (the session
// check said no) is let go of in the background instead, so that nobody waits for it.
EarlyCacheRead::~EarlyCacheRead()
{
    if (m_writer && m_result.isRunning()) releaseWhenRead(std::move(m_writer), m_result);
}

std::unique_ptr<EarlyCacheRead> EarlyCacheRead::startForActiveAccount()
{
    if (!deps::hasActiveAccount()) return {};
    return std::make_unique<EarlyCacheRead>(QDir(deps::accountDirectory()).filePath(kCacheFileName));
}

std::unique_ptr<platform::SerialWorker> EarlyCacheRead::takeWriter() { return std::move(m_writer); }

}  // namespace pennrook::store
