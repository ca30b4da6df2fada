/*
 * Checks that a list of byte pieces is written whole and in order, however little each system call
 * accepts. Most cases pass in a fake call that collects bytes in a global device, whose settings
 * make it accept less, get interrupted or fail. The same layouts of pieces are then written to a
 * real file, and both results are compared with the pieces simply joined.
 */
#include "platform/GatherWrite.h"

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace gatherWriteTest {

using pennrook::platform::writeGathered;

namespace {

// A stand-in for the system's call: it takes at most `limit` bytes a call, is interrupted by a
// signal every `interruptEvery`-th call, and fails with `failWith` once `failAfter` bytes are in.
struct Device {
    QByteArray received;
    size_t limit = SIZE_MAX;
    int interruptEvery = 0;
    // Negative means never fail. The count is compared as a call begins, so the call that crosses
    // the threshold still succeeds.
    qsizetype failAfter = -1;
    int failWith = 0;
    int calls = 0;
    int largestCount = 0;
};
// Global because the fake has the system call's signature, with no parameter to carry state. It
// must be reset before each case.
Device device;

ssize_t fakeWritev(int, const iovec* pieces, int count)
{
    ++device.calls;
    device.largestCount = std::max(device.largestCount, count);
    if (count > IOV_MAX) {
        errno = EINVAL;
        return -1;
    }
    // Interrupted calls are counted too: with 3, calls 3, 6 and 9 take nothing. A value of 1 would
    // interrupt every call, so no byte would ever arrive.
    if (device.interruptEvery > 0 && device.calls % device.interruptEvery == 0) {
        errno = EINTR;
        return -1;
    }
    if (device.failAfter >= 0 && device.received.size() >= device.failAfter) {
        errno = device.failWith;
        return -1;
    }
    size_t taken = 0;
    for (int i = 0; i < count && taken < device.limit; ++i) {
        // The limit spans pieces and may end inside one: with a limit of 7 and pieces of 5 and 4
        // bytes, it takes 5 and then 2, so the next call has to start at the third byte of the
        // second piece.
        const size_t n = std::min(pieces[i].iov_len, device.limit - taken);
        device.received.append(static_cast<const char*>(pieces[i].iov_base), qsizetype(n));
        taken += n;
    }
    return ssize_t(taken);
}

struct Layout {
    const char* what;
    std::vector<QByteArray> pieces;
};

std::vector<Layout> layouts()
{
    std::vector<QByteArray> many;
    for (int i = 0; i < 2 * IOV_MAX + 17; ++i) many.push_back(QByteArray::number(i) + ',');
    std::vector<QByteArray> sparse;
    for (int i = 0; i < IOV_MAX + 5; ++i) sparse.push_back(i % 3 == 0 ? QByteArray::number(i) : QByteArray());
    return {
        {"nothing", {}},
        {"empty pieces only", {QByteArray(), QByteArray()}},
        {"one piece", {QByteArray(100'000, 'x')}},
        {"glue around large pieces", {"{", QByteArray(70'000, 'a'), ",", QByteArray(3, 'b'), QByteArray(), "}"}},
        {"more pieces than one call takes", many},
        {"empty pieces among more than one call takes", sparse},
    };
}

QByteArray joined(const std::vector<QByteArray>& pieces)
{
    QByteArray out;
    for (const QByteArray& p : pieces) out += p;
    return out;
}

// The views point into the given arrays, which must outlive them.
std::vector<QByteArrayView> viewsOf(const std::vector<QByteArray>& pieces)
{
    return {pieces.begin(), pieces.end()};
}

}  // namespace

// Whatever a call takes and however often it is interrupted, the bytes arrive whole and in order.
TEST(GatherWrite, EveryByteArrivesInOrderThroughShortAndInterruptedCalls)
{
    struct DeviceCase {
        size_t limit;
        int interruptEvery;
    };
    // With 65'537, the glue layout's first call takes the brace and 65'536 bytes of the
    // 70'000-byte piece, leaving 4'464 of it for the next.
    const DeviceCase devices[] = {{SIZE_MAX, 0}, {1, 0}, {7, 3}, {4096, 2}, {65'537, 0}};
    for (const Layout& layout : layouts()) {
        for (const DeviceCase& d : devices) {
            SCOPED_TRACE(testing::Message() << layout.what << ", at most " << d.limit << " a call, interrupted every "
                                            << d.interruptEvery);
            device = Device{};
            device.limit = d.limit;
            device.interruptEvery = d.interruptEvery;
            const auto views = viewsOf(layout.pieces);
            ASSERT_TRUE(writeGathered(3, views, fakeWritev).has_value());
            EXPECT_EQ(device.received, joined(layout.pieces));
            EXPECT_LE(device.largestCount, IOV_MAX);
        }
    }
}

TEST(GatherWrite, AFailureIsReportedWithItsErrorNumber)
{
    for (const int error : {ENOSPC, EIO, EFBIG}) {
        device = Device{};
        device.limit = 10;
        // At 10 bytes a call, three calls bring the total to 30, past 25, and the fourth fails
        // with 10 of the 40 bytes still unwritten.
        device.failAfter = 25;
        device.failWith = error;
        const std::vector<QByteArray> pieces = {QByteArray(20, 'a'), QByteArray(20, 'b')};
        const auto written = writeGathered(3, viewsOf(pieces), fakeWritev);
        ASSERT_FALSE(written.has_value());
        EXPECT_EQ(written.error(), error);
    }
}

// The real call, into a file.
TEST(GatherWrite, AFileHoldsThePiecesJoined)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gathered"));
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.what);
        // The path is reused for each layout, so O_TRUNC is needed to keep a longer earlier result
        // from leaving its tail behind a shorter one.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const auto views = viewsOf(layout.pieces);
        // A non-fatal check, so that the descriptor is still closed when the write fails.
        EXPECT_TRUE(writeGathered(fd, views).has_value());
        ::close(fd);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), joined(layout.pieces));
    }
}

}  // namespace gatherWriteTest
