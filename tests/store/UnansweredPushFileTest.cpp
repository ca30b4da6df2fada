// The file that keeps a push whose answer never came. Files written by earlier versions read as
// they always did, what is written reads back as the same push, and what does not read leaves
// every change of any base in doubt: a doubt lost would let an edit undone elsewhere come back.
#include "store/UnansweredPushFile.h"

#include <gtest/gtest.h>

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

}  // namespace unansweredPushFileTest
