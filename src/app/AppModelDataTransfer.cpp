// The data-transfer section's operations: spending entries imported from a CSV file, and backups
// exported, read and restored.
#include "app/AppModel.h"

#include "app/cardart/CardArtCache.h"
#include "locale/Localize.h"
#include "model/document/BackupArchive.h"
#include "model/document/BackupOwners.h"
#include "model/importing/CSVMapping.h"
#include "platform/AccountGeneration.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/PoolWork.h"
#include "server/LocalAccountStorage.h"
#include "store/capture/CaptureStore.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QThreadPool>


namespace pennrook::app {

using Change = store::AppDataStore::Change;

namespace {

// One pool, created at first use, serves export, reading and restoring, and keeps encoding and
// picture decoding off the GUI thread.
QThreadPool& backupPool()
{
    static platform::AppLifetimePool pool(1, platform::AppLifetimePool::AtExit::dropWaiting);
    return pool.get();
}

QString backupErrorText(const model::DocumentError& error)
{
    // An invalid document brings its own text and the path of the offending value. Other errors
    // have no such text, so their message fills the path slot of the general one.
    if (const model::InvalidDocument* invalid = error.invalid())
        return locale::localize(invalid->textKey(), {{u"path", invalid->path}});
    return locale::localize(u"dataTransfer.invalidData", {{u"path", error.message()}});
}

// A photo the user uploaded for a card, rather than a catalogue picture or one already inline.
bool isOwnCardPhoto(const std::optional<QString>& url)
{
    // A url containing "/api/card-art/abc" counts, "/api/card-art/catalog/abc" does not, and a
    // "data:" url is refused first because its picture already travels inside the document.
    return url && !url->startsWith(QLatin1String("data:")) && url->contains(QLatin1String("/api/card-art/"))
           && !url->contains(QLatin1String("/api/card-art/catalog/"));
}

std::expected<QByteArray, QString> encodeBackupArchive(const model::BackupArchive& archive)
{
    platform::JsonWriter writer(qsizetype(1) << 20);
    archive.encode(writer);
    auto bytes = writer.finish();
    if (!bytes) return std::unexpected(bytes.error().message());
    return std::move(*bytes);
}

}  // namespace

// The steps run in a fixed order: card photos are put inline, capture files are added, the archive
// is encoded, slimmed if too large, then read back. An empty error string means the session ended
// or no document was available; a failed step gives a text that can be shown.
QCoro::Task<std::expected<DataTransferActions::BackupExport, QString>> AppModel::exportBackup(QMap<QString, QByteArray> preferences)
{
    using Outcome = std::expected<BackupExport, QString>;
    const quint64 generation = platform::currentAccountGeneration();
    QPointer<AppModel> self(this);
    // Asked again after the waits, since each one lets the user sign out, lock or switch accounts.
    // `self` is tested first so that nothing of a destroyed model is touched. A demonstration
    // passes even when locked.
    const auto stillOurs = [&self, generation] {
        return self && self->isSignedIn() && (self->isDemo() || !self->isLocked())
               && platform::currentAccountGeneration() == generation;
    };
    if (!stillOurs() || !m_store || !m_store->state()) co_return std::unexpected(QString());
    // A copy, so edits made during the waits below cannot end up half in the file.
    model::AppData document = *m_store->state();
    store::CaptureStore& capture = m_backupCapture ? *m_backupCapture : store::CaptureStore::shared();
    QPointer<store::CaptureStore> captureAlive(&capture);

    // Own card photos travel inside the file, since the server copy may be gone when it is restored.
    QList<model::CreditLine> lines = document.creditLines;
    for (model::CreditLine& line : lines) {
        if (!isOwnCardPhoto(line.imageUrl)) continue;
        auto loading = CardArtCache::shared().image(*line.imageUrl);
        const std::optional<QImage> picture = co_await std::move(loading);
        // A photo that cannot be loaded does not stop the export: the line keeps its address, as
        // it does when the JPEG encoding yields no bytes.
        if (!picture || picture->isNull()) continue;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (picture->save(&buffer, "JPEG", 85) && !jpeg.isEmpty())
            line.imageUrl = QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
    }
    if (!stillOurs() || !captureAlive) co_return std::unexpected(QString());

    model::BackupArchive archive;
    archive.exportedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    archive.data = document.withCreditLines(std::move(lines));
    archive.preferences = std::move(preferences);
    archive.sourceAccount = server::LocalAccountStorage::activeAccountKey();

    auto withReceipts = capture.exportBackupFiles(true);
    auto files = co_await std::move(withReceipts);
    if (!files) co_return std::unexpected(files.error());
    if (!stillOurs() || !captureAlive) co_return std::unexpected(QString());
    archive.localFiles = std::move(*files);
    // The archive is copied into the work instead of moved, because it is needed again below if
    // the file has to be slimmed.
    auto encode = [archive] { return encodeBackupArchive(archive); };
    auto bytes = co_await platform::runInPool(backupPool(), std::move(encode));
    if (!bytes) co_return std::unexpected(bytes.error());
    if (!stillOurs() || !captureAlive) co_return std::unexpected(QString());

    Outcome out{BackupExport{}};
    // A file of exactly maxFileBytes is still accepted. Above that the capture files are fetched
    // again without receipts and the whole archive is encoded anew, while the document and
    // preferences stay as they were.
    if (bytes->size() > model::BackupArchive::maxFileBytes) {
        // Receipts are the large and the least needed part: the file goes without them.
        out->receiptsLeftOut = true;
        auto withoutReceipts = capture.exportBackupFiles(false);
        auto slim = co_await std::move(withoutReceipts);
        if (!slim) co_return std::unexpected(slim.error());
        archive.localFiles = std::move(*slim);
        auto encodeAgain = [archive] { return encodeBackupArchive(archive); };
        bytes = co_await platform::runInPool(backupPool(), std::move(encodeAgain));
        if (!bytes) co_return std::unexpected(bytes.error());
        if (!stillOurs()) co_return std::unexpected(QString());
        // Nothing more is left out after the receipts, so a file still above the limit ends the
        // export.
        if (bytes->size() > model::BackupArchive::maxFileBytes)
            co_return std::unexpected(locale::localize(u"dataTransfer.invalidData", {{u"path", locale::localize(u"nav.saveTooLarge")}}));
    }

    // The file is proven by reading it back the way a restore will, its pictures decoded.
    auto verify = [encoded = *bytes]() -> std::expected<void, QString> {
        auto readBack = model::BackupArchive::read(encoded);
        if (!readBack) return std::unexpected(backupErrorText(readBack.error()));
        // An archive without local files is checked as an empty map, so the section may be absent.
        return store::CaptureStore::validateBackupFiles(readBack->localFiles.value_or(QMap<QString, QByteArray>{}));
    };
    auto verified = co_await platform::runInPool(backupPool(), std::move(verify));
    // The session comes before the verdict, so that a user who has signed out is not shown an
    // error about a backup that was theirs.
    if (!stillOurs()) co_return std::unexpected(QString());
    if (!verified) co_return std::unexpected(verified.error());
    out->bytes = std::move(*bytes);
    co_return out;
}

QCoro::Task<std::expected<model::BackupArchive, QString>> AppModel::readBackup(QByteArray bytes)
{
    // Read here and carried into the pool work, so the backup is compared with the account that
    // opened it, even if another one becomes active meanwhile.
    const std::optional<QString> account = server::LocalAccountStorage::activeAccountKey();
    auto read = [bytes = std::move(bytes), account]() -> std::expected<model::BackupArchive, QString> {
        auto archive = model::BackupArchive::read(bytes);
        if (!archive) return std::unexpected(backupErrorText(archive.error()));
        if (auto checked = store::CaptureStore::validateBackupFiles(archive->localFiles.value_or(QMap<QString, QByteArray>{}));
            !checked)
            return std::unexpected(checked.error());
        // A backup from the same local account keeps its household markers; from another (or one
        // that does not say where it came from) its records become this account's own.
        if (archive->sourceAccount != account) {
            auto owned = model::documentWithoutOwners(archive->data);
            if (!owned) return std::unexpected(owned.error());
            archive->data = std::move(*owned);
        }
        return std::move(*archive);
    };
    co_return co_await platform::runInPool(backupPool(), std::move(read));
}

// Files and document cannot be written in one step, so the order matters: check the new files,
// keep a checked copy of the present ones, write the new ones, then commit the document. If the
// write or the commit fails, the copy is there to put back.
QCoro::Task<std::expected<void, QString>> AppModel::restoreBackup(model::BackupArchive archive)
{
    const QString notReady = locale::localize(u"nav.saveNotReady");
    // A demonstration needs just a store; any other session must also still be the current one.
    const auto sessionHolds = [this] { return m_store && (m_isDemo || m_store->isSessionCurrent()); };
    if (!canEdit() || !sessionHolds()) co_return std::unexpected(notReady);
    const quint64 generation = platform::currentAccountGeneration();
    QPointer<AppModel> self(this);
    store::CaptureStore& capture = m_backupCapture ? *m_backupCapture : store::CaptureStore::shared();
    QPointer<store::CaptureStore> captureAlive(&capture);
    // Checked once more as they are about to be written, their pictures decoded, off the GUI thread.
    using Checked = std::expected<store::CaptureStore::CheckedBackupFiles, QString>;
    auto checking = [files = archive.localFiles.value_or(QMap<QString, QByteArray>{})]() -> Checked {
        return store::CaptureStore::checkBackupFiles(files);
    };
    const Checked files = co_await platform::runInPool(backupPool(), std::move(checking));
    if (!self || !captureAlive) co_return std::unexpected(notReady);
    if (!files) co_return std::unexpected(files.error());

    // The account's capture files as they are now, to put back if anything later fails.
    auto copying = capture.exportBackupFiles(true);
    auto copied = co_await std::move(copying);
    if (!copied) co_return std::unexpected(copied.error());
    // The copy is run through the same check because restoreBackupFiles is given checked files.
    // Doing it before the first write means the way back is ready when it is needed.
    auto checkingCopy = [copy = std::move(*copied)]() -> Checked { return store::CaptureStore::checkBackupFiles(copy); };
    const Checked rollback = co_await platform::runInPool(backupPool(), std::move(checkingCopy));
    if (!self) co_return std::unexpected(notReady);
    if (!rollback) co_return std::unexpected(rollback.error());
    // The last test before the files are touched. From here to the commit there is no further wait
    // in which the account could change.
    if (!captureAlive || !canEdit() || !sessionHolds() || platform::currentAccountGeneration() != generation)
        co_return std::unexpected(notReady);

    if (auto written = capture.restoreBackupFiles(*files); !written) {
        // If putting the old files back fails as well, that error is reported in place of the
        // first, as it describes the state the files are left in.
        if (auto undone = capture.restoreBackupFiles(*rollback); !undone) co_return std::unexpected(undone.error());
        co_return std::unexpected(written.error());
    }
    // The current document is ignored on purpose of a restore: the archive's data replaces it
    // whole and nothing is merged.
    store::AppDataStore::Change replace = [document = std::move(archive.data)](const model::AppData&) { return document; };
    const bool committed = co_await applyChange(std::move(replace));
    if (!self) co_return std::unexpected(notReady);
    if (committed) co_return std::expected<void, QString>{};
    // Not committed, also when the account changed meanwhile: the files go back to what the
    // document they belong with expects.
    if (captureAlive && platform::currentAccountGeneration() == generation) {
        // Done only for the same account generation; after a switch, these files would be written
        // over those of another account.
        if (auto undone = capture.restoreBackupFiles(*rollback); !undone) co_return std::unexpected(undone.error());
    }
    // The store's own save error says more than the general "not ready" text, so it is preferred
    // when there is one.
    if (m_store && m_store->saveError()) co_return std::unexpected(*m_store->saveError());
    co_return std::unexpected(notReady);
}

QCoro::Task<bool> AppModel::importCSVEntries(QList<model::SpendingEntry> entries)
{
    if (entries.isEmpty()) co_return false;
    // Here the entries are merged into the document at commit time, so records already there take
    // part, unlike a restore.
    Change change = [entries](const model::AppData& d) { return model::importing::merge(entries, d); };
    co_return co_await applyChange(std::move(change));
}

}  // namespace pennrook::app
