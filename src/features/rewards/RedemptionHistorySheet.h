#pragma once

#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/RewardActions.h"
#include "model/rewards/RedemptionHistory.h"
#include "ui/entry/EntrySheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

namespace pennrook::features {
class EmptyState;
}

namespace pennrook::features::rewards {

class RewardsTotalsCard;

// Every redemption of the document, newest day first, under the miles redeemed and the amount paid
// with rewards. Deleting one, after a question that says what goes back to the card, undoes it:
// the model gives the points or cashback back and removes a payment's entry from the card.
class RedemptionHistorySheet : public ui::DetailSheet {
    Q_OBJECT
public:
    RedemptionHistorySheet(app::RewardActions& rewards, app::AppEvents& events,
                           app::DocumentView& store, QWidget* parent = nullptr);

    // What shows: the day headings with their rows' "title | card | value | spent".
    QStringList dayTitles() const { return m_dayTitles; }
    QList<QStringList> rowTexts() const { return m_rowTexts; }
    bool showsEmptyState() const;
    RewardsTotalsCard* totals() const { return m_totals; }

    // Asks before deleting the redemption with this id; the question is returned while open.
    QDialog* askDelete(const QString& redemptionId);

Q_SIGNALS:
    void deleted(bool ok);

private:
    QCoro::Task<> runDelete(model::RewardRedemption redemption);
    void rebuild();
    QWidget* makeRow(const model::AppData& data, const model::RewardRedemption& redemption, QWidget* parent);

    app::RewardActions& m_rewards;
    // Goes with the application: a change that outlives it is not handed on.
    QPointer<app::AppEvents> m_app;
    QPointer<app::DocumentView> m_store;
    EmptyState* m_empty;
    RewardsTotalsCard* m_totals;
    QWidget* m_days;
    QStringList m_dayTitles;
    QList<QStringList> m_rowTexts;
};

}  // namespace pennrook::features::rewards
