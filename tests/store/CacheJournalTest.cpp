#include "StoreTestSupport.h"

#include "model/document/DocumentDelta.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "sample/SampleDocument.h"
#include "store/CacheFile.h"
#include "store/CacheJournal.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace cacheJournalTest {

using namespace pennrook::store;
using pennrook::model::AppData;
using pennrook::model::Bill;
using pennrook::model::CreditLine;
using pennrook::model::SyncRevisions;
using pennrook::model::Transaction;
namespace DocumentDelta = pennrook::model::DocumentDelta;

namespace {

AppData smallDocument()
{
    pennrook::sample::DocumentShape shape;
    shape.cards = 3;
    shape.transactions = 60;
    shape.spendingEntries = 12;
    shape.historyDays = 8;
    shape.bills = 4;
    shape.assets = 3;
    shape.goals = 2;
    shape.budgets = 3;
    shape.rewardRedemptions = 2;
    shape.installments = 2;
    shape.mortgages = 1;
    return pennrook::sample::generateDocument(shape);
}

Bill newBill(const QString& id)
{
    Bill b;
    b.id = id;
    b.name = id;
    b.category = QStringLiteral("utilities");
    b.amount = 100;
    b.dueDay = 5;
    return b;
}

Transaction newTransaction(const QString& id)
{
    Transaction t;
    t.id = id;
    t.date = QStringLiteral("2025-03-31");
    t.description = QStringLiteral("Kopi Senja");
    t.amount = 25000;
    return t;
}

// Every kind of change a commit makes, each from the document before it.
struct ChangeCase {
    const char* name;
    std::function<AppData(const AppData&)> change;
};

const ChangeCase kChanges[] = {
    {"nothing", [](const AppData& d) { return d; }},
    {"a bill added at the end", [](const AppData& d) { auto l = d.bills; l.append(newBill("b-new")); return d.withBills(l); }},
    {"a bill added first", [](const AppData& d) { auto l = d.bills; l.prepend(newBill("b-first")); return d.withBills(l); }},
    {"a bill edited", [](const AppData& d) { auto l = d.bills; l[1].amount = 777; l[1].name = "Renamed"; return d.withBills(l); }},
    {"a bill deleted", [](const AppData& d) { auto l = d.bills; l.removeAt(2); return d.withBills(l); }},
    {"every bill deleted", [](const AppData& d) { return d.withBills({}); }},
    {"bills reordered", [](const AppData& d) { auto l = d.bills; std::reverse(l.begin(), l.end()); return d.withBills(l); }},
    {"a bill deleted, one edited and one added",
     [](const AppData& d) {
         auto l = d.bills;
         l.removeAt(0);
         l[0].amount = 1;
         l.insert(1, newBill("b-mid"));
         return d.withBills(l);
     }},
    {"a transaction added to a card",
     [](const AppData& d) {
         auto lines = d.creditLines;
         lines[1].transactions.prepend(newTransaction("t-new"));
         return d.withCreditLines(lines);
     }},
    {"a transaction edited",
     [](const AppData& d) {
         auto lines = d.creditLines;
         lines[0].transactions.edit(3, [&](auto& t) { t.amount = 123456; });
         lines[0].transactions.edit(3, [&](auto& t) { t.description = QStringLiteral("Edited \"quoted\" \\ text"); });
         return d.withCreditLines(lines);
     }},
    {"a transaction deleted",
     [](const AppData& d) {
         auto lines = d.creditLines;
         lines[2].transactions.removeAt(5);
         return d.withCreditLines(lines);
     }},
    {"a card's limit and one of its transactions edited",
     [](const AppData& d) {
         auto lines = d.creditLines;
         lines[0].totalLimit = 99'000'000;
         lines[0].transactions.edit(0, [&](auto& t) { t.amount = 5; });
         return d.withCreditLines(lines);
     }},
    {"a transaction moved to another card",
     [](const AppData& d) {
         auto lines = d.creditLines;
         const Transaction moved = lines[0].transactions.takeAt(1);
         lines[2].transactions.prepend(moved);
         return d.withCreditLines(lines);
     }},
    {"a card added with transactions",
     [](const AppData& d) {
         auto lines = d.creditLines;
         CreditLine line = lines[0];
         line.id = QStringLiteral("card-new");
         line.transactions = {newTransaction("t-a"), newTransaction("t-b")};
         lines.append(line);
         return d.withCreditLines(lines);
     }},
    {"a card deleted", [](const AppData& d) { auto l = d.creditLines; l.removeAt(1); return d.withCreditLines(l); }},
    {"a history day added (records without ids)",
     [](const AppData& d) {
         auto h = d.netWorthHistory;
         h.append({QStringLiteral("2025-04-01"), 42, std::nullopt});
         return d.withNetWorthHistory(h);
     }},
    {"a main currency set and rates given",
     [](const AppData& d) {
         AppData n = d;
         n.mainCurrency = QStringLiteral("USD");
         n.currencyRates = QMap<QString, double>{{QStringLiteral("USD"), 16000.5}};
         return n;
     }},
    {"the featured goal cleared", [](const AppData& d) { AppData n = d; n.featuredGoalId.reset(); return n; }},
    {"several records of several lists",
     [](const AppData& d) {
         auto lines = d.creditLines;
         lines[1].transactions.edit(0, [&](auto& t) { t.amount = 1; });
         lines[1].transactions.append(newTransaction("t-last"));
         auto bills = d.bills;
         bills.append(newBill("b-x"));
         AppData n = d.withCreditLinesAndGroups(lines, d.sharedLimitGroups).withBills(bills);
         n.spendingEntries.removeAt(0);
         return n.settingSharing(pennrook::model::SharingCategory::bills, false);
     }},
};

QByteArray deltaOf(const AppData& old, const AppData& now)
{
    pennrook::platform::JsonWriter w;
    DocumentDelta::write(w, old, now);
    return *w.finish();
}

class CacheJournalTest : public ::testing::Test {
protected:
    QString cachePath() const { return dir.filePath(kCacheFileName); }
    QString journalPath() const { return dir.filePath(kJournalFileName); }
    QByteArray journalBytes() const
    {
        QFile f(journalPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The journal's frames, without the room after them (no frame holds a zero byte).
    QByteArray journalFrames() const
    {
        const QByteArray bytes = journalBytes();
        const qsizetype zero = bytes.indexOf('\0');
        return zero < 0 ? bytes : bytes.left(zero);
    }
    void writeJournal(const QByteArray& bytes) const
    {
        QFile f(journalPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QStringList asideJournals() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("cached_state.unreadable-*.journal")}, QDir::AllEntries | QDir::System);
    }
    static Cache cacheOf(const AppData& d, bool pending = true)
    {
        return Cache{d, AppData::empty(), SyncRevisions{QStringLiteral("r1"), std::nullopt}, pending, std::nullopt};
    }
    // A journal over a cache file of `base`, with one record per document.
    std::unique_ptr<CacheJournal> journalWith(const AppData& base, const QList<AppData>& documents)
    {
        QFile::remove(cachePath());
        QFile::remove(journalPath());
        auto journal = std::make_unique<CacheJournal>(cachePath(), account);
        EXPECT_EQ(journal->restore().kind, CacheRestore::Kind::absent);
        EXPECT_TRUE(journal->write(cacheOf(base, false), true, QStringLiteral("too large"), {}, memo));
        // Each record into room written ahead of it, as a journal's records are but in a burst.
        journal->waitForRoom();
        for (const AppData& d : documents) EXPECT_TRUE(journal->write(cacheOf(d), true, QStringLiteral("too large"), {}, memo));
        // The room after the frames written, as it is ahead of the next edit.
        EXPECT_GT(journal->waitForRoom(), 0);
        return journal;
    }
    CacheRestore restoreFresh() { return CacheJournal(cachePath(), account).restore(); }
    // The same from copies of the two files, for a check while the journal is still being written:
    // a start writes room after the records it read, which in the live file would be a second writer.
    CacheRestore restoreFromCopies() const
    {
        QTemporaryDir copies;
        const QString copiedCache = copies.filePath(kCacheFileName);
        QFile::copy(cachePath(), copiedCache);
        QFile::copy(journalPath(), copies.filePath(kJournalFileName));
        return CacheJournal(copiedCache, account).restore();
    }

    QTemporaryDir dir;
    QString account = QStringLiteral("account-a");
    EncodedDocumentMemo memo;
    const AppData base = smallDocument();
};

// The two walks over damaged journals take seconds each: suites of their own, so that each runs beside
// the rest of the journal's cases instead of after them.
class CacheJournalTornRecordTest : public CacheJournalTest {};
class CacheJournalChangedByteTest : public CacheJournalTest {};

}  // namespace

TEST_F(CacheJournalTest, EveryKindOfChangeReplaysToTheDocumentItMade)
{
    for (const ChangeCase& c : kChanges) {
        SCOPED_TRACE(c.name);
        const AppData now = c.change(base);
        const QByteArray delta = deltaOf(base, now);
        auto parsed = pennrook::platform::JsonDocument::parse(delta);
        ASSERT_TRUE(parsed);
        auto replayed = DocumentDelta::apply(base, parsed->root());
        ASSERT_TRUE(replayed) << replayed.error().message().toStdString();
        EXPECT_TRUE(*replayed == now);
        // And the same through the journal, from a start that reads the files.
        QTemporaryDir folder;
        const QString path = folder.filePath(kCacheFileName);
        CacheJournal journal(path, account);
        journal.restore();
        ASSERT_TRUE(journal.write(cacheOf(base, false), true, QStringLiteral("too large"), {}, memo));
        ASSERT_TRUE(journal.write(cacheOf(now), true, QStringLiteral("too large"), {}, memo));
        const CacheRestore restored = CacheJournal(path, account).restore();
        ASSERT_EQ(restored.kind, CacheRestore::Kind::cached);
        EXPECT_TRUE(restored.cache->state == now);
        EXPECT_TRUE(restored.cache->pending);
    }
}

TEST_F(CacheJournalTest, AChangeOfOneRecordWritesThatRecordOnly)
{
    const struct {
        const char* name;
        const char* present;
        const char* absent;
    } cases[] = {
        {"a transaction edited", "\"transactions\":{\"put\":[", "\"bankName\""},
        {"a transaction edited", "\"putAt\":[3]", "\"splice\""},
        {"a bill deleted", "\"removeAt\":[2]", "\"splice\""},
        {"a transaction added to a card", "\"add\":[{\"at\":0", "\"line\""},
        {"a bill deleted", "\"remove\":[", "\"creditLines\""},
        {"a history day added (records without ids)", "\"splice\":{\"at\":", "\"bills\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = std::find_if(std::begin(kChanges), std::end(kChanges),
                                        [&](const ChangeCase& k) { return std::string_view(k.name) == c.name; });
        ASSERT_NE(found, std::end(kChanges));
        const QByteArray delta = deltaOf(base, found->change(base));
        EXPECT_TRUE(delta.contains(c.present)) << delta.toStdString();
        EXPECT_FALSE(delta.contains(c.absent)) << delta.toStdString();
        EXPECT_LT(delta.size(), 2000);
    }
    EXPECT_EQ(deltaOf(base, base), QByteArray("{}"));
}

TEST_F(CacheJournalTest, AChangeThatDoesNotFitIsRefusedWhole)
{
    const QString line = base.creditLines[0].id;
    const QString transaction = base.creditLines[0].transactions[0].id;
    const QString bill = base.bills[0].id;
    const QByteArray cases[] = {
        // A good bill edit, then a transaction that is not there.
        "{\"bills\":{\"put\":[" + *pennrook::platform::encodeJson(newBill(bill)) + "]},\"creditLines\":{\"put\":[{\"id\":\"" +
            line.toUtf8() + "\",\"transactions\":{\"remove\":[\"no-such\"]}}]}}",
        // A removal of a record twice.
        "{\"bills\":{\"remove\":[\"" + bill.toUtf8() + "\",\"" + bill.toUtf8() + "\"]}}",
        // An addition past the end, after a good removal.
        "{\"creditLines\":{\"put\":[{\"id\":\"" + line.toUtf8() + "\",\"transactions\":{\"remove\":[\"" +
            transaction.toUtf8() + "\"],\"add\":[{\"at\":9999,\"record\":" +
            *pennrook::platform::encodeJson(newTransaction("t")) + "}]}}]}}",
        // An addition of an id that is there.
        "{\"bills\":{\"add\":[{\"at\":0,\"record\":" + *pennrook::platform::encodeJson(newBill(bill)) + "}]}}",
        // A stretch past the end of a list without ids.
        "{\"netWorthHistory\":{\"splice\":{\"at\":2,\"remove\":100,\"insert\":[]}}}",
        // A field this version does not know, beside a good one.
        "{\"mainCurrency\":{\"set\":\"USD\"},\"somethingNew\":{\"set\":1}}",
        // A value of the wrong type.
        "{\"mainCurrency\":{\"set\":1}}",
        // A position that holds another record, beside a good removal.
        "{\"bills\":{\"remove\":[\"" + bill.toUtf8() + "\"],\"removeAt\":[0],\"put\":[" +
            *pennrook::platform::encodeJson(newBill(bill)) + "],\"putAt\":[1]}}",
        // A position past the end.
        "{\"bills\":{\"remove\":[\"" + bill.toUtf8() + "\"],\"removeAt\":[99]}}",
        // Fewer positions than records.
        "{\"bills\":{\"remove\":[\"" + bill.toUtf8() + "\",\"" + base.bills[1].id.toUtf8() + "\"],\"removeAt\":[0]}}",
    };
    for (const QByteArray& delta : cases) {
        SCOPED_TRACE(delta.toStdString());
        auto parsed = pennrook::platform::JsonDocument::parse(delta);
        ASSERT_TRUE(parsed);
        AppData document = base;
        EXPECT_FALSE(DocumentDelta::applyInPlace(document, parsed->root()));
        EXPECT_TRUE(document == base);
    }
}

TEST_F(CacheJournalTest, AChangeMadeByIdFindsItsRecordsInADocumentThatLacksAnEarlierChange)
{
    // The change of `later` is written from the document `earlier` made, then made by id onto the
    // document without `earlier`: it must land on the same records as `later` itself would.
    const auto billsOf = [](std::initializer_list<const char*> ids, const AppData& d) {
        QList<Bill> bills;
        for (const char* id : ids) bills << newBill(id);
        return d.withBills(bills);
    };
    const AppData start = billsOf({"a", "b", "c", "d"}, base);
    using Edit = std::function<AppData(const AppData&)>;
    const auto byId = [](const char* id, std::function<void(Bill&)> edit) -> Edit {
        return [id, edit](const AppData& d) {
            auto l = d.bills;
            for (Bill& b : l)
                if (b.id == QLatin1String(id)) edit(b);
            return d.withBills(l);
        };
    };
    const auto insertAfter = [](const char* after, const char* id) -> Edit {
        return [after, id](const AppData& d) {
            auto l = d.bills;
            qsizetype at = 0;
            for (qsizetype i = 0; i < l.size(); ++i)
                if (l[i].id == QLatin1String(after)) at = i + 1;
            l.insert(at, newBill(id));
            return d.withBills(l);
        };
    };
    const auto removing = [](const char* id) -> Edit {
        return [id](const AppData& d) {
            auto l = d.bills;
            l.removeIf([&](const Bill& b) { return b.id == QLatin1String(id); });
            return d.withBills(l);
        };
    };
    const auto appending = [](const char* id) -> Edit {
        return [id](const AppData& d) {
            auto l = d.bills;
            l.append(newBill(id));
            return d.withBills(l);
        };
    };
    const struct {
        const char* name;
        Edit earlier;
        Edit later;
        qsizetype leftOut;
        // What it makes of the document without `earlier`, when not `later` alone: a record
        // replaced is replaced whole, as it stood after both.
        Edit expected = nullptr;
    } cases[] = {
        {"an edit behind a missing addition", insertAfter("", "new"), byId("c", [](Bill& b) { b.amount = 9; }), 0},
        {"a removal behind a missing removal", removing("a"), removing("c"), 0},
        {"an addition after a record behind a missing addition", insertAfter("a", "x"), insertAfter("c", "y"), 0},
        {"an addition at the end behind a missing one", appending("x"), appending("y"), 0},
        {"an edit of a record the missing change edited too", byId("b", [](Bill& b) { b.name = "one"; }),
         byId("b", [](Bill& b) { b.amount = 7; }), 0,
         byId("b", [](Bill& b) { b.name = "one", b.amount = 7; })},
        {"a card's transaction edited behind a missing one added",
         [](const AppData& d) {
             auto lines = d.creditLines;
             lines[0].transactions.prepend(newTransaction("t-missing"));
             return d.withCreditLines(lines);
         },
         [](const AppData& d) {
             auto lines = d.creditLines;
             lines[0].transactions.edit(3, [](auto& t) { t.amount = 11; });
             return d.withCreditLines(lines);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AppData made = c.earlier(start);
        const QByteArray delta = deltaOf(made, c.later(made));
        auto parsed = pennrook::platform::JsonDocument::parse(delta);
        ASSERT_TRUE(parsed);
        AppData document = start;
        EXPECT_EQ(DocumentDelta::applyWhatFits(document, parsed->root()), c.leftOut) << delta.toStdString();
        // The transaction edited is the one at that place in the document it was written from.
        if (std::string_view(c.name).starts_with("a card's")) {
            const QString id = made.creditLines[0].transactions[3].id;
            const auto& list = document.creditLines[0].transactions;
            const auto found = std::find_if(list.begin(), list.end(), [&](const Transaction& t) { return t.id == id; });
            ASSERT_NE(found, list.end());
            EXPECT_EQ(found->amount, 11);
            continue;
        }
        const AppData expected = (c.expected ? c.expected : c.later)(start);
        EXPECT_EQ(storetest::billIds(document), storetest::billIds(expected));
        EXPECT_TRUE(document.bills == expected.bills);
    }

    // A stretch by position is left out, the fields beside it made; a record that is not there
    // leaves its field out.
    AppData history = base;
    history.netWorthHistory.append({QStringLiteral("2025-04-01"), 42, std::nullopt});
    history.mainCurrency = QStringLiteral("USD");
    history = removing("no-such")(history);
    auto parsed = pennrook::platform::JsonDocument::parse(deltaOf(base, history));
    ASSERT_TRUE(parsed);
    AppData document = base;
    EXPECT_EQ(DocumentDelta::applyWhatFits(document, parsed->root()), 1);
    EXPECT_EQ(document.mainCurrency, QStringLiteral("USD"));
    EXPECT_TRUE(document.netWorthHistory == base.netWorthHistory);
    const QByteArray gone = "{\"bills\":{\"remove\":[\"no-such\"]},\"mainCurrency\":{\"set\":\"EUR\"}}";
    parsed = pennrook::platform::JsonDocument::parse(gone);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(DocumentDelta::applyWhatFits(document, parsed->root()), 1);
    EXPECT_EQ(document.mainCurrency, QStringLiteral("EUR"));
    EXPECT_TRUE(document.bills == base.bills);
}

TEST_F(CacheJournalTest, AListWhoseIdsRepeatIsChangedWhereItChanged)
{
    // A document the check has not passed (a baseline from elsewhere) may repeat an id: the change
    // still replays to the very document it was written from.
    AppData repeated = base;
    repeated.bills = {newBill("b-a"), newBill("b-twice"), newBill("b-b"), newBill("b-c"), newBill("b-twice")};
    const struct {
        const char* name;
        std::function<void(QList<Bill>&)> edit;
    } cases[] = {
        {"the first of two edited", [](QList<Bill>& l) { l[1].amount = 1; }},
        {"the second of two edited", [](QList<Bill>& l) { l[4].amount = 2; }},
        {"the first of two removed", [](QList<Bill>& l) { l.removeAt(1); }},
        {"the second of two removed", [](QList<Bill>& l) { l.removeAt(4); }},
        {"one added with an id that is there", [](QList<Bill>& l) { l.insert(2, newBill("b-a")); }},
        {"one edited beside one of a repeated id", [](QList<Bill>& l) { l[2].name = QStringLiteral("Renamed"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppData now = repeated;
        c.edit(now.bills);
        const QByteArray delta = deltaOf(repeated, now);
        auto parsed = pennrook::platform::JsonDocument::parse(delta);
        ASSERT_TRUE(parsed);
        auto replayed = DocumentDelta::apply(repeated, parsed->root());
        ASSERT_TRUE(replayed) << replayed.error().message().toStdString() << " " << delta.toStdString();
        EXPECT_TRUE(replayed->bills == now.bills) << delta.toStdString();
        EXPECT_FALSE(delta.contains("\"netWorthHistory\""));
    }
}

TEST_F(CacheJournalTest, ARestartReplaysEveryRecordInOrderWithTheSyncState)
{
    // Each change, and back to the document before it (the reverse change of each kind).
    QList<AppData> documents;
    for (const ChangeCase& c : kChanges) documents << c.change(base) << base;
    const AppData d = kChanges[std::size(kChanges) - 1].change(base);
    documents << d;
    auto journal = journalWith(base, documents);
    // Each record went into the room written ahead of it: the file holds zeros after the frames.
    const qint64 fileSize = QFileInfo(journalPath()).size();
    EXPECT_EQ(journalFrames().size(), journal->journalBytes());
    EXPECT_GE(fileSize - journal->journalBytes(), kJournalRoomBytes / 4);
    // The server confirms the last one: a small record makes it the baseline.
    const SyncRevisions confirmed{QStringLiteral("r2"), QStringLiteral("p1")};
    ASSERT_TRUE(journal->write(Cache{d, d, confirmed, false, pennrook::model::SyncPartnerRef{7, "bo"}}, false, {}, {}, memo));
    EXPECT_LT(journal->lastWriteBytes(), 400);
    // An edit after it, then a push of it accepted while a newer one waits.
    const AppData later = storetest::withBills({"z1"}, d);
    const AppData latest = storetest::withBills({"z1", "z2"}, d);
    ASSERT_TRUE(journal->write(Cache{later, d, confirmed, true, std::nullopt}, true, {}, {}, memo));
    ASSERT_TRUE(journal->write(Cache{latest, later, confirmed, true, std::nullopt}, true, {}, {}, memo));
    EXPECT_EQ(journal->recordCount(), int(documents.size()) + 3);
    journal->waitForRoom();
    EXPECT_EQ(QFileInfo(journalPath()).size(), fileSize);
    journal.reset();

    CacheJournal reopened(cachePath(), account);
    const CacheRestore restored = reopened.restore();
    ASSERT_EQ(restored.kind, CacheRestore::Kind::cached);
    EXPECT_TRUE(restored.cache->state == latest);
    EXPECT_TRUE(restored.cache->baseline == later);
    EXPECT_EQ(restored.cache->revisions, confirmed);
    EXPECT_TRUE(restored.cache->pending);
    EXPECT_EQ(restored.cache->partner, std::nullopt);
    EXPECT_EQ(asideJournals(), QStringList());
    // A start over the room writes the next record where the last one ended.
    EXPECT_EQ(reopened.recordCount(), int(documents.size()) + 3);
    ASSERT_TRUE(reopened.write(Cache{d, latest, confirmed, false, std::nullopt}, false, {}, {}, memo));
    reopened.waitForRoom();
    EXPECT_EQ(QFileInfo(journalPath()).size(), fileSize);
    EXPECT_TRUE(restoreFresh().cache->state == d);
}

TEST_F(CacheJournalTornRecordTest, ATornLastWriteCostsNothingAndACutJournalIsTold)
{
    const AppData first = storetest::withBills({"one"}, base);
    const AppData second = storetest::withBills({"one", "two"}, base);
    journalWith(base, {first, second});
    const QByteArray frames = journalFrames();
    ASSERT_GT(journalBytes().size(), frames.size());
    // Room as a start meets it (any length reads alike).
    const qsizetype room = 8192;
    // Where the last record's payload begins: after the line of its head.
    const qsizetype lastStart = frames.lastIndexOf('\n', frames.size() - 2) + 1;
    // Where the first record's frame begins and ends: after the journal's own first frame.
    const qsizetype firstStart = frames.indexOf('\n', frames.indexOf('\n') + 1) + 1;
    const qsizetype firstEnd = frames.indexOf('\n', frames.indexOf('\n', firstStart) + 1) + 1;
    ASSERT_LT(firstEnd, lastStart);
    const QByteArray cacheBefore = [&] {
        QFile f(cachePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const auto zeros = [](qsizetype n) { return QByteArray(n, '\0'); };

    struct Case {
        std::string name;
        std::function<QByteArray()> bytes;  // made when the case runs: the room is large
        const AppData* kept;
        bool setAside;
        bool told;  // the restore says edits may be missing, and drops the revisions
    };
    std::vector<Case> cases;
    for (qsizetype cut = lastStart + 1; cut < frames.size(); ++cut) {
        // Cut before its line break only, the record is whole, and its CRC says so.
        const bool whole = cut == frames.size() - 1;
        const AppData* kept = whole ? &second : &first;
        // Torn in the room: what the record did not reach is the room's zeros. It was never
        // acknowledged, and nothing is said.
        cases.push_back({"torn at " + std::to_string(cut) + " in the room",
                         [&, cut]() -> QByteArray { return frames.left(cut) + zeros(frames.size() - cut + room); }, kept, true,
                         false});
        // The file ends there, without the room the record was written into: cut by something else,
        // and what was written after it may be gone, even when the record itself is whole.
        cases.push_back({"cut at " + std::to_string(cut), [&, cut]() -> QByteArray { return frames.left(cut); }, kept, true, true});
    }
    // Cut inside the first of the two edits: both are gone, and the user hears of it.
    for (const qsizetype cut : {firstStart + 1, firstStart + 12, (firstStart + firstEnd) / 2, firstEnd - 2})
        cases.push_back({"cut at " + std::to_string(cut) + " in the first edit", [&, cut]() -> QByteArray { return frames.left(cut); },
                         &base, true, true});
    // The last record's start lost while the rest of it reached the disk: torn in the room, or, with
    // nothing after it, cut.
    cases.push_back({"the last record's first bytes zero",
                     [&]() -> QByteArray { return frames.left(lastStart) + zeros(8) + frames.mid(lastStart + 8) + zeros(room); }, &first,
                     true, false});
    cases.push_back({"the last record's first bytes zero, the file ending with it",
                     [&]() -> QByteArray { return frames.left(lastStart) + zeros(8) + frames.mid(lastStart + 8); }, &first, true, true});
    // Anything but zeros in the room after whole records is a damaged tail too: within the room it
    // reads as a write that never ended; as the file's last byte, the room no longer follows it.
    for (const qsizetype at : {qsizetype(0), qsizetype(1), qsizetype(4096), room - 1}) {
        cases.push_back({"garbage at " + std::to_string(at) + " in the room", [&, at]() -> QByteArray {
                             QByteArray bytes = frames + zeros(room);
                             bytes[frames.size() + at] = 'x';
                             return bytes;
                         }, &second, true, at == room - 1});
    }
    // Killed while room was written, or before the record that would have used it: all of it kept.
    // Without any room after it, the last record (written into room) shows the file was cut there.
    for (const qsizetype length : {qsizetype(0), qsizetype(1), qsizetype(512), room / 2, room})
        cases.push_back({"room of " + std::to_string(length), [&, length]() -> QByteArray { return frames + zeros(length); }, &second,
                         length == 0, length == 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.bytes();
        // Each round from the same two files.
        for (const QString& aside : asideJournals()) QFile::remove(dir.filePath(aside));
        writeJournal(bytes);
        {
            QFile f(cachePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(cacheBefore);
        }
        CacheJournal journal(cachePath(), account);
        const CacheRestore restored = journal.restore();
        ASSERT_EQ(restored.kind, CacheRestore::Kind::cached);
        EXPECT_TRUE(restored.cache->state == *c.kept);
        // A write that never ended was never acknowledged: nothing the user was told is saved is
        // missing, and the sync state stands. Otherwise the user is told where the journal went, and
        // the next sync takes what the server holds instead of replacing it.
        EXPECT_EQ(restored.journalLoss.has_value(), c.told);
        EXPECT_EQ(restored.cache->revisions.has_value(), !c.told);
        if (c.setAside) {
            // Set aside as it was, and the kept edits written whole.
            ASSERT_EQ(asideJournals().size(), 1);
            QFile aside(dir.filePath(asideJournals().first()));
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
            EXPECT_TRUE(aside.readAll() == bytes);
            if (restored.journalLoss) {
                EXPECT_EQ(restored.journalLoss->keptAside, aside.fileName());
            }
            EXPECT_FALSE(QFileInfo::exists(journalPath()));
            const auto cache = readCache(cachePath());
            ASSERT_EQ(cache.kind, CacheRestore::Kind::cached);
            EXPECT_TRUE(cache.cache->state == *c.kept);
        } else {
            EXPECT_EQ(asideJournals(), QStringList());
            EXPECT_EQ(journal.recordCount(), 2);
        }
        // The next edit follows on.
        const AppData next = storetest::withBills({"one", "two", "three"}, base);
        ASSERT_TRUE(journal.write(cacheOf(next), true, {}, {}, memo));
        journal.waitForRoom();
        EXPECT_TRUE(restoreFresh().cache->state == next);
        EXPECT_EQ(asideJournals().size(), c.setAside ? 1 : 0);
    }
}

TEST_F(CacheJournalChangedByteTest, AChangedByteAnywhereCostsAtMostTheEditItHitAndTheUserIsTold)
{
    // A small document, so that a start costs little: the journal is restored once per byte.
    pennrook::sample::DocumentShape shape;
    shape.cards = 2;
    shape.transactions = 6;
    shape.spendingEntries = 2;
    shape.historyDays = 2;
    shape.bills = 3;
    shape.assets = 1;
    shape.goals = 1;
    shape.budgets = 1;
    shape.rewardRedemptions = 0;
    shape.installments = 0;
    shape.mortgages = 0;
    const AppData start = pennrook::sample::generateDocument(shape);
    // Edits of records of their own, each found by id, as the store commits them: the first three
    // confirmed by the server one by one, the last three made while it was out of reach.
    const QString removedBill = start.bills[1].id;
    const QString editedTransaction = start.creditLines[0].transactions[2].id;
    const std::function<AppData(const AppData&)> edits[] = {
        [](const AppData& d) { auto l = d.bills; l.append(newBill("b-one")); return d.withBills(l); },
        [&](const AppData& d) {
            auto lines = d.creditLines;
            for (qsizetype i = 0; i < lines[0].transactions.size(); ++i)
                if (lines[0].transactions[i].id == editedTransaction)
                    lines[0].transactions.edit(i, [](auto& t) { t.amount = 4321; });
            return d.withCreditLines(lines);
        },
        [](const AppData& d) { AppData n = d; n.mainCurrency = QStringLiteral("USD"); return n; },
        [&](const AppData& d) {
            auto l = d.bills;
            l.removeIf([&](const Bill& b) { return b.id == removedBill; });
            return d.withBills(l);
        },
        [](const AppData& d) {
            auto lines = d.creditLines;
            lines[1].transactions.prepend(newTransaction("t-new"));
            return d.withCreditLines(lines);
        },
        [](const AppData& d) { auto l = d.bills; l.append(newBill("b-two")); return d.withBills(l); },
    };
    constexpr int kEdits = int(std::size(edits));
    constexpr int kConfirmed = 3;
    // Every edit but `missing` (none: -1), made one after the other.
    const auto documentWithout = [&](int missing) {
        AppData d = start;
        for (int i = 0; i < kEdits; ++i)
            if (i != missing) d = edits[i](d);
        return d;
    };

    // The records in the order they are written, and for each the edit it holds (-1 for a
    // confirmation, which changes no document).
    QFile::remove(cachePath());
    QFile::remove(journalPath());
    std::vector<int> editOfRecord;
    {
        CacheJournal journal(cachePath(), account);
        journal.restore();
        SyncRevisions revisions{QStringLiteral("r0"), std::nullopt};
        ASSERT_TRUE(journal.write(Cache{start, start, revisions, false, std::nullopt}, true, {}, {}, memo));
        AppData d = start;
        AppData confirmed = start;
        for (int i = 0; i < kEdits; ++i) {
            d = edits[i](d);
            ASSERT_TRUE(journal.write(Cache{d, confirmed, revisions, true, std::nullopt}, true, {}, {}, memo));
            editOfRecord.push_back(i);
            if (i < kConfirmed) {
                confirmed = d;
                revisions.own = QStringLiteral("r%1").arg(i + 1);
                ASSERT_TRUE(journal.write(Cache{d, d, revisions, false, std::nullopt}, false, {}, {}, memo));
                editOfRecord.push_back(-1);
            }
        }
        journal.waitForRoom();
    }
    const QByteArray frames = journalFrames();
    const QByteArray withRoom = frames + QByteArray(4096, '\0');
    const QByteArray cacheBefore = [&] {
        QFile f(cachePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Where each frame begins: the first names the journal, each after it is one record.
    std::vector<qsizetype> frameStarts{0};
    for (qsizetype at = 0; at < frames.size();) {
        const qsizetype headEnd = frames.indexOf('\n', at);
        at = frames.indexOf('\n', headEnd + 1) + 1;
        frameStarts.push_back(at);
    }
    ASSERT_EQ(frameStarts.size(), editOfRecord.size() + 2);
    const AppData everything = documentWithout(-1);

    int told = 0;
    for (qsizetype at = 0; at < frames.size(); ++at) {
        SCOPED_TRACE("byte " + std::to_string(at));
        // The frame the byte belongs to, and whether it is one of the head's length digits (which
        // the CRC does not need: the frame still reads).
        const auto frame = std::upper_bound(frameStarts.begin(), frameStarts.end(), at) - frameStarts.begin() - 1;
        const qsizetype space = frames.indexOf(' ', frameStarts[frame]);
        const bool lengthDigit = at < space;
        const int record = int(frame) - 1;  // -1: the first frame
        const bool hit = record >= 0 && !lengthDigit;
        const int missingEdit = hit ? editOfRecord[std::size_t(record)] : -1;
        const bool lastRecord = record == int(editOfRecord.size()) - 1;

        for (const QString& aside : asideJournals()) QFile::remove(dir.filePath(aside));
        QByteArray bytes = withRoom;
        bytes[at] = char(bytes[at] ^ 0x01);
        writeJournal(bytes);
        {
            QFile f(cachePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(cacheBefore);
        }
        const CacheRestore restored = CacheJournal(cachePath(), account).restore();
        ASSERT_EQ(restored.kind, CacheRestore::Kind::cached);
        // Every edit the byte did not hit is there, whatever came before or after it.
        EXPECT_TRUE(restored.cache->state == documentWithout(missingEdit))
            << "missing edit " << missingEdit << " in record " << record;
        // The user is told exactly when an edit may be missing, with where the journal went; the
        // revisions then go, so that the next sync takes what the server holds instead of replacing it.
        const bool mayMiss = missingEdit >= 0 || (hit && lastRecord);
        EXPECT_EQ(restored.journalLoss.has_value(), mayMiss);
        EXPECT_EQ(!restored.cache->revisions.has_value(), mayMiss);
        if (restored.journalLoss) {
            ++told;
            ASSERT_TRUE(restored.journalLoss->keptAside.has_value());
            QFile aside(*restored.journalLoss->keptAside);
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
            EXPECT_TRUE(aside.readAll() == bytes);
        }
        // A damaged journal is set aside as it was and what was read is written whole: the next start
        // finds the same document without it.
        EXPECT_EQ(asideJournals().size(), 1u);
        const CacheRestore again = restoreFresh();
        EXPECT_TRUE(again.cache->state == restored.cache->state);
        EXPECT_EQ(again.journalLoss, std::nullopt);
        EXPECT_EQ(everything == restored.cache->state, missingEdit < 0);
    }
    EXPECT_GT(told, 0);
}

TEST_F(CacheJournalTest, AJournalTooLargeToReadGivesWhatItsFirstPartHoldsAndTheUserIsTold)
{
    const AppData first = storetest::withBills({"one"}, base);
    const AppData second = storetest::withBills({"one", "two"}, base);
    journalWith(base, {first, second});
    const QByteArray frames = journalFrames();
    writeJournal(frames + QByteArray(kMaxJournalBytes, 'x'));
    const CacheRestore restored = restoreFresh();
    ASSERT_EQ(restored.kind, CacheRestore::Kind::cached);
    EXPECT_TRUE(restored.cache->state == second);
    ASSERT_TRUE(restored.journalLoss.has_value());
    EXPECT_TRUE(restored.journalLoss->tooLarge);
    ASSERT_TRUE(restored.journalLoss->keptAside.has_value());
    EXPECT_GT(QFileInfo(*restored.journalLoss->keptAside).size(), kMaxJournalBytes);
    EXPECT_FALSE(restored.cache->revisions.has_value());
    EXPECT_TRUE(restoreFresh().cache->state == second);
}

TEST_F(CacheJournalTest, AJournalOfAnotherAccountOrCacheFileIsSetAsideUnread)
{
    const AppData edited = storetest::withBills({"mine"}, base);
    journalWith(base, {edited});
    const QByteArray ours = journalBytes();

    // Another account's folder with a journal copied in.
    QTemporaryDir other;
    CacheJournal theirs(other.filePath(kCacheFileName), QStringLiteral("account-b"));
    theirs.restore();
    ASSERT_TRUE(theirs.write(cacheOf(base, false), true, {}, {}, memo));
    // In place of the empty journal that account's whole write started.
    theirs.waitForRoom();
    ASSERT_TRUE(QFile::remove(other.filePath(kJournalFileName)));
    ASSERT_TRUE(QFile::copy(journalPath(), other.filePath(kJournalFileName)));
    const CacheRestore restored = CacheJournal(other.filePath(kCacheFileName), QStringLiteral("account-b")).restore();
    EXPECT_TRUE(restored.cache->state == base);
    EXPECT_EQ(QDir(other.path()).entryList({QStringLiteral("cached_state.unreadable-*.journal")}).size(), 1);

    // The same folder under another account's name.
    EXPECT_TRUE(CacheJournal(cachePath(), QStringLiteral("account-b")).restore().cache->state == base);
    EXPECT_EQ(asideJournals().size(), 1);

    // A journal written after another cache file (a crash between a compaction's two steps).
    writeJournal(ours);
    ASSERT_TRUE(writeCacheFile(cachePath(), cacheOf(edited), false, {}));
    EXPECT_TRUE(restoreFresh().cache->state == edited);
    EXPECT_EQ(asideJournals().size(), 2);
}

TEST_F(CacheJournalTest, ACompactionWritesTheCacheFileWholeAndACrashInItLosesNothing)
{
    const AppData first = storetest::withBills({"one"}, base);
    const AppData second = storetest::withBills({"one", "two"}, base);
    auto journal = journalWith(base, {first, second});
    JournalHooks hooks;
    QByteArray journalAtCrash;
    QByteArray cacheAtCrash;
    hooks.afterCompactedCache = [&] {
        journalAtCrash = journalBytes();
        QFile f(cachePath());
        if (f.open(QIODevice::ReadOnly)) cacheAtCrash = f.readAll();
    };
    journal->setHooks(&hooks);
    ASSERT_TRUE(journal->compact(memo));
    EXPECT_EQ(journal->recordCount(), 0);
    EXPECT_TRUE(readCache(cachePath()).cache->state == second);
    // In the journal's place an empty one that follows the new file, with room written after it.
    EXPECT_GT(journal->waitForRoom(), 0);
    {
        CacheJournal reopened(cachePath(), account);
        EXPECT_TRUE(reopened.restore().cache->state == second);
        EXPECT_EQ(reopened.recordCount(), 0);
        EXPECT_EQ(asideJournals(), QStringList());
    }
    // And the store's last compaction leaves none.
    const AppData last = storetest::withBills({"one", "two", "last"}, base);
    journal->setHooks(nullptr);
    ASSERT_TRUE(journal->write(cacheOf(last), true, {}, {}, memo));
    ASSERT_TRUE(journal->compact(memo, false));
    // Of its first frame alone, naming the file, without room after it.
    EXPECT_EQ(journalBytes().count('\n'), 2);
    EXPECT_FALSE(journalBytes().contains('\0'));
    EXPECT_TRUE(readCache(cachePath()).cache->state == last);
    journal.reset();

    // Killed between the cache file and the journal's replacement: the journal's seal names the new
    // file, so it goes without being replayed again or set aside.
    {
        QFile f(cachePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cacheAtCrash);
    }
    writeJournal(journalAtCrash);
    const CacheRestore restored = restoreFresh();
    EXPECT_TRUE(restored.cache->state == second);
    EXPECT_EQ(asideJournals(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(journalPath()));

    // Killed after the seal, before the new file took the old one's place: the old file and the
    // whole journal, the seal passed over, and the next edit follows on.
    const AppData third = storetest::withBills({"one", "two", "three"}, base);
    auto again = journalWith(base, {first, second});
    const QByteArray oldCache = [&] {
        QFile f(cachePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    again->setHooks(&hooks);
    ASSERT_TRUE(again->compact(memo));
    again->waitForRoom();
    {
        QFile f(cachePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(oldCache);
    }
    writeJournal(journalAtCrash);
    CacheJournal reopened(cachePath(), account);
    EXPECT_TRUE(reopened.restore().cache->state == second);
    ASSERT_TRUE(reopened.write(cacheOf(third), true, {}, {}, memo));
    EXPECT_TRUE(restoreFresh().cache->state == third);
    EXPECT_EQ(asideJournals(), QStringList());
}

TEST_F(CacheJournalTest, AFullDiskRefusesTheEditWithTheSystemsWordsAndLosesNothing)
{
    const AppData first = storetest::withBills({"one"}, base);
    auto journal = journalWith(base, {first});
    const QByteArray before = journalBytes();
    JournalHooks hooks;
    hooks.failAppend = [] { return ENOSPC; };
    journal->setHooks(&hooks);
    auto refused = journal->write(cacheOf(storetest::withBills({"one", "two"}, base)), true, {}, {}, memo);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(journalBytes(), before);
    // Room again: the next edit follows the last whole record.
    journal->setHooks(nullptr);
    const AppData third = storetest::withBills({"one", "three"}, base);
    ASSERT_TRUE(journal->write(cacheOf(third), true, {}, {}, memo));
    journal.reset();
    EXPECT_TRUE(restoreFresh().cache->state == third);
}

TEST_F(CacheJournalTest, RecordsPastTheRoomAppendAndADiskTooFullForRoomLosesNothing)
{
    auto journal = journalWith(base, {});
    journal->setLimits(10'000, 64 << 20);
    const qint64 room = journal->waitForRoom();
    // No more room can be written: the burst fills what there is, then appends.
    int roomTries = 0;
    JournalHooks hooks;
    hooks.failRoom = [&] { return ++roomTries, ENOSPC; };
    journal->setHooks(&hooks);
    // Records of a little over 20 KiB each, so that a few fill the room.
    QStringList names;
    AppData d = base;
    const QString longName(20'000, QLatin1Char('n'));
    const int burst = int(room / 20'000) + 4;
    for (int i = 0; i < burst; ++i) {
        QList<Bill> bills = d.bills;
        Bill bill = newBill(QStringLiteral("burst-%1").arg(i));
        bill.name = longName + QString::number(i);
        bills.append(bill);
        d = d.withBills(bills);
        ASSERT_TRUE(journal->write(cacheOf(d), true, {}, {}, memo)) << i;
    }
    journal->waitForRoom();
    EXPECT_GT(roomTries, 0);
    EXPECT_EQ(QFileInfo(journalPath()).size(), journal->journalBytes());
    EXPECT_TRUE(restoreFromCopies().cache->state == d);

    // With the disk full for the record as well, the edit is refused with the system's words and
    // the journal holds what it held.
    hooks.failAppend = [] { return ENOSPC; };
    const QByteArray before = journalBytes();
    auto refused = journal->write(cacheOf(storetest::withBills({"refused"}, d)), true, {}, {}, memo);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_TRUE(journalBytes() == before);

    // Space again: the next record asks for room, and the ones after it overwrite it.
    journal->setHooks(nullptr);
    const AppData after = storetest::withBills({"after"}, d);
    ASSERT_TRUE(journal->write(cacheOf(after), true, {}, {}, memo));
    EXPECT_GT(journal->waitForRoom(), 0);
    const qint64 size = QFileInfo(journalPath()).size();
    const AppData last = storetest::withBills({"after", "last"}, d);
    ASSERT_TRUE(journal->write(cacheOf(last), true, {}, {}, memo));
    EXPECT_EQ(QFileInfo(journalPath()).size(), size);
    journal.reset();
    EXPECT_TRUE(restoreFresh().cache->state == last);
    EXPECT_EQ(asideJournals(), QStringList());
}

TEST_F(CacheJournalTest, ALinkInPlaceOfTheJournalIsNeverFollowed)
{
    const AppData first = storetest::withBills({"one"}, base);
    journalWith(base, {first});
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QFile::rename(journalPath(), target));
    QFile targetFile(target);
    ASSERT_TRUE(targetFile.open(QIODevice::ReadOnly));
    const QByteArray targetBytes = targetFile.readAll();
    targetFile.close();
    ASSERT_TRUE(QFile::link(target, journalPath()));

    CacheJournal journal(cachePath(), account);
    const CacheRestore restored = journal.restore();
    EXPECT_TRUE(restored.cache->state == base);
    EXPECT_EQ(asideJournals().size(), 1);
    // The next journal is a file of its own, owner-only; what the link named is untouched.
    ASSERT_TRUE(QFile::link(target, journalPath()));
    ASSERT_TRUE(journal.write(cacheOf(first), true, {}, {}, memo));
    EXPECT_FALSE(QFileInfo(journalPath()).isSymLink());
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(journalPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(targetFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(targetFile.readAll(), targetBytes);
    EXPECT_TRUE(restoreFresh().cache->state == first);
}

}  // namespace cacheJournalTest
