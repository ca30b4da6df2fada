/*
 * Runs UserDefaults, a store of typed values kept in one JSON file, against real files in a
 * temporary home. Several tests write through one object and read through another opened on the
 * same path, so the compared values have passed through the disk. Others seed the file by hand to
 * see how damaged or out-of-range content is taken in.
 */
#include "platform/UserDefaults.h"
#include "support/FileSizeLimit.h"
#include "support/TempHome.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace userDefaultsTest {

using pennrook::platform::UserDefaults;
using testsupport::TempHomeTest;

class UserDefaultsTest : public TempHomeTest {
protected:
    // Names the file without creating its folder; a test that seeds the file makes the folder
    // first, since QFile does not.
    QString path() const { return home.path() + QStringLiteral("/prefs/defaults.json"); }
};

TEST_F(UserDefaultsTest, ValuesKeepTheirTypeAcrossReopen)
{
    {
        UserDefaults d(path());
        d.setBool(QStringLiteral("flag"), false);
        d.setInt(QStringLiteral("count"), 42);
        d.setDouble(QStringLiteral("ratio"), 2.5);
        d.setString(QStringLiteral("name"), QStringLiteral("Rupiah ✓"));
        d.setStringList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b")});
        // The length is passed because the data starts with a zero byte: taken as a C string it
        // would be empty.
        d.setData(QStringLiteral("blob"), QByteArray("\x00\x01\xff", 3));
    }
    UserDefaults d(path());
    EXPECT_EQ(d.boolValue(QStringLiteral("flag")), std::optional(false));
    EXPECT_EQ(d.intValue(QStringLiteral("count")), std::optional<qint64>(42));
    EXPECT_EQ(d.doubleValue(QStringLiteral("ratio")), std::optional(2.5));
    // An integer also answers as a double, so the stored 42 reads as 42.0.
    EXPECT_EQ(d.doubleValue(QStringLiteral("count")), std::optional(42.0));
    EXPECT_EQ(d.stringValue(QStringLiteral("name")), std::optional(QStringLiteral("Rupiah ✓")));
    EXPECT_EQ(d.stringListValue(QStringLiteral("list")), std::optional(QStringList{"a", "b"}));
    EXPECT_EQ(d.dataValue(QStringLiteral("blob")), std::optional(QByteArray("\x00\x01\xff", 3)));
    // A value of another type reads as absent, never as a converted value.
    EXPECT_EQ(d.boolValue(QStringLiteral("count")), std::nullopt);
    EXPECT_EQ(d.intValue(QStringLiteral("name")), std::nullopt);
    EXPECT_EQ(d.stringValue(QStringLiteral("flag")), std::nullopt);
}

TEST_F(UserDefaultsTest, SignalsOnlyRealChangesAndWritesOwnerOnly)
{
    UserDefaults d(path());
    QSignalSpy spy(&d, &UserDefaults::changed);
    d.setBool(QStringLiteral("flag"), true);
    d.setBool(QStringLiteral("flag"), true);
    d.setInt(QStringLiteral("n"), 1);
    d.setDouble(QStringLiteral("n"), 1.0);  // another type is a change
    d.remove(QStringLiteral("missing"));
    d.remove(QStringLiteral("flag"));
    // Four of the six calls count: flag set, n set to 1, n changed to 1.0, flag removed. Repeating
    // true and removing a missing key stay silent. This is an assertion because at(3) below needs
    // four entries.
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("flag"));
    EXPECT_EQ(spy.at(3).at(0).toString(), QStringLiteral("flag"));
    EXPECT_TRUE(d.lastWriteError().isEmpty());
    // The mask 0x0077 covers the group and other bits of QFileDevice's permissions.
    EXPECT_EQ(QFile::permissions(path()) & 0x0077, QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(path()) & (QFile::ReadOwner | QFile::WriteOwner),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(UserDefaultsTest, PrefixRemovalAndReloadReportChangedKeys)
{
    UserDefaults a(path());
    a.setString(QStringLiteral("app.pennrook.syncRevisions.k1"), QStringLiteral("r1"));
    a.setString(QStringLiteral("app.pennrook.syncRevisions.k2"), QStringLiteral("r2"));
    a.setString(QStringLiteral("other"), QStringLiteral("x"));

    // Opened before the removal, so b starts with all three keys and its reload has two
    // disappearances to report; the unchanged key stays silent.
    UserDefaults b(path());  // another process's view of the same suite
    a.removeWithPrefix(QStringLiteral("app.pennrook.syncRevisions."));
    EXPECT_EQ(a.keys(), QStringList{QStringLiteral("other")});

    QSignalSpy spy(&b, &UserDefaults::changed);
    b.reload();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(b.contains(QStringLiteral("app.pennrook.syncRevisions.k1")));
    EXPECT_EQ(b.stringValue(QStringLiteral("other")), std::optional(QStringLiteral("x")));
}

TEST_F(UserDefaultsTest, AMalformedFileIsKeptAsideAndReadsAsEmpty)
{
    const QDir folder(QFileInfo(path()).path());
    // The first input breaks off inside a literal and does not parse; the second is valid JSON,
    // but its root is an array, which has no keys.
    for (const QByteArray& bytes : {QByteArray(R"({"theme": "dark", "flag": tr)"), QByteArray(R"(["not", "an object"])")}) {
        QDir().mkpath(folder.path());
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        UserDefaults d(path());
        EXPECT_TRUE(d.keys().isEmpty());
        d.setBool(QStringLiteral("flag"), true);
        // Read while d is still alive, so the value must reach the file with the set call, not
        // when d is destroyed.
        EXPECT_EQ(UserDefaults(path()).boolValue(QStringLiteral("flag")), std::optional(true));

        // The old file is still there beside the new one, as it was, owner-only.
        const QStringList kept = folder.entryList({QStringLiteral("defaults.unreadable-*.json")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << bytes.toStdString();
        QFile copy(folder.filePath(kept.first()));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), bytes);
        EXPECT_EQ(copy.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        // A copy left from this turn would be counted in the next one, which also expects exactly
        // one.
        QDir(folder).removeRecursively();
    }
}

TEST_F(UserDefaultsTest, ANumberBeyondTheDoubleRangeIsDroppedSoTheNextWriteStillReads)
{
    QDir().mkpath(QFileInfo(path()).path());
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"theme":"dark","huge":1e400,"nested":{"list":[1,-1e999]},"ratio":0.5})");
    f.close();
    {
        UserDefaults d(path());
        // Of four keys, theme and ratio remain. The -1e999 sits two levels down, yet the whole
        // nested entry goes with it.
        EXPECT_EQ(d.keys().size(), 2);
        EXPECT_FALSE(d.contains(QStringLiteral("huge")) || d.contains(QStringLiteral("nested")));
        // JSON has no infinity, so storing one removes the key, and the earlier 0.5 with it.
        d.setDouble(QStringLiteral("ratio"), INFINITY);
        EXPECT_FALSE(d.contains(QStringLiteral("ratio")));
        d.setBool(QStringLiteral("flag"), true);
    }
    const UserDefaults reread(path());
    EXPECT_EQ(reread.stringValue(QStringLiteral("theme")), std::optional(QStringLiteral("dark")));
    EXPECT_EQ(reread.boolValue(QStringLiteral("flag")), std::optional(true));
    EXPECT_TRUE(QDir(QFileInfo(path()).path()).entryList({QStringLiteral("defaults.unreadable-*.json")}, QDir::Files).isEmpty());
}

TEST_F(UserDefaultsTest, ADoubleReadsBackExactlyAsItWasStored)
{
    // Among these are numbers the JSON library's own reading gets one unit off in the last place.
    const double values[] = {4.4674338723065476e20, 0.1 + 0.2, 1.0 / 3.0, 2.2250738585072014e-308, 789382800.123};
    {
        UserDefaults d(path());
        // Seventeen significant digits tell any two doubles apart, so each value gets its own key;
        // 0.1 + 0.2 becomes 0.30000000000000004.
        for (const double value : values) d.setDouble(QString::number(value, 'g', 17), value);
    }
    const UserDefaults reread(path());
    // Compared without tolerance, so a difference in the last place fails, as does a missing key.
    for (const double value : values) EXPECT_EQ(reread.doubleValue(QString::number(value, 'g', 17)), value);
}

TEST_F(UserDefaultsTest, AWriteThatFailsKeepsTheSystemsReasonAndTheOldFile)
{
    UserDefaults d(path());
    d.setString(QStringLiteral("theme"), QStringLiteral("dark"));
    ASSERT_TRUE(d.lastWriteError().isEmpty());
    {
        // The disk refuses the next write part-way, as a full disk does.
        const testsupport::FileSizeLimit limit(1024);
        // 8192 characters cannot fit into 1024 bytes, so this write fails where the short one
        // before it succeeded.
        d.setString(QStringLiteral("notes"), QString(8192, QLatin1Char('n')));
    }
    EXPECT_EQ(d.lastWriteError(), QString::fromLocal8Bit(std::strerror(EFBIG)));
    UserDefaults reread(path());
    EXPECT_EQ(reread.stringValue(QStringLiteral("theme")), std::optional(QStringLiteral("dark")));
    EXPECT_FALSE(reread.contains(QStringLiteral("notes")));
}

TEST_F(UserDefaultsTest, SharedSuitesLiveUnderTheConfigHome)
{
    EXPECT_TRUE(UserDefaults::standard().filePath().startsWith(home.configHome()));
    EXPECT_TRUE(UserDefaults::appGroup().filePath().startsWith(home.configHome()));
    // Separate files keep a key set in one suite out of the other.
    EXPECT_NE(UserDefaults::standard().filePath(), UserDefaults::appGroup().filePath());
}

}  // namespace userDefaultsTest
