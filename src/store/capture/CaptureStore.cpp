/*
 * Keeps one account's captures in memory on the GUI thread: an inbox waiting for confirmation, the
 * records of those confirmed, and the settings, with receipt pictures as files beside them. A
 * change edits the lists in place or replaces them, emits the matching signal and calls save,
 * which hands shared copies of everything to the writer on a pool. An account switch empties the
 * lists and loads the new account's file; until then, save and many of the changes are refused.
 * Receipts are encoded and decoded on the same pool, and coroutines check after waiting that the
 * store and account are still theirs. Backups are gathered, checked as a whole and only then
 * written over the account's files.
 */
#include "store/capture/CaptureStore.h"

#include "platform/ActiveAccount.h"
#include "platform/JsonReader.h"
#include "store/capture/CaptureFileWriter.h"

#include "locale/Localize.h"
#include "model/document/AppData.h"
#include "model/document/StateValidation.h"
#include "platform/AccountGeneration.h"
#include "platform/JsonWriter.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/PictureDecoding.h"
#include "platform/PoolWork.h"
#include "server/LocalAccountStorage.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>
#include <QtCore/QUuid>
#include <QtGui/QImageReader>

namespace pennrook::store {

Q_LOGGING_CATEGORY(captureStoreLog, "pennrook.capture.store")

namespace {

// Both names are used on disk and as keys in a backup's file map, so a change here also changes
// which backups can be restored.
const QString kAutomationFile = QStringLiteral("automation.json");
const QString kReceiptsFolder = QStringLiteral("Receipts");

// The file as read: what could be read, and whether anything could not.
struct CaptureFileReading {
    QList<model::capture::CapturedTransaction> inbox;
    QMap<QString, model::capture::CaptureRecord> records;
    model::capture::AutomationSettings settings;
    // Once set, load moves the file aside before using what was read, and checkBackupFiles refuses
    // the whole backup.
    bool damaged = false;
    // Where the first item that could not be read is ("records.t1.sourceAmount"), and why.
    QString problem;
    QString why;

    // The first problem is kept and later ones only find the flag already set: a bad inbox item
    // followed by a bad record reports the inbox item.
    void damage(QString where, QString reason = {})
    {
        if (!damaged) {
            problem = std::move(where);
            why = std::move(reason);
        }
        damaged = true;
    }
    // An error without a path, such as one about the value as a whole, puts its message where the
    // place would stand, so that problem still says something.
    void damage(const platform::DecodeError& error) { damage(error.path.isEmpty() ? error.message() : error.path, error.description); }
};

// Item by item, so that one capture this version cannot read (a source added later, a wrong type, a
// name that is no safe file name) costs that capture only, never the whole inbox.
CaptureFileReading readCaptureFile(const QByteArray& bytes)
{
    CaptureFileReading out;
    const auto document = platform::JsonDocument::parse(bytes);
    if (!document) {
        out.damage(QStringLiteral("automation.json"), document.error().message());
        return out;
    }
    const platform::JsonReader root = document->root();
    const platform::JsonReader inbox = root.member("inbox");
    const platform::JsonReader records = root.member("records");
    const platform::JsonReader settings = root.member("settings");
    // With any of the three of the wrong kind, nothing is read at all: the lists stay empty, the
    // settings stay at their defaults and the file counts as damaged.
    if (!inbox.isArray() || !records.isObject() || !settings.isObject()) {
        out.damage(QStringLiteral("inbox, records or settings"));
        return out;
    }
    inbox.forEachElement([&](const platform::JsonReader& element) {
        auto capture = model::capture::CapturedTransaction::decode(element);
        if (!capture) return out.damage(capture.error());
        // Receipt names are later joined to the receipts folder's path, so a name with a separator
        // must not get into the lists. Returning from the lambda skips this item alone.
        if (!CaptureStore::isSafeFileName(capture->id)
            || (capture->receiptFile && !CaptureStore::isSafeFileName(*capture->receiptFile)))
            return out.damage(QStringLiteral("inbox.id"));
        out.inbox << std::move(*capture);
    });
    // The key is the transaction id, which recordConfirmed also turns into a receipt's file name;
    // hence the same name check as for the receipt itself.
    records.forEachMember([&](std::string_view key, const platform::JsonReader& value) {
        const QString id = QString::fromUtf8(key.data(), qsizetype(key.size()));
        auto record = model::capture::CaptureRecord::decode(value);
        if (!record) return out.damage(record.error());
        if (!CaptureStore::isSafeFileName(id) || (record->receiptFile && !CaptureStore::isSafeFileName(*record->receiptFile)))
            return out.damage(QStringLiteral("records.id"));
        out.records.insert(id, std::move(*record));
    });
    // Settings that do not decode leave the defaults in place, while the inbox and records read
    // above are kept.
    if (auto decoded = model::capture::AutomationSettings::decode(settings))
        out.settings = std::move(*decoded);
    else
        out.damage(decoded.error());
    return out;
}

// Writes the three members readCaptureFile insists on. The writer's job, the export and the
// restore of an empty backup all use it, so the account's file and a backup's have one format.
std::expected<QByteArray, platform::EncodeError> encodeCaptureFile(const QList<model::capture::CapturedTransaction>& inbox,
                                                                   const QMap<QString, model::capture::CaptureRecord>& records,
                                                                   const model::capture::AutomationSettings& settings)
{
    platform::JsonWriter w;
    w.beginObject();
    w.key("inbox");
    w.value(inbox);
    w.key("records");
    w.value(records);
    w.key("settings");
    w.value(settings);
    w.endObject();
    return w.finish();
}

QThreadPool& captureFilePool()
{
    // One pool of two threads for all stores, made on first use. File writes and receipt work
    // share it, so a long picture job can hold one thread while the other still writes.
    static platform::AppLifetimePool pool(2, platform::AppLifetimePool::AtExit::finishAll);
    return pool.get();
}

}  // namespace

CaptureStore::Places CaptureStore::Places::ofAccountLayer()
{
    // The store learns the account and its folder through these two functions alone, and asks anew
    // each time. A key "k1" gives the folder "Accounts/k1" under the base directory.
    Places p;
    p.activeAccount = [] { return server::LocalAccountStorage::activeAccountKey(); };
    p.accountFolder = [](const QString& key) -> QString {
        return server::LocalAccountStorage::baseDirectory() + QStringLiteral("/Accounts/") + key;
    };
    return p;
}

CaptureStore::CaptureStore(Places places, QObject* parent) : QObject(parent), m_places(std::move(places))
{
    m_pool = &captureFilePool();
    // Captures nothing, because it runs on the pool while the GUI thread may be changing the
    // store; all it needs comes in the contents.
    auto encode = [](const CaptureFileWriter::Contents& c) -> std::optional<QByteArray> {
        auto bytes = encodeCaptureFile(c.inbox, c.records, c.settings);
        if (!bytes) return std::nullopt;
        return std::move(*bytes);
    };
    m_writer = std::make_unique<CaptureFileWriter>(*m_pool, std::move(encode));
    // A success ends the run of failures, so the outcomes fail, fail, success, fail emit
    // writeFailed twice. The text is empty when the contents could not be encoded.
    m_writer->setOnFinished([this](const QString&, const std::optional<QString>& failure) {
        if (!failure) {
            m_writeFailing = false;
            return;
        }
        // Told once for a run of failures: every later change tries again, and says nothing new.
        if (std::exchange(m_writeFailing, true)) return;
        Q_EMIT writeFailed(*failure);
    });
    // Must come after the writer is made, since load waits on it before reading. The account is
    // then followed for later switches.
    reloadForActiveAccount();
    platform::ActiveAccount::follow(this, [this] { reloadForActiveAccount(); });
}

// The writer's own destructor waits for its job and then reports the last outcomes. The callback
// holds `this`, so it has to be cleared before the members are destroyed, or it would run on a
// store that is half gone.
CaptureStore::~CaptureStore()
{
    // The writes still on their way end without anyone to tell.
    m_writer->setOnFinished(nullptr);
}

CaptureStore& CaptureStore::shared()
{
    // Made on first use and never deleted, so its destructor does not run at exit; contents still
    // waiting then are left to the pool, which finishes its work.
    static CaptureStore* store = new CaptureStore;
    return *store;
}

// The test each name passes before it becomes part of a path. ".." is refused anywhere, so "a..b"
// fails as well as "../a", while "A-1.jpg", spaces and a leading dot pass. Exactly 200 characters
// are still accepted, 201 are not.
bool CaptureStore::isSafeFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) return false;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control) return false;
        // Characters as a reader counts them: a surrogate pair is one.
        if (!c.isLowSurrogate()) ++characters;
    }
    return characters <= 200;
}

// Empty without a loaded account. The outcome of making the folder is not looked at, so a path
// returned here does not prove that the folder exists.
QString CaptureStore::accountDirectory() const
{
    if (!m_loadedAccount) return {};
    const QString folder = m_places.accountFolder(*m_loadedAccount);
    (void)platform::ensureOwnerOnlyDir(folder);
    return folder;
}

// Unlike accountDirectory, this is also empty when the folder cannot be made. Callers must test
// for that before adding "/" and a name, or the path would start at the root of the file system.
QString CaptureStore::receiptsDirectory() const
{
    const QString account = accountDirectory();
    if (account.isEmpty()) return {};
    const QString folder = account + u'/' + kReceiptsFolder;
    if (auto made = platform::ensureOwnerOnlySubfolder(folder); !made) {
        qCWarning(captureStoreLog) << "no receipts folder:" << made.error();
        return {};
    }
    return folder;
}

// False between a change of the active account and the reload that follows it. Changes are refused
// in that gap, as they would be made to lists that belong to the account just left.
bool CaptureStore::isLoadedForActiveAccount() const
{
    return m_loadedAccount && m_places.activeAccount() == m_loadedAccount;
}

// Replaces the list as a whole, signals only a real difference, and does not save; that is left to
// the caller. setRecords works the same way.
void CaptureStore::setInbox(QList<model::capture::CapturedTransaction> inbox)
{
    if (inbox == m_inbox) return;
    m_inbox = std::move(inbox);
    Q_EMIT inboxChanged();
}

void CaptureStore::setRecords(QMap<QString, model::capture::CaptureRecord> records)
{
    if (records == m_records) return;
    m_records = std::move(records);
    Q_EMIT recordsChanged();
}

// Saves by itself, unlike setInbox and setRecords. Load and the account switch can still use it,
// because save does nothing while m_isSwitching is set.
void CaptureStore::assignSettings(const model::capture::AutomationSettings& settings)
{
    if (settings == m_settings) return;
    m_settings = settings;
    Q_EMIT settingsChanged();
    save();
}

void CaptureStore::setSettings(const model::capture::AutomationSettings& settings) { assignSettings(settings); }

void CaptureStore::clearImageCache()
{
    m_images.clear();
    m_imageOrder.clear();
}

// m_isSwitching goes up first: m_loadedAccount already names the new account when the settings are
// reset, and a save at that point would write empty contents over its file. The images go too, as
// two accounts may use the same receipt name. Listeners see the empty state before the new
// contents arrive.
void CaptureStore::reloadForActiveAccount()
{
    const std::optional<QString> active = m_places.activeAccount();
    if (active == m_loadedAccount) return;
    m_isSwitching = true;
    clearImageCache();
    m_loadedAccount = active;
    setInbox({});
    setRecords({});
    assignSettings({});
    m_hasPruned = false;
    if (m_loadedAccount) load();
    m_isSwitching = false;
}

void CaptureStore::load()
{
    clearImageCache();
    if (!m_loadedAccount) return;
    const QString path = accountDirectory() + u'/' + kAutomationFile;
    // A write still on its way to this file (the account was left and came back at once) lands first.
    m_writer->waitForFile(path);
    QFile file(path);
    if (file.exists()) {
        // Leaving here also skips the prune. With nothing read, no receipt would be named, and the
        // prune would take every one of them for an orphan.
        if (!file.open(QIODevice::ReadOnly)) return;
        const QByteArray bytes = file.readAll();
        file.close();
        CaptureFileReading reading = readCaptureFile(bytes);
        if (reading.damaged) {
            // Set the file aside before anything can replace it: what this version could not read
            // is still there for a newer version or for recovery by hand.
            const auto aside = platform::keepAside(path);
            qCWarning(captureStoreLog) << "automation file partly unreadable at" << reading.problem << reading.why << "; kept aside:"
                                       << (aside ? *aside : aside.error());
            if (!aside) {
                // It could not be moved: keep it as it is and change nothing, so no save replaces it.
                return;
            }
        }
        // The old value is put back rather than false, since load runs both inside an account
        // switch, where the flag is already set, and from a restore, where it is not.
        const bool switching = m_isSwitching;
        m_isSwitching = true;
        setInbox(std::move(reading.inbox));
        setRecords(std::move(reading.records));
        assignSettings(reading.settings);
        m_isSwitching = switching;
        // What could be read is written afresh at once, so the receipts it names survive the next
        // launch's prune; waited for, as no file stands in its place until then.
        if (reading.damaged) {
            // Calls writeFile and not save, which would return at once when this load is part of
            // an account switch.
            writeFile();
            m_writer->waitForFile(path);
        }
    }
    // Comes last because the prune judges by the lists filled above. For an account without an
    // automation file they are empty, so everything in its receipts folder is removed.
    pruneOrphanReceipts();
}

// Runs once per loaded account. storeReceiptImage writes a picture before any capture names it, so
// a later prune could delete one still waiting for its capture. The flag is set before the folder
// is looked up; a folder that cannot be opened is not tried again until the account changes.
void CaptureStore::pruneOrphanReceipts()
{
    if (m_hasPruned) return;
    m_hasPruned = true;
    QSet<QString> named;
    for (const model::capture::CapturedTransaction& c : std::as_const(m_inbox))
        if (c.receiptFile) named.insert(*c.receiptFile);
    for (const model::capture::CaptureRecord& r : std::as_const(m_records))
        if (r.receiptFile) named.insert(*r.receiptFile);
    const QString receipts = receiptsDirectory();
    if (receipts.isEmpty()) return;
    const QDir folder(receipts);
    if (!folder.exists()) return;
    // Folders, hidden entries and, through QDir::System, broken links are listed too, so strays
    // that are not plain files are found as well.
    const QStringList entries = folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (!named.contains(entry)) (void)platform::removeWithoutFollowingLinks(folder.filePath(entry));
}

// The guarded way to the writer, called after a change and its signal. writeFile itself checks
// nothing.
void CaptureStore::save()
{
    if (m_isSwitching || !isLoadedForActiveAccount()) return;
    writeFile();
}

void CaptureStore::writeFile()
{
    // The copies share their data with the members, so the next change in place would copy a whole
    // list unless takeBackUnwritten comes first.
    const auto ticket = m_writer->write(accountDirectory() + u'/' + kAutomationFile,
                                        CaptureFileWriter::Contents{m_inbox, m_records, m_settings});
    // Path and number are kept together: after an account switch, whenWritten must still ask about
    // the file the last write went to.
    m_writtenPath = ticket.path;
    m_lastTicket = ticket.number;
}

// Whoever calls this must save afterwards on every path, or the contents taken back never reach
// the disk. The conditions are those of save, so nothing is withdrawn that save would then refuse
// to replace. Contents the job has already taken stay shared, and the next change still copies
// then.
void CaptureStore::takeBackUnwritten()
{
    // The contents still waiting for the writer are replaced by the save that follows anyway; taken
    // back first, they leave the lists unshared, so a change in place copies nothing.
    if (!m_isSwitching && isLoadedForActiveAccount()) m_writer->withdraw(accountDirectory() + u'/' + kAutomationFile);
}

QCoro::Task<bool> CaptureStore::whenWritten()
{
    // Tickets start at 1, so 0 means this store has asked for no write and there is nothing to
    // wait for.
    if (m_lastTicket == 0) co_return true;
    // Nothing of the store is touched once this waits: it may be gone when the write ends.
    auto waiting = m_writer->written(CaptureFileWriter::Ticket{m_writtenPath, m_lastTicket});
    co_return co_await waiting;
}

// Ids are unique across the inbox and the records. That is tested before the limit, so a capture
// delivered twice is answered alreadyKept even when the inbox is full.
CaptureStore::InboxAddition CaptureStore::addToInbox(const model::capture::CapturedTransaction& capture)
{
    if (!isLoadedForActiveAccount()) return InboxAddition::refused;
    if (!isSafeFileName(capture.id) || (capture.receiptFile && !isSafeFileName(*capture.receiptFile)))
        return InboxAddition::refused;
    for (const model::capture::CapturedTransaction& c : std::as_const(m_inbox))
        if (c.id == capture.id) return InboxAddition::alreadyKept;
    // A confirmed capture has left the inbox, but its record remembers the capture id, which keeps
    // a repeated delivery from bringing it back.
    for (const model::capture::CaptureRecord& r : std::as_const(m_records))
        if (r.captureId == capture.id) return InboxAddition::alreadyKept;
    if (isInboxFull()) return InboxAddition::full;
    // In place, and no comparison of the whole list: a burst changes it one capture at a time.
    takeBackUnwritten();
    m_inbox.prepend(capture);
    Q_EMIT inboxChanged();
    save();
    return InboxAddition::added;
}

// Replaces a capture that is still in the inbox, found by id. An unknown id changes nothing, so a
// late update cannot revive a capture already confirmed or removed; an equal one costs neither a
// signal nor a write.
void CaptureStore::update(const model::capture::CapturedTransaction& capture)
{
    if (!isLoadedForActiveAccount()) return;
    if (capture.receiptFile && !isSafeFileName(*capture.receiptFile)) return;
    for (qsizetype i = 0; i < m_inbox.size(); ++i)
        if (m_inbox[i].id == capture.id) {
            if (m_inbox[i] == capture) return;
            m_inbox[i] = capture;
            Q_EMIT inboxChanged();
            save();
            return;
        }
}

// Deletes the file and its cached picture, but not the mention of it in a capture or record, which
// is for the caller to drop. The name leaves m_images and m_imageOrder together, so the count in
// the order list stays right.
void CaptureStore::removeReceiptFile(const QString& name)
{
    const QString receipts = isSafeFileName(name) && m_loadedAccount ? receiptsDirectory() : QString();
    if (receipts.isEmpty()) return;
    (void)platform::removeWithoutFollowingLinks(receipts + u'/' + name);
    m_images.remove(name);
    m_imageOrder.removeAll(name);
}

// For a picture that was stored but may have ended up with no owner: it is deleted only if neither
// list names it.
void CaptureStore::dropUnusedReceiptImage(const QString& name)
{
    if (!isLoadedForActiveAccount()) return;
    for (const model::capture::CapturedTransaction& c : std::as_const(m_inbox))
        if (c.receiptFile == name) return;
    for (const model::capture::CaptureRecord& r : std::as_const(m_records))
        if (r.receiptFile == name) return;
    removeReceiptFile(name);
}

void CaptureStore::removeFromInbox(const QString& captureId)
{
    if (const auto item = inboxItem(captureId); item && item->receiptFile) removeReceiptFile(*item->receiptFile);
    // An id that is not in the inbox ends here, without a signal or a write.
    if (m_inbox.removeIf([&](const model::capture::CapturedTransaction& c) { return c.id == captureId; }) == 0) return;
    Q_EMIT inboxChanged();
    save();
}

std::optional<model::capture::CapturedTransaction> CaptureStore::inboxItem(const QString& captureId) const
{
    for (const model::capture::CapturedTransaction& c : m_inbox)
        if (c.id == captureId) return c;
    return std::nullopt;
}

// Compares a document with the records: a capture confirmed at or after `since` whose transaction
// the document lacks goes back to the inbox. Older records are left alone even if their
// transaction is missing. Returns how many came back, 0 also for an invalid time.
int CaptureStore::returnCapturesMissingFrom(const model::AppData& document, const QDateTime& since)
{
    if (!isLoadedForActiveAccount() || !since.isValid()) return 0;
    QSet<QString> held;
    for (const model::CreditLine& line : document.creditLines)
        for (const model::Transaction& t : line.transactions) held.insert(t.id);
    for (const model::SpendingEntry& e : document.spendingEntries) held.insert(e.id);
    // Stamps are kept to the second.
    const QDateTime from = since.toUTC().addMSecs(-since.time().msec());
    // The ids are collected first, since taking records out of the map while walking it would
    // invalidate the iterator.
    QStringList lost;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
        // Since `from` drops the milliseconds, a `since` of 08:15:00.750 becomes 08:15:00.000, and
        // a record stamped 08:15:00 still counts. A stamp that does not parse leaves its record
        // where it is.
        const QDateTime confirmed = QDateTime::fromString(it->confirmedAt, Qt::ISODateWithMs);
        if (confirmed.isValid() && confirmed >= from && !held.contains(it.key())) lost.append(it.key());
    }
    if (lost.isEmpty()) return 0;
    takeBackUnwritten();
    for (const QString& id : lost) {
        qCWarning(captureStoreLog) << "a capture whose transaction was lost returns to the inbox";
        // Each one is put in front, so the last id in key order ends up first. The inbox limit is
        // not applied here: these captures were accepted once, and refusing them now would lose
        // them.
        m_inbox.prepend(m_records.take(id).capturedAgain());
    }
    Q_EMIT inboxChanged();
    Q_EMIT recordsChanged();
    save();
    return int(lost.size());
}

// Moves a capture from the inbox to the records under its transaction's id and renames its receipt
// to match: for transaction "A-1", the picture becomes "A-1.jpg".
void CaptureStore::recordConfirmed(const model::capture::CapturedTransaction& capture, const QString& transactionId,
                                   const QString& confirmedAt)
{
    if (!isLoadedForActiveAccount() || !isSafeFileName(transactionId)) return;
    const auto leaveInbox = [&] {
        if (m_inbox.removeIf([&](const model::capture::CapturedTransaction& c) { return c.id == capture.id; }) > 0)
            Q_EMIT inboxChanged();
    };
    takeBackUnwritten();
    // A second confirmation for the same transaction keeps the first record untouched. The save is
    // still needed, because contents may have been withdrawn just above.
    if (m_records.contains(transactionId)) {
        leaveInbox();
        save();
        return;
    }
    std::optional<QString> receipt;
    if (capture.receiptFile && isSafeFileName(*capture.receiptFile)) receipt = capture.receiptFile;
    const QString folder = receipt ? receiptsDirectory() : QString();
    if (!folder.isEmpty()) {
        // QFile::rename does not overwrite, so a file already under the new name has to go first.
        const QString renamed = transactionId + QStringLiteral(".jpg");
        (void)platform::removeWithoutFollowingLinks(folder + u'/' + renamed);
        const bool moved = QFile::rename(folder + u'/' + *capture.receiptFile, folder + u'/' + renamed);
        // If the rename fails, the record keeps the old name, which is the one the file still has.
        receipt = moved ? renamed : *capture.receiptFile;
        if (moved) {
            m_images.remove(*capture.receiptFile);
            m_imageOrder.removeAll(*capture.receiptFile);
        }
    }
    model::capture::CaptureRecord record = model::capture::CaptureRecord::of(capture, confirmedAt, receipt);
    // Cleared before the record is stored, so for a capture confirmed here neither the automation
    // file nor a backup carries these three.
    record.bankFingerprint.reset();
    record.notificationApp.reset();
    record.items.reset();
    m_records.insert(transactionId, std::move(record));
    Q_EMIT recordsChanged();
    // Done after the record is in, so a listener to either signal finds the capture in at least
    // one of the two lists.
    leaveInbox();
    save();
}

// Takes the receipt's file along with the record. The capture id is forgotten with it, so
// addToInbox would accept the same capture again.
void CaptureStore::removeRecord(const QString& transactionId)
{
    const auto it = m_records.constFind(transactionId);
    if (it == m_records.constEnd()) return;
    if (it->receiptFile) removeReceiptFile(*it->receiptFile);
    QMap<QString, model::capture::CaptureRecord> records = m_records;
    records.remove(transactionId);
    setRecords(std::move(records));
    save();
}

std::optional<model::capture::CaptureRecord> CaptureStore::record(const QString& transactionId) const
{
    const auto it = m_records.constFind(transactionId);
    return it == m_records.constEnd() ? std::nullopt : std::optional(*it);
}

// Returns the name the picture was stored under, for the caller to put in a capture, or none if
// anything failed. The arguments are taken by value because the coroutine outlives the call that
// started it.
QCoro::Task<std::optional<QString>> CaptureStore::storeReceiptImage(QImage image, QString name)
{
    if (!isLoadedForActiveAccount() || !isSafeFileName(name)) co_return std::nullopt;
    // Checked again with the ending, which adds four characters: a name of 196 makes exactly 200
    // and passes, while one of 197 makes 201 and is refused.
    const QString fileName = name + QStringLiteral(".jpg");
    if (!isSafeFileName(fileName)) co_return std::nullopt;
    if (image.isNull()) co_return std::nullopt;
    // Taken before the first wait, so that a switch of account during the encoding shows
    // afterwards. The picture is then removed through the path worked out here, as
    // receiptsDirectory would by now mean another folder.
    const platform::AccountGenerationGuard generation;
    const QString receipts = receiptsDirectory();
    if (receipts.isEmpty()) co_return std::nullopt;
    const QString path = receipts + u'/' + fileName;
    QPointer<CaptureStore> self(this);
    // Encoding a photo takes a good part of a second: on the pool, with the write.
    auto write = [path, image = std::move(image)] {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPG", kJpegQuality) || jpeg.size() > kMaxReceiptBytes) return false;
        return platform::writeOwnerOnlyFile(path, jpeg).has_value();
    };
    const bool written = co_await platform::runInPool(*m_pool, std::move(write));
    if (!written) co_return std::nullopt;
    if (!self || !generation.isCurrent()) {
        (void)platform::removeWithoutFollowingLinks(path);
        co_return std::nullopt;
    }
    // The same name may have been stored before; without this, receiptImage would go on showing
    // the old picture.
    m_images.remove(fileName);
    m_imageOrder.removeAll(fileName);
    co_return fileName;
}

// Gives the picture from the cache or reads it on the pool. A missing, oversized or undecodable
// file and a switch of account while waiting all give none, and nothing is cached for them.
QCoro::Task<std::optional<QImage>> CaptureStore::receiptImage(std::optional<QString> name)
{
    if (!isLoadedForActiveAccount() || !name || !isSafeFileName(*name)) co_return std::nullopt;
    if (const QImage* cached = m_images.object(*name)) co_return *cached;
    const platform::AccountGenerationGuard generation;
    const QString receipts = receiptsDirectory();
    if (receipts.isEmpty()) co_return std::nullopt;
    const QString path = receipts + u'/' + *name;
    QPointer<CaptureStore> self(this);
    struct ReadReceipt {
        QImage image;
        qint64 bytes = 0;
    };
    auto read = [path]() -> ReadReceipt {
        QFile file(path);
        const QFileInfo info(path);
        if (!info.isFile() || info.size() > kMaxReceiptBytes || !file.open(QIODevice::ReadOnly)) return {};
        // Asks for one byte over the limit: if the file grew after its size was checked, that
        // extra byte shows it.
        const QByteArray data = file.read(kMaxReceiptBytes + 1);
        if (data.size() > kMaxReceiptBytes) return {};
        // A file of the folder may come from anywhere (a restored backup, another program): it is
        // held to the bounds of every picture from outside.
        return {platform::decodeBoundedPicture(data, platform::PictureBounds{}).value_or(QImage()), data.size()};
    };
    ReadReceipt result = co_await platform::runInPool(*m_pool, std::move(read));
    if (!self || !generation.isCurrent() || result.image.isNull()) co_return std::nullopt;
    // The cost is the file's size in bytes, not that of the decoded image, and at least 1. A
    // picture dearer than the whole limit is returned without being cached.
    const qint64 cost = std::max<qint64>(1, result.bytes);
    if (cost <= kImageCacheCost) {
        m_images.insert(*name, new QImage(result.image), cost);
        // Removed before it is appended, so a name stands in the list once. A cache hit does not
        // move it: the count limit drops by age of insertion, not by last use. A name QCache has
        // already dropped by cost may still be listed, and removing it again does nothing.
        m_imageOrder.removeAll(*name);
        m_imageOrder.append(*name);
        // QCache limits the cost alone: the oldest entries go past the count.
        while (m_imageOrder.size() > kImageCacheEntries) m_images.remove(m_imageOrder.takeFirst());
    }
    co_return result.image;
}

// ---- Backups ------------------------------------------------------------------------------------

namespace {

// A backup's capture file is the user's own file, and what is wrong where in it is said (which
// piece of the archive, which value): unlike the account's document, nothing else shows it.
QString captureBackupInvalid(const QString& path)
{
    return locale::localize(u"dataTransfer.invalidData", {{u"path", path}});
}
QString captureBackupInvalid(const char* path) { return captureBackupInvalid(QString::fromLatin1(path)); }

bool isPlainReceiptName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."));
}

// "Receipts/<name>.jpg", as the store names receipts: a name of its own before ".jpg", plain and not
// hidden (".jpg" alone is none).
bool isBackupReceiptKey(const QString& key)
{
    // Joining the parts again catches what the split hides: "Receipts//A-1.jpg" also gives two
    // parts, but they join to "Receipts/A-1.jpg", which is not the key.
    const QStringList parts = key.split(u'/', Qt::SkipEmptyParts);
    if (parts.size() != 2 || parts[0] != kReceiptsFolder || parts.join(u'/') != key || key.contains(QLatin1String(".."))
        || key.contains(u'\\') || !parts[1].endsWith(QLatin1String(".jpg")) || !CaptureStore::isSafeFileName(parts[1]))
        return false;
    // "A-1.jpg" leaves "A-1", which passes; ".jpg" leaves an empty stem and ".x.jpg" leaves ".x",
    // and both are refused.
    const QString stem = parts[1].chopped(4);
    return CaptureStore::isSafeFileName(stem) && !stem.startsWith(u'.');
}

// Any camera's photo fits; a header that announces more is no receipt, and would cost gigabytes.
constexpr int kMaxReceiptSide = 12000;

// Whether `bytes` is a receipt picture as the store keeps them: a JPEG that decodes whole (its
// first bytes prove nothing about the rest).
bool isReceiptPicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArrayLiteral("jpeg"));
    reader.setAutoDetectImageFormat(false);
    // The size is asked for before the pixels are decoded, so a picture announcing 12001 on a side
    // is turned away without memory being set aside for it. With detection off, a PNG named ".jpg"
    // fails too.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxReceiptSide || size.height() > kMaxReceiptSide) return false;
    return !reader.read().isNull();
}

}  // namespace

// Takes its copies on the calling thread and does the reading and encoding on the pool, so the
// store may change or go meanwhile without touching the backup. The result maps archive paths to
// bytes.
QCoro::Task<std::expected<CaptureStore::BackupFiles, CaptureStore::BackupFailure>> CaptureStore::exportBackupFiles(bool includeReceipts)
{
    QList<model::capture::CapturedTransaction> inbox = m_inbox;
    QMap<QString, model::capture::CaptureRecord> records = m_records;
    const model::capture::AutomationSettings settings = m_settings;
    const QString folder = receiptsDirectory();
    QSet<QString> named;
    for (const auto& c : inbox)
        if (c.receiptFile) named.insert(*c.receiptFile);
    for (const auto& r : records)
        if (r.receiptFile) named.insert(*r.receiptFile);
    for (const QString& name : named)
        if (!isPlainReceiptName(name)) co_return std::unexpected(captureBackupInvalid("receipt path"));

    using Outcome = std::expected<BackupFiles, BackupFailure>;
    auto work = [inbox = std::move(inbox), records = std::move(records), settings, folder, named, includeReceipts]() mutable -> Outcome {
        BackupFiles files;
        QSet<QString> leftOut;
        for (const QString& name : named) {
            if (includeReceipts && !folder.isEmpty()) {
                QFile file(folder + u'/' + name);
                if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxReceiptBytes) {
                    QByteArray bytes = file.read(kMaxReceiptBytes + 1);
                    // A backup carries only what a restore takes: pictures that decode.
                    if (bytes.size() <= kMaxReceiptBytes && file.error() == QFileDevice::NoError && isReceiptPicture(bytes)) {
                        files.insert(QStringLiteral("Receipts/") + name, std::move(bytes));
                        continue;
                    }
                }
            }
            // Reached by every name not put in the backup: receipts not asked for, no folder, a
            // file that is missing or too large, or one that does not decode. Their mentions are
            // cleared in the copies only; the store keeps its own.
            leftOut.insert(name);
        }
        // The exported document names no file the backup lacks.
        for (auto& c : inbox)
            if (c.receiptFile && leftOut.contains(*c.receiptFile)) c.receiptFile.reset();
        for (auto& r : records)
            if (r.receiptFile && leftOut.contains(*r.receiptFile)) r.receiptFile.reset();
        auto encoded = encodeCaptureFile(inbox, records, settings);
        if (!encoded) return std::unexpected(encoded.error().message());
        files.insert(kAutomationFile, std::move(*encoded));
        return files;
    };
    co_return co_await platform::runInPool(*m_pool, std::move(work));
}

std::expected<void, CaptureStore::BackupFailure> CaptureStore::validateBackupFiles(const BackupFiles& files)
{
    if (auto checked = checkBackupFiles(files); !checked) return std::unexpected(checked.error());
    return {};
}

// The checks restoreBackupFiles relies on, as it takes a CheckedBackupFiles and does not test the
// contents again. The first failure ends them, and nothing on disk is touched.
std::expected<CaptureStore::CheckedBackupFiles, CaptureStore::BackupFailure> CaptureStore::checkBackupFiles(BackupFiles files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const bool known = it.key() == kAutomationFile || isBackupReceiptKey(it.key());
        // The size limit holds for automation.json as well as for the pictures.
        if (!known || it.value().size() > kMaxReceiptBytes) return std::unexpected(captureBackupInvalid("attachment path or size"));
    }
    // A backup without any capture files is valid; restoring it leaves the account with an empty
    // inbox, no records and default settings.
    if (files.isEmpty()) return CheckedBackupFiles(std::move(files));
    if (!files.contains(kAutomationFile)) return std::unexpected(captureBackupInvalid("missing automation manifest"));
    const CaptureFileReading reading = readCaptureFile(files.value(kAutomationFile));
    // Where in the file, and why: one number out of range is found without reading the file by hand.
    if (reading.damaged) return std::unexpected(captureBackupInvalid(QStringLiteral("automation.json: ") + reading.problem));
    // Two captures with one id would break the rule addToInbox keeps, and removing one would
    // remove both.
    QSet<QString> ids;
    for (const auto& c : reading.inbox) {
        if (!isSafeFileName(c.id) || ids.contains(c.id)) return std::unexpected(captureBackupInvalid("capture ids"));
        ids.insert(c.id);
    }
    for (auto it = reading.records.cbegin(); it != reading.records.cend(); ++it)
        if (!isSafeFileName(it.key())) return std::unexpected(captureBackupInvalid("record ids"));
    // A mention of "A-1.jpg" needs the key "Receipts/A-1.jpg". The reverse is not asked: a picture
    // that nothing names passes.
    const auto present = [&files](const std::optional<QString>& name) {
        return !name || (isPlainReceiptName(*name) && files.contains(QStringLiteral("Receipts/") + *name));
    };
    for (const auto& c : reading.inbox)
        if (!present(c.receiptFile)) return std::unexpected(captureBackupInvalid("missing receipt"));
    for (const auto& r : reading.records)
        if (!present(r.receiptFile)) return std::unexpected(captureBackupInvalid("missing receipt"));
    // Last, as it takes longest: every receipt is a picture, not bytes that only carry the name.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (it.key() != kAutomationFile && !isReceiptPicture(it.value())) return std::unexpected(captureBackupInvalid("receipt picture"));
    return CheckedBackupFiles(std::move(files));
}

// Works through in one go on the calling thread, which it blocks while a pending write to the file
// ends. Every way out after the staging folder is named removes that folder again.
std::expected<void, CaptureStore::BackupFailure> CaptureStore::restoreBackupFiles(const CheckedBackupFiles& checked)
{
    const QString account = accountDirectory();
    if (account.isEmpty()) return std::unexpected(locale::localize(u"nav.saveNotReady"));
    // No write of the contents from before may land after the restored file.
    m_writer->waitForFile(account + u'/' + kAutomationFile);
    BackupFiles files = checked.files();
    if (files.isEmpty()) {
        auto empty = encodeCaptureFile({}, {}, model::capture::AutomationSettings{});
        if (!empty) return std::unexpected(empty.error().message());
        files.insert(kAutomationFile, *empty);
    }
    // A trial write of everything first: a full disk fails here, before the account's files change.
    const QString staging = account + QStringLiteral("/restore-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const auto dropStaging = [&staging] { (void)platform::removeWithoutFollowingLinks(staging); };
    if (auto made = platform::ensureOwnerOnlyDir(staging + u'/' + kReceiptsFolder); !made) {
        dropStaging();
        return std::unexpected(made.error());
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (auto written = platform::writeOwnerOnlyFile(staging + u'/' + it.key(), it.value()); !written) {
            dropStaging();
            return std::unexpected(written.error());
        }
    }
    const QString receipts = receiptsDirectory();
    if (receipts.isEmpty()) {
        dropStaging();
        return std::unexpected(captureBackupInvalid("Receipts"));
    }
    // Receipts go first and automation.json last, so if a picture cannot be written, the old
    // automation file is still in place. The bytes come from memory again, not from the staging
    // folder; section turns "Receipts/A-1.jpg" into "A-1.jpg".
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key() == kAutomationFile) continue;
        if (auto written = platform::writeOwnerOnlyFile(receipts + u'/' + it.key().section(u'/', 1), it.value()); !written) {
            dropStaging();
            return std::unexpected(written.error());
        }
    }
    if (auto written = platform::writeOwnerOnlyFile(account + u'/' + kAutomationFile, files.value(kAutomationFile)); !written) {
        dropStaging();
        return std::unexpected(written.error());
    }
    // Brings the lists in memory into line with the restored file and signals what changed. If
    // this account was already pruned, receipts from before the restore stay on disk until it is
    // loaded anew.
    load();
    dropStaging();
    return {};
}

}  // namespace pennrook::store

#include "moc_CaptureStore.cpp"
