/*
 * Runs a placements file through saving, loading and damage inside the temporary home that the
 * base fixture supplies. Tests put bytes or an odd file system entry at the default path, load
 * through a PlacementsFile, then look at the returned value, at the path and at whatever
 * setAside() names. Saved data is read back through a second PlacementsFile, so a match has to
 * come from disk and not from the object that wrote it.
 */
#include "widgethost/WidgetPlacements.h"

#include "support/TempHome.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace widgetPlacementsTest {

using pennrook::platform::WidgetFamily;
using pennrook::widgethost::PlacedWidget;
using pennrook::widgethost::PlacementsFile;
using pennrook::widgethost::WidgetPlacements;

namespace {

// Returns the permission bits together with setuid, setgid and sticky, so a comparison with 0600
// also fails if one of those is set. A failed stat gives -1, which no masked mode can equal.
int placementsModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class WidgetPlacementsTest : public testsupport::TempHomeTest {
protected:
    QString path() const { return PlacementsFile::defaultPath(); }

    // Creates the folder first because QFile::open does not make parent folders. WriteOnly
    // truncates, so earlier content is replaced whole, and the bytes reach the disk when the QFile
    // closes at the end of the function. The return type must stay void for ASSERT_TRUE to compile
    // here.
    void writeRaw(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static WidgetPlacements sample()
    {
        WidgetPlacements placements;
        placements.keepBelow = false;
        // A file without this flag loads as false, so true comes back only if save wrote it.
        placements.galleryShown = true;
        // The values cover a negative coordinate, a slash and a space in a configuration value,
        // and an empty configuration. The order matters: the older-file check picks the second
        // widget by index.
        placements.widgets = {
            PlacedWidget{QStringLiteral("a"), QStringLiteral("PennrookCardLimitWidget"), WidgetFamily::large, QPoint(-40, 12),
                         {{QStringLiteral("card"), QStringLiteral("A/B 1")}, {QStringLiteral("style"), QStringLiteral("ring")}}},
            PlacedWidget{QStringLiteral("b"), QStringLiteral("PennrookDueWidget"), WidgetFamily::medium, QPoint(900, 700), {}},
        };
        return placements;
    }
};

}  // namespace

TEST_F(WidgetPlacementsTest, SavedPlacementsComeBackAsTheyWereInAnOwnerOnlyFile)
{
    EXPECT_TRUE(path().startsWith(home.configHome() + u'/'));
    PlacementsFile file(path());
    EXPECT_EQ(file.load(), WidgetPlacements{});  // no file: nothing placed, nothing set aside
    EXPECT_TRUE(file.setAside().isEmpty());

    ASSERT_TRUE(file.save(sample()).has_value());
    EXPECT_EQ(placementsModeOf(path()), 0600);
    EXPECT_EQ(placementsModeOf(QFileInfo(path()).absolutePath()), 0700);

    PlacementsFile again(path());
    EXPECT_EQ(again.load(), sample());
    // Only the placements file is in its folder: the save left no temporary file behind.
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("placements.json")});

    // A file from before the host kept whether its gallery was shown reads as never shown.
    writeRaw(R"({"keepBelow":false,"widgets":[{"id":"b","kind":"PennrookDueWidget","family":"medium","x":900,"y":700}]})");
    const WidgetPlacements older = PlacementsFile(path()).load();
    EXPECT_FALSE(older.galleryShown);
    // The JSON entry has no "configuration" key, and must equal the sample's widget "b", whose
    // configuration is empty.
    EXPECT_EQ(older.widgets, QList<PlacedWidget>{sample().widgets.at(1)});
}

TEST_F(WidgetPlacementsTest, ADamagedFileIsSetAsideWithItsBytesNotOverwritten)
{
    // After the first case, the inputs are well-formed JSON with one fault each, so every check is
    // reached on its own.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"not JSON", "{\"keepBelow\": tr"},
        {"an unknown size", R"({"keepBelow":true,"widgets":[{"id":"a","kind":"K","family":"huge","x":1,"y":2}]})"},
        {"a position that is no whole number", R"({"keepBelow":true,"widgets":[{"id":"a","kind":"K","family":"small","x":1.5,"y":2}]})"},
        {"a configuration value that is no text", R"({"keepBelow":true,"widgets":[{"id":"a","kind":"K","family":"small","x":1,"y":2,"configuration":{"card":3}}]})"},
        {"no list of widgets", R"({"keepBelow":true})"},
        {"a gallery flag that is no truth value", R"({"keepBelow":true,"widgets":[],"galleryShown":"yes"})"},
        {"a list at the top", "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the sound file and the kept copy that the previous case left behind.
        QDir(QFileInfo(path()).absolutePath()).removeRecursively();
        writeRaw(c.bytes);
        PlacementsFile file(path());
        // One bad field discards everything, including the parts that could be read.
        EXPECT_EQ(file.load(), WidgetPlacements{});
        ASSERT_FALSE(file.setAside().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path()));
        QFile kept(file.setAside());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);

        // The next save makes a sound file beside the kept copy.
        ASSERT_TRUE(file.save(sample()).has_value());
        // Saving must leave the kept copy in place, since it holds the only remaining bytes of the
        // damaged file.
        EXPECT_TRUE(QFileInfo::exists(file.setAside()));
        EXPECT_EQ(PlacementsFile(path()).load(), sample());
    }
}

TEST_F(WidgetPlacementsTest, SomethingOtherThanAFileOfOursIsNeverReadAndGoesAside)
{
    const QString folder = QFileInfo(path()).absolutePath();
    // A pipe would stop the host waiting for a writer; a device would fill its memory.
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(path()).constData(), 0600) == 0; }},
        {"a link to a device", [&] { return QFile::link(QStringLiteral("/dev/zero"), path()); }},
        {"a file far larger than placements are", [&] {
             QFile file(path());
             // 3 << 20 is 3 * 1,048,576 = 3,145,728 bytes, set by resizing without writing any
             // content.
             return file.open(QIODevice::WriteOnly) && file.resize(3 << 20);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        // The folder must exist before make() runs, as none of the three ways creates it.
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(c.make());
        PlacementsFile file(path());
        EXPECT_EQ(file.load(), WidgetPlacements{});
        ASSERT_FALSE(file.setAside().isEmpty());
        // exists() follows a link to its target, so isSymLink() is asked too: it reports a link
        // left at the path even if its target is missing.
        EXPECT_FALSE(QFileInfo::exists(path()) || QFileInfo(path()).isSymLink());
        ASSERT_TRUE(file.save(sample()).has_value());
        EXPECT_EQ(PlacementsFile(path()).load(), sample());
    }
}

}  // namespace widgetPlacementsTest
