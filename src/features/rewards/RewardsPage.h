#pragma once

#include "model/rewards/RewardsOverview.h"
#include "ui/page/PageFrame.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>
#include <optional>

class QMenu;
class QVBoxLayout;

namespace pennrook::app {
class AppEvents;
class RewardActions;
class WindowNavigation;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::ui {
class PNCapsuleButton;
}

namespace pennrook::features {
class WalletDetailRow;
}

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::rewards {

class RewardCardRow;
class SummaryTileContent;

// The sheets the rewards page opens that have no route of the main window. Each makes its sheet
// for a card (an empty id: the user picks the card, or the sheet is not about one card) under a
// parent; an opener left empty hides whatever would open it.
struct RewardsSheetOpeners {
    using Opener = std::function<QDialog*(app::RewardActions&, app::AppEvents&, app::DocumentView&,
                                          const CardServices* cards, const QString& lineId, QWidget* parent)>;
    Opener redeemMiles;
    Opener loyaltyBalances;
    Opener redemptionHistory;
};

// The page of card perks: the annual fees, the cashback and the loyalty balances over the list of
// cards that earn points or cashback or carry a fee, nearest fee first. It reads the document and
// changes nothing itself: its rows open the card, its editor, its miles programmes and the rewards
// sheets.
class RewardsPage : public PageScaffold {
    Q_OBJECT
public:
    // `cards` draws the card faces of the rows and of the sheets the page opens.
    RewardsPage(app::RewardActions& rewards, app::WindowNavigation& navigation, app::AppEvents& events,
                app::DocumentView& store, const CardServices* cards, RewardsSheetOpeners openers = {},
                QWidget* parent = nullptr);

    // The page's own sheet: "redeem-" and the card's id (none: the user picks the card), "history"
    // or "loyalty". Opening another one replaces the one shown.
    void openRedeem(const std::optional<QString>& lineId);
    void openLoyalty();
    void openHistory();
    QString sheetIdentifier() const;
    QDialog* sheet() const { return m_sheet; }

    // The menu of a listed card, as a right click shows it.
    QMenu* makeCardMenu(const model::CreditLine& line, QWidget* parent);

    bool showsEmptyState() const { return m_emptyShown; }
    ui::PNCapsuleButton* redeemButton() const { return m_redeem; }
    SummaryTileContent* feesTile() const { return m_fees; }
    SummaryTileContent* cashbackTile() const { return m_cashback; }
    WalletDetailRow* loyaltyRow() const { return m_loyaltyRow; }
    WalletDetailRow* historyRow() const { return m_historyRow; }
    QList<RewardCardRow*> cardRows() const { return m_rows; }

    // Redraws from the document.
    void refresh();

private:
    QWidget* buildSummary(const QList<model::rewards::RewardCard>& cards, bool earning);
    QWidget* buildLoyaltyBlock();
    QWidget* buildCardList(const QList<model::rewards::RewardCard>& cards);
    void present(const QString& identifier, const RewardsSheetOpeners::Opener& opener, const QString& lineId);

    app::RewardActions& m_rewards;
    app::WindowNavigation& m_navigation;
    app::AppEvents& m_events;
    app::DocumentView& m_store;
    const CardServices* m_cards;
    RewardsSheetOpeners m_openers;
    ui::PNCapsuleButton* m_redeem = nullptr;
    QWidget* m_body = nullptr;
    SummaryTileContent* m_fees = nullptr;
    SummaryTileContent* m_cashback = nullptr;
    WalletDetailRow* m_loyaltyRow = nullptr;
    WalletDetailRow* m_historyRow = nullptr;
    QList<RewardCardRow*> m_rows;
    bool m_emptyShown = false;
    QPointer<QDialog> m_sheet;
    QString m_sheetIdentifier;
};

}  // namespace pennrook::features::rewards
