#pragma once

#include "app/AppActions.h"
#include "interface/DataTransferActions.h"
#include "interface/NotificationRoute.h"
#include "interface/Page.h"
#include "interface/Sections.h"
#include "interface/OutsideEffects.h"
#include "interface/SheetRoute.h"
#include "model/document/AppData.h"
#include "model/document/BackupArchive.h"
#include "model/calendar/Clock.h"
#include "model/assets/AssetPricing.h"
#include "model/budgets/BudgetChanges.h"
#include "model/capture/CapturedTransaction.h"
#include "model/categories/CategoryCatalog.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/spending/SpendingEntryChanges.h"
#include "model/transactions/CardTransactionChanges.h"
#include "model/transactions/ReimbursementLinks.h"
#include "model/wallet/StatementImport.h"
#include "server/APIError.h"
#include "interface/AccountNotification.h"
#include "interface/AddForm.h"
#include "store/AppDataStore.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtGui/QImage>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace pennrook::server {
class APIClient;
class SessionStore;
struct Account;
}  // namespace pennrook::server

namespace pennrook::store {
class CaptureStore;
}

namespace pennrook::app {
namespace admin {
class AdminConsole;
}

class AppLock;
class AppLockControl;
class AppStoreEffects;
class OpeningHandOver;
class SessionSignIn;
class SignIn;
class WidgetSnapshotFeed;

// The application's central model: who is signed in (through the session store), the signed-in
// account's data store, and the operations through which screens change the account and its
// document. Lives on the GUI thread.
class AppModel : public AppActions, public DataTransferActions {
    Q_OBJECT

public:
    // With the product's store effects (`AppStoreEffects`).
    AppModel(server::APIClient& client, server::SessionStore& session, QObject* parent = nullptr);
    // With the given effects, handed to every store this model creates (tests pass recorders).
    AppModel(server::APIClient& client, server::SessionStore& session, std::shared_ptr<store::StoreEffects> effects,
             QObject* parent = nullptr);
    ~AppModel() override;

    server::APIClient& client() const { return m_client; }
    // The console's registry and store: made when the console is first opened, none otherwise.
    admin::AdminConsole* adminConsole() const { return m_adminConsole.get(); }
    server::SessionStore& session() const { return m_session; }
    // Signing in and up on that session, for the sign-in screen.
    SignIn& signIn() const override;
    bool isCheckingSession() const override;
    QCoro::Task<> checkSession() override;
    QCoro::Task<> refreshAccount() override;
    // The signed-in account's data store; none until an account is bound.
    store::AppDataStore* store() const { return m_store.get(); }
    DocumentView* document() const override { return m_store.get(); }

    // Ties the model to whoever the session says is signed in: for a new account a new store (which
    // restores the account's cache file and then pulls), for the same account only a refresh, and
    // for nobody (or an account the server no longer confirms) no store and no open surfaces.
    // Nothing happens in demonstration mode. `directory` overrides the new store's cache folder.
    void bindAccount(std::optional<QString> directory = std::nullopt) override;
    // A read of the active account's cache file started at start-up, before the session check:
    // the next binding hands it to the new store when that store is for the file it read and the
    // account has not changed since (see store::EarlyCacheRead); any binding drops it otherwise.
    void takeEarlyCacheRead(std::unique_ptr<store::EarlyCacheRead> read) { m_earlyCacheRead = std::move(read); }
    bool holdsEarlyCacheRead() const { return m_earlyCacheRead != nullptr; }
    // Drops the store without touching the session (tests and the household reset).
    void unbindAccount();
    // Demonstration mode on a document of the caller's (kept in memory only): the store replaces
    // any bound one, and the guards treat the model as signed in and unlocked.
    void showDemo(std::unique_ptr<store::AppDataStore> store);
    // The running store-load task: the cache restore, then the first pull (awaitable by tests and
    // by the start-up sequence).
    const platform::SharedTask<>& bindingLoad() const { return m_bindingLoad; }
    // The account key the store was made for: the e-mail, else the user name, else "account".
    const std::optional<QString>& storeAccountKey() const { return m_storeAccountKey; }
    static QString accountKey(const server::Account& account);

    // ---- Document changes ------------------------------------------------------------------------
    // Applies `change` through the store's commit, or directly to the document in demonstration
    // mode. False when editing is not allowed, no store is bound, the change refused the document
    // it was handed, or the commit refused.
    QCoro::Task<bool> applyChange(store::AppDataStore::Change change) override;
    QCoro::Task<bool> applyChange(store::AppDataStore::Change change, store::AppDataStore::FailureTold told);

    // ==== Wallet, rewards, assets, loans, capture, cards and categories ==========================
    // Each prepares its ids, day keys, creation stamps and rates before it first waits, then hands one
    // change to the commit (or applies it in demonstration mode). False when editing is not allowed,
    // no store is bound, the commit refused, or the change refused on the document it ran on.

    // What the operations do outside the document; no-ops until their services fill them in.
    void setOutsideEffects(OutsideEffects effects) { m_outsideEffects = std::move(effects); }
    const OutsideEffects& outsideEffects() const override { return m_outsideEffects; }

    // The line of the current document (nothing without a store or a document).
    std::optional<model::CreditLine> creditLine(const QString& id) const override;

    QCoro::Task<RecordSaveResult> adjustPoints(QString lineId, double total) override;
    QCoro::Task<RecordSaveResult> adjustCashback(QString lineId, double total) override;
    QCoro::Task<RecordSaveResult> adjustBalance(QString lineId, double total, double remaining) override;
    QCoro::Task<RecordSaveResult> setCardBalance(QString lineId, double balance) override;
    // `amount` and `fee` in the source line's currency, `received` in the destination's (a line
    // without a currency of its own counts in the display currency).
    QCoro::Task<bool> transferBetweenCards(QString fromId, QString toId, QDate date, double amount, double fee,
                                           double received) override;
    QCoro::Task<bool> importStatementRows(QList<StatementImportRow> rows, QString lineId) override;
    QCoro::Task<bool> deleteCard(model::CreditLine card) override;
    QCoro::Task<bool> setStatementPaid(model::CreditLine line, bool paid, QString statementKey) override;
    // A statement payment from `payingLineId` (none: from elsewhere); the line is remembered as the
    // card's pay-from choice.
    QCoro::Task<bool> payCardBill(model::CreditLine card, std::optional<QString> payingLineId, double amount,
                                  QString statementKey) override;
    QUrl cardArtServer() const override;
    QCoro::Task<CardArtUpload> uploadCardArt(QByteArray jpeg) override;
    model::cards::WalletPreferences walletPreferences() const override;
    void setWalletPreferences(const model::cards::WalletPreferences& before, const model::cards::WalletPreferences& after) override;

    // The data-transfer section: CSV entries and backups (AppModelDataTransfer.cpp).
    QCoro::Task<bool> importCSVEntries(QList<model::SpendingEntry> entries) override;
    QCoro::Task<std::expected<BackupExport, QString>> exportBackup(QMap<QString, QByteArray> preferences) override;
    QCoro::Task<std::expected<model::BackupArchive, QString>> readBackup(QByteArray bytes) override;
    QCoro::Task<std::expected<void, QString>> restoreBackup(model::BackupArchive archive) override;
    // The capture store the backups read and write (tests give their own).
    void setBackupCaptureStore(store::CaptureStore* capture) { m_backupCapture = capture; }

    // The asset of the current document (nothing without a store or a document).
    std::optional<model::Asset> asset(const QString& id) const override;
    QCoro::Task<bool> updateAsset(model::Asset asset) override;
    QCoro::Task<bool> saveAsset(model::Asset asset) override;
    QCoro::Task<RecordSaveResult> saveAssetEdits(QString assetId, model::RecordPatch<model::Asset> edits) override;
    QCoro::Task<RecordSaveResult> saveLotEdits(QString assetId, QString lotId, model::RecordPatch<model::AssetLot> edits) override;
    QCoro::Task<bool> saveLot(model::AssetLot lot, QString assetId) override;
    QCoro::Task<bool> deleteLot(QString lotId, QString assetId) override;
    QCoro::Task<RecordSaveResult> setFundNAV(QString assetId, double price, QDate date) override;
    QCoro::Task<bool> applyPriceUpdates(QList<model::assets::PendingUpdate> updates) override;
    QCoro::Task<> applyPriceUpdate(QString assetId) override;
    QCoro::Task<> applyAllPriceUpdates() override;
    QCoro::Task<> refreshPrices(bool force) override;
    QCoro::Task<bool> deleteAsset(model::Asset asset) override;
    QCoro::Task<TransferEditResult> editAssetTransfer(QString lineId, model::Transaction before,
                                                      model::Transaction after) override;

    QCoro::Task<bool> redeemMiles(QString lineId, model::RewardSource source, QString catalogId, double amount) override;
    QCoro::Task<bool> deleteRedemption(model::RewardRedemption redemption) override;
    QCoro::Task<bool> setLoyaltyBalance(QString catalogId, double amount) override;
    QCoro::Task<bool> setLoyaltyBalances(QList<std::pair<QString, double>> balances) override;
    QCoro::Task<bool> deleteLoyaltyBalance(QString catalogId) override;
    QCoro::Task<RecordSaveResult> saveMilesPrograms(model::CreditLine card, model::rewards::MilesSettings opened,
                                                    model::rewards::MilesSettings edited) override;

    // Toggles the month: the document decides whether it is paid now.
    QCoro::Task<bool> recordMortgagePayment(QString rowId, bool shownPaid, QString mortgageId) override;
    // Acts only while the month is as `row` shows it.
    QCoro::Task<bool> recordInstallmentPayment(model::loans::InstallmentMonthlyRow row, QString installmentId) override;
    // These two answer saved only when the change was applied, and a refusal when the mortgage is gone.
    QCoro::Task<RecordSaveResult> saveMortgageSchedule(QString mortgageId, model::RecordPatch<model::Mortgage> edits) override;
    QCoro::Task<RecordSaveResult> addMortgagePrepayment(model::MortgagePrepayment prepayment, QString mortgageId) override;
    QCoro::Task<bool> deleteMortgagePrepayment(model::MortgagePrepayment prepayment, model::Mortgage mortgage) override;
    QCoro::Task<bool> deleteMortgage(model::Mortgage mortgage) override;
    QCoro::Task<bool> saveMortgage(model::Mortgage mortgage) override;
    QCoro::Task<RecordSaveResult> saveMortgageEdits(QString mortgageId, model::RecordPatch<model::Mortgage> edits) override;
    QCoro::Task<bool> deleteInstallment(model::Installment installment) override;
    QCoro::Task<bool> saveInstallment(model::Installment installment) override;
    QCoro::Task<RecordSaveResult> saveInstallmentEdits(QString planId, model::RecordPatch<model::Installment> edits) override;

    // The id of the saved (or already saved) records, "capture-" and the capture's id; nothing when
    // nothing was saved.
    QCoro::Task<std::optional<QString>> saveCapture(model::capture::CapturedTransaction capture) override;
    // The same, for an automation call: a failure is the caller's to tell (it answers its sender),
    // never an alert in the window.
    QCoro::Task<std::optional<QString>> saveCapture(model::capture::CapturedTransaction capture,
                                                    store::AppDataStore::FailureTold told);

    QCoro::Task<bool> addCategory(QString name, model::categories::CategoryKind kind, QString iconName, qint64 colorIndex) override;
    QCoro::Task<bool> deleteCategory(QString name, model::categories::CategoryKind kind) override;
    QCoro::Task<bool> moveCategory(QString name, model::categories::CategoryKind kind, qint64 offset) override;
    QCoro::Task<bool> renameBuiltInCategory(QString key, QString name, model::categories::CategoryKind kind, QString iconName,
                                            qint64 colorIndex) override;
    QCoro::Task<bool> resetBuiltInCategory(QString key, model::categories::CategoryKind kind) override;
    QCoro::Task<bool> setCategoryCounted(QString category, model::SpendingType type, bool counted) override;
    QCoro::Task<RecordSaveResult> renameCategory(model::categories::CategoryKind kind, QString from, QString to,
                                                 QString iconName, qint64 colorIndex) override;

    // The subcategories of an expense category. Names are trimmed of spaces and tabs, a blank one
    // refused; symbols and colours are stored under the subcategory after the change is saved (and,
    // for a rename to the same name, without one).
    QCoro::Task<bool> addSubcategory(QString category, QString name, QString iconName, qint64 colorIndex) override;
    QCoro::Task<RecordSaveResult> renameSubcategory(QString category, QString from, QString to, QString iconName,
                                                    qint64 colorIndex) override;
    QCoro::Task<bool> deleteSubcategory(QString category, QString name) override;
    // The list in the given order, as long as it still holds the same names.
    QCoro::Task<bool> saveSubcategoryOrder(QString category, QList<QString> order) override;

    QCoro::Task<bool> setExcludedCategories() override;
    QCoro::Task<bool> countCategoriesAgain(QList<QString> categories, model::SpendingType type) override;
    QCoro::Task<bool> resetExcludedCategories() override;
    // ==== end of wallet, rewards, assets, loans, capture, cards and categories ====================

    // ---- Document changes: card transactions, entries, bills, budgets and goals -------------------
    // Each operation settles whatever depends on the clock, on chance or on the exchange rates
    // (ids, day keys, creation stamps, rates, texts) when it is called, before it waits for its
    // turn, and hands one change of the whole document to applyChange; the change decides
    // everything that depends on the document when it runs. Their only answer is the Boolean: a
    // refused commit leaves its reason in the store's saveError.
    QCoro::Task<RecordSaveResult> saveCardTransaction(model::transactions::CardTransactionDraft draft) override;
    QCoro::Task<RecordSaveResult> saveSpendingEntry(model::spending::SpendingEntryDraft draft) override;
    QCoro::Task<bool> setReimbursementDestination(model::transactions::ReimbursementDestination destination, QString transactionId,
                                                  QString lineId) override;
    QCoro::Task<bool> deleteCardTransaction(QString transactionId, QString lineId) override;
    QCoro::Task<bool> deleteSpendingEntry(QString entryId) override;
    QCoro::Task<bool> deleteDisplayedEntry(model::transactions::TransactionTarget target) override;

    // Marks the bill's current period paid with its payment record, or, when the bill as shown is
    // paid for it, takes both back.
    QCoro::Task<bool> recordBillPayment(model::Bill bill) override;
    QCoro::Task<bool> saveBill(model::Bill bill) override;
    QCoro::Task<RecordSaveResult> saveBillEdits(QString billId, model::RecordPatch<model::Bill> edits) override;
    // A reminder's "mark paid": "bill:" and a bill's id, or "card:" and a line's id.
    QCoro::Task<bool> markItemPaid(QString itemKey, QString due = {}) override;
    QCoro::Task<bool> deleteBill(model::Bill bill) override;

    // The overall and category budgets of the period of `cycle` that starts on `periodStart`.
    QCoro::Task<bool> setBudget(model::budgets::BudgetCycle cycle, QString periodStart, std::optional<double> overallAmount,
                                QHash<QString, double> amounts, QList<QString> categories) override;

    QCoro::Task<bool> deleteGoal(model::Goal goal) override;
    QCoro::Task<bool> saveGoal(model::Goal goal) override;
    QCoro::Task<RecordSaveResult> saveGoalEdits(QString goalId, model::RecordPatch<model::Goal> edits) override;
    QCoro::Task<RecordSaveResult> recordGoalMoney(model::goals::GoalMoney money) override;
    QCoro::Task<bool> deleteGoalEntry(QString goalId, QString entryId) override;

    // The capture inbox keeps a record per confirmed capture under the id of the transaction or
    // entry it became; deleting that record drops it. The capture area registers how.
    void setCaptureRecordRemover(std::function<void(const QString& recordId)> remove)
    {
        m_outsideEffects.removeCaptureRecord = std::move(remove);
    }

    // The calendar the changes read (tests pin it).
    void setClockForTesting(const model::calendar::Clock& clock) { m_clock = clock; }

    // ---- Account and security (all but the cancellation fail with the guard's error first) ------
    Result<void> requireSignedIn() const override;
    QCoro::Task<Result<void>> changeUsername(QString username) override;
    QCoro::Task<Result<EmailChangeRequest>> changeEmail(QString newEmail, QString password) override;
    QCoro::Task<Result<void>> confirmEmailChange(QString requestId, QString oldCode, QString newCode) override;
    QCoro::Task<Result<void>> resendEmailChangeCode(QString requestId) override;
    // Never fails: a cancellation that does not reach the server changes nothing here.
    QCoro::Task<> cancelEmailChange(QString requestId) override;
    QCoro::Task<Result<void>> changePassword(QString currentPassword, QString newPassword) override;
    QCoro::Task<Result<QList<AccountSession>>> listSessions() override;
    QCoro::Task<Result<void>> revokeSession(AccountSession session) override;
    QCoro::Task<Result<void>> deleteAccount(std::optional<QString> password, std::optional<QString> identityToken) override;

    // ---- Household and inbox ---------------------------------------------------------------------
    QCoro::Task<Result<std::pair<std::optional<HouseholdInfo>, std::optional<PendingInvite>>>> loadHousehold() override;
    QCoro::Task<Result<PendingInvite>> createHouseholdInvite() override;
    QCoro::Task<Result<HouseholdInfo>> joinHousehold(QString code) override;
    QCoro::Task<Result<LeaveOutcome>> leaveHousehold(bool discardPending) override;
    QCoro::Task<bool> setSharing(model::SharingCategory category, bool enabled) override;
    QCoro::Task<Result<QList<AccountNotification>>> loadNotifications() override;
    QCoro::Task<Result<void>> markNotificationsRead(QList<qint64> ids) override;
    QCoro::Task<Result<void>> deleteNotification(qint64 id) override;
    QCoro::Task<Result<void>> sendFeedback(QString message, SupportKind kind) override;

    // ==== Shell: guards, navigation and window state ===============================================
    // (AppModelNavigation.cpp, AppModelSession.cpp)

    // The services the shell hands work to that arrive with later parts of the application; each
    // left empty does nothing.
    struct ShellServices {
        // Replaces the pending reminders; the partner is the one whose records the document holds.
        std::function<void(const model::AppData&, const std::optional<model::SyncPartnerRef>&)> scheduleReminders;
        std::function<void()> resetReminders;                           // removes pending and delivered ones
        std::function<void()> scheduleWidgetSnapshot;
        std::function<void()> clearWidgetSnapshot;                      // snapshot file and picture folders
        std::function<void()> forgetWidgetDocument;                     // the builder's last document: empty
        std::function<void()> resetCardArt;
        std::function<void()> removeAdminNotifications;
        std::function<void()> bringToFront;                             // raise and activate the main window
        std::function<void()> clearCopiedCardDetails;                   // the pasteboard, while it holds them
    };
    void setShellServices(ShellServices services) { m_services = std::move(services); }
    // What every store this model makes hands to the application's shared services.
    const std::shared_ptr<store::StoreEffects>& storeEffects() const { return m_effects; }
    // Where the widget export hands in its hooks: the product's effects; none with the caller's.
    WidgetSnapshotFeed* widgetSnapshotFeed() const { return m_widgetSnapshotFeed; }

    bool isDemo() const override { return m_isDemo; }
    void setDemo(bool demo) override;
    // The app lock; while locked, nothing may change the document.
    bool isLocked() const override { return m_isLocked; }
    void setLocked(bool locked) override;
    // Whether the document may change now: someone is signed in (or demonstration data are shown)
    // and, outside demonstration mode, the app lock is open.
    bool canEdit() const override;
    // Signed in: demonstration mode, or an authenticated account on the session.
    bool isSignedIn() const override;
    std::optional<SignedInAccount> signedInAccount() const override;
    // The administrator flag of the account (or the demonstration flag for it).
    bool isAdminUser() const override;
    bool demoAdmin() const override { return m_demoAdmin; }
    void setDemoAdmin(bool value) override;

    // The app lock. It locks only while enabled (it is switched on in the security settings); the
    // reset opens it.
    bool isLockEnabled() const override;
    // Without an attached lock: the plain flag (tests).
    void setLockEnabled(bool enabled) { m_lockEnabled = enabled; }
    // The application's lock, which asks the computer's owner. Once attached, locking, opening and
    // the locked state are the lock's, and the model follows it; it must outlive the model.
    void attachAppLock(AppLock* lock);
    AppLockControl* appLock() const override;
    void lockApp() override;
    void resetLock() override;
    // Locks now (outside demonstration mode) and closes what is open when the lock engaged.
    void applyLockState() override;

    // The page of the main window; it starts from "mac.startPage" (credit cards when that names no
    // page). `setPage` is the sidebar's plain binding; `showPage` checks the guards first.
    Page page() const override { return m_page; }
    void setPage(Page page) override;
    void showPage(Page page) override;
    static Page startPage();

    const std::optional<AdminPage>& adminPage() const override { return m_adminPage; }
    void setAdminPage(std::optional<AdminPage> page) override;
    void openAdminConsole(AdminPage page) override;
    void prepareAdminConsole() override;

    const std::optional<QString>& spendingPeriod() const override { return m_spendingPeriod; }
    void setSpendingPeriod(std::optional<QString> period) override;
    bool showAddTransaction() const override { return m_showAddTransaction; }
    void setShowAddTransaction(bool show) override;
    const std::optional<app::AddForm>& addForm() const override { return m_addForm; }
    void setAddForm(std::optional<app::AddForm> form) override;
    const std::optional<model::CreditLine>& editingCard() const override { return m_editingCard; }
    void setEditingCard(std::optional<model::CreditLine> card) override;
    const std::optional<model::Asset>& editingAsset() const override { return m_editingAsset; }
    void setEditingAsset(std::optional<model::Asset> asset) override;
    const std::optional<CaptureRequest>& capture() const override { return m_capture; }
    void setCapture(std::optional<CaptureRequest> capture) override;
    const std::optional<SheetRoute>& sheet() const override { return m_sheet; }
    // A sheet with the identity of the one shown keeps it; another identity replaces it.
    void setSheet(std::optional<SheetRoute> sheet) override;
    const std::optional<QString>& focusCardID() const override { return m_focusCardID; }
    void setFocusCardID(std::optional<QString> id) override;
    const std::optional<PendingBudgetPeriod>& pendingBudgetPeriod() const override { return m_pendingBudgetPeriod; }
    void setPendingBudgetPeriod(std::optional<PendingBudgetPeriod> pending) override
    {
        m_pendingBudgetPeriod = std::move(pending);
    }
    const std::optional<QString>& focusLoanID() const override { return m_focusLoanID; }
    void setFocusLoanID(std::optional<QString> id) override;
    const std::optional<QString>& adminSelectedUser() const override { return m_adminSelectedUser; }
    void setAdminSelectedUser(std::optional<QString> id) override;
    SettingsSection settingsSection() const override { return m_settingsSection; }
    void setSettingsSection(SettingsSection section) override;
    // The action that brings up the settings window on `settingsSection` (stored by the root view).
    void setOpenSettings(std::function<void()> open) override { m_openSettings = std::move(open); }
    void openSettings() const override;
    // The main window's start-up task has run (a plain flag).
    bool started() const override { return m_started; }
    void setStarted(bool value) override { m_started = value; }

    // Closes every transient surface: sheets, forms, editors, the capture, focus and selection.
    void closeTransientState() override;
    // A capture from the clipboard: its text when it holds more than blanks, else its image, else
    // an empty capture.
    void logFromClipboard() override;
    // Rebuilds the local reminders from the current document.
    void rescheduleReminders() override;
    // Opens the add-transaction form when the widget left the request (the request is consumed
    // even when the form cannot open now).
    void openPendingAddExpense() override;

    // The widget's links ("pennrook-widget://open/bills") and the routes of notifications and of
    // the first-step question. A link waits in the openings, as a reminder's click does, until the
    // session check has ended and the account's document is loaded and may be shown; it is
    // dropped only when no account can be opened.
    void openURL(const QUrl& url) override;
    // What this start or a later one was given: its links of the scheme open in order; anything
    // else is ignored.
    void openArguments(const QStringList& arguments) override;
    // Where everything the desktop asks to open waits until it can act: links, and clicks on the
    // agent's reminders and on the application's own notifications.
    OpeningHandOver& openings() const { return *m_openings; }
    // Raises and activates the main window (when the shell gave a way to).
    void bringToFront() const override;
    void openRoute(const NotificationRoute& route) override;
    // The same without bringing the application to the front (a link has already).
    void showRoute(const NotificationRoute& route);
    QCoro::Task<bool> markPaidFromRoute(QString key, QString due = {}) override;
    const std::optional<ReminderNotice>& reminderNotice() const override { return m_reminderNotice; }
    void setReminderNotice(std::optional<ReminderNotice> notice) override;

private:
    // The product's constructor: keeps its effects as the widget snapshot feed too.
    AppModel(std::shared_ptr<AppStoreEffects> effects, server::APIClient& client, server::SessionStore& session,
             QObject* parent);
    // The page of the card's kind (credit cards when there is no such card), focused on it.
    void showCard(const QString& id);
    // The binding's three cases and the store-load task (AppModelSession.cpp).
    void releaseAccount();
    void bindAuthenticated(const server::Account& account, std::optional<QString> directory,
                           std::unique_ptr<store::EarlyCacheRead> early);
    void dropUnconfirmedAccount();
    void dropAdmin();
    static QCoro::Task<> loadStore(QPointer<AppModel> model, QPointer<store::AppDataStore> store,
                                   platform::CancellationToken cancel);
    static QCoro::Task<> reloadStore(QPointer<store::AppDataStore> store);
public:
    // Stores let go of that still exist: their work not ended, or their deletion not yet done (tests
    // wait for none before they tear down the server client and keychain the stores use).
    static int retiringStores();

private:
    // Lets go of a store: it is deleted once its pull and pushes have ended (their coroutines still
    // use it when the server answers), right away when nothing runs.
    static void retireStore(std::unique_ptr<store::AppDataStore> store);
    static QCoro::Task<> deleteWhenIdle(QPointer<store::AppDataStore> store);

    server::APIClient& m_client;
    server::SessionStore& m_session;
    SessionSignIn* m_signIn;
    std::unique_ptr<OpeningHandOver> m_openings;
    const std::shared_ptr<store::StoreEffects> m_effects;
    WidgetSnapshotFeed* m_widgetSnapshotFeed = nullptr;
    std::unique_ptr<store::AppDataStore> m_store;
    std::unique_ptr<admin::AdminConsole> m_adminConsole;
    std::unique_ptr<store::EarlyCacheRead> m_earlyCacheRead;
    platform::SharedTask<> m_bindingLoad;
    bool m_isDemo = false;
    bool m_isLocked = false;
    model::calendar::Clock m_clock = model::calendar::Clock::system();

    // Shell state.
    ShellServices m_services;
    bool m_lockEnabled = false;
    AppLock* m_appLock = nullptr;
    bool m_demoAdmin = false;
    Page m_page = Page::creditCards;
    std::optional<AdminPage> m_adminPage;
    std::optional<QString> m_spendingPeriod;
    bool m_showAddTransaction = false;
    std::optional<app::AddForm> m_addForm;
    std::optional<model::CreditLine> m_editingCard;
    std::optional<model::Asset> m_editingAsset;
    std::optional<CaptureRequest> m_capture;
    std::optional<SheetRoute> m_sheet;
    std::optional<QString> m_focusCardID;
    std::optional<QString> m_focusLoanID;
    std::optional<PendingBudgetPeriod> m_pendingBudgetPeriod;
    std::optional<QString> m_adminSelectedUser;
    std::optional<ReminderNotice> m_reminderNotice;
    SettingsSection m_settingsSection = SettingsSection::appearance;
    std::function<void()> m_openSettings;
    bool m_started = false;
    std::optional<QString> m_storeAccountKey;
    OutsideEffects m_outsideEffects = OutsideEffects::none();
    store::CaptureStore* m_backupCapture = nullptr;

    // The clock stopped at the moment an operation is called: every day key and stamp it makes
    // belongs to that moment, however long it then waits.
    model::calendar::Clock frozenClock() const;
    // Runs `change` and, when it took effect for the account that was current at the call, drops
    // the capture record kept under `recordId`.
    QCoro::Task<bool> applyDeletion(store::AppDataStore::Change change, QString recordId);
};

// The current price changes applied through the model's own operation (nothing once the model is
// gone): how a refresh in direct mode writes new values.
QCoro::Task<> applyPricesThrough(QPointer<AppModel> model);

}  // namespace pennrook::app
