/*
 * Connects the transactions area to the application: registerArea gives the registry the page, the
 * makers for the sheet routes and the add menu, and a service that offers the detail sheet and the
 * receipts folder. The registered lambdas run later, with the context and parent of that moment.
 * The new and edit sheets they return are not yet shown, so the caller has to present them, while
 * the service's openDetail goes through the open function instead.
 */
#include "features/transactions/TransactionsArea.h"

#include "interface/AreaContext.h"
#include "features/transactions/TransactionDetailSheet.h"
#include "features/transactions/TransactionSheets.h"
#include "features/transactions/TransactionsPage.h"
#include "features/transactions/TransactionsPageData.h"
#include "model/document/BackupArchive.h"
#include "interface/LocalAccountData.h"
#include "ui/page/Registry.h"
#include "ui/page/services/TransactionServices.h"
#include "ui/page/SheetHost.h"
#include "locale/Localize.h"

namespace pennrook::areas::transactions {

namespace {

using features::Registry;
using features::transactions::NewTransactionRequest;

// Rebuilds the target from its identifying fields alone: a card target keeps lineId and
// transactionId, and a target of another kind becomes a manual one with id. Anything else the
// incoming target carries is dropped.
model::transactions::TransactionTarget documentTarget(const model::transactions::TransactionTarget& target)
{
    return target.kind == model::transactions::TransactionTarget::Kind::card
               ? model::transactions::TransactionTarget::card(target.lineId, target.transactionId)
               : model::transactions::TransactionTarget::manual(target.id);
}

// The braces fill the fields by position, so the order lineID, type, isCardPayment has to match
// the declaration of NewTransactionRequest.
NewTransactionRequest documentRequest(const model::transactions::NewTransactionRequest& request)
{
    return {request.lineID, request.type, request.isCardPayment};
}

class TransactionsArea final : public features::TransactionServices {
public:
    QDialog* openDetail(app::AreaContext& app, const model::transactions::TransactionTarget& target, QWidget* parent) const override
    {
        return features::transactions::openTransactionDetailSheet(parent, app, target);
    }
    std::optional<QString> receiptsFolder() const override
    {
        // The signed-out folder holds no account's receipts.
        const std::optional<QString> directory = app::activeAccountDirectory();
        // Callers have to handle the empty result. The path is only put together here; whether the
        // folder exists is neither checked nor ensured.
        if (!directory) return std::nullopt;
        return *directory + u'/' + model::BackupArchive::receiptsFolder;
    }
};

}  // namespace

void registerArea(Registry& registry)
{
    namespace tx = features::transactions;
    // The page is the one entry here that also gets the document view; the sheet makers below
    // leave theirs unnamed and reach the document through the context.
    registry.addPage(app::Page::transactions, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new tx::TransactionsPage(context, store, parent);
    });
    // The main window's transaction sheets: the detail sheet, the edit sheet and the new-transaction
    // sheet (its own request, the window's sheet and the add menu's transaction), which picks the
    // card form or the entry form that fits.
    registry.addNewTransactionSheet([](app::AreaContext& context, app::DocumentView&, const model::transactions::NewTransactionRequest& request,
                                       QWidget* parent) -> QDialog* {
        return tx::makeNewTransactionSheet(parent, context, documentRequest(request));
    });
    registry.addSheet(app::SheetRoute::Kind::transaction, [](app::AreaContext& context, app::DocumentView&,
                                                           const app::SheetRoute& sheet, QWidget* parent) -> QDialog* {
        return tx::makeTransactionDetailSheet(parent, context, documentTarget(sheet.target));
    });
    registry.addSheet(app::SheetRoute::Kind::editTransaction, [](app::AreaContext& context, app::DocumentView&,
                                                               const app::SheetRoute& sheet, QWidget* parent) -> QDialog* {
        return tx::makeEditTransactionSheet(parent, context, documentTarget(sheet.target));
    });
    registry.addSheet(app::SheetRoute::Kind::newTransaction, [](app::AreaContext& context, app::DocumentView&,
                                                              const app::SheetRoute& sheet, QWidget* parent) -> QDialog* {
        return tx::makeNewTransactionSheet(parent, context, documentRequest(sheet.request));
    });
    // The add menu's transaction opens what Ctrl+N opens: a new expense, no card chosen.
    registry.addForm(app::AddForm::transaction,
                     [](app::AreaContext& context, app::DocumentView&, app::AddForm, QWidget* parent) -> QDialog* {
                         return tx::makeNewTransactionSheet(parent, context, {});
                     });
    // The service has no fields of its own, so one shared instance can serve every caller; it
    // looks up the active account again on each call.
    registry.provide<features::TransactionServices>(std::make_shared<TransactionsArea>());
}

}  // namespace pennrook::areas::transactions
