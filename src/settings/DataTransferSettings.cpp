/*
 * Runs the settings page that saves the whole document to a JSON backup, restores one, and imports
 * CSV or TSV tables. Export and import are coroutines: they set m_working, do file work in a pool,
 * and after each await check that the page still exists and that the same account may still be
 * changed. Results reach the screen through m_message and m_failed, which refreshStatus shows, and
 * finishWork ends a run. An imported backup waits in m_pending until the user confirms the
 * replacement, while a table goes to a sheet of its own. A single-shot timer keeps the "exported …
 * ago" line current while the page is visible.
 */
#include "settings/DataTransferSettings.h"

#include "model/categories/CategoryOverrideStores.h"
#include "interface/AppEvents.h"
#include "interface/AreaContext.h"
#include "interface/DocumentView.h"
#include "interface/SessionState.h"
#include "interface/WindowNavigation.h"
#include "interface/DataTransferActions.h"
#include "currency/MoneyText.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/importing/CSVMapping.h"
#include "platform/AccountGeneration.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/PoolWork.h"
#include "platform/UserDefaults.h"
#include "platform/WholeFile.h"
#include "settings/BackupPreferences.h"
#include "settings/CSVImportSheet.h"
#include "ui/Accent.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/page/AskThenDelete.h"
#include "ui/entry/FileChooser.h"
#include "ui/tokens/Settings.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtCore/QTimeZone>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QVBoxLayout>

#include <limits>

namespace pennrook::settings {

using locale::localize;
namespace T = ui::DesignTokens;
namespace CSV = model::importing;

namespace {

namespace dataTransferMetrics = T::dataTransfer;

QThreadPool& dataTransferPool()
{
    // Created at first use and shared by every instance of the page for reading, parsing and
    // writing files, so that none of this blocks the GUI thread.
    static platform::AppLifetimePool pool(1, platform::AppLifetimePool::AtExit::finishAll);
    return pool.get();
}

// A task that ends with false, for the CSV importer to return when it must refuse: its caller
// expects a task, not a plain value.
QCoro::Task<bool> csvImportRefused() { co_return false; }

// Counts spending entries together with the transactions inside every credit line: 3 entries and
// two lines holding 4 and 5 transactions give 12. The contents tile and the confirmation text both
// use it, so their figures agree.
qint64 transactionCount(const model::AppData& document)
{
    qint64 count = document.spendingEntries.size();
    for (const model::CreditLine& line : document.creditLines) count += line.transactions.size();
    return count;
}

// A file's bytes, at most one byte past the backup limit (a longer file is refused by its size
// without reading the rest); none when it cannot be read.
std::optional<QByteArray> readBackupBytes(const QString& path)
{
    // The extra byte tells the two cases apart: a file of exactly maxFileBytes comes back whole
    // and passes the size check in importFile, while a longer one comes back with maxFileBytes + 1
    // bytes and fails it.
    auto file = platform::WholeFile::read(path, model::BackupArchive::maxFileBytes + 1);
    if (!file) return std::nullopt;
    return file->owned();
}

}  // namespace

// Ties the page to the account that is current now: the generation noted here is compared in
// canChangeData, so a page left over from an earlier account can no longer export or import.
// m_alive watches the application's events object and is tested before m_app is used later, since
// a reference cannot tell that its target has gone.
DataTransferSettings::DataTransferSettings(app::AreaContext& app, app::DataTransferActions* transfers,
                                           platform::UserDefaults& defaults, QWidget* parent)
    : SettingsPage(localize(u"dataTransfer.title"), parent),
      m_app(app),
      m_alive(&app.events()),
      m_backups(transfers),
      m_defaults(defaults),
      m_accountGeneration(platform::currentAccountGeneration())
{
    setObjectName(QStringLiteral("dataTransferSettings"));
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);
    addWidget(m_content);
    m_backupLineTimer = new QTimer(this);
    m_backupLineTimer->setObjectName(QStringLiteral("backupLineTimer"));
    // Single shot, because the wait differs each time: scheduleBackupLine works out the next one
    // after every timeout.
    m_backupLineTimer->setSingleShot(true);
    connect(m_backupLineTimer, &QTimer::timeout, this, [this] {
        if (m_statusRow && m_statusRow->subtitleLabel()) m_statusRow->subtitleLabel()->setText(backupLine());
        scheduleBackupLine();
    });
    // Must come before the first rebuild, which reads m_lastExported for the status row's title,
    // icon, colour and text.
    loadLastExported();
    const auto follow = [this] {
        // The same document may be announced more than once; the unique connection keeps one
        // change from causing several rebuilds. Qt can recognise a repeated connection only for a
        // member function, which is why no lambda is used as the slot here.
        if (m_alive && m_app.document())
            connect(m_app.document(), &app::DocumentView::stateChanged, this, &DataTransferSettings::rebuild, Qt::UniqueConnection);
    };
    // A new document needs its own stateChanged connection before the page is built from it.
    connect(&app.events(), &app::AppEvents::storeChanged, this, [this, follow] {
        follow();
        rebuild();
    });
    // Demo mode decides whether the import row is enabled, so the page is built again when it
    // changes.
    connect(&app.events(), &app::AppEvents::isDemoChanged, this, &DataTransferSettings::rebuild);
    follow();
    rebuild();
}

DataTransferSettings::~DataTransferSettings() = default;

// The gate for work that reads or replaces account data, asked before a run starts and again after
// its awaits, because the user may have signed out, locked the session or changed account
// meanwhile. m_alive is tested first, as the other checks go through m_app. A lock counts only
// outside demo mode.
bool DataTransferSettings::canChangeData() const
{
    if (!m_alive || !m_backups || !m_app.session().isSignedIn()) return false;
    if (!m_app.session().isDemo() && m_app.session().isLocked()) return false;
    return m_accountGeneration == platform::currentAccountGeneration();
}

// The time of the last export is kept per local account, so one account's backup does not make
// another look backed up.
QString DataTransferSettings::lastExportedKey() const
{
    return QStringLiteral("dataTransfer.lastExportedAt.") + model::categories::activeLocalAccountKey(m_defaults);
}

// Seconds since the epoch, with a fraction. Nothing stored gives 0, which the rest of the page
// treats as "never exported".
void DataTransferSettings::loadLastExported() { m_lastExported = m_defaults.doubleValue(lastExportedKey()).value_or(0); }

// Figures in the order of the contents tiles; empty while no document is loaded.
QList<qint64> DataTransferSettings::contentCounts() const { return m_counts; }

CSVImportSheet* DataTransferSettings::csvSheet() const { return m_csvSheet; }

QMessageBox* DataTransferSettings::confirmation() const { return m_confirmation; }

// Throws away the page's content and builds it again from the current document. The message, the
// failure flag and the working flag are members and so survive; refreshStatus puts them on the new
// widgets at the end. Pointers to rows and labels are replaced on each run, so they must not be
// kept across a call.
void DataTransferSettings::rebuild()
{
    using ui::ThemedLabel;
    using ui::FontWeight;
    using ui::TextLines;
    using namespace dataTransferMetrics;
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        // Deleted later rather than at once, since a rebuild can be started by a signal while an
        // old widget is still in use further up the call stack.
        if (QWidget* w = item->widget()) w->deleteLater();
        // takeAt hands over the layout item, and deleting it does not delete the widget it held.
        delete item;
    }
    const app::DocumentView* store = m_alive ? m_app.document() : nullptr;
    const bool loaded = store && store->state();

    auto* statusBlock = new SettingsBlock(std::nullopt, m_content);
    const bool backedUp = m_lastExported > 0;
    m_statusRow = new SettingsRow({.title = localize(backedUp ? u"dataTransfer.backupCurrent" : u"dataTransfer.noBackupYet"),
                                   .subtitle = backupLine(),
                                   .icon = backedUp ? QStringLiteral("checkmark.shield.fill") : QStringLiteral("exclamationmark.shield.fill"),
                                   .color = backedUp ? T::positive() : T::warning(),
                                   .minHeight = 64},
                                  statusBlock);
    m_statusRow->setObjectName(QStringLiteral("dataTransferStatus"));
    statusBlock->addRow(m_statusRow);
    auto* privacy = new SettingsHint(localize(u"dataTransfer.privacyHint"), T::inkSecondary(), statusBlock);
    statusBlock->setFooter(privacy);
    column->addWidget(statusBlock);

    auto* actions = new SettingsBlock(std::nullopt, m_content);
    m_exportRow = new SettingsRow({.title = localize(u"dataTransfer.export"),
                                   .subtitle = localize(u"dataTransfer.exportHint"),
                                   .icon = QStringLiteral("square.and.arrow.up"),
                                   .color = ui::AccentStore::shared().color(),
                                   .trailing = new SettingsChevron(),
                                   .clickable = true},
                                  actions);
    m_exportRow->setObjectName(QStringLiteral("dataTransferExport"));
    connect(m_exportRow, &SettingsRow::clicked, this, &DataTransferSettings::startExport);
    actions->addRow(m_exportRow);
    m_importRow = new SettingsRow({.title = localize(u"dataTransfer.import"),
                                   .subtitle = localize(u"csv.fileHint"),
                                   .icon = QStringLiteral("square.and.arrow.down"),
                                   .color = ui::AccentStore::shared().color(),
                                   .trailing = new SettingsChevron(),
                                   .clickable = true},
                                  actions);
    m_importRow->setObjectName(QStringLiteral("dataTransferImport"));
    connect(m_importRow, &SettingsRow::clicked, this, &DataTransferSettings::startImport);
    actions->addRow(m_importRow);
    column->addWidget(actions);

    m_statusLine = new QWidget(m_content);
    auto* statusLayout = new QHBoxLayout(m_statusLine);
    statusLayout->setContentsMargins(T::spacing::s, T::spacing::s, T::spacing::s, T::spacing::s);
    statusLayout->setSpacing(T::spacing::m);
    m_progress = new ThemedLabel(localize(u"cards.importParsing"), statusSize, FontWeight::regular, T::inkSecondary(),
                                 TextLines::single, m_statusLine);
    statusLayout->addWidget(m_progress);
    m_statusText = new ThemedLabel(QString(), statusSize, FontWeight::regular, T::positive(), TextLines::wrapped, m_statusLine);
    m_statusText->setObjectName(QStringLiteral("dataTransferMessage"));
    // The text can carry a file name or an error message, which must appear literally and not be
    // read as markup.
    m_statusText->setTextFormat(Qt::PlainText);
    statusLayout->addWidget(m_statusText, 1);
    column->addWidget(m_statusLine);

    m_counts.clear();
    if (loaded) {
        const model::AppData& d = *store->state();
        // The order must match `labels` below, as both are read with the same index. Some figures
        // are sums: 2 assets and 3 goals show as 5 under assetsGoals.
        m_counts = {qint64(d.creditLines.size()), qint64(d.bills.size()), transactionCount(d),
                    qint64(d.assets.size() + d.goals.size()), qint64(d.mortgages.size() + d.installments.size()),
                    kLocalPreferenceCount};
        auto* contents = new SettingsBlock(localize(u"dataTransfer.inThisBackup"), m_content);
        contents->setObjectName(QStringLiteral("dataTransferContents"));
        auto* grid = new QWidget(contents);
        auto* gridLayout = new QGridLayout(grid);
        gridLayout->setContentsMargins(T::spacing::l, T::spacing::l, T::spacing::l, T::spacing::l);
        gridLayout->setSpacing(T::spacing::ml);
        const char16_t* labels[] = {u"dataTransfer.cards", u"dataTransfer.bills", u"dataTransfer.transactions",
                                    u"dataTransfer.assetsGoals", u"dataTransfer.loansMortgage", u"dataTransfer.localPreferences"};
        // The bound is the length of both m_counts and `labels`; a new tile needs an entry in each
        // and a higher bound here.
        for (int i = 0; i < 6; ++i) {
            auto* tile = new SettingsCard(14, grid);
            tile->column()->setSpacing(T::spacing::xs);
            tile->column()->addWidget(new ThemedLabel(localize(labels[i]), tileLabelSize, FontWeight::regular, T::inkSecondary(),
                                                      TextLines::single, tile));
            auto* number = new ThemedLabel(currency::MoneyNumberFormatters::format(double(m_counts[i]), 0), tileNumberSize, FontWeight::bold, T::inkPrimary(),
                                           TextLines::single, tile);
            number->setObjectName(QStringLiteral("dataTransferCount"));
            tile->column()->addWidget(number);
            // Fills the grid row by row: were tileColumns 2, tile 3 would land in row 1, column 1,
            // both counted from 0.
            gridLayout->addWidget(tile, i / tileColumns, i % tileColumns);
        }
        contents->addRow(grid);
        column->addWidget(contents);
    }
    // Comes last because it uses the export and import rows and the status line without null
    // checks.
    refreshStatus();
    scheduleBackupLine();
}

void DataTransferSettings::showEvent(QShowEvent* event)
{
    SettingsPage::showEvent(event);
    // Written afresh when the page comes back: the time it was away passed for its words too.
    if (m_statusRow && m_statusRow->subtitleLabel()) m_statusRow->subtitleLabel()->setText(backupLine());
    // The constructor's rebuild starts no timer, as the page is not visible yet; the first show
    // does.
    scheduleBackupLine();
}

void DataTransferSettings::hideEvent(QHideEvent* event)
{
    SettingsPage::hideEvent(event);
    m_backupLineTimer->stop();
}

// Arms the timer for the moment when the relative words next change. It is called after every
// rebuild, show and timeout, and starting a running timer simply replaces the earlier wait.
void DataTransferSettings::scheduleBackupLine()
{
    // No timer runs for a page nobody sees, nor more often than the words change: every second
    // for "22 seconds ago", then every minute, hour, day.
    if (!isVisible() || m_lastExported <= 0) {
        m_backupLineTimer->stop();
        return;
    }
    const app::DocumentView* store = m_alive ? m_app.document() : nullptr;
    // Stored seconds to milliseconds: 1000.5 becomes 1000500.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(m_lastExported * 1000));
    const QDateTime now = store ? store->dayClock().now() : QDateTime::currentDateTime();
    const qint64 stays = locale::relativeDateTimeStaysMs(at, now);
    // A coarse timer may be off by about five percent, which could show in a line that counts
    // seconds but not in one that counts minutes or more.
    m_backupLineTimer->setTimerType(stays < 60'000 ? Qt::PreciseTimer : Qt::CoarseTimer);
    // QTimer takes an int, so a wait is capped at 2147483647 ms, a little under 25 days. A timeout
    // at the cap just writes the line again and arms the next wait.
    m_backupLineTimer->start(int(std::min<qint64>(stays, std::numeric_limits<int>::max())));
}

// Builds the subtitle of the status row: a hint when nothing was exported yet, otherwise the
// relative time together with the date. "Now" comes from the document's clock when there is one,
// the same source scheduleBackupLine uses, so the words and the timer agree.
QString DataTransferSettings::backupLine() const
{
    if (m_lastExported <= 0) return localize(u"dataTransfer.noBackupHint");
    const app::DocumentView* store = m_alive ? m_app.document() : nullptr;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(m_lastExported * 1000));
    const QDateTime now = store ? store->dayClock().now() : QDateTime::currentDateTime();
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    // The calendar day depends on the zone: an export at 23:30 UTC falls on the next day at UTC+2.
    // The document's zone wins over the system's.
    const QDate day = at.toTimeZone(store ? store->dayClock().timeZone() : QTimeZone::systemTimeZone()).date();
    // If the locale has no text for this pattern, the date is put together as day, short month
    // name and year, separated by spaces.
    const QString date = locale::localeDate(day, QStringLiteral("yMMMd"), language).value_or(
        QString::number(day.day()) + u' ' + locale::shortMonthSymbol(day.month(), language) + u' ' + QString::number(day.year()));
    return localize(u"dataTransfer.exportedOn", {{u"relative", locale::relativeDateTimeText(at, now, language)}, {u"date", date}});
}

// Brings the rows and the status line in step with m_working, m_message and m_failed. Both rows
// are disabled during a run, and import also in demo mode. The line is visible while there is work
// or a message; a message can show beside the progress text, as when receipts were left out of an
// export.
void DataTransferSettings::refreshStatus()
{
    const app::DocumentView* store = m_alive ? m_app.document() : nullptr;
    const bool loaded = store && store->state() && m_backups;
    const bool demo = m_alive && m_app.session().isDemo();
    m_exportRow->setEnabled(!m_working && loaded);
    m_importRow->setEnabled(!m_working && loaded && !demo);

    m_statusLine->setVisible(m_working || m_message.has_value());
    m_progress->setVisible(m_working);
    m_statusText->setText(m_message.value_or(QString()));
    m_statusText->setColor(m_failed ? T::negative() : T::positive());
}

void DataTransferSettings::setMessage(std::optional<QString> message, bool failed)
{
    m_message = std::move(message);
    m_failed = failed;
    refreshStatus();
}

// Ends a run that set m_working and enables the rows again. The signal goes out last, so that
// whoever listens finds the page already idle.
void DataTransferSettings::finishWork()
{
    m_working = false;
    refreshStatus();
    Q_EMIT workFinished();
}

void DataTransferSettings::openChooser(bool saving)
{
    // One chooser at a time: another request brings the open one to the front and connects nothing
    // new.
    if (m_chooser) {
        m_chooser->raise();
        m_chooser->activateWindow();
        return;
    }
    // Window-modal and opened without waiting: the answer comes back through a signal.
    auto* chooser = ui::makeFileChooser(this);
    chooser->setObjectName(saving ? QStringLiteral("backupSaveChooser") : QStringLiteral("backupOpenChooser"));
    if (saving) {
        chooser->setAcceptMode(QFileDialog::AcceptSave);
        chooser->setNameFilter(QStringLiteral("JSON (*.json)"));
        chooser->setDefaultSuffix(QStringLiteral("json"));
        const app::DocumentView* store = m_alive ? m_app.document() : nullptr;
        // The document's day names the file where there is a document, so the name fits the dates
        // the user sees in it.
        const QDate today = store ? store->dayClock().today() : QDate::currentDate();
        chooser->selectFile(QStringLiteral("pennrook-backup-") + today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".json"));
        connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& path) { saveExport(path); });
        // The export has kept m_working set since before the chooser opened, so a cancel has to
        // end the run. The open branch needs no such handler: importFile sets the flag only after
        // a file was chosen.
        connect(chooser, &QFileDialog::rejected, this, [this] { finishWork(); });
    } else {
        chooser->setAcceptMode(QFileDialog::AcceptOpen);
        chooser->setFileMode(QFileDialog::ExistingFile);
        // Both cases are listed because a pattern may be matched with regard to case, which would
        // hide a file such as DATA.CSV.
        chooser->setNameFilter(QStringLiteral("JSON, CSV, TSV (*.json *.csv *.tsv *.JSON *.CSV *.TSV)"));
        connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& path) { importFile(path); });
    }
    m_chooser = chooser;
    chooser->open();
}

// ---- Export ------------------------------------------------------------------------------------

void DataTransferSettings::startExport()
{
    if (m_working || !canChangeData()) return;
    runExport();
}

// Collects the backup's bytes, then leaves the run open for the chooser: saveExport or a cancel
// finishes it. Checks made by startExport are repeated after the await, as the account may have
// changed by then.
QCoro::Task<> DataTransferSettings::runExport()
{
    const app::DocumentView* store = m_alive ? m_app.document() : nullptr;
    if (!store || !store->state()) co_return;
    m_working = true;
    setMessage(std::nullopt, false);
    // Becomes null if the page is destroyed during the await; after that no member may be touched,
    // not even to finish the run.
    QPointer<DataTransferSettings> self(this);
    const QString language = locale::LanguageStore::shared().language().code();
    auto exporting = m_backups->exportBackup(BackupPreferences::collect(m_defaults, language));
    auto result = co_await std::move(exporting);
    if (!self) co_return;
    if (!canChangeData()) {
        finishWork();
        co_return;
    }
    if (!result) {
        // An empty error ends the run without a message.
        if (!result.error().isEmpty()) setMessage(result.error(), true);
        finishWork();
        co_return;
    }
    // Held in a member because the chooser answers later through a signal that carries only the
    // path.
    m_exportBytes = std::move(result->bytes);
    if (result->receiptsLeftOut) setMessage(localize(u"dataTransfer.receiptsLeftOut"), m_failed);
    // Still working until the file is saved or the chooser is cancelled.
    openChooser(true);
}

QCoro::Task<> DataTransferSettings::saveExport(QString path)
{
    if (m_exportBytes.isEmpty()) co_return;
    // A QByteArray copy shares its data, so this is cheap. The pool's function owns its path and
    // bytes and can finish the write even if the page closes meanwhile.
    const QByteArray bytes = m_exportBytes;
    QPointer<DataTransferSettings> self(this);
    // The backup holds the whole financial document: owner-only, written in one step, into the
    // folder the user chose as it is.
    auto write = [path, bytes] { return platform::writeOwnerOnlyFile(path, bytes, platform::SaveFolder::asChosen); };
    const auto written = co_await platform::runInPool(dataTransferPool(), std::move(write));
    if (!self) co_return;
    if (!written) {
        // The earlier export time stays as it was, so the status row does not claim a backup that
        // failed.
        setMessage(written.error(), true);
    } else if (canChangeData()) {
        // Recorded only if the account is still the same: lastExportedKey looks up the active
        // account at this moment and would otherwise credit the export to another one.
        m_lastExported = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        m_defaults.setDouble(lastExportedKey(), m_lastExported);
        // Set directly rather than through setMessage, since the rebuild that follows ends in
        // refreshStatus. That rebuild is needed for the title, icon and colour of the status row,
        // not just its subtitle.
        m_message = localize(u"mac.backupSaved");
        m_failed = false;
        rebuild();
    }
    finishWork();
}

// ---- Import ------------------------------------------------------------------------------------

void DataTransferSettings::startImport()
{
    // The account checks wait until a file is chosen and importFile runs, because the chooser may
    // stay open for a long time.
    if (m_working) return;
    setMessage(std::nullopt, m_failed);
    openChooser(false);
}

// Takes a chosen file through size check, read and parse. A table ends in the CSV sheet and a
// backup in the confirmation; nothing in the document is replaced here. From the point where
// m_working is set, each exit on a living page goes through finishWork.
QCoro::Task<> DataTransferSettings::importFile(QString path)
{
    if (!canChangeData() || m_working || !m_alive) co_return;
    const QString invalid = localize(u"dataTransfer.invalidFile") + u' ';
    const QFileInfo info(path);
    // Refuses a file known to be too large before any read starts, and before m_working is set, so
    // this exit needs no finishWork.
    if (info.exists() && info.size() > model::BackupArchive::maxFileBytes) {
        setMessage(invalid + localize(u"dataTransfer.fileTooLarge"), true);
        co_return;
    }
    m_working = true;
    refreshStatus();
    QPointer<DataTransferSettings> self(this);
    auto reading = [path] { return readBackupBytes(path); };
    std::optional<QByteArray> bytes = co_await platform::runInPool(dataTransferPool(), std::move(reading));
    if (!self) co_return;
    if (!canChangeData()) {
        finishWork();
        co_return;
    }
    // A file that grew past the limit, or one whose size could not be told beforehand.
    if (bytes && bytes->size() > model::BackupArchive::maxFileBytes) {
        setMessage(invalid + localize(u"dataTransfer.fileTooLarge"), true);
        finishWork();
        co_return;
    }
    if (!bytes) {
        setMessage(invalid + localize(u"dataTransfer.invalidData", {{u"path", info.fileName()}}), true);
        finishWork();
        co_return;
    }
    // The name alone decides: "Data.CSV" is read as a table, and anything without one of these two
    // suffixes is treated as a backup.
    const QString suffix = info.suffix().toLower();
    if (suffix == u"csv" || suffix == u"tsv") {
        // The bytes are moved into the function and must not be used afterwards in this branch.
        auto parse = [data = std::move(*bytes)] { return CSV::read(data); };
        auto table = co_await platform::runInPool(dataTransferPool(), std::move(parse));
        if (!self) co_return;
        if (!table)
            setMessage(invalid + table.error().message, true);
        else if (canChangeData())
            presentCSVSheet(std::move(*table));
        finishWork();
        co_return;
    }
    auto checking = m_backups->readBackup(std::move(*bytes));
    auto archive = co_await std::move(checking);
    if (!self) co_return;
    if (!canChangeData()) {
        finishWork();
        co_return;
    }
    if (!archive) {
        setMessage(invalid + archive.error(), true);
        finishWork();
        co_return;
    }
    // Stored before the confirmation is opened, which returns at once without a pending backup and
    // takes its summary from it.
    m_pending = std::move(*archive);
    setMessage(std::nullopt, false);
    // Has to precede the confirmation: applyPending refuses to start while m_working is set.
    finishWork();
    presentConfirmation();
}

// Joins three counts with dots. The singular text takes no number, so 1 credit line, 3 assets and
// 12 transactions use the One text first, then the Other texts with 3 and 12.
QString DataTransferSettings::summaryOf(const model::AppData& document) const
{
    const auto count = [](qint64 n, const char16_t* one, const char16_t* other) {
        return n == 1 ? localize(one) : localize(other, {{u"count", qint64(n)}});
    };
    return count(document.creditLines.size(), u"notifications.countCardsOne", u"notifications.countCardsOther") + u" · "
           + count(document.assets.size(), u"notifications.countAssetsOne", u"notifications.countAssetsOther") + u" · "
           + count(transactionCount(document), u"notifications.countTransactionsOne", u"notifications.countTransactionsOther");
}

void DataTransferSettings::presentConfirmation()
{
    // Without this check a second call would put another confirmation over the open one, both
    // acting on the same m_pending.
    if (!m_pending || m_confirmation) return;
    const QString detail = localize(u"mac.everythingCurrentlyAccountReplacedEvery") + QStringLiteral("\n\n") + summaryOf(m_pending->data);
    m_confirmation = features::askThenDelete(this, this, QStringLiteral("backupReplaceConfirmation"),
                                             localize(u"mac.replaceAllDataBackup"), detail, localize(u"dataTransfer.replaceConfirm"),
                                             {.confirmed = [this] { confirmReplace(); }, .cancelled = [this] { cancelReplace(); }, .closed = {}});
}

// Drops the archive, so a declined backup cannot be applied later.
void DataTransferSettings::cancelReplace() { m_pending.reset(); }

// The returned task is not awaited: a QCoro task starts at once and runs on by itself.
void DataTransferSettings::confirmReplace() { applyPending(); }

// Replaces the account's data with the pending backup. The checks are made anew because any amount
// of time may have passed while the confirmation was open.
QCoro::Task<> DataTransferSettings::applyPending()
{
    if (!canChangeData() || !m_pending || m_working || !m_alive) co_return;
    m_working = true;
    refreshStatus();
    QPointer<DataTransferSettings> self(this);
    auto restoring = m_backups->restoreBackup(*m_pending);
    auto restored = co_await std::move(restoring);
    if (!self) co_return;
    if (!restored || !canChangeData()) {
        // The pending backup stays, so the user can try again once the store can take it.
        const QString text = restored ? QString() : restored.error();
        // An error without text, or an account that can no longer be changed, falls back to the
        // general "nav.saveNotReady" text.
        setMessage(text.isEmpty() ? localize(u"nav.saveNotReady") : text, true);
        finishWork();
        co_return;
    }
    // Preferences only after the document is in, so a failed restore leaves them as they were.
    if (m_pending->preferences) {
        // The values are written first and the stores reloaded after, so that the reload picks up
        // the restored preferences. A backup without preferences leaves the current ones alone.
        BackupPreferences::restore(*m_pending->preferences, m_defaults);
        BackupPreferences::reloadStores(m_defaults);
    }
    m_pending.reset();
    setMessage(localize(u"mac.backupImported"), false);
    // Comes after both the document and the preferences are in, so reminders are planned from the
    // restored data.
    if (m_alive) m_app.navigation().rescheduleReminders();
    finishWork();
}

// ---- CSV ---------------------------------------------------------------------------------------

void DataTransferSettings::presentCSVSheet(CSV::CSVTable table)
{
    // An earlier sheet is closed first, leaving one at a time with m_csvSheet pointing at the
    // newest.
    if (m_csvSheet) m_csvSheet->close();
    const app::DocumentView* store = m_alive ? m_app.document() : nullptr;
    // The sheet gets its own copy of the present entries, taken now; the list is empty when no
    // document is loaded.
    QList<model::SpendingEntry> existing;
    if (store && store->state()) existing = store->state()->spendingEntries;
    const CSV::CSVOptions options = CSV::suggestedOptions(table, currency::MoneyDisplay::current().code);
    QPointer<DataTransferSettings> page(this);
    // Called by the sheet later, so it holds the page weakly and checks the account again at that
    // moment. It is a plain function that passes on a task rather than a coroutine, so its
    // captures are needed only during the call itself.
    CSVImportSheet::Importer importer = [page](CSV::CSVPreview preview) -> QCoro::Task<bool> {
        if (!page || !page->m_alive || !page->canChangeData()) return csvImportRefused();
        return page->m_backups->importCSVEntries(std::move(preview.entries));
    };
    auto* sheet = new CSVImportSheet(std::move(table), std::move(existing), options, std::move(importer), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Success is reported on the page only when the sheet is accepted; closing it any other way
    // leaves the message as it was.
    connect(sheet, &QDialog::accepted, this, [this] { setMessage(localize(u"csv.success"), false); });
    m_csvSheet = sheet;
    sheet->present();
}

}  // namespace pennrook::settings

#include "moc_DataTransferSettings.cpp"
