/*
 * Runs a snapshot builder through its whole cycle on hand-moved timers and a fixed day, with a
 * disk writer storing into a temporary folder, and reads back the file that results. A test hands
 * over a document, schedules a rebuild, moves the timers past the 600 ms delay and then waits for
 * the published signal, because the work goes on after the timer fires. The outcome is judged from
 * three sides: the flag carried by the signal, the count of reload requests and the stored file.
 * The fixture's callbacks share its members with the tests, so a test can change what the builder
 * is given between two rebuilds.
 */
#include "features/FeatureDocuments.h"
#include "support/Await.h"
#include "support/TempHome.h"

#include "currency/FxContext.h"
#include "model/calendar/Clock.h"
#include "platform/AccountGeneration.h"
#include "platform/Timers.h"
#include "shared/WidgetSnapshot.h"
#include "widgetexport/WidgetDiskWriter.h"
#include "widgetexport/WidgetSnapshotBuilder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace widgetSnapshotBuilderTest {

using namespace pennrook;
using namespace std::chrono_literals;
using testsupport::eventually;
using widgetexport::WidgetFileLocations;
using widgetexport::WidgetSnapshotBuilder;

namespace {

// A builder on a clock that moves only when told, writing into a temporary folder; counts the
// reload requests it makes.
class WidgetSnapshotBuilderTest : public testsupport::TempHomeTest {
protected:
    WidgetSnapshotBuilderTest()
    {
        WidgetSnapshotBuilder::Environment env;
        env.timers = &timers;
        env.writer = &writer;
        // The callbacks capture the fixture and read its members when called, so the fixture has
        // to outlive the builder.
        env.locations = [this] {
            return std::optional<WidgetFileLocations>(WidgetFileLocations{
                folder.path(), [](const QString& id) -> QString { return id + QStringLiteral(".jpg"); }});
        };
        env.reload = [this] { ++reloads; };
        // The day stays 10 March 2025 however far the timers move, which puts an entry of 5 March
        // in the current month.
        env.clock = [] { return model::calendar::Clock::atDay(QDate(2025, 3, 10)); };
        env.settings = [] { return widgetexport::WidgetSnapshotSettings{}; };
        env.keptSpending = [this](const model::AppData& document,
                                  const std::shared_ptr<const currency::FxRates>& rates) {
            ++keptAsked;
            // Looks for shared storage, not equal contents: a list rebuilt with the same cards
            // would not pass. The builder pointer is set once construction has finished, so this
            // callback must not run from inside the builder's constructor.
            keptAskedForInput = builder->input() && document.creditLines.isSharedWith(builder->input()->creditLines);
            // Compares the pointers, so another table holding the same rates would give false.
            keptAskedWithSharedRates = rates == currency::FxContext::shared().snapshot();
            return kept;
        };
        builder = std::make_unique<WidgetSnapshotBuilder>(std::move(env));
    }

    QString snapshotPath() const { return QDir(folder.path()).filePath(QStringLiteral("widget-snapshot.json")); }
    // Gives nullopt for a missing file and for one that does not decode alike, so tests that
    // expect no file check the path instead.
    std::optional<shared::WidgetSnapshot> written() const
    {
        QFile file(snapshotPath());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        auto decoded = shared::WidgetSnapshot::fromJson(file.readAll());
        if (!decoded) return std::nullopt;
        return *decoded;
    }

    // The single card's limit marks the document: the limit read back from the file tells which
    // input was written.
    model::AppData document(double limit) const
    {
        auto line = testlite::card("card");
        line.totalLimit = limit;
        return testlite::withCategories({line});
    }

    platform::ManualTimers timers;
    widgetexport::WidgetDiskWriter writer;
    QTemporaryDir folder;
    int reloads = 0;
    // The merged spending list the application hands out, and how it was asked for.
    std::optional<QList<model::spending::SpendingDisplayEntry>> kept;
    int keptAsked = 0;
    bool keptAskedForInput = false;
    bool keptAskedWithSharedRates = false;
    // Declared last so that it is destroyed first, while the timers, the writer and the folder it
    // was given still exist.
    std::unique_ptr<WidgetSnapshotBuilder> builder;
};

}  // namespace

TEST_F(WidgetSnapshotBuilderTest, ABurstOfChangesMakesOneWriteAfterTheLastAndTheLatestInput)
{
    // The spy has to be connected before the rebuild, or a publication could pass unrecorded.
    QSignalSpy published(builder.get(), &WidgetSnapshotBuilder::published);
    // Ten edits within half a second.
    for (int i = 1; i <= 10; ++i) {
        builder->setInput(document(i * 1'000'000));
        builder->schedule();
        timers.advance(50ms);
    }
    // 0.6 s after the last one, not before.
    timers.advance(549ms);
    // The last edit falls at 450 ms and the loop ends at 500 ms, so 549 ms more is 599 ms after
    // that edit. The first edit's own 600 ms ran out on the way, so a delay that did not restart
    // with a new change would fail here.
    EXPECT_TRUE(builder->isWaiting());
    EXPECT_FALSE(QFileInfo::exists(snapshotPath()));
    timers.advance(1ms);
    EXPECT_FALSE(builder->isWaiting());
    ASSERT_TRUE(eventually([&] { return published.size() == 1; }))
        << published.size() << " reloads " << reloads << " file " << QFileInfo::exists(snapshotPath());
    EXPECT_TRUE(published.first().first().toBool());
    EXPECT_EQ(reloads, 1);
    const auto snapshot = written();
    ASSERT_TRUE(snapshot);
    ASSERT_EQ(snapshot->cards.size(), 1);
    // 10 million is the limit of the tenth document; a smaller one would mean an earlier input was
    // written.
    EXPECT_DOUBLE_EQ(snapshot->cards[0].limit, 10'000'000);
    // Lets events already queued run, so that a second publication among them would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(published.size(), 1);
}

// A figure that is not finite cannot be written: the widgets keep the last file, no reload is
// asked for, and the rebuild says nothing was stored.
TEST_F(WidgetSnapshotBuilderTest, AFigureThatIsNotFiniteKeepsThePreviousFileAndReportsTheFailure)
{
    QSignalSpy published(builder.get(), &WidgetSnapshotBuilder::published);
    // A good write comes first, so there is a file whose survival can be checked after the
    // failure.
    builder->setInput(document(2'000'000));
    builder->schedule();
    timers.advance(600ms);
    ASSERT_TRUE(eventually([&] { return published.size() == 1; }));
    ASSERT_TRUE(published.at(0).first().toBool());
    ASSERT_EQ(reloads, 1);

    // JSON has no number for infinity, so this limit cannot be stored as a figure.
    builder->setInput(document(std::numeric_limits<double>::infinity()));
    builder->schedule();
    timers.advance(600ms);
    ASSERT_TRUE(eventually([&] { return published.size() == 2; }));
    // A failed rebuild still publishes, with false; waiting for the signal therefore works for
    // both outcomes.
    EXPECT_FALSE(published.at(1).first().toBool());
    EXPECT_EQ(reloads, 1);
    const auto snapshot = written();
    ASSERT_TRUE(snapshot);
    ASSERT_EQ(snapshot->cards.size(), 1);
    EXPECT_DOUBLE_EQ(snapshot->cards[0].limit, 2'000'000);
}

TEST_F(WidgetSnapshotBuilderTest, ClearingRemovesTheFilesAtOnceAndDropsTheWaitingRebuild)
{
    QSignalSpy published(builder.get(), &WidgetSnapshotBuilder::published);
    builder->setInput(document(5'000'000));
    builder->schedule();
    timers.advance(600ms);
    ASSERT_TRUE(eventually([&] { return published.size() == 1; }));
    // mkpath also succeeds when the folder exists, so there is a folder to remove whichever way
    // the write left it.
    ASSERT_TRUE(QDir().mkpath(QDir(folder.path()).filePath(QStringLiteral("widget-cards"))));

    // A change, then the account goes before its rebuild: nothing of it is written.
    builder->schedule();
    builder->clear();
    EXPECT_FALSE(builder->input());
    // The second reload is the sign that clearing has finished: it sends no published signal, as
    // the count of 1 below shows.
    ASSERT_TRUE(eventually([&] { return reloads == 2; }));
    EXPECT_FALSE(QFileInfo::exists(snapshotPath()));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("widget-cards"))));
    // One second is well past the 600 ms delay, so a rebuild still waiting would fire here and
    // bring the file back.
    timers.advance(1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(published.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(snapshotPath()));

    // Signed out: an empty account's snapshot follows, so the widgets show empty figures.
    builder->setInput(model::AppData::empty());
    builder->schedule();
    timers.advance(600ms);
    ASSERT_TRUE(eventually([&] { return published.size() == 2; }));
    const auto snapshot = written();
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->cards.isEmpty());
    EXPECT_TRUE(snapshot->dues.isEmpty());
    EXPECT_EQ(snapshot->totalLimit, 0);
    EXPECT_FALSE(snapshot->budget || snapshot->spending || snapshot->netWorth);
}

TEST_F(WidgetSnapshotBuilderTest, ARebuildForAnAccountThatWentIsNotWritten)
{
    QSignalSpy published(builder.get(), &WidgetSnapshotBuilder::published);
    builder->setInput(document(5'000'000));
    builder->schedule();
    timers.advance(600ms);
    // The account changes while the figures are worked out off the GUI thread.
    platform::advanceAccountGeneration();
    // The abandoned rebuild reports back too, so the missing file is checked after its end and not
    // merely before its write.
    ASSERT_TRUE(eventually([&] { return published.size() == 1; }));
    EXPECT_FALSE(published.first().first().toBool());
    EXPECT_FALSE(QFileInfo::exists(snapshotPath()));
    EXPECT_EQ(reloads, 0);
}

// The spending figures come from the merged list the application keeps for the input when it has
// one (here a list the document does not hold, to tell them apart), else from the document.
TEST_F(WidgetSnapshotBuilderTest, TheSpendingFiguresComeFromTheListTheApplicationKeeps)
{
    model::SpendingEntry lunch;
    lunch.id = QStringLiteral("lunch");
    lunch.category = QStringLiteral("food");
    lunch.date = QStringLiteral("2025-03-05");
    lunch.amount = 250'000;
    const auto rates = currency::FxContext::shared().snapshot();
    QSignalSpy published(builder.get(), &WidgetSnapshotBuilder::published);

    // The row is made with the same shared rates the builder is expected to pass when it asks for
    // the list.
    kept = QList<model::spending::SpendingDisplayEntry>{model::spending::entryRow(lunch, *rates)};
    builder->setInput(document(5'000'000));
    builder->schedule();
    timers.advance(600ms);
    ASSERT_TRUE(eventually([&] { return published.size() == 1; }));
    EXPECT_EQ(keptAsked, 1);
    EXPECT_TRUE(keptAskedForInput);
    EXPECT_TRUE(keptAskedWithSharedRates);
    auto snapshot = written();
    ASSERT_TRUE(snapshot && snapshot->spending);
    EXPECT_DOUBLE_EQ(snapshot->spending->spent, 250'000);

    // With no kept list the figures fall back to the document, which has no spending, so that part
    // of the snapshot is absent. No new input is set: the rebuild uses the one handed over before.
    kept.reset();
    builder->schedule();
    timers.advance(600ms);
    ASSERT_TRUE(eventually([&] { return published.size() == 2; }));
    snapshot = written();
    ASSERT_TRUE(snapshot);
    EXPECT_FALSE(snapshot->spending);
}

}  // namespace widgetSnapshotBuilderTest
