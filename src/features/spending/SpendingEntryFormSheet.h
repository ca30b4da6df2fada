#pragma once

#include "ui/page/services/SpendingServices.h"
#include "model/spending/SpendingEntryForm.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>

#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>

#include <functional>
#include <optional>

class QLabel;

namespace pennrook::app {
class AreaContext;
class DocumentView;
}  // namespace pennrook::app
namespace pennrook::ui {
class EntryChips;
class EntryDangerButton;
class EntryExtraChip;
class EntryGroup;
class EntryHeroAmount;
class EntryHint;
class EntryIssueLine;
class EntryMoneyRow;
class EntryNameField;
class EntryRow;
class EntrySheetSwitch;
class EntryDateToken;
class EntryTokens;
}  // namespace pennrook::ui

namespace pennrook::features::transactions {
class TxCardToken;
class TxCategoryChips;
class TxWarningHint;
}  // namespace pennrook::features::transactions

namespace pennrook::features::spending {

class TxCurrencyToken;
class TxEditableAmountRow;

// The preference that remembers the currency of the last entry saved without a card.
inline const QString kLastEntryCurrencyKey = QStringLiteral("app.pennrook.lastEntryCurrency");

// What an entry form is opened with (the kit's, shared with the new-transaction sheet).
using EntryFormSeed = features::EntryFormSeed;

// The sheet that adds or edits a manual expense or income entry. It holds the form's state and draws
// it; every rule lives in `model::spending::SpendingEntryForm`. It saves and deletes through the model and
// closes itself when that succeeded.
class SpendingEntryFormSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    // Without the app (`app` none) the form is read-only, as in the gallery.
    SpendingEntryFormSheet(app::AreaContext* app, app::DocumentView* store, EntryFormSeed seed,
                           QWidget* parent = nullptr);
    ~SpendingEntryFormSheet() override;

    const model::spending::SpendingEntryForm& form() const { return m_form; }
    // What the form reads now: the store's document, the shared rates, the display settings.
    model::spending::SpendingFormContext context() const;

    // The actions of the controls, for the controls and for tests.
    void setType(model::SpendingType type);
    void chooseExpenseCard(const std::optional<QString>& lineId);
    void chooseDepositCard(const std::optional<QString>& lineId);
    void pickCurrency(const QString& code);
    void setAdminFeeShown(bool shown);
    void setReimbursedShown(bool shown);
    void moreCardOptions();
    void confirmDelete();

    // The sections, by their identifiers ("hero", "card", "charged", "category", "extras", "hint",
    // "delete"), for tests.
    QWidget* section(const QString& identifier) const;
    ui::EntryHeroAmount* amountField() const { return m_amount; }
    ui::EntryNameField* descriptionField() const { return m_description; }
    QMessageBox* deleteConfirmation() const { return m_confirm; }
    QDialog* rateSheet() const { return m_rateSheet; }
    // The note shown when the entry changed elsewhere while the form was open.
    QString conflictText() const;
    // The outline over the description while one is needed.
    bool isDescriptionOutlined() const;

Q_SIGNALS:
    // A save or a deletion went through (just before the sheet closes).
    void saved();
    void deleted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void refresh();
    void refreshExtras(const model::spending::SpendingFormContext& c);
    QCoro::Task<> save();
    QCoro::Task<> deleteEntry();
    QCoro::Task<> ensureRate(QString code);
    void openRateSheet(const QString& code);

    app::AreaContext* m_app = nullptr;
    QPointer<app::DocumentView> m_store;
    model::spending::SpendingEntryForm m_form;
    // The form as it opened: a save changes only what differs from the entry it makes.
    model::spending::SpendingEntryForm m_opening;
    // Why the last save stored nothing (the entry or its card was deleted meanwhile).
    std::optional<QString> m_saveRefusal;
    std::function<void(const QString&, const model::spending::CardFormSeed&)> m_onMoreCardOptions;
    bool m_refreshing = false;
    QString m_extrasPrefix;
    QString m_conflict;

    ui::EntrySheetSwitch* m_headerSwitch = nullptr;
    ui::EntrySheetSwitch* m_bodySwitch = nullptr;
    QWidget* m_hero = nullptr;
    ui::EntryHeroAmount* m_amount = nullptr;
    ui::EntryNameField* m_description = nullptr;
    QWidget* m_card = nullptr;
    transactions::TxCardToken* m_cardToken = nullptr;
    ui::EntryDateToken* m_dateToken = nullptr;
    TxCurrencyToken* m_currencyToken = nullptr;
    QWidget* m_moreOptions = nullptr;
    QWidget* m_charged = nullptr;
    TxEditableAmountRow* m_chargedRow = nullptr;
    ui::EntryRow* m_rateRow = nullptr;
    QLabel* m_rateLabel = nullptr;
    QWidget* m_category = nullptr;
    transactions::TxCategoryChips* m_chips = nullptr;
    QWidget* m_extras = nullptr;
    ui::EntryIssueLine* m_issue = nullptr;
    QWidget* m_hint = nullptr;
    transactions::TxWarningHint* m_hintText = nullptr;
    ui::EntryDangerButton* m_delete = nullptr;
    QPointer<QMessageBox> m_confirm;
    QPointer<QDialog> m_rateSheet;
};

// The entry form as a window-modal sheet on `parent`'s window, not yet shown (nothing without a bound
// store). The shell's add menu routes "expense" and "income" here.
SpendingEntryFormSheet* makeEntryForm(QWidget* parent, app::AreaContext& app, EntryFormSeed seed);
// The same, shown.
SpendingEntryFormSheet* openEntryForm(QWidget* parent, app::AreaContext& app, EntryFormSeed seed);

}  // namespace pennrook::features::spending
