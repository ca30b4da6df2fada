/*
 * Checks that UserDefaults returns string maps, and lists of them, from its file in the shape they
 * were stored, reads a value of another shape as absent, and copies values between keys with their
 * type.
 */
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace userDefaultsMapsTest {

using pennrook::platform::UserDefaults;

TEST(UserDefaultsMaps, StringMapsAndListsOfThemKeepTheirShape)
{
    testsupport::TempHome home;
    const QString path = home.path() + QStringLiteral("/prefs/defaults.json");
    const QMap<QString, QString> aliases{{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QString()}};
    // The empty map in the middle must keep its place, so the list reads back with 3 entries.
    const QList<QMap<QString, QString>> reports{aliases, {}, {{QStringLiteral("k"), QStringLiteral("v")}}};
    {
        // This object is gone before the next one opens the same path, so the values read below
        // come from the file and not from its memory.
        UserDefaults d(path);
        d.setStringMap(QStringLiteral("aliases"), aliases);
        d.setStringMapList(QStringLiteral("reports"), reports);
        d.setStringList(QStringLiteral("list"), {QStringLiteral("x")});
        d.setStringMapList(QStringLiteral("mixed"), {aliases});
    }
    UserDefaults d(path);
    EXPECT_EQ(d.stringMapValue(QStringLiteral("aliases")), aliases);
    EXPECT_EQ(d.stringMapListValue(QStringLiteral("reports")), reports);
    // Other shapes read as absent.
    EXPECT_EQ(d.stringMapValue(QStringLiteral("list")), std::nullopt);
    // A single map is not taken for a list of one.
    EXPECT_EQ(d.stringMapListValue(QStringLiteral("aliases")), std::nullopt);
    EXPECT_EQ(d.stringMapValue(QStringLiteral("reports")), std::nullopt);
    d.setInt(QStringLiteral("n"), 3);
    EXPECT_EQ(d.stringMapValue(QStringLiteral("n")), std::nullopt);
    // Setting a key again replaces its list: one map before, two now, not three.
    d.setStringMapList(QStringLiteral("mixed"), {aliases, {}});
    EXPECT_EQ(d.stringMapListValue(QStringLiteral("mixed"))->size(), 2);
}

TEST(UserDefaultsMaps, CopyValueKeepsTheType)
{
    testsupport::TempHome home;
    UserDefaults d(home.path() + QStringLiteral("/prefs/defaults.json"));
    EXPECT_FALSE(d.copyValue(QStringLiteral("missing"), QStringLiteral("to")));
    EXPECT_FALSE(d.contains(QStringLiteral("to")));
    d.setData(QStringLiteral("blob"), QByteArray("\x01\x02", 2));
    ASSERT_TRUE(d.copyValue(QStringLiteral("blob"), QStringLiteral("copy")));
    EXPECT_EQ(d.dataValue(QStringLiteral("copy")), QByteArray("\x01\x02", 2));
    d.setBool(QStringLiteral("flag"), false);
    // `copy` still holds the blob, so this copy must replace both value and type.
    ASSERT_TRUE(d.copyValue(QStringLiteral("flag"), QStringLiteral("copy")));
    EXPECT_EQ(d.boolValue(QStringLiteral("copy")), false);
}

}  // namespace userDefaultsMapsTest
