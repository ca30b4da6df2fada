#pragma once

#include "model/assets/PortfolioFigures.h"
#include "features/assets/AssetCards.h"
#include "ui/page/PageFrame.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>

#include <optional>

namespace pennrook::app {
class PriceQuotes;
}

namespace pennrook::ui {
class Figure;
class GlassSpinButton;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features {
class AssetSummaryCard;
}

namespace pennrook::features::assets {

class AssetFormSheet;

// The portfolio: the holdings that follow a price, by instrument kind. A summary of the total and
// its gain over cost with the kinds' shares, a stack of kind cards that picks a kind, and the
// chosen kind's holdings as cards; a refresh button with the newest price time, and the failure of
// the last refresh where there was one. The page keeps only its view state; every figure comes
// from the stored values at each refresh.
class PortfolioPage : public PageScaffold {
    Q_OBJECT
public:
    PortfolioPage(app::AreaContext& app, app::DocumentView& store, app::PriceQuotes& prices, QWidget* parent = nullptr);
    ~PortfolioPage() override;

    const model::assets::PortfolioFigures& figures() const { return m_figures; }
    std::optional<model::InstrumentKind> activeKind() const;
    // The open holding of the active kind: the one opened while it is there, else the first.
    std::optional<QString> openCardId() const;
    QList<AssetPickCard*> kindCards() const;
    QList<AssetValueCard*> holdingCards() const;
    QMessageBox* deleteConfirmation() const { return m_deleteConfirmation; }
    ui::GlassSpinButton* refreshButton() const { return m_refresh; }
    // The header's "updated …" text; empty while hidden.
    QString updatedText() const;
    // The last refresh's failure as shown; empty while hidden.
    QString failureText() const;
    QString totalText() const;
    // The unrealised line's amount; empty while hidden.
    QString gainText() const;

    void selectKind(model::InstrumentKind kind);
    // Opens the asset form for a new holding of `kind`, as the add chip of its column does.
    AssetFormSheet* addHolding(model::InstrumentKind kind);
    AssetFormSheet* addForm() const;
    void tapHolding(const model::Asset& asset);
    void askToDelete(const model::Asset& asset);

private:
    void buildFrame();
    void refresh();
    void refreshHeader();
    void rebuildSide(std::optional<model::InstrumentKind> active);
    void rebuildMain(model::InstrumentKind kind);
    void showHoldingMenu(const model::Asset& asset, const QPoint& globalPos);

    app::AreaContext& m_app;
    app::DocumentView& m_store;
    app::PriceQuotes& m_prices;
    model::assets::PortfolioFigures m_figures;
    std::optional<model::InstrumentKind> m_selectedKind;
    std::optional<QString> m_openCard;
    ui::ThemedLabel* m_updated = nullptr;
    ui::GlassSpinButton* m_refresh = nullptr;
    ui::ThemedLabel* m_failure = nullptr;
    QWidget* m_empty = nullptr;
    features::AssetSummaryCard* m_summaryCard = nullptr;
    ui::Figure* m_total = nullptr;
    QWidget* m_gainRow = nullptr;
    ui::ThemedLabel* m_gain = nullptr;
    QWidget* m_breakdown = nullptr;
    QWidget* m_columns = nullptr;
    QWidget* m_side = nullptr;
    QWidget* m_main = nullptr;
    ui::ThemedLabel* m_disclaimer = nullptr;
    QPointer<QMessageBox> m_deleteConfirmation;
    QPointer<AssetFormSheet> m_addForm;
};

}  // namespace pennrook::features::assets
