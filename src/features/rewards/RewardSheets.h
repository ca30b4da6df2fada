#pragma once

#include <QtCore/QString>

class QDialog;
class QWidget;

namespace pennrook::app {
class AppEvents;
class RewardActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::rewards {

// The rewards sheets, made for the page that opens them and for the main window's sheet routes.
// Each is window-modal, deletes itself when closed and is not yet shown; `cards` draws the card
// faces.

// Redeems a card's points or cashback into miles, starting from `lineId` when it can be redeemed
// (any card when empty); a notice when no card has a programme and something to redeem.
QDialog* makeRedeemMilesSheet(app::RewardActions& rewards, app::AppEvents& events, app::DocumentView& store,
                              const CardServices* cards, const QString& lineId, QWidget* parent);
// The miles programmes of one card; a notice when the card is not in the document.
QDialog* makeMilesProgramsSheet(app::RewardActions& rewards, app::AppEvents& events, app::DocumentView& store,
                                const CardServices* cards, const QString& lineId, QWidget* parent);
// The airline-miles and hotel-points balances.
QDialog* makeLoyaltyBalancesSheet(app::RewardActions& rewards, app::AppEvents& events,
                                  app::DocumentView& store, QWidget* parent);
// The editor of one programme's balance.
QDialog* makeLoyaltyBalanceEditor(app::RewardActions& rewards, app::AppEvents& events,
                                  app::DocumentView& store, const QString& programId,
                                  QWidget* parent);
// Every redemption by day, with delete.
QDialog* makeRedemptionHistorySheet(app::RewardActions& rewards, app::AppEvents& events,
                                    app::DocumentView& store, QWidget* parent);

}  // namespace pennrook::features::rewards
