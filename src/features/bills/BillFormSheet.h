#pragma once

#include "model/bills/BillForm.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::model {
namespace bills { struct BillBrand; }
}  // namespace pennrook::model

namespace pennrook::app {
class BillActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::ui {
class EntryChips;
class EntryGroup;
class EntryHeroAmount;
class EntryIssueLine;
class EntryMenuToken;
class EntryNameField;
class EntryToken;
class EntryTextRow;
class Motion;
}  // namespace pennrook::ui

namespace pennrook::features {
class BillBrandIcon;
}  // namespace pennrook::features

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::bills {

// Adds a bill or edits one. Nothing is written until Save, which hands a new bill to the app's
// save, or what the user changed of an edited one, and closes when the save went through. A bill
// deleted while the form was open is not saved: the sheet stays open and says so.
class BillFormSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    // `cards` draws the face of the card the bill is paid from.
    BillFormSheet(app::BillActions& bills, app::DocumentView& store, const CardServices* cards,
                  std::optional<model::Bill> bill, QWidget* parent = nullptr);

    const model::bills::BillFormState& state() const { return m_state; }
    model::bills::BillFormState& editableState() { return m_state; }
    ui::EntryNameField* nameField() const { return m_name; }
    ui::EntryHeroAmount* amountField() const { return m_amount; }
    // The brand badge's icon coming in or going out as the name matches a brand or stops matching.
    ui::Motion* brandMotion() const { return m_brandMotion; }
    QCoro::Task<> save();
    void refresh();

private:
    void build();
    void rebuildSchedule();
    void rebuildCategories();
    // Which optional row has just been asked for, to open it with the form's ease-out.
    enum class NewRow { none, platform, notes };
    void rebuildExtras(NewRow added = NewRow::none);
    void closeOptionalRow(QWidget* row);

    app::BillActions& m_bills;
    app::DocumentView& m_store;
    const CardServices* m_cards;
    model::bills::BillFormState m_state;
    // The fields as the form opened, which a save compares the fields with.
    const model::bills::BillFormState m_opening;
    std::optional<QString> m_saveRefusal;
    bool m_saving = false;
    QWidget* m_brandBadge = nullptr;
    // The icon shown (or going), how it moves, and whether it fades by itself (a brand replacing
    // another) or with its row opening and closing.
    QPointer<BillBrandIcon> m_brandIcon;
    ui::Motion* m_brandMotion = nullptr;
    bool m_brandLeaving = false;
    bool m_brandFadesAlone = false;
    void showBrand(const model::bills::BillBrand* brand);
    void stepBrandPresence();
    ui::EntryHeroAmount* m_amount = nullptr;
    ui::EntryIssueLine* m_amountIssue = nullptr;
    ui::EntryNameField* m_name = nullptr;
    QWidget* m_schedule = nullptr;
    QWidget* m_picker = nullptr;
    QWidget* m_categories = nullptr;
    QWidget* m_optionalRows = nullptr;
    QWidget* m_extras = nullptr;
};

QDialog* makeBillFormSheet(QWidget* parent, app::BillActions& bills, app::DocumentView& store, const CardServices* cards,
                           std::optional<model::Bill> bill);

}  // namespace pennrook::features::bills
