#pragma once

#include "features/assets/InstrumentPickerSheet.h"
#include "model/assets/AssetForm.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

class QVBoxLayout;

namespace pennrook::app {
class AreaContext;
class DocumentView;
class PriceQuotes;
}  // namespace pennrook::app

namespace pennrook::ui {
class EntryHeroAmount;
class EntryHeroFigure;
class EntryHint;
class EntryIssueLine;
class EntrySheetSwitch;
class EntryMoneyRow;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features::assets {

// The one sheet that adds an asset or edits one: a value typed in any currency (a currency other
// than the main one makes it a currency holding at a daily rate), or a market instrument followed
// by its price, with the inputs of bonds, deposits and hand-priced funds. Every figure comes from
// the pure form (model::assets) over the draft typed here, the live quotes and the document;
// the save goes through the app's asset operation and closes the sheet once it went through.
class AssetFormSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    using Search = InstrumentPickerSheet::Search;

    AssetFormSheet(app::AreaContext& app, app::DocumentView& store, std::optional<model::Asset> asset,
                   std::optional<model::assets::AssetAddTarget> target = std::nullopt, bool focusesValue = false,
                   QWidget* parent = nullptr, app::PriceQuotes* prices = nullptr);

    // Where the instrument picker searches (the price service unless a test hands in its own).
    void setSearchForTesting(Search search) { m_search = std::move(search); }

    const model::assets::AssetDraft& draft() const { return m_draft; }
    model::assets::AssetFormContext context() const;
    bool saving() const { return m_saving; }

    void selectMode(bool automatic);
    void setCurrency(const QString& code);
    void setCategory(const QString& key);
    void applyPickedHit(const model::assets::InstrumentHit& hit);
    InstrumentPickerSheet* openPicker();
    InstrumentPickerSheet* picker() const { return m_picker; }
    void save();

    // What the sections show, for tests.
    QString hintText() const;
    QString captionText() const;
    QString footnoteText() const;
    QString heroText() const;
    QStringList lotDates() const;

private:
    void rebuild();
    void scheduleRebuild();
    void refreshFigures();
    void buildManualSection(QVBoxLayout* column);
    void buildMarketSection(QVBoxLayout* column);
    void buildNotes(QVBoxLayout* column);
    void buildCategoryChips(QVBoxLayout* column);
    void buildLots(QVBoxLayout* column, const model::Asset& current);
    void placeHero();
    void followCurrentAsset();
    void refreshRate();
    void refreshPreviewPrice();
    // The form of a stored lot, or of a new one.
    void openLotForm(const std::optional<model::AssetLot>& lot);
    QCoro::Task<> runSave(model::Asset asset);
    QCoro::Task<> runSaveEdits(QString assetId, model::RecordPatch<model::Asset> edits);
    QCoro::Task<> runRefresh(QStringList symbols);

    app::AreaContext& m_app;
    app::DocumentView& m_store;
    app::PriceQuotes& m_prices;
    std::optional<model::Asset> m_asset;
    model::assets::AssetDraft m_draft;
    // The fields as the form opened, which a save compares the fields with.
    model::assets::AssetDraft m_opening;
    std::optional<QString> m_saveRefusal;
    Search m_search;
    bool m_saving = false;
    bool m_rebuildPending = false;
    std::optional<double> m_lastPreviewValue;
    std::optional<double> m_lastCurrentUnits;
    QString m_lastPreviewSymbol;
    bool m_previewShown = false;

    ui::EntrySheetSwitch* m_modeSwitch;
    QWidget* m_sections;
    QVBoxLayout* m_sectionsLayout;
    QPointer<QWidget> m_heroHolder;
    QPointer<ui::EntryHeroFigure> m_heroFigure;
    QPointer<ui::ThemedLabel> m_hint;
    // Why a typed figure cannot be saved, under the figures of the section shown.
    QPointer<ui::EntryIssueLine> m_issue;
    QPointer<ui::ThemedLabel> m_footnote;
    QPointer<QWidget> m_fallbackRow;
    QPointer<ui::EntryMoneyRow> m_fallbackField;
    QPointer<ui::ThemedLabel> m_priceStatus;
    QPointer<ui::ThemedLabel> m_priceDetail;
    QPointer<InstrumentPickerSheet> m_picker;
    QString m_heroText;
    QString m_captionText;
    QStringList m_lotDates;
    QStringList m_quickCategories;  // the category chips on show, kept in place while one is chosen
};

}  // namespace pennrook::features::assets
