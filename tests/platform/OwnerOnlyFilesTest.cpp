#include "platform/OwnerOnlyFiles.h"
#include "support/FileSizeLimit.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

namespace ownerOnlyFilesTest {

using pennrook::platform::OwnerOnlySaveFile;
using pennrook::platform::removeWithoutFollowingLinks;
using pennrook::platform::writeOwnerOnlyFile;

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

}  // namespace

TEST(OwnerOnlySaveFile, ALinkAtTheNameIsReplacedAndWhatItNamesIsLeftAlone)
{
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    const QString precious = elsewhere.filePath(QStringLiteral("notes.txt"));
    put(precious, "the user's own notes");
    QFile::setPermissions(precious, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString missing = elsewhere.filePath(QStringLiteral("not-yet.txt"));

    struct Case {
        const char* name;
        QString target;
    };
    for (const Case& c : {Case{"prices.json", precious}, Case{"fx-history.json", missing},
                          Case{"price-dismissals.json", elsewhere.path()}}) {
        SCOPED_TRACE(c.name);
        const QString path = home.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QFile::link(c.target, path));
        const auto written = writeOwnerOnlyFile(path, "{\"ours\":true}");
        ASSERT_TRUE(written) << written.error().toStdString();
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(contents(path), "{\"ours\":true}");
        EXPECT_EQ(modeOf(path) & 07777, 0600u);
    }
    EXPECT_EQ(contents(precious), "the user's own notes");
    EXPECT_EQ(modeOf(precious) & 07777, 0644u);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"notes.txt"});
    // Nothing but the three files: no temporary file stays behind.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3);
}

TEST(OwnerOnlySaveFile, AFailedWriteSaysWhatTheSystemSaidAndKeepsTheOldFile)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("defaults.json"));
    ASSERT_TRUE(writeOwnerOnlyFile(path, "old"));
    std::expected<void, QString> written;
    {
        const testsupport::FileSizeLimit limit(4096);
        written = writeOwnerOnlyFile(path, QByteArray(64 * 1024, 'x'));
    }
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"defaults.json"});

    // A file dropped before its commit leaves the old one and nothing else.
    {
        OwnerOnlySaveFile file(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("new"));
    }
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
}

TEST(RemoveWithoutFollowingLinks, LinksGoAsLinksAndWhatTheyNameStays)
{
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    const QString outsideFile = elsewhere.filePath(QStringLiteral("photo.jpg"));
    put(outsideFile, "a photo");
    const QString outsideFolder = elsewhere.filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(outsideFolder + QStringLiteral("/inner")));
    put(outsideFolder + QStringLiteral("/inner/letter.txt"), "a letter");

    // The tree: files, a folder inside, links to a file and a folder outside, a dangling link.
    const QString tree = home.filePath(QStringLiteral("CardArt"));
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/nested/deeper")));
    put(tree + QStringLiteral("/a"), "1");
    put(tree + QStringLiteral("/nested/deeper/b"), "2");
    ASSERT_TRUE(QFile::link(outsideFile, tree + QStringLiteral("/photo-link")));
    ASSERT_TRUE(QFile::link(outsideFolder, tree + QStringLiteral("/nested/docs-link")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("gone")), tree + QStringLiteral("/dangling")));
    EXPECT_TRUE(removeWithoutFollowingLinks(tree));
    EXPECT_FALSE(QFileInfo::exists(tree));

    // The path itself a link to a folder outside: the link goes, the folder keeps everything.
    const QString linked = home.filePath(QStringLiteral("LinkedArt"));
    ASSERT_TRUE(QFile::link(outsideFolder, linked));
    EXPECT_TRUE(removeWithoutFollowingLinks(linked));
    EXPECT_FALSE(QFileInfo(linked).isSymLink());

    EXPECT_EQ(contents(outsideFile), "a photo");
    EXPECT_EQ(contents(outsideFolder + QStringLiteral("/inner/letter.txt")), "a letter");
    EXPECT_TRUE(removeWithoutFollowingLinks(home.filePath(QStringLiteral("never-there"))));
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

}  // namespace ownerOnlyFilesTest
