#pragma once

#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/RewardActions.h"
#include "model/rewards/LoyaltyBalanceEdits.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QPointer>

class QLineEdit;
class QMenu;

namespace pennrook::ui {
class BareLineEdit;
class EntryHint;
class EntryIssueLine;
}  // namespace pennrook::ui

namespace pennrook::features::rewards {

class RewardsTotalsCard;

// Keeps the airline-miles and hotel-points balances: the totals, one row per airline programme in
// use and one per hotel programme, each with its balance typed in place. A save writes every
// changed row in one change, so a refused save leaves all of them as they were; a row can also be
// opened in its own editor or have its hand-kept balance deleted.
class LoyaltyBalancesSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    LoyaltyBalancesSheet(app::RewardActions& rewards, app::AppEvents& events,
                         app::DocumentView& store, QWidget* parent = nullptr);

    const model::rewards::LoyaltyBalanceEdits& edits() const { return m_edits; }
    QStringList rowIds() const { return m_rowIds; }
    QLineEdit* field(const QString& programId) const { return m_fields.value(programId); }
    // The row's context menu, built as it opens.
    QMenu* rowMenu(const QString& programId);
    RewardsTotalsCard* totals() const { return m_totals; }
    bool showsAirlineEmpty() const;
    // The question asked before a balance goes, while it is open.
    QDialog* openEditor(const QString& programId);
    void confirmDelete(const QString& programId);

    void save();

Q_SIGNALS:
    void saved(bool ok);

private:
    QCoro::Task<> runSave(QList<std::pair<QString, double>> changes);
    QCoro::Task<> runDelete(QString programId);
    void rebuild();
    // Says which typed balance cannot be saved, and holds Save back until none.
    void refreshIssue();
    void onDocumentChanged();
    QWidget* makeRow(const model::rewards::LoyaltyRow& row, QWidget* parent);
    void restyleField(QLineEdit* field);
    const model::rewards::LoyaltyRow* row(const QString& programId) const;

    app::RewardActions& m_rewards;
    // Goes with the application: a change that outlives it is not handed on.
    QPointer<app::AppEvents> m_app;
    QPointer<app::DocumentView> m_store;
    model::rewards::LoyaltyBalanceEdits m_edits;
    QList<model::rewards::LoyaltyRow> m_rows;
    QList<double> m_amounts;
    QStringList m_rowIds;
    QHash<QString, QLineEdit*> m_fields;
    RewardsTotalsCard* m_totals;
    QWidget* m_sections;
    QWidget* m_airlineEmpty = nullptr;
    ui::EntryIssueLine* m_issue = nullptr;
};

// One programme's balance in a focused editor.
class LoyaltyBalanceEditor : public ui::EntrySheet {
    Q_OBJECT
public:
    LoyaltyBalanceEditor(app::RewardActions& rewards, app::AppEvents& events, const model::rewards::LoyaltyRow& row,
                         QWidget* parent = nullptr);
    QLineEdit* field() const;
    void save();

Q_SIGNALS:
    void saved(bool ok);

private:
    QCoro::Task<> runSave(QString programId, double miles);

    app::RewardActions& m_rewards;
    // Goes with the application: a change that outlives it is not handed on.
    QPointer<app::AppEvents> m_app;
    model::rewards::LoyaltyRow m_row;
    ui::BareLineEdit* m_field;
    ui::EntryIssueLine* m_issue = nullptr;
};

}  // namespace pennrook::features::rewards
