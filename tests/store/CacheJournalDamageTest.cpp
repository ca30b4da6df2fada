// Whatever state the cache file and its edit journal are found in, every edit the journal
// acknowledged is read back, or the restore says that some may be missing and names the file it set
// aside. Walked over every byte of the cache file, every cut of the journal's last two frames and
// every cut of a journal's first frame, through the restore a store's start makes.
#include "StoreTestSupport.h"

#include "sample/SampleDocument.h"
#include "store/CacheFile.h"
#include "store/CacheJournal.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace cacheJournalDamageTest {

using namespace pennrook::store;
using pennrook::model::AppData;
using pennrook::model::SyncRevisions;

namespace {



AppData smallDocument()
{
    pennrook::sample::DocumentShape shape;
    shape.cards = 1;
    shape.transactions = 3;
    shape.spendingEntries = 1;
    shape.historyDays = 1;
    shape.bills = 2;
    shape.assets = 1;
    shape.goals = 0;
    shape.budgets = 0;
    shape.rewardRedemptions = 0;
    shape.installments = 0;
    shape.mortgages = 0;
    return pennrook::sample::generateDocument(shape);
}

// A cache file written whole, then six edits acknowledged by its journal, each made while the last
// push waits (the baseline stays the one the server confirmed).
class JournalDamage : public ::testing::Test {
protected:
    void SetUp() override
    {
        CacheJournal journal(cachePath(), account);
        journal.restore();
        ASSERT_TRUE(journal.write(Cache{base, base, revisions, false, std::nullopt}, true, {}, {}, memo));
        journal.waitForRoom();
        AppData d = base;
        for (const char* id : {"e1", "e2", "e3", "e4", "e5", "e6"}) {
            d = *storetest::addBill(id)(d);
            ASSERT_TRUE(journal.write(Cache{d, base, revisions, true, std::nullopt}, true, {}, {}, memo));
            journal.waitForRoom();
        }
        last = d;
        journal.waitForRoom();
        cacheBytes = storetest::fileBytes(cachePath());
        const QByteArray bytes = storetest::fileBytes(journalPath());
        frames = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
        ASSERT_GT(bytes.size(), frames.size());
    }

    QString cachePath() const { return dir.filePath(kCacheFileName); }
    QString journalPath() const { return dir.filePath(kJournalFileName); }
    // Where each frame begins, and the end of the last.
    std::vector<qsizetype> frameStarts() const
    {
        std::vector<qsizetype> starts{0};
        while (starts.back() < frames.size()) {
            const qsizetype head = frames.indexOf('\n', starts.back());
            starts.push_back(frames.indexOf('\n', head + 1) + 1);
        }
        return starts;
    }
    // A start from these two files (none for a file not given), each round in a folder of its own.
    CacheRestore restoreFrom(const std::optional<QByteArray>& cache, const std::optional<QByteArray>& journal)
    {
        round.emplace();
        const QString path = round->filePath(kCacheFileName);
        if (cache) storetest::writeFileBytes(path, *cache);
        if (journal) storetest::writeFileBytes(round->filePath(kJournalFileName), *journal);
        return CacheJournal(path, account).restore();
    }
    QStringList keptAside() const
    {
        return QDir(round->path()).entryList({QStringLiteral("cached_state.unreadable-*")}, QDir::Files);
    }

    // Every acknowledged edit is read back, or the user is told, with the file set aside that holds
    // what could not be.
    void expectEditsBackOrTold(const CacheRestore& restored, const QByteArray& journal, const AppData& acknowledged)
    {
        const bool back = restored.kind == CacheRestore::Kind::cached && restored.cache->state == acknowledged;
        if (back && !restored.journalLoss) return;
        if (restored.kind == CacheRestore::Kind::unreadable) {
            // The cache file set aside whole, and the journal beside it kept for the server's copy.
            ASSERT_TRUE(restored.keptAside.has_value());
            EXPECT_TRUE(QFileInfo::exists(*restored.keptAside));
            EXPECT_TRUE(restored.orphanEdits);
            return;
        }
        ASSERT_TRUE(restored.journalLoss.has_value()) << "edits missing untold; kind " << int(restored.kind);
        ASSERT_TRUE(restored.journalLoss->keptAside.has_value());
        EXPECT_EQ(storetest::fileBytes(*restored.journalLoss->keptAside), journal);
        // Damaged into what only the older form's reader takes: the journal's edits wait for the
        // server's copy.
        if (restored.kind == CacheRestore::Kind::legacy) {
            EXPECT_TRUE(restored.journalLoss->cacheChanged);
            EXPECT_TRUE(restored.orphanEdits);
        }
        // Nothing of it replaces what the server holds: the next sync merges from the baseline.
        EXPECT_FALSE(restored.kind == CacheRestore::Kind::cached && restored.cache->revisions.has_value());
    }

    QTemporaryDir dir;
    std::optional<QTemporaryDir> round;
    QString account = QStringLiteral("account-a");
    EncodedDocumentMemo memo;
    const AppData base = smallDocument();
    const SyncRevisions revisions{QStringLiteral("r1"), std::nullopt};
    AppData last;
    QByteArray cacheBytes;
    QByteArray frames;
};

}  // namespace

TEST_F(JournalDamage, AChangedByteAnywhereInTheCacheFileKeepsTheJournalsEditsOrIsTold)
{
    const QByteArray journal = storetest::fileBytes(journalPath());
    int changedUnder = 0;
    for (qsizetype at = 0; at < cacheBytes.size(); ++at) {
        SCOPED_TRACE("byte " + std::to_string(at) + " of " + std::to_string(cacheBytes.size()));
        QByteArray damaged = cacheBytes;
        damaged[at] = char(damaged[at] ^ 0x01);
        const CacheRestore restored = restoreFrom(damaged, journal);
        expectEditsBackOrTold(restored, journal, last);
        if (HasFatalFailure()) return;
        if (restored.kind != CacheRestore::Kind::cached) continue;
        // Whatever the file now holds, the journal's edits are made onto it (each adds a bill of its
        // own), the user is told that the file changed, and a start after it finds the same.
        ASSERT_TRUE(restored.journalLoss.has_value());
        EXPECT_TRUE(restored.journalLoss->cacheChanged);
        ++changedUnder;
        if (pennrook::store::validateDocument(restored.cache->state)) {
            for (const char* id : {"e1", "e2", "e3", "e4", "e5", "e6"})
                EXPECT_TRUE(storetest::billIds(restored.cache->state).contains(QLatin1String(id))) << id;
        }
        const CacheRestore again = CacheJournal(round->filePath(kCacheFileName), account).restore();
        EXPECT_TRUE(again.cache && again.cache->state == restored.cache->state);
        EXPECT_EQ(again.journalLoss, std::nullopt);
    }
    EXPECT_GT(changedUnder, 0);
}

TEST_F(JournalDamage, EveryCutAroundTheFirstRecordOrThroughTheLastTwoFramesKeepsTheEditsBeforeItAndTellsOfAnyAfter)
{
    const std::vector<qsizetype> starts = frameStarts();
    ASSERT_EQ(starts.size(), 8u);  // the first frame, six records, and the end
    int told = 0;
    // Each cut as the file's end (cut by something else: all six edits were acknowledged), and as a
    // write that never ended in room (the edit it held was never acknowledged): around the end of
    // the first frame and through the first record, and through the last two frames.
    const std::pair<qsizetype, qsizetype> ranges[] = {{starts[1] - 2, starts[2] + 1}, {starts[starts.size() - 3], frames.size()}};
    for (const bool inRoom : {false, true}) {
        for (const auto& [from, to] : ranges)
        for (qsizetype cut = from; cut <= to; ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut) + (inRoom ? " in room" : ""));
            const QByteArray journal = frames.left(cut) + (inRoom ? QByteArray(4096, '\0') : QByteArray());
            const CacheRestore restored = restoreFrom(cacheBytes, journal);
            ASSERT_EQ(restored.kind, CacheRestore::Kind::cached);
            // The records before the cut (one short of its line break only is read whole).
            const auto read = std::upper_bound(starts.begin(), starts.end(), cut + 1) - starts.begin() - 2;
            AppData written = base;
            for (qsizetype i = 1; i <= read; ++i) written = *storetest::addBill(qPrintable(QStringLiteral("e%1").arg(i)))(written);
            expectEditsBackOrTold(restored, journal, inRoom ? written : last);
            if (HasFatalFailure()) return;
            EXPECT_TRUE(restored.cache->state == written);
            if (restored.journalLoss) ++told;
            // A file that ends with all of its frames but none of the room they were written into was
            // cut, and so was one that ends with its first frame, which says records followed it.
            if (!inRoom && (cut >= starts[starts.size() - 2] || cut == starts[1])) {
                EXPECT_TRUE(restored.journalLoss.has_value());
            }
        }
    }
    EXPECT_GT(told, 0);
}

TEST_F(JournalDamage, AJournalBesideNoCacheFileIsToldAndItsEditsGoOntoTheServersCopy)
{
    const QByteArray journal = storetest::fileBytes(journalPath());
    round.emplace();
    const QString path = round->filePath(kCacheFileName);
    storetest::writeFileBytes(round->filePath(kJournalFileName), journal);
    CacheJournal restoring(path, account);
    const CacheRestore restored = restoring.restore();
    EXPECT_EQ(restored.kind, CacheRestore::Kind::absent);
    ASSERT_TRUE(restored.journalLoss.has_value());
    EXPECT_TRUE(restored.journalLoss->cacheMissing);
    ASSERT_TRUE(restored.journalLoss->keptAside.has_value());
    EXPECT_EQ(storetest::fileBytes(*restored.journalLoss->keptAside), journal);
    EXPECT_TRUE(restored.orphanEdits);

    // The server's copy, which has one edit already and another record of its own: the others are
    // made onto it, once.
    const AppData server = *storetest::addBill("s1")(*storetest::addBill("e1")(base));
    const auto made = restoring.takeOrphanEdits(server);
    ASSERT_TRUE(made.has_value());
    QStringList ids = storetest::billIds(*made);
    QStringList expected = storetest::billIds(server) + QStringList{"e2", "e3", "e4", "e5", "e6"};
    ids.sort();
    expected.sort();
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(restoring.takeOrphanEdits(server), std::nullopt);
    // A start after it has nothing more to say.
    EXPECT_EQ(CacheJournal(path, account).restore().journalLoss, std::nullopt);
}

TEST_F(JournalDamage, AJournalCutInsideItsFirstFrameLosesNothingAndKeepsTheSyncState)
{
    // A journal of its first frame alone, as a compaction leaves it.
    {
        CacheJournal journal(cachePath(), account);
        ASSERT_TRUE(journal.restore().cache->state == last);
        ASSERT_TRUE(journal.compact(memo));
    }
    const QByteArray cache = storetest::fileBytes(cachePath());
    QByteArray header = storetest::fileBytes(journalPath());
    if (header.contains('\0')) header.truncate(header.indexOf('\0'));
    ASSERT_EQ(header.count('\n'), 2);
    for (qsizetype cut = 1; cut < header.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const CacheRestore restored = restoreFrom(cache, header.left(cut));
        ASSERT_EQ(restored.kind, CacheRestore::Kind::cached);
        EXPECT_TRUE(restored.cache->state == last);
        EXPECT_EQ(restored.journalLoss, std::nullopt);
        EXPECT_TRUE(restored.cache->baseline == base);
        EXPECT_EQ(restored.cache->revisions, revisions);
        // What the next start reads keeps them too.
        const CacheRestore again = CacheJournal(round->filePath(kCacheFileName), account).restore();
        EXPECT_TRUE(again.cache->baseline == base);
        EXPECT_EQ(again.cache->revisions, revisions);
    }
}

}  // namespace cacheJournalDamageTest
