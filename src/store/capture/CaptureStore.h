#pragma once

#include "model/capture/CaptureRecord.h"
#include "model/document/AppDataFwd.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCache>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace pennrook::store {

class CaptureFileWriter;

// What capture and automation keep for the local account active on this computer: the capture
// inbox, the provenance records of captures that became transactions, the automation settings and
// the receipt images. Stored in the account folder as "automation.json" and "Receipts", both
// owner-only, and following the active account: after a change of account it empties itself and
// reads the other account's files.
//
// The file holds bank messages as they came (balances, sometimes one-time codes) and photos of
// receipts, so folders are 0700 and files 0600. A file that does not read as a whole, or holds an
// item this version cannot read (one written by a newer version), is set aside before anything is
// written again: its readable items are kept, and the original stays beside it for recovery.
//
// Main thread only. "automation.json" is written on a pool by a `CaptureFileWriter` (a burst of
// changes becomes one or two writes of the newest contents); receipt image files are written and
// read on the pool and awaited.
//
// The inbox holds at most `kInboxLimit` captures: more would only bury what waits for a check, and
// each one makes every write of the file longer. A file that holds more (from an older version) is
// kept whole; nothing is added until some are checked or dismissed.
class CaptureStore : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kInboxLimit = 1'000;
    static constexpr qint64 kMaxReceiptBytes = 20'000'000;
    static constexpr qint64 kImageCacheCost = 16 * 1024 * 1024;
    static constexpr int kImageCacheEntries = 12;
    static constexpr int kJpegQuality = 70;

    // Where the files of an account are: the active account's key (nothing when nobody is signed
    // in) and the folder of a key. The defaults read the account layer.
    struct Places {
        std::function<std::optional<QString>()> activeAccount;
        std::function<QString(const QString& accountKey)> accountFolder;
        static Places ofAccountLayer();
    };

    explicit CaptureStore(Places places = Places::ofAccountLayer(), QObject* parent = nullptr);
    ~CaptureStore() override;

    // The process's store, created on first use.
    static CaptureStore& shared();

    const QList<model::capture::CapturedTransaction>& inbox() const { return m_inbox; }
    const QMap<QString, model::capture::CaptureRecord>& records() const { return m_records; }
    const model::capture::AutomationSettings& settings() const { return m_settings; }
    // Saves when the value differs.
    void setSettings(const model::capture::AutomationSettings& settings);

    // Follows a change of the active account (nothing when it did not change); the store calls it
    // itself whenever the active local account changes.
    void reloadForActiveAccount();
    // Reads "automation.json" of the loaded account (once the writes asked for it are done); the
    // first time after a change of account it also removes receipt images nothing names.
    void load();
    // Hands the contents to the writer; nothing while nobody is signed in or the account changes.
    void save();
    // Resolves once everything the store held when asked is on the disk: true, or false when that
    // write failed (what the store holds stays, and goes with the next write).
    QCoro::Task<bool> whenWritten();

    enum class InboxAddition {
        added,
        alreadyKept,  // the id waits in the inbox already, or was confirmed: nothing added
        full,         // the inbox holds kInboxLimit captures
        refused,      // nobody signed in, or an id or receipt name that is no safe file name
    };
    // A new capture at the front.
    InboxAddition addToInbox(const model::capture::CapturedTransaction& capture);
    bool isInboxFull() const { return m_inbox.size() >= kInboxLimit; }
    // Replaces the inbox capture with the same id, in place.
    void update(const model::capture::CapturedTransaction& capture);
    // Dismisses a capture and deletes its receipt image.
    void removeFromInbox(const QString& captureId);
    std::optional<model::capture::CapturedTransaction> inboxItem(const QString& captureId) const;
    // After the capture was saved as `transactionId`: keeps its provenance, renames its receipt image
    // after the transaction and takes it out of the inbox.
    void recordConfirmed(const model::capture::CapturedTransaction& capture, const QString& transactionId,
                         const QString& confirmedAt);
    // The captures confirmed at or after `since` whose transactions `document` does not hold (the
    // start could not read back the edits that held them): back in the inbox, their records gone.
    // How many came back.
    int returnCapturesMissingFrom(const model::AppData& document, const QDateTime& since);
    // Forgets the record of a deleted transaction and deletes its receipt image.
    void removeRecord(const QString& transactionId);
    std::optional<model::capture::CaptureRecord> record(const QString& transactionId) const;

    // Writes `image` as JPEG into "Receipts" as `name` + ".jpg"; the stored file name, or nothing
    // when the name is unsafe, the JPEG is larger than allowed, the write failed or the account
    // changed meanwhile.
    QCoro::Task<std::optional<QString>> storeReceiptImage(QImage image, QString name);
    // A receipt file stored for a capture that was then refused: removed unless a capture of the
    // inbox or a record names it.
    void dropUnusedReceiptImage(const QString& name);
    // The decoded image of a receipt file (from a bounded cache when read before).
    QCoro::Task<std::optional<QImage>> receiptImage(std::optional<QString> name);

    // ---- Backups -----------------------------------------------------------------------------
    // The capture files as a backup carries them: "automation.json" and "Receipts/<name>.jpg".
    using BackupFiles = QMap<QString, QByteArray>;
    // Why backup files were refused or could not be written: a text for the user.
    using BackupFailure = QString;

    // "automation.json" of the loaded account and, when asked, the receipts its captures and
    // records name (read on the pool). A receipt left out (not asked for, unreadable, larger than
    // kMaxReceiptBytes or no picture) loses its references in the exported copy only. Fails when a
    // stored receipt name is not a plain file name.
    QCoro::Task<std::expected<BackupFiles, BackupFailure>> exportBackupFiles(bool includeReceipts);

    // Backup files that passed `checkBackupFiles`, which alone makes them: what a restore writes
    // was checked, its pictures decoded, once and off the GUI thread.
    class CheckedBackupFiles {
    public:
        const BackupFiles& files() const { return m_files; }

    private:
        friend class CaptureStore;
        explicit CheckedBackupFiles(BackupFiles files) : m_files(std::move(files)) {}
        BackupFiles m_files;
    };
    // Checks files taken from a backup before anything of them is trusted: known paths
    // ("automation.json", "Receipts/<name>.jpg" with a plain, visible name), sizes, a readable
    // "automation.json" with safe, unique ids, every receipt it names present, and every receipt a
    // JPEG picture that decodes whole. Decoding takes time: call it on a worker.
    static std::expected<CheckedBackupFiles, BackupFailure> checkBackupFiles(BackupFiles files);
    static std::expected<void, BackupFailure> validateBackupFiles(const BackupFiles& files);
    // Installs checked files in the loaded account's folder and reloads (an empty set stands for an
    // empty inbox with default settings). Everything is first written to a staging folder, so a
    // full disk or an unwritable folder fails before the account's own files are touched. Nothing
    // is written through a link: a link in the place of "Receipts" is replaced by a folder.
    std::expected<void, BackupFailure> restoreBackupFiles(const CheckedBackupFiles& files);

    // Names that become file names: not empty, at most 200 characters, no "/", "\", "..", NUL or
    // other control characters, and neither "." nor "..".
    static bool isSafeFileName(const QString& name);

    // The loaded account's folder and its "Receipts", created owner-only; empty when nobody is signed
    // in. "Receipts" is a folder of its own inside the account's: a link in its place (to a folder
    // elsewhere, whose files a prune would delete and a restore overwrite) is removed, never what it
    // names, and anything else there is set aside.
    QString accountDirectory() const;
    QString receiptsDirectory() const;
    std::optional<QString> loadedAccountKey() const { return m_loadedAccount; }

    // Whether the last write of the file failed: what the store holds then lives only while the
    // process does, until a later write succeeds.
    bool lastWriteFailed() const { return m_writeFailing; }

Q_SIGNALS:
    void inboxChanged();
    void recordsChanged();
    void settingsChanged();
    // A write of the file failed after the one before it had succeeded: `reason` in the system's
    // words, empty when the contents could not be written at all.
    void writeFailed(const QString& reason);

private:
    bool isLoadedForActiveAccount() const;
    void setInbox(QList<model::capture::CapturedTransaction> inbox);
    void setRecords(QMap<QString, model::capture::CaptureRecord> records);
    void assignSettings(const model::capture::AutomationSettings& settings);
    void writeFile();
    // Before a change in place that a save follows.
    void takeBackUnwritten();
    void pruneOrphanReceipts();
    void clearImageCache();
    void removeReceiptFile(const QString& name);

    Places m_places;
    QList<model::capture::CapturedTransaction> m_inbox;
    QMap<QString, model::capture::CaptureRecord> m_records;
    model::capture::AutomationSettings m_settings;
    // QCache bounds the cost only; the count is bounded by hand.
    QCache<QString, QImage> m_images{kImageCacheCost};
    QList<QString> m_imageOrder;
    std::optional<QString> m_loadedAccount;
    bool m_isSwitching = false;
    bool m_hasPruned = false;
    QThreadPool* m_pool = nullptr;
    std::unique_ptr<CaptureFileWriter> m_writer;
    // The last write asked for, and its file.
    QString m_writtenPath;
    quint64 m_lastTicket = 0;
    bool m_writeFailing = false;
};

}  // namespace pennrook::store
