#pragma once

#include "model/categories/CategoryFilter.h"
#include "model/spending/SpendingDisplay.h"
#include "model/spending/SpendingEntryForm.h"
#include "model/spending/CardFormSeed.h"
#include "model/transactions/TransactionSheetRoutes.h"
#include "ui/KitPainter.h"
#include "ui/page/CurrencyViewContext.h"

#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>
#include <optional>

class QAbstractButton;
class QDialog;
class QPainter;
class QWidget;

namespace pennrook::app {
class AppActions;
class AppLockControl;
class AreaContext;
class DocumentView;
class AppModel;
class SignIn;
}  // namespace pennrook::app
namespace pennrook::ui {
class EntrySheet;
}

namespace pennrook::features::transactions {

// A capture's provenance as the capture inbox keeps it under the id of the transaction or entry it
// became.
struct CaptureRecordView {
    QString source;  // stored value: "sms_bank", "email_bank", "notification_bank", "apple_pay", "receipt", …
    std::optional<QString> rawText;
    std::optional<QString> receiptFile;  // a bare file name in the account's receipts folder
};

// What an entry form is opened with: the entry to edit (none for a new one), the type and line a new
// entry starts from, and, from the new-transaction sheet only, the hand-over of a card expense to the
// card transaction form.
struct EntryFormSeed {
    std::optional<model::SpendingEntry> entry;
    model::SpendingType type = model::SpendingType::expense;
    std::optional<QString> lineID;
    std::function<void(const QString& lineId, const model::spending::CardFormSeed& seed)> onMoreCardOptions;
};

// The texts a spending comparison is titled with.
struct ComparisonLabels {
    QString period;                  // the shown period
    QString versus;                  // "vs Last Month" …
    std::optional<QString> previous;  // the previous period, when there is one
};

// What the areas' pages and sheets open or read that another area owns: the card transaction form
// and card faces (cards), the asset forms (assets), the currency picker, exchange-rate and holdings
// sheets (currency), the category editor and filter (categories), the entry form and comparison
// (spending), the detail sheet and receipts (transactions), the sign-in screen (login) and the lock
// screen (shell); settings reaches its card, currency, category and lock views the same way. Each is
// provided by exactly one area through the registry; the program refuses to start while one is
// missing, so a view never draws a stand-in of another area's part.
struct FormServices {
    using Document = app::DocumentView;

    std::function<QDialog*(app::AppActions&, Document&, const model::CreditLine& line,
                           const std::optional<model::Transaction>& existing, bool isPayment,
                           const std::optional<model::spending::CardFormSeed>& seed, QWidget* parent)>
        cardTransactionForm;
    std::function<QDialog*(app::AppActions&, Document&, const model::Asset&, const model::AssetLot&, QWidget* parent)> lotForm;
    std::function<QDialog*(app::AppActions&, const model::CreditLine&, const model::Transaction&, const model::Asset&,
                           QWidget* parent)>
        plainAssetTransferForm;
    // The sheet in which the user sees a currency's daily rate and enters an own rate.
    std::function<QDialog*(app::AppActions&, const QString& code, QWidget* parent)> exchangeRateSheet;
    // The panel a currency token opens; it calls `onPick` with the chosen code.
    std::function<QWidget*(const QString& selected, app::AppActions*, bool loadsRates,
                           std::function<void(const QString&)> onPick, QWidget* parent)>
        currencyPicker;
    // A currency picker in a popup window (child of `parent`) that opens under `anchor` whenever it
    // is clicked; it hides before a pick is reported to `onPick`, which runs in `receiver`'s context.
    std::function<QWidget*(QAbstractButton* anchor, QWidget* parent, const QString& selected,
                           CurrencyViewContext context, bool loadsRates, QObject* receiver,
                           std::function<void(const QString&)> onPick)>
        attachCurrencyPicker;
    // The sheet of the currencies the user holds, shown over `parent` (it closes itself).
    std::function<QDialog*(app::AppActions&, Document&, QWidget* parent)> openCurrencyHoldings;
    // The sheet that adds a custom category; it calls `onAdded` with the new name once added.
    std::function<QDialog*(app::AppActions&, bool income, std::function<void(const QString&)> onAdded, QWidget* parent)>
        addCategorySheet;
    // The sheet that picks the categories the transactions page counts, over the period's entries
    // (and, on request, every entry); not yet shown.
    std::function<QDialog*(app::AppActions*, QList<model::categories::CategoryFilterEntry> periodEntries,
                           std::function<QList<model::categories::CategoryFilterEntry>()> allEntries, const QString& periodLabel,
                           model::SpendingType kind, QWidget* parent)>
        categoryFilterSheet;
    // Whether the user works with more than one currency (the currency area also counts the codes
    // the user added by hand).
    std::function<bool(const std::optional<model::AppData>&)> usesMultipleCurrencies;
    // The manual entry form, not yet shown.
    std::function<QDialog*(QWidget* parent, app::AppActions&, EntryFormSeed seed)> entryForm;
    // The comparison of a period's entries with the previous period's, shown.
    std::function<QDialog*(QWidget* parent, app::AppActions&, QList<model::spending::SpendingDisplayEntry> entries,
                           QList<model::spending::SpendingDisplayEntry> previous, model::SpendingType type,
                           ComparisonLabels labels)>
        openComparison;
    // The transfer sheet between the user's debit cards `cards`, from the first to the second;
    // not yet shown.
    std::function<QDialog*(app::AreaContext&, Document&, QList<model::CreditLine> cards, QWidget* parent)>
        debitTransferSheet;
    // A transaction's detail sheet, shown.
    std::function<QDialog*(QWidget* parent, app::AppActions&, const model::TransactionTarget&)> openTransactionDetail;
    // The capture record filed under a transaction or entry id, for the active account. Optional:
    // until there is a capture inbox, no record has one.
    std::function<std::optional<CaptureRecordView>(const QString& recordId)> captureRecord;
    // The active account's folder of receipt pictures; none while no account is active.
    std::function<std::optional<QString>()> receiptsFolder;
    // Draws a line's card face filling `rect` (its artwork or theme), inside the painter's clip and
    // without corners of its own.
    std::function<void(QPainter&, const QRectF&, const model::CreditLine&, const ui::PaintContext&)> paintCardFace;
    // The sign-in screen over the session.
    std::function<QWidget*(app::SignIn&, QWidget* parent)> loginScreen;
    // The card form that edits `line`, or adds a credit card without one; not yet shown.
    std::function<QDialog*(app::AppActions&, const std::optional<model::CreditLine>& line, QWidget* parent)> cardForm;
    // A line's card face as a small widget (its artwork, else its theme).
    std::function<QWidget*(const model::CreditLine&, QWidget* parent)> cardFaceView;
    // The exchange-rate sheet over a caller's own currency context (its price service and rates);
    // not yet shown.
    std::function<ui::EntrySheet*(const CurrencyViewContext&, const QString& code, QWidget* parent)>
        exchangeRateSheetIn;
    // The currency picker over a caller's own currency context; it calls `onPick` with the chosen code.
    std::function<QWidget*(const QString& selected, const CurrencyViewContext&, bool loadsRates,
                           std::function<void(const QString&)> onPick, QWidget* parent)>
        currencyPickerIn;
    // The editor of the categories and their order, as settings shows it.
    std::function<QWidget*(app::AppActions*, QWidget* parent)> categoryManager;
    // The app lock's screen, asking for the owner's confirmation as soon as it shows.
    std::function<QWidget*(app::SignIn&, app::AppLockControl&, QWidget* parent)> lockScreen;
    // The widgets page of the settings window (the widget export).
    std::function<QWidget*(app::AppActions&, QWidget* parent)> widgetsSettings;
};

// The services of the active registry (see Registry).
const FormServices& formServices();

// The currency area's popup picker under `anchor` (see FormServices::attachCurrencyPicker).
QWidget* attachCurrencyPicker(QAbstractButton* anchor, QWidget* parent, const QString& selected,
                              CurrencyViewContext context, bool loadsRates, QObject* receiver,
                              std::function<void(const QString&)> onPick);

// Whether the user works with more than one currency, by the currency area's rule.
bool usesMultipleCurrencies(const std::optional<model::AppData>& document);
// The capture record filed under an id; none where there is no capture inbox.
std::optional<CaptureRecordView> captureRecordFor(const QString& recordId);

// A receipt picture read off the GUI thread from the folder: only a bare file name (no folder
// parts, not "." or ".."), at most 20,000,000 bytes, and data that decodes as a picture; none
// otherwise.
QCoro::Task<std::optional<QImage>> loadReceiptImage(QString folder, QString fileName);
// The same test and read, synchronously (what the worker runs).
std::optional<QImage> readReceiptImage(const QString& folder, const QString& fileName);
bool isBareFileName(const QString& name);
inline constexpr qint64 kMaxReceiptBytes = 20'000'000;

// The sheet's direction follows the app language at the moment it opens.
void applyLanguageDirection(QWidget* sheet);

}  // namespace pennrook::features::transactions
