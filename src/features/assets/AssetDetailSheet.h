#pragma once

#include "model/document/Asset.h"
#include "model/assets/HoldingDetail.h"
#include "model/document/CreditLine.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>

#include <optional>

namespace pennrook::app {
class AreaContext;
class DocumentView;
class PriceQuotes;
}  // namespace pennrook::app

namespace pennrook::ui {
class Motion;
class PNCapsuleButton;
}

namespace pennrook::features::assets {

class AssetLotRows;
class AssetPriceHistoryCard;

// One holding: its value with the gain or day change, the actions on it (a lot, the typed fund
// price or a refresh of market prices, the switch to a typed value), its prices of the last 30
// days, its facts and its lots. The asset is looked up in the document at every redraw, so a
// change made anywhere shows at once and a deleted asset leaves the missing-asset note. Lots are
// saved and deleted through the app's operations; everything else opens another sheet.
class AssetDetailSheet : public ui::DetailSheet {
    Q_OBJECT
public:
    // `prices`: the application's price service unless given.
    AssetDetailSheet(app::AreaContext& app, app::DocumentView& store, QString assetID, QWidget* parent = nullptr,
                     app::PriceQuotes* prices = nullptr);

    std::optional<model::Asset> asset() const;
    const QString& assetID() const { return m_assetID; }

    // ---- State
    const QList<model::assets::PriceHistoryPoint>& history() const { return m_history; }
    const std::optional<model::AssetLot>& deletingLot() const { return m_deletingLot; }
    bool confirmingManual() const { return m_confirmingManual; }
    QPointer<QDialog> openDialog() const { return m_dialog; }
    // How many history loads started (each request of the price service counts).
    int historyRequests() const { return m_historyRequests; }

    // ---- Parts (tests and the gallery reach them)
    ui::PNCapsuleButton* editButton() const { return m_edit; }
    bool showsContent() const;
    QString nameLine() const { return m_nameLine; }
    // The name line as drawn at the sheet's width: two lines at most.
    QStringList nameLines() const;
    QWidget* actionRow() const;
    // The value summary's spring, started when the stored value changed.
    ui::Motion* summaryMotion() const;
    QString valueText() const { return m_valueText; }
    std::optional<model::assets::HoldingPill> pill() const { return m_pill; }
    QString updatedText() const { return m_updatedText; }
    // The object names of the action buttons in their order.
    QStringList actionNames() const;
    ui::PNCapsuleButton* action(const QString& name) const;
    const QList<model::assets::HoldingFact>& facts() const { return m_facts; }
    AssetPriceHistoryCard* historyCard() const;
    AssetLotRows* lotRows() const;
    const QList<model::AssetLot>& shownLots() const { return m_shownLots; }

    // ---- Actions
    void startEditing();
    void addLot();
    void editLot(const model::AssetLot& lot);
    void askDeleteLot(const model::AssetLot& lot);
    void confirmDeleteLot();
    void enterNav();
    void refreshNow();
    void askSwitchToManual();
    void confirmSwitchToManual();
    void refresh();
    // Loads the history of the holding's instrument anew (the sheet does so when it opens and when
    // the instrument changes).
    void reloadHistory();

private:
    void showSheet(QDialog* dialog, std::function<void()> reset);
    QDialog* makeLotForm(const model::Asset& asset, const std::optional<model::AssetLot>& lot);
    QCoro::Task<> loadHistory(quint64 generation);
    QCoro::Task<> runDeleteLot(QString lotId);
    QCoro::Task<> runSwitchToManual();
    QCoro::Task<> runRefreshNow();

    app::AreaContext& m_app;
    app::DocumentView& m_store;
    app::PriceQuotes& m_prices;
    QString m_assetID;

    QList<model::assets::PriceHistoryPoint> m_history;
    std::optional<QString> m_historyKey;
    quint64 m_historyGeneration = 0;
    int m_historyRequests = 0;
    std::optional<model::AssetLot> m_deletingLot;
    bool m_confirmingManual = false;
    QPointer<QDialog> m_dialog;

    ui::PNCapsuleButton* m_edit;
    QWidget* m_content;
    QPointer<QWidget> m_built;
    QPointer<AssetPriceHistoryCard> m_historyCard;
    QPointer<AssetLotRows> m_lotRows;
    QPointer<QWidget> m_nameView;
    QPointer<ui::Motion> m_summaryMotion;
    std::optional<double> m_summaryValue;
    QElapsedTimer m_summaryMoved;
    QList<model::AssetLot> m_shownLots;
    QString m_nameLine;
    QString m_valueText;
    std::optional<model::assets::HoldingPill> m_pill;
    QString m_updatedText;
    QList<model::assets::HoldingFact> m_facts;
};

}  // namespace pennrook::features::assets
