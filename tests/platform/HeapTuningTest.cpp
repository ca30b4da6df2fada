#include "platform/HeapTuning.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QString>

#include <cstdlib>
#include <thread>

namespace pennrook::platform {
namespace {

// The flags of the mapping that holds `address`, as the system reports them ("rd wr mr mw me ac hg").
QString mappingFlagsAt(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return {};
    const auto at = quintptr(address);
    bool inside = false;
    // Files under /proc report no size: read them to the end rather than asking where the end is.
    const QByteArray all = smaps.readAll();
    for (const QByteArray& rawLine : all.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
            bool okStart = false;
            bool okEnd = false;
            const quintptr start = line.left(dash).toULongLong(&okStart, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
            if (okStart && okEnd) {
                inside = at >= start && at < end;
                continue;
            }
        }
        if (inside && line.startsWith("VmFlags:")) return QString::fromLatin1(line.mid(8)).trimmed();
    }
    return {};
}

bool systemOffersLargePagesOnAdvice()
{
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!setting.open(QIODevice::ReadOnly)) return false;
    const QByteArray value = setting.readAll();
    return value.contains("[madvise]") || value.contains("[always]");
}

TEST(HeapTuning, AThreadsHeapIsAdvisedForLargePagesAndStillServesAllocations)
{
    if (!systemOffersLargePagesOnAdvice()) GTEST_SKIP() << "this system gives no large pages on advice";
    QString flags;
    bool allocationsWork = false;
    // A thread of its own, so that its heap is not the one other tests have been using.
    std::thread worker([&] {
        preferLargePagesForThisThreadsHeap();
        preferLargePagesForThisThreadsHeap();  // again: remembered, nothing more to do
        void* block = std::malloc(256);
        flags = mappingFlagsAt(block);
        auto* bytes = static_cast<unsigned char*>(std::malloc(3 * 1024 * 1024));
        if (bytes) {
            for (int i = 0; i < 3 * 1024 * 1024; i += 4096) bytes[i] = static_cast<unsigned char>(i);
            allocationsWork = bytes[4096] == static_cast<unsigned char>(4096);
        }
        std::free(bytes);
        std::free(block);
    });
    worker.join();
    EXPECT_TRUE(flags.split(u' ').contains(QStringLiteral("hg"))) << qPrintable(flags);
    EXPECT_TRUE(allocationsWork);
}

}  // namespace
}  // namespace pennrook::platform
