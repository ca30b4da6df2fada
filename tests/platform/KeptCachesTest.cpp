#include "platform/KeptCaches.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace keptCachesTest {

using namespace pennrook;
using platform::KeptCache;
using platform::KeptCaches;

namespace {

struct Pictures final : platform::KeptQCache<int, QString> {
    Pictures() : KeptQCache("pictures", Follows::look, 10) {}
};

struct Readings final : platform::KeptQCache<QString, int> {
    Readings() : KeptQCache("readings", Follows::nothing, 100) {}
};

}  // namespace

// Each kind is made once, on first use, and found again by every later call: the owner holds it
// and lists it, so emptying the owner empties it without anyone naming it; the look empties only
// the kinds made from it.
TEST(KeptCaches, EachKindIsMadeOnceAndEmptiesWithWhatItFollows)
{
    KeptCaches owner;
    EXPECT_TRUE(owner.caches().isEmpty());
    Pictures& pictures = owner.of<Pictures>();
    Readings& readings = owner.of<Readings>();
    EXPECT_EQ(&owner.of<Pictures>(), &pictures);
    EXPECT_EQ(owner.caches(), (QList<KeptCache*>{&pictures, &readings}));

    pictures.cache().insert(1, new QString(QStringLiteral("one")), 4);
    pictures.cache().insert(2, new QString(QStringLiteral("two")), 4);
    pictures.cache().insert(3, new QString(QStringLiteral("three")), 4);  // past the bound: the first goes
    readings.cache().insert(QStringLiteral("a"), new int(1));
    EXPECT_EQ(pictures.fill().entries, 2);
    EXPECT_EQ(pictures.fill().cost, 8);
    EXPECT_EQ(pictures.fill().bound, 10);

    owner.clear(KeptCache::Follows::look);
    EXPECT_EQ(pictures.fill().entries, 0);
    EXPECT_EQ(readings.fill().entries, 1);

    pictures.cache().insert(1, new QString(QStringLiteral("one")), 4);
    owner.clear();
    for (const KeptCache* cache : owner.caches()) EXPECT_EQ(cache->fill().entries, 0) << cache->name();
}

// Threads asking for the same kind at once all get the one object.
TEST(KeptCaches, ThreadsAskingAtOnceGetOneCache)
{
    KeptCaches owner;
    constexpr int kThreads = 8;
    std::vector<Readings*> seen(kThreads, nullptr);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i) threads.emplace_back([&owner, &seen, i] { seen[i] = &owner.of<Readings>(); });
    }
    for (Readings* r : seen) EXPECT_EQ(r, seen.front());
    EXPECT_EQ(owner.caches().size(), 1);
}

}  // namespace keptCachesTest
