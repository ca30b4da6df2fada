// Kept results: found again only for the very lists and the same values they were worked out from,
// at most their bound of them, the one used longest ago going first, and nothing held once cleared.

#include "model/document/KeptResults.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace keptResultsTest {

using namespace pennrook::model;

namespace {

struct Sources {
    QString day;
    SameList<QList<int>> rows;
    bool operator==(const Sources&) const = default;
};

int sumOf(const Sources& s) { return std::accumulate(s.rows.list.cbegin(), s.rows.list.cend(), 0); }

// The lists a case asks with, by name; "a copy" shares a's storage, "a anew" is equal to a only.
struct Lists {
    QList<int> a{1, 2, 3};
    QList<int> b{40};
    QList<int> c{500, 6};
    QHash<QString, Sources> asks;

    Lists()
    {
        QList<int> edited = a;
        edited.append(4);
        asks = {
            {QStringLiteral("a"), {QStringLiteral("2025-03-10"), {a}}},
            {QStringLiteral("a copy"), {QStringLiteral("2025-03-10"), {QList<int>(a)}}},
            {QStringLiteral("a anew"), {QStringLiteral("2025-03-10"), {QList<int>{1, 2, 3}}}},
            {QStringLiteral("a edited"), {QStringLiteral("2025-03-10"), {edited}}},
            {QStringLiteral("a tomorrow"), {QStringLiteral("2025-03-11"), {a}}},
            {QStringLiteral("b"), {QStringLiteral("2025-03-10"), {b}}},
            {QStringLiteral("c"), {QStringLiteral("2025-03-10"), {c}}},
        };
    }
};

}  // namespace

TEST(KeptResults, FoundOnlyForTheVeryListsAndValuesWithinTheBound)
{
    struct Step {
        const char* ask;
        bool worksOut;
    };
    struct Case {
        const char* name;
        qsizetype bound;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the very list, and a copy sharing it", 1, {{"a", true}, {"a", false}, {"a copy", false}}},
        {"an equal list made anew", 1, {{"a", true}, {"a anew", true}, {"a", true}}},
        {"the list edited since", 1, {{"a", true}, {"a edited", true}}},
        {"another value beside the same list", 1, {{"a", true}, {"a tomorrow", true}, {"a", true}}},
        {"one kept: each new key replaces the last", 1, {{"a", true}, {"b", true}, {"a", true}}},
        {"past the bound the one used longest ago goes", 2,
         {{"a", true}, {"b", true}, {"a", false}, {"c", true}, {"a", false}, {"b", true}, {"c", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lists lists;
        KeptResults<Sources, int> kept(c.bound);
        int worked = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.ask);
            const Sources& ask = lists.asks.value(QLatin1String(step.ask));
            const int before = kept.builds();
            const int got = kept.get(ask, [&](const Sources& s) {
                ++worked;
                return sumOf(s);
            });
            EXPECT_EQ(got, sumOf(ask));
            EXPECT_EQ(kept.builds() - before, step.worksOut ? 1 : 0);
            EXPECT_EQ(worked, kept.builds());
            EXPECT_LE(kept.size(), c.bound);
        }
    }
}

// What the end of a session asks: no result stays, nor the lists their keys held.
TEST(KeptResults, LettingGoReleasesTheHeldLists)
{
    QList<int> a{1, 2, 3};
    const QList<int> b{40};
    KeptResults<Sources, int> kept(2);
    kept.get({QString(), {a}}, sumOf);
    kept.get({QString(), {b}}, sumOf);
    ASSERT_TRUE(kept.holds());
    EXPECT_FALSE(a.isDetached()) << "the kept key holds the list";

    // Dropping lets go of the picked results alone.
    kept.dropIf([&](const Sources& s) { return s.rows == SameList<QList<int>>{b}; });
    EXPECT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.find({QString(), {b}}), nullptr);
    ASSERT_NE(kept.find({QString(), {a}}), nullptr);
    EXPECT_EQ(*kept.find({QString(), {a}}), 6);

    kept.clear();
    EXPECT_FALSE(kept.holds());
    EXPECT_TRUE(a.isDetached()) << "nothing kept shares the list's storage any more";
    const int builds = kept.builds();
    EXPECT_EQ(kept.get({QString(), {a}}, sumOf), 6);
    EXPECT_EQ(kept.builds(), builds + 1);
}

}  // namespace keptResultsTest
