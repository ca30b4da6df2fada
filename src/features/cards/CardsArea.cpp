#include "features/cards/CardsArea.h"

#include "interface/AppActions.h"
#include "interface/CardPictures.h"
#include "features/cards/CardFace.h"
#include "features/cards/CardFormSheet.h"
#include "features/cards/CardTransactionFormSheet.h"
#include "features/cards/DebitTransferSheet.h"
#include "features/cards/StatementReaders.h"
#include "features/cards/WalletPage.h"
#include "ui/page/Registry.h"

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

}  // namespace

void registerArea(Registry& registry)
{
    using model::wallet::WalletKind;
    using features::WalletPage;
    features::StatementImportSheet::readers() = features::onDeviceStatementReaders();
    for (const WalletKind kind : {WalletKind::credit, WalletKind::debit, WalletKind::other})
        registry.addPage(WalletPage::pageOf(kind),
                         [kind](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
                             auto& model = context.wholeApp();  // TRANSITIONAL
                             return new WalletPage(store, kind, model, parent);
                         });
    registry.addForm(app::AddForm::card,
                     [](app::AreaContext& context, app::DocumentView&, app::AddForm, QWidget* parent) -> QDialog* {
                         auto& model = context.wholeApp();  // TRANSITIONAL
                         CreditLineType type = CreditLineType::creditCard;
                         if (model.page() == app::Page::debitCards) type = CreditLineType::debitCard;
                         else if (model.page() == app::Page::otherCards) type = CreditLineType::paylater;
                         return features::makeCardFormSheet(model, std::nullopt, type, false, parent);
                     });
    registry.addEditCardSheet([](app::AreaContext& context, const model::CreditLine& line, QWidget* parent) -> QDialog* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return features::makeCardFormSheet(model, line, CreditLineType::creditCard, false, parent);
    });
    registry.provide(&features::transactions::FormServices::cardTransactionForm, "cardTransactionForm",
                     [](app::AppActions& model, app::DocumentView& store, const model::CreditLine& line,
                        const std::optional<model::Transaction>& existing, bool isPayment,
                        const std::optional<model::spending::CardFormSeed>& seed, QWidget* parent) {
                         return features::makeCardTransactionFormSheet(model, store, line, existing, isPayment, seed,
                                                                       parent);
                     });
    registry.provide(&features::transactions::FormServices::debitTransferSheet, "debitTransferSheet",
                     [](app::AreaContext& lent, app::DocumentView& store, QList<model::CreditLine> cards,
                        QWidget* parent) -> QDialog* {
                         features::CurrencyViewContext context;
                         context.model = &lent.wholeApp();  // TRANSITIONAL
                         context.store = &store;
                         return new features::DebitTransferSheet(context, std::move(cards), std::nullopt, std::nullopt,
                                                                 std::nullopt, parent);
                     });
    registry.provide(&features::transactions::FormServices::paintCardFace, "paintCardFace", paintWalletFace);
    registry.provide(&features::transactions::FormServices::cardForm, "cardForm",
                     [](app::AppActions& model, const std::optional<model::CreditLine>& line, QWidget* parent) -> QDialog* {
                         return features::makeCardFormSheet(model, line, CreditLineType::creditCard, false, parent);
                     });
    registry.provide(&features::transactions::FormServices::cardFaceView, "cardFaceView",
                     [](const model::CreditLine& line, QWidget* parent) -> QWidget* {
                         return new features::CardFaceView(line, parent);
                     });
}

}  // namespace pennrook::areas::cards
