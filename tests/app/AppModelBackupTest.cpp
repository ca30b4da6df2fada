// Backups through the app: an export restored gives back the document and the capture files; a
// backup from another local account loses its household owners; a damaged backup is refused with
// nothing changed; and a restore that fails once the capture files are being replaced puts them
// back and leaves the document as it was.

#include "AppModelTestSupport.h"

#include "model/document/BackupArchive.h"
#include "store/capture/CaptureStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace appModelBackupTest {

using namespace apptest;
using namespace pennrook::model;
using pennrook::store::CaptureStore;

namespace {

class AppModelBackup : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        CaptureStore::Places places;
        places.activeAccount = [] { return std::optional<QString>(QStringLiteral("account")); };
        places.accountFolder = [this](const QString& key) -> QString { return folder.path() + u'/' + key; };
        captures = std::make_unique<CaptureStore>(places);
        model->setBackupCaptureStore(captures.get());

        CreditLine debit;
        debit.id = QStringLiteral("debit");
        debit.type = CreditLineType::debitCard;
        debit.bankName = QStringLiteral("Bank");
        debit.productName = QStringLiteral("Everyday");
        debit.dueDay = 25;
        debit.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
        SpendingEntry lunch;
        lunch.id = QStringLiteral("lunch");
        lunch.category = QStringLiteral("food");
        lunch.amount = 45'000;
        lunch.date = QStringLiteral("2025-02-03");
        pennrook::store::AppDataStore::Change change = [debit, lunch](const AppData& d) {
            return d.withCreditLines({debit}).withSpendingEntries({lunch});
        };
        ASSERT_TRUE(run(model->applyChange(std::move(change))));

        // One capture in the inbox with its receipt picture.
        QImage receipt(40, 60, QImage::Format_RGB32);
        receipt.fill(Qt::white);
        const auto stored = run(captures->storeReceiptImage(receipt, QStringLiteral("receipt-1")));
        ASSERT_TRUE(stored.has_value());
        capture::CapturedTransaction capture;
        capture.id = QStringLiteral("6F1C2C1E-2D6B-4D43-9B11-6B0E1C2F3A4B");
        capture.amount = 12'000;
        capture.date = QStringLiteral("2025-02-04");
        capture.receiptFile = *stored;
        captures->addToInbox(capture);
        ASSERT_EQ(captures->inbox().size(), 1);
    }
    void TearDown() override
    {
        model->setBackupCaptureStore(nullptr);
        captures.reset();
        AppModelTest::TearDown();
    }

    const AppData& doc() { return *store().state(); }
    // "automation.json" of an empty capture inbox, as a store writes it.
    QByteArray emptyCaptureFile()
    {
        QTemporaryDir elsewhere;
        CaptureStore::Places places;
        places.activeAccount = [] { return std::optional<QString>(QStringLiteral("empty")); };
        places.accountFolder = [&elsewhere](const QString& key) -> QString { return elsewhere.path() + u'/' + key; };
        CaptureStore empty(places);
        auto files = run(empty.exportBackupFiles(false));
        EXPECT_TRUE(files.has_value());
        return files ? files->value(QStringLiteral("automation.json")) : QByteArray();
    }

    QByteArray exported()
    {
        auto out = run(model->exportBackup({}));
        EXPECT_TRUE(out.has_value()) << (out ? "" : out.error().toStdString());
        return out ? out->bytes : QByteArray();
    }

    QTemporaryDir folder;
    std::unique_ptr<CaptureStore> captures;
};

}  // namespace

TEST_F(AppModelBackup, AnExportRestoredGivesBackTheDocumentAndTheCaptureFiles)
{
    const AppData original = doc();
    const QList<capture::CapturedTransaction> inbox = captures->inbox();
    const QString receipt = *inbox.first().receiptFile;
    const QByteArray bytes = exported();
    ASSERT_FALSE(bytes.isEmpty());

    // The account moves on: an entry added, the capture dismissed (its picture deleted).
    SpendingEntry later;
    later.id = QStringLiteral("later");
    later.category = QStringLiteral("food");
    later.amount = 1;
    later.date = QStringLiteral("2025-02-05");
    pennrook::store::AppDataStore::Change add = [later](const AppData& d) { return d.withSpendingEntries(d.spendingEntries + QList{later}); };
    ASSERT_TRUE(run(model->applyChange(std::move(add))));
    captures->removeFromInbox(inbox.first().id);
    ASSERT_FALSE(QFile::exists(folder.path() + QStringLiteral("/account/Receipts/") + receipt));

    auto archive = run(model->readBackup(bytes));
    ASSERT_TRUE(archive.has_value()) << archive.error().toStdString();
    ASSERT_TRUE(archive->localFiles.has_value());
    EXPECT_TRUE(archive->localFiles->contains(QStringLiteral("Receipts/") + receipt));
    auto restored = run(model->restoreBackup(*archive));
    ASSERT_TRUE(restored.has_value()) << restored.error().toStdString();

    EXPECT_EQ(doc(), original);
    EXPECT_EQ(captures->inbox(), inbox);
    EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("/account/Receipts/") + receipt));
}

TEST_F(AppModelBackup, ABackupFromAnotherAccountLosesEveryOwnerAndNothingElse)
{
    auto same = run(model->readBackup(exported()));
    ASSERT_TRUE(same.has_value());
    ASSERT_FALSE(same->data.creditLines.isEmpty());
    ASSERT_FALSE(same->data.spendingEntries.isEmpty());
    // Records a household partner owns, at two depths of the document.
    BackupArchive shared = *same;
    shared.data.creditLines.first().ownerAccountId = 7;
    shared.data.spendingEntries.first().ownerAccountId = 7;
    AppData stripped = shared.data;
    stripped.creditLines.first().ownerAccountId.reset();
    stripped.spendingEntries.first().ownerAccountId.reset();

    // The export names this computer's local account; another one, or none (an older backup),
    // makes every record this account's own.
    const std::optional<QString> here = same->sourceAccount;
    for (const std::optional<QString>& source : {here, std::optional<QString>(QStringLiteral("someone-else")), std::optional<QString>()}) {
        BackupArchive file = shared;
        file.sourceAccount = source;
        pennrook::platform::JsonWriter w;
        file.encode(w);
        auto bytes = w.finish();
        ASSERT_TRUE(bytes.has_value());
        auto read = run(model->readBackup(*bytes));
        ASSERT_TRUE(read.has_value()) << read.error().toStdString();
        EXPECT_EQ(read->data, source == here ? shared.data : stripped) << source.value_or(QStringLiteral("(none)")).toStdString();
    }
}

TEST_F(AppModelBackup, ADamagedBackupIsRefusedWithNothingChanged)
{
    const QByteArray bytes = exported();
    const AppData before = doc();
    const QList<capture::CapturedTransaction> inbox = captures->inbox();
    QByteArray escaping = bytes;
    escaping.replace("\"Receipts/", "\"Receipts/../");
    // A receipt whose bytes are no picture, under the name the capture gives it.
    auto parsed = BackupArchive::read(bytes);
    ASSERT_TRUE(parsed.has_value());
    parsed->localFiles->insert(QStringLiteral("Receipts/") + *inbox.first().receiptFile, QByteArray("#!/bin/sh\n"));
    pennrook::platform::JsonWriter w;
    parsed->encode(w);
    const QByteArray notAPicture = w.finish().value_or(QByteArray());
    for (const QByteArray& damaged : {bytes.left(bytes.size() / 2), QByteArray("not a backup"), escaping, notAPicture}) {
        auto archive = run(model->readBackup(damaged));
        ASSERT_FALSE(archive.has_value());
        EXPECT_FALSE(archive.error().isEmpty());
    }
    // Handed to the restore straight, too: checked again before anything is written.
    EXPECT_FALSE(run(model->restoreBackup(*parsed)).has_value());
    EXPECT_EQ(doc(), before);
    EXPECT_EQ(captures->inbox(), inbox);
}

TEST_F(AppModelBackup, ABackupHoldingANumberTooLargeToHoldIsRefusedSayingWhere)
{
    const QByteArray bytes = exported();
    auto parsed = BackupArchive::read(bytes);
    ASSERT_TRUE(parsed.has_value());
    // In the capture file the backup carries, and in the document itself.
    QByteArray automation = parsed->localFiles->value(QStringLiteral("automation.json"));
    ASSERT_TRUE(automation.contains("\"amount\":12000"));
    automation.replace("\"amount\":12000", "\"amount\":100001e400");
    parsed->localFiles->insert(QStringLiteral("automation.json"), automation);
    pennrook::platform::JsonWriter w;
    parsed->encode(w);
    QByteArray inDocument = bytes;
    ASSERT_TRUE(inDocument.contains("\"amount\":45000"));
    inDocument.replace("\"amount\":45000", "\"amount\":1e400");
    const struct {
        QByteArray bytes;
        const char* where;
    } cases[] = {{w.finish().value_or(QByteArray()), "automation.json"}, {inDocument, "spendingEntries"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        auto archive = run(model->readBackup(c.bytes));
        ASSERT_FALSE(archive.has_value());
        EXPECT_TRUE(archive.error().contains(QString::fromLatin1(c.where))) << archive.error().toStdString();
        EXPECT_TRUE(archive.error().contains(QStringLiteral("amount"))) << archive.error().toStdString();
    }
}

TEST_F(AppModelBackup, ARestoreThatFailsPartWayPutsTheCaptureFilesBack)
{
    auto archive = run(model->readBackup(exported()));
    ASSERT_TRUE(archive.has_value());
    const AppData before = doc();
    const QList<capture::CapturedTransaction> inbox = captures->inbox();
    const QString receiptsFolder = folder.path() + QStringLiteral("/account/Receipts/");

    // The backup brings a second receipt whose place is taken by a folder: installing it fails after
    // the staging went through.
    BackupArchive blocked = *archive;
    blocked.localFiles->insert(QStringLiteral("Receipts/blocked.jpg"), archive->localFiles->value(QStringLiteral("Receipts/") + *inbox.first().receiptFile));
    ASSERT_TRUE(QDir().mkpath(receiptsFolder + QStringLiteral("blocked.jpg")));
    auto failed = run(model->restoreBackup(blocked));
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(doc(), before);
    EXPECT_EQ(captures->inbox(), inbox);

    // A document the store refuses, after the capture files were replaced: they go back.
    BackupArchive refused = *archive;
    refused.localFiles = QMap<QString, QByteArray>{{QStringLiteral("automation.json"), emptyCaptureFile()}};
    ASSERT_FALSE(refused.data.spendingEntries.isEmpty());
    refused.data.spendingEntries.first().date = QStringLiteral("2025-02-31");
    auto notCommitted = run(model->restoreBackup(refused));
    ASSERT_FALSE(notCommitted.has_value());
    EXPECT_FALSE(notCommitted.error().isEmpty());
    EXPECT_EQ(doc(), before);
    EXPECT_EQ(captures->inbox(), inbox);
    EXPECT_TRUE(QFile::exists(receiptsFolder + *inbox.first().receiptFile));
}

}  // namespace appModelBackupTest
