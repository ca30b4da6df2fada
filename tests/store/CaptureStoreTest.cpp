/*
 * Drives a CaptureStore against real files in a temporary folder: a test writes an automation.json
 * or receipts by hand, builds a store over them, changes it through its methods, then compares the
 * store's answers with what is on the disk, often through a second store that loads the same
 * folder. The fixture's callbacks tell the store which account is active and where its folder
 * lies. Writes finish later than the calls that cause them, so a test that reads a change back
 * from the file first waits for whenWritten or polls. The backup tests hand a map of file names
 * and bytes to static checks, whose result a restore then takes.
 */
#include "store/capture/CaptureStore.h"

#include "model/document/AppData.h"

#include "../support/Await.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace captureStoreTest {

using namespace pennrook;
using store::CaptureStore;

namespace {

// A store over a temporary folder, with the active account a test can change.
struct CaptureStoreFixture {
    // Declared in the fixture so that the folder outlives the stores, which the tests create after
    // the fixture and which are therefore destroyed before it.
    QTemporaryDir dir;
    // An empty optional stands for nobody signed in. After changing it a test calls
    // reloadForActiveAccount, so that the store takes up the other account.
    std::optional<QString> active = QStringLiteral("account-a");

    // The callbacks capture `this` and read `active` when they are called, not when they are made.
    // The fixture must therefore stay where it is and outlive every store built from these places.
    CaptureStore::Places places()
    {
        CaptureStore::Places p;
        p.activeAccount = [this] { return active; };
        p.accountFolder = [this](const QString& key) -> QString { return dir.path() + u'/' + key; };
        return p;
    }
    // The key is used as the folder name as it stands, so "account-a" lies directly under the
    // temporary folder. Nothing is created here: write makes the folders it needs, and a test that
    // needs an empty one calls mkpath.
    QString folder(const QString& key = QStringLiteral("account-a")) const { return dir.path() + u'/' + key; }
    QString file(const QString& key = QStringLiteral("account-a")) const { return folder(key) + "/automation.json"; }
    // Makes the parent folders first, since opening a QFile does not create them. ASSERT_TRUE
    // leaves only this helper, so when the open fails the test is marked failed but its caller
    // runs on. The file is closed on return, so a store built next reads all the bytes.
    void write(const QString& path, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that is missing and one that is empty both come back as no bytes, so the tests that
    // care whether a file exists ask QFile::exists instead.
    QByteArray read(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Gives bare file names, to which the caller adds the folder before reading one. A folder that
    // does not exist gives an empty list.
    QStringList asideCopies(const QString& key = QStringLiteral("account-a")) const
    {
        return QDir(folder(key)).entryList({QStringLiteral("automation.unreadable-*")}, QDir::Files);
    }
};

// Only the id and the receipt vary between captures. The fixed amount and source are read back
// after a capture has gone through a record and returned to the inbox, so changing them here means
// changing that test too.
model::capture::CapturedTransaction storeCapture(const QString& id, std::optional<QString> receipt = std::nullopt)
{
    model::capture::CapturedTransaction c;
    c.id = id;
    c.source = model::capture::CaptureSource::receipt;
    c.createdAt = QStringLiteral("2026-03-05T09:00:00Z");
    c.date = QStringLiteral("2026-03-05");
    c.amount = 25'000;
    c.receiptFile = std::move(receipt);
    return c;
}

// A and C can be read, B has a source the store does not take, and one of the two records has a
// slash in its key. saveRightAway is false because a store without a file starts with true, so
// reading false shows that the settings came from here.
const QByteArray kFileWithNewerItem = R"({"inbox":[
  {"id":"A","source":"receipt","createdAt":"2026-03-01T00:00:00Z","kind":"expense","description":"Kopi","date":"2026-03-01","categoryGuessed":false},
  {"id":"B","source":"smart_glasses","createdAt":"2026-03-01T00:00:00Z","kind":"expense","description":"?","date":"2026-03-01","categoryGuessed":false},
  {"id":"C","source":"sms_bank","createdAt":"2026-03-01T00:00:00Z","kind":"income","description":"Gaji","date":"2026-03-01","categoryGuessed":false}],
 "records":{"capture-X":{"source":"receipt","capturedAt":"a","confirmedAt":"b","receiptFile":"capture-X.jpg"},
            "bad/key":{"source":"receipt","capturedAt":"a","confirmedAt":"b"}},
 "settings":{"saveRightAway":false,"scanEnabled":true,"applePayCardMap":{},"bankNotificationCardMap":{}}})";

// Tests call this twice and compare the bytes, once for the receipt handed in and once for the one
// expected on the disk, so the same size must give the same bytes.
QByteArray receiptJpeg(QSize size = QSize(40, 60))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", CaptureStore::kJpegQuality);
    return bytes;
}

// "automation.json" of an inbox of one capture whose receipt is `receipt`.
QByteArray captureFileNaming(const QString& receipt)
{
    // The name goes into the JSON as it is, without escaping, so it must not contain a quote or a
    // backslash.
    return QStringLiteral(R"({"inbox":[{"id":"A","source":"receipt","createdAt":"2026-03-01T00:00:00Z","kind":"expense",)"
                          R"("description":"Kopi","date":"2026-03-01","categoryGuessed":false,"receiptFile":"%1"}],"records":{},)"
                          R"("settings":{"saveRightAway":false,"scanEnabled":true,"applePayCardMap":{},"bankNotificationCardMap":{}}})")
        .arg(receipt)
        .toUtf8();
}

}  // namespace

// The store loads in its constructor, so the inbox, the records and the copy set aside can be
// checked at once, with no wait.
TEST(CaptureStore, OneUnreadableItemCostsOnlyThatItemAndTheFileIsKeptAside)
{
    CaptureStoreFixture f;
    f.write(f.file(), kFileWithNewerItem);
    CaptureStore store(f.places());

    ASSERT_EQ(store.inbox().size(), 2);
    EXPECT_EQ(store.inbox()[0].id, QStringLiteral("A"));
    EXPECT_EQ(store.inbox()[1].id, QStringLiteral("C"));
    EXPECT_EQ(store.records().keys(), QStringList{QStringLiteral("capture-X")});
    // autoSave is what the file calls saveRightAway.
    EXPECT_FALSE(store.settings().autoSave);
    // The original, newer item and all, stays beside the file rewritten with what could be read.
    const QStringList aside = f.asideCopies();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(f.read(f.folder() + u'/' + aside.first()), kFileWithNewerItem);
    // A second load of the same folder finds the same two captures and adds no further copy, so
    // repeated starts do not pile up copies of a file already put right.
    CaptureStore again(f.places());
    EXPECT_EQ(again.inbox().size(), 2);
    EXPECT_EQ(f.asideCopies().size(), 1);
}

// 100001e400 and -1e999 are well-formed JSON numbers, but a double ends near 1.8e308. JSON has no
// way to write infinity, so such a value, if kept in memory, could spoil the writes that follow.
// That is why the test goes on to add captures and counts failed writes.
TEST(CaptureStore, ANumberTooLargeToHoldCostsItsRecordOnlyAndEveryLaterCaptureIsKept)
{
    // One amount beyond a double's range, in a record and in a capture that waits: each is left
    // out where it is read, and the file is writable again.
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"a record's source amount",
         R"({"inbox":[],"records":{"t1":{"source":"receipt","capturedAt":"a","confirmedAt":"b","sourceAmount":100001e400},)"
         R"("t2":{"source":"receipt","capturedAt":"a","confirmedAt":"b","sourceAmount":25000}},)"
         R"("settings":{"saveRightAway":true,"scanEnabled":true,"applePayCardMap":{},"bankNotificationCardMap":{}}})"},
        {"a waiting capture's amount",
         R"({"inbox":[{"id":"A","source":"receipt","createdAt":"2026-03-01T00:00:00Z","kind":"expense","description":"Kopi",)"
         R"("date":"2026-03-01","categoryGuessed":false,"amount":-1e999}],)"
         R"("records":{"t2":{"source":"receipt","capturedAt":"a","confirmedAt":"b","sourceAmount":25000}},)"
         R"("settings":{"saveRightAway":true,"scanEnabled":true,"applePayCardMap":{},"bankNotificationCardMap":{}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureStoreFixture f;
        f.write(f.file(), c.file);
        {
            // The inner scope ends this store before the next one opens, so the later checks rest
            // on what reached the disk.
            CaptureStore store(f.places());
            EXPECT_TRUE(store.inbox().isEmpty());
            // t2 stands beside the bad record in the first case and in a file with a bad capture
            // in the second; it must survive both.
            EXPECT_EQ(store.records().keys(), QStringList{QStringLiteral("t2")});
            EXPECT_EQ(f.asideCopies().size(), 1);
            int failures = 0;
            QObject::connect(&store, &CaptureStore::writeFailed, [&] { ++failures; });
            // Each capture is waited for before the next is added, so the file has to be written
            // successfully twice and not just once for both.
            for (const char* id : {"LATER-1", "LATER-2"}) {
                ASSERT_EQ(store.addToInbox(storeCapture(QString::fromLatin1(id))), CaptureStore::InboxAddition::added);
                EXPECT_TRUE(testsupport::run(store.whenWritten()));
            }
            EXPECT_EQ(failures, 0);
        }
        // After a restart.
        CaptureStore again(f.places());
        ASSERT_EQ(again.inbox().size(), 2);
        // The inbox lists the newest first, so the capture added last is at index 0.
        EXPECT_EQ(again.inbox()[0].id, QStringLiteral("LATER-2"));
        EXPECT_EQ(f.asideCopies().size(), 1);
    }
}

// A load drops the one record it cannot hold and goes on, but a backup with the same record is
// refused as a whole. The error has to name both the file and the field.
TEST(CaptureStoreBackup, ABackupWhoseCaptureFileHoldsANumberTooLargeToHoldIsRefusedSayingWhereItStands)
{
    const CaptureStore::BackupFiles files{
        {QStringLiteral("automation.json"),
         R"({"inbox":[],"records":{"t1":{"source":"receipt","capturedAt":"a","confirmedAt":"b","sourceAmount":100001e400}},)"
         R"("settings":{"saveRightAway":true,"scanEnabled":true,"applePayCardMap":{},"bankNotificationCardMap":{}}})"}};
    const auto checked = CaptureStore::checkBackupFiles(files);
    ASSERT_FALSE(checked);
    EXPECT_TRUE(checked.error().contains(QStringLiteral("automation.json"))) << checked.error().toStdString();
    EXPECT_TRUE(checked.error().contains(QStringLiteral("sourceAmount"))) << checked.error().toStdString();
}

TEST(CaptureStore, ADamagedFileIsMovedAsideNotOverwrittenByTheEmptyState)
{
    // The first text breaks off in the middle of an object. The second is valid JSON but has no
    // settings, and it too counts as damage to the whole file rather than to one item.
    for (const QByteArray& damaged : {QByteArray("{\"inbox\":[{\"id\":"), QByteArray(R"({"inbox":[],"records":{}})")}) {
        CaptureStoreFixture f;
        f.write(f.file(), damaged);
        CaptureStore store(f.places());
        EXPECT_TRUE(store.inbox().isEmpty());
        // With nothing usable in the file, the settings are those of a new store.
        EXPECT_TRUE(store.settings().autoSave);
        // Adding a capture forces a write, the moment at which the damaged original would be lost
        // had it not been moved away.
        store.addToInbox(storeCapture(QStringLiteral("NEW")));
        ASSERT_TRUE(testsupport::run(store.whenWritten()));
        const QStringList aside = f.asideCopies();
        ASSERT_EQ(aside.size(), 1) << damaged.constData();
        EXPECT_EQ(f.read(f.folder() + u'/' + aside.first()), damaged);
        EXPECT_TRUE(f.read(f.file()).contains("NEW"));
    }
}

// The longest name allowed is 200 characters, so 201 is refused. Two dots are refused anywhere in
// a name, even in "a..b", as are both kinds of slash and control characters, including NUL and
// 0x7F. Names are joined to a folder path, so a separator could lead out of it.
TEST(CaptureStore, FileNameRule)
{
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("A1B2.jpg"), true},
        {QString(200, u'a'), true},
        {QString(201, u'a'), false},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a..b"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
        {QStringLiteral("line\nbreak"), false},
        {QStringLiteral("tab\t"), false},
        {QStringLiteral("del") + QChar(0x7F), false},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(CaptureStore::isSafeFileName(name), safe) << name.toStdString();
}

TEST(CaptureStore, InboxConfirmAndAccountSwitch)
{
    CaptureStoreFixture f;
    CaptureStore store(f.places());
    EXPECT_TRUE(store.settings().autoSave);

    const QImage image = [] {
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(Qt::white);
        return i;
    }();
    const auto stored = testsupport::run(store.storeReceiptImage(image, QStringLiteral("abc")));
    ASSERT_EQ(stored, QStringLiteral("abc.jpg"));
    // The id becomes the file name, so one that would climb out of the receipts folder yields no
    // stored name.
    EXPECT_FALSE(testsupport::run(store.storeReceiptImage(image, QStringLiteral("../abc"))));
    // Neither the group nor others may read a stored receipt.
    EXPECT_EQ(QFile(f.folder() + "/Receipts/abc.jpg").permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    store.addToInbox(storeCapture(QStringLiteral("abc"), stored));
    store.addToInbox(storeCapture(QStringLiteral("def")));
    store.addToInbox(storeCapture(QStringLiteral("abc")));  // already waiting
    // Its receipt name fails the file name rule, so the whole capture is turned away. Of the four
    // calls only abc and def are kept.
    store.addToInbox(storeCapture(QStringLiteral("bad"), QStringLiteral("../x.jpg")));
    ASSERT_EQ(store.inbox().size(), 2);
    EXPECT_EQ(store.inbox()[0].id, QStringLiteral("def"));

    // Index 1 is abc, as def was added after it. Confirming takes the capture out of the inbox,
    // files a record under the transaction's id and renames the receipt to match: abc.jpg becomes
    // capture-abc.jpg.
    store.recordConfirmed(store.inbox()[1], QStringLiteral("capture-abc"), QStringLiteral("2026-03-05T10:00:00Z"));
    EXPECT_EQ(store.inbox().size(), 1);
    EXPECT_EQ(store.record(QStringLiteral("capture-abc"))->receiptFile, QStringLiteral("capture-abc.jpg"));
    // The record keeps the capture's own id beside the transaction id it is filed under, so the
    // two can still be matched after the capture has left the inbox.
    EXPECT_EQ(store.record(QStringLiteral("capture-abc"))->captureId, QStringLiteral("abc"));
    EXPECT_TRUE(QFile::exists(f.folder() + "/Receipts/capture-abc.jpg"));
    EXPECT_FALSE(QFile::exists(f.folder() + "/Receipts/abc.jpg"));
    // A confirmed capture is not queued again.
    store.addToInbox(storeCapture(QStringLiteral("abc")));
    EXPECT_EQ(store.inbox().size(), 1);
    EXPECT_FALSE(testsupport::run(store.receiptImage(QStringLiteral("capture-abc.jpg")))->isNull());

    // Another account: nothing of the first shows; its file and receipts stay; an orphan goes.
    f.write(f.folder(QStringLiteral("account-b")) + "/Receipts/orphan.jpg", "x");
    f.active = QStringLiteral("account-b");
    store.reloadForActiveAccount();
    EXPECT_TRUE(store.inbox().isEmpty());
    EXPECT_TRUE(store.records().isEmpty());
    // No capture or record of this account names the file, so loading the account removes it.
    EXPECT_FALSE(QFile::exists(f.folder(QStringLiteral("account-b")) + "/Receipts/orphan.jpg"));
    // Loading an account that has no file leaves it without one.
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("account-b"))));
    f.active = QStringLiteral("account-a");
    store.reloadForActiveAccount();
    // def is back from account-a's own file. No write was waited for before the switch, so
    // changing accounts must not drop changes just made.
    EXPECT_EQ(store.inbox().size(), 1);

    // Removing the record takes its receipt file with it.
    store.removeRecord(QStringLiteral("capture-abc"));
    EXPECT_FALSE(QFile::exists(f.folder() + "/Receipts/capture-abc.jpg"));
    // Nobody signed in: nothing is added or written.
    f.active.reset();
    store.reloadForActiveAccount();
    store.addToInbox(storeCapture(QStringLiteral("ghi")));
    EXPECT_TRUE(store.inbox().isEmpty());
}

// After a start that lost edits made since a moment: the captures confirmed since then whose
// transactions the document lacks go back to the inbox with what their records kept, and their
// records go; the others stay as they are.
TEST(CaptureStore, ACaptureWhoseTransactionWasLostReturnsToTheInbox)
{
    CaptureStoreFixture f;
    CaptureStore store(f.places());
    for (const char* id : {"kept", "lost", "older"}) store.addToInbox(storeCapture(QString::fromLatin1(id)));
    store.recordConfirmed(*store.inboxItem(QStringLiteral("kept")), QStringLiteral("t-kept"), QStringLiteral("2026-03-05T10:00:00Z"));
    store.recordConfirmed(*store.inboxItem(QStringLiteral("lost")), QStringLiteral("t-lost"), QStringLiteral("2026-03-05T10:00:01Z"));
    // Only t-kept is put in the document below. Of the two it lacks, t-lost was confirmed at
    // 10:00:01, after the moment 10:00:00.500, and t-older at 09:00:00, before it. So one capture
    // goes back, not two.
    store.recordConfirmed(*store.inboxItem(QStringLiteral("older")), QStringLiteral("t-older"), QStringLiteral("2026-03-05T09:00:00Z"));
    ASSERT_TRUE(store.inbox().isEmpty());

    model::AppData document;
    model::CreditLine line;
    line.id = QStringLiteral("card");
    model::Transaction kept;
    kept.id = QStringLiteral("t-kept");
    line.transactions = {kept};
    document.creditLines = {line};
    // The edits were lost from the journal that began at 10:00:00.500.
    const QDateTime since = QDateTime::fromString(QStringLiteral("2026-03-05T10:00:00.500Z"), Qt::ISODateWithMs);
    EXPECT_EQ(store.returnCapturesMissingFrom(document, since), 1);
    ASSERT_EQ(store.inbox().size(), 1);
    const auto back = store.inbox().first();
    EXPECT_EQ(back.id, QStringLiteral("lost"));
    EXPECT_EQ(back.amount, 25'000);
    EXPECT_EQ(back.source, model::capture::CaptureSource::receipt);
    // storeCapture leaves this unset, so the value was put there by the return to the inbox.
    EXPECT_EQ(back.heldForReview, true);
    EXPECT_FALSE(store.record(QStringLiteral("t-lost")).has_value());
    EXPECT_TRUE(store.record(QStringLiteral("t-kept")).has_value());
    // One confirmed before the journal began was no edit of it: a deletion elsewhere, say.
    EXPECT_TRUE(store.record(QStringLiteral("t-older")).has_value());
    // A second call finds nothing to do, because the record of t-lost went when its capture came
    // back.
    EXPECT_EQ(store.returnCapturesMissingFrom(document, since), 0);

    // On the disk too.
    EXPECT_TRUE(testsupport::eventually([&] {
        // The quotes are part of the search: a bare lost would also be found inside t-lost, while
        // the quoted form matches the capture's id alone.
        const QByteArray bytes = f.read(f.file());
        return !bytes.contains("\"t-lost\"") && bytes.contains("\"t-kept\"") && bytes.contains("\"lost\"");
    }));
}

TEST(CaptureStoreBackup, ReceiptsAreJpegPicturesUnderPlainNamesBeforeAnythingIsKept)
{
    const QByteArray jpeg = receiptJpeg();
    const struct {
        const char* what;
        QString receipt;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"a receipt as the store keeps them", QStringLiteral("capture-1.jpg"), jpeg, true},
        {"no name before the extension", QStringLiteral(".jpg"), jpeg, false},
        {"a hidden name", QStringLiteral(".profile.jpg"), jpeg, false},
        {"bytes that are no picture", QStringLiteral("capture-1.jpg"), "#!/bin/sh\necho hi\n", false},
        {"a JPEG's first bytes and nothing of a picture", QStringLiteral("capture-1.jpg"), QByteArray("\xFF\xD8\xFF\xE0", 4) + "<html>", false},
        {"half a JPEG", QStringLiteral("capture-1.jpg"), jpeg.left(jpeg.size() / 2), false},
        {"a header that announces a giant", QStringLiteral("capture-1.jpg"), receiptJpeg(QSize(13000, 8)), false},
    };
    // The refused cases differ from the accepted one only in the name or the bytes. The last is a
    // complete JPEG, 13,000 pixels wide and 8 high, turned away for its dimensions and not for
    // damage.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture file and the receipt's path carry the same name, so a refusal cannot come
        // from a receipt that no capture mentions.
        const CaptureStore::BackupFiles files{{QStringLiteral("automation.json"), captureFileNaming(c.receipt)},
                                              {QStringLiteral("Receipts/") + c.receipt, c.bytes}};
        // Both entry points must give the same verdict on the same files.
        EXPECT_EQ(CaptureStore::validateBackupFiles(files).has_value(), c.accepted);
        EXPECT_EQ(CaptureStore::checkBackupFiles(files).has_value(), c.accepted);
    }
}

TEST(CaptureStoreBackup, ARestoreAndAPruneNeverReachThroughALinkedReceiptsFolder)
{
    CaptureStoreFixture f;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("Documents"));
    f.write(outside + QStringLiteral("/letter.txt"), "a letter");
    // This file has the name of the receipt restored below, so a restore that followed the link
    // would overwrite it. The letter is named by no capture, so a prune that followed the link
    // would delete it.
    f.write(outside + QStringLiteral("/capture-1.jpg"), "the user's own photo");
    ASSERT_TRUE(QDir().mkpath(f.folder()));
    ASSERT_TRUE(QFile::link(outside, f.folder() + QStringLiteral("/Receipts")));

    CaptureStore store(f.places());  // its first load prunes what no capture names
    const auto checked = CaptureStore::checkBackupFiles(
        {{QStringLiteral("automation.json"), captureFileNaming(QStringLiteral("capture-1.jpg"))},
         {QStringLiteral("Receipts/capture-1.jpg"), receiptJpeg()}});
    ASSERT_TRUE(checked.has_value()) << checked.error().toStdString();
    // The restore takes what checkBackupFiles returned and not the raw files, so the check has to
    // come first.
    const auto restored = store.restoreBackupFiles(*checked);
    ASSERT_TRUE(restored.has_value()) << restored.error().toStdString();

    // The link gave way to a folder of the account's own, which holds the receipt.
    const QFileInfo receipts(f.folder() + QStringLiteral("/Receipts"));
    EXPECT_FALSE(receipts.isSymLink());
    EXPECT_TRUE(receipts.isDir());
    EXPECT_EQ(f.read(receipts.filePath() + QStringLiteral("/capture-1.jpg")), receiptJpeg());
    ASSERT_EQ(store.inbox().size(), 1);
    EXPECT_FALSE(testsupport::run(store.receiptImage(QStringLiteral("capture-1.jpg")))->isNull());
    // What the link named is as it was.
    EXPECT_EQ(f.read(outside + QStringLiteral("/letter.txt")), "a letter");
    EXPECT_EQ(f.read(outside + QStringLiteral("/capture-1.jpg")), "the user's own photo");
    // The full listing, hidden entries included, also catches a file left behind in the linked
    // folder, which reading the two known files would not show.
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("capture-1.jpg"), QStringLiteral("letter.txt")}));
}

TEST(CaptureStore, ABurstIsAnsweredOnceTheFileHoldingItIsOnTheDisk)
{
    CaptureStoreFixture f;
    CaptureStore store(f.places());
    QStringList ids;
    for (int n = 0; n < 100; ++n) {
        ids.append(QStringLiteral("BURST-%1").arg(n));
        // No event loop runs between these calls, so the hundred additions pile up before the
        // single wait below, which has to cover them all.
        ASSERT_EQ(store.addToInbox(storeCapture(ids.last())), CaptureStore::InboxAddition::added);
    }
    // Nothing more runs between the answer and the read: what was answered is in the file.
    ASSERT_TRUE(testsupport::run(store.whenWritten()));
    const QByteArray file = f.read(f.file());
    // BURST-1 is also found inside BURST-10, so this search alone does not prove that each capture
    // is there; the count of 100 from a fresh store does.
    for (const QString& id : std::as_const(ids)) EXPECT_TRUE(file.contains(id.toUtf8())) << id.toStdString();
    CaptureStore again(f.places());
    EXPECT_EQ(again.inbox().size(), 100);
}

TEST(CaptureStore, AWriteThatFailsIsAnsweredAsOneAndToldOncePerRunOfFailures)
{
    CaptureStoreFixture f;
    // A folder where the file belongs: nothing can take its place.
    ASSERT_TRUE(QDir().mkpath(f.file()));
    CaptureStore store(f.places());
    QStringList told;
    QObject::connect(&store, &CaptureStore::writeFailed, [&](const QString& reason) { told.append(reason); });
    // The answer to an addition speaks of the inbox in memory. Whether it reached the disk is told
    // by whenWritten, which answers false here.
    EXPECT_EQ(store.addToInbox(storeCapture(QStringLiteral("abc"))), CaptureStore::InboxAddition::added);
    EXPECT_FALSE(testsupport::run(store.whenWritten()));
    // Still held, for the next write.
    EXPECT_TRUE(store.inboxItem(QStringLiteral("abc")));
    // Polled, because the signal may arrive after whenWritten has answered.
    ASSERT_TRUE(testsupport::eventually([&] { return !told.isEmpty(); }));
    EXPECT_FALSE(told.first().isEmpty());
    EXPECT_TRUE(store.lastWriteFailed());
    // Failing again says nothing new; once a write succeeds, the next failure is told again.
    EXPECT_EQ(store.addToInbox(storeCapture(QStringLiteral("def"))), CaptureStore::InboxAddition::added);
    EXPECT_FALSE(testsupport::run(store.whenWritten()));
    // Gives a second signal time to arrive; without the pause the count of one could be checked
    // too early.
    QTest::qWait(20);
    EXPECT_EQ(told.size(), 1);
    ASSERT_TRUE(QDir(f.file()).removeRecursively());
    // A change is needed to set off a write, and with the folder gone this one succeeds, which
    // ends the first run of failures.
    store.removeFromInbox(QStringLiteral("def"));
    EXPECT_TRUE(testsupport::run(store.whenWritten()));
    ASSERT_TRUE(testsupport::eventually([&] { return !store.lastWriteFailed(); }));
    ASSERT_TRUE(QFile::remove(f.file()));
    // The folder takes the file's place again to start a second run, so two messages are expected
    // for three failed writes.
    ASSERT_TRUE(QDir().mkpath(f.file()));
    store.removeFromInbox(QStringLiteral("abc"));
    EXPECT_FALSE(testsupport::run(store.whenWritten()));
    ASSERT_TRUE(testsupport::eventually([&] { return told.size() == 2; }));
}

TEST(CaptureStore, TheInboxTakesNoMoreThanItsLimitAndKeepsAFileThatHoldsMore)
{
    CaptureStoreFixture f;
    // As an older version may have left it: one more than the limit.
    QByteArray inbox;
    // The `<=` makes one capture more than the limit, OLD-0 up to OLD- followed by the limit
    // itself.
    for (qsizetype n = 0; n <= CaptureStore::kInboxLimit; ++n) {
        if (n > 0) inbox += ',';
        inbox += QStringLiteral(R"({"id":"OLD-%1","source":"receipt","createdAt":"2026-03-01T00:00:00Z","kind":"expense",)"
                                R"("description":"Kopi","date":"2026-03-01","categoryGuessed":false})")
                     .arg(n)
                     .toUtf8();
    }
    f.write(f.file(), R"({"inbox":[)" + inbox + R"(],"records":{},"settings":{"saveRightAway":false,"scanEnabled":true,)"
                          R"("applePayCardMap":{},"bankNotificationCardMap":{}}})");
    CaptureStore store(f.places());
    // Loading does not trim: the capture over the limit stays, and the limit governs additions
    // only.
    ASSERT_EQ(store.inbox().size(), CaptureStore::kInboxLimit + 1);
    EXPECT_TRUE(store.isInboxFull());

    EXPECT_EQ(store.addToInbox(storeCapture(QStringLiteral("NEW-1"))), CaptureStore::InboxAddition::full);
    // A capture already waiting is recognised even when the inbox is full, so the caller hears
    // that it is kept and not that there was no room.
    EXPECT_EQ(store.addToInbox(storeCapture(QStringLiteral("OLD-3"))), CaptureStore::InboxAddition::alreadyKept);
    // What waits can still be completed, confirmed and dismissed.
    model::capture::CapturedTransaction completed = *store.inboxItem(QStringLiteral("OLD-0"));
    completed.amount = 12'000;
    store.update(completed);
    EXPECT_EQ(store.inboxItem(QStringLiteral("OLD-0"))->amount, 12'000);
    // From limit + 1, confirming OLD-0 leaves exactly the limit, which is still full. Dismissing
    // OLD-1 leaves limit - 1, so NEW-1 takes the one free place and NEW-2 finds none.
    store.recordConfirmed(completed, QStringLiteral("capture-OLD-0"), QStringLiteral("2026-03-05T10:00:00Z"));
    EXPECT_EQ(store.addToInbox(storeCapture(QStringLiteral("NEW-1"))), CaptureStore::InboxAddition::full);
    store.removeFromInbox(QStringLiteral("OLD-1"));
    EXPECT_EQ(store.addToInbox(storeCapture(QStringLiteral("NEW-1"))), CaptureStore::InboxAddition::added);
    EXPECT_EQ(store.inbox().size(), CaptureStore::kInboxLimit);
    EXPECT_EQ(store.addToInbox(storeCapture(QStringLiteral("NEW-2"))), CaptureStore::InboxAddition::full);
}

}  // namespace captureStoreTest
