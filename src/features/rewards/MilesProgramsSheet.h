#pragma once

#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/RewardActions.h"
#include "model/rewards/MilesProgramsEdit.h"
#include "model/rewards/RewardProgrammeChanges.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

class QMenu;

namespace pennrook::features {
class AssetDecimalRow;
class EmptyState;
}  // namespace pennrook::features

namespace pennrook::ui {
class EntryGroup;
class EntryIssueLine;
class EntryMenuLabel;
class PNCapsuleButton;
}  // namespace pennrook::ui

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::rewards {

// Sets one card's airline and hotel programmes with their rates and, for a card that earns
// points, the value of one point. It edits a private copy: the whole list reaches the document
// only when saved. A card that disappears meanwhile turns the sheet into a notice.
class MilesProgramsSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    MilesProgramsSheet(app::RewardActions& rewards, app::AppEvents& events, app::DocumentView& store,
                       const CardServices* cards, const model::CreditLine& line,
                       QWidget* parent = nullptr);

    const model::rewards::MilesProgramsEdit& edit() const { return m_edit; }
    QStringList programRows() const;  // "name · rate" per programme row
    bool showsValueOfOnePoint() const;
    bool showsAddSection() const;
    bool showsAddChip() const;
    bool isCardGone() const { return m_gone; }
    AssetDecimalRow* valueOfOnePointRow() const { return m_pointRow; }
    AssetDecimalRow* rateRow() const { return m_rateRow; }

    void openAddSection();
    void chooseNewProgram(const QString& catalogId);
    void addProgram();
    void removeProgram(const QString& id);
    void save();

Q_SIGNALS:
    void saved(bool ok);

private:
    QCoro::Task<> runSave(model::CreditLine card, model::rewards::MilesSettings opened, model::rewards::MilesSettings edited);
    void rebuildPrograms();
    void refreshAdd();
    void checkCard();
    // Says why the typed value of one point cannot be saved, and holds Save back until it can.
    void refreshIssues();

    app::RewardActions& m_rewards;
    // Goes with the application: a change that outlives it is not handed on.
    QPointer<app::AppEvents> m_app;
    QPointer<app::DocumentView> m_store;
    model::CreditLine m_line;
    double m_inputRate = 1;
    model::rewards::MilesProgramsEdit m_edit;
    // The sheet as it opened: a save keeps only what differs from it.
    model::rewards::MilesProgramsEdit m_opening;
    bool m_adding = false;
    bool m_gone = false;

    QWidget* m_form;
    EmptyState* m_goneNotice;
    AssetDecimalRow* m_pointRow = nullptr;
    ui::EntryIssueLine* m_pointIssue = nullptr;
    ui::EntryIssueLine* m_rateIssue = nullptr;
    QWidget* m_pointBlock = nullptr;
    QWidget* m_programsBox;
    QWidget* m_addChip;
    QWidget* m_addSection;
    ui::EntryMenuLabel* m_programLabel;
    QMenu* m_programMenu;
    AssetDecimalRow* m_rateRow;
    ui::PNCapsuleButton* m_addButton;
};

// The card-gone notice shown in place of the sheet for a card that is not in the document.
QDialog* makeMilesProgramsGoneSheet(QWidget* parent);

}  // namespace pennrook::features::rewards
