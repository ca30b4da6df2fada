/*
 * Checks on a real file system that saving, reading, sweeping and removing stay within the folder
 * they are given and do not reach through symbolic links. Most tests pair a home folder, where the
 * functions work, with an elsewhere folder whose contents must come out unchanged. The small
 * helpers write files plainly, without the functions under test, and read contents and modes back
 * independently. The checks rely on POSIX modes, links, pipes, locks and signals, and expected
 * folder listings also catch leftover temporary files.
 */
#include "platform/OwnerOnlyFiles.h"
#include "support/DeathTests.h"
#include "support/FileSizeLimit.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ownerOnlyFilesTest {

using pennrook::platform::ensureOwnerOnlySubfolder;
using pennrook::platform::LinksRead;
using pennrook::platform::OwnFileRefusal;
using pennrook::platform::OwnerOnlySaveFile;
using pennrook::platform::readOwnRegularFile;
using pennrook::platform::removeWithoutFollowingLinks;
using pennrook::platform::SaveFolder;
using pennrook::platform::sweepUnfinishedSaves;
using pennrook::platform::writeOwnerOnlyFile;

namespace {

// Writes with plain QFile, so the new file's mode follows the process umask. Tests that depend on
// a mode set it afterwards.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file that cannot be opened gives a marker text instead of empty bytes, so a missing file is
// not mistaken for an empty one.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Uses lstat, so a link reports its own mode and not that of its target. The result holds the file
// type as well as the permissions, and callers mask with 07777 to compare permissions including
// setuid, setgid and sticky. Failure gives 0, which matches neither a folder nor any mode expected
// here.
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
    // Three kinds of target, each showing a different effect if the save went through the link:
    // the existing file would be overwritten, the missing one would be created, and the folder
    // could not be opened for writing.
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
    // 0644 is the mode set at the start, so neither the content nor the permissions travelled
    // through the link.
    EXPECT_EQ(modeOf(precious) & 07777, 0644u);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"notes.txt"});
    // Nothing but the three files: no temporary file stays behind.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3);
}

// A file saved into a folder the user chose (a backup) is theirs alone; the folder, its setgid
// bit included, stays as it was. One of ours is made owner-only.
TEST(OwnerOnlySaveFile, AFolderTheUserChoseKeepsItsModeAndOnlyTheFileIsOwnerOnly)
{
    QTemporaryDir home;
    const QString shared = home.filePath(QStringLiteral("Shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    // The mode is set by chmod because mkdir's own is cut down by the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02775), 0);
    // Read back instead of assuming 02775, since the system may drop the setgid bit when the
    // caller is not in the folder's group.
    const mode_t before = modeOf(shared);
    ASSERT_TRUE(writeOwnerOnlyFile(shared + QStringLiteral("/backup.json"), "{}", SaveFolder::asChosen));
    EXPECT_EQ(modeOf(shared), before);
    EXPECT_EQ(modeOf(shared + QStringLiteral("/backup.json")) & 07777, mode_t(0600));
    EXPECT_EQ(contents(shared + QStringLiteral("/backup.json")), QByteArray("{}"));
    // A chosen folder is never made either.
    EXPECT_FALSE(writeOwnerOnlyFile(home.filePath(QStringLiteral("gone/backup.json")), "{}", SaveFolder::asChosen));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("gone"))));
    // The same folder without asChosen counts as one of ours, so its mode goes from the
    // group-writable one to 0700. This has to come last, as it changes the folder the earlier
    // checks compare.
    ASSERT_TRUE(writeOwnerOnlyFile(shared + QStringLiteral("/ours.json"), "{}"));
    EXPECT_EQ(modeOf(shared) & 07777, mode_t(0700));
}

TEST(OwnerOnlySaveFile, AFailedWriteSaysWhatTheSystemSaidAndKeepsTheOldFile)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("defaults.json"));
    ASSERT_TRUE(writeOwnerOnlyFile(path, "old"));
    std::expected<void, QString> written;
    {
        // The limit is held for this block alone, while written is declared outside so that the
        // result outlives it. The 64 * 1024 = 65536 bytes are well past 4096, so the write has to
        // fail partway and the error text must be the system's for EFBIG.
        const testsupport::FileSizeLimit limit(4096);
        written = writeOwnerOnlyFile(path, QByteArray(64 * 1024, 'x'));
    }
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"defaults.json"});

    // A file dropped before its commit leaves the old one and nothing else.
    {
        // Leaving the block destroys the object without a commit. The write itself succeeds, so
        // the old content surviving shows that the new bytes went somewhere other than the file at
        // path.
        OwnerOnlySaveFile file(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("new"));
    }
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
}

// Hidden and System are included so that dot files, pipes and dangling links show up too, which a
// plain listing leaves out. Sorting by name lets callers compare whole lists.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(OwnerOnlySaveFile, AProcessKilledWhileWritingLeavesTheOldFileAndNothingElse)
{
    // In the threadsafe style the child runs the test binary again and repeats this test from its
    // start up to the death statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir home;
    // The child's own QTemporaryDir would be a different folder from the parent's. Passing the
    // path on makes both work on the same file, which the checks after the kill depend on.
    const QString path = testsupport::handedToDeathTest("PENNROOK_TEST_KILLED_SAVE", home.filePath(QStringLiteral("state.json")));
    ASSERT_TRUE(writeOwnerOnlyFile(path, "old"));
    // Killed with a large file written, before its commit.
    const auto killedWriting = [&path] {
        // SIGKILL runs no destructors, so nothing in the process can tidy up. The save must still
        // be unnamed at that moment for the folder to stay clean. If opening, that condition or
        // the 4 MiB write fails, the child exits with 1, which does not match the expected signal
        // and fails the test.
        OwnerOnlySaveFile file(path);
        if (!file.open() || !file.isUnnamed() || !file.write(QByteArray(4 << 20, 'n'))) ::_exit(1);
        ::kill(::getpid(), SIGKILL);
    };
    EXPECT_EXIT(killedWriting(), ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(entriesOf(QFileInfo(path).absolutePath()), QStringList{QStringLiteral("state.json")});
    EXPECT_EQ(contents(path), "old");
}

TEST(SweepUnfinishedSaves, TakesOnlyOurOwnLeftoversThatNobodyWrites)
{
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    const QString path = home.filePath(QStringLiteral("cached_state.json"));
    ASSERT_TRUE(writeOwnerOnlyFile(path, "current"));
    // Makes a file beside the saved one with an exact mode, set after writing because the umask
    // decides the first one. The returned path is needed just for the file that gets locked.
    const auto leftover = [&](const char* name, QFile::Permissions mode) {
        const QString file = home.filePath(QString::fromLatin1(name));
        put(file, "half a document");
        QFile::setPermissions(file, mode);
        return file;
    };
    constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // A save killed after its file was named and before it was in place.
    leftover("cached_state.json.Ab3dE9", kOwnerOnly);
    leftover("cached_state.json.zzzzzz", kOwnerOnly);
    // Not ours to take: another file's, a name we never make, a file others may read.
    leftover("prices.json.Ab3dE9", kOwnerOnly);
    // Near misses of the suffix, which is six letters or digits: bak has three characters, Ab3dE9x
    // has seven, and Ab-dE9 has six with a hyphen among them.
    leftover("cached_state.json.bak", kOwnerOnly);
    leftover("cached_state.json.Ab3dE9x", kOwnerOnly);
    leftover("cached_state.json.Ab-dE9", kOwnerOnly);
    // Shared, like Linked and Writes below, is six letters long and so fits the pattern. What
    // spares each of them is then its mode, its being a link or its lock, and not its name.
    leftover("cached_state.json.Shared", kOwnerOnly | QFile::ReadGroup | QFile::ReadOther);
    // A link with our pattern: neither it nor what it names is touched.
    const QString outside = elsewhere.filePath(QStringLiteral("notes"));
    put(outside, "the user's notes");
    QFile::setPermissions(outside, kOwnerOnly);
    ASSERT_TRUE(QFile::link(outside, home.filePath(QStringLiteral("cached_state.json.Linked"))));
    // One that a live save still writes: it holds the file's lock.
    const QString live = leftover("cached_state.json.Writes", kOwnerOnly);
    // An flock lock belongs to the open file description, so it also stands against a second open
    // of the same file within this process. That lets one process play both the live writer and
    // the sweeper.
    const int writer = ::open(QFile::encodeName(live).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // LOCK_NB makes an unexpected conflict fail the test instead of hanging it.
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);

    QStringList removed = sweepUnfinishedSaves(path);
    // Sorted because the order in which names are reported is not part of what is tested.
    removed.sort();
    EXPECT_EQ(removed, (QStringList{QStringLiteral("cached_state.json.Ab3dE9"), QStringLiteral("cached_state.json.zzzzzz")}));
    // Sorting by name compares character codes, so the capitals come before the lower-case bak,
    // and the hyphen before the digit 3.
    EXPECT_EQ(entriesOf(home.path()),
              (QStringList{QStringLiteral("cached_state.json"), QStringLiteral("cached_state.json.Ab-dE9"),
                           QStringLiteral("cached_state.json.Ab3dE9x"), QStringLiteral("cached_state.json.Linked"),
                           QStringLiteral("cached_state.json.Shared"), QStringLiteral("cached_state.json.Writes"),
                           QStringLiteral("cached_state.json.bak"), QStringLiteral("prices.json.Ab3dE9")}));
    EXPECT_EQ(contents(path), "current");
    EXPECT_EQ(contents(outside), "the user's notes");

    // Once its writer is gone, the live one is a leftover too.
    ::close(writer);
    // Closing the descriptor released the lock, so the same file that was spared above is now
    // taken. The other spared files stay, since their reasons still hold.
    EXPECT_EQ(sweepUnfinishedSaves(path), QStringList{QStringLiteral("cached_state.json.Writes")});
    // A folder that does not exist gives an empty list and not a failure.
    EXPECT_TRUE(sweepUnfinishedSaves(home.filePath(QStringLiteral("no-folder/cached_state.json"))).isEmpty());
}

TEST(ReadOwnRegularFile, ReadsRegularFilesOfTheUserUpToTheLimitAndNothingElse)
{
    QTemporaryDir home;
    const QString regular = home.filePath(QStringLiteral("widget-snapshot.json"));
    put(regular, "0123456789");
    const QString fifo = home.filePath(QStringLiteral("fifo"));
    // A plain open for reading would block on this pipe, as it has no writer, so a wrong order of
    // checks shows up as a hanging test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString toZero = home.filePath(QStringLiteral("zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), toZero));
    const QString toRegular = home.filePath(QStringLiteral("linked.json"));
    ASSERT_TRUE(QFile::link(regular, toRegular));
    const QString toFifo = home.filePath(QStringLiteral("linked-fifo"));
    ASSERT_TRUE(QFile::link(fifo, toFifo));
    // Another user's file: one of the system's, or, for a test run as root, one given away.
    QString others = QStringLiteral("/etc/hostname");
    // Root normally owns /etc/hostname, so under root it would count as the user's own file.
    // Giving a file away needs root's rights, which is why the two ways are split here.
    if (::geteuid() == 0) {
        others = home.filePath(QStringLiteral("others.json"));
        put(others, "{}");
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 65534, 65534), 0);
    }

    struct Case {
        const char* what;
        QString path;
        qint64 limit;
        // Holds either the bytes or the refusal, so one comparison covers success and the exact
        // reason for failure.
        std::expected<QByteArray, OwnFileRefusal> read;
    };
    // The limit is inclusive: the ten-byte file is read with a limit of 10 and refused with 9.
    // Devices usually belong to root, yet the expected refusal is notAFile and not notOurs, so the
    // kind of file is judged before its owner.
    const Case cases[] = {
        {"a regular file", regular, 64, QByteArray("0123456789")},
        {"exactly the limit", regular, 10, QByteArray("0123456789")},
        {"one byte past the limit", regular, 9, std::unexpected(OwnFileRefusal::tooLarge)},
        {"a link to a regular file", toRegular, 64, QByteArray("0123456789")},
        {"nothing there", home.filePath(QStringLiteral("missing")), 64, std::unexpected(OwnFileRefusal::missing)},
        {"a folder", home.path(), 64, std::unexpected(OwnFileRefusal::notAFile)},
        // Neither waits for a writer nor reads without end.
        {"a pipe", fifo, 64, std::unexpected(OwnFileRefusal::notAFile)},
        {"a link to a pipe", toFifo, 64, std::unexpected(OwnFileRefusal::notAFile)},
        {"a link to a device", toZero, 64, std::unexpected(OwnFileRefusal::notAFile)},
        {"a device", QStringLiteral("/dev/null"), 64, std::unexpected(OwnFileRefusal::notAFile)},
        {"another user's file", others, 1 << 20, std::unexpected(OwnFileRefusal::notOurs)},
    };
    for (const Case& c : cases) EXPECT_EQ(readOwnRegularFile(c.path, c.limit), c.read) << c.what;
    // A reader that takes no link reads the file itself as before and no link, whatever it names.
    const std::expected<QByteArray, OwnFileRefusal> link = std::unexpected(OwnFileRefusal::link);
    // The same table runs again with links refused. Rows whose path is a link now expect that
    // refusal whatever the target is, and the others keep their first answer.
    for (const Case& c : cases) {
        const bool isLink = QFileInfo(c.path).isSymLink();
        EXPECT_EQ(readOwnRegularFile(c.path, c.limit, LinksRead::refused), isLink ? link : c.read) << c.what;
    }
    const QString dangling = home.filePath(QStringLiteral("dangling.json"));
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("gone")), dangling));
    // The refusal is link and not missing, so the name itself is judged without looking for its
    // target.
    EXPECT_EQ(readOwnRegularFile(dangling, 64, LinksRead::refused), link);
}

TEST(EnsureOwnerOnlySubfolder, WhatStandsInTheFoldersPlaceGivesWayAndWhatALinkNamesStays)
{
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(outside));
    put(outside + QStringLiteral("/letter.txt"), "a letter");
    // Owner rwx with group r-x is 0750, checked again at the end. It differs from the 0700 that
    // our own folder gets, so a change of mode made through the link would be seen.
    QFile::setPermissions(outside, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    const QString folder = home.filePath(QStringLiteral("Receipts"));
    const struct {
        const char* what;
        // Puts the obstacle in the folder's place and returns whether that worked, so a failed
        // setup is not taken for a failed check.
        std::function<bool()> make;
        // How many Receipts.unreadable-* files home holds after the case. A plain file is kept
        // aside, while a link or a folder leaves no copy.
        int asideCopies;
    } cases[] = {
        {"nothing yet", [] { return true; }, 0},
        {"a folder others may read",
         [&] { return QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther); }, 0},
        {"a link to a folder elsewhere", [&] { return QFile::link(outside, folder); }, 0},
        {"a link to nothing", [&] { return QFile::link(elsewhere.filePath(QStringLiteral("gone")), folder); }, 0},
        {"a file", [&] { put(folder, "a file of the same name"); return true; }, 1},
    };
    // Copies set aside stay in home from one round to the next, because just the folder itself is
    // cleared. The file case is therefore last; a case added after it would have to count its copy
    // too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the folder made by the round before. In the first round nothing is there, and
        // that counts as success.
        ASSERT_TRUE(removeWithoutFollowingLinks(folder));
        ASSERT_TRUE(c.make());
        ASSERT_TRUE(ensureOwnerOnlySubfolder(folder));
        EXPECT_FALSE(QFileInfo(folder).isSymLink());
        // modeOf does not follow links, so this proves a real folder at the name and not a link to
        // one.
        EXPECT_TRUE(S_ISDIR(modeOf(folder)));
        EXPECT_EQ(modeOf(folder) & 07777, 0700u);
        EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("Receipts.unreadable-*")}, QDir::Files).size(), c.asideCopies);
    }
    EXPECT_EQ(contents(outside + QStringLiteral("/letter.txt")), "a letter");
    EXPECT_EQ(modeOf(outside) & 07777, 0750u);
}

TEST(RemoveWithoutFollowingLinks, LinksGoAsLinksAndWhatTheyNameStays)
{
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    const QString outsideFile = elsewhere.filePath(QStringLiteral("photo.jpg"));
    put(outsideFile, "a photo");
    const QString outsideFolder = elsewhere.filePath(QStringLiteral("Documents"));
    // The target has a nested file, so a removal that followed the link would be noticed at any
    // depth.
    ASSERT_TRUE(QDir().mkpath(outsideFolder + QStringLiteral("/inner")));
    put(outsideFolder + QStringLiteral("/inner/letter.txt"), "a letter");

    // The tree: files, a folder inside, links to a file and a folder outside, a dangling link.
    const QString tree = home.filePath(QStringLiteral("CardArt"));
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/nested/deeper")));
    put(tree + QStringLiteral("/a"), "1");
    put(tree + QStringLiteral("/nested/deeper/b"), "2");
    ASSERT_TRUE(QFile::link(outsideFile, tree + QStringLiteral("/photo-link")));
    // This link sits one level down, so the rule must hold during the descent and not just at the
    // top of the tree.
    ASSERT_TRUE(QFile::link(outsideFolder, tree + QStringLiteral("/nested/docs-link")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("gone")), tree + QStringLiteral("/dangling")));
    // True means the whole tree went, the dangling link included, although that link's target
    // cannot be found.
    EXPECT_TRUE(removeWithoutFollowingLinks(tree));
    EXPECT_FALSE(QFileInfo::exists(tree));

    // The path itself a link to a folder outside: the link goes, the folder keeps everything.
    const QString linked = home.filePath(QStringLiteral("LinkedArt"));
    ASSERT_TRUE(QFile::link(outsideFolder, linked));
    EXPECT_TRUE(removeWithoutFollowingLinks(linked));
    // Tests the name itself; an existence check would follow the link and answer for the folder
    // outside.
    EXPECT_FALSE(QFileInfo(linked).isSymLink());

    EXPECT_EQ(contents(outsideFile), "a photo");
    EXPECT_EQ(contents(outsideFolder + QStringLiteral("/inner/letter.txt")), "a letter");
    // Removing what is not there succeeds, so callers can clear a path without looking first.
    EXPECT_TRUE(removeWithoutFollowingLinks(home.filePath(QStringLiteral("never-there"))));
    // Hidden and System make dangling links and dot files count, so an empty result means nothing
    // at all was left in home.
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

}  // namespace ownerOnlyFilesTest
