/*
 * Checks how a Cache is turned into bytes, written, read back and restored, with a temporary
 * folder for each test. Raw bytes are put in place to show how reading sorts them into absent,
 * cached, legacy or unreadable, while writeCacheFile is used where permissions, size and
 * interrupted writes matter. Reading only classifies a file, whereas restoring may also move an
 * unreadable one aside or clear what an unfinished write left. The later tests compare the
 * shortcut that decodes equal state and baseline texts once with what reading the whole file would
 * give.
 */
#include "StoreTestSupport.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "store/CacheFile.h"
#include "support/DeathTests.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <boost/json/parse.hpp>

#include <sys/stat.h>
#include <unistd.h>

namespace cacheFileTest {

using namespace pennrook::store;
using pennrook::model::AppData;
using pennrook::model::SyncPartnerRef;
using pennrook::model::SyncRevisions;
using storetest::withBills;

namespace {

class CacheFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(kCacheFileName); }
    // Puts bytes in place without going through writeCacheFile, so a test can store broken, older
    // or oversized content. The QFile closes when it goes out of scope, so everything is on disk
    // when this returns.
    void writeRaw(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static int mode(const QString& p)
    {
        // Only the permission bits are kept. A path that cannot be examined gives -1, which
        // matches no real mode, so a missing file fails the comparison.
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
    // Dereferences the result without a check, so it is for caches that are known to encode.
    static QByteArray encode(const Cache& cache) { return *encodeCache(cache); }
    static QByteArray encodeDocument(const AppData& d) { return *pennrook::platform::encodeJson(d); }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(CacheFileTest, ACacheWithoutOptionalPartsHasOnlyStateAndPending)
{
    const QByteArray bytes = encode(Cache{withBills({"a"}), std::nullopt, std::nullopt, true, std::nullopt});
    const auto json = boost::json::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
    ASSERT_TRUE(json.is_object());
    // Empty optional parts are left out altogether, not written as null, so exactly two members
    // remain.
    EXPECT_EQ(json.as_object().size(), 2u);
    EXPECT_TRUE(json.as_object().contains("state"));
    EXPECT_EQ(json.as_object().at("pending"), boost::json::value(true));

    const Cache full{withBills({"a"}), withBills({}), SyncRevisions{QStringLiteral("r1"), std::nullopt}, false,
                     SyncPartnerRef{7, QStringLiteral("bob")}};
    // With baseline, revisions and partner filled in, a part dropped on either the writing or the
    // reading side would make the two caches differ.
    auto back = pennrook::platform::decodeJson<Cache>(encode(full));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, full);
}

TEST_F(CacheFileTest, ReadingClassifiesWhatTheFileHolds)
{
    // Asked before anything is written: a missing file is a case of its own, not an unreadable
    // one.
    EXPECT_EQ(readCache(path()).kind, CacheRestore::Kind::absent);

    writeRaw(kCacheFileName, "{not json");
    EXPECT_EQ(readCache(path()).kind, CacheRestore::Kind::unreadable);

    const Cache cache{withBills({"a"}), withBills({}), SyncRevisions{QStringLiteral("r1"), std::nullopt}, true, std::nullopt};
    writeRaw(kCacheFileName, encode(cache));
    CacheRestore r = readCache(path());
    ASSERT_EQ(r.kind, CacheRestore::Kind::cached);
    EXPECT_EQ(*r.cache, cache);

    // The older form: a bare document, its baseline in a second file (broken here, so none).
    writeRaw(kCacheFileName, encodeDocument(withBills({"b"})));
    writeRaw(kLegacyBaselineFileName, "[]");
    r = readCache(path());
    ASSERT_EQ(r.kind, CacheRestore::Kind::legacy);
    EXPECT_EQ(*r.legacyState, withBills({"b"}));
    EXPECT_FALSE(r.legacyBaseline);
    writeRaw(kLegacyBaselineFileName, encodeDocument(withBills({})));
    // The same document file is read again. Only the second file has changed, so the baseline is
    // seen to come from there.
    EXPECT_EQ(readCache(path()).legacyBaseline, withBills({}));

    // A cache object without "pending" is read as the older form's object holding "state".
    writeRaw(kCacheFileName, "{\"state\":" + encodeDocument(withBills({"c"})) + "}");
    r = readCache(path());
    ASSERT_EQ(r.kind, CacheRestore::Kind::legacy);
    EXPECT_EQ(*r.legacyState, withBills({"c"}));
}

TEST_F(CacheFileTest, TheSizeLimitIsFortyMillionBytesExactly)
{
    QByteArray bytes = encode(Cache{withBills({"a"}), std::nullopt, std::nullopt, false, std::nullopt});
    // JSON allows white space after the last brace, so the padding brings the file to the exact
    // limit without altering what it says.
    bytes.append(QByteArray(kMaxCacheBytes - bytes.size(), ' '));
    ASSERT_EQ(bytes.size(), kMaxCacheBytes);
    writeRaw(kCacheFileName, bytes);
    EXPECT_EQ(readCache(path()).kind, CacheRestore::Kind::cached);

    bytes.append(' ');
    // Still valid JSON with the same content, so the single extra byte is the only reason for the
    // refusal. The limit itself is allowed, one more is not.
    writeRaw(kCacheFileName, bytes);
    EXPECT_EQ(readCache(path()).kind, CacheRestore::Kind::unreadable);
}

TEST_F(CacheFileTest, WritesAreOwnerOnlyAndAnOverSizeDocumentLeavesTheOldFile)
{
    // The folders Accounts and abc do not exist yet, so the write has to create them, and the mode
    // of the inner one is checked as well.
    const QString nested = dir.filePath(QStringLiteral("Accounts/abc/") + kCacheFileName);
    const Cache small{withBills({"a"}), std::nullopt, std::nullopt, true, std::nullopt};
    ASSERT_TRUE(writeCacheFile(nested, small, true, QStringLiteral("too large")));
    EXPECT_EQ(mode(nested), 0600);
    EXPECT_EQ(mode(QFileInfo(nested).path()), 0700);

    AppData big = AppData::empty();
    pennrook::model::SpendingEntry e;
    e.id = QStringLiteral("huge");
    e.category = QStringLiteral("food");
    e.date = QStringLiteral("2025-03-01");
    // The text alone is as long as the limit, so the encoded cache is bound to exceed it.
    e.description = QString(int(kMaxCacheBytes), QLatin1Char('x'));
    big = big.withSpendingEntries({e});
    const auto refused = writeCacheFile(nested, Cache{big, std::nullopt, std::nullopt, true, std::nullopt}, false,
                                        QStringLiteral("too large"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), QStringLiteral("too large"));
    // The size is refused before the existing file is replaced, so the small cache can still be
    // read in full.
    CacheRestore r = readCache(nested);
    ASSERT_EQ(r.kind, CacheRestore::Kind::cached);
    EXPECT_EQ(*r.cache, small);
}

TEST_F(CacheFileTest, AProcessKilledInTheMiddleOfAWriteLeavesThePreviousFileReadable)
{
    // In this style GoogleTest starts the test program again for the dying statement instead of
    // only forking. The new process runs this test from the top and so has a temporary folder of
    // its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Cache before{withBills({"kept"}), std::nullopt, std::nullopt, false, std::nullopt};
    ASSERT_TRUE(writeCacheFile(path(), before, false, QString()));

    // The dying write is a new run of the program: it writes to this run's file, not to a
    // temporary folder of its own.
    const QString target = testsupport::handedToDeathTest("PENNROOK_TEST_KILLED_CACHE_WRITE", path());
    const Cache after{withBills({"lost"}), std::nullopt, std::nullopt, true, std::nullopt};
    CacheWriteHooks hooks;
    // _exit ends the process without running destructors or exit handlers, so no cleanup code can
    // tidy up after the write. Code 9 shows that the process ended in this hook and not elsewhere.
    hooks.beforeRename = [] { ::_exit(9); };  // the new bytes are on disk, not yet in place
    EXPECT_EXIT(writeCacheFile(target, after, false, QString(), pennrook::locale::AppLanguage::en, &hooks),
                ::testing::ExitedWithCode(9), "");

    // The killed write had its bytes on the disk, in a file without a name: nothing of it is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{kCacheFileName});

    CacheRestore r = readCache(path());
    ASSERT_EQ(r.kind, CacheRestore::Kind::cached);
    EXPECT_EQ(*r.cache, before);

    // Killed in the moment between naming the new file and putting it in place: the next start
    // clears what is left and restores the previous file.
    const QString named = path() + QStringLiteral(".q7Rz2K");
    QFile unfinished(named);
    ASSERT_TRUE(unfinished.open(QIODevice::WriteOnly));
    unfinished.write(encode(after));
    unfinished.close();
    // The same owner-only mode that a real write gives its file.
    ASSERT_TRUE(unfinished.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    // restoreCache is used here because readCache only looks. The leftover holds a complete,
    // decodable cache, yet it is removed and not taken as the newer one, since it was never put in
    // place.
    r = restoreCache(path());
    ASSERT_EQ(r.kind, CacheRestore::Kind::cached);
    EXPECT_EQ(*r.cache, before);
    EXPECT_FALSE(QFileInfo::exists(named));
}

TEST_F(CacheFileTest, WritingThroughTheMemoGivesTheSameBytes)
{
    // One memo serves the three calls on purpose. The second meets a baseline that the first
    // already encoded next to a changed state, and the third shares nothing with either, so a
    // stale text would show as different bytes.
    EncodedDocumentMemo memo;
    const Cache pulled{withBills({"a"}), withBills({"a"}), SyncRevisions{QStringLiteral("r1"), std::nullopt}, false,
                       SyncPartnerRef{7, QStringLiteral("bob")}};
    EXPECT_EQ(*encodeCache(pulled, &memo), encode(pulled));
    const Cache edited{withBills({"a", "b"}), withBills({"a"}), pulled.revisions, true, std::nullopt};
    EXPECT_EQ(*encodeCache(edited, &memo), encode(edited));
    const Cache minimal{withBills({"c"}), std::nullopt, std::nullopt, true, std::nullopt};
    EXPECT_EQ(*encodeCache(minimal, &memo), encode(minimal));
}

TEST_F(CacheFileTest, AnUnreadableFileIsKeptAsideByTheRestoreAndOthersAreLeftInPlace)
{
    // A fixed time makes the name of the file set aside predictable: 1 March 2025, 08:15:00.123
    // UTC becomes 20250301-081500-123.
    const QDateTime now(QDate(2025, 3, 1), QTime(8, 15, 0, 123), Qt::UTC);
    EXPECT_EQ(restoreCache(path(), now).kind, CacheRestore::Kind::absent);

    const Cache pending{withBills({"a", "unsynced"}), withBills({"a"}), SyncRevisions{QStringLiteral("r1"), std::nullopt},
                        true, std::nullopt};
    writeRaw(kCacheFileName, encode(pending));
    CacheRestore r = restoreCache(path(), now);
    EXPECT_EQ(r.kind, CacheRestore::Kind::cached);
    EXPECT_FALSE(r.keptAside);
    EXPECT_TRUE(QFile::exists(path()));

    // One byte short: the edit is still in there for whoever looks.
    const QByteArray truncated = encode(pending).chopped(1);
    writeRaw(kCacheFileName, truncated);
    // Reading is opened to others first, so the 0600 found on the kept file below proves that the
    // restore narrowed the mode.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    r = restoreCache(path(), now);
    ASSERT_EQ(r.kind, CacheRestore::Kind::unreadable);
    ASSERT_TRUE(r.keptAside);
    EXPECT_EQ(*r.keptAside, dir.filePath(QStringLiteral("cached_state.unreadable-20250301-081500-123.json")));
    EXPECT_FALSE(QFile::exists(path()));
    QFile kept(*r.keptAside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The kept file has the bytes exactly as they were found, with no attempt to repair them.
    EXPECT_EQ(kept.readAll(), truncated);
    EXPECT_EQ(mode(*r.keptAside), 0600);

    // Reading alone never moves anything.
    writeRaw(kCacheFileName, truncated);
    EXPECT_EQ(readCache(path()).kind, CacheRestore::Kind::unreadable);
    EXPECT_TRUE(QFile::exists(path()));
}

TEST_F(CacheFileTest, ASynchronisedCacheReadsItsDocumentOnce)
{
    const AppData doc = withBills({"a", "b"});
    const SyncRevisions revisions{QStringLiteral("r1"), std::nullopt};
    ASSERT_TRUE(writeCacheFile(path(), Cache{doc, doc, revisions, false, std::nullopt}, true, QString()));
    CacheRestore synced = readCache(path());
    ASSERT_EQ(synced.kind, CacheRestore::Kind::cached);
    ASSERT_TRUE(synced.cache->baseline.has_value());
    EXPECT_EQ(*synced.cache->baseline, doc);
    EXPECT_EQ(synced.cache->state, doc);
    // One decoded document, shared by both.
    EXPECT_EQ(synced.cache->baseline->bills.constData(), synced.cache->state.bills.constData());

    // A baseline of other text is read on its own, even when it reads into an equal document.
    const AppData other = withBills({"a"});
    ASSERT_TRUE(writeCacheFile(path(), Cache{doc, other, revisions, true, std::nullopt}, true, QString()));
    CacheRestore pending = readCache(path());
    ASSERT_EQ(pending.kind, CacheRestore::Kind::cached);
    EXPECT_EQ(*pending.cache->baseline, other);
    EXPECT_EQ(pending.cache->state, doc);

    // The state's amounts written as 100.0, the baseline's as 100: equal documents, other text.
    QByteArray same = encode(Cache{doc, doc, revisions, false, std::nullopt});
    // The state is written before the baseline, so cutting at this key lets the replacement below
    // touch the state's amounts only.
    const qsizetype second = same.indexOf("\"baseline\"");
    same = same.left(second).replace(R"("amount":100,)", R"("amount":100.0,)") + same.mid(second);
    // One match for each of the two bills. This makes sure the replacement really happened, since
    // otherwise the texts would be equal and the check on the addresses would test nothing.
    ASSERT_EQ(same.count("100.0"), 2);
    writeRaw(kCacheFileName, same);
    CacheRestore alike = readCache(path());
    ASSERT_EQ(alike.kind, CacheRestore::Kind::cached);
    EXPECT_EQ(*alike.cache->baseline, alike.cache->state);
    EXPECT_NE(alike.cache->baseline->bills.constData(), alike.cache->state.bills.constData());
}

TEST_F(CacheFileTest, ADocumentReadOnceReadsAsTheWholeFileWould)
{
    const AppData doc = withBills({"a"});
    const AppData other = withBills({"b"});
    const QByteArray synced = encode(Cache{doc, doc, SyncRevisions{QStringLiteral("r1"), std::nullopt}, false, std::nullopt});
    const auto read = [&](const QByteArray& bytes) {
        writeRaw(kCacheFileName, bytes);
        return readCache(path());
    };

    // A later "state" is the one that counts.
    CacheRestore shadowed = read(synced.left(synced.size() - 1) + R"(,"state":)" + encodeDocument(other) + "}");
    ASSERT_EQ(shadowed.kind, CacheRestore::Kind::cached);
    EXPECT_EQ(shadowed.cache->state, other);
    EXPECT_EQ(*shadowed.cache->baseline, doc);

    // Not JSON as a whole, though each part would read.
    EXPECT_EQ(read(synced.left(synced.size() - 1) + ",}").kind, CacheRestore::Kind::unreadable);
    // The object itself is complete here, and the text after it is what spoils the file. Decoding
    // the parts alone would not notice it.
    EXPECT_EQ(read(synced + " x").kind, CacheRestore::Kind::unreadable);

    // The document has a member of the baseline's name: its own text holds the key.
    const QByteArray inner = R"({"bills":[],"baseline":{"pending":true}})";
    // The keys baseline and pending occur inside the document too, before the outer ones. The
    // inner pending is true and the outer false, so the check below shows which of them was read.
    CacheRestore nested = read(R"({"state":)" + inner + R"(,"baseline":)" + inner + R"(,"pending":false})");
    ASSERT_EQ(nested.kind, CacheRestore::Kind::cached);
    EXPECT_EQ(*nested.cache->baseline, nested.cache->state);
    EXPECT_TRUE(nested.cache->state.bills.isEmpty());
    EXPECT_FALSE(nested.cache->pending);

    // Nesting is limited in the whole file, so one level less in the document alone.
    for (const int depth : {62, 63}) {
        SCOPED_TRACE(depth);
        // The brackets sit inside two objects, the file's and the document's. A depth of 62 makes
        // 64 levels in the file and is read, 63 makes 65 and is refused, although the document
        // alone would then have only 64.
        const QByteArray deep = R"({"x":)" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
        const auto kind = read(R"({"state":)" + deep + R"(,"baseline":)" + deep + R"(,"pending":false})").kind;
        EXPECT_EQ(kind, depth == 62 ? CacheRestore::Kind::cached : CacheRestore::Kind::unreadable);
    }
}

}  // namespace cacheFileTest
