#pragma once

#include "interface/Page.h"
#include "features/cards/CardInspector.h"
#include "features/cards/WalletGrid.h"
#include "features/cards/WalletPanels.h"
#include "features/cards/WalletStacks.h"
#include "ui/page/CurrencyViewContext.h"
#include "ui/page/PageFrame.h"
#include "model/document/CreditLine.h"
#include "model/cards/WalletOrder.h"
#include "ui/controls/GlassControls.h"

#include <QtCore/QPointer>
#include <QtGui/QPixmap>

#include <memory>
#include <optional>

class QDialog;

namespace pennrook::app {
class AreaContext;
}
class QMenu;
class QVBoxLayout;

namespace pennrook::ui {
class Columns;
class GlassSegmented;
}  // namespace pennrook::ui

namespace pennrook::features {

class CardInspector;
class DormantCardsBanner;
class WalletCardGrid;
class WalletCardStack;
class WalletGlassMenu;
class WalletRowButton;
class WalletStatsTile;
class WalletStatsTransition;

// The page of one wallet kind: its lines in the remembered order as a stack of cards beside the
// current card's inspector, or as a grid whose cards open their inspector in a sheet; the stats of
// the lines, the notice of idle reward cards, the transfer between debit cards, and the ways to add
// a card or a cash wallet. The page owns the selection; every drawing only reports a choice.
class WalletPage : public PageScaffold {
    Q_OBJECT
public:
    enum class State { firstCard, noCardOfKind, stack, grid };
    enum class Sheet { transfer, addCard, addCash, gridDetail };

    WalletPage(app::DocumentView& store, model::cards::WalletKind kind, app::AreaContext& app, QWidget* parent = nullptr);

    model::cards::WalletKind kind() const { return m_kind; }
    QList<model::CreditLine> lines() const;
    std::optional<model::CreditLine> selectedLine() const;
    std::optional<QString> selectedID() const { return m_selectedID; }
    void select(const QString& id);
    void applyFocus();
    bool canTransfer() const;
    QList<model::CreditLine> transferCards() const;
    model::cards::WalletDisplay display() const;
    void setDisplay(model::cards::WalletDisplay display);
    State state() const;

    const model::cards::WalletPreferences& preferences() const { return m_prefs; }
    void setSort(model::cards::WalletSort sort);
    void setStyle(model::cards::CardStackStyle style);
    void setStatsHidden(bool hidden);

    void showSheet(Sheet sheet);
    QDialog* sheet(Sheet sheet) const;

    // What the page shows now (none where the state has no such part).
    CardInspector* inspector() const { return m_inspector; }
    WalletCardStack* cardStack() const { return m_stack; }
    WalletCardGrid* cardGrid() const { return m_grid; }
    WalletStatsTile* statsTile() const { return m_stats; }
    // How many times the page was made again (for tests): a change that leaves everything the page
    // shows as it was makes nothing again.
    int refreshes() const { return m_refreshes; }
    DormantCardsBanner* dormantBanner() const { return m_banner; }
    WalletRowButton* transferRow() const { return m_transferRow; }
    WalletRowButton* showStatsRow() const { return m_showStatsRow; }
    WalletGlassMenu* sortMenu() const { return m_sortMenu; }
    // The stats tile coming in or going out, while it moves (none once it has settled).
    WalletStatsTransition* statsTransition() const { return m_statsTransition; }
    ui::GlassSegmented* layoutSwitch() const { return m_layoutSwitch; }

    static app::Page pageOf(model::cards::WalletKind kind);

    // Draws the page again from the store's document, its figures and the preferences (it does so
    // by itself whenever one of them changes).
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The show-stats row and the eye button: the tile comes in or goes out with a spring.
    void toggleStats(bool hidden);
    // Keeps the choices changed since `before` among the preferences and draws the page again.
    void keepChoices(const model::cards::WalletPreferences& before);
    void finishMotionIfReduced();
    void rebuildHeader();
    void rebuildBody();
    QWidget* buildSideColumn(QWidget* parent, bool grid);
    QWidget* buildFirstCard(QWidget* parent);
    QWidget* buildNoCardOfKind(QWidget* parent);
    CurrencyViewContext context() const;
    model::CreditLineFigures figures() const;
    // The reward cards left idle, kept with the account's figures.
    QList<model::cards::DormantCardAlert> dormantAlerts() const;
    // The line of `id` as the document holds it now, else `line` itself.
    model::CreditLine currentLine(const model::CreditLine& line) const;

    // Everything the header and the body are made from, but the cards' transactions, whose share
    // of it is in the figures; what the inspector shows it follows by itself.
    struct Shown;
    struct MadeFrom;
    Shown shownNow() const;
    // The state with `shown` as the page's lines.
    State stateWith(const QList<model::CreditLine>& shown) const;

    app::DocumentView& m_store;
    model::cards::WalletKind m_kind;
    app::AreaContext& m_app;
    model::cards::WalletPreferences m_prefs;
    std::optional<QString> m_selectedID;
    WalletAmountMemoryRef m_amounts;
    // The tile's picture to go out with, or true to bring the tile in, on the next rebuild.
    std::optional<QPixmap> m_statsLeaving;
    bool m_statsEntering = false;
    QPointer<WalletStatsTransition> m_statsTransition;
    QPointer<QDialog> m_sheets[4];

    QWidget* m_bodyHost;
    QVBoxLayout* m_bodyLayout;
    QPointer<QWidget> m_body;
    QPointer<CardInspector> m_inspector;
    QPointer<WalletCardStack> m_stack;
    QPointer<WalletCardGrid> m_grid;
    QPointer<WalletStatsTile> m_stats;
    QPointer<DormantCardsBanner> m_banner;
    QPointer<WalletRowButton> m_transferRow;
    QPointer<WalletRowButton> m_showStatsRow;
    QPointer<WalletGlassMenu> m_sortMenu;
    QPointer<ui::GlassSegmented> m_layoutSwitch;
    QMenu* m_menu;
    bool m_refreshing = false;
    int m_refreshes = 0;
    // What the page was last made from.
    std::shared_ptr<const MadeFrom> m_madeFrom;
};


}  // namespace pennrook::features
