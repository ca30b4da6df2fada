#include "store/EarlyCacheRead.h"

#include "platform/AccountGeneration.h"
#include "platform/SerialWorker.h"
#include "store/StoreDependencies.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace pennrook::store {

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
