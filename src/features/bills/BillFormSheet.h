#pragma once

#include "model/document/AppData.h"
#include "model/spending/TxMoney.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::model {
struct BillBrand;
}  // namespace pennrook::model

namespace pennrook::app {
class AppActions;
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

namespace pennrook::features::bills {

// The built-in bill categories, in the order the form offers them.
const QStringList& builtInBillCategories();

// The working copy of the bill form: every field as the user edits it, filled once when the form
// opens, and the complete bill it saves.
struct BillFormState {
    std::optional<model::Bill> bill;  // the bill edited; none when adding
    QString name;
    QString category = QStringLiteral("housing_utilities");
    model::TxMoney amount;
    model::BillFrequency frequency = model::BillFrequency::monthly;
    int dueDay = 5;
    int dueWeekday = 1;  // Monday
    int dueMonth = 1;
    bool autoDebit = false;
    QString platform;
    std::optional<QString> paymentCreditLineId;
    QString notes;
    bool showsPlatform = false;
    bool showsNotes = false;
    bool showsDuePicker = true;
    bool showsAllCategories = false;

    static BillFormState adding();
    static BillFormState editing(const model::Bill& bill);

    // The amount by the one reading of typed amounts: money of the display currency above zero;
    // why it cannot be saved, for the line under it.
    std::optional<double> amountValue() const;
    std::optional<QString> amountIssue() const;
    // A name that is more than blanks and an amount above zero.
    bool canSave() const;
    // The categories offered: built-in, then the document's own bill categories, then the edited
    // bill's stored one when neither list has it.
    QStringList categories(const model::AppData* data) const;
    // The chips shown: the first six unless all are asked for, and always the selected one.
    QStringList visibleCategories(const model::AppData* data) const;
    bool offersAllCategories(const model::AppData* data) const;
    // The bill saved: names and texts trimmed, blank optional texts left out, the due fields the
    // frequency uses, and the fields the form does not edit kept from the stored bill. `newId` is
    // the identifier of a new bill.
    std::optional<model::Bill> record(const QString& newId) const;
    // What the due-day token shows.
    QString dueText() const;
};

// Adds a bill or edits one. Nothing is written until Save, which hands the whole bill to the
// app's save and closes when the save answers true.
class BillFormSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    BillFormSheet(app::AppActions& model, app::DocumentView& store, std::optional<model::Bill> bill,
                  QWidget* parent = nullptr);

    const BillFormState& state() const { return m_state; }
    BillFormState& editableState() { return m_state; }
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

    app::AppActions& m_model;
    app::DocumentView& m_store;
    BillFormState m_state;
    bool m_saving = false;
    QWidget* m_brandBadge = nullptr;
    // The icon shown (or going), how it moves, and whether it fades by itself (a brand replacing
    // another) or with its row opening and closing.
    QPointer<BillBrandIcon> m_brandIcon;
    ui::Motion* m_brandMotion = nullptr;
    bool m_brandLeaving = false;
    bool m_brandFadesAlone = false;
    void showBrand(const model::BillBrand* brand);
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

QDialog* makeBillFormSheet(QWidget* parent, app::AppActions& model, app::DocumentView& store,
                           std::optional<model::Bill> bill);

}  // namespace pennrook::features::bills
