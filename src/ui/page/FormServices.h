#pragma once

#include "app/AppModel.h"
#include "model/spending/SpendingEntryForm.h"
#include "ui/KitPainter.h"

#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>
#include <optional>

class QDialog;
class QPainter;
class QWidget;

namespace pennrook::features::transactions {

// A capture's provenance as the capture inbox keeps it under the id of the transaction or entry it
// became.
struct CaptureRecordView {
    QString source;  // stored value: "sms_bank", "email_bank", "notification_bank", "apple_pay", "receipt", …
    std::optional<QString> rawText;
    std::optional<QString> receiptFile;  // a bare file name in the account's receipts folder
};

// What the transaction sheets open or read that other areas own: the card transaction form, the
// asset forms, the currency picker and exchange-rate sheet, the category editor, the capture inbox
// and the card artwork. Each area fills in its part when the application starts; until then the
// sheets use a plain stand-in (a placeholder sheet, a menu of codes, a simple name sheet, no
// capture card, a card face in the line's theme colour).
struct FormServices {
    using Store = store::AppDataStore;

    std::function<QDialog*(app::AppModel&, Store&, const model::CreditLine& line,
                           const std::optional<model::Transaction>& existing, bool isPayment,
                           const std::optional<model::CardFormSeed>& seed, QWidget* parent)>
        cardTransactionForm;
    std::function<QDialog*(app::AppModel&, Store&, const model::Asset&, const model::AssetLot&, QWidget* parent)> lotForm;
    std::function<QDialog*(app::AppModel&, const model::CreditLine&, const model::Transaction&, const model::Asset&,
                           QWidget* parent)>
        plainAssetTransferForm;
    // The sheet in which the user sees a currency's daily rate and enters an own rate.
    std::function<QDialog*(app::AppModel&, const QString& code, QWidget* parent)> exchangeRateSheet;
    // The panel a currency token opens; it calls `onPick` with the chosen code.
    std::function<QWidget*(const QString& selected, app::AppModel*, bool loadsRates,
                           std::function<void(const QString&)> onPick, QWidget* parent)>
        currencyPicker;
    // The sheet that adds a custom category; it calls `onAdded` with the new name once added.
    std::function<QDialog*(app::AppModel&, bool income, std::function<void(const QString&)> onAdded, QWidget* parent)>
        addCategorySheet;
    // Whether the user works with more than one currency (the currency area also counts the codes
    // the user added by hand).
    std::function<bool(const std::optional<model::AppData>&)> usesMultipleCurrencies;
    // The capture record filed under a transaction or entry id, for the active account.
    std::function<std::optional<CaptureRecordView>(const QString& recordId)> captureRecord;
    // The active account's folder of receipt pictures; none while no account is active.
    std::function<std::optional<QString>()> receiptsFolder;
    // Draws a line's card face into `rect` (its artwork or theme).
    std::function<void(QPainter&, const QRectF&, const model::CreditLine&, const ui::PaintContext&)> paintCardFace;
};

FormServices& formServices();

// The parts with their stand-ins filled in where no area registered one.
bool usesMultipleCurrencies(const std::optional<model::AppData>& document);
std::optional<CaptureRecordView> captureRecordFor(const QString& recordId);

// A receipt picture read off the GUI thread from the folder: only a bare file name (no folder
// parts, not "." or ".."), at most 20,000,000 bytes, and data that decodes as a picture; none
// otherwise.
QCoro::Task<std::optional<QImage>> loadReceiptImage(QString folder, QString fileName);
// The same test and read, synchronously (what the worker runs).
std::optional<QImage> readReceiptImage(const QString& folder, const QString& fileName);
bool isBareFileName(const QString& name);
inline constexpr qint64 kMaxReceiptBytes = 20'000'000;

// The sheet shown where a form another area owns is not available: its title and a Done button.
QDialog* makePlaceholderSheet(const QString& title, QWidget* parent, const QString& note = {});

// The sheet's direction follows the app language at the moment it opens.
void applyLanguageDirection(QWidget* sheet);

}  // namespace pennrook::features::transactions
