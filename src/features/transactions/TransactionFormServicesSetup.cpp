/*
 * Connects the transaction forms to the sheets, pickers and card painter that live in other
 * features, by filling the function slots of the shared formServices() object. The forms call
 * through those slots, so registration has to run before a form relies on one. Registering again
 * simply assigns the same slots anew. The adapters above it turn the forms' plain arguments into
 * what each sheet expects and pass a picked currency or an added category back through a callback.
 */
#include "features/transactions/TransactionFormServicesSetup.h"

#include "app/cardart/CardArtCache.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardTransactionFormSheet.h"
#include "features/categories/CategoryEditSheet.h"
#include "features/currency/CurrencyPicker.h"
#include "features/currency/ExchangeRateSheet.h"
#include "features/transactions/TransactionFormServices.h"
#include "model/categories/CategoryChanges.h"
#include "model/categories/CategoryIconChoices.h"
#include "model/currency/CurrencyLists.h"
#include "model/BackupArchive.h"
#include "server/LocalAccountStorage.h"
#include "ui/KitPainter.h"
#include "ui/KitText.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>

#include <memory>

namespace pennrook::features {

namespace {

using transactions::FormServices;

// Accepts a null model and then leaves the store null too. The store is read at the moment of the
// call, so a context is built afresh for each picker or sheet.
CurrencyViewContext contextOf(app::AppModel* model)
{
    CurrencyViewContext context;
    context.model = model;
    context.store = model ? model->store() : nullptr;
    return context;
}

// The name the category was stored under goes back to the form that asked, and only while the
// editor is still open: a form closed meanwhile took the editor with it.
QCoro::Task<bool> addCategoryFromForm(QPointer<app::AppModel> model, model::CategoryKind kind, QString name,
                                      QString symbol, qint64 colorIndex,
                                      std::function<void(const QString&)> onAdded,
                                      std::shared_ptr<QPointer<QDialog>> editor)
{
    // The model is held weakly because the save may start after it has gone; that counts as a
    // failed save.
    if (!model) co_return false;
    // Taken before the call below, which moves the name away.
    const QString stored = model::CategoryChanges::trimmedName(name);
    const bool added = co_await model->addCategory(std::move(name), kind, std::move(symbol), colorIndex);
    if (!added) co_return false;
    // The editor is looked at after the wait, since it may have been destroyed meanwhile. The
    // result is still true in that case, because the category was added even though nobody is
    // told.
    if (*editor && onAdded) onAdded(stored);
    co_return true;
}

QDialog* addCategorySheet(app::AppModel& model, bool income, std::function<void(const QString&)> onAdded,
                          QWidget* parent)
{
    // The save handler must exist before the sheet it refers to, so both share this holder, which
    // is filled once the sheet is built. Capturing a plain QPointer would copy it while still
    // null, and onAdded would never run.
    auto editor = std::make_shared<QPointer<QDialog>>();
    categories::CategoryEditSheet::Inputs inputs;
    inputs.title = ui::kitText(QStringLiteral("categories.addCategory"));
    inputs.initialIcon = model::fallbackCategoryIcon();
    const auto kind = income ? model::CategoryKind::income : model::CategoryKind::expense;
    inputs.onSave = [target = QPointer<app::AppModel>(&model), kind, onAdded = std::move(onAdded),
                     editor](QString name, QString symbol, qint64 colorIndex) {
        // onAdded is copied, not moved, so a second save after a failed one still has it. The
        // coroutine takes its arguments by value and does not depend on this lambda outliving the
        // wait.
        return addCategoryFromForm(target, kind, std::move(name), std::move(symbol), colorIndex, onAdded, editor);
    };
    auto* sheet = new categories::CategoryEditSheet(std::move(inputs), parent);
    *editor = sheet;
    return sheet;
}

QWidget* currencyPicker(const QString& selected, app::AppModel* model, bool loadsRates,
                        std::function<void(const QString&)> onPick, QWidget* parent)
{
    auto* picker = new CurrencyPicker(selected, contextOf(model), loadsRates, parent);
    // The picker is also the context object, so the connection and the callback it holds end with
    // it.
    QObject::connect(picker, &CurrencyPicker::picked, picker, [onPick = std::move(onPick)](const QString& code) {
        if (onPick) onPick(code);
    });
    return picker;
}

std::optional<QString> receiptsFolder()
{
    // The signed-out folder holds no account's receipts.
    if (!server::LocalAccountStorage::activeAccountKey()) return std::nullopt;
    return server::LocalAccountStorage::accountDirectory() + u'/' + model::BackupArchive::receiptsFolder;
}

// The wallet's face (its picture when the wallet already holds it in memory, else its colours),
// in the rounded shape of the sheets' thumbnails.
void paintWalletFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line, const ui::PaintContext&)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double corner = rect.width() * ui::DesignTokens::card::cornerRatio;
    // Intersecting keeps a clip the caller has already set, such as a scrolled area; the default
    // operation would replace it.
    painter.setClipPath(ui::paint::continuousRect(rect, corner), Qt::IntersectClip);
    // Passing a picture instead of a paint context selects a different function from the forms'
    // paintCardFace, so the call does not come back through this slot.
    paintCardFace(painter, rect, line, app::CardArtCache::cachedImage(line));
    painter.restore();
}

}  // namespace

void registerTransactionFormServices()
{
    // Has to be a reference: the slots are written into the shared object, and a copy would be
    // lost on return.
    FormServices& services = transactions::formServices();
    services.cardTransactionForm = [](app::AppModel& model, store::AppDataStore& store, const model::CreditLine& line,
                                      const std::optional<model::Transaction>& existing, bool isPayment,
                                      const std::optional<model::CardFormSeed>& seed, QWidget* parent) {
        return makeCardTransactionFormSheet(model, store, line, existing, isPayment, seed, parent);
    };
    services.exchangeRateSheet = [](app::AppModel& model, const QString& code, QWidget* parent) -> QDialog* {
        return new ExchangeRateSheet(contextOf(&model), code, parent);
    };
    services.currencyPicker = currencyPicker;
    services.addCategorySheet = addCategorySheet;
    // The display codes are read on every call, so a later change to them counts without
    // registering again.
    services.usesMultipleCurrencies = [](const std::optional<model::AppData>& document) {
        return model::currencies::usesMultipleCurrencies(document, model::currencies::DisplayCodes::current());
    };
    services.receiptsFolder = receiptsFolder;
    services.paintCardFace = paintWalletFace;
}

}  // namespace pennrook::features
