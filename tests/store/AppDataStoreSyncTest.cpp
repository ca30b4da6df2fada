#include "StoreTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

using namespace storetest;
using pennrook::model::AppData;

TEST_F(SyncTest, FirstStartPullsAndSecondStartShowsTheCachedDocumentBeforeThePull)
{
    {
        auto store = device->makeStore();
        EXPECT_TRUE(store->isLoading());
        EXPECT_FALSE(store->state());
        run(store->load());
        ASSERT_TRUE(store->state());
        EXPECT_EQ(*store->state(), AppData::empty());
        EXPECT_FALSE(store->isLoading());
        EXPECT_TRUE(store->revisions());
        EXPECT_FALSE(store->hasPendingChanges());

        EXPECT_TRUE(run(store->commit(addBill("rent")))) << store->saveError().value_or(QString()).toStdString();
        EXPECT_TRUE(store->hasPendingChanges());
        ASSERT_TRUE(eventually([&] { return !store->hasPendingChanges() && !store->isSaving(); }));
        EXPECT_EQ(billIds(store->state()), QStringList{QStringLiteral("rent")});
        EXPECT_FALSE(store->saveError());
    }

    // Second start, server stopped: the cached document is there before any pull answers.
    server.stop();
    auto store = device->makeStore();
    run(store->awaitCacheRestore());
    EXPECT_FALSE(store->isLoading());
    EXPECT_EQ(billIds(store->state()), QStringList{QStringLiteral("rent")});
    run(store->load());
    EXPECT_TRUE(store->isOffline());
    EXPECT_FALSE(store->loadError());
    EXPECT_EQ(billIds(store->state()), QStringList{QStringLiteral("rent")});
}
