/*
 * Runs keepAside on real files in temporary folders and checks both the path it returns and what
 * is left on disk. The tests pass from a series of copies with fixed times, through a name where
 * nothing stands, to a symbolic link. A result is checked as a bool before its path is used, since
 * a failure carries an error text instead of a path.
 */
#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace keepAsideTest {

using pennrook::platform::keepAside;
using pennrook::platform::kKeptAsideCopies;

namespace {

// An ASSERT here ends this helper and not the calling test. The file closes when f goes out of
// scope, so the bytes are on disk before keepAside moves it.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(KeepAside, CopiesAreDatedOwnerOnlyAndOnlyTheNewestFewStay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.json"));
    const QDateTime start(QDate(2025, 3, 1), QTime(8, 15), Qt::UTC);
    QStringList kept;
    // Rounds 0 and 1 share the start time, so the second has to take the next free millisecond,
    // 001 after 000. Rounds 2, 3 and 4 come 2, 3 and 4 seconds after it.
    for (int i = 0; i < kKeptAsideCopies + 2; ++i) {
        write(path, "copy " + QByteArray::number(i));
        // Group and others get read access first, so the mask check below proves that keepAside
        // took it away.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // Two copies in the same millisecond do not overwrite each other.
        auto where = keepAside(path, start.addSecs(i < 2 ? 0 : i));
        ASSERT_TRUE(where) << where.error().toStdString();
        kept.append(*where);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(QFile::permissions(*where) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    }
    EXPECT_EQ(QFileInfo(kept[0]).fileName(), QStringLiteral("defaults.unreadable-20250301-081500-000.json"));
    EXPECT_EQ(QFileInfo(kept[1]).fileName(), QStringLiteral("defaults.unreadable-20250301-081500-001.json"));

    // The time in the names has a fixed width, so sorting by name sorts by age and the two oldest
    // are the ones missing.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{QFileInfo(kept[2]).fileName(), QFileInfo(kept[3]).fileName(),
                                 QFileInfo(kept[4]).fileName()}));
    QFile newest(kept.last());
    ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
    EXPECT_EQ(newest.readAll(), "copy 4");
}

TEST(KeepAside, AFileThatIsNotThereIsAnError)
{
    QTemporaryDir dir;
    EXPECT_FALSE(keepAside(dir.filePath(QStringLiteral("cached_state.json"))));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(KeepAside, ALinkIsMovedAsTheLinkAndWhatItNamesIsUntouched)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("script.sh"));
    write(target, "#!/bin/sh\n");
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(target, mode);
    // Read back instead of reusing mode, because Qt may report further flags for the current user.
    const auto before = QFile::permissions(target);
    const QString path = dir.filePath(QStringLiteral("prices.json"));
    ASSERT_TRUE(QFile::link(target, path));

    const auto where = keepAside(path);
    ASSERT_TRUE(where) << where.error().toStdString();
    EXPECT_TRUE(QFileInfo(*where).isSymLink());
    // isSymLink looks at the name itself, so this shows that the link has left its old place.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(QFile::permissions(target), before);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "#!/bin/sh\n");
}

}  // namespace keepAsideTest
