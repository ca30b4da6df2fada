// The file that keeps a push whose answer never came. Files written by earlier versions read as
// they always did, what is written reads back as the same push, and what does not read leaves
// every change of any base in doubt: a doubt lost would let an edit undone elsewhere come back.
#include "store/UnansweredPushFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace unansweredPushFileTest {

using pennrook::store::decodeUnansweredPush;
using pennrook::store::encodeUnansweredPush;
using pennrook::store::UnansweredPush;
using Changed = QSet<std::pair<QString, QString>>;

namespace {

const UnansweredPush anyBase{};

struct ReadCase {
    const char* name;
    QByteArray bytes;
    UnansweredPush push;
};

}  // namespace

TEST(UnansweredPushFile, ReadsWhatItsFilesSay)
{
    const std::vector<ReadCase> cases{
        {"changes listed",
         R"({"own":"7","changed":[{"list":"bills","id":"A-1"},{"list":"mainCurrency","id":""}]})",
         {QStringLiteral("7"), Changed{{QStringLiteral("bills"), QStringLiteral("A-1")}, {QStringLiteral("mainCurrency"), QString()}}}},
        {"no list of changes: every change in doubt", R"({"own":"7"})", {QStringLiteral("7"), std::nullopt}},
        {"no revision yet, nothing changed", R"({"own":"","changed":[]})", {QString(), Changed{}}},
        {"empty", "", anyBase},
        {"torn", R"({"own":"7","changed":[{"list":"bi)", anyBase},
        {"no base", "{}", anyBase},
        {"base not a text", R"({"own":7})", anyBase},
        {"a change without its record", R"({"own":"7","changed":[{"list":"bills"}]})", anyBase},
        {"not an object", R"(["7"])", anyBase},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeUnansweredPush(c.bytes), c.push);
    }
}

TEST(UnansweredPushFile, WritesItsChangesInOneOrder)
{
    const UnansweredPush push{QStringLiteral("7"),
                              Changed{{QStringLiteral("mainCurrency"), QString()}, {QStringLiteral("bills"), QStringLiteral("B")},
                                      {QStringLiteral("bills"), QStringLiteral("A")}}};
    EXPECT_EQ(encodeUnansweredPush(push),
              QByteArray(R"({"own":"7","changed":[{"list":"bills","id":"A"},{"list":"bills","id":"B"},{"list":"mainCurrency","id":""}]})"));
    EXPECT_EQ(encodeUnansweredPush({QStringLiteral("7"), std::nullopt}), QByteArray(R"({"own":"7"})"));
}

// Kept again after a push that never left, a push read from a file that did not read stands for
// whichever revision the store is on, not for the store without a revision alone.
TEST(UnansweredPushFile, EveryPushReadsBackAsItself)
{
    const std::vector<UnansweredPush> pushes{
        {QStringLiteral("7"), Changed{{QStringLiteral("bills"), QStringLiteral("A-1")}}},
        {QStringLiteral("7"), std::nullopt},
        {QString(), Changed{}},
        anyBase,
    };
    for (const UnansweredPush& push : pushes) {
        SCOPED_TRACE(encodeUnansweredPush(push).toStdString());
        EXPECT_EQ(decodeUnansweredPush(encodeUnansweredPush(push)), push);
    }
}

// On the disk: only a file of its own says what a push carried. A link (to a mark that names a
// record as sent, say), a folder or a file past the bound stands for a push whose changes are all
// in doubt, and no file for none.
TEST(UnansweredPushFile, OnlyItsOwnFileSaysWhatAPushCarried)
{
    QTemporaryDir folder;
    const QString path = pennrook::store::unansweredPushPathFor(folder.filePath(QStringLiteral("cached_state.json")));
    const UnansweredPush sent{QStringLiteral("7"), Changed{{QStringLiteral("bills"), QStringLiteral("D-k")}}};
    const QByteArray bytes = encodeUnansweredPush(sent);
    const QString other = folder.filePath(QStringLiteral("other.json"));
    const auto put = [](const QString& at, const QByteArray& content) {
        QFile file(at);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };
    put(other, bytes);
    struct Case {
        const char* name;
        std::function<void()> make;
        std::optional<UnansweredPush> read;
    };
    const std::vector<Case> cases{
        {"its own file", [&] { put(path, bytes); }, sent},
        {"no file", [] {}, std::nullopt},
        {"a link to a mark", [&] { ASSERT_TRUE(QFile::link(other, path)); }, anyBase},
        {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("gone")), path)); }, anyBase},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(path)); }, anyBase},
        {"past its bound", [&] { put(path, bytes + QByteArray(qsizetype(pennrook::store::kUnansweredPushReadLimit), ' ')); }, anyBase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path).removeRecursively();
        QFile::remove(path);
        c.make();
        EXPECT_EQ(pennrook::store::readUnansweredPush(path), c.read);
    }
}

}  // namespace unansweredPushFileTest
