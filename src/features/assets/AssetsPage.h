#pragma once

#include "model/document/Asset.h"
#include "model/assets/AssetFigures.h"
#include "features/assets/AssetCards.h"
#include "ui/page/AssetSummary.h"
#include "ui/page/PageFrame.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <optional>

#include <QtWidgets/QMessageBox>

namespace pennrook::app {
class PriceQuotes;
}

namespace pennrook::features {
class AssetSummaryCard;
class AssetValueCard;
class PriceReviewBanner;
class PriceReviewSheet;
}

namespace pennrook::ui {
class CardStackLayout;
class Motion;
class Figure;
class HistoryPeriodControls;
class ThemedLabel;
}

namespace pennrook::features::assets {

class AssetFormSheet;

// The assets page: every holding, with the debit cards counted as cash, as a stack of category
// cards (and a currencies card when more than one currency is held) beside the asset cards of the
// chosen category. A first click opens an asset card, a second opens what is behind it. The page
// keeps only its view state; every figure comes from the document at each refresh.
class AssetsPage : public PageScaffold {
    Q_OBJECT
public:
    AssetsPage(app::AreaContext& app, app::DocumentView& store, QWidget* parent = nullptr);
    // With the price service whose quotes and review list it shows (the shared one above).
    AssetsPage(app::AreaContext& app, app::DocumentView& store, app::PriceQuotes& prices, QWidget* parent = nullptr);
    ~AssetsPage() override;

    const model::assets::AssetFigures& figures() const { return m_figures; }
    // The category shown: the one picked while it still has items, else the largest.
    std::optional<QString> selectedCategory() const;
    // The open card of the shown category: the one opened while it is there, else the first.
    std::optional<QString> openCardId() const;
    QList<AssetPickCard*> categoryCards() const;
    AssetPickCard* currenciesCard() const { return m_currenciesCard; }
    QList<AssetValueCard*> assetCards() const;
    QMessageBox* deleteConfirmation() const { return m_deleteConfirmation; }

    // The month or year the summary card shows: the one picked for the current period, else today's.
    QString activeKey() const;
    model::assets::HistoryPeriod period() const { return m_period; }
    void selectPeriodKey(const QString& key);
    void setPeriod(model::assets::HistoryPeriod period);
    ui::HistoryPeriodControls* controls() const { return m_controls; }
    const model::assets::AssetPeriodSummary& summary() const { return m_summary; }
    QString summaryTotalText() const;
    // The change row's texts, empty while the row is hidden.
    QString summaryComparedText() const;
    QString summaryChangeText() const;
    QWidget* autoPricedRow() const { return m_autoPriced; }
    // The price review banner: shown in review mode while some holdings have new prices.
    PriceReviewBanner* reviewBanner() const { return m_reviewBanner; }
    PriceReviewSheet* reviewSheet() const;
    void openReview();
    ui::Motion* summaryMotion() const { return m_summaryMotion; }

    void selectCategory(const QString& key);
    void tapCard(const model::assets::AssetItem& item);
    void openItem(const model::assets::AssetItem& item);
    void askToDelete(const model::Asset& asset);
    // Opens the asset form for `asset` with its value field focused, as "Update value" does.
    AssetFormSheet* updateValue(const model::Asset& asset);
    AssetFormSheet* updateForm() const;

private:
    void buildFrame();
    void refresh();
    void refreshSummary();
    // The periods the category history has, kept while the history, the period and today's period
    // stay as they were.
    const QStringList& periodKeys(const model::AppData* document, const QString& current);
    void refreshReview();
    void stepSummaryMotion();
    void rebuildSide(const std::optional<QString>& selected);
    void rebuildMain(const QString& key);
    void showAssetMenu(const model::Asset& asset, const QPoint& globalPos);

    app::AreaContext& m_app;
    app::DocumentView& m_store;
    app::PriceQuotes& m_prices;
    model::assets::AssetFigures m_figures;
    model::assets::HistoryPeriod m_period = model::assets::HistoryPeriod::monthly;
    std::optional<QString> m_selectedMonth;
    std::optional<QString> m_selectedYear;
    model::assets::AssetPeriodSummary m_summary;
    // The period shown and the one before it, when they are past.
    model::assets::PastPeriodValues m_pastPeriods{2};
    ui::HistoryPeriodControls* m_controls = nullptr;
    features::AssetSummaryCard* m_summaryCard = nullptr;
    ui::Figure* m_summaryTotal = nullptr;
    QWidget* m_changeRow = nullptr;
    ui::ThemedLabel* m_compared = nullptr;
    ui::ThemedLabel* m_change = nullptr;
    QWidget* m_breakdown = nullptr;
    // The breakdown's content and the texts it shows: made again only when they change.
    QPointer<QWidget> m_breakdownContent;
    QStringList m_breakdownShown;
    QPointer<AssetShareBar> m_breakdownBar;  // its share bar, when it has shares
    QWidget* m_autoPriced = nullptr;
    std::optional<QString> m_selected;
    std::optional<QString> m_openCard;
    QWidget* m_empty = nullptr;
    QWidget* m_columns = nullptr;
    QWidget* m_side = nullptr;
    QWidget* m_main = nullptr;
    QPointer<AssetPickCard> m_currenciesCard;
    // The side column kept across redraws: its stack, the category cards by key and the stack's order.
    QPointer<QWidget> m_sideContent;
    ui::CardStackLayout* m_sideStack = nullptr;
    QHash<QString, AssetPickCard*> m_categoryCards;
    QList<AssetPickCard*> m_sideOrder;
    QPointer<QMessageBox> m_deleteConfirmation;
    PriceReviewBanner* m_reviewBanner = nullptr;
    QPointer<PriceReviewSheet> m_reviewSheet;
    ui::Motion* m_summaryMotion = nullptr;
    QPointer<AssetFormSheet> m_updateForm;
};

}  // namespace pennrook::features::assets
