// The file beside the cache file that keeps a push whose answer never came. Whatever its bytes,
// they read as a push (a push of some base that changed anything when they do not read), and the
// push read writes and reads back as itself, so that keeping it again never narrows the doubt it
// stands for; its file, read from the disk, says the same as its bytes.

#include "FuzzSupport.h"

#include "store/CacheFile.h"
#include "store/UnansweredPushFile.h"

#include <QtCore/QDir>

using namespace pennrook;

PENNROOK_FUZZ_TARGET(unanswered_push)(const uint8_t* data, size_t size)
{
    fuzz::initialize();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const store::UnansweredPush push = store::decodeUnansweredPush(bytes);
    const QByteArray encoded = store::encodeUnansweredPush(push);
    PENNROOK_FUZZ_CHECK(store::decodeUnansweredPush(encoded) == push);
    // Written once, the same push is written the same way.
    PENNROOK_FUZZ_CHECK(store::encodeUnansweredPush(store::decodeUnansweredPush(encoded)) == encoded);

    static const QString path = store::unansweredPushPathFor(QDir(fuzz::emptyFolder()).filePath(store::kCacheFileName));
    fuzz::writeFile(path, bytes);
    const std::optional<store::UnansweredPush> read = store::readUnansweredPush(path);
    PENNROOK_FUZZ_CHECK(read && *read == (qint64(size) <= store::kUnansweredPushReadLimit ? push : store::UnansweredPush{}));
    return 0;
}
