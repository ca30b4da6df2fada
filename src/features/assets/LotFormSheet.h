#pragma once

#include "interface/RecordSave.h"
#include "model/calendar/Clock.h"
#include "model/assets/LotForm.h"
#include "model/document/CreditLine.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace pennrook::app {
class AssetActions;
class DocumentView;
}  // namespace pennrook::app
namespace pennrook::ui {
class EntryDangerButton;
class EntryGroup;
class EntryHeroFigure;
class EntryHint;
class EntryIssueLine;
class EntryMoneyRow;
class EntryPickerRow;
class EntrySheetSwitch;
class EntryTextRow;
class EntryDateToken;
class EntryTokens;
class KitButton;
}  // namespace pennrook::ui

namespace pennrook::features {
class AssetDecimalRow;
}  // namespace pennrook::features

namespace pennrook::features::assets {

// One purchase or sale of a holding: buy or sell, units, price per unit, date, the wallet that paid
// or received the money, an optional fee and note, with the total in the display currency as it is
// typed and the holding's current price a click away. It never writes the document: it hands a new
// lot to its save action, what the user changed of an edited one to its edits action (and an edited
// lot's removal to its delete action, after asking) and closes when that succeeded; a lot deleted
// meanwhile is not saved, and the sheet stays open saying so.
class LotFormSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    using SaveAction = std::function<QCoro::Task<bool>(model::AssetLot)>;
    using SaveEditsAction = std::function<QCoro::Task<app::RecordSaveResult>(model::RecordPatch<model::AssetLot>)>;
    using DeleteAction = std::function<QCoro::Task<bool>()>;

    struct Inputs {
        model::Asset asset;
        std::optional<double> currentPrice;
        QString currency;  // of the unit price; exactly "IDR" for rupiah
        std::optional<model::AssetLot> lot;
        QList<model::CreditLine> debitCards;
        SaveAction onSave;           // a new lot
        SaveEditsAction onSaveEdits;  // what the form changed of an edited lot
        DeleteAction onDelete;  // empty for a new lot
        std::optional<double> valuationRate;  // the price service's rate for the holding, when it values it
    };

    LotFormSheet(Inputs inputs, const model::calendar::Clock& clock, QWidget* parent = nullptr);

    const model::assets::LotDraft& draft() const { return m_draft; }
    const model::assets::LotFormContext& context() const { return m_form; }
    double total() const;
    QString summaryText() const;
    bool confirmingDelete() const { return m_confirmingDelete; }
    bool isSavingLot() const { return m_saving; }

    // ---- Parts (tests and the gallery reach them)
    ui::EntrySheetSwitch* kindSwitch() const { return m_kind; }
    AssetDecimalRow* unitsRow() const { return m_units; }
    AssetDecimalRow* priceRow() const { return m_price; }
    ui::EntryPickerRow* walletRow() const { return m_wallet; }
    ui::EntryMoneyRow* feeRow() const { return m_fee; }
    ui::EntryTextRow* noteRow() const { return m_note; }
    ui::KitButton* useCurrentPriceButton() const { return m_useCurrent; }
    ui::EntryDangerButton* deleteButton() const { return m_delete; }
    ui::EntryHeroFigure* totalFigure() const { return m_total; }

    // ---- Actions
    void setKind(model::AssetLotKind kind);
    void setDate(const QDate& date);
    void setWallet(const QString& walletId);
    void showFee(bool shown);
    void showNote(bool shown);
    void useCurrentPrice();
    void save();
    void askDelete();
    void confirmDelete();

private:
    void refreshFigures();
    void refreshOptionalRows();
    QCoro::Task<> runSave(model::AssetLot lot);
    QCoro::Task<> runSaveEdits(model::RecordPatch<model::AssetLot> edits);
    QCoro::Task<> runDelete();

    Inputs m_inputs;
    model::assets::LotFormContext m_form;
    model::assets::LotDraft m_draft;
    // The fields as the form opened, which a save compares the fields with.
    model::assets::LotDraft m_opening;
    std::optional<QString> m_saveRefusal;
    bool m_saving = false;
    bool m_confirmingDelete = false;

    ui::EntrySheetSwitch* m_kind;
    ui::EntryHeroFigure* m_total;
    AssetDecimalRow* m_units;
    AssetDecimalRow* m_price;
    ui::EntryDateToken* m_date;
    ui::EntryPickerRow* m_wallet = nullptr;
    ui::KitButton* m_useCurrent = nullptr;
    ui::EntryGroup* m_extras;
    ui::EntryIssueLine* m_issue = nullptr;
    ui::EntryHint* m_unitsNotice = nullptr;  // units typed by hand that this lot replaces
    ui::EntryIssueLine* m_feeIssue = nullptr;
    ui::EntryMoneyRow* m_fee;
    ui::EntryTextRow* m_note;
    ui::EntryTokens* m_chips;
    ui::KitButton* m_feeChip;
    ui::KitButton* m_noteChip;
    ui::EntryDangerButton* m_delete = nullptr;
};

// The lot form for `lot` of `asset` that another sheet opens (a transaction paid for a lot, the
// holding's own form), or for a new lot when there is none: it saves and deletes through the app
// like the holding's sheet does. Not yet shown.
LotFormSheet* makeLotForm(app::AssetActions& assets, app::DocumentView& store, const model::Asset& asset,
                          const std::optional<model::AssetLot>& lot, QWidget* parent);

}  // namespace pennrook::features::assets
