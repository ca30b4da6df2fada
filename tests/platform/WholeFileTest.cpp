/*
 * Checks that WholeFile reads a file up to a limit and then holds those bytes through moves and
 * through replacement of the file. Each test writes its input to a temporary folder, reads it back
 * and compares it with the bytes in memory.
 */
#include "platform/WholeFile.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace wholeFileTest {

using pennrook::platform::WholeFile;

namespace {

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The i / 4099 term shifts the letters every 4099 bytes; without it the pattern would repeat
    // every 26 bytes and a misplaced block could still compare equal. Byte 0 is 'a', byte 1 is
    // 'h'.
    for (qsizetype i = 0; i < size; ++i) bytes[i] = char('a' + (i * 7 + i / 4099) % 26);
    return bytes;
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("f.json"));
    QFile file(path);
    // An empty path reports failure, which callers assert on. On success the file closes on
    // return, so its bytes are flushed before anyone reads them.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

}  // namespace

TEST(WholeFile, ReadsEveryByteUpToTheLimitWhateverItsSize)
{
    // Sizes around the point where a read gets storage of its own, and a limit that cuts a large file.
    struct Case {
        qsizetype size;
        qsizetype limit;
    };
    const qsizetype huge = qsizetype(2) << 20;
    // An empty file must give an empty result, not a failure. The sizes huge - 1 and huge lie on
    // either side of 2 MiB, and the last case has a limit equal to the size.
    const Case cases[] = {{0, 100}, {1000, 100000}, {1000, 10}, {huge - 1, 10 * huge}, {huge, 10 * huge},
                          {3 * huge + 17, 10 * huge}, {3 * huge + 17, huge + 5}, {3 * huge + 17, 3 * huge + 17}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QByteArray bytes = pattern(c.size);
        const QString path = writeFile(dir, bytes);
        ASSERT_FALSE(path.isEmpty());
        auto read = WholeFile::read(path, c.limit);
        ASSERT_TRUE(read) << c.size;
        const QByteArray expected = bytes.left(c.limit);
        EXPECT_EQ(read->size(), expected.size()) << c.size << " " << c.limit;
        EXPECT_TRUE(read->bytes() == expected) << c.size << " " << c.limit;
        // Moved, it still holds the same bytes; an owned copy outlives it.
        WholeFile moved = std::move(*read);
        const QByteArray owned = moved.owned();
        // Destroys the moved-from object; if it still owned the storage, the next comparison would
        // read freed bytes.
        read.reset();
        EXPECT_TRUE(moved.bytes() == expected);
        { [[maybe_unused]] WholeFile gone = std::move(moved); }
        EXPECT_TRUE(owned == expected);
    }
}

TEST(WholeFile, AFileThatCannotBeOpenedReadsAsNothing)
{
    QTemporaryDir dir;
    EXPECT_FALSE(WholeFile::read(dir.filePath(QStringLiteral("missing.json")), 100));
    EXPECT_FALSE(WholeFile::read(dir.path(), 100));  // a folder
}

TEST(WholeFile, KeepsTheBytesItReadWhenTheFileIsReplacedByARename)
{
    // How the cache file is written while a start-up may still be reading the one before.
    QTemporaryDir dir;
    const QByteArray before = pattern(3 * (qsizetype(2) << 20) + 5);
    const QString path = writeFile(dir, before);
    ASSERT_FALSE(path.isEmpty());
    auto read = WholeFile::read(path, before.size() + 1);
    ASSERT_TRUE(read);

    const QString next = dir.filePath(QStringLiteral("next.json"));
    {
        QFile file(next);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(100, 'z')), 100);
    }
    // std::rename replaces an existing target, whereas QFile::rename refuses to.
    ASSERT_EQ(std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_TRUE(read->bytes() == before);
    // A new read of the same path finds the 100-byte replacement, while the earlier result keeps
    // the old content.
    EXPECT_EQ(WholeFile::read(path, 1000)->size(), 100);
}

}  // namespace wholeFileTest
