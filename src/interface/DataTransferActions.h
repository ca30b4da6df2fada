#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <expected>

namespace pennrook::model {
struct BackupArchive;
struct SpendingEntry;
}  // namespace pennrook::model

namespace pennrook::app {

// What the data-transfer section does to the signed-in account: CSV entries imported, and backups
// of the document, its capture files and the preferences that go with it, in one file. A backup
// failure is the text to show; an empty text means the step stopped because the account changed or
// editing was no longer allowed, which shows nothing.
class DataTransferActions {
public:
    virtual ~DataTransferActions() = default;

    // Spending entries read from a CSV file: those whose id the document does not hold yet are
    // appended, and their category names added to the custom lists (never a built-in one). False
    // for an empty list, and, like every change, when editing is not allowed or the commit refused.
    virtual QCoro::Task<bool> importCSVEntries(QList<model::SpendingEntry> entries) = 0;

    struct BackupExport {
        QByteArray bytes;             // the encoded archive, already read back and checked
        bool receiptsLeftOut = false;  // the receipts did not fit under the size limit
    };
    // The document with the user's own card photos embedded, the capture files and `preferences`
    // (key to stored value, as the archive carries them), encoded, held to the archive's size limit
    // by leaving receipts out when it must, and proven by reading it back.
    virtual QCoro::Task<std::expected<BackupExport, QString>> exportBackup(QMap<QString, QByteArray> preferences) = 0;

    // Reads and checks a backup file's bytes off the GUI thread. A backup from another local account
    // (or an older one that does not say) loses every household owner marker, so that its records
    // become this account's own.
    virtual QCoro::Task<std::expected<model::BackupArchive, QString>> readBackup(QByteArray bytes) = 0;

    // Replaces the account's capture files and then its whole document with the archive's. The
    // capture files are put back as they were whenever the document was not committed, so a restore
    // that fails part way changes nothing.
    virtual QCoro::Task<std::expected<void, QString>> restoreBackup(model::BackupArchive archive) = 0;
};

}  // namespace pennrook::app
