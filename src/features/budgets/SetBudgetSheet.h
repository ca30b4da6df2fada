#pragma once

#include "model/budgets/BudgetPeriod.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <optional>

class QLineEdit;
class QStackedWidget;

namespace pennrook::ui {
class EntryHeroAmount;
class EntryHint;
class EntryIssueLine;
class LineBar;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::app {
class AppEvents;
class BudgetActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::features::budgets {

// The sheet that sets the budgets of one period at once: an optional total and an amount per
// expense category. It opens with the amounts set for the period, shows in grey what other cycles'
// budgets give, and tells how much of a total the categories take. Saving hands every field to
// one `setBudget` call: a typed amount sets its budget, a field the user cleared removes it, and a
// field that opened empty and stayed empty is left out, so a budget that arrived meanwhile (from
// another device or the partner) survives the save.
class SetBudgetSheet : public ui::EntrySheet {
    Q_OBJECT
public:
    SetBudgetSheet(app::BudgetActions& budgets, app::AppEvents& events, app::DocumentView& store,
                   const model::budgets::BudgetPeriod& period, QWidget* parent = nullptr);

    const model::budgets::BudgetPeriod& period() const { return m_period; }
    const QList<QString>& categories() const { return m_categories; }
    QLineEdit* categoryField(const QString& key) const { return m_fields.value(key); }
    ui::EntryHeroAmount* totalField() const { return m_total; }
    // What the total field shows while empty, the amount the categories take, and whether that is
    // more than the typed total.
    QString totalPrompt() const;
    double allocated() const;
    bool isOverAllocated() const;
    QStringList hints() const;
    QString allocationText() const;

    // Reads the fields and saves them; the sheet closes when the save succeeded.
    void save();

Q_SIGNALS:
    void saved(bool ok);

private:
    QCoro::Task<> runSave(model::budgets::BudgetCycle cycle, QString start, std::optional<double> overall,
                          QHash<QString, double> amounts, QList<QString> categories);
    QWidget* makeRow(const QString& key, const QString& placeholder);
    void refreshAllocation();
    // A field's amount when it counts (read, above 0); `key` names its seed, the total's being
    // `model::budgets::kTotalCategory`. Why a field cannot be saved, with the category's name.
    std::optional<double> typedAmount(const QString& key, const QString& text) const;
    std::optional<QString> totalIssue() const;
    std::optional<QString> categoriesIssue() const;

    app::BudgetActions& m_budgets;
    // Goes with the application: a save that outlives it is not handed on.
    QPointer<app::AppEvents> m_app;
    model::budgets::BudgetPeriod m_period;
    QList<QString> m_categories;
    QHash<QString, double> m_derivedAmounts;
    std::optional<double> m_derivedTotal;
    QSet<QString> m_prefilled;
    bool m_totalPrefilled = false;
    // The amounts the fields opened with and the texts they were written as.
    QHash<QString, double> m_seeds;
    QHash<QString, QString> m_seedTexts;

    ui::EntryHeroAmount* m_total = nullptr;
    QHash<QString, QLineEdit*> m_fields;
    QStackedWidget* m_underTotal = nullptr;
    ui::EntryHint* m_totalHint = nullptr;
    ui::EntryIssueLine* m_totalIssue = nullptr;
    ui::EntryIssueLine* m_categoriesIssue = nullptr;
    QWidget* m_allocation = nullptr;
    ui::LineBar* m_allocationBar = nullptr;
    ui::ThemedLabel* m_allocationText = nullptr;
    QList<ui::EntryHint*> m_hints;
};

}  // namespace pennrook::features::budgets
