// Kept results: found again only for the very lists and the same values they were worked out from,
// at most their bound of them, the one used longest ago going first, and nothing held once cleared.

#include "model/document/KeptResults.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/ShownRevisions.h"

#include "model/document/AppData.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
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

// The per-item form: each item's result stands while that item's key does, whatever the others
// ask; a round's `settle` lets go of the items nobody asked for since the round before.
TEST(KeptPerItem, EachItemFollowsItsOwnKeyAndUnaskedItemsGoAtTheEndOfARound)
{
    const QList<int> a{1, 2, 3};
    const QList<int> b{40};
    QList<int> edited = a;
    edited.append(4);
    KeptPerItem<QString, SameList<QList<int>>, int> kept;
    const auto sum = [](const SameList<QList<int>>& s) { return std::accumulate(s.list.cbegin(), s.list.cend(), 0); };
    struct Step {
        const char* item;
        const QList<int>* list;
        int result;
        bool worksOut;
    };
    const Step steps[] = {
        {"first", &a, 6, true},       {"second", &b, 40, true},  {"first", &a, 6, false},
        {"second", &b, 40, false},    {"first", &edited, 10, true}, {"second", &b, 40, false},
        {"first", &edited, 10, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.item) + " " + std::to_string(step.result));
        const int before = kept.builds();
        EXPECT_EQ(kept.get(QLatin1String(step.item), {*step.list}, sum), step.result);
        EXPECT_EQ(kept.builds() - before, step.worksOut ? 1 : 0);
    }
    EXPECT_EQ(kept.size(), 2);

    // A round that asks for the first item alone: the second goes, with the list it held.
    kept.settle();
    kept.find(QStringLiteral("first"), {edited});
    kept.settle();
    EXPECT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.find(QStringLiteral("second"), {b}), nullptr);
    EXPECT_TRUE(b.isDetached()) << "an item let go of holds its list no more";
    EXPECT_NE(kept.find(QStringLiteral("first"), {edited}), nullptr);
}

namespace {

// A kind of kept results that counts its own lives and what it was told of the documents.
struct Witness {
    Witness() { ++alive; }
    ~Witness() { --alive; }
    void follow(const AppData&, const AppData& now, const DocumentChanges& changes)
    {
        ++followed;
        cardsChanged = changes.creditLines;
        lastBills = now.bills.size();
    }
    int followed = 0;
    bool cardsChanged = false;
    qsizetype lastBills = 0;
    static inline int alive = 0;
};

// A kind that does not follow documents at all.
struct Plain {
    int value = 0;
};

}  // namespace

TEST(KeptResultsOwner, OneOfEachKindFollowingTheDocumentsAndNoneOnceThereIsNone)
{
    const AppData first = AppData::empty();
    AppData second = first;
    second.bills.append(Bill{});
    {
        KeptResultsOwner owner;
        Witness& witness = owner.of<Witness>();
        owner.of<Plain>().value = 7;
        EXPECT_EQ(&owner.of<Witness>(), &witness) << "one object of each kind";
        EXPECT_EQ(owner.of<Plain>().value, 7);
        EXPECT_EQ(owner.kinds(), 2);

        // The first document: nothing was kept for one before it.
        owner.follow(std::nullopt, first, {});
        EXPECT_EQ(witness.followed, 0);
        owner.follow(first, second, DocumentChanges{.creditLines = true});
        EXPECT_EQ(witness.followed, 1);
        EXPECT_TRUE(witness.cardsChanged);
        EXPECT_EQ(witness.lastBills, 1);

        // No document any more: every kind goes, and one asked for again starts empty, in a
        // generation of its own.
        const qint64 generation = owner.generation();
        owner.follow(second, std::nullopt, {});
        EXPECT_GT(owner.generation(), generation);
        EXPECT_EQ(Witness::alive, 0);
        EXPECT_EQ(owner.kinds(), 0);
        EXPECT_EQ(owner.of<Plain>().value, 0);
        owner.of<Witness>();
        EXPECT_EQ(Witness::alive, 1);
    }
    EXPECT_EQ(Witness::alive, 0) << "the owner takes its kinds with it";
}

// What views showed: a view's revision stands while what it shows is the same by the rule it
// gives, each view has its own, and a view's entry goes with it.
TEST(ShownRevisions, ARevisionStandsWhileWhatAViewShowsIsTheSame)
{
    ShownRevisions shown;
    QObject first;
    const qint64 made = shown.since(&first, QStringList{QStringLiteral("a")});
    EXPECT_EQ(shown.since(&first, QStringList{QStringLiteral("a")}), made);
    const qint64 changed = shown.since(&first, QStringList{QStringLiteral("b")});
    EXPECT_NE(changed, made);
    EXPECT_NE(shown.since(&first, 42), changed) << "a value of another kind is another value";

    // A rule of the view's own: the case of the text does not count; the newest value is the one
    // compared with next.
    const auto caseless = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    const qint64 named = shown.since(&first, QStringLiteral("Visa"), caseless);
    EXPECT_EQ(shown.since(&first, QStringLiteral("VISA"), caseless), named);
    EXPECT_EQ(shown.since(&first, QStringLiteral("visa"), caseless), named);
    EXPECT_NE(shown.since(&first, QStringLiteral("Harbor"), caseless), named);

    {
        QObject second;
        const qint64 other = shown.since(&second, QStringLiteral("Harbor"), caseless);
        EXPECT_EQ(shown.since(&first, QStringLiteral("Harbor"), caseless), shown.since(&first, QStringLiteral("harbor"), caseless));
        EXPECT_EQ(shown.since(&second, QStringLiteral("Harbor"), caseless), other);
        EXPECT_EQ(shown.views(), 2);
    }
    EXPECT_EQ(shown.views(), 1) << "an entry goes with its view";
}

}  // namespace keptResultsTest
