/*
 * Connects the card screens to the rest of the program through the registry. Registration hands
 * over factories for the wallet pages and the card forms, which run later with the context, store
 * and parent of the moment, and one service object through which other areas open card sheets or
 * draw card faces. That object keeps no state of its own, so whatever a sheet needs arrives with
 * each call.
 */
#include "features/cards/CardsArea.h"

#include "interface/AreaContext.h"
#include "interface/WindowNavigation.h"
#include "interface/CardPictures.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardFormSheet.h"
#include "features/cards/CardTransactionFormSheet.h"
#include "features/cards/DebitTransferSheet.h"
#include "features/cards/StatementReaders.h"
#include "features/cards/WalletPage.h"
#include "ui/page/Registry.h"
#include "ui/page/services/CardServices.h"

namespace pennrook::areas::cards {

namespace {

using features::Registry;
using model::CreditLineType;

// The wallet's face (its picture when the wallet already holds it in memory, else its colours),
// filling `rect` inside the caller's clip: a thumbnail rounds itself like a card, a larger card that
// shows the face behind its texts (the assets page's wallets) keeps its own corners.
void paintWalletFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line, const ui::PaintContext&)
{
    features::paintCardFace(painter, rect, line, app::CardPictures::cachedImage(line));
}

// Callers reach this class through the CardServices interface alone, as the class itself is local
// to this file. Its methods are const and there are no fields, so a single shared instance can
// serve every caller.
class CardsArea final : public features::CardServices {
public:
    QDialog* transactionForm(app::AreaContext& app, app::DocumentView& store, const model::CreditLine& line,
                             const std::optional<model::Transaction>& existing, bool isPayment,
                             const std::optional<model::spending::CardFormSeed>& seed, QWidget* parent) const override
    {
        return features::makeCardTransactionFormSheet(app, store, line, existing, isPayment, seed, parent);
    }
    QDialog* cardForm(app::AreaContext& app, const std::optional<model::CreditLine>& line, QWidget* parent) const override
    {
        return features::makeCardFormSheet(app, line, CreditLineType::creditCard, false, parent);
    }
    void paintFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line,
                   const ui::PaintContext& context) const override
    {
        paintWalletFace(painter, rect, line, context);
    }
    QWidget* faceView(const model::CreditLine& line, QWidget* parent) const override
    {
        return new features::CardFaceView(line, parent);
    }
    QDialog* debitTransferSheet(app::AreaContext& app, app::DocumentView& store, QList<model::CreditLine> cards,
                                QWidget* parent) const override
    {
        // The context holds plain pointers to the caller's objects, so both must outlive any use
        // the sheet makes of them.
        features::CurrencyViewContext context;
        context.app = &app;
        context.store = &store;
        return new features::DebitTransferSheet(context, std::move(cards), std::nullopt, std::nullopt, std::nullopt,
                                                parent);
    }
};

}  // namespace

void registerArea(Registry& registry)
{
    using model::cards::WalletKind;
    using features::WalletPage;
    // Assigned, not appended: a list of readers set earlier is replaced.
    features::StatementImportSheet::readers() = features::onDeviceStatementReaders();
    // The factory captures the kind by value because it runs after the loop has ended; a reference
    // would dangle by then.
    for (const WalletKind kind : {WalletKind::credit, WalletKind::debit, WalletKind::other})
        registry.addPage(WalletPage::pageOf(kind),
                         [kind](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
                             return new WalletPage(store, kind, context, parent);
                         });
    registry.addForm(app::AddForm::card,
                     [](app::AreaContext& context, app::DocumentView&, app::AddForm, QWidget* parent) -> QDialog* {
                         // The page is read when the form opens, not at registration, so the new
                         // card's type follows the page the user is on: debit cards give a debit
                         // card, other cards give paylater, and any other page gives a credit
                         // card.
                         CreditLineType type = CreditLineType::creditCard;
                         const app::Page page = context.navigation().page();
                         if (page == app::Page::debitCards) type = CreditLineType::debitCard;
                         else if (page == app::Page::otherCards) type = CreditLineType::paylater;
                         return features::makeCardFormSheet(context, std::nullopt, type, false, parent);
                     });
    // Editing passes the stored card itself, so the current page plays no part here, unlike in the
    // add form.
    registry.addEditCardSheet([](app::AreaContext& context, const model::CreditLine& line, QWidget* parent) -> QDialog* {
        return features::makeCardFormSheet(context, line, CreditLineType::creditCard, false, parent);
    });
    // Filed under the interface type, which is the type a lookup has to use. Shared ownership
    // keeps the object alive for as long as the registry or a caller holds it.
    registry.provide<features::CardServices>(std::make_shared<CardsArea>());
}

}  // namespace pennrook::areas::cards
