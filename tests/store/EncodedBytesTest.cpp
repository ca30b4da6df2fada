// A commit writes its document once: checked on the pass that writes its JSON, kept in the memo
// (whose buffers are written again), written to the cache file in pieces and put together with the
// baseline into the push body. Cache files, backups and the server read those bytes, so every one
// of these paths must give exactly the bytes of the plain writer.
#include "StoreTestSupport.h"

#include "model/document/BackupArchive.h"
#include "model/document/EncodedCards.h"
#include "model/document/StateValidation.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "store/CacheFile.h"
#include "store/SyncMessages.h"
#include "support/TestPaths.h"

#include <QtCore/QFile>

#include <algorithm>
#include <limits>

namespace encodedBytesTest {

using namespace pennrook;
using model::AppData;
using store::Cache;
using store::EncodedDocumentMemo;
using store::PushBody;

namespace {

QByteArray fixture(const char* name)
{
    QFile f(testsupport::testsDir() + QStringLiteral("/model/fixtures/") + QString::fromUtf8(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Texts that take every path of the writer: escapes, controls, non-ASCII, surrogate pairs, a lone
// surrogate, long runs of plain text.
AppData generatedDocument()
{
    const QList<QString> texts = {QStringLiteral("Kopi \"Kenangan\" \\ Senopati"), QStringLiteral("tab\there\nline"),
                                  QStringLiteral("Ünïcödé 日本語 😀"), QString(300, QLatin1Char('x')),
                                  QStringLiteral("ctl\x01\x1f end"), QStringLiteral("x") + QChar(0xD800)};
    const QList<double> amounts = {0.1 + 0.2, -15000, 1e15, 1.5e-7, 123456.789, 0};
    QList<model::CreditLine> lines;
    for (int l = 0; l < 3; ++l) {
        model::CreditLine line;
        line.id = QStringLiteral("line-%1").arg(l);
        line.bankName = texts[l % texts.size()];
        line.productName = QStringLiteral("Card %1").arg(l);
        line.totalLimit = 5e7 + l;
        line.dueDay = 5 + l;
        line.createdAt = QStringLiteral("2024-01-0%1T08:00:00Z").arg(l + 1);
        for (int t = 0; t < 60; ++t) {
            model::Transaction tx;
            tx.id = QStringLiteral("tx-%1-%2").arg(l).arg(t);
            tx.date = QStringLiteral("2025-03-%1").arg(t % 28 + 1, 2, 10, QLatin1Char('0'));
            tx.description = texts[(t + l) % texts.size()];
            tx.amount = amounts[t % amounts.size()];
            if (t % 3 == 0) tx.category = QStringLiteral("dining");
            if (t % 7 == 0) tx.foreignAmount = 12.34;
            if (t % 5 == 0) tx.recordedByAccountId = 41;
            line.transactions.append(tx);
        }
        lines.append(line);
    }
    AppData d = AppData::empty().withCreditLines(lines);
    QList<model::NetWorthSnapshot> history;
    for (int i = 0; i < 40; ++i)
        history.append({QStringLiteral("2025-02-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')), 1e8 + i * 0.5, {}});
    return d.withNetWorthHistory(history);
}

// The generated document with its middle card holding `count` transactions: a card long enough
// that an edit of one of them reaches a small part of its text.
AppData withLongCard(const AppData& d, qsizetype count)
{
    auto lines = d.creditLines;
    model::TransactionList long_;
    for (qsizetype t = 0; t < count; ++t) {
        model::Transaction tx = lines[1].transactions[t % lines[1].transactions.size()];
        tx.id = QStringLiteral("long-%1").arg(t);
        tx.amount = double(t) * 1.25;
        long_.append(tx);
    }
    lines[1].transactions = long_;
    return d.withCreditLines(lines);
}

// The fixture document, the documents of the generated records (every optional field present and
// none), a generated document and the empty one.
QList<AppData> documents()
{
    QList<AppData> out;
    out.append(platform::decodeJson<AppData>(fixture("document.json")).value());
    for (const char* name : {"generated-present.encoded.json", "generated-absent.encoded.json"}) {
        const QByteArray firstLine = fixture(name).split('\n').first();
        out.append(platform::decodeJson<model::BackupArchive>(firstLine).value().data);
    }
    out.append(generatedDocument());
    out.append(AppData::empty());
    return out;
}

QByteArray plain(const auto& value)
{
    return platform::encodeJson(value).value();
}

}  // namespace

TEST(EncodedBytes, TheCheckedPassWritesThePlainWritersBytes)
{
    for (const AppData& doc : documents()) {
        const QByteArray expected = plain(doc);
        const bool valid = model::StateValidation::validate(doc).has_value();
        for (const qsizetype reserve : {qsizetype(64), expected.size(), expected.size() * 2}) {
            // A recycled buffer full of other text: none of it may show through.
            const auto written = model::StateValidation::encodeValidated(doc, reserve, QByteArray(100, '#'));
            ASSERT_EQ(written.has_value(), valid);
            if (written) {
                EXPECT_EQ(*written, expected);
            }
        }
    }
}

TEST(EncodedBytes, MemoCacheFileAndPushBodyMatchThePlainEncoders)
{
    const QList<AppData> docs = documents();
    const model::SyncRevisions revisions{QStringLiteral("r7"), QStringLiteral("p3")};
    const model::SyncPartnerRef partner{7, QStringLiteral("bob")};
    QTemporaryDir dir;
    const QString path = dir.filePath(store::kCacheFileName);
    EncodedDocumentMemo memo;
    QByteArray heldBody, heldExpected;
    // Rounds over more documents than the memo keeps: entries give way and their buffers are written
    // again.
    for (int round = 0; round < 3; ++round) {
        for (qsizetype i = 0; i < docs.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << " document " << i);
            const AppData& state = docs[i];
            const AppData& baseline = docs[(i + 1 + round) % docs.size()];
            const bool valid = model::StateValidation::validate(state).has_value();
            const Cache cache{state, baseline, revisions, round % 2 == 0, round == 1 ? std::optional(partner) : std::nullopt};
            // A commit's check of the journal's write first, its text for the push after.
            const auto length = store::cacheTextLength(cache, memo, valid ? std::optional(locale::AppLanguage::en) : std::nullopt);
            ASSERT_TRUE(length.has_value());
            EXPECT_EQ(*length, plain(cache).size());
            EXPECT_EQ(*store::encodeCache(cache, &memo), plain(cache));

            ASSERT_TRUE(store::writeCacheFile(path, cache, valid, QStringLiteral("too large"),
                                              locale::AppLanguage::en, nullptr, &memo));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), plain(cache));

            for (const bool keepMine : {false, true}) {
                for (const bool withBase : {true, false}) {
                    const PushBody body{state, revisions, withBase ? std::optional(baseline) : std::nullopt, keepMine};
                    const QByteArray expected = plain(body);
                    EXPECT_EQ(*store::encodePushBody(body, memo), expected);
                    // A body still held elsewhere (a request on its way) keeps its bytes.
                    EXPECT_EQ(heldBody, heldExpected);
                    heldBody = *store::encodePushBody(body, memo);
                    heldExpected = expected;
                }
            }
        }
    }
}

TEST(EncodedBytes, LettingGoOfTheSpareStorageChangesNoBytesAndKeepsOnlyTheDocumentsAskedFor)
{
    const AppData pulled = generatedDocument();
    const AppData edited = pulled.withNetWorthHistory({{QStringLiteral("2025-04-01"), 1.5e8, {}}});
    const model::SyncRevisions revisions{QStringLiteral("r7"), QStringLiteral("p3")};
    const Cache stored{pulled, pulled, revisions, false, std::nullopt};
    const Cache committed{edited, pulled, revisions, true, std::nullopt};
    const PushBody body{edited, revisions, pulled, false};
    // The storage is let go of after each step of a pull and a commit in turn, keeping the state
    // and baseline of that moment: the steps after it write into new storage, with the same bytes.
    enum class Step { stored, checked, encoded, pushed };
    for (const Step releasedAfter : {Step::stored, Step::checked, Step::encoded, Step::pushed}) {
        SCOPED_TRACE(int(releasedAfter));
        EncodedDocumentMemo memo;
        const auto releaseAfter = [&](Step step, const std::vector<AppData>& keep) {
            if (step == releasedAfter) memo.releaseSpareStorage(keep);
        };
        EXPECT_EQ(*store::encodeCache(stored, &memo), plain(stored));
        releaseAfter(Step::stored, {pulled});
        EXPECT_EQ(*store::cacheTextLength(committed, memo, locale::AppLanguage::en), plain(committed).size());
        releaseAfter(Step::checked, {edited, pulled});
        EXPECT_EQ(*store::encodeCache(committed, &memo), plain(committed));
        releaseAfter(Step::encoded, {edited, pulled});
        EXPECT_EQ(*store::encodePushBody(body, memo), plain(body));
        releaseAfter(Step::pushed, {edited, pulled});

        // The texts of the documents kept stay shared with the memo; the others go. (A text's first
        // piece is its own: the others may be cards shared with the ones written since.)
        const model::EncodedText baselineText = *memo.encode(pulled);
        const model::EncodedText stateText = *memo.encode(edited);
        const auto heldByMemo = [](const model::EncodedText& text) { return !text.pieces().front().isDetached(); };
        memo.releaseSpareStorage({pulled});
        EXPECT_TRUE(heldByMemo(baselineText));
        EXPECT_FALSE(heldByMemo(stateText));
        EXPECT_EQ(*store::encodePushBody(body, memo), plain(body));
        EXPECT_EQ(*store::encodeCache(committed, &memo), plain(committed));
        memo.releaseSpareStorage({});
        EXPECT_FALSE(heldByMemo(baselineText));
        EXPECT_EQ(*store::encodeCache(committed, &memo), plain(committed));
    }
}

// A push body is sent as its pieces: the memo's texts of its documents, shared, with the keys
// between them. Joined, they are the plain writer's body; held by a request on its way, they keep
// their bytes while the writer goes on with the next commits, whose texts take the place of the
// entries that give way in the memo.
TEST(EncodedBytes, APushBodysPiecesAreThePlainBodyAndKeepTheirBytesWhileTheMemoWritesOn)
{
    const AppData pulled = generatedDocument();
    const AppData edited = pulled.withNetWorthHistory({{QStringLiteral("2025-04-01"), 1.5e8, {}}});
    auto lines = edited.creditLines;
    lines[0].transactions.edit(0, [&](auto& t) { t.amount = std::numeric_limits<double>::infinity(); });
    const AppData unwritable = edited.withCreditLines(lines);
    const model::SyncRevisions revisions{QStringLiteral("r7"), QStringLiteral("p3")};
    struct Case {
        const char* what;
        PushBody body;
    };
    const Case cases[] = {
        {"the state alone", {edited, revisions, std::nullopt, false}},
        {"with the baseline", {edited, revisions, pulled, false}},
        {"keeping mine over an empty baseline", {edited, revisions, AppData::empty(), true}},
        {"a state that cannot be written", {unwritable, revisions, pulled, false}},
    };
    const auto joined = [](const std::vector<QByteArray>& pieces) {
        QByteArray out;
        for (const QByteArray& piece : pieces) out.append(piece);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncodedDocumentMemo memo;
        auto parts = store::pushBodyParts(c.body, memo);
        const auto expected = platform::encodeJson(c.body);
        ASSERT_EQ(parts.has_value(), expected.has_value());
        if (!expected) {
            EXPECT_EQ(parts.error(), expected.error());
            continue;
        }
        const std::vector<QByteArray> pieces = std::move(*parts).pieces();
        EXPECT_EQ(joined(pieces), *expected);
        // The state's text is in the body as the memo holds it, not copied.
        if (const auto stateText = memo.encode(c.body.state); stateText) {
            for (const QByteArray& piece : stateText->pieces())
                EXPECT_TRUE(std::ranges::any_of(pieces, [&](const QByteArray& p) { return p.constData() == piece.constData(); }));
        }
        // The writer's next commits meanwhile, more documents than the memo keeps.
        for (int round = 0; round < 4; ++round) {
            const AppData next = edited.withNetWorthHistory({{QStringLiteral("2025-05-0%1").arg(round + 1), 2e8, {}}});
            EXPECT_EQ(memo.encode(next)->joined(), plain(next));
            memo.releaseSpareStorage({next});
        }
        EXPECT_EQ(joined(pieces), *expected);
    }
}

// After an edit the document's text stands in pieces: the unchanged cards' and members' texts are
// those of the document before, shared, and only what the edit changed is new. The file, read back,
// and the push body hold exactly the plain writer's bytes.
TEST(EncodedBytes, AnEditsTextSharesWhatItDidNotChangeAndGivesThePlainBytes)
{
    const AppData base = generatedDocument();
    const model::SyncRevisions revisions{QStringLiteral("r7"), QStringLiteral("p3")};
    const auto editedLine = [&](qsizetype line, auto edit) {
        auto lines = base.creditLines;
        edit(lines[line]);
        return base.withCreditLines(lines);
    };
    struct Case {
        const char* what;
        AppData edited;
        // The text that may be new: the changed card's, or the changed member's.
        QByteArray changed;
        // The document before the edit, when it is not `base`.
        std::optional<AppData> from = std::nullopt;
    };
    std::vector<Case> cases;
    {
        const AppData d = editedLine(1, [](model::CreditLine& l) { l.transactions.edit(5, [&](auto& t) { t.description = QStringLiteral("Edited"); }); });
        cases.push_back({"one transaction edited", d, plain(d.creditLines[1])});
    }
    {
        model::Transaction added = base.creditLines[2].transactions[0];
        added.id = QStringLiteral("added");
        const AppData d = editedLine(2, [&](model::CreditLine& l) { l.transactions.append(added); });
        cases.push_back({"a transaction added to the last card", d, plain(d.creditLines[2])});
    }
    {
        const AppData d = editedLine(0, [](model::CreditLine& l) { l.transactions.removeFirst(); });
        cases.push_back({"the first card's first transaction removed", d, plain(d.creditLines[0])});
    }
    {
        const AppData d = base.withNetWorthHistory({{QStringLiteral("2025-04-01"), 1.5e8, {}}});
        cases.push_back({"a section beside the cards", d, plain(d.netWorthHistory)});
    }
    cases.push_back({"a card removed", base.withCreditLines({base.creditLines[0], base.creditLines[2]}), {}});
    cases.push_back({"nothing changed", base, {}});
    // On a card of 2,000 transactions an edit writes again the part of the card around it: a third
    // of the card's text is plenty for what it reaches (an edit on either side of a run's end, too).
    const AppData longCard = withLongCard(base, 2000);
    const qsizetype aThird = plain(longCard.creditLines[1]).size() / 3;
    const auto onLongCard = [&](const char* what, auto edit) {
        auto lines = longCard.creditLines;
        edit(lines[1].transactions);
        // As much new text as a third of the card.
        cases.push_back({what, longCard.withCreditLines(lines), QByteArray(aThird, ' '), longCard});
    };
    const auto editAt = [](qsizetype i) {
        return [i](model::TransactionList& l) { l.edit(i, [&](auto& t) { t.description = QStringLiteral("Edited"); }); };
    };
    onLongCard("the long card's first transaction edited", editAt(0));
    onLongCard("a transaction in the middle of the long card edited", editAt(1000));
    onLongCard("the long card's last transaction edited", editAt(1999));
    onLongCard("two neighbours far in the long card edited", [](model::TransactionList& l) {
        for (qsizetype i : {255, 256, 257}) l.edit(i, [&](auto& t) { t.description = QStringLiteral("Edited"); });
    });
    onLongCard("a transaction of the long card removed", [](model::TransactionList& l) { l.removeAt(700); });
    onLongCard("a transaction put in the middle of the long card", [&](model::TransactionList& l) {
        model::Transaction added = l[3];
        added.id = QStringLiteral("added");
        l.insert(1200, added);
    });
    onLongCard("the long card emptied", [](model::TransactionList& l) { l.clear(); });

    QTemporaryDir dir;
    const QString path = dir.filePath(store::kCacheFileName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AppData& from = c.from ? *c.from : base;
        EncodedDocumentMemo memo;
        const Cache before{from, from, revisions, false, std::nullopt};
        ASSERT_TRUE(store::writeCacheFile(path, before, true, QStringLiteral("too large"), locale::AppLanguage::en,
                                          nullptr, &memo));
        const model::EncodedText baseText = *memo.encode(from, locale::AppLanguage::en);
        // A commit: checked for the journal first, then written whole.
        const Cache after{c.edited, from, revisions, true, std::nullopt};
        ASSERT_TRUE(store::cacheTextLength(after, memo, locale::AppLanguage::en).has_value());
        const model::EncodedText text = *memo.encode(c.edited, locale::AppLanguage::en);
        EXPECT_EQ(text.joined(), plain(c.edited));
        EXPECT_EQ(text.size(), plain(c.edited).size());

        qsizetype fresh = 0;
        for (const QByteArray& piece : text.pieces()) {
            const bool shared = std::any_of(baseText.pieces().begin(), baseText.pieces().end(),
                                            [&](const QByteArray& p) { return p.constData() == piece.constData(); });
            if (!shared) fresh += piece.size();
        }
        // The braces, commas and keys between the texts are short.
        EXPECT_LE(fresh, c.changed.size() + 64);

        store::CacheFileDigest digest;
        ASSERT_TRUE(store::writeCacheFile(path, after, true, QStringLiteral("too large"), locale::AppLanguage::en,
                                          nullptr, &memo, &digest));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        EXPECT_EQ(onDisk, plain(after));
        const store::CacheRestore restored = store::readCache(path);
        ASSERT_EQ(restored.kind, store::CacheRestore::Kind::cached);
        EXPECT_EQ(*restored.cache, platform::decodeJson<Cache>(plain(after)).value());
        EXPECT_EQ(restored.digest, digest);
        EXPECT_EQ(digest.crc, store::crc32Of(onDisk));

        const PushBody body{c.edited, revisions, from, false};
        EXPECT_EQ(*store::encodePushBody(body, memo), plain(body));
    }
}

TEST(EncodedBytes, AnInvalidDocumentIsRefusedWithValidationsTextAndLeavesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(store::kCacheFileName);
    EncodedDocumentMemo memo;
    const AppData good = storetest::withBills({"a"});
    ASSERT_TRUE(store::writeCacheFile(path, Cache{good, std::nullopt, std::nullopt, true, std::nullopt}, true,
                                      QString(), locale::AppLanguage::en, nullptr, &memo));
    for (const char* id : {"../etc", "a/b", ""}) {
        SCOPED_TRACE(id);
        const AppData bad = storetest::withBills({"a", id});
        for (const auto language : {locale::AppLanguage::en, locale::AppLanguage::id}) {
            const auto expected = store::validateDocument(bad, language);
            ASSERT_FALSE(expected.has_value());
            EXPECT_EQ(memo.length(bad, language).error(), expected.error());
            EXPECT_EQ(memo.encode(bad, language).error(), expected.error());
            const auto written = store::writeCacheFile(path, Cache{bad, good, std::nullopt, true, std::nullopt}, true,
                                                       QString(), language, nullptr, &memo);
            ASSERT_FALSE(written.has_value());
            EXPECT_EQ(written.error(), expected.error());
        }
        // Written unchecked before (a document from the server is checked on its own), then asked
        // with the check: the memo's text is not taken as checked.
        ASSERT_TRUE(memo.encode(bad).has_value());
        EXPECT_FALSE(memo.encode(bad, locale::AppLanguage::en).has_value());
    }
    EXPECT_EQ(store::readCache(path).cache->state, good);
}

// A document's versions one after the other, written over the cards kept from the ones before.
struct Step {
    const char* what;
    AppData document;
    qsizetype reused;       // cards copied, when the document is valid
    qsizetype members = -1; // other members copied, where the step says
    qsizetype transactions = -1;  // transactions of the cards written anew copied, where the step says
    // Checked by the transactions it changed alone (it differs from the document before only there).
    bool byChange = false;
};

// Each step written and checked over the cards kept from the steps before gives the plain writer's
// text and the whole check's failures, and copies what the step says.
void checkSteps(const QList<Step>& steps)
{
    using model::StateValidation::EncodedCards;
    // A commit checks its document over the kept cards without writing the text, which its push
    // writes afterwards: the same steps through the check alone refuse what the whole check refuses,
    // with its failure, and accept the rest with the length of their text.
    EncodedCards cards;
    EncodedCards checkedCards;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const auto expected = model::StateValidation::encodeValidated(step.document);
        // A recycled buffer full of other text: none of it may show through.
        const auto written = model::StateValidation::encodeValidated(step.document, 64, QByteArray(5000, '#'), cards);
        const auto checked = model::StateValidation::checkValidated(step.document, checkedCards);
        ASSERT_EQ(written.has_value(), expected.has_value());
        ASSERT_EQ(checked.has_value(), expected.has_value());
        if (!expected) {
            EXPECT_EQ(written.error(), expected.error());
            EXPECT_EQ(checked.error(), expected.error());
            continue;
        }
        EXPECT_EQ(*checked, expected->size());
        EXPECT_EQ(checkedCards.reusedByLastWrite(), step.reused);
        EXPECT_EQ(checkedCards.lastCheckTookChangeOnly(), step.byChange);
        // Written after its check, the document copies every card the check wrote; a card whose
        // changed transactions alone were checked is written then.
        EXPECT_EQ(model::StateValidation::encodeValidated(step.document, 64, {}, checkedCards), *expected);
        EXPECT_EQ(checkedCards.reusedByLastWrite(), step.byChange ? step.reused : step.document.creditLines.size());
        EXPECT_EQ(*written, plain(step.document));
        EXPECT_EQ(cards.reusedByLastWrite(), step.reused);
        if (step.members >= 0) {
            EXPECT_EQ(cards.membersReusedByLastWrite(), step.members);
        }
        if (step.transactions >= 0) {
            EXPECT_EQ(cards.transactionsReusedByLastWrite(), step.transactions);
        }
    }
}

// A commit's document shares its unchanged cards and other members with the one before: their text
// is copied and their part of the check replayed. Text and failures must stay those of the plain writer and the check,
// whatever changed: one card, a section beside the cards, the order, the whole document read again
// from its JSON (as after a sync), or something that makes the document fail only beside the cards
// it did not touch.
TEST(EncodedBytes, UnchangedCardsAreCopiedWithTheirPartOfTheCheck)
{
    const auto editedLine = [](const AppData& d, qsizetype line, auto edit) {
        auto lines = d.creditLines;
        edit(lines[line]);
        return d.withCreditLines(lines);
    };
    const AppData base = generatedDocument();
    ASSERT_EQ(base.creditLines.size(), 3);
    QList<Step> steps;
    // The document's table has twenty members beside the cards.
    steps.append({"first write", base, 0, 0});
    steps.append({"the same again", base, 3, 20, -1, true});
    const AppData oneCard = editedLine(base, 1, [](model::CreditLine& l) { l.transactions.edit(5, [&](auto& t) { t.description = QStringLiteral("Edited"); }); });
    // The edited card's other 59 transactions are copied from its earlier version.
    steps.append({"one transaction edited", oneCard, 2, 20, 59, true});
    auto history = oneCard.netWorthHistory;
    history.append({QStringLiteral("2025-03-01"), 2e8, {}});
    steps.append({"a section beside the cards", oneCard.withNetWorthHistory(history), 3, 19});
    // A sync's document: read from JSON, it shares no storage (and a lone surrogate does not come
    // back as it was, so these cards differ); read again, it equals the one before card for card.
    const AppData synced = platform::decodeJson<AppData>(plain(oneCard)).value();
    steps.append({"a sync's document", synced, 0});
    steps.append({"the same read again", platform::decodeJson<AppData>(plain(synced)).value(), 3, -1, -1, true});
    const auto& lines = synced.creditLines;
    steps.append({"cards in another order", synced.withCreditLines({lines[2], lines[0], lines[1]}), 3});
    // Failures that only the whole document shows: a transaction id of an untouched card, a card id twice.
    steps.append({"a transaction id of another card",
                  editedLine(synced, 2, [&](model::CreditLine& l) { l.transactions.edit(0, [&](auto& t) { t.id = lines[0].transactions[3].id; }); }), 0});
    steps.append({"a card id twice", editedLine(synced, 2, [&](model::CreditLine& l) { l.id = lines[0].id; }), 0});
    steps.append({"a number that cannot be written",
                  editedLine(synced, 0, [](model::CreditLine& l) { l.transactions.edit(1, [&](auto& t) { t.amount = std::numeric_limits<double>::infinity(); }); }), 0});
    steps.append({"a member beside the cards that fails", synced.withBills(storetest::withBills({"a", "../etc"}).bills), 0});
    steps.append({"after the failures", synced, 3});
    steps.append({"a card removed", synced.withCreditLines({lines[0], lines[2]}), 2});
    steps.append({"no cards", synced.withCreditLines({}), 0});
    // Transactions added, removed and moved: the card's others are copied wherever they now stand,
    // and an id is checked against every card, copied or written.
    steps.append({"the cards back", synced, 0});
    model::Transaction added = lines[1].transactions[0];
    added.id = QStringLiteral("added-1");
    added.description = QStringLiteral("Added");
    const AppData appended = editedLine(synced, 1, [&](model::CreditLine& l) { l.transactions.append(added); });
    steps.append({"a transaction added at the end", appended, 2, -1, 60, true});
    const AppData inserted = editedLine(appended, 1, [&](model::CreditLine& l) {
        model::Transaction first = added;
        first.id = QStringLiteral("added-0");
        l.transactions.insert(0, first);
    });
    steps.append({"a transaction added at the front", inserted, 2, -1, 61, true});
    const AppData removed = editedLine(inserted, 1, [](model::CreditLine& l) { l.transactions.removeAt(30); });
    steps.append({"a transaction removed", removed, 2, -1, 61, true});
    const model::Transaction moving = removed.creditLines[0].transactions[10];
    const AppData moved = editedLine(editedLine(removed, 0, [](model::CreditLine& l) { l.transactions.removeAt(10); }), 1,
                                     [&](model::CreditLine& l) { l.transactions.append(moving); });
    steps.append({"a transaction moved to another card", moved, 1, -1, -1, true});
    steps.append({"the moved id given to a copied card's neighbour",
                  editedLine(moved, 2, [&](model::CreditLine& l) { l.transactions.edit(4, [&](auto& t) { t.id = moving.id; }); }), 0});
    steps.append({"a copied transaction's id on a new one of the same card",
                  editedLine(moved, 1, [](model::CreditLine& l) { l.transactions.edit(3, [&](auto& t) { t.id = l.transactions[40].id; }); }), 0});
    // A new transaction on card 0 under the id of a transaction of card `line`.
    const auto newOnCard0WithIdOf = [&](qsizetype line, qsizetype transaction) {
        return editedLine(moved, 0, [&](model::CreditLine& l) {
            model::Transaction again = added;
            again.id = moved.creditLines[line].transactions[transaction].id;
            l.transactions.append(again);
        });
    };
    steps.append({"a copied card's id on a new transaction", newOnCard0WithIdOf(2, 7), 0});
    // Card 1 was written anew at each step before, its ids carried over from version to version.
    steps.append({"a rewritten card's id on a new transaction of another", newOnCard0WithIdOf(1, 20), 0});
    steps.append({"a card twice", moved.withCreditLines({moved.creditLines[0], moved.creditLines[1], moved.creditLines[1]}), 0});
    // What only a changed transaction shows, refused by the check of the changed ones as the whole
    // check refuses it.
    const auto editedOnCard1 = [&](auto edit) {
        return editedLine(moved, 1, [&](model::CreditLine& l) { l.transactions.edit(2, edit); });
    };
    steps.append({"a date that is no day", editedOnCard1([](model::Transaction& t) { t.date = QStringLiteral("2025-02-30"); }), 0});
    steps.append({"a negative fee", editedOnCard1([](model::Transaction& t) { t.adminFee = -1.0; }), 0});
    steps.append({"a number that cannot be written on an edited card",
                  editedOnCard1([](model::Transaction& t) { t.amount = std::numeric_limits<double>::infinity(); }), 0});
    steps.append({"an id with a path in it", editedOnCard1([](model::Transaction& t) { t.id = QStringLiteral("../x"); }), 0});
    steps.append({"two new transactions of one id", editedLine(moved, 2, [&](model::CreditLine& l) {
                      model::Transaction again = added;
                      again.id = QStringLiteral("twice");
                      l.transactions.prepend(again);
                      l.transactions.append(again);
                  }), 0});
    steps.append({"a card's every transaction removed", editedLine(moved, 2, [](model::CreditLine& l) { l.transactions.clear(); }),
                  2, -1, -1, true});
    steps.append({"the moved card again", moved, 2, -1, -1, true});
    steps.append({"the same once more", moved, 3, -1, -1, true});

    checkSteps(steps);
}

// A long card's edits one after the other: each writes the part of the card it reaches and checks
// the transactions it put in, so what the kept card holds (its parts' texts, their values and ids)
// must follow every edit for the next one to stay right, and every failure the whole check finds in
// an edited transaction must still be found.
TEST(EncodedBytes, ALongCardsEditsOneAfterAnotherKeepItsTextAndCheck)
{
    const AppData base = withLongCard(generatedDocument(), 1500);
    const auto edited = [](const AppData& d, qsizetype line, auto edit) {
        auto lines = d.creditLines;
        edit(lines[line]);
        return d.withCreditLines(lines);
    };
    const auto onLongCard = [&](const AppData& d, auto edit) {
        return edited(d, 1, [&](model::CreditLine& l) { edit(l.transactions); });
    };
    const auto newTransaction = [&](const QString& id) {
        model::Transaction t = base.creditLines[1].transactions[7];
        t.id = id;
        t.description = QStringLiteral("New");
        return t;
    };
    QList<Step> steps;
    steps.append({"first write", base, 0});
    AppData d = onLongCard(base, [](model::TransactionList& l) { l.edit(0, [&](auto& t) { t.description = QStringLiteral("First"); }); });
    steps.append({"the first transaction edited", d, 2, -1, 1499, true});
    d = onLongCard(d, [](model::TransactionList& l) { l.edit(1499, [&](auto& t) { t.description = QStringLiteral("Last"); }); });
    steps.append({"the last transaction edited", d, 2, -1, 1499, true});
    d = onLongCard(d, [](model::TransactionList& l) { l.edit(800, [&](auto& t) { t.amount = -3.5; }); });
    steps.append({"one in the middle edited", d, 2, -1, 1499, true});
    d = onLongCard(d, [](model::TransactionList& l) { l.removeAt(300); });
    steps.append({"one removed", d, 2, -1, 1499, true});
    d = onLongCard(d, [&](model::TransactionList& l) { l.insert(511, newTransaction(QStringLiteral("put-in"))); });
    steps.append({"one put in", d, 2, -1, 1499, true});
    d = onLongCard(d, [&](model::TransactionList& l) {
        for (qsizetype i = 250; i < 520; ++i) l.edit(i, [&](auto& t) { t.description = QStringLiteral("Many"); });
    });
    steps.append({"a stretch over several parts edited", d, 2, -1, 1230, true});
    d = onLongCard(d, [&](model::TransactionList& l) {
        for (int i = 0; i < 400; ++i) l.append(newTransaction(QStringLiteral("import-%1").arg(i)));
    });
    steps.append({"four hundred added at the end", d, 2, -1, 1500, true});
    // Taken out of one place and put back in another under its id: not a duplicate.
    const model::Transaction moving = d.creditLines[1].transactions[20];
    d = onLongCard(d, [&](model::TransactionList& l) {
        l.removeAt(20);
        l.insert(1700, moving);
    });
    steps.append({"one moved far along the card", d, 2, -1, -1, true});
    d = edited(onLongCard(d, [](model::TransactionList& l) { l.removeAt(5); }), 0, [&](model::CreditLine& l) {
        l.transactions.append(d.creditLines[1].transactions[5]);
    });
    steps.append({"one moved to another card", d, 1, -1, -1, true});
    const AppData good = d;

    // Refused as the whole check refuses them.
    const auto withNew = [&](const model::Transaction& t) {
        return onLongCard(good, [&](model::TransactionList& l) { l.insert(900, t); });
    };
    steps.append({"an id of another part of the card", withNew(newTransaction(good.creditLines[1].transactions[1800].id)), 0});
    steps.append({"an id of another card", withNew(newTransaction(good.creditLines[2].transactions[3].id)), 0});
    steps.append({"an edit giving a far neighbour's id",
                  onLongCard(good, [&](model::TransactionList& l) { const QString id = l[10].id; l.edit(1000, [&](auto& t) { t.id = id; }); }), 0});
    steps.append({"two new ones of one id", onLongCard(good, [&](model::TransactionList& l) {
                      l.insert(100, newTransaction(QStringLiteral("twice")));
                      l.append(newTransaction(QStringLiteral("twice")));
                  }), 0});
    const auto editedAt = [&](auto edit) {
        return onLongCard(good, [&](model::TransactionList& l) { l.edit(1200, edit); });
    };
    steps.append({"an amount that cannot be written",
                  editedAt([](model::Transaction& t) { t.amount = std::numeric_limits<double>::infinity(); }), 0});
    steps.append({"a date that is no day", editedAt([](model::Transaction& t) { t.date = QStringLiteral("2025-02-30"); }), 0});
    steps.append({"a negative fee", editedAt([](model::Transaction& t) { t.adminFee = -1.0; }), 0});
    steps.append({"an id with a path in it", editedAt([](model::Transaction& t) { t.id = QStringLiteral("../x"); }), 0});
    // A card written whole (its own fields changed) beside the long card's edit: the ids of each are
    // checked against the other's.
    const auto renamedAndEdited = [&](qsizetype renamedGets, const QString& longGets) {
        const AppData both = onLongCard(good, [&](model::TransactionList& l) { l.insert(40, newTransaction(longGets)); });
        return edited(both, 0, [&](model::CreditLine& l) {
            l.bankName = QStringLiteral("Renamed");
            if (renamedGets >= 0) l.transactions.append(newTransaction(good.creditLines[1].transactions[renamedGets].id));
        });
    };
    steps.append({"the long card's new id on a renamed card's kept one",
                  renamedAndEdited(-1, good.creditLines[0].transactions[2].id), 0});
    steps.append({"a long card's kept id on a renamed card's new one", renamedAndEdited(1400, QStringLiteral("fine")), 0});
    steps.append({"a renamed card beside an edit", renamedAndEdited(-1, QStringLiteral("fine")), 1});
    steps.append({"the good one again", good, 1});
    steps.append({"the long card emptied", onLongCard(good, [](model::TransactionList& l) { l.clear(); }), 2, -1, 0, true});
    steps.append({"its transactions back", good, 2, -1, 0, true});
    steps.append({"the same once more", good, 3, -1, -1, true});
    checkSteps(steps);
}

}  // namespace encodedBytesTest
