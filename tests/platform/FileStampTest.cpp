#include "platform/FileStamp.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace fileStampTest {

using pennrook::platform::FileStamp;

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A stamp tells a file replaced, grown or gone; a link is told from the file it names only when
// asked not to follow it.
TEST(FileStamp, TellsAReplacedGrownOrMissingFileAndALinkFromItsFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zone"));
    const QString other = dir.filePath(QStringLiteral("other"));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(write(file, "UTC"));
    ASSERT_TRUE(write(other, "UTC"));
    ASSERT_TRUE(QFile::link(file, link));
    const QByteArray linkPath = QFile::encodeName(link);

    const FileStamp first = FileStamp::of(file);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 3);
    EXPECT_EQ(FileStamp::of(file), first);
    EXPECT_EQ(FileStamp::of(link), first);
    EXPECT_EQ(FileStamp::of(linkPath.constData()), first);
    EXPECT_NE(FileStamp::of(linkPath.constData(), false), first);
    EXPECT_NE(FileStamp::of(other), first);

    // The link pointed elsewhere: the link itself and what it names both change.
    const FileStamp linkItself = FileStamp::of(linkPath.constData(), false);
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(other, link));
    EXPECT_NE(FileStamp::of(linkPath.constData(), false), linkItself);
    EXPECT_EQ(FileStamp::of(link), FileStamp::of(other));

    ASSERT_TRUE(write(file, "Asia/Jakarta"));
    EXPECT_NE(FileStamp::of(file), first);
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(FileStamp::of(file), FileStamp{});
    EXPECT_FALSE(FileStamp::of(dir.filePath(QStringLiteral("never"))).exists);
}

}  // namespace fileStampTest
